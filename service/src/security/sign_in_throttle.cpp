/*
 * Holds back password guessing by counting refusals and running checks per login and per peer in
 * fixed windows kept in memory. A call to reserve either reports a wait or counts one check in
 * both maps and hands out an Attempt, whose verdict or destructor gives that count back through
 * end. One mutex guards both maps, and the private helpers rely on their caller holding it. An
 * Attempt points at its throttle, so the throttle must outlive it.
 */
#include "security/sign_in_throttle.hpp"

#include <algorithm>
#include <utility>

namespace kawira::security {
namespace {

// Above this many tracked names the windows that have run out are dropped,
// so a stream of invented login names cannot grow the table without end.
constexpr std::size_t kPruneAbove = 10000;

}  // namespace

SignInThrottle::Attempt::Attempt(SignInThrottle& throttle, std::string login_key, std::string peer)
    : throttle_(&throttle), login_key_(std::move(login_key)), peer_(std::move(peer)) {}

// Emptying the source's pointer makes its destructor do nothing, so a moved attempt is given back
// only once.
SignInThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : throttle_(std::exchange(other.throttle_, nullptr)),
      login_key_(std::move(other.login_key_)),
      peer_(std::move(other.peer_)) {}

SignInThrottle::Attempt::~Attempt() {
    end(false, false);
}

void SignInThrottle::Attempt::failed() {
    end(true, false);
}

void SignInThrottle::Attempt::succeeded() {
    end(false, true);
}

void SignInThrottle::Attempt::end(bool failed, bool succeeded) {
    if (throttle_ == nullptr) return;
    // Cleared before any counting, so the destructor that runs after failed or succeeded finds
    // null and changes nothing.
    SignInThrottle& throttle = *std::exchange(throttle_, nullptr);
    std::lock_guard lock(throttle.mutex_);
    const auto now = Clock::now();
    Window& login = throttle.current(throttle.logins_, login_key_, now);
    Window& peer = throttle.current(throttle.peers_, peer_, now);
    login.under_way = std::max(0, login.under_way - 1);
    peer.under_way = std::max(0, peer.under_way - 1);
    if (failed) {
        ++login.failures;
        ++login.failures_by_peer[peer_];
        ++peer.failures;
    }
    if (succeeded) {
        // With 4 refusals, 3 of them from this peer, 1 stays. The peer's own total is not lowered.
        if (const auto own = login.failures_by_peer.find(peer_); own != login.failures_by_peer.end()) {
            login.failures -= own->second;
            login.failures_by_peer.erase(own);
        }
    }
}

SignInThrottle::Window& SignInThrottle::current(std::map<std::string, Window>& windows, const std::string& key,
                                                Clock::time_point now) {
    Window& window = windows[key];
    // A window that ran out starts again; checks still under way carry over.
    if (window.started + limits_.window <= now) {
        window.started = now;
        window.failures = 0;
        window.failures_by_peer.clear();
    }
    return window;
}

std::int64_t SignInThrottle::wait_for(const Window& window, int limit, Clock::time_point now) const {
    if (window.failures + window.under_way < limit) return 0;
    // Rounded up and at least 1, because reserve reads 0 as free to go; 0.2 seconds left gives 1.
    return std::max<std::int64_t>(
        1, std::chrono::ceil<std::chrono::seconds>(window.started + limits_.window - now).count());
}

void SignInThrottle::prune(std::map<std::string, Window>& windows, Clock::time_point now) {
    if (windows.size() <= kPruneAbove) return;
    std::erase_if(windows, [&](const auto& entry) {
        return entry.second.under_way == 0 && entry.second.started + limits_.window <= now;
    });
}

std::int64_t SignInThrottle::peer_wait_seconds(const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    const auto found = peers_.find(peer);
    if (found == peers_.end() || found->second.started + limits_.window <= now) return 0;
    return wait_for(found->second, limits_.per_peer, now);
}

void SignInThrottle::record_peer_failure(const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    prune(peers_, now);
    ++current(peers_, peer, now).failures;
}

SignInThrottle::Reservation SignInThrottle::reserve(const std::string& login_key, const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // Pruned before the two references are taken, since erasing an entry would leave a reference
    // to it dangling.
    prune(logins_, now);
    prune(peers_, now);
    Window& login = current(logins_, login_key, now);
    Window& from = current(peers_, peer, now);
    const std::int64_t wait = std::max(wait_for(login, limits_.per_login, now), wait_for(from, limits_.per_peer, now));
    // A refused attempt raises no count. With a limit of 5, 3 refusals and 2 running checks
    // already hold back the next.
    if (wait > 0) return Reservation{std::nullopt, wait};
    ++login.under_way;
    ++from.under_way;
    return Reservation{Attempt(*this, login_key, peer), 0};
}

}  // namespace kawira::security
