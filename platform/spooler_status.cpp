#include "platform/spooler_status.h"

#include "platform/printer_status.h"

namespace brambler {
namespace {

constexpr std::string_view kStopped = "5";

bool HasReason(std::string_view reasons, std::string_view reason) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    std::string_view one = reasons.substr(0, comma);
    // A reason may carry a severity: "media-empty-error".
    if (one.starts_with(reason)) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

int PrinterStatusFromQueue(std::string_view accepting, std::string_view state,
                           std::string_view reasons) {
  // A queue that refuses jobs is a printer signalling an error; a stopped
  // one is a printer that is not selected, unless it stopped for paper.
  if (accepting == "false") return errors::kDeviceFault;
  if (state != kStopped) return kPrinterReady;
  if (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")) {
    return errors::kOutOfPaper;
  }
  return errors::kDeviceTimeout;
}

int PrinterStatusFromRequest(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return errors::kDeviceUnavailable;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TIMEOUT:
    case IPP_STATUS_ERROR_BUSY:
      return errors::kDeviceTimeout;
    default:
      return errors::kDeviceFault;
  }
}

int PrinterStatusFromTransfer(http_status_t status) {
  // A connection that broke or stopped answering is a printer that went
  // off line.
  return status == HTTP_STATUS_ERROR ? errors::kDeviceTimeout : errors::kDeviceFault;
}

}  // namespace brambler
