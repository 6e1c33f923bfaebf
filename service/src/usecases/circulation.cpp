/*
 * Runs the lending desk: it turns scanned codes into a member or a title, and lends, takes back,
 * renews and cancels loans. The public operations open the write transaction and commit last,
 * while the parts ending in _within work inside a transaction their caller holds. Lending and
 * renewing settle a title's lapsed holds before looking at its queue, and a copy that comes free
 * is offered to that queue before the commit. A repeated request is recognised before the rules
 * are applied, since the first one has already changed what they would judge.
 */
#include "usecases/circulation.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/closed_days_repository.hpp"
#include "repositories/copy_repository.hpp"
#include "repositories/hold_repository.hpp"
#include "repositories/loan_repository.hpp"
#include "repositories/member_repository.hpp"
#include "repositories/settings_repository.hpp"
#include "text/plain_text.hpp"
#include "text/text.hpp"
#include "usecases/fine_payments.hpp"
#include "usecases/holds.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {

namespace {

// Meant for a copy that is not "available"; a status not named here is reported as lent.
std::string copy_whereabouts(const std::string& status) {
    if (status == "lost") return "tercatat hilang";
    if (status == "damaged") return "tercatat rusak";
    if (status == "withdrawn") return "sudah dikeluarkan dari koleksi";
    return "sedang dipinjam";
}

// The copy the operator scanned; it must be one of the title's and on the shelf.
std::optional<db::FreeCopy> named_copy(SQLite::Database& db, std::int64_t school_id, const LendRequest& request,
                                       const std::string& title) {
    const auto copy = db::find_copy(db, school_id, request.copy_barcode);
    // An unknown barcode and the barcode of another title get the same answer.
    if (!copy || copy->title_id != request.title_id) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Eksemplar \"" + request.copy_barcode + "\" bukan eksemplar buku \"" + title + "\".");
    }
    if (copy->status != "available") {
        throw DomainError(
            DomainErrorKind::invalid_input,
            "Eksemplar \"" + request.copy_barcode + "\" tidak ada di rak (" + copy_whereabouts(copy->status) + ").");
    }
    // A copy kept for this same member passes; only a hold of somebody else stops the lending. The
    // caller has settled lapsed holds just before, so this reads the queue as it stands today.
    if (const auto kept = db::ready_hold_of_copy(db, copy->id); kept && kept->member_id != request.member_id) {
        throw DomainError(DomainErrorKind::conflict, "Eksemplar \"" + request.copy_barcode + "\" disimpan untuk " +
                                                         hold_owner_label(*kept) + " (pesanan) sampai " +
                                                         kept->ready_until.value_or("-") + ".");
    }
    return db::FreeCopy{copy->id, copy->barcode};
}

// The copy a member gets when the desk names none: the one kept for them, else the lowest free one.
std::optional<db::FreeCopy> unnamed_copy(SQLite::Database& db, const LendRequest& request,
                                         const std::optional<Hold>& own_hold) {
    // A copy_id of 0 means that no copy is attached to the hold. A member whose hold is still
    // waiting therefore goes on to the search for a free copy.
    if (own_hold && own_hold->state == "ready" && own_hold->copy_id != 0) {
        return db::FreeCopy{own_hold->copy_id, own_hold->copy_barcode.value_or("")};
    }
    return db::find_free_copy(db, request.title_id);
}

// A counter still sends the date of its own clock (often UTC, a day behind
// before 07:00 WIB). It must be a date, but the loan or the return is dated by
// the school's day, so a counter's clock or a chosen date cannot move a due
// date or shorten a fine.
void check_counter_date(const std::string& text, std::string_view label) {
    // An empty date is accepted because the counter need not send one. The parsed value is
    // dropped: this only checks.
    if (text.empty() || parse_iso_date(text)) return;
    throw DomainError(DomainErrorKind::invalid_input,
                      std::string(label) + " harus tanggal yang benar berformat YYYY-MM-DD (tahun 1900-2100).");
}

// The instant of a YYYY-MM-DDTHH:MM:SSZ timestamp the service wrote.
std::optional<std::chrono::sys_seconds> parse_timestamp(const std::string& text) {
    const auto day = parse_iso_date(text);
    unsigned hours = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    // The length is tested before the pointer moves 11 characters on, so the read stays inside the
    // text. In "2024-05-01T07:08:09Z" the date and the T fill positions 0 to 10, and the scan
    // starts at "07:08:09". All three numbers must be read, or the result is empty.
    if (!day || text.size() != 20 || std::sscanf(text.c_str() + 11, "%2u:%2u:%2u", &hours, &minutes, &seconds) != 3) {
        return std::nullopt;
    }
    // The day counts as midnight UTC, so 07:08:09 adds 25689 seconds to it.
    return std::chrono::sys_seconds(*day) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
           std::chrono::seconds(seconds);
}

std::string member_type_label(const std::string& member_type) {
    return member_type == "student" ? "siswa" : "guru / pegawai";
}

// These words are stored with the loan, and return_book_within compares with "lost" to decide what
// becomes of the copy, so a new condition must be weighed there too.
bool is_return_condition(const std::string& condition) {
    return condition == "good" || condition == "minor_damage" || condition == "major_damage" || condition == "lost";
}

}  // namespace

// Cleans the codes of one scan and keeps them in the order they came, which matters because
// callers try or quote the first one. For example " *A12* ", "A12" and "" give just "A12": the
// first is trimmed and stripped of its asterisks, the second is then a duplicate and the third is
// empty. The result can be empty, and callers must check for that.
std::vector<std::string> scanned_codes(std::vector<std::string> scanned) {
    // Compacted in place: a scan at the desk costs no list of its own.
    const auto kept_end = [&](std::size_t kept) { return scanned.begin() + static_cast<std::ptrdiff_t>(kept); };
    // The entries before `kept` are the finished codes. It never exceeds `i`, so a write cannot
    // overtake an entry that is still to be read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        std::string code = trim(scanned[i]);
        // The size test keeps a lone "*" from counting as both the opening and the closing mark.
        // "**" becomes empty and is dropped below.
        if (code.size() >= 2 && code.front() == '*' && code.back() == '*') code = trim(code.substr(1, code.size() - 2));
        const auto length = plain_text_length(code);
        if (!length) {
            throw DomainError(DomainErrorKind::invalid_input,
                              "Kode yang dipindai berisi karakter yang tidak diizinkan.");
        }
        // The limit applies to the stripped code; exactly 200 still passes.
        if (*length > 200) throw DomainError(DomainErrorKind::invalid_input, "Kode yang dipindai terlalu panjang.");
        // Only the finished part is searched; the entries after it are unread or left over from
        // the compaction.
        if (!code.empty() && std::find(scanned.begin(), kept_end(kept), code) == kept_end(kept)) {
            scanned[kept++] = std::move(code);
        }
    }
    scanned.erase(kept_end(kept), scanned.end());
    return scanned;
}

// Collects what the counter shows once a member's card is scanned: the loans, the settings, the
// coming closures, a reason not to lend and the holds ready to be picked up. It only reads, so the
// lending itself applies the rules again.
MemberAtDesk identify_member(SQLite::Database& db, std::int64_t school_id, std::vector<std::string> scanned,
                             std::int64_t max_loans) {
    const std::vector<std::string> codes = scanned_codes(std::move(scanned));
    if (codes.empty()) throw DomainError(DomainErrorKind::invalid_input, "Kode kartu anggota wajib diisi.");
    // All the codes are passed in one lookup; the message below quotes only the first.
    auto member = db::find_member_by_codes(db, school_id, codes);
    if (!member) {
        throw DomainError(DomainErrorKind::not_found, "Anggota dengan kode \"" + codes.front() + "\" tidak ditemukan.");
    }
    LoanClock clock = loan_clock(db, school_id);
    auto loans = db::active_loans(db, school_id, member->id, clock, max_loans);
    // The member's id and the clock were used for the loans above, so both can give up their
    // contents now. Only clock.settings is moved, which leaves clock.today valid for the closures.
    MemberAtDesk desk{std::move(*member),
                      std::move(loans),
                      std::move(clock.settings),
                      std::nullopt,
                      closures_from(db::list_closed_days(db, school_id), clock.today),
                      {}};
    // Filled in afterwards because it needs the member and the settings, which by now live in
    // `desk`.
    desk.lending_blocked_reason = lending_blocked_reason(db, school_id, desk.member, desk.settings);
    // Holds still waiting for a copy are left out, as there is nothing to hand over for them yet.
    for (Hold& hold : holds_of_member(db, school_id, desk.member.id)) {
        if (hold.state == "ready") desk.ready_holds.push_back(std::move(hold));
    }
    return desk;
}

BookAtDesk identify_book(SQLite::Database& db, std::int64_t school_id, std::vector<std::string> scanned,
                         std::int64_t max_candidates) {
    const std::vector<std::string> codes = scanned_codes(std::move(scanned));
    if (codes.empty()) throw DomainError(DomainErrorKind::invalid_input, "Kode buku wajib diisi.");
    // The codes are tried in scan order and the first that matches wins; later ones are not looked
    // up. Putting them in another order could therefore find another title.
    for (const std::string& code : codes) {
        if (auto match = db::find_book_by_code(db, school_id, code, max_candidates)) {
            BookAtDesk found{code, std::move(*match), {}};
            // Holders and queue are filled in only when the code means exactly one title. With
            // several, the operator has to choose first, and both stay at their defaults.
            if (found.match.title_count == 1) {
                Book& book = found.match.books.front();
                // A kept copy past its last day, wanted by nobody else, is as good as on the shelf.
                if (book.available_copies == 0) {
                    book.available_copies =
                        db::lapsed_copies_free(db, book.id, format_iso_date(school_today(db, school_id)));
                }
                // Asked again because the line above may have raised the count; the borrowers are
                // listed only when there is still no copy to give.
                if (book.available_copies == 0) found.holders = db::lent_copies(db, book.id);
                found.holds_waiting = db::count_open_holds(db, book.id);
            }
            return found;
        }
    }
    throw DomainError(DomainErrorKind::not_found, "Buku dengan kode \"" + codes.front() + "\" tidak ditemukan.");
}

LoanPage find_loans(SQLite::Database& db, std::int64_t school_id, const LoanFilter& filter, std::int64_t offset,
                    std::int64_t limit) {
    return db::list_loans(db, school_id, filter, offset, limit, loan_clock(db, school_id));
}

// One answer for the desk display, for lending and for renewing, so the three cannot disagree. An
// empty result means the member may borrow; otherwise the text is ready to show. Inactive
// membership comes first and needs no look at the settings.
std::optional<std::string> lending_blocked_reason(SQLite::Database& db, std::int64_t school_id, const Member& member,
                                                  const LibrarySettings& settings) {
    if (member.inactive) {
        return member.name + " sudah tidak aktif sebagai anggota (keluar dari sekolah) dan tidak dapat meminjam.";
    }
    // The loans are looked at only while the rule is on.
    const bool overdue = settings.block_lending_when_overdue != 0 &&
                         db::has_overdue_loan(db, member.id, format_iso_date(school_today(db, school_id)));
    // `overdue` is also false when the rule is off, so it must not be read as proof that nothing
    // is late.
    return lending_block(settings, member.name, overdue, member.unpaid_fines_total);
}

// Lends one copy and returns the id of the new loan. The caller must hold the write transaction
// and commit it, since the loan, the copy's status and the hold change together. A broken rule
// throws. It knows nothing of repeats: lend_book looks up the request key before calling it.
std::int64_t lend_book_within(SQLite::Database& db, std::int64_t school_id, const LendRequest& request) {
    check_counter_date(request.counter_date, "Tanggal pinjam");
    const auto member = db::find_member(db, school_id, request.member_id);
    if (!member) throw DomainError(DomainErrorKind::not_found, "Anggota peminjam tidak ditemukan.");
    const std::string& member_type = member->card.member_type;
    // The type sent by the counter is only compared; quota, loan days and rules follow the type on
    // the member's card.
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
    // The new loan is not counted yet, hence >=: with a quota of 3, a member with 2 loans may
    // borrow and one with 3 may not.
    if (db::count_active_loans(db, request.member_id) >= quota) {
        throw DomainError(DomainErrorKind::conflict, member->name + " sudah mencapai batas maksimal " +
                                                         std::to_string(quota) + " buku yang dipinjam.");
    }
    // Must come before the hold is read and the copy chosen, since both depend on which holds are
    // still in force.
    settle_lapsed_holds_within(db, school_id, request.title_id, school_today(db, school_id));
    const auto own_hold = db::open_hold(db, request.title_id, request.member_id);
    const auto copy =
        request.copy_barcode.empty() ? unnamed_copy(db, request, own_hold) : named_copy(db, school_id, request, title);
    // Only the search without a barcode can come back empty; named_copy returns a copy or throws
    // with its own reason.
    if (!copy) {
        const bool kept_for_others = db::count_open_holds(db, request.title_id) > 0;
        throw DomainError(
            DomainErrorKind::conflict,
            "Seluruh eksemplar buku \"" + title + "\" sedang dipinjam atau tidak tersedia." +
                (kept_for_others ? " Eksemplar yang kembali disimpan untuk anggota yang memesan lebih dahulu." : ""));
    }
    // A shorter loan is the operator's choice; a longer one would bend the rule.
    const std::int64_t rule_days = settings.loan_days_for(member_type);
    // With a rule of 7 days, 5 is accepted and 8 is refused.
    if (request.loan_days && *request.loan_days > rule_days) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Lama pinjam untuk " + member->name + " paling lama " + std::to_string(rule_days) + " hari.");
    }
    const std::int64_t loan_days = request.loan_days.value_or(rule_days);
    // A date set in the request wins over the school's day. counter_date, checked at the top, is
    // not used for this.
    const Date loan_date = request.loan_date.value_or(school_today(db, school_id));
    const Date due_date = due_date_for(loan_date, loan_days, school_calendar(db, school_id));

    // Title, call number and barcode are written into the loan itself, so it keeps them as they
    // were on the day of lending.
    const std::int64_t loan_id =
        db::insert_loan(db,
                        db::NewLoan{school_id, request.member_id, request.title_id, copy->id, title, book->call_number,
                                    copy->barcode, format_iso_date(loan_date), format_iso_date(due_date)},
                        request.request_key);
    db::set_copy_status(db, copy->id, "borrowed");
    if (own_hold) {
        // The hold is closed with the id of the loan that fulfilled it; cancel_loan uses the
        // loan's id to restore the hold.
        db::close_hold(db, own_hold->id, "fulfilled", loan_id);
        // The member took another copy than the one kept: that one goes to the next.
        if (own_hold->copy_id != 0 && own_hold->copy_id != copy->id) {
            keep_copy_for_queue_within(db, school_id, request.title_id, own_hold->copy_id, school_today(db, school_id));
        }
    }
    return loan_id;
}

// Lends in a transaction of its own and makes the request repeatable: a key seen before gets the
// loan it made, marked as a repeat, and no second copy goes out.
LoanAnswer lend_book(SQLite::Database& db, std::int64_t school_id, const LendRequest& request) {
    db::WriteTransaction transaction(db);
    // The key is looked up before any rule: the loan it names already counts
    // against the quota and holds the copy, so judged afresh it would be refused.
    if (request.request_key) {
        if (const auto earlier = db::find_keyed_loan(db, school_id, *request.request_key)) {
            // Only member and title are compared. A key reused for another pair is refused,
            // because answering with the earlier loan would make the counter believe this book was
            // lent.
            if (earlier->member_id != request.member_id || earlier->title_id != request.title_id) {
                throw DomainError(DomainErrorKind::conflict,
                                  "Kunci permintaan ini sudah dipakai untuk peminjaman lain.");
            }
            // Nothing was written on this path, so it returns without a commit.
            return LoanAnswer{*db::find_loan(db, school_id, earlier->id, loan_clock(db, school_id)), true};
        }
    }
    const std::int64_t loan_id = lend_book_within(db, school_id, request);
    Loan loan =
        *db::find_loan(db, school_id, loan_id, loan_clock(db, school_id));  // written just now, in this transaction
    transaction.commit();
    return LoanAnswer{std::move(loan), false};
}

// Closes a loan, sets its copy's status, offers the copy to the queue and records a fine paid at
// once. The caller holds the transaction and commits. Returns true when this same request had
// already closed the loan, in which case nothing is written; any other second return throws.
bool return_book_within(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                        const ReturnRequest& request) {
    if (!is_return_condition(request.condition)) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Kondisi buku harus salah satu dari good, minor_damage, major_damage atau lost.");
    }
    check_counter_date(request.counter_date, "Tanggal kembali");
    const auto loan = db::find_loan_state(db, school_id, loan_id);
    if (!loan) throw DomainError(DomainErrorKind::not_found, "Data peminjaman tidak ditemukan.");
    if (loan->status == "returned") {
        // The key must be present before it is compared: two absent optionals are equal, and every
        // keyless second return would otherwise pass as a repeat.
        if (request.request_key && loan->return_request_key == request.request_key) return true;
        throw DomainError(DomainErrorKind::conflict, "Buku pada peminjaman ini sudah dikembalikan sebelumnya.");
    }
    const Date return_date = request.return_date.value_or(school_today(db, school_id));
    const auto loan_date = parse_iso_date(loan->loan_date);
    const auto due_date = parse_iso_date(loan->due_date);
    // Both dates are needed for the checks and the fine below, so an unreadable one stops the
    // return rather than being counted as not late.
    if (!loan_date || !due_date) {
        throw DomainError(DomainErrorKind::conflict, "Tanggal pada data peminjaman ini tidak terbaca (" +
                                                         loan->loan_date + ", " + loan->due_date +
                                                         "); perbaiki datanya terlebih dahulu.");
    }
    // Returning on the day of lending is allowed.
    if (return_date < *loan_date) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Tanggal kembali tidak boleh sebelum tanggal pinjam (" + loan->loan_date + ").");
    }
    const LibrarySettings settings = db::load_settings(db, school_id);
    // The due date stays the one the member was given; the days late are
    // counted with the closed days as they stand at the return.
    const std::int64_t late = days_late(*due_date, return_date, school_calendar(db, school_id));

    // The late part is today's count plus what earlier renewals carried over: with 2000 carried
    // and 1000 run up since, 3000 is stored. The extra fine is passed separately.
    db::close_loan(db, loan_id,
                   db::LoanClosing{format_iso_date(return_date), request.condition,
                                   late_fine(late, settings) + loan->carried_late_fine, request.extra_fine,
                                   request.pay_now, request.request_key});
    // A damaged copy goes back on the shelf as available; the damage is recorded with the loan
    // only. A copy_id of 0 means the loan has no copy to update.
    if (loan->copy_id != 0) db::set_copy_status(db, loan->copy_id, request.condition == "lost" ? "lost" : "available");
    if (loan->copy_id != 0 && loan->title_id != 0 && request.condition != "lost") {
        const Date today = school_today(db, school_id);
        // Lapsed holds are settled first, so the returned copy is offered to the queue as it
        // stands today. A lost copy skips this, there being nothing to keep.
        settle_lapsed_holds_within(db, school_id, loan->title_id, today);
        keep_copy_for_queue_within(db, school_id, loan->title_id, loan->copy_id, today);
    }
    // The loan is read back to get the fine as stored, with late and extra parts together. A
    // repeat has left this function earlier, so the payment is recorded once.
    if (request.pay_now) {
        // A fine paid at the counter with the book is a payment like any other.
        const Loan closed = *db::find_loan(db, school_id, loan_id, loan_clock(db, school_id));
        if (closed.fine_amount > 0) {
            record_paid_fine_within(db, school_id, closed.member_id, closed.fine_amount, return_date,
                                    request.operator_id);
        }
    }
    return false;
}

// Returns a book in a transaction of its own and tells the counter whether the copy must be set
// aside for somebody.
ReturnAnswer return_book(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                         const ReturnRequest& request) {
    db::WriteTransaction transaction(db);
    const bool repeat = return_book_within(db, school_id, loan_id, request);
    Loan loan = *db::find_loan(db, school_id, loan_id,
                               loan_clock(db, school_id));  // found by return_book_within, same transaction
    // The inner braces hold the loan and the repeat flag; who the copy is kept for stays empty
    // until it is looked up below.
    ReturnAnswer answer{{std::move(loan), repeat}, std::nullopt};
    // Also on a repeat, so the counter hears again whom the copy waits for.
    if (const auto state = db::find_loan_state(db, school_id, loan_id); state && state->copy_id != 0) {
        answer.held_for = db::ready_hold_of_copy(db, state->copy_id);
    }
    transaction.commit();
    return answer;
}

// Gives a loan a new due date counted from today. The checks run from the repeated request,
// through the state of the loan and the queue, to the limit and the blocks on the member, and the
// first that fails supplies the message.
LoanAnswer renew_loan(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                      const std::optional<std::string>& request_key) {
    db::WriteTransaction transaction(db);
    const auto loan = db::find_loan_state(db, school_id, loan_id);
    if (!loan) throw DomainError(DomainErrorKind::not_found, "Data peminjaman tidak ditemukan.");
    // Tested before the state of the loan, so a repeat is answered even if the book has come back
    // since. An absent key is ruled out first, because it would equal a loan that has no renewal
    // key.
    if (request_key && loan->renewal_request_key == request_key) {
        return LoanAnswer{*db::find_loan(db, school_id, loan_id, loan_clock(db, school_id)), true};
    }
    if (loan->cancelled) throw DomainError(DomainErrorKind::conflict, "Peminjaman ini sudah dibatalkan.");
    if (loan->status != "borrowed") {
        throw DomainError(DomainErrorKind::conflict, "Buku pada peminjaman ini sudah dikembalikan.");
    }
    const auto member = db::find_member(db, school_id, loan->member_id);
    if (!member) throw DomainError(DomainErrorKind::not_found, "Anggota peminjam tidak ditemukan.");
    if (loan->title_id != 0) {
        // The book is wanted back for the queue before any other rule is heard.
        settle_lapsed_holds_within(db, school_id, loan->title_id, school_today(db, school_id));
        // One open hold is enough to refuse. The count is taken after settling, so a hold that has
        // just lapsed does not stand in the way.
        if (const std::int64_t waiting = db::count_open_holds(db, loan->title_id); waiting > 0) {
            throw DomainError(DomainErrorKind::conflict,
                              "Tidak dapat diperpanjang: buku \"" +
                                  db::find_loan(db, school_id, loan_id, loan_clock(db, school_id))->book_title +
                                  "\" sedang dipesan oleh " + std::to_string(waiting) +
                                  " anggota lain; kembalikan agar dapat dipinjam pemesan.");
        }
    }
    const std::string& member_type = member->card.member_type;
    const LibrarySettings settings = db::load_settings(db, school_id);
    const std::int64_t limit = settings.max_renewals_for(member_type);
    // `renewals` counts those already made: with a limit of 2, the third is refused. A limit of 0
    // refuses the first one and gets its own wording, as "renewed 0 times" would explain nothing.
    if (loan->renewals >= limit) {
        throw DomainError(DomainErrorKind::conflict,
                          limit == 0 ? "Aturan peminjaman tidak mengizinkan perpanjangan untuk " +
                                           member_type_label(member_type) + "."
                                     : "Peminjaman ini sudah diperpanjang " + std::to_string(loan->renewals) +
                                           " kali; batas perpanjangan untuk " + member_type_label(member_type) + " " +
                                           std::to_string(limit) + " kali.");
    }
    const Date today = school_today(db, school_id);
    const auto due_date = parse_iso_date(loan->due_date);
    if (!due_date) {
        throw DomainError(DomainErrorKind::conflict, "Tanggal kembali pada data peminjaman ini tidak terbaca (" +
                                                         loan->due_date + "); perbaiki datanya terlebih dahulu.");
    }
    if (const auto blocked = lending_blocked_reason(db, school_id, *member, settings)) {
        throw DomainError(DomainErrorKind::conflict, "Tidak dapat diperpanjang: " + *blocked);
    }
    const SchoolCalendar calendar = school_calendar(db, school_id);
    // Counted from today and not from the old due date, so renewing early gains less. With a 7-day
    // rule, no closed days and a loan due on the 10th, renewing on the 3rd gives the 10th again
    // and is refused, while on the 5th it gives the 12th.
    const Date renewed_due = due_date_for(today, settings.loan_days_for(member_type), calendar);
    if (renewed_due <= *due_date) {
        throw DomainError(DomainErrorKind::conflict, "Perpanjangan hari ini tidak memundurkan tanggal kembali (" +
                                                         loan->due_date +
                                                         "); perpanjang mendekati tanggal kembalinya.");
    }
    // A late loan keeps the fine it has run up: the new due date must not wipe it.
    const std::int64_t late_fine_so_far = late_fine(days_late(*due_date, today, calendar), settings);
    // The fine so far is worked out against the old due date, so it has to be computed before this
    // call replaces that date.
    db::renew_loan(db, loan_id, db::LoanRenewal{format_iso_date(renewed_due), late_fine_so_far, request_key});
    Loan renewed = *db::find_loan(db, school_id, loan_id, loan_clock(db, school_id));
    transaction.commit();
    return LoanAnswer{std::move(renewed), false};
}

// Undoes a lending made by mistake, within a short window after it was recorded. Cancelling twice
// is harmless without a key: the second call finds the loan cancelled and answers with it as a
// repeat.
LoanAnswer cancel_loan(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id) {
    db::WriteTransaction transaction(db);
    const auto loan = db::find_loan_state(db, school_id, loan_id);
    if (!loan) throw DomainError(DomainErrorKind::not_found, "Data peminjaman tidak ditemukan.");
    if (loan->cancelled) return LoanAnswer{*db::find_loan(db, school_id, loan_id, loan_clock(db, school_id)), true};
    if (loan->status != "borrowed") {
        throw DomainError(DomainErrorKind::conflict,
                          "Buku pada peminjaman ini sudah dikembalikan; peminjamannya tidak dapat dibatalkan.");
    }
    const auto lent_at = parse_timestamp(loan->created_at);
    // A creation time that cannot be read refuses the cancellation instead of allowing it at any
    // age. The limit itself still passes. The message below spells out 2 minutes, so it has to
    // change along with kLendingUndoWindow.
    if (!lent_at || clock_now() - *lent_at > kLendingUndoWindow) {
        throw DomainError(DomainErrorKind::conflict,
                          "Peminjaman hanya dapat dibatalkan dalam 2 menit setelah dicatat; kembalikan bukunya "
                          "melalui pengembalian.");
    }
    db::cancel_loan(db, loan_id, now_iso_timestamp());
    // The copy is put back on the shelf first; the hold steps below then decide whether it is kept
    // for somebody.
    if (loan->copy_id != 0) db::set_copy_status(db, loan->copy_id, "available");
    if (loan->copy_id != 0 && loan->title_id != 0) {
        // A lending to the member a copy was kept for, undone, keeps it for them again.
        const Date today = school_today(db, school_id);
        // The member whose hold this loan fulfilled comes before the queue. Only when no hold was
        // restored is the copy offered to the next in line, so it is not promised twice.
        if (!restore_hold_of_loan_within(db, school_id, loan_id, loan->copy_id, today)) {
            keep_copy_for_queue_within(db, school_id, loan->title_id, loan->copy_id, today);
        }
    }
    Loan cancelled = *db::find_loan(db, school_id, loan_id, loan_clock(db, school_id));
    transaction.commit();
    return LoanAnswer{std::move(cancelled), false};
}

}  // namespace kawira::domain
