// The channel-name rules on arbitrary text. A disk name must come out as an
// 8 + 3 name the host can take as a plain file of the drive's folder.

#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "run/channel_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brambler;
  using brambler::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ChannelName parsed = ReadChannelName(text);
  const std::size_t colon = text.find(':');
  if (parsed.kind == ChannelName::Kind::kDevice) {
    // A colon at index 1 would follow a single letter, which is the form of a drive, so a device
    // needs at least two characters before its colon.
    Require(colon != std::string_view::npos && colon > 1, "a device without its name and colon");
    // With 7 bytes of text and the colon at index 4, after_colon must be 7 - 4 - 1 = 2.
    Require(parsed.after_colon == size - colon - 1, "the count behind a device's colon");
    return 0;
  }
  if (parsed.kind != ChannelName::Kind::kDisk) return 0;
  Require(parsed.name.size() == 8 && parsed.extension.size() == 3, "not an 8 + 3 name");
  Require(parsed.drive == 0 || (parsed.drive >= 'A' && parsed.drive <= 'Y'), "a drive out of A..Y");
  // Drive 0 means the current drive, so the text must then hold no colon at all.
  Require(parsed.drive != 0 || colon == std::string_view::npos, "a colon in a current-drive name");
  for (const std::string_view part :
       {std::string_view(parsed.name), std::string_view(parsed.extension)}) {
    for (const char c : part) {
      // Without the cast, bytes from 128 up would be negative where char is signed and would fail
      // this check.
      Require(static_cast<unsigned char>(c) >= 32, "a control byte in a disk name");
      Require(c != '/' && c != '.', "a path separator or a point inside a name field");
    }
  }
  const std::string host = parsed.HostName();
  Require(!host.empty() && host != "." && host != ".." && host.front() != '.',
          "a host name that is no plain file");
  // A zero byte matters because a C string handed to the host would end there.
  Require(host.find('/') == std::string::npos && host.find('\0') == std::string::npos,
          "a host name that leaves the folder");
  return 0;
}
