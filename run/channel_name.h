#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brambler {

enum class DeviceName { kKybd, kScrn, kCas1, kCom1, kCom2, kLpt1, kLpt2, kLpt3 };

// A name given to OpenChannel or RenameFile, once read.
struct ChannelName {
  enum class Kind { kBad, kDevice, kDisk };

  Kind kind = Kind::kBad;
  DeviceName device = DeviceName::kKybd;
  std::size_t after_colon = 0;  // characters behind a device name's colon
  char drive = 0;               // 'A'..'Y', or 0 for the current drive
  std::string name;             // 8 characters, filled with blanks
  std::string extension;        // 3 characters, filled with blanks
  std::string path;             // a host path as given, for the command line's names

  bool IsStandardStream() const { return kind == Kind::kDisk && path == "-"; }

  // The 8 + 3 name as the host sees it: "NAME.EXT", or "NAME" without an
  // extension; filling blanks left out. A host path is given unchanged.
  std::string HostName() const;
};

ChannelName ReadChannelName(std::string_view text);
// The command line's names: LPT1: to LPT3: are the printer ports, in either
// case; everything else is a host path ("-" the standard streams).
ChannelName ReadHostPathName(std::string_view text);

}  // namespace brambler
