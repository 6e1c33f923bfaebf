/*
 * Supplies the dashboard's numbers for one school by reading tables of ready-made totals instead
 * of counting the underlying records. The exception is the overdue count, which is taken from the
 * loans at query time because it shifts with the date passed in. Nothing here writes, so the
 * figures are as current as those tables are.
 */
#include "repositories/dashboard_repository.hpp"

#include "storage/prepared_statement.hpp"

namespace kawira::db {

domain::LibraryFigures library_figures(SQLite::Database& db, std::int64_t school_id, const std::string& today) {
    // Kept by triggers as the data changes; only the overdue count depends on
    // the day, and the due-date index answers it.
    PreparedStatement query(
        db,
        "SELECT COALESCE(f.titles, 0), COALESCE(f.copies, 0), COALESCE(f.loans_out, 0), "
        "(SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed' AND due_date < ?2), "
        "COALESCE(f.fines_paid, 0), COALESCE(f.fines_unpaid, 0), COALESCE(f.members, 0) "
        "FROM (SELECT 1) LEFT JOIN school_figures f ON f.school_id = ?1");
    // ?1 appears twice in the SQL, in the overdue count and in the join, and is bound once for
    // both. A loan due on `today` is not counted as overdue; one due the day before is.
    query.bind(1, school_id);
    query.bind(2, today);
    // The step result needs no check: the one-row subquery on the left of the join yields a row
    // even when the school has no figures, and COALESCE then turns the missing totals into 0.
    query.executeStep();
    return domain::LibraryFigures{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(),
                                  query.getColumn(2).getInt64(), query.getColumn(3).getInt64(),
                                  query.getColumn(4).getInt64(), query.getColumn(5).getInt64(),
                                  query.getColumn(6).getInt64()};
}

std::vector<domain::CirculationDay> circulation_days(SQLite::Database& db, std::int64_t school_id,
                                                     const std::string& first, const std::string& last) {
    // BETWEEN includes both end days and compares text, which works because the dates are
    // year-first. If `first` lies after `last`, the result is empty. Days without a row are not
    // filled in, so a caller drawing a continuous chart has to supply the zeros.
    PreparedStatement query(db,
                            "SELECT day, loans, returns FROM circulation_days "
                            "WHERE school_id = ?1 AND day BETWEEN ?2 AND ?3 ORDER BY day");
    query.bind(1, school_id);
    query.bind(2, first);
    query.bind(3, last);
    std::vector<domain::CirculationDay> days;
    while (query.executeStep()) {
        days.push_back(domain::CirculationDay{query.getColumn(0).getString(), query.getColumn(1).getInt64(),
                                              query.getColumn(2).getInt64()});
    }
    return days;
}

std::map<std::string, std::int64_t> loans_by_main_class(SQLite::Database& db, std::int64_t school_id) {
    // A class without a row gets no entry, so look it up with a fallback of 0 rather than with
    // at(), which would throw.
    PreparedStatement query(db, "SELECT ddc_class, loans FROM loans_by_class WHERE school_id = ?");
    query.bind(1, school_id);
    std::map<std::string, std::int64_t> counts;
    while (query.executeStep()) counts[query.getColumn(0).getString()] = query.getColumn(1).getInt64();
    return counts;
}

}  // namespace kawira::db
