/*
 * Small helpers that trim, lower and test text, and one that writes rupiah amounts with dots
 * between the thousands.
 */
#include "text/text.hpp"

#include <algorithm>
#include <cctype>

namespace kawira::domain {

std::string trim(std::string_view text) {
    // A char above 0x7F may be negative, for which isspace is undefined; hence the cast.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string to_lower_ascii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

bool is_digits(std::string_view text) {
    // all_of is true of an empty range, so empty text has to be ruled out separately.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace kawira::domain

namespace kawira::domain {

std::string format_rupiah(long long amount) {
    const bool negative = amount < 0;
    std::string digits = std::to_string(negative ? -amount : amount);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes where a multiple of three digits is left: 12500 has five, so at i = 2 three
        // remain and it reads 12.500.
        if (i != 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return std::string("Rp ") + (negative ? "-" : "") + grouped;
}

}  // namespace kawira::domain
