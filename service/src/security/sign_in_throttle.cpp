/*
 * Slows password guessing by keeping failed sign-ins in two tables, by login key and by peer,
 * under one mutex. The caller asks wait_seconds before an attempt and records the outcome
 * afterwards. A window begins at its first failure and later failures do not extend it.
 */
#include "security/sign_in_throttle.hpp"

#include <algorithm>

namespace kawira::security {
namespace {

// Above this many tracked names the windows that have run out are dropped,
// so a stream of invented login names cannot grow the table without end.
constexpr std::size_t kPruneAbove = 10000;

}  // namespace

std::int64_t SignInThrottle::wait_for(std::map<std::string, Window>& windows, const std::string& key, int limit,
                                      Clock::time_point now) const {
    const auto found = windows.find(key);
    if (found == windows.end() || found->second.failures < limit) return 0;
    const auto ends = found->second.started + limits_.window;
    if (ends <= now) return 0;
    // Rounded up, so 0.2 seconds left gives 1; rounding down would give 0, which means go ahead.
    return std::chrono::ceil<std::chrono::seconds>(ends - now).count();
}

void SignInThrottle::count(std::map<std::string, Window>& windows, const std::string& key, Clock::time_point now) {
    if (windows.size() > kPruneAbove) {
        std::erase_if(windows, [&](const auto& entry) { return entry.second.started + limits_.window <= now; });
    }
    Window& window = windows[key];
    // A new key arrives with zero failures; it and a window that has run out both start again at
    // now.
    if (window.failures == 0 || window.started + limits_.window <= now) window = Window{now, 0};
    ++window.failures;
}

std::int64_t SignInThrottle::wait_seconds(const std::string& login_key, const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    return std::max(wait_for(logins_, login_key, limits_.per_login, now),
                    wait_for(peers_, peer, limits_.per_peer, now));
}

void SignInThrottle::record_failure(const std::string& login_key, const std::string& peer) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    count(logins_, login_key, now);
    count(peers_, peer, now);
}

void SignInThrottle::record_success(const std::string& login_key) {
    std::lock_guard lock(mutex_);
    // The peer's count stays, so one good login does not clear its failures on other names.
    logins_.erase(login_key);
}

}  // namespace kawira::security
