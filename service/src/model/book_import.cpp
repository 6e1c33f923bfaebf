/*
 * Judges one spreadsheet row and gives the first fault found as a message, or none. The fields are
 * checked in a fixed order, and later checks lean on earlier ones. The ISBN check reuses
 * isbn_digits, which reduces the text to its bare characters and answers empty unless the check
 * digit agrees.
 */
#include "model/book_import.hpp"

#include <cctype>

namespace kawira::domain {
namespace {

bool all_digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

// Weights run from 10 down to 1 and the sum must divide by 11: 0306406152 gives 132, which is 12 *
// 11. X stands for 10, in last place only. The caller must pass ten characters, as none is checked
// for here.
bool isbn10_valid(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const int value = digits[i] == 'X' ? 10 : digits[i] - '0';
        if (digits[i] == 'X' && i != 9) return false;
        sum += value * static_cast<int>(10 - i);
    }
    return sum % 11 == 0;
}

// Weights alternate 1 and 3 over the first twelve digits: 978030640615 sums to 93, so the check
// digit is 7. The outer % 10 turns a 10 into 0 when the sum ends in 0.
bool isbn13_valid(std::string_view digits) {
    if (!digits.starts_with("978") && !digits.starts_with("979")) return false;
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10 == digits[12] - '0';
}

// "813", "813.5", "398.209": three digits, then a point and more digits.
bool ddc_code_valid(std::string_view code) {
    if (code.size() < 3 || !all_digits(code.substr(0, 3))) return false;
    if (code.size() == 3) return true;
    // "813." fails here, since all_digits refuses an empty text.
    return code[3] == '.' && all_digits(code.substr(4));
}

}  // namespace

std::string isbn_digits(std::string_view isbn) {
    std::string compact;
    for (char c : isbn) {
        if (c == '-' || c == ' ') continue;
        compact += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (compact.size() == 13 && all_digits(compact) && isbn13_valid(compact)) return compact;
    if (compact.size() == 10 && all_digits(compact.substr(0, 9)) &&
        (compact[9] == 'X' || (compact[9] >= '0' && compact[9] <= '9')) && isbn10_valid(compact)) {
        return compact;
    }
    return {};
}

std::optional<std::string> book_import_fault(const BookImportRow& row) {
    if (row.title.empty()) return "Judul buku kosong.";
    if (!row.year_published.empty() && (row.year_published.size() != 4 || !all_digits(row.year_published))) {
        return "Tahun terbit harus empat angka.";
    }
    if (!row.isbn.empty() && isbn_digits(row.isbn).empty()) {
        return "ISBN \"" + row.isbn + "\" tidak valid (jumlah angka atau angka pemeriksanya salah).";
    }
    // Must come before the call number check, which takes the first three characters as the class.
    // With DDC "813.5", a call number "813.2" passes and "820" is refused; one opening with a
    // letter is not compared.
    if (!row.ddc_code.empty() && !ddc_code_valid(row.ddc_code)) {
        return "Klasifikasi DDC \"" + row.ddc_code + "\" harus tiga angka, boleh diikuti titik dan angka (813.5).";
    }
    // A call number opens with the class it is shelved under; one that opens with another class
    // would put the book on the wrong shelf.
    if (!row.ddc_code.empty() && !row.call_number.empty() &&
        std::isdigit(static_cast<unsigned char>(row.call_number[0])) &&
        !row.call_number.starts_with(row.ddc_code.substr(0, 3))) {
        return "Nomor panggil \"" + row.call_number + "\" tidak diawali klasifikasi DDC " + row.ddc_code.substr(0, 3) +
               ".";
    }
    if (row.total_copies < 1 || row.total_copies > kMaxImportedCopies) {
        return "Jumlah eksemplar harus 1 sampai " + std::to_string(kMaxImportedCopies) + ".";
    }
    return std::nullopt;
}

}  // namespace kawira::domain
