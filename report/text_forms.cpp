/*
 * Appends text to a string in three forms: host bytes turned into UTF-8, UTF-8 escaped for HTML,
 * and UTF-8 escaped for JSON. The last two copy bytes from 128 on unchanged, so a host text has to
 * go through AppendHostText first.
 */
#include "report/text_forms.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace brambler {
namespace {

// The length of the UTF-8 sequence at the start of bytes, or 0 when it is none.
std::size_t Utf8Length(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (byte(0) < 0x80) return 1;
  const Utf8Lead form = Utf8LeadOf(byte(0));
  const auto length = static_cast<std::size_t>(form.following) + 1;
  if (form.following == 0 || bytes.size() < length) return 0;
  char32_t code_point = byte(0) & form.bits;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code_point = code_point << 6 | (byte(i) & 0x3F);
  }
  // E0 81 81 passes the loop with code point 0x41, which fits in one byte; it is refused here and
  // ends up as three symbols.
  return IsUtf8CodePoint(form, code_point) ? length : 0;
}

}  // namespace

void AppendHostText(std::string& out, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = Utf8Length(bytes);
    if (length == 0) {
      AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(bytes.front())));
      // Only one byte is dropped, so the next gets its own chance to start a sequence: E2 before z
      // gives a symbol and then a plain z.
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
}

void AppendHtmlText(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Tested on the unsigned byte: where char is signed, bytes from 128 on are negative and
        // would pass for control bytes.
        if (byte < 32 || byte == 127) {
          AppendUtf8(out, Cp437Glyph(byte));
        } else {
          out.push_back(c);
        }
    }
  }
}

void AppendJsonText(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 32) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace brambler
