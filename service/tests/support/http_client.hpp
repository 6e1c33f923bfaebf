#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kawira::testing {

struct HttpResult {
    int status = 0;                              // 0 when the connection failed
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    nlohmann::json json() const;
    std::string header(const std::string& lower_name) const;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One blocking HTTP/1.1 exchange with 127.0.0.1 on a fresh connection; a
// "Host" among the headers replaces the default 127.0.0.1.
HttpResult http_request(std::uint16_t port, const std::string& method, const std::string& target,
                        const std::string& body = {}, const HeaderList& headers = {});

// Sends `request` exactly as given from the local address `source` and reads
// the answer until the server closes; with a time-out, status 0 when no whole
// answer came in time.
HttpResult http_exchange(std::uint16_t port, const std::string& request, const std::string& source = "127.0.0.1",
                         int receive_timeout_ms = 0);

}  // namespace kawira::testing
