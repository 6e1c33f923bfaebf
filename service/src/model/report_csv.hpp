#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/figures.hpp"

namespace kawira::domain {

// A report's tables as CSV for spreadsheet programs, as the catalogue's:
// UTF-8 with a byte-order mark, CRLF line ends.

struct ClassLoans {
    std::string_view main_class;  // "000"…"900"
    std::string_view name;
    std::int64_t loans = 0;
};

// "Tanggal,Peminjaman,Pengembalian": one row per day, oldest first.
std::string report_days_csv(const std::vector<CirculationDay>& days);
// "Kelas DDC,Nama Kelas,Peminjaman": one row per main class.
std::string report_classes_csv(const std::vector<ClassLoans>& classes);

}  // namespace kawira::domain
