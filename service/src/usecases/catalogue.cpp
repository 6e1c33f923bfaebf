/*
 * Keeps one school's catalogue: it searches and exports titles, adds, changes and deletes them,
 * and fills the DDC master. The functions that write open a db::WriteTransaction, do their checks
 * and writes inside it and commit last, so a DomainError thrown on the way leaves before the
 * commit. Entries pass through merged(), which lets adding and editing share one rule for fields
 * that were not sent.
 */
#include "usecases/catalogue.hpp"

#include "storage/write_transaction.hpp"

#include "model/ddc_standard.hpp"
#include "model/domain_error.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/ddc_repository.hpp"
#include "usecases/holds.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {
namespace {

// The entry's fields over those of `current`.
BookFields merged(const BookEntry& entry, BookFields current) {
    current.title = entry.title;
    // An absent field keeps the current value, but an empty string that was sent counts as a value
    // and overwrites it.
    const auto take = [](const std::optional<std::string>& value, std::string& target) {
        if (value) target = *value;
    };
    take(entry.author, current.author);
    take(entry.publisher, current.publisher);
    take(entry.year_published, current.year_published);
    take(entry.isbn, current.isbn);
    take(entry.call_number, current.call_number);
    take(entry.ddc_code, current.ddc_code);
    take(entry.category, current.category);
    take(entry.shelf_location, current.shelf_location);
    if (entry.total_copies) current.total_copies = *entry.total_copies;
    return current;
}

}  // namespace

BookPage find_books(SQLite::Database& db, std::int64_t school_id, const std::string& search,
                    const std::string& ddc_class, std::int64_t offset, std::int64_t limit) {
    // A class passes only when ddc_main_class maps it to itself, so a finer code is refused rather
    // than rounded to its main class. An empty class skips the check and means no filter.
    if (!ddc_class.empty() && ddc_main_class(ddc_class) != ddc_class) {
        throw DomainError(DomainErrorKind::invalid_input, "Kelas DDC harus salah satu kelas utama 000 sampai 900.");
    }
    return db::list_books(db, school_id, search, ddc_class, offset, limit);
}

CatalogueExport export_catalogue(SQLite::Database& db, const std::string& school_code) {
    std::optional<School> school;
    if (!school_code.empty()) {
        school = db::find_school_by_code(db, school_code);
        if (!school) throw DomainError(DomainErrorKind::not_found, "Sekolah dengan kode tersebut tidak terdaftar.");
    } else {
        school = db::sole_school(db);
        if (!school) {
            throw DomainError(DomainErrorKind::invalid_input,
                              "Sebutkan kode sekolah pada parameter school untuk mengekspor katalog.");
        }
    }
    std::vector<Book> books = db::all_books(db, school->id);
    const Date today = school_today(db, school->id);
    // The school is moved out only here, after its id has served both reads above.
    return CatalogueExport{std::move(*school), std::move(books), today};
}

Book add_book(SQLite::Database& db, std::int64_t school_id, const BookEntry& entry) {
    db::WriteTransaction transaction(db);
    // Merging over a default BookFields gives fields that were not sent their defaults.
    const std::int64_t id = db::insert_book(db, school_id, merged(entry, BookFields{}));
    // Read inside the transaction: after it a concurrent delete could already have removed the title.
    Book book = *db::find_book(db, school_id, id);
    transaction.commit();
    return book;
}

Book change_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const BookEntry& entry) {
    db::WriteTransaction transaction(db);
    const auto current = db::find_book(db, school_id, id);
    if (!current) throw DomainError(DomainErrorKind::not_found, "Buku tidak ditemukan.");
    const BookFields fields = merged(entry, *current);
    // The fields are written before the copies are judged; a conflict further down throws before
    // the commit.
    db::update_book_fields(db, school_id, id, fields);

    // The wanted total is compared with the copies actually counted. With 5 copies of which 2 are
    // available, asking for 3 removes 2, while asking for 2 leaves a surplus of 3 and is refused.
    // An equal total touches no copy.
    const db::CopyCounts counts = db::copy_counts(db, id);
    if (fields.total_copies > counts.total) {
        db::add_copies(db, school_id, id, fields.total_copies - counts.total);
        // New copies may be wanted by members already waiting, so the queue is served before the
        // commit and both changes are stored together.
        serve_queue_from_shelf_within(db, school_id, id, school_today(db, school_id));
    } else if (fields.total_copies < counts.total) {
        const std::int64_t surplus = counts.total - fields.total_copies;
        if (surplus > counts.available) {
            throw DomainError(DomainErrorKind::conflict,
                              "Total eksemplar tidak dapat dikurangi menjadi " + std::to_string(fields.total_copies) +
                                  " karena " + std::to_string(counts.borrowed) + " eksemplar sedang dipinjam.");
        }
        db::remove_available_copies(db, id, surplus);
    }
    Book book = *db::find_book(db, school_id, id);  // found above, same transaction
    transaction.commit();
    return book;
}

void remove_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    db::WriteTransaction transaction(db);
    const auto book = db::find_book(db, school_id, id);
    if (!book) throw DomainError(DomainErrorKind::not_found, "Buku tidak ditemukan.");
    // Counted in the same transaction as the delete, so the check and the delete rest on the same
    // state.
    const db::CopyCounts counts = db::copy_counts(db, id);
    if (counts.borrowed > 0) {
        throw DomainError(DomainErrorKind::conflict, "Buku \"" + book->title + "\" tidak dapat dihapus karena " +
                                                         std::to_string(counts.borrowed) +
                                                         " eksemplar masih dipinjam.");
    }
    db::delete_book(db, school_id, id);
    transaction.commit();
}

DdcCompletion complete_ddc_master(SQLite::Database& db, std::int64_t school_id) {
    db::WriteTransaction transaction(db);
    const std::int64_t added = db::insert_missing_ddc_classes(db, school_id, standard_ddc_classes());
    // Counted after the insert, so the total includes the classes just added.
    const std::int64_t total = db::count_ddc_classes(db, school_id);
    transaction.commit();
    return DdcCompletion{added, total};
}

}  // namespace kawira::domain
