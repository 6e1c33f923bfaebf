/*
 * Counts failed sign-ins and checks under way, both by login within a school and by peer across
 * schools. A check is entered with insert_sign_in_check and removed by the id it returned;
 * failures are added to the login's and the peer's counts separately. The count queries do not
 * look at the time, so old rows count until delete_expired_sign_in_counts has removed them.
 */
#include "repositories/sign_in_count_repository.hpp"

#include "storage/prepared_statement.hpp"

namespace kawira::db {

// Both bounds are kept: with window_start 1000 and latest 1900, rows started at 1000 and 1900
// stay, while 999 and 1901 go. Checks have their own lower bound but share the upper one.
void delete_expired_sign_in_counts(SQLite::Database& db, std::int64_t window_start, std::int64_t latest,
                                   std::int64_t check_start) {
    // The failures of a login go with its window (ON DELETE CASCADE).
    PreparedStatement logins(db, "DELETE FROM sign_in_login_windows WHERE started < ? OR started > ?");
    logins.bind(1, window_start);
    logins.bind(2, latest);
    logins.exec();
    PreparedStatement peers(db, "DELETE FROM sign_in_peer_windows WHERE started < ? OR started > ?");
    peers.bind(1, window_start);
    peers.bind(2, latest);
    peers.exec();
    PreparedStatement checks(db, "DELETE FROM sign_in_checks WHERE started < ? OR started > ?");
    checks.bind(1, check_start);
    checks.bind(2, latest);
    checks.exec();
}

// Failures are stored per peer and summed here, so 2 from one peer and 3 from another count as 5.
// A login without a window has 0 as its start. The SELECT has no FROM and so yields exactly one
// row, which is why the result of the step is not tested.
SignInCount login_sign_in_count(SQLite::Database& db, std::int64_t school_id, const std::string& login_key) {
    PreparedStatement query(
        db,
        "SELECT COALESCE((SELECT started FROM sign_in_login_windows WHERE school_id = ?1 AND login_key = ?2), 0), "
        "(SELECT COALESCE(SUM(failures), 0) FROM sign_in_login_failures WHERE school_id = ?1 AND login_key = ?2), "
        "(SELECT COUNT(*) FROM sign_in_checks WHERE school_id = ?1 AND login_key = ?2)");
    query.bind(1, school_id);
    query.bind(2, login_key);
    query.executeStep();
    // SignInCount takes failures, checks and start in that order, while the query selects the
    // start first.
    return SignInCount{query.getColumn(1).getInt(), query.getColumn(2).getInt(), query.getColumn(0).getInt64()};
}

// No school is part of the key, so a peer's failures and checks at different schools add up.
SignInCount peer_sign_in_count(SQLite::Database& db, const std::string& peer) {
    PreparedStatement query(db,
                            "SELECT COALESCE((SELECT started FROM sign_in_peer_windows WHERE peer = ?1), 0), "
                            "COALESCE((SELECT failures FROM sign_in_peer_windows WHERE peer = ?1), 0), "
                            "(SELECT COUNT(*) FROM sign_in_checks WHERE peer = ?1)");
    query.bind(1, peer);
    query.executeStep();
    return SignInCount{query.getColumn(1).getInt(), query.getColumn(2).getInt(), query.getColumn(0).getInt64()};
}

std::int64_t insert_sign_in_check(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                                  const std::string& peer, std::int64_t now) {
    PreparedStatement insert(db,
                             "INSERT INTO sign_in_checks (school_id, login_key, peer, started) VALUES (?, ?, ?, ?)");
    insert.bind(1, school_id);
    insert.bind(2, login_key);
    insert.bind(3, peer);
    insert.bind(4, now);
    insert.exec();
    return db.getLastInsertRowid();
}

void delete_sign_in_check(SQLite::Database& db, std::int64_t check_id) {
    PreparedStatement remove(db, "DELETE FROM sign_in_checks WHERE id = ?");
    remove.bind(1, check_id);
    remove.exec();
}

void add_login_sign_in_failure(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                               const std::string& peer, std::int64_t now) {
    // The window row comes first because the failure rows hang on it. DO NOTHING keeps the start
    // of a window already there, so later failures do not prolong it.
    PreparedStatement window(
        db,
        "INSERT INTO sign_in_login_windows (school_id, login_key, started) VALUES (?, ?, ?) ON CONFLICT DO NOTHING");
    window.bind(1, school_id);
    window.bind(2, login_key);
    window.bind(3, now);
    window.exec();
    PreparedStatement failure(db,
                              "INSERT INTO sign_in_login_failures (school_id, login_key, peer, failures) "
                              "VALUES (?, ?, ?, 1) ON CONFLICT (school_id, login_key, peer) "
                              "DO UPDATE SET failures = sign_in_login_failures.failures + 1");
    failure.bind(1, school_id);
    failure.bind(2, login_key);
    failure.bind(3, peer);
    failure.exec();
}

// Only the first failure sets started: failures at 100 and 160 leave a window started at 100 with
// 2 failures.
void add_peer_sign_in_failure(SQLite::Database& db, const std::string& peer, std::int64_t now) {
    PreparedStatement failure(db,
                              "INSERT INTO sign_in_peer_windows (peer, started, failures) VALUES (?, ?, 1) "
                              "ON CONFLICT (peer) DO UPDATE SET failures = sign_in_peer_windows.failures + 1");
    failure.bind(1, peer);
    failure.bind(2, now);
    failure.exec();
}

// Clears what this one peer added to the login's count. Failures from other peers, the login's
// window and the peer's own count stay.
void delete_login_sign_in_failures_from(SQLite::Database& db, std::int64_t school_id, const std::string& login_key,
                                        const std::string& peer) {
    PreparedStatement remove(db,
                             "DELETE FROM sign_in_login_failures WHERE school_id = ? AND login_key = ? AND peer = ?");
    remove.bind(1, school_id);
    remove.bind(2, login_key);
    remove.bind(3, peer);
    remove.exec();
}

}  // namespace kawira::db
