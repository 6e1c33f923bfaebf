#include "repositories/report_repository.hpp"

#include "storage/prepared_statement.hpp"

namespace kawira::db {
namespace {

// A class's loans are reached through its pupils (members first, then each
// pupil's loans by the member index, both statuses named so the index reaches
// the loan dates too); a whole school's through the loan-date index. Either
// way only the period's loans are read. A lending undone at the counter never
// happened for the figures.
std::string scoped_loans(const ReportScope& scope, const std::string& join = "") {
    return scope.class_name.empty()
               ? "FROM loans l " + join +
                     "WHERE l.school_id = ?1 AND l.loan_date BETWEEN ?2 AND ?3 AND l.cancelled_at IS NULL "
               : "FROM members m CROSS JOIN loans l ON l.member_id = m.id " + join +
                     "WHERE m.school_id = ?1 AND m.member_type = 'student' AND m.class_name = ?4 "
                     "AND l.status IN ('borrowed', 'returned') AND l.loan_date BETWEEN ?2 AND ?3 "
                     "AND l.cancelled_at IS NULL ";
}

void bind_scope(SQLite::Statement& query, const ReportScope& scope) {
    query.bind(1, scope.school_id);
    query.bind(2, scope.first);
    query.bind(3, scope.last);
    if (!scope.class_name.empty()) query.bind(4, scope.class_name);
}

}  // namespace

domain::PeriodFigures period_figures(SQLite::Database& db, const ReportScope& scope, const std::string& today) {
    PreparedStatement query(db,
                            "SELECT COUNT(*), COALESCE(SUM(l.status = 'returned'), 0), "
                            "COALESCE(SUM(l.status = 'borrowed'), 0), "
                            "COALESCE(SUM(l.status = 'borrowed' AND l.due_date < ?5), 0), "
                            "COALESCE(SUM(l.fine_amount), 0) " +
                                scoped_loans(scope));
    bind_scope(query, scope);
    query.bind(5, today);
    query.executeStep();
    return domain::PeriodFigures{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(),
                                 query.getColumn(2).getInt64(), query.getColumn(3).getInt64(),
                                 query.getColumn(4).getInt64()};
}

std::vector<domain::CirculationDay> period_days(SQLite::Database& db, const ReportScope& scope) {
    // The whole school's days are kept as they happen; a class's are counted
    // over its pupils' loans, returns by the day they were taken.
    const std::string sql =
        scope.class_name.empty()
            ? "SELECT day, loans, returns FROM circulation_days WHERE school_id = ?1 AND day BETWEEN ?2 AND ?3 "
              "ORDER BY day"
            : "SELECT day, SUM(lent), SUM(returned) FROM ("
              "SELECT l.loan_date AS day, 1 AS lent, 0 AS returned FROM members m CROSS JOIN loans l "
              "ON l.member_id = m.id WHERE m.school_id = ?1 AND m.member_type = 'student' AND m.class_name = ?4 "
              "AND l.status IN ('borrowed', 'returned') AND l.loan_date BETWEEN ?2 AND ?3 AND l.cancelled_at IS NULL "
              "UNION ALL SELECT l.return_date, 0, 1 FROM members m CROSS JOIN loans l ON l.member_id = m.id "
              "WHERE m.school_id = ?1 AND m.member_type = 'student' AND m.class_name = ?4 "
              "AND l.status = 'returned' AND l.return_date BETWEEN ?2 AND ?3) GROUP BY day ORDER BY day";
    PreparedStatement query(db, sql);
    bind_scope(query, scope);
    std::vector<domain::CirculationDay> days;
    while (query.executeStep()) {
        days.push_back(domain::CirculationDay{query.getColumn(0).getString(), query.getColumn(1).getInt64(),
                                              query.getColumn(2).getInt64()});
    }
    return days;
}

std::map<std::string, std::int64_t> period_loans_by_main_class(SQLite::Database& db, const ReportScope& scope) {
    PreparedStatement query(db, "SELECT t.ddc_class, COUNT(*) " +
                                    scoped_loans(scope, "CROSS JOIN titles t ON t.id = l.title_id ") +
                                    "GROUP BY t.ddc_class");
    bind_scope(query, scope);
    std::map<std::string, std::int64_t> counts;
    while (query.executeStep()) counts[query.getColumn(0).getString()] = query.getColumn(1).getInt64();
    return counts;
}

}  // namespace kawira::db
