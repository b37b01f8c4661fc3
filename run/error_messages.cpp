#include "run/error_messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace brambler {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 20> kMessages{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {14, "Out of string space"},
    {24, "Device Timeout"},
    {25, "Device Fault"},
    {27, "Out of Paper"},
    {52, "Bad file number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O Error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device Unavailable"},
    {70, "Disk Write Protect"},
    {71, "Disk not Ready"},
    {72, "Disk Media Error"},
}};

}  // namespace

std::string_view ErrorMessage(int code) {
  auto found = std::find_if(kMessages.begin(), kMessages.end(),
                            [code](const auto& entry) { return entry.first == code; });
  return found == kMessages.end() ? std::string_view("Unprintable error") : found->second;
}

}  // namespace brambler
