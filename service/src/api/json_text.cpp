#include "api/json_text.hpp"

#include <algorithm>
#include <numeric>

#include "api/json_writer.hpp"

namespace kawira::api {

std::string& ObjectText::begin_field(const char* key) {
    fields_.push_back(Field{key, values_.size(), values_.size()});
    return values_;
}

void ObjectText::end_field() {
    fields_.back().end = values_.size();
}

void ObjectText::add(const char* key, std::int64_t value) {
    write_json_integer(value, begin_field(key));
    end_field();
}

void ObjectText::add(const char* key, bool value) {
    begin_field(key) += value ? "true" : "false";
    end_field();
}

void ObjectText::add(const char* key, std::string_view value) {
    write_json_string(value, begin_field(key));
    end_field();
}

void ObjectText::add(const char* key, std::nullptr_t) {
    begin_field(key) += "null";
    end_field();
}

void ObjectText::add(const char* key, const ObjectText& value) {
    value.write(begin_field(key));
    end_field();
}

void ObjectText::add(const char* key, const JsonText& value) {
    begin_field(key) += value.text;
    end_field();
}

void ObjectText::write(std::string& out) const {
    std::vector<std::size_t> order(fields_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return fields_[a].key < fields_[b].key; });
    out += '{';
    const Field* previous = nullptr;
    for (const std::size_t index : order) {
        const Field& field = fields_[index];
        if (previous != nullptr && previous->key == field.key) continue;
        if (previous != nullptr) out += ',';
        previous = &field;
        write_json_string(field.key, out);
        out += ':';
        out.append(values_, field.begin, field.end - field.begin);
    }
    out += '}';
}

JsonText ObjectText::text() const {
    JsonText text;
    write(text.text);
    return text;
}

}  // namespace kawira::api
