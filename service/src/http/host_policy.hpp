#pragma once

#include <string>
#include <vector>

namespace kawira::http {

// The names a request's Host header may carry. A page of another site can
// point its own name at this machine (DNS rebinding) and would then read the
// service's answers as its own; it cannot do so under the address the service
// listens on, "localhost" or the names the school gave the service. A
// wildcard listen address admits every IPv4 literal, since a literal address
// is never rebound. A request without Host (HTTP/1.0) comes from no browser.
class HostPolicy {
public:
    explicit HostPolicy(std::string listen_address = "127.0.0.1", std::vector<std::string> names = {});

    bool allows(const std::string* host_header) const;

private:
    std::string listen_address_;
    std::vector<std::string> names_;  // lower case, without a trailing dot
};

}  // namespace kawira::http
