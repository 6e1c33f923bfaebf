#pragma once

#include <cstdint>
#include <string>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// A login's or a peer's count in its current window.
struct SignInCount {
    int failures = 0;
    int under_way = 0;         // password checks begun and not yet judged
    std::int64_t started = 0;  // unix seconds; 0 when no window is open
};

// Drops the windows and checks that began before `window_start` and
// `check_start`, or after `latest` (written before the clock was set back),
// so the counts read next are those of the current windows and the tables
// stay as small as the guessing of one window.
void delete_expired_sign_in_counts(SQLite::Database& db, std::int64_t window_start, std::int64_t latest,
                                   std::int64_t check_start);

SignInCount login_sign_in_count(SQLite::Database& db, std::int64_t school_id, const std::string& login_key);
SignInCount peer_sign_in_count(SQLite::Database& db, const std::string& peer);

// A password check begun now; its id, to end it by.
std::int64_t insert_sign_in_check(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                                  const std::string& peer, std::int64_t now);
void delete_sign_in_check(SQLite::Database& db, std::int64_t check_id);

// One more refusal, opening the window at `now` when none is open.
void add_login_sign_in_failure(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                               const std::string& peer, std::int64_t now);
void add_peer_sign_in_failure(SQLite::Database& db, const std::string& peer, std::int64_t now);
// Forgets this peer's refusals of the login; other peers' stay.
void delete_login_sign_in_failures_from(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                                        const std::string& peer);

}  // namespace kawira::db
