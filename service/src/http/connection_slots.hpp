#pragma once

#include <map>
#include <mutex>
#include <string>

namespace kawira::http {

// Who may open one more connection. Each peer address may hold a share of
// the slots, and the last slots are kept for peers holding only a few
// connections: a handful of addresses holding many connections (trickling
// requests, reconnecting as soon as one is closed) can fill the common part
// but never the reserved one, so a counter with one or two connections still
// gets in and is answered.
class ConnectionSlots {
public:
    struct Limits {
        unsigned total = 256;
        unsigned per_peer = 64;
        unsigned reserved = 64;  // kept for peers holding fewer than `few` connections
        unsigned few = 4;
    };

    explicit ConnectionSlots(Limits limits) : limits_(limits) {}

    bool admits(const std::string& peer) const;
    void opened(const std::string& peer);
    void closed(const std::string& peer);

private:
    Limits limits_;
    mutable std::mutex mutex_;
    std::map<std::string, unsigned> held_;  // open connections by peer
    unsigned open_ = 0;
};

}  // namespace kawira::http
