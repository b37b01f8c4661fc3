#include "platform/printer_status.h"

#include <linux/lp.h>

#include <cerrno>

namespace brambler {

int PrinterStatusFromLines(int lines) {
  // The error line is active low; paper out and select are active high.
  bool error = (lines & LP_PERRORP) == 0;
  bool paper_out = (lines & LP_POUTPA) != 0;
  bool selected = (lines & LP_PSELECD) != 0;
  if (error && paper_out) return errors::kOutOfPaper;
  if (error) return errors::kDeviceFault;
  if (!selected) return errors::kDeviceTimeout;
  return kPrinterReady;
}

int PrinterStatusFromErrno(int error) {
  switch (error) {
    case ENOSPC:
      return errors::kOutOfPaper;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
    case ENXIO:
    // Only a stop signal interrupts a wait for the printer.
    case EINTR:
      return errors::kDeviceTimeout;
    default:
      return errors::kDeviceFault;
  }
}

}  // namespace brambler
