#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

namespace kawira::domain {

// Counts refused sign-ins per operator and per peer address in fixed windows;
// once a count reaches its limit, further attempts wait for the end of the
// window whatever the password. Guessing a password then takes years instead
// of hours, and one address cannot walk through many login names. A password
// check under way counts as a refusal until it ends, so guesses sent at once
// are held to the limit too. The counts live in the database, so guesses
// spread over several instances of the service are held to the same limits.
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
        Attempt(SQLite::Database& db, std::int64_t check_id, std::int64_t school_id, std::string login_key,
                std::string peer);
        enum class Verdict { none, failed, succeeded };
        void end(Verdict verdict);

        SQLite::Database* db_;
        std::int64_t check_id_;
        std::int64_t school_id_;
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
    std::int64_t peer_wait_seconds(SQLite::Database& db, const std::string& peer) const;
    // A refusal before any login was judged (an unknown school or a wrong API
    // token): the peer's count only, so nobody without the school's token can
    // lock an operator out.
    void record_peer_failure(SQLite::Database& db, const std::string& peer) const;
    // Takes one of the login's and the peer's remaining attempts for a
    // password check, or says how long to wait. `login_key` names the login
    // within the school.
    Reservation reserve(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                        const std::string& peer) const;

private:
    Limits limits_;
};

}  // namespace kawira::domain
