#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kawira {

// The paper a page asks the host to print on. The web view does not apply the page's own
// CSS @page size, so the page names its paper with the request and the host sets it up.
struct PrintPaper {
    double widthMm = 0;
    double heightMm = 0;
    double topMm = 0, rightMm = 0, bottomMm = 0, leftMm = 0;
};

struct PrintPaperRead {
    bool ok = false;
    PrintPaper paper;   // when ok
    std::string error;  // when not
};

// Reads `args.paper` = {widthMm, heightMm, marginsMm: {top, right, bottom, left}} (margins
// optional, 0 when absent). Sizes are 10 to 1000 mm; margins at least 0 and leave at least
// 10 mm of the page to print on in each direction.
PrintPaperRead readPrintPaper(const nlohmann::json& args);

// Whether `paper` is ISO A4 (portrait), which printers know by name.
bool isA4(const PrintPaper& paper);

}  // namespace kawira
