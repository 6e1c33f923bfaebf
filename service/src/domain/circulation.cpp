/*
 * Lends and returns copies of books. The functions ending in _within check the rules and write the
 * changes but never commit; lend_book and return_book wrap them in a write transaction, read the
 * loan back and commit. A broken rule is thrown as a DomainError, which leaves the wrapper before
 * its commit and so rolls back. A request key lets a repeated request be answered with the loan it
 * already made or closed, and the flag in the answer tells such a repeat from a first success.
 */
#include "domain/circulation.hpp"

#include "db/write_transaction.hpp"

#include "db/book_repository.hpp"
#include "db/loan_repository.hpp"
#include "db/member_repository.hpp"
#include "db/settings_repository.hpp"
#include "domain/domain_error.hpp"
#include "domain/fine_payments.hpp"
#include "domain/school_day.hpp"
#include "domain/text.hpp"

namespace kawira::domain {

namespace {

// The copy the operator scanned; it must be one of the title's and on the shelf.
std::optional<db::FreeCopy> named_copy(SQLite::Database& db, std::int64_t school_id, const LendRequest& request,
                                       const std::string& title) {
    // A barcode unknown in this school and one belonging to another title get the same refusal.
    const auto copy = db::find_copy(db, school_id, request.copy_barcode);
    if (!copy || copy->title_id != request.title_id) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Eksemplar \"" + request.copy_barcode + "\" bukan eksemplar buku \"" + title + "\".");
    }
    if (copy->status != "available") {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Eksemplar \"" + request.copy_barcode + "\" tidak ada di rak (" +
                              (copy->status == "lost" ? "tercatat hilang" : "sedang dipinjam") + ").");
    }
    return db::FreeCopy{copy->id, copy->barcode};
}

}  // namespace

std::optional<std::string> lending_blocked_reason(SQLite::Database& db, std::int64_t school_id, const Member& member,
                                                  const LibrarySettings& settings) {
    // The loans are looked at only while the rule is on.
    const bool overdue = settings.block_lending_when_overdue != 0 &&
                         db::has_overdue_loan(db, member.id, format_iso_date(school_today(db, school_id)));
    // An overdue result of false can also mean that the rule is off and no loan was looked at.
    return lending_block(settings, member.name, overdue, member.unpaid_fines_total);
}

// The caller must hold the write transaction: the quota count, the choice of copy and the insert
// are separate steps, and another writer between them could take the same copy. Both writes come
// after the last check, so a refusal thrown here has changed nothing.
std::int64_t lend_book_within(SQLite::Database& db, std::int64_t school_id, const LendRequest& request) {
    const auto member = db::find_member(db, school_id, request.member_id);
    if (!member) throw DomainError(DomainErrorKind::not_found, "Anggota peminjam tidak ditemukan.");
    const std::string& member_type = member->card.member_type;
    if (request.member_type && *request.member_type != member_type) {
        throw DomainError(DomainErrorKind::invalid_input, "Jenis anggota tidak sesuai dengan data anggota.");
    }
    const auto book = db::find_book(db, school_id, request.title_id);
    if (!book) throw DomainError(DomainErrorKind::not_found, "Buku yang akan dipinjam tidak ditemukan.");
    const std::string& title = book->title;

    const LibrarySettings settings = db::load_settings(db, school_id);
    if (const auto blocked = lending_blocked_reason(db, school_id, *member, settings)) {
        throw DomainError(DomainErrorKind::conflict, *blocked);
    }
    const std::int64_t quota = settings.max_books_for(member_type);
    // The count leaves out the loan being asked for, hence >=: with a quota of 3, a member holding
    // 2 may borrow and one holding 3 may not.
    if (db::count_active_loans(db, request.member_id) >= quota) {
        throw DomainError(DomainErrorKind::conflict, member->name + " sudah mencapai batas maksimal " +
                                                         std::to_string(quota) + " buku yang dipinjam.");
    }
    // named_copy throws when the scanned copy will not do, so an empty result comes only from the
    // search for a free copy.
    const auto copy = request.copy_barcode.empty() ? db::find_free_copy(db, request.title_id)
                                                   : named_copy(db, school_id, request, title);
    if (!copy) {
        throw DomainError(DomainErrorKind::conflict,
                          "Seluruh eksemplar buku \"" + title + "\" sedang dipinjam atau tidak tersedia.");
    }
    // A shorter loan is the operator's choice; a longer one would bend the rule.
    const std::int64_t rule_days = settings.loan_days_for(member_type);
    if (request.loan_days && *request.loan_days > rule_days) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Lama pinjam untuk " + member->name + " paling lama " + std::to_string(rule_days) + " hari.");
    }
    // With a rule of 7 days, a request for 5 gives 5, a request for 10 was refused above, and no
    // request gives 7.
    const std::int64_t loan_days = request.loan_days.value_or(rule_days);
    const Date loan_date = request.loan_date.value_or(school_today(db, school_id));
    // The day of lending is not counted: 7 days from the 1st make the loan due on the 8th.
    const Date due_date = loan_date + std::chrono::days(loan_days);

    const std::int64_t loan_id =
        db::insert_loan(db,
                        db::NewLoan{school_id, request.member_id, request.title_id, copy->id, title, book->call_number,
                                    copy->barcode, format_iso_date(loan_date), format_iso_date(due_date)},
                        request.request_key);
    // Must go with the insert in one transaction; a copy left "available" would pass the check in
    // named_copy and could be lent twice.
    db::set_copy_status(db, copy->id, "borrowed");
    return loan_id;
}

LoanAnswer lend_book(SQLite::Database& db, std::int64_t school_id, const LendRequest& request) {
    db::WriteTransaction transaction(db);
    // The key is looked up before any rule: the loan it names already counts
    // against the quota and holds the copy, so judged afresh it would be refused.
    if (request.request_key) {
        if (const auto earlier = db::find_keyed_loan(db, school_id, *request.request_key)) {
            // The same key with a different member or title is not a repeat; answering with the
            // earlier loan would hide that the new one was never made.
            if (earlier->member_id != request.member_id || earlier->title_id != request.title_id) {
                throw DomainError(DomainErrorKind::conflict,
                                  "Kunci permintaan ini sudah dipakai untuk peminjaman lain.");
            }
            // Leaves without a commit, since a repeat has written nothing.
            return LoanAnswer{*db::find_loan(db, school_id, earlier->id), true};
        }
    }
    const std::int64_t loan_id = lend_book_within(db, school_id, request);
    Loan loan = *db::find_loan(db, school_id, loan_id);  // written just now, in this transaction
    transaction.commit();
    return LoanAnswer{std::move(loan), false};
}

// Returns true when this same request already closed the loan, in which case nothing is written
// again, and false when the loan is closed now. Like lend_book_within, it relies on the caller's
// transaction to keep its several writes together.
bool return_book_within(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                        const ReturnRequest& request) {
    const auto loan = db::find_loan_state(db, school_id, loan_id);
    if (!loan) throw DomainError(DomainErrorKind::not_found, "Data peminjaman tidak ditemukan.");
    if (loan->status == "returned") {
        // The request must carry a key and it must equal the stored one; without the first test,
        // two absent keys would compare equal and a second return would pass as a repeat.
        if (request.request_key && loan->return_request_key == request.request_key) return true;
        throw DomainError(DomainErrorKind::conflict, "Buku pada peminjaman ini sudah dikembalikan sebelumnya.");
    }
    const Date return_date = request.return_date.value_or(school_today(db, school_id));
    const auto loan_date = parse_iso_date(loan->loan_date);
    const auto due_date = parse_iso_date(loan->due_date);
    // Without both dates neither the order check nor the lateness can be worked out, so the return
    // stops before anything is written.
    if (!loan_date || !due_date) {
        throw DomainError(DomainErrorKind::conflict, "Tanggal pada data peminjaman ini tidak terbaca (" +
                                                         loan->loan_date + ", " + loan->due_date +
                                                         "); perbaiki datanya terlebih dahulu.");
    }
    // A return on the day of lending is allowed.
    if (return_date < *loan_date) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Tanggal kembali tidak boleh sebelum tanggal pinjam (" + loan->loan_date + ").");
    }
    const LibrarySettings settings = db::load_settings(db, school_id);
    // Counted from the due date to the return: due on the 8th and back on the 11th gives 3, back
    // on the 6th gives -2. late_fine is handed early returns too.
    const std::int64_t days_late = days_between(*due_date, return_date);

    db::close_loan(db, loan_id,
                   db::LoanClosing{format_iso_date(return_date), request.condition, late_fine(days_late, settings),
                                   request.extra_fine, request.pay_now, request.request_key});
    // A copy_id of 0 means the loan names no copy, so there is no status to change.
    if (loan->copy_id != 0) db::set_copy_status(db, loan->copy_id, request.condition == "lost" ? "lost" : "available");
    if (request.pay_now) {
        // A fine paid at the counter with the book is a payment like any other.
        const Loan closed = *db::find_loan(db, school_id, loan_id);
        // Read back after closing, so the payment equals the fine stored with the loan; a loan
        // closed without a fine records no payment.
        if (closed.fine_amount > 0) {
            record_paid_fine_within(db, school_id, closed.member_id, closed.fine_amount, return_date,
                                    request.operator_id);
        }
    }
    return false;
}

LoanAnswer return_book(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                       const ReturnRequest& request) {
    db::WriteTransaction transaction(db);
    const bool repeat = return_book_within(db, school_id, loan_id, request);
    // Read before the commit, while no other writer can change the loan, so the answer shows this
    // return's own result.
    Loan loan = *db::find_loan(db, school_id, loan_id);  // found by return_book_within, same transaction
    transaction.commit();
    return LoanAnswer{std::move(loan), repeat};
}

}  // namespace kawira::domain
