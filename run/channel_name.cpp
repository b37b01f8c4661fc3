/*
 * Turns the text of a file or device name into a ChannelName. ReadChannelName goes by the first
 * colon: with none, or one behind a single drive letter, the text gets the 8 + 3 reading; with one
 * further on, the part before it is looked up among the devices. A name that fails a check comes
 * back with the default kind, kBad, and it is for the caller to raise an error.
 */
#include "run/channel_name.h"

#include <array>

namespace brambler {
namespace {

constexpr std::size_t kNameSize = 8;
constexpr std::size_t kExtensionSize = 3;

struct DeviceEntry {
  std::string_view text;
  DeviceName device;
};

constexpr std::array<DeviceEntry, 8> kDevices = {{
    {"KYBD", DeviceName::kKybd},
    {"SCRN", DeviceName::kScrn},
    {"CAS1", DeviceName::kCas1},
    {"COM1", DeviceName::kCom1},
    {"COM2", DeviceName::kCom2},
    {"LPT1", DeviceName::kLpt1},
    {"LPT2", DeviceName::kLpt2},
    {"LPT3", DeviceName::kLpt3},
}};

unsigned char Upper(char c) {
  // Only a to z change, whatever the locale; bytes from 128 on stay as they are.
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? byte - 'a' + 'A' : byte;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string WithoutFill(const std::string& field) {
  const std::size_t end = field.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

ChannelName ReadDevice(std::string_view before, std::size_t after_colon) {
  ChannelName parsed;
  for (const DeviceEntry& entry : kDevices) {
    if (SameWithoutCase(before, entry.text)) {
      parsed.kind = ChannelName::Kind::kDevice;
      parsed.device = entry.device;
      parsed.after_colon = after_colon;
    }
  }
  return parsed;
}

// The 8 + 3 reading. A "/" anywhere, or a name part of blanks only, is bad
// as well: neither can be a file of the drive's folder.
ChannelName ReadFilePart(char drive, std::string_view part) {
  ChannelName parsed;
  // The slash is looked for in the whole part because the loop below may stop early:
  // "ABCDEFGHIJK/" is refused although its first 11 characters fill both fields.
  if (part.empty() || part.front() == '.' || part.find('/') != std::string_view::npos) {
    return parsed;
  }
  std::string name, extension;
  bool in_extension = false;
  for (const char c : part) {
    if (static_cast<unsigned char>(c) < 32) return parsed;
    if (c == '.') {
      if (in_extension) return parsed;
      in_extension = true;
      continue;
    }
    if (!in_extension && name.size() == kNameSize) in_extension = true;
    if (in_extension && extension.size() < kExtensionSize) extension += c;
    if (!in_extension) name += c;
    // Nothing behind the third extension character is looked at, so "ABCDEFGHIJK.X.Y" is accepted.
    if (extension.size() == kExtensionSize) break;
  }
  name.resize(kNameSize, ' ');
  extension.resize(kExtensionSize, ' ');
  if (WithoutFill(name).empty()) return parsed;
  parsed.kind = ChannelName::Kind::kDisk;
  parsed.drive = drive;
  parsed.name = name;
  parsed.extension = extension;
  return parsed;
}

}  // namespace

std::string ChannelName::HostName() const {
  if (!path.empty()) return path;
  const std::string ext = WithoutFill(extension);
  return ext.empty() ? WithoutFill(name) : WithoutFill(name) + "." + ext;
}

ChannelName ReadChannelName(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return ReadFilePart(0, text);
  if (colon == 0) return ChannelName();
  // For "com1:9600,N,8" the count behind the colon is 13 - 4 - 1 = 8.
  if (colon > 1) return ReadDevice(text.substr(0, colon), text.size() - colon - 1);
  const unsigned char letter = Upper(text[0]);
  if (letter < 'A' || letter > 'Y') return ChannelName();
  return ReadFilePart(static_cast<char>(letter), text.substr(2));
}

ChannelName ReadHostPathName(std::string_view text) {
  if (text.size() == 5 && text.back() == ':') {
    const ChannelName device = ReadDevice(text.substr(0, 4), 0);
    // Relies on DeviceName listing the printer ports last. "SCRN:" falls through and is read as a
    // host path.
    if (device.kind == ChannelName::Kind::kDevice && device.device >= DeviceName::kLpt1) {
      return device;
    }
  }
  ChannelName parsed;
  parsed.kind = ChannelName::Kind::kDisk;
  parsed.path = text;
  return parsed;
}

}  // namespace brambler
