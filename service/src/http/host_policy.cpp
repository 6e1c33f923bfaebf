/*
 * Decides whether a request's Host header names this service. The header is trimmed, cut down to
 * its host part and normalised, then compared with the listen address and the list of names.
 */
#include "http/host_policy.hpp"

#include <arpa/inet.h>

#include <algorithm>

#include "text/text.hpp"

namespace kawira::http {
namespace {

std::string normalised(std::string name) {
    name = domain::to_lower_ascii(name);
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

// The host part of a Host header: "name", "name:port", "[v6]" or "[v6]:port".
std::string host_part(const std::string& header) {
    // An IPv6 literal holds colons itself, so it is cut at the bracket: "[::1]:8080" gives
    // "[::1]". An unclosed bracket gives an empty host, which allows refuses.
    if (!header.empty() && header.front() == '[') {
        const auto close = header.find(']');
        return close == std::string::npos ? std::string() : header.substr(0, close + 1);
    }
    return header.substr(0, header.find(':'));
}

bool is_ipv4_literal(const std::string& text) {
    in_addr parsed{};
    return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

}  // namespace

HostPolicy::HostPolicy(std::string listen_address, std::vector<std::string> names)
    : listen_address_(std::move(listen_address)) {
    names_.push_back("localhost");
    // Stored in the same form as the incoming host, since the lookup is an exact comparison;
    // "Perpus.Local." is kept as "perpus.local".
    for (std::string& name : names) names_.push_back(normalised(std::move(name)));
}

bool HostPolicy::allows(const std::string* host_header) const {
    if (host_header == nullptr) return true;
    const std::string host = normalised(host_part(domain::trim(*host_header)));
    // A header that is present but empty is refused, unlike an absent one.
    if (host.empty()) return false;
    if (host == listen_address_) return true;
    if (listen_address_ == "0.0.0.0" && is_ipv4_literal(host)) return true;
    return std::find(names_.begin(), names_.end(), host) != names_.end();
}

}  // namespace kawira::http
