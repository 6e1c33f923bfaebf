#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kawira::domain {

struct DdcEntry {
    std::string_view code;
    std::string_view name;
    std::string_view description;
};

// The ten main classes followed by the standard divisions and sections.
std::span<const DdcEntry> standard_ddc_classes();

// "813.5" -> "800"; empty when the code does not start with a digit.
std::string ddc_main_class(std::string_view ddc_code);

// Most specific standard name for a code: exact entry, then its division, then
// its main class; empty when none applies.
std::string ddc_class_name(std::string_view ddc_code);

}  // namespace kawira::domain
