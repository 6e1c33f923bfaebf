#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kawira::http {

// Header names compare case-insensitively, as HTTP says they do.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct HttpRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::map<std::string, std::string, CaseInsensitiveLess> headers;
    std::string body;
    std::string peer_address;  // numeric IPv4 or IPv6 text

    const std::string* header(const std::string& name) const;
    const std::string* query_value(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string content_type = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace kawira::http
