/*
 * Works out which calendar day it is for a school and bundles that day with its settings and
 * closed days for measuring loans. The zone comes from the school's own setting, else from a
 * process-wide default guarded by a mutex.
 */
#include "usecases/school_day.hpp"

#include <mutex>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "repositories/account_repository.hpp"
#include "repositories/closed_days_repository.hpp"
#include "repositories/settings_repository.hpp"

namespace kawira::domain {
namespace {

std::mutex default_mutex;

// Built on first use, and handed out by reference, so callers hold `default_mutex` for as long as
// they touch it.
std::optional<TimeZone>& default_zone() {
    static std::optional<TimeZone> zone;
    return zone;
}

}  // namespace

void set_default_time_zone(TimeZone zone) {
    std::lock_guard lock(default_mutex);
    default_zone() = std::move(zone);
}

TimeZone default_time_zone() {
    std::lock_guard lock(default_mutex);
    // When no zone was set at start, the built-in one is looked up here and kept for later calls.
    // A failed lookup leaves it empty, so the next call tries again.
    if (!default_zone()) {
        default_zone() = TimeZone::named(kDefaultTimeZone);
        if (!default_zone()) throw std::runtime_error("zona waktu " + std::string(kDefaultTimeZone) + " tidak ada");
    }
    return *default_zone();
}

TimeZone school_time_zone(SQLite::Database& db, std::int64_t school_id) {
    if (const auto name = db::find_school_time_zone(db, school_id)) {
        if (auto zone = TimeZone::named(*name)) return *zone;
        // Names are checked when they are set; a zone database that lost one since
        // falls back rather than stopping the school's desk.
        spdlog::warn("zona waktu {} sekolah {} tidak dikenal; dipakai zona bawaan", *name, school_id);
    }
    return default_time_zone();
}

Date school_today(SQLite::Database& db, std::int64_t school_id) {
    return school_time_zone(db, school_id).date_at(clock_now());
}

SchoolCalendar school_calendar(SQLite::Database& db, std::int64_t school_id) {
    return SchoolCalendar(db::list_closed_days(db, school_id));
}

LoanClock loan_clock(SQLite::Database& db, std::int64_t school_id) {
    // Taken once, so the date and its text form in the clock name the same day even if midnight
    // passes meanwhile.
    const Date today = school_today(db, school_id);
    return LoanClock{today, format_iso_date(today), db::load_settings(db, school_id), school_calendar(db, school_id)};
}

}  // namespace kawira::domain
