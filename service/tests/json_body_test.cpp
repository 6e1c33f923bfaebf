// Request bodies as the service reads them: the same bodies taken and
// refused, with the same values, as nlohmann's parser (which read them
// before) takes, refuses and reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/api_error.hpp"
#include "api/json_body.hpp"

namespace kawira {
namespace {

using nlohmann::json;

// What reading a body came to: a refusal's message, or the body.
struct Read {
    std::optional<api::RequestBody> body;
    std::string refusal;
};

Read read(const std::string& text) {
    try {
        return Read{api::RequestBody::parse(text), {}};
    } catch (const api::ApiError& error) {
        EXPECT_EQ(error.kind(), api::ErrorKind::bad_request) << text;
        return Read{std::nullopt, error.what()};
    }
}

// The value under a key as nlohmann reads it, compared by type and value.
::testing::AssertionResult same_value(const json& expected, const rapidjson::Value* value) {
    if (expected.is_null()) {
        if (value == nullptr) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "null read as a value";
    }
    if (value == nullptr) return ::testing::AssertionFailure() << "value missing: " << expected.dump();
    bool same = false;
    if (expected.is_string()) {
        same = value->IsString() && api::string_of(*value) == expected.get<std::string>();
    } else if (expected.is_boolean()) {
        same = value->IsBool() && value->GetBool() == expected.get<bool>();
    } else if (expected.is_number_unsigned()) {
        same = value->IsUint64() && value->GetUint64() == expected.get<std::uint64_t>();
    } else if (expected.is_number_integer()) {
        same = value->IsInt64() && value->GetInt64() == expected.get<std::int64_t>();
    } else if (expected.is_number_float()) {
        same = value->IsDouble() && value->GetDouble() == expected.get<double>();
    } else if (expected.is_object()) {
        same = value->IsObject();
    } else if (expected.is_array()) {
        same = value->IsArray();
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.dump();
}

// Read alike: refused alike, or read with every field's value alike (the
// last of a repeated key counting).
void expect_alike(const std::string& text) {
    const Read got = read(text);
    const bool blank = text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
    const json expected = blank ? json::object() : json::parse(text, nullptr, false);
    if (expected.is_discarded()) {
        EXPECT_EQ(got.refusal, "Format data tidak valid: isi permintaan bukan JSON yang benar.") << text;
        return;
    }
    if (!expected.is_object()) {
        EXPECT_EQ(got.refusal, "Format data tidak valid: isi permintaan harus berupa objek JSON.") << text;
        return;
    }
    ASSERT_TRUE(got.body.has_value()) << text << ": " << got.refusal;
    for (const auto& [key, value] : expected.items()) EXPECT_TRUE(same_value(value, got.body->find(key))) << text;
}

TEST(JsonBodyTest, ReadsBodiesAsNlohmannDid) {
    const std::string bodies[] = {
        "",
        " \n",
        "{}",
        " \t\r\n{ } \n",
        R"({"qr_content":"2600001","code":"*BK-1*","n":5,"m":-7,"z":-0,"t":true,"f":false,"x":null})",
        R"({"a":"1","a":"2"})",
        R"({"a":"1","a":null})",
        R"({"big":999999999999999999,"small":-999999999999999999})",
        R"({"u":18446744073709551615,"i":-9223372036854775808})",
        R"({"huge":123456789012345678901234567890})",
        R"({"f":1.5,"e":1e3,"w":5.0,"tiny":1e-400})",
        R"({"a":"\n\t\"\\\/\u0041\u00e9\ud83d\ude00"})",
        R"({"nul":"a\u0000b"})",
        "{\"utf8\":\"caf\xc3\xa9 \xf0\x9f\x98\x80\"}",
        "\xEF\xBB\xBF{\"bom\":1}",
        R"({"a":{"b":[1,{"c":null}]},"d":[]})",
        R"({"":""})",
        std::string("{\"a\":1}") + '\0' + "{\"\\udc00\"",  // the text ends at a NUL byte
    };
    for (const std::string& text : bodies) expect_alike(text);
}

TEST(JsonBodyTest, RefusesWhatNlohmannRefused) {
    const std::string bodies[] = {
        R"({"a":1e999})",              // beyond a double
        R"({"a":"\ud800"})",           // a lone high surrogate
        R"({"a":"\udc00"})",           // a lone low surrogate
        R"({"a":"\ud800\u0041"})",     // a high surrogate without its pair
        "{\"a\":\"\xff\"}",            // not UTF-8
        "{\"a\":\"\xed\xa0\x80\"}",    // a surrogate written as UTF-8
        "{\"a\":\"tab\there\"}",       // a raw control character
        R"({"a":01})",                 // a leading zero
        R"({"a":-})",                  // a sign alone
        R"({"a":1.})",                 // a point without digits
        R"({"a":1,})",                 // a trailing comma
        R"({"a":NaN})",                // not a JSON number
        R"({"a":1} x)",                // text after the object
        R"({"a":1)",                   // unclosed
        "[1]",                         // not an object
        "\"halo\"",                    // not an object
        "\xEF\xBB{}",                  // a cut byte order mark
        "\xEF{}",                      // a cut byte order mark
        std::string("{\"a\":\0}", 7),  // a NUL byte for a value
        "// {}\n{}",                   // a comment
    };
    for (const std::string& text : bodies) {
        EXPECT_FALSE(read(text).body.has_value()) << text;
        expect_alike(text);
    }
}

TEST(JsonBodyTest, ReadsDeepNestingWithoutRecursion) {
    const std::string nested = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    const Read got = read(nested);
    ASSERT_TRUE(got.body.has_value());
    EXPECT_TRUE(got.body->find("a")->IsArray());
    EXPECT_EQ(read(std::string(200000, '[') + std::string(200000, ']')).refusal,
              "Format data tidak valid: isi permintaan harus berupa objek JSON.");
}

TEST(JsonBodyTest, CodesComeAsTextOrAsWholeNumbers) {
    const api::RequestBody body = api::RequestBody::parse(
        R"({"text":" 2600001 ","number":2600001,"negative":-4,"large":18446744073709551615,"fraction":1.5,"flag":true})");
    EXPECT_EQ(api::text_or_digits(*body.find("text")), " 2600001 ");
    EXPECT_EQ(api::text_or_digits(*body.find("number")), "2600001");
    EXPECT_EQ(api::text_or_digits(*body.find("negative")), "-4");
    EXPECT_EQ(api::text_or_digits(*body.find("large")), "18446744073709551615");
    EXPECT_EQ(api::text_or_digits(*body.find("fraction")), std::nullopt);
    EXPECT_EQ(api::text_or_digits(*body.find("flag")), std::nullopt);
}

TEST(JsonBodyTest, RandomNearFlatBodiesAreReadAlike) {
    const std::vector<std::string> keys{"\"a\"", "\"code\"", "\"a\"", "\"\"", "\"k\\n\"", "a"};
    const std::vector<std::string> values{"\"2600001\"",
                                          "\"\"",
                                          "\"x y\"",
                                          "0",
                                          "-0",
                                          "7",
                                          "-12",
                                          "00",
                                          "1.0",
                                          "2.5e-3",
                                          "123456789012345678",
                                          "12345678901234567890123",
                                          "true",
                                          "false",
                                          "null",
                                          "{}",
                                          "[]",
                                          "[1,\"b\",{\"c\":[]}]",
                                          "\"\\u0041\"",
                                          "\"\\ud83d\\ude00\"",
                                          "\"\\udc00\"",
                                          "\"\xc3\xa9\"",
                                          "\"\xc3\"",
                                          "-"};
    const std::vector<std::string> spaces{"", " ", "\n", "\t ", "\r"};
    const std::string edits = "{}[]\",:-0 \\\x01\x7f\xc3tn.eu";
    std::mt19937 random(11);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int n = 0; n < 20000; ++n) {
        std::string text = pick(spaces) + "{";
        for (std::size_t fields = random() % 4; fields > 0; --fields) {
            text += pick(spaces) + pick(keys) + pick(spaces) + ":" + pick(spaces) + pick(values) + pick(spaces);
            if (fields > 1) text += ",";
        }
        text += "}" + pick(spaces);
        if (random() % 2 == 0) {
            const std::size_t at = random() % text.size();
            if (random() % 2 == 0) {
                text.erase(at, 1);
            } else {
                text.insert(at, 1, edits[random() % edits.size()]);
            }
        }
        expect_alike(text);
    }
}

}  // namespace
}  // namespace kawira
