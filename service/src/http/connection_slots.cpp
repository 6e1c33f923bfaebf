/*
 * Counts open connections in total and by peer under one mutex. Asking admits takes no slot:
 * opened does, and closed must follow with the same peer text.
 */
#include "http/connection_slots.hpp"

namespace kawira::http {

bool ConnectionSlots::admits(const std::string& peer) const {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(peer);
    const unsigned own = found == held_.end() ? 0 : found->second;
    if (open_ >= limits_.total || own >= limits_.per_peer) return false;
    // With the default limits 192 slots are common: beyond that a peer holding 4 is refused, while
    // one holding 3 gets in until 256.
    const unsigned common = limits_.total > limits_.reserved ? limits_.total - limits_.reserved : 0;
    return own < limits_.few || open_ < common;
}

void ConnectionSlots::opened(const std::string& peer) {
    std::lock_guard lock(mutex_);
    ++held_[peer];
    ++open_;
}

void ConnectionSlots::closed(const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(peer);
    if (found == held_.end()) return;
    if (--found->second == 0) held_.erase(found);
    --open_;
}

}  // namespace kawira::http
