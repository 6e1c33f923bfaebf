/*
 * Builds the whole catalogue as one CSV string: a byte-order mark, a heading row, then a numbered
 * row for each book. Book values pass through one quoting helper, while the headings and row
 * numbers are written bare.
 */
#include "domain/catalogue_csv.hpp"

#include <array>

namespace kawira::domain {
namespace {

std::string cell(const nlohmann::json& value) {
    // Null becomes an empty cell and other non-strings their JSON text, so the number 2019 is
    // written as 2019.
    std::string text = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
    // A cell starting like a formula would be run by the spreadsheet program.
    if (!text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' || text.front() == '@' ||
                          text.front() == '\t' || text.front() == '\r')) {
        text.insert(text.begin(), '\'');
    }
    // Quoting keeps commas and line breaks inside the cell; an inner quote is doubled, so a"b
    // becomes "a""b".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

std::string catalogue_csv(const nlohmann::json& books) {
    static constexpr std::array<const char*, 14> kHeadings{
        "No",         "Judul Buku",    "Pengarang",       "Penerbit",          "Tahun Terbit",
        "ISBN",       "Nomor Panggil", "Kode DDC",        "Kelas DDC",         "Kategori",
        "Lokasi Rak", "Barcode",       "Total Eksemplar", "Eksemplar Tersedia"};
    // One fewer than the headings, because the row number fills the first column. The order must
    // match headings 2 to 14.
    static constexpr std::array<const char*, 13> kFields{
        "title",          "author",   "publisher",      "year_published", "isbn",         "call_number",     "ddc_code",
        "ddc_class_name", "category", "shelf_location", "barcode",        "total_copies", "available_copies"};
    std::string csv = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        if (i != 0) csv += ',';
        csv += kHeadings[i];
    }
    csv += "\r\n";
    std::size_t number = 0;
    for (const auto& book : books) {
        csv += std::to_string(++number);
        for (const char* field : kFields) {
            csv += ',';
            // A key the book lacks reads as null, so its cell stays empty and later columns keep
            // their place.
            csv += cell(book.value(field, nlohmann::json()));
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace kawira::domain
