/*
 * Supplies the header ordering and the lookups, which return a pointer into the request's own
 * maps, null when the name is absent.
 */
#include "http/http_message.hpp"

#include <algorithm>
#include <cctype>

namespace kawira::http {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    // Names that differ only in case are neither less than the other, so the map takes them as one
    // key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

const std::string* HttpRequest::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? nullptr : &it->second;
}

const std::string* HttpRequest::query_value(const std::string& name) const {
    auto it = query.find(name);
    return it == query.end() ? nullptr : &it->second;
}

}  // namespace kawira::http
