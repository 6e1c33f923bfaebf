#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kawira::api {

// JSON text already written, ready to go into an answer.
struct JsonText {
    std::string text;
};

// A field's name: a literal or a constant (a rule's key in a table),
// checked as it is compiled to need no escaping.
class JsonKey {
public:
    template <std::size_t Size>
    consteval JsonKey(const char (&text)[Size])
        : JsonKey(std::string_view(text, Size - 1)) {}  // NOLINT: converts on purpose
    explicit consteval JsonKey(std::string_view text) : text_(text) {
        for (const char c : text_) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
                throw "a JSON key that would need escaping";
            }
        }
    }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// A JSON object written straight to text, for the records that every list
// and scan answers with: building them as trees of nodes and then writing
// the tree cost more than the queries behind them. The keys go out sorted by
// their bytes, as a json object keeps them, so the text is what write_json
// gives for the same object built as a tree; a key added twice keeps its
// first value, as a json object's emplace does.
class ObjectText {
public:
    void add(JsonKey key, std::int64_t value);
    void add(JsonKey key, bool value);
    void add(JsonKey key, std::string_view value);
    void add(JsonKey key, const std::string& value) { add(key, std::string_view(value)); }
    void add(JsonKey key, const char* value) = delete;  // would be taken for a bool
    void add(JsonKey key, std::nullptr_t);
    void add(JsonKey key, const ObjectText& value);
    void add(JsonKey key, const JsonText& value);
    template <typename Value>
    void add(JsonKey key, const std::optional<Value>& value) {
        if (value) {
            add(key, *value);
        } else {
            add(key, nullptr);
        }
    }

    void write(std::string& out) const;
    JsonText text() const;

private:
    struct Field {
        std::string_view key;
        std::size_t begin;  // the value's text in values_
        std::size_t end;
    };
    // Files the value written to values_ since `begin` under its key.
    void place(JsonKey key, std::size_t begin);
    // Adds a value whose text is already written.
    void add_text(JsonKey key, std::string_view text);

    std::string values_;
    std::vector<Field> fields_;  // sorted by key
};

// A JSON array of texts.
JsonText text_array(std::initializer_list<std::string_view> texts);

// A JSON array of the records' objects.
template <typename Record, typename Writer>
JsonText array_text(const std::vector<Record>& records, Writer object_of) {
    JsonText array{"["};
    bool first = true;
    for (const Record& record : records) {
        if (!first) array.text += ',';
        first = false;
        object_of(record).write(array.text);
    }
    array.text += ']';
    return array;
}

inline JsonText array_text(const std::vector<ObjectText>& objects) {
    return array_text(objects, [](const ObjectText& object) -> const ObjectText& { return object; });
}

}  // namespace kawira::api
