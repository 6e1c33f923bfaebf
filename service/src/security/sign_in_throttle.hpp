#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kawira::security {

// Counts refused sign-ins per operator and per peer address in fixed windows;
// once a count reaches its limit, further attempts wait for the end of the
// window whatever the password. Guessing a password then takes years instead
// of hours, and one address cannot walk through many login names. A password
// check under way counts as a refusal until it ends, so guesses sent at once
// are held to the limit too.
class SignInThrottle {
public:
    struct Limits {
        int per_login = 5;
        int per_peer = 20;
        std::chrono::seconds window{15 * 60};
    };

    // One password check let through. Its verdict ends it; an attempt ended
    // without one (a database error) is forgotten.
    class Attempt {
    public:
        Attempt(Attempt&& other) noexcept;
        Attempt& operator=(Attempt&&) = delete;
        Attempt(const Attempt&) = delete;
        Attempt& operator=(const Attempt&) = delete;
        ~Attempt();

        // The password was wrong: it stays counted against the login and the peer.
        void failed();
        // The password was right: this peer's refusals for the login are forgotten,
        // while other peers' stay, so a guesser elsewhere gains nothing from it.
        void succeeded();

    private:
        friend class SignInThrottle;
        Attempt(SignInThrottle& throttle, std::string login_key, std::string peer);
        void end(bool failed, bool succeeded);

        SignInThrottle* throttle_;
        std::string login_key_;
        std::string peer_;
    };

    struct Reservation {
        std::optional<Attempt> attempt;  // none when held back
        std::int64_t wait_seconds = 0;   // until an attempt may be made, when held back
    };

    SignInThrottle() = default;
    explicit SignInThrottle(Limits limits) : limits_(limits) {}

    // Seconds until this peer may try again at all; 0 now.
    std::int64_t peer_wait_seconds(const std::string& peer);
    // A refusal before any login was judged (an unknown school or a wrong API
    // token): the peer's count only, so nobody without the school's token can
    // lock an operator out.
    void record_peer_failure(const std::string& peer);
    // Takes one of the login's and the peer's remaining attempts for a
    // password check, or says how long to wait.
    Reservation reserve(const std::string& login_key, const std::string& peer);

private:
    using Clock = std::chrono::steady_clock;
    struct Window {
        Clock::time_point started;
        int failures = 0;
        int under_way = 0;
        std::map<std::string, int> failures_by_peer;  // for a login: whose refusals they were
    };

    Window& current(std::map<std::string, Window>& windows, const std::string& key, Clock::time_point now);
    std::int64_t wait_for(const Window& window, int limit, Clock::time_point now) const;
    void prune(std::map<std::string, Window>& windows, Clock::time_point now);

    Limits limits_;
    std::mutex mutex_;
    std::map<std::string, Window> logins_;
    std::map<std::string, Window> peers_;
};

}  // namespace kawira::security
