// Objects written straight to text: the same bytes as nlohmann writes for the
// same object built as its tree, whatever order the fields come in.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/json_text.hpp"

namespace kawira {
namespace {

using nlohmann::json;

std::string tree_text(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Adds each field to the text and, with a tree's emplace, to a json object.
struct BothWays {
    api::ObjectText text;
    json::object_t tree;

    template <typename Value>
    void add(api::JsonKey key, const Value& value) {
        text.add(key, value);
        const std::string name(key.text());
        if constexpr (std::is_same_v<Value, api::ObjectText>) {
            tree.emplace(name, json::parse(value.text().text));
        } else if constexpr (std::is_same_v<Value, api::JsonText>) {
            tree.emplace(name, json::parse(value.text));
        } else if constexpr (std::is_same_v<Value, std::optional<std::int64_t>> ||
                             std::is_same_v<Value, std::optional<std::string>>) {
            tree.emplace(name, value ? json(*value) : json(nullptr));
        } else {
            tree.emplace(name, value);
        }
    }
};

TEST(JsonTextTest, AnObjectHasTheBytesOfTheTreeWithTheSameFields) {
    BothWays inner;
    inner.add("title", std::string("Bumi Manusia"));
    inner.add("id", std::optional<std::int64_t>());

    BothWays record;
    // Added out of order, with keys that are prefixes of others, upper case
    // before lower case, and multi-byte keys after every ASCII one.
    record.add("zeta", std::int64_t{1});
    record.add("id_card", std::string("A"));
    record.add("id", std::numeric_limits<std::int64_t>::min());
    record.add("ID", std::numeric_limits<std::int64_t>::max());
    record.add("é", true);
    record.add("", false);
    record.add("note", std::string("kutip \" garis \\ baris\n\x01 rusak \xc3( 😀"));
    record.add("returned", std::optional<std::string>());
    record.add("due", std::optional<std::string>("2026-12-14"));
    record.add("book", inner.text);
    record.add("nothing", nullptr);
    record.add("loans", api::JsonText{"[{\"a\":1},{}]"});
    record.add("empty", api::ObjectText());
    EXPECT_EQ(record.text.text().text, tree_text(record.tree));
}

TEST(JsonTextTest, AKeyAddedTwiceKeepsItsFirstValueAsATreeDoes) {
    BothWays record;
    record.add("b", std::int64_t{1});
    record.add("a", std::string("first"));
    record.add("a", std::string("second"));
    EXPECT_EQ(record.text.text().text, "{\"a\":\"first\",\"b\":1}");
    EXPECT_EQ(record.text.text().text, tree_text(record.tree));
}

TEST(JsonTextTest, ArraysOfRecords) {
    const auto object_of = [](std::int64_t n) {
        api::ObjectText object;
        object.add("n", n);
        return object;
    };
    EXPECT_EQ(api::array_text(std::vector<std::int64_t>{}, object_of).text, "[]");
    EXPECT_EQ(api::array_text(std::vector<std::int64_t>{3, 1}, object_of).text, "[{\"n\":3},{\"n\":1}]");
    EXPECT_EQ(api::array_text(std::vector<api::ObjectText>{object_of(2), api::ObjectText()}).text, "[{\"n\":2},{}]");
}

TEST(JsonTextTest, ArraysOfTexts) {
    EXPECT_EQ(api::text_array({}).text, "[]");
    EXPECT_EQ(api::text_array({"librarian"}).text, tree_text(json::array({"librarian"})));
    EXPECT_EQ(api::text_array({"a\"b", "é\x01"}).text, tree_text(json::array({"a\"b", "é\x01"})));
}

// A key may come from a table of constants; it is checked as it is compiled all the same.
constexpr std::string_view kTableKey = "student_max_books";

TEST(JsonTextTest, KeysFromATableOfConstants) {
    api::ObjectText record;
    record.add(api::JsonKey(kTableKey), std::int64_t{3});
    record.add("a", true);
    EXPECT_EQ(record.text().text, "{\"a\":true,\"student_max_books\":3}");
}

}  // namespace
}  // namespace kawira
