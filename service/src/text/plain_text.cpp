/*
 * Walks the text once, decoding one UTF-8 sequence per step, and gives up at the first that is
 * malformed or a control character; empty text counts as 0, not as none.
 */
#include "text/plain_text.hpp"

#include <cstdint>

namespace kawira::domain {

std::optional<std::size_t> plain_text_length(std::string_view text) {
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        // C0 and C1 could only begin overlong forms, and F5 upwards only values past U+10FFFF, so
        // they reach the last branch along with stray continuation bytes.
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return std::nullopt;
            // C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9: two bytes, one character.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
        // Tab, line feed and carriage return are below 0x20, so they are refused too.
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return std::nullopt;
        i += length;
        ++characters;
    }
    return characters;
}

}  // namespace kawira::domain
