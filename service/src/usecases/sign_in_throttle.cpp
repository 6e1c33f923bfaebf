#include "usecases/sign_in_throttle.hpp"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "model/calendar.hpp"
#include "repositories/sign_in_count_repository.hpp"
#include "storage/write_transaction.hpp"

namespace kawira::domain {
namespace {

// A password check takes well under a second; one begun longer ago than this
// was left by an instance that stopped before its verdict. Also the skew
// allowed between the clocks of instances: rows dated further ahead than
// this were written before the clock was set back.
constexpr std::int64_t kCheckOutlives = 60;

std::int64_t wait_for(const db::SignInCount& count, int limit, std::int64_t window, std::int64_t now) {
    if (count.failures + count.under_way < limit) return 0;
    // Checks under way with no refusal yet open the window with their verdicts, about now.
    const std::int64_t started = count.started == 0 ? now : count.started;
    return std::max<std::int64_t>(1, started + window - now);
}

}  // namespace

SignInThrottle::Attempt::Attempt(SQLite::Database& db, std::int64_t check_id, std::int64_t school_id,
                                 std::string login_key, std::string peer)
    : db_(&db), check_id_(check_id), school_id_(school_id), login_key_(std::move(login_key)), peer_(std::move(peer)) {}

SignInThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      check_id_(other.check_id_),
      school_id_(other.school_id_),
      login_key_(std::move(other.login_key_)),
      peer_(std::move(other.peer_)) {}

SignInThrottle::Attempt::~Attempt() {
    if (db_ == nullptr) return;
    // Ended by an error: the check's row is dropped when it can be, else it runs out by itself.
    try {
        end(Verdict::none);
    } catch (const std::exception& error) {
        spdlog::warn("sign-in check {} left counted: {}", check_id_, error.what());
    }
}

void SignInThrottle::Attempt::failed() {
    end(Verdict::failed);
}

void SignInThrottle::Attempt::succeeded() {
    end(Verdict::succeeded);
}

void SignInThrottle::Attempt::end(Verdict verdict) {
    if (db_ == nullptr) return;
    SQLite::Database& db = *std::exchange(db_, nullptr);
    const std::int64_t now = now_unix_seconds();
    db::WriteTransaction transaction(db);
    db::delete_sign_in_check(db, check_id_);
    if (verdict == Verdict::failed) {
        db::add_login_sign_in_failure(db, school_id_, login_key_, peer_, now);
        db::add_peer_sign_in_failure(db, peer_, now);
    }
    if (verdict == Verdict::succeeded) db::delete_login_sign_in_failures_from(db, school_id_, login_key_, peer_);
    transaction.commit();
}

std::int64_t SignInThrottle::peer_wait_seconds(SQLite::Database& db, const std::string& peer) const {
    const std::int64_t now = now_unix_seconds();
    const std::int64_t window = limits_.window.count();
    const db::SignInCount count = db::peer_sign_in_count(db, peer);
    // Only a window still running holds the peer back here; checks under way are weighed by reserve.
    if (count.started == 0 || count.started + window <= now) return 0;
    return wait_for(db::SignInCount{count.failures, 0, count.started}, limits_.per_peer, window, now);
}

void SignInThrottle::record_peer_failure(SQLite::Database& db, const std::string& peer) const {
    const std::int64_t now = now_unix_seconds();
    db::WriteTransaction transaction(db);
    db::delete_expired_sign_in_counts(db, now - limits_.window.count() + 1, now + kCheckOutlives, now - kCheckOutlives);
    db::add_peer_sign_in_failure(db, peer, now);
    transaction.commit();
}

SignInThrottle::Reservation SignInThrottle::reserve(SQLite::Database& db, std::int64_t school_id,
                                                    const std::string& login_key, const std::string& peer) const {
    const std::int64_t now = now_unix_seconds();
    const std::int64_t window = limits_.window.count();
    db::WriteTransaction transaction(db);
    // A window that ran out starts again with the next refusal.
    db::delete_expired_sign_in_counts(db, now - window + 1, now + kCheckOutlives, now - kCheckOutlives);
    const std::int64_t wait =
        std::max(wait_for(db::login_sign_in_count(db, school_id, login_key), limits_.per_login, window, now),
                 wait_for(db::peer_sign_in_count(db, peer), limits_.per_peer, window, now));
    if (wait > 0) return Reservation{std::nullopt, wait};
    const std::int64_t check_id = db::insert_sign_in_check(db, school_id, login_key, peer, now);
    transaction.commit();
    return Reservation{Attempt(db, check_id, school_id, login_key, peer), 0};
}

}  // namespace kawira::domain
