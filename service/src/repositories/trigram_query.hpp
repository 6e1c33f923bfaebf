#pragma once

#include <cstddef>
#include <string>

namespace kawira::db {

// The trigram index can answer a substring search of three characters or
// more; shorter texts are searched with LIKE.
inline bool search_indexable(const std::string& text) {
    std::size_t characters = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++characters;  // UTF-8 continuation bytes do not start a character
    }
    return characters >= 3;
}

// A text of one or two characters as the search pieces of titles hold it,
// lower-cased the same way.
inline std::string search_gram(const std::string& text) {
    std::string gram;
    for (char c : text) gram += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return gram;
}

// The text as one FTS5 phrase, lower-cased like the indexed columns (ASCII
// only, as LIKE folds case), so it matches exactly where LIKE '%text%' would.
inline std::string search_phrase(const std::string& text) {
    std::string phrase = "\"";
    for (char c : text) {
        if (c == '"') phrase += '"';
        phrase += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    phrase += '"';
    return phrase;
}

}  // namespace kawira::db
