#pragma once

#include <string>

namespace kawira::db {

// LIKE pattern (with ESCAPE '\') that matches the text literally anywhere.
inline std::string contains_pattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace kawira::db
