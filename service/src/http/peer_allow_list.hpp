#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kawira::http {

// Networks (CIDR notation, IPv4 or IPv6) whose peers may use an address that
// carries no credentials. IPv4-mapped IPv6 peers count as IPv4.
class PeerAllowList {
public:
    // Null when an entry is not a valid network.
    static std::optional<PeerAllowList> parse(const std::vector<std::string>& networks, std::string& error);

    bool allows(const std::string& peer_address) const;

private:
    struct Network {
        bool v4 = true;
        std::array<std::uint8_t, 16> bytes{};
        int prefix = 0;
    };
    std::vector<Network> networks_;
};

}  // namespace kawira::http
