/*
 * Parses CIDR entries into networks and tests a peer's address against them by comparing leading
 * bits. Both sides go through parse_address, so an IPv4-mapped peer meets an IPv4 network as the
 * same four bytes. An empty list admits nobody.
 */
#include "http/peer_allow_list.hpp"

#include <arpa/inet.h>

#include <cstring>

namespace kawira::http {
namespace {

// An IPv4 address fills the first four bytes and leaves the rest zero.
struct Address {
    bool v4 = true;
    std::array<std::uint8_t, 16> bytes{};
};

std::optional<Address> parse_address(const std::string& text) {
    Address address;
    if (inet_pton(AF_INET, text.c_str(), address.bytes.data()) == 1) return address;
    std::array<std::uint8_t, 16> v6{};
    if (inet_pton(AF_INET6, text.c_str(), v6.data()) != 1) return std::nullopt;
    static constexpr std::uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(v6.data(), kMappedPrefix, 12) == 0) {
        std::memcpy(address.bytes.data(), v6.data() + 12, 4);
        return address;
    }
    address.v4 = false;
    address.bytes = v6;
    return address;
}

bool prefix_matches(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b, int prefix) {
    int whole = prefix / 8;
    for (int i = 0; i < whole; ++i) {
        if (a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)]) return false;
    }
    int rest = prefix % 8;
    // Returning here also keeps a full-length prefix from reading on: for /128, whole is 16, one
    // past the array's last index.
    if (rest == 0) return true;
    // For /20, two whole bytes have matched and rest is 4, so the mask 0xf0 compares only the
    // upper half of the third.
    auto mask = static_cast<std::uint8_t>(0xff << (8 - rest));
    return (a[static_cast<std::size_t>(whole)] & mask) == (b[static_cast<std::size_t>(whole)] & mask);
}

}  // namespace

std::optional<PeerAllowList> PeerAllowList::parse(const std::vector<std::string>& networks, std::string& error) {
    PeerAllowList list;
    for (const std::string& entry : networks) {
        const auto slash = entry.find('/');
        // Without a slash, npos makes substr take the whole entry, and the prefix stays at its
        // maximum, a single host.
        const auto address = parse_address(entry.substr(0, slash));
        if (!address) {
            error = "jaringan tidak valid: " + entry;
            return std::nullopt;
        }
        const int max_prefix = address->v4 ? 32 : 128;
        int prefix = max_prefix;
        if (slash != std::string::npos) {
            const std::string bits = entry.substr(slash + 1);
            // The length and digit checks come first, so std::stoi can neither throw nor overflow.
            if (bits.empty() || bits.size() > 3 || bits.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(bits) > max_prefix) {
                error = "panjang prefiks tidak valid: " + entry;
                return std::nullopt;
            }
            prefix = std::stoi(bits);
        }
        list.networks_.push_back(Network{address->v4, address->bytes, prefix});
    }
    return list;
}

bool PeerAllowList::allows(const std::string& peer_address) const {
    const auto peer = parse_address(peer_address);
    if (!peer) return false;
    for (const Network& network : networks_) {
        // The families must match first, or an IPv4 /0 would admit every IPv6 peer too.
        if (network.v4 == peer->v4 && prefix_matches(network.bytes, peer->bytes, network.prefix)) return true;
    }
    return false;
}

}  // namespace kawira::http
