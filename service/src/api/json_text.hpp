#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kawira::api {

// JSON text already written, ready to go into an answer.
struct JsonText {
    std::string text;
};

// A JSON object written straight to text, for the records that every list
// and scan answers with: building them as trees of nodes and then writing
// the tree cost more than the queries behind them. The keys go out sorted by
// their bytes, as a json object keeps them, so the text is what write_json
// gives for the same object built as a tree; a key added twice keeps its
// first value, as a json object's emplace does. Keys are string literals.
class ObjectText {
public:
    void add(const char* key, std::int64_t value);
    void add(const char* key, bool value);
    void add(const char* key, std::string_view value);
    void add(const char* key, const std::string& value) { add(key, std::string_view(value)); }
    void add(const char* key, const char* value) = delete;  // would be taken for a bool
    void add(const char* key, std::nullptr_t);
    void add(const char* key, const ObjectText& value);
    void add(const char* key, const JsonText& value);
    template <typename Value>
    void add(const char* key, const std::optional<Value>& value) {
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
    std::string& begin_field(const char* key);
    void end_field();

    std::string values_;
    std::vector<Field> fields_;
};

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

}  // namespace kawira::api
