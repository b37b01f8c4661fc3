#include "platform/printer_status.h"

#include <linux/lp.h>

#include <cerrno>

namespace brambler {

int PrinterStatusFromLines(int lines) {
  // The error line is active low; paper out and select are active high.
  bool error = (lines & LP_PERRORP) == 0;
  bool paper_out = (lines & LP_POUTPA) != 0;
  bool selected = (lines & LP_PSELECD) != 0;
  if (error && paper_out) return kPrinterOutOfPaper;
  if (error) return kPrinterFault;
  if (!selected) return kPrinterTimeout;
  return kPrinterReady;
}

int PrinterStatusFromErrno(int error) {
  switch (error) {
    case ENOSPC:
      return kPrinterOutOfPaper;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
    case ENXIO:
    // Only a stop signal interrupts a wait for the printer.
    case EINTR:
      return kPrinterTimeout;
    default:
      return kPrinterFault;
  }
}

}  // namespace brambler
