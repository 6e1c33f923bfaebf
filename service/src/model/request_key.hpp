#pragma once

#include <algorithm>
#include <string_view>

namespace kawira::domain {

// The key a desk makes for one write, so that the write sent again after a
// lost answer is recognised instead of written twice: 16 to 64 letters,
// digits, '-' or '_' (long enough to be the desk's own, plain enough to log).
inline bool is_request_key(std::string_view text) {
    return text.size() >= 16 && text.size() <= 64 && std::ranges::all_of(text, [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
}

inline constexpr const char* kMalformedRequestKey =
    "Kunci permintaan harus 16-64 karakter berupa huruf, angka, tanda - atau _.";

}  // namespace kawira::domain
