// The request bodies read without the general parser: where the fast reader
// answers, it gives what nlohmann's parse gives, number types included.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "api/flat_json_object.hpp"

namespace kawira {
namespace {

using nlohmann::json;

// nlohmann's == compares 5 and 5u as equal; the types must match too.
bool same(const json& a, const json& b) {
    if (a != b || a.type() != b.type() || !a.is_object()) return false;
    for (const auto& [key, value] : a.items()) {
        if (value.type() != b.at(key).type()) return false;
    }
    return true;
}

// Checks one text: answered only where nlohmann parses it, and alike.
void expect_alike(const std::string& text) {
    const auto flat = api::parse_flat_object(text);
    if (!flat) return;
    const json parsed = json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text;
    ASSERT_TRUE(same(*flat, parsed)) << text << " read as " << flat->dump();
}

TEST(FlatJsonObjectTest, ReadsFlatObjectsAsTheGeneralParserDoes) {
    const std::string answered[] = {
        "{}",
        " \t\r\n{ } \n",
        R"({"qr_content":"2600001","code":"*BK-1*","n":5,"m":-7,"z":-0,"t":true,"f":false,"x":null})",
        R"({"a":"1","a":"2"})",
        R"({"big":999999999999999999,"small":-999999999999999999})",
        R"({"s":" ~!#$%&'()*+,-./:;<=>?@[]^_`{|}"})",
        R"({"":""})",
    };
    for (const std::string& text : answered) {
        EXPECT_TRUE(api::parse_flat_object(text).has_value()) << text;
        expect_alike(text);
    }
}

TEST(FlatJsonObjectTest, LeavesEverythingElseToTheGeneralParser) {
    const std::string left[] = {
        R"({"a":"\n"})",                 // an escape
        "{\"a\":\"caf\xc3\xa9\"}",       // UTF-8
        "{\"a\":\"tab\there\"}",         // a raw control character
        R"({"a":{"b":1}})",              // nested
        R"({"a":[1]})",                  // an array
        R"({"a":1.5})",                  // a fraction
        R"({"a":1e3})",                  // an exponent
        R"({"a":01})",                   // a leading zero
        R"({"a":9999999999999999999})",  // more digits than the fast path reads
        R"({"a":-})",                    // a sign alone
        R"({"a":1,})",                   // a trailing comma
        R"({"a" 1})",                    // no colon
        R"({"a":tru})",                  // a cut literal
        R"({"a":truex})",                // a literal run on
        R"({"a":1}x)",                   // text after the object
        R"({"a":1)",                     // unclosed
        R"([1])",                        // not an object
        "\xEF\xBB\xBF{}",                // a byte order mark
        R"({"a":"unterminated})",        // unterminated string
    };
    for (const std::string& text : left) EXPECT_FALSE(api::parse_flat_object(text).has_value()) << text;
}

TEST(FlatJsonObjectTest, RandomNearFlatBodiesAreReadAlikeOrLeft) {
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
                                          "123456789012345678",
                                          "1234567890123456789",
                                          "true",
                                          "false",
                                          "null",
                                          "{}",
                                          "[]",
                                          "\"\\u0041\"",
                                          "\"\xc3\xa9\"",
                                          "-"};
    const std::vector<std::string> spaces{"", " ", "\n", "\t ", "\r"};
    const std::string edits = "{}[]\",:-0 \\\x01\x7f\xc3tn.e";
    std::mt19937 random(11);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    int answered = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text = pick(spaces) + "{";
        for (std::size_t fields = random() % 4; fields > 0; --fields) {
            text += pick(spaces) + pick(keys) + pick(spaces) + ":" + pick(spaces) + pick(values) + pick(spaces);
            if (fields > 1) text += ",";
        }
        text += "}" + pick(spaces);
        if (random() % 2 == 0 && !text.empty()) {
            const std::size_t at = random() % text.size();
            if (random() % 2 == 0) {
                text.erase(at, 1);
            } else {
                text.insert(at, 1, edits[random() % edits.size()]);
            }
        }
        expect_alike(text);
        if (api::parse_flat_object(text)) ++answered;
    }
    // The mix above is meant to reach the fast path often; it must not stop doing so unnoticed.
    EXPECT_GT(answered, 2000);
}

}  // namespace
}  // namespace kawira
