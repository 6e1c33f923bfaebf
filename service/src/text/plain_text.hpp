#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kawira::domain {

// Number of characters (Unicode code points) of a valid UTF-8 text; none for
// bytes that are not UTF-8 or for a text holding a control character (C0, DEL
// or C1, NUL included), which no field of a library record needs and which
// would cut the text short in C strings or hide parts of it on screen.
std::optional<std::size_t> plain_text_length(std::string_view text);

}  // namespace kawira::domain
