/*
 * Builds JSON objects as text without a tree. Each add appends the value's text to values_ and has
 * place file the key, in sorted position, with the range of that text; write then joins keys and
 * ranges into one object. Values therefore lie in the order they were added while the fields are
 * sorted. Writing leaves the object unchanged, so it can be repeated.
 */
#include "api/json_text.hpp"

#include <iterator>

#include "api/json_writer.hpp"

namespace kawira::api {
namespace {

// Room for a record's fields from the start; the largest has 26.
constexpr std::size_t kFieldsReserved = 32;

}  // namespace

void ObjectText::place(JsonKey key, std::size_t begin) {
    const std::string_view name = key.text();
    const Field field{name, begin, values_.size()};
    if (fields_.empty()) fields_.reserve(kFieldsReserved);
    // Records add their fields in the order they go out in, so the place is
    // looked for from the end.
    auto at = fields_.end();
    while (at != fields_.begin() && std::prev(at)->key > name) --at;
    // The first value of a repeated key stays; the text of the later one remains in values_, but
    // no field points to it, so it is never written.
    if (at != fields_.begin() && std::prev(at)->key == name) return;
    fields_.insert(at, field);
}

void ObjectText::add(JsonKey key, std::int64_t value) {
    const std::size_t begin = values_.size();
    write_json_integer(value, values_);
    place(key, begin);
}

void ObjectText::add_text(JsonKey key, std::string_view text) {
    const std::size_t begin = values_.size();
    values_ += text;
    place(key, begin);
}

void ObjectText::add(JsonKey key, bool value) {
    add_text(key, value ? "true" : "false");
}

void ObjectText::add(JsonKey key, std::string_view value) {
    const std::size_t begin = values_.size();
    write_json_string(value, values_);
    place(key, begin);
}

void ObjectText::add(JsonKey key, std::nullptr_t) {
    add_text(key, "null");
}

void ObjectText::add(JsonKey key, const ObjectText& value) {
    const std::size_t begin = values_.size();
    value.write(values_);
    place(key, begin);
}

void ObjectText::add(JsonKey key, const JsonText& value) {
    add_text(key, value.text);
}

void ObjectText::write(std::string& out) const {
    out += '{';
    bool first = true;
    for (const Field& field : fields_) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += field.key;
        out += "\":";
        // Adding b as 1 and then a as 2 leaves "12" in values_, with a at [1, 2) and b at [0, 1),
        // so the output is {"a":2,"b":1}.
        out.append(values_, field.begin, field.end - field.begin);
    }
    out += '}';
}

JsonText ObjectText::text() const {
    JsonText text;
    write(text.text);
    return text;
}

JsonText text_array(std::initializer_list<std::string_view> texts) {
    JsonText array{"["};
    bool first = true;
    for (const std::string_view text : texts) {
        if (!first) array.text += ',';
        first = false;
        write_json_string(text, array.text);
    }
    array.text += ']';
    return array;
}

}  // namespace kawira::api
