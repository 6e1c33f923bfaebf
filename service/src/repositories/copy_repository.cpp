/*
 * Reads copies together with the loan and borrower they are out with, lists a title's loans, and
 * adds copies in numbered batches under a request key. The copy queries all yield the same six
 * leading columns, which one reader turns into a record, so a change to that column list has to be
 * made in each SELECT and in the reader. A batch written under a key can be read back by that key,
 * which lets a caller recognise a request it has already carried out.
 */
#include "repositories/copy_repository.hpp"

#include "storage/prepared_statement.hpp"

namespace kawira::db {
namespace {

// A copy with the loan it is out on, if any, found through the copy's own loans.
constexpr const char* kCopyColumns =
    "SELECT c.id, c.barcode, c.status, m.name, "
    "CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END, l.due_date ";
// The loan conditions stand in the ON clause, not in WHERE, so a copy that is not lent still
// yields its row, with borrower and due date NULL. Moving them to WHERE would drop such copies
// from the result.
constexpr const char* kCopyLoanJoin =
    "LEFT JOIN loans l ON c.status = 'borrowed' AND l.copy_id = c.id AND l.status = 'borrowed' "
    "LEFT JOIN members m ON m.id = l.member_id ";

// Keeps SQL NULL apart from empty text: NULL becomes nullopt, while an empty string stays a value.
std::optional<std::string> nullable_text(const SQLite::Column& column) {
    return column.isNull() ? std::nullopt : std::optional(column.getString());
}

// Expects id, barcode, status, borrower, class or job title, and due date in columns 0 to 5.
// Further columns are ignored here, so a query may append its own after them.
domain::BookCopy copy_from(SQLite::Statement& row) {
    return domain::BookCopy{row.getColumn(0).getInt64(),     row.getColumn(1).getString(),
                            row.getColumn(2).getString(),    nullable_text(row.getColumn(3)),
                            nullable_text(row.getColumn(4)), nullable_text(row.getColumn(5))};
}

}  // namespace

std::optional<domain::BookCopy> find_title_copy(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id,
                                                std::int64_t copy_id) {
    // The title is checked along with the school, so a copy id that exists under another title is
    // not found.
    PreparedStatement query(db, std::string(kCopyColumns) + "FROM copies c " + kCopyLoanJoin +
                                    "WHERE c.school_id = ? AND c.title_id = ? AND c.id = ?");
    query.bind(1, school_id);
    query.bind(2, title_id);
    query.bind(3, copy_id);
    if (!query.executeStep()) return std::nullopt;
    return copy_from(query);
}

std::optional<std::int64_t> open_loan_of_copy(SQLite::Database& db, std::int64_t copy_id) {
    PreparedStatement query(db, "SELECT id FROM loans WHERE copy_id = ? AND status = 'borrowed' LIMIT 1");
    query.bind(1, copy_id);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getInt64();
}

// Starts from open loans with inner joins, so copies without one do not appear and the borrower
// columns come from a real member row. Copies due on the same day follow in barcode order.
std::vector<domain::BookCopy> lent_copies(SQLite::Database& db, std::int64_t title_id) {
    // From the title's loans out, which an index holds, to their copies.
    PreparedStatement query(db,
                            "SELECT c.id, c.barcode, c.status, m.name, "
                            "CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END, l.due_date "
                            "FROM loans l JOIN copies c ON c.id = l.copy_id JOIN members m ON m.id = l.member_id "
                            "WHERE l.title_id = ? AND l.status = 'borrowed' ORDER BY l.due_date, c.barcode");
    query.bind(1, title_id);
    std::vector<domain::BookCopy> copies;
    while (query.executeStep()) copies.push_back(copy_from(query));
    return copies;
}

std::vector<domain::CopyLoan> title_copy_loans(SQLite::Database& db, std::int64_t title_id) {
    // Loans without a copy are left out, since they belong to no copy's history. Loans made on the
    // same day are ordered by id, the later one first.
    PreparedStatement query(db,
                            "SELECT l.copy_id, l.id, m.name, "
                            "CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END, "
                            "l.loan_date, l.due_date, l.return_date, l.status, l.return_condition "
                            "FROM loans l JOIN members m ON m.id = l.member_id "
                            "WHERE l.title_id = ? AND l.copy_id IS NOT NULL ORDER BY l.loan_date DESC, l.id DESC");
    query.bind(1, title_id);
    std::vector<domain::CopyLoan> loans;
    while (query.executeStep()) {
        loans.push_back(domain::CopyLoan{
            query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getString(),
            query.getColumn(3).getString(), query.getColumn(4).getString(), query.getColumn(5).getString(),
            nullable_text(query.getColumn(6)), query.getColumn(7).getString(), nullable_text(query.getColumn(8))});
    }
    // Return date and return condition are the two fields that may be missing from an entry; the
    // rest are read as plain values.
    return loans;
}

void add_keyed_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count,
                      const std::string& request_key) {
    // The inventory number is the copy's own row id, taken from the AUTOINCREMENT counter.
    PreparedStatement insert(db,
                             "INSERT INTO copies (title_id, school_id, barcode, request_key) SELECT ?1, ?2, "
                             "printf('INV-%06d', COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'copies'), "
                             "0) + 1), ?3");
    // Rows go in one at a time because each barcode is computed from the counter the previous
    // insert raised. With the counter at 41, two copies become INV-000042 and INV-000043; with no
    // counter row yet, COALESCE gives 0 and the first is INV-000001. Six digits is a minimum
    // width, so larger numbers just grow longer. A count of zero or less adds nothing.
    for (std::int64_t i = 0; i < count; ++i) {
        insert.bind(1, title_id);
        insert.bind(2, school_id);
        insert.bind(3, request_key);
        insert.exec();
        // A statement that has run must be reset before it can be bound and run again.
        insert.reset();
    }
}

std::optional<KeyedCopies> copies_added_under(SQLite::Database& db, std::int64_t school_id,
                                              const std::string& request_key) {
    PreparedStatement query(db, std::string(kCopyColumns) + ", c.title_id FROM copies c " + kCopyLoanJoin +
                                    "WHERE c.school_id = ? AND c.request_key = ? ORDER BY c.barcode");
    query.bind(1, school_id);
    query.bind(2, request_key);
    KeyedCopies keyed;
    while (query.executeStep()) {
        // Column 6 is the title id appended after the six copy columns. Each row overwrites it,
        // which relies on a key's copies sharing one title.
        keyed.title_id = query.getColumn(6).getInt64();
        keyed.copies.push_back(copy_from(query));
    }
    // No rows means the key is unused in this school. A batch of zero copies leaves no row behind,
    // so its key also reads as unused.
    if (keyed.copies.empty()) return std::nullopt;
    return keyed;
}

}  // namespace kawira::db
