/*
 * Imports a batch of book rows in one write transaction and reports on each row. A row already
 * imported under the file's key, or a faulty one, writes nothing; a row whose ISBN matches a title
 * adds copies to it, and the rest become new titles. Each written row is also recorded under the
 * file key and its row number, which is what the check for earlier imports asks about. An
 * exception in any row leaves nothing of the batch behind.
 */
#include "usecases/book_import.hpp"

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "model/library_records.hpp"
#include "model/request_key.hpp"
#include "repositories/book_import_repository.hpp"
#include "repositories/book_repository.hpp"

namespace kawira::domain {
namespace {

BookFields fields_of(const BookImportRow& row) {
    BookFields fields;
    fields.title = row.title;
    fields.author = row.author;
    fields.publisher = row.publisher;
    fields.year_published = row.year_published;
    fields.isbn = row.isbn;
    fields.call_number = row.call_number;
    fields.ddc_code = row.ddc_code;
    fields.shelf_location = row.shelf_location;
    fields.total_copies = row.total_copies;
    return fields;
}

BookImportRowResult import_row(SQLite::Database& db, std::int64_t school_id, const BookImportBatch& batch,
                               const BookImportRow& row) {
    BookImportRowResult result;
    result.row_number = row.row_number;
    // Asked before the row is validated, so a row imported earlier is reported as such even if its
    // text would now be refused. With import_again the question is skipped and the row is written
    // again.
    if (!batch.import_again && db::row_imported(db, school_id, batch.file_key, row.row_number)) {
        result.outcome = BookImportOutcome::already_imported;
        return result;
    }
    // A faulty row is reported, not thrown, so the other rows of the batch still go in.
    if (const auto fault = book_import_fault(row)) {
        result.reason = *fault;
        return result;
    }
    const std::string isbn = isbn_digits(row.isbn);
    // Without an ISBN there is nothing to match by, so such a row becomes a new title.
    const auto existing = isbn.empty() ? std::nullopt : db::find_title_by_isbn(db, school_id, isbn);
    if (existing) {
        db::add_copies(db, school_id, existing->id, row.total_copies);
        result.outcome = BookImportOutcome::copies_added;
        result.title_id = existing->id;
        result.title = existing->title;
    } else {
        result.outcome = BookImportOutcome::title_added;
        result.title_id = db::insert_book(db, school_id, fields_of(row));
        result.title = row.title;
    }
    result.copies = row.total_copies;
    // Shares the transaction with the copies, so a row cannot be marked as imported without them,
    // nor they be added without the mark.
    db::record_imported_row(db, school_id, batch.file_key, row.row_number, *result.title_id, row.total_copies);
    return result;
}

}  // namespace

BookImportResult import_books(SQLite::Database& db, std::int64_t school_id, const BookImportBatch& batch) {
    if (!is_request_key(batch.file_key)) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Kunci berkas impor harus 16-64 karakter berupa huruf, angka, tanda - atau _.");
    }
    db::WriteTransaction transaction(db);
    BookImportResult result;
    for (const BookImportRow& row : batch.rows) {
        BookImportRowResult done = import_row(db, school_id, batch, row);
        switch (done.outcome) {
            case BookImportOutcome::title_added:
                ++result.titles_added;
                break;
            case BookImportOutcome::copies_added:
                ++result.titles_with_new_copies;
                break;
            case BookImportOutcome::already_imported:
                ++result.already_imported;
                break;
            case BookImportOutcome::refused:
                ++result.refused;
                break;
        }
        result.copies_added += done.copies;
        result.rows.push_back(std::move(done));
    }
    // A check runs the very same writes, so what it says is what an import would do; it is then
    // rolled back with the transaction.
    if (!batch.check_only) transaction.commit();
    return result;
}

}  // namespace kawira::domain
