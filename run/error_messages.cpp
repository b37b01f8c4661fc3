/*
 * Gives the fixed text of an error code from a constant table, or "Unprintable error" for a code
 * that is not in it.
 */
#include "run/error_messages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/run_error.h"

namespace brambler {

namespace {

// The count must match the entries: one too many does not compile, while one too few leaves an
// entry of code 0 with an empty text, which ErrorMessage(0) would then find.
constexpr std::array<std::pair<int, std::string_view>, 20> kMessages{{
    {errors::kIllegalFunctionCall, "Illegal function call"},
    {errors::kOverflow, "Overflow"},
    {errors::kOutOfStringSpace, "Out of string space"},
    {errors::kDeviceTimeout, "Device Timeout"},
    {errors::kDeviceFault, "Device Fault"},
    {errors::kOutOfPaper, "Out of Paper"},
    {errors::kBadFileNumber, "Bad file number"},
    {errors::kFileNotFound, "File not found"},
    {errors::kBadFileMode, "Bad file mode"},
    {errors::kFileAlreadyOpen, "File already open"},
    {errors::kDeviceIoError, "Device I/O Error"},
    {errors::kFileAlreadyExists, "File already exists"},
    {errors::kDiskFull, "Disk full"},
    {errors::kInputPastEnd, "Input past end"},
    {errors::kBadFileName, "Bad file name"},
    {errors::kTooManyFiles, "Too many files"},
    {errors::kDeviceUnavailable, "Device Unavailable"},
    {errors::kDiskWriteProtect, "Disk Write Protect"},
    {errors::kDiskNotReady, "Disk not Ready"},
    {errors::kDiskMediaError, "Disk Media Error"},
}};

}  // namespace

std::string_view ErrorMessage(int code) {
  // The search goes from front to back, so the entries need no order; of two with the same code
  // the first would win.
  auto found = std::find_if(kMessages.begin(), kMessages.end(),
                            [code](const auto& entry) { return entry.first == code; });
  // Both results view string literals, so the caller may keep them for as long as the program
  // runs.
  return found == kMessages.end() ? std::string_view("Unprintable error") : found->second;
}

}  // namespace brambler
