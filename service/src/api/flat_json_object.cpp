/*
 * Parses simple one-level JSON objects quickly and gives up on everything else. parse_flat_object
 * runs a FlatReader once over the text; an empty result means only that the text is not of this
 * simple shape, and parse_object_body then hands it to the general parser, which decides whether
 * it is an error.
 */
#include "api/flat_json_object.hpp"

#include <cstdint>
#include <string>

namespace kawira::api {
namespace {

using nlohmann::json;

// A cursor over the text: at_ is the next unread character and never passes the end. The take
// functions move it only on a match, so alternatives can be tried in turn. A failed read may leave
// it midway, which is why object() gives up at once and a reader serves for one parse. It holds a
// view, so the text must outlive it.
class FlatReader {
public:
    explicit FlatReader(std::string_view text) : text_(text) {}

    std::optional<json> object() {
        json::object_t fields;
        skip_space();
        if (!take('{')) return std::nullopt;
        skip_space();
        if (!take('}')) {
            do {
                skip_space();
                const auto key = plain_string();
                skip_space();
                // Also stops a trailing comma: after {"a":1, the loop expects another key, and a
                // closing brace is not one.
                if (!key || !take(':')) return std::nullopt;
                skip_space();
                auto value = scalar();
                if (!value) return std::nullopt;
                fields[std::string(*key)] = std::move(*value);  // the last of a repeated key stays
                skip_space();
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        skip_space();
        // Anything but space after the closing brace, such as a second object, refuses the whole
        // text.
        if (at_ != text_.size()) return std::nullopt;
        return json(std::move(fields));
    }

private:
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    void skip_space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // A string with nothing to unescape or check as UTF-8.
    std::optional<std::string_view> plain_string() {
        if (!take('"')) return std::nullopt;
        const std::size_t begin = at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return text_.substr(begin, at_ - 1 - begin);
            }
            // Where char is signed, bytes from 0x80 up are negative and fail the first test; where
            // it is unsigned they fail the second. Either way non-ASCII text goes to the general
            // parser.
            if (c < 0x20 || c > 0x7E || c == '\\') return std::nullopt;
            ++at_;
        }
        return std::nullopt;
    }

    std::optional<json> scalar() {
        if (at_ >= text_.size()) return std::nullopt;
        const char c = text_[at_];
        if (c == '"') {
            const auto text = plain_string();
            if (!text) return std::nullopt;
            return json(std::string(*text));
        }
        // No check for a word boundary is needed: in "truex" the x is left over, and object() then
        // finds neither a comma nor a closing brace.
        if (take("true")) return json(true);
        if (take("false")) return json(false);
        if (take("null")) return json(nullptr);
        return integer();
    }

    // Up to 18 digits, which no int64 overflows; nlohmann reads a number
    // without a sign as unsigned, and so does this.
    std::optional<json> integer() {
        const bool negative = take('-');
        const std::size_t begin = at_;
        std::uint64_t value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text_[at_] - '0');
            ++at_;
        }
        const std::size_t digits = at_ - begin;
        // A longer run of digits may wrap value, but it is refused here by its count before value
        // is used. A leading zero, as in 07, is not valid JSON and is refused too; a lone 0
        // passes.
        if (digits == 0 || digits > 18 || (digits > 1 && text_[begin] == '0')) return std::nullopt;
        // Without this check 1.5 would be read as 1 and fail later; fractions and exponents are
        // left to the general parser.
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return std::nullopt;
        if (negative) return json(-static_cast<std::int64_t>(value));
        return json(value);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parse_flat_object(std::string_view text) {
    return FlatReader(text).object();
}

}  // namespace kawira::api
