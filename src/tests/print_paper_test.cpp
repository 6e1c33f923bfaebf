/*
 * Tests the reading of paper size and margins, in millimetres, from a print request's JSON
 * arguments. readPrintPaper either sets ok and fills paper, or clears ok and gives an error, and
 * isA4 then classifies the paper that was read.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/print_paper.h"

namespace kawira {
namespace {

TEST(PrintPaper, ReadsSizeAndMargins) {
    const PrintPaperRead sticker =
        readPrintPaper(nlohmann::json::parse(R"({"paper": {"widthMm": 50, "heightMm": 30}})"));
    ASSERT_TRUE(sticker.ok) << sticker.error;
    EXPECT_DOUBLE_EQ(sticker.paper.widthMm, 50);
    EXPECT_DOUBLE_EQ(sticker.paper.heightMm, 30);
    // Leaving out marginsMm is valid and gives zero margins.
    EXPECT_DOUBLE_EQ(sticker.paper.topMm + sticker.paper.rightMm + sticker.paper.bottomMm + sticker.paper.leftMm, 0);
    EXPECT_FALSE(isA4(sticker.paper));

    const PrintPaperRead sheet = readPrintPaper(nlohmann::json::parse(
        R"({"paper": {"widthMm": 210, "heightMm": 297, "marginsMm": {"top": 8, "right": 5, "bottom": 8, "left": 5}}})"));
    ASSERT_TRUE(sheet.ok) << sheet.error;
    EXPECT_DOUBLE_EQ(sheet.paper.topMm, 8);
    EXPECT_DOUBLE_EQ(sheet.paper.rightMm, 5);
    EXPECT_DOUBLE_EQ(sheet.paper.bottomMm, 8);
    EXPECT_DOUBLE_EQ(sheet.paper.leftMm, 5);
    EXPECT_TRUE(isA4(sheet.paper));
}

TEST(PrintPaper, RefusesWhatNoPrinterCouldTake) {
    // Covers missing, null and wrongly typed fields, sizes at or below zero or far too large, and
    // bad margins. In the row with left and right, each margin is smaller than the width, but 25 +
    // 20 leaves just 5 mm of the 50 mm, which is refused too.
    for (const char* args : {
             R"({})",
             R"({"paper": null})",
             R"({"paper": {"widthMm": 50}})",
             R"({"paper": {"widthMm": "50", "heightMm": 30}})",
             R"({"paper": {"widthMm": 0, "heightMm": 30}})",
             R"({"paper": {"widthMm": -50, "heightMm": 30}})",
             R"({"paper": {"widthMm": 5000, "heightMm": 30}})",
             R"({"paper": {"widthMm": 50, "heightMm": 30, "marginsMm": 3}})",
             R"({"paper": {"widthMm": 50, "heightMm": 30, "marginsMm": {"top": -1}}})",
             R"({"paper": {"widthMm": 50, "heightMm": 30, "marginsMm": {"left": 25, "right": 20}}})",
             R"({"paper": {"widthMm": 50, "heightMm": 30, "marginsMm": {"top": "x"}}})",
         }) {
        const PrintPaperRead read = readPrintPaper(nlohmann::json::parse(args));
        EXPECT_FALSE(read.ok) << args;
        EXPECT_FALSE(read.error.empty()) << args;
    }
}

}  // namespace
}  // namespace kawira
