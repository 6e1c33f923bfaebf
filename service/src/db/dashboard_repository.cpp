/*
 * Computes a school's dashboard numbers directly from the titles, copies, loans and members
 * tables. Each function runs a single read-only statement and keeps nothing between calls.
 */
#include "db/dashboard_repository.hpp"

#include <SQLiteCpp/Statement.h>

namespace kawira::db {

// The subqueries must stay in the order of the LibraryFigures fields, which are filled by
// position. Dates compare as text, which works because YYYY-MM-DD sorts chronologically; a loan
// due today is not yet overdue.
LibraryFigures library_figures(SQLite::Database& db, std::int64_t school_id, const std::string& today) {
    SQLite::Statement query(
        db,
        "SELECT (SELECT COUNT(*) FROM titles WHERE school_id = ?1), "
        "(SELECT COUNT(*) FROM copies WHERE school_id = ?1 AND status <> 'lost'), "
        "(SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed'), "
        "(SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed' AND due_date < ?2), "
        "(SELECT COALESCE(SUM(fine_amount), 0) FROM loans WHERE school_id = ?1 AND fine_paid = 1), "
        "(SELECT COALESCE(SUM(fine_amount), 0) FROM loans WHERE school_id = ?1 AND fine_paid = 0), "
        "(SELECT COUNT(*) FROM members WHERE school_id = ?1)");
    query.bind(1, school_id);
    query.bind(2, today);
    query.executeStep();
    return LibraryFigures{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64(),
                          query.getColumn(3).getInt64(), query.getColumn(4).getInt64(), query.getColumn(5).getInt64(),
                          query.getColumn(6).getInt64()};
}

// A loan can contribute two rows, one for the day it was made and one for the day it came back.
// Lent on 2024-03-01 and returned on 2024-03-04, it adds one loan to the first day and one return
// to the other. Both ends of the range are included, and a NULL return date matches no range.
std::vector<CirculationDay> circulation_days(SQLite::Database& db, std::int64_t school_id, const std::string& first,
                                             const std::string& last) {
    SQLite::Statement query(db,
                            "SELECT day, SUM(loans), SUM(returns) FROM ("
                            "SELECT loan_date AS day, 1 AS loans, 0 AS returns FROM loans "
                            "WHERE school_id = ?1 AND loan_date BETWEEN ?2 AND ?3 "
                            "UNION ALL SELECT return_date, 0, 1 FROM loans "
                            "WHERE school_id = ?1 AND return_date BETWEEN ?2 AND ?3) GROUP BY day ORDER BY day");
    query.bind(1, school_id);
    query.bind(2, first);
    query.bind(3, last);
    std::vector<CirculationDay> days;
    while (query.executeStep()) {
        days.push_back(CirculationDay{query.getColumn(0).getString(), query.getColumn(1).getInt64(),
                                      query.getColumn(2).getInt64()});
    }
    return days;
}

// Counts returned loans as well as open ones. A class without loans has no entry, so callers must
// treat a missing key as zero.
std::map<std::string, std::int64_t> loans_by_main_class(SQLite::Database& db, std::int64_t school_id) {
    SQLite::Statement query(db,
                            "SELECT t.ddc_class, COUNT(*) FROM loans l JOIN titles t ON t.id = l.title_id "
                            "WHERE l.school_id = ? GROUP BY t.ddc_class");
    query.bind(1, school_id);
    std::map<std::string, std::int64_t> counts;
    while (query.executeStep()) counts[query.getColumn(0).getString()] = query.getColumn(1).getInt64();
    return counts;
}

}  // namespace kawira::db
