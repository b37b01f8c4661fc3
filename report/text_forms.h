#pragma once

#include <string>
#include <string_view>

namespace brambler {

// A host text such as a path: what is UTF-8 stays, every other byte becomes
// its code page 437 symbol. Control bytes stay for the caller to escape.
void AppendHostText(std::string& out, std::string_view bytes);

// Text made safe between tags and inside quoted attributes: markup
// characters as references, control bytes as their symbols. The bytes from
// 128 on are taken as UTF-8 already.
void AppendHtmlText(std::string& out, std::string_view utf8);

// The contents of a JSON string, from UTF-8 text.
void AppendJsonText(std::string& out, std::string_view utf8);

}  // namespace brambler
