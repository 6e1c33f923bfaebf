/*
 * Turns the bytes of a CSV file into rows of cells, each row with the line it starts on.
 * read_csv_sheet refuses UTF-16, drops a byte-order mark, lets separator_of pick the separator and
 * then walks the bytes once, switching between quoted and unquoted state. Finished rows go through
 * add_row, which drops blank ones and records a fault for those that are not UTF-8, so one bad row
 * does not stop the reading.
 */
#include "admin/csv_sheet.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kawira::admin {
namespace {

// Decodes each sequence and checks the resulting code point. For C3 A9, the lead gives 3 and the
// next byte 0x29, so the code is 3 * 64 + 0x29 = 0xE9, which is at least the two-byte minimum of
// 0x80.
bool is_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + extra >= text.size()) return false;
        unsigned code = lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and codes past the end of Unicode. C0 80 decodes to
        // 0, below 0x80, and fails here.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The separator the first line uses most, outside quotes.
char separator_of(std::string_view bytes) {
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> kSeparators{',', ';', '\t'};
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        for (std::size_t k = 0; k < kSeparators.size(); ++k) {
            if (c == kSeparators[k]) ++counts[k];
        }
    }
    // max_element returns the first of equal counts, so a tie goes to the comma, then the
    // semicolon. The heading "Nama;NISN;Kelas, JK" counts 1, 2 and 0 and gives the semicolon.
    const auto most = std::max_element(counts.begin(), counts.end());
    return *most == 0 ? ',' : kSeparators[static_cast<std::size_t>(most - counts.begin())];
}

// Leaves `cells` empty on every path, so the caller can start the next row in the same vector.
void add_row(domain::Sheet& sheet, std::int64_t line, std::vector<std::string>& cells) {
    const bool any = std::any_of(cells.begin(), cells.end(), [](const std::string& cell) {
        return cell.find_first_not_of(" \t") != std::string::npos;
    });
    if (!any) {
        cells.clear();
        return;
    }
    if (!std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return is_utf8(cell); })) {
        sheet.faults.push_back(domain::SheetFault{
            line,
            "teks bukan UTF-8 (berkas mungkin disimpan sebagai ANSI atau Windows-1252); simpan ulang "
            "sebagai \"CSV UTF-8\"."});
        cells.clear();
        return;
    }
    sheet.rows.push_back(domain::SheetRow{line, std::move(cells)});
    cells.clear();
}

}  // namespace

domain::Sheet read_csv_sheet(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw std::runtime_error(
            "berkas CSV tersimpan sebagai UTF-16 (\"Unicode Text\"); simpan ulang sebagai "
            "\"CSV UTF-8\".");
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const char separator = separator_of(bytes);

    domain::Sheet sheet;
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    std::int64_t line = 1;
    std::int64_t row_line = 1;  // a quoted cell may span lines; the row is named by its first
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            cells.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; without the skip the LF would end another row and put
            // later line numbers off.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            cells.push_back(std::move(cell));
            cell.clear();
            add_row(sheet, row_line, cells);
            row_line = ++line;
        } else {
            cell += c;
        }
    }
    // The last row may lack a line end. After a final line end both are empty, and no extra row is
    // added.
    if (!cell.empty() || !cells.empty()) {
        cells.push_back(std::move(cell));
        add_row(sheet, row_line, cells);
    }
    return sheet;
}

}  // namespace kawira::admin
