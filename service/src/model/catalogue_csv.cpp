/*
 * Builds the whole catalogue file in one string: byte-order mark, heading row, then a row for each
 * book in the order given. Text fields and counts go through csv_cell; the headings and the
 * running number are written bare, as they hold no comma or quote.
 */
#include "model/catalogue_csv.hpp"

#include <array>

namespace kawira::domain {

// The apostrophe goes in before the quoting, so =1+1 comes out as "'=1+1". Quotes inside the text
// are doubled, and commas or line breaks in it stay within the cell.
std::string csv_cell(std::string text) {
    // A cell starting like a formula would be run by the spreadsheet program.
    if (!text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' || text.front() == '@' ||
                          text.front() == '\t' || text.front() == '\r')) {
        text.insert(text.begin(), '\'');
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string catalogue_csv(const std::vector<Book>& books) {
    static constexpr std::array<const char*, 14> kHeadings{
        "No",         "Judul Buku",    "Pengarang",       "Penerbit",          "Tahun Terbit",
        "ISBN",       "Nomor Panggil", "Kode DDC",        "Kelas DDC",         "Kategori",
        "Lokasi Rak", "Barcode",       "Total Eksemplar", "Eksemplar Tersedia"};
    // Headings and values are matched by position alone: the number, these eleven fields and two
    // counts make the 14 headings. A new column has to go into both lists at the same place.
    static constexpr std::array<std::string Book::*, 11> kTextFields{
        &Book::title,    &Book::author,         &Book::publisher, &Book::year_published,
        &Book::isbn,     &Book::call_number,    &Book::ddc_code,  &Book::ddc_class_name,
        &Book::category, &Book::shelf_location, &Book::barcode};
    std::string csv = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        if (i != 0) csv += ',';
        csv += kHeadings[i];
    }
    csv += "\r\n";
    std::size_t number = 0;
    for (const auto& book : books) {
        csv += std::to_string(++number);
        for (const auto field : kTextFields) {
            csv += ',';
            csv += csv_cell(book.*field);
        }
        for (const std::int64_t count : {book.total_copies, book.available_copies}) {
            csv += ',';
            csv += csv_cell(std::to_string(count));
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace kawira::domain
