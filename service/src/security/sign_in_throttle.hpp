#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace kawira::security {

// Counts refused sign-ins per login name and per peer address in fixed
// windows; once a count reaches its limit, further attempts wait for the end
// of the window whatever the password. Guessing a password then takes years
// instead of hours, and one address cannot walk through many login names.
class SignInThrottle {
public:
    struct Limits {
        int per_login = 5;
        int per_peer = 20;
        std::chrono::seconds window{15 * 60};
    };

    SignInThrottle() = default;
    explicit SignInThrottle(Limits limits) : limits_(limits) {}

    // Seconds until an attempt for this login from this peer may be made; 0 now.
    std::int64_t wait_seconds(const std::string& login_key, const std::string& peer);
    void record_failure(const std::string& login_key, const std::string& peer);
    void record_success(const std::string& login_key);

private:
    using Clock = std::chrono::steady_clock;
    struct Window {
        Clock::time_point started;
        int failures = 0;
    };

    std::int64_t wait_for(std::map<std::string, Window>& windows, const std::string& key, int limit,
                          Clock::time_point now) const;
    void count(std::map<std::string, Window>& windows, const std::string& key, Clock::time_point now);

    Limits limits_;
    std::mutex mutex_;
    std::map<std::string, Window> logins_;
    std::map<std::string, Window> peers_;
};

}  // namespace kawira::security
