#include "db/dashboard_repository.hpp"

#include <SQLiteCpp/Statement.h>

namespace kawira::db {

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

}  // namespace kawira::db
