/*
 * Builds each report table as one CSV string: the byte-order mark, a fixed heading, then one row
 * per element in the order the caller gave. An empty vector yields the mark and heading alone.
 */
#include "model/report_csv.hpp"

#include "model/catalogue_csv.hpp"

namespace kawira::domain {
namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string report_days_csv(const std::vector<CirculationDay>& days) {
    std::string csv = std::string(kByteOrderMark) + "Tanggal,Peminjaman,Pengembalian\r\n";
    for (const CirculationDay& day : days) {
        // Counts skip csv_cell, since a whole number holds no comma, quote or line break.
        csv += csv_cell(day.date) + "," + std::to_string(day.loans) + "," + std::to_string(day.returns) + "\r\n";
    }
    return csv;
}

std::string report_classes_csv(const std::vector<ClassLoans>& classes) {
    std::string csv = std::string(kByteOrderMark) + "Kelas DDC,Nama Kelas,Peminjaman\r\n";
    for (const ClassLoans& entry : classes) {
        csv += csv_cell(std::string(entry.main_class)) + "," + csv_cell(std::string(entry.name)) + "," +
               std::to_string(entry.loans) + "\r\n";
    }
    return csv;
}

}  // namespace kawira::domain
