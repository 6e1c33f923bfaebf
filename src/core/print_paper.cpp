/*
 * Turns the JSON that comes with a print request into a checked paper size with margins, or into
 * an error text. The size is checked first, then each margin alone, then the room the margins
 * leave; the first failure returns an empty paper with its error.
 */
#include "core/print_paper.h"

#include <cmath>

namespace kawira {

namespace {

constexpr double kSmallestMm = 10;
constexpr double kLargestMm = 1000;

// A finite number in [low, high], or NaN.
double numberIn(const nlohmann::json& value, double low, double high) {
    if (!value.is_number()) return std::nan("");
    const double number = value.get<double>();
    return std::isfinite(number) && number >= low && number <= high ? number : std::nan("");
}

}  // namespace

PrintPaperRead readPrintPaper(const nlohmann::json& args) {
    if (!args.is_object() || !args.contains("paper") || !args["paper"].is_object()) {
        return {false, {}, "print: the paper is missing"};
    }
    const nlohmann::json& paper = args["paper"];
    PrintPaper read;
    // An absent key becomes a JSON null, which numberIn turns into NaN, so missing, non-numeric
    // and out-of-range sizes share one error.
    read.widthMm = numberIn(paper.value("widthMm", nlohmann::json()), kSmallestMm, kLargestMm);
    read.heightMm = numberIn(paper.value("heightMm", nlohmann::json()), kSmallestMm, kLargestMm);
    if (std::isnan(read.widthMm) || std::isnan(read.heightMm)) {
        return {false, {}, "print: the paper's size must be 10 to 1000 mm"};
    }
    if (paper.contains("marginsMm")) {
        const nlohmann::json& margins = paper["marginsMm"];
        if (!margins.is_object()) return {false, {}, "print: malformed margins"};
        double* sides[] = {&read.topMm, &read.rightMm, &read.bottomMm, &read.leftMm};
        const char* names[] = {"top", "right", "bottom", "left"};
        // An absent side counts as 0, but an explicit null is no number and is refused.
        for (int i = 0; i < 4; ++i) {
            *sides[i] = numberIn(margins.value(names[i], nlohmann::json(0)), 0, kLargestMm);
            if (std::isnan(*sides[i])) return {false, {}, std::string("print: malformed margin ") + names[i]};
        }
    }
    // On paper 210 wide, side margins of 100 and 100 leave 10 and pass; 101 and 100 leave 9 and
    // fail.
    if (read.widthMm - read.leftMm - read.rightMm < kSmallestMm ||
        read.heightMm - read.topMm - read.bottomMm < kSmallestMm) {
        return {false, {}, "print: the margins leave no room on the paper"};
    }
    return {true, read, {}};
}

bool isA4(const PrintPaper& paper) {
    // A width of 210.4 still matches, 210.5 does not.
    return std::abs(paper.widthMm - 210) < 0.5 && std::abs(paper.heightMm - 297) < 0.5;
}

}  // namespace kawira
