#pragma once

#include <string_view>

namespace brambler {

// The fixed message of an error code; "Unprintable error" for a code the
// system does not know.
std::string_view ErrorMessage(int code);

}  // namespace brambler
