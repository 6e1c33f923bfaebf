#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace kawira::api {

// A request body: a JSON object, parsed once by RapidJSON.
class RequestBody {
public:
    // An empty body counts as {}; text that is not JSON, or JSON that is not
    // an object, is refused (400). Invalid UTF-8 is refused too, and nesting
    // of any depth is read without recursion.
    static RequestBody parse(const std::string& text);

    // The field's value; none when it is absent or null. Of a key sent
    // twice, the last counts.
    const rapidjson::Value* find(std::string_view key) const;

    // The objects of an array field, each read as a body of its own; none when the field is
    // absent. Anything but an array of objects is refused (400), more than `max` of them (422).
    std::vector<RequestBody> objects(std::string_view key, std::string_view label, std::size_t max) const;

private:
    rapidjson::Document document_;
};

// The text of a string value, NUL characters included.
std::string string_of(const rapidjson::Value& value);

// A value sent as text, or as a whole number written as its digits (codes
// and ids may come either way); none for any other type.
std::optional<std::string> text_or_digits(const rapidjson::Value& value);

// Reading the fields. Wrong JSON types raise bad_request (400); values that
// are well-typed but unusable raise unprocessable (422). `label` is the
// field's name as the operator knows it, used in the message.

// Text fields are trimmed, at most 500 characters (code points) long and free
// of control characters.
std::optional<std::string> optional_text(const RequestBody& body, const char* key, std::string_view label);
std::string required_text(const RequestBody& body, const char* key, std::string_view label);

// A whole number; a fraction such as 5.0 counts when it is one.
std::optional<std::int64_t> optional_integer(const RequestBody& body, const char* key, std::string_view label,
                                             std::int64_t min, std::int64_t max);

std::optional<bool> optional_bool(const RequestBody& body, const char* key, std::string_view label);

// The desk's key for a write (see domain::is_request_key); none when absent or empty.
std::optional<std::string> optional_request_key(const RequestBody& body);

// A record id sent as a number or as digits in a text.
std::int64_t required_id(const RequestBody& body, const char* key, std::string_view label);

// An id taken from the path; anything but a positive whole number is not found.
std::int64_t path_id(const std::string& segment);

}  // namespace kawira::api
