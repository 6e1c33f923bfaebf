/*
 * Loads a member list file and picks the reader by the first bytes of its content, not by the file
 * name. The size is checked before the content is read, so an oversized file is not pulled into
 * memory.
 */
#include "admin/member_list_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "admin/csv_sheet.hpp"
#include "admin/xlsx_sheet.hpp"

namespace kawira::admin {

domain::Sheet read_member_list_file(const std::string& path) {
    // The error_code overload keeps file_size from throwing, so the message can be worded for the
    // operator.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("berkas " + path + " tidak dapat dibaca: " + error.message() + ".");
    if (size == 0) throw std::runtime_error("berkas " + path + " kosong.");
    if (size > kMaxMemberListBytes) {
        throw std::runtime_error("berkas " + path + " berukuran " +
                                 std::to_string((size + 1024 * 1024 - 1) / (1024 * 1024)) + " MB; paling besar " +
                                 std::to_string(kMaxMemberListBytes / (1024 * 1024)) +
                                 " MB. Simpan hanya lembar dan kolom daftar anggota, atau pisahkan per kelas.");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("berkas " + path + " tidak dapat dibuka.");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // These four bytes open a ZIP package, the container of an .xlsx.
    if (bytes.starts_with("PK\x03\x04")) return read_xlsx_sheet(bytes);
    if (bytes.starts_with("\xD0\xCF\x11\xE0")) {
        throw std::runtime_error("berkas " + path +
                                 " berformat Excel lama (.xls); simpan sebagai .xlsx atau CSV UTF-8.");
    }
    return read_csv_sheet(bytes);
}

}  // namespace kawira::admin
