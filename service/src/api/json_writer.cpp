/*
 * Writes strings and integers as JSON text at the end of a given buffer. Plain ASCII and
 * well-formed UTF-8 gather in a run that is copied in one append; a character that must be
 * escaped, or a broken UTF-8 sequence, first flushes the run. Broken sequences come out as U+FFFD,
 * so what is appended is valid UTF-8 whatever the input bytes are.
 */
#include "api/json_writer.hpp"

#include <charconv>
#include <cstddef>
#include <string_view>

namespace kawira::api {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at text[at] (lead byte 0x80
// or above), or 0 when it is not one. `bad_at` is then where reading goes on:
// past a lead byte that starts no sequence, or at the byte that broke one,
// which may start the next.
std::size_t utf8_sequence(std::string_view text, std::size_t at, std::size_t& bad_at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;   // no overlong forms
        if (lead == 0xED) second_high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;   // no overlong forms
        if (lead == 0xF4) second_high = 0x8F;  // nothing above U+10FFFF
    } else {
        bad_at = at + 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            bad_at = text.size();
            return 0;
        }
        const unsigned char next = byte(at + i);
        // The limits set by the lead apply to the second byte only: after E0 it must be at least
        // A0, while later bytes need just 80 to BF.
        const unsigned char low = i == 1 ? second_low : 0x80;
        const unsigned char high = i == 1 ? second_high : 0xBF;
        if (next < low || next > high) {
            // The breaking byte is not consumed: C3 41 gives one U+FFFD, then 41 is read again as
            // the letter A.
            bad_at = at + i;
            return 0;
        }
    }
    return length;
}

void write_string(std::string_view text, std::string& out) {
    out += '"';
    std::size_t plain_from = 0;
    std::size_t i = 0;
    // Copies the run from plain_from up to i. After a flush inside the loop, plain_from must move
    // past what was replaced, or those bytes would go out a second time.
    const auto flush = [&] { out.append(text.data() + plain_from, i - plain_from); };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            std::size_t bad_at = 0;
            if (const std::size_t length = utf8_sequence(text, i, bad_at)) {
                i += length;
                continue;
            }
            flush();
            out += kReplacement;
            i = bad_at;
            plain_from = i;
            continue;
        }
        flush();
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
        ++i;
        plain_from = i;
    }
    flush();
    out += '"';
}

}  // namespace

void write_json_string(std::string_view text, std::string& out) {
    write_string(text, out);
}

void write_json_integer(std::int64_t number, std::string& out) {
    // The longest int64, -9223372036854775808, has 20 characters, so to_chars always has room and
    // its error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

}  // namespace kawira::api
