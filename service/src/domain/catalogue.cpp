/*
 * Adds, edits and deletes a school's titles and fills its DDC master, each operation in a write
 * transaction of its own. The edit and the delete first find the title within the school, then
 * read its copy counts and refuse with a DomainError where lent copies stand in the way. Such a
 * refusal leaves before commit is reached. The add and the edit share one merge step and read the
 * title back before committing, so the caller gets the stored record.
 */
#include "domain/catalogue.hpp"

#include "db/write_transaction.hpp"

#include "db/book_repository.hpp"
#include "db/ddc_repository.hpp"
#include "domain/ddc_standard.hpp"
#include "domain/domain_error.hpp"

namespace kawira::domain {
namespace {

// The entry's fields over those of `current`.
BookFields merged(const BookEntry& entry, BookFields current) {
    current.title = entry.title;
    // A field that was not sent keeps its current value, while one sent as an empty string
    // overwrites it, so an edit can clear a field.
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
    // Without a count, a new title keeps the BookFields default of 1 and an edited one keeps the
    // count that find_book read.
    if (entry.total_copies) current.total_copies = *entry.total_copies;
    return current;
}

}  // namespace

Book add_book(SQLite::Database& db, std::int64_t school_id, const BookEntry& entry) {
    db::WriteTransaction transaction(db);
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
    // Only the BookFields part of the stored Book is copied here, so its id, barcode and available
    // count stay out of the update.
    const BookFields fields = merged(entry, *current);
    db::update_book_fields(db, school_id, id, fields);

    const db::CopyCounts counts = db::copy_counts(db, id);
    if (fields.total_copies > counts.total) {
        db::add_copies(db, school_id, id, fields.total_copies - counts.total);
    } else if (fields.total_copies < counts.total) {
        const std::int64_t surplus = counts.total - fields.total_copies;
        // With 5 copies, 2 available and 3 borrowed, a new total of 4 removes one copy from the
        // shelf, but a total of 2 needs 3 removed and is refused. The title's fields are already
        // written by then, so commit must stay after this check.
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
    // Counted after the insert and in the same transaction, so the total includes the classes just
    // added.
    const std::int64_t total = db::count_ddc_classes(db, school_id);
    transaction.commit();
    return DdcCompletion{added, total};
}

}  // namespace kawira::domain
