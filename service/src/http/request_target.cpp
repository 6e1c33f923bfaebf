/*
 * Decodes the percent escapes in the part of a target before the first '?' and then scans the
 * resulting bytes for control characters. Decoding comes first, in full, so a two-byte C1
 * character is found whether its bytes came written out, escaped or one of each.
 */
#include "http/request_target.hpp"

#include <optional>
#include <string>

namespace kawira::http {
namespace {

std::optional<unsigned char> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned char>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

bool path_has_control_character(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An escape needs two hex digits after the '%'; "%zz" or a trailing "%0" stays as written.
        if (path[i] == '%' && i + 2 < path.size()) {
            const auto high = hex_value(path[i + 1]);
            const auto low = hex_value(path[i + 2]);
            if (high && low) {
                decoded += static_cast<char>(*high << 4 | *low);
                i += 2;
                continue;
            }
        }
        decoded += path[i];
    }
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for C0 controls.
        const auto byte = static_cast<unsigned char>(decoded[i]);
        if (byte < 0x20 || byte == 0x7f) return true;
        // C1 controls (U+0080 to U+009F) in UTF-8: C2 80 to C2 9F.
        if (byte == 0xc2 && i + 1 < decoded.size()) {
            const auto next = static_cast<unsigned char>(decoded[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return true;
        }
    }
    return false;
}

}  // namespace kawira::http
