// The answers' strings and integers: byte for byte what nlohmann's dump
// writes (the text the workstations have always been sent), with invalid
// UTF-8 replaced as it replaces it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "api/json_writer.hpp"

namespace kawira {
namespace {

using nlohmann::json;

std::string written(const std::string& text) {
    std::string out;
    api::write_json_string(text, out);
    return out;
}

std::string dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

TEST(JsonWriterTest, WritesStringsAsDumpWrites) {
    std::string every_control;
    for (char c = 0; c < 0x20; ++c) every_control += c;
    const std::string texts[] = {
        "",
        "Buku \"Laskar Pelangi\" \\ rak 2/3",
        every_control + "\x7f",
        "Sekolah Menengah Pertama Negeri 3 Wangkara — ruang baca é ü 你好 😀",
    };
    for (const std::string& text : texts) EXPECT_EQ(written(text), dumped(text)) << dumped(text);
}

TEST(JsonWriterTest, WritesIntegersAsDumpWrites) {
    const std::int64_t numbers[] = {0, -1, 7, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t number : numbers) {
        std::string out;
        api::write_json_integer(number, out);
        EXPECT_EQ(out, dumped(number));
    }
}

TEST(JsonWriterTest, ReplacesInvalidUtf8AsDumpDoes) {
    const std::string texts[] = {
        "\xff",                   // never a lead byte
        "a\x80z",                 // a stray continuation byte
        "\xc3",                   // cut short at the end
        "\xc3(",                  // broken by a byte that starts again
        "\xe2\x82",               // three-byte sequence cut short
        "\xe2\x82(\xe2\x82\xac",  // broken, then a whole euro sign
        "\xc0\xaf",               // overlong
        "\xe0\x80\xaf",           // overlong, three bytes
        "\xed\xa0\x80",           // a surrogate
        "\xf4\x90\x80\x80",       // above U+10FFFF
        "\xf0\x9f\x98",           // four-byte sequence cut short
        "\xf0\x9f\x98\x80\xf0",   // an emoji, then a lone lead byte
        "ok\xe9\"q\"",            // Latin-1 among escapes
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(written(text), dumped(text)) << dumped(text);
    }
}

TEST(JsonWriterTest, WritesWhatDumpWritesForRandomBytes) {
    // Short strings drawn from the bytes where UTF-8 and escaping change their rules.
    const unsigned char edges[] = {0x00, 0x1f, 0x20, '"',  '\\', 'a',  0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0,
                                   0xbf, 0xc0, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (std::size_t length = random() % 8; length > 0; --length) {
            text += static_cast<char>(edges[random() % sizeof edges]);
        }
        ASSERT_EQ(written(text), dumped(text)) << dumped(text);
    }
}

}  // namespace
}  // namespace kawira
