/*
 * Reads binary zone files (TZif) and tells which UTC offset, and so which local date, holds at an
 * instant. TimeZone::named checks the name, looks in a cache shared by the whole process, and
 * otherwise parses the file through Reader and read_header into a Rules object. Rules holds the
 * transition instants, a parallel list of the offsets they start, and the offset before the first
 * one. Zones of the same name share one Rules, which offset_at searches for date_at.
 */
#include "model/time_zone.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace kawira::domain {
namespace {

// An empty TZDIR counts as unset.
std::filesystem::path zone_directory() {
    const char* tzdir = std::getenv("TZDIR");
    return tzdir != nullptr && *tzdir != '\0' ? tzdir : "/usr/share/zoneinfo";
}

// A name as the zone database spells them ("Asia/Jakarta", "UTC", "Etc/GMT+7"),
// never a path that leaves the database's folder.
bool is_zone_name(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
               c == '-' || c == '+';
    });
}

// A cursor that moves forward over the file's bytes. Reading and skipping do not check bounds, so
// callers first ask has() about the whole stretch they are going to consume.
class Reader {
public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    bool has(std::size_t count) const { return position_ + count <= bytes_.size(); }
    void skip(std::size_t count) { position_ += count; }
    std::int64_t big_endian(std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[position_ + i]);
        position_ += width;
        // Narrowing to 32 bits first keeps the sign: FF FF FF FF becomes -1, not 4294967295.
        // Offsets west of UTC and instants before 1970 depend on it.
        if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return static_cast<std::int64_t>(value);
    }
    unsigned char byte() { return static_cast<unsigned char>(bytes_[position_++]); }
    std::string_view text(std::size_t at, std::size_t count) const {
        return std::string_view(bytes_).substr(at, count);
    }
    std::size_t position() const { return position_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

struct Counts {
    std::size_t isut, isstd, leap, time, type, chars;
};

// The header is 44 bytes: 4 of magic, 1 of version, 15 reserved and six 4-byte counts. A file
// without types is refused, because the initial offset is taken from the first type.
std::optional<Counts> read_header(Reader& reader, char& version) {
    if (!reader.has(44) || reader.text(reader.position(), 4) != "TZif") return std::nullopt;
    version = reader.text(reader.position() + 4, 1).front();
    reader.skip(20);
    Counts counts{};
    // The list follows the order of the counts in the file; reordering it would mix them up.
    for (std::size_t* count : {&counts.isut, &counts.isstd, &counts.leap, &counts.time, &counts.type, &counts.chars})
        *count = static_cast<std::size_t>(reader.big_endian(4));
    if (counts.type == 0) return std::nullopt;
    return counts;
}

}  // namespace

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (!is_zone_name(name)) return std::nullopt;
    // Zone files do not change while the service runs; each is read once.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Rules>, std::less<>> loaded;
    // Held while the file is read too, so two threads asking for a new zone do not both load it. A
    // failed load stores nothing, and the next call tries again.
    std::lock_guard lock(mutex);
    if (const auto found = loaded.find(name); found != loaded.end()) {
        TimeZone zone;
        zone.name_ = std::string(name);
        zone.rules_ = found->second;
        return zone;
    }
    std::ifstream file(zone_directory() / std::string(name), std::ios::binary);
    if (!file) return std::nullopt;
    Reader reader{std::string(std::istreambuf_iterator<char>(file), {})};
    char version = 0;
    auto counts = read_header(reader, version);
    if (!counts) return std::nullopt;
    std::size_t time_width = 4;
    // In the first block a transition takes 5 bytes (4-byte instant, 1-byte type index), a type 6
    // and a leap second 8. With 2 transitions, 3 types, 12 name characters and nothing else, 10 +
    // 18 + 12 = 40 bytes are skipped.
    if (version >= '2') {
        // The second block holds the same data with 64-bit instants.
        const std::size_t first_block =
            counts->time * 5 + counts->type * 6 + counts->chars + counts->leap * 8 + counts->isstd + counts->isut;
        if (!reader.has(first_block)) return std::nullopt;
        reader.skip(first_block);
        counts = read_header(reader, version);
        if (!counts) return std::nullopt;
        time_width = 8;
    }
    // This one check covers the three loops below, which read all instants, then all type indexes,
    // then all types.
    if (!reader.has(counts->time * (time_width + 1) + counts->type * 6)) return std::nullopt;
    std::vector<std::int64_t> transitions(counts->time);
    for (auto& instant : transitions) instant = reader.big_endian(time_width);
    std::vector<unsigned char> type_of(counts->time);
    for (auto& type : type_of) type = reader.byte();
    std::vector<std::int32_t> type_offsets(counts->type);
    for (auto& offset : type_offsets) {
        offset = static_cast<std::int32_t>(reader.big_endian(4));
        reader.skip(2);  // DST flag and abbreviation index
    }
    auto rules = std::make_shared<Rules>();
    rules->transitions = std::move(transitions);
    rules->initial_offset = type_offsets.front();
    for (const unsigned char type : type_of) {
        if (type >= type_offsets.size()) return std::nullopt;
        rules->offsets.push_back(type_offsets[type]);
    }
    // The map takes its own share of the rules here, before the pointer is moved into the zone.
    loaded.emplace(std::string(name), rules);
    TimeZone zone;
    zone.name_ = std::string(name);
    zone.rules_ = std::move(rules);
    return zone;
}

// After the last transition the zone keeps its last offset: the database's
// files list transitions up to 2037, and the zones of Indonesia have had none since 1964.
std::chrono::seconds TimeZone::offset_at(std::chrono::sys_seconds instant) const {
    const auto& transitions = rules_->transitions;
    // Finds the first transition later than the instant, so the one before it applies. With
    // transitions at 100 and 200, instant 100 already gets offsets[0], and 99 gets the initial
    // offset.
    const auto after = std::upper_bound(transitions.begin(), transitions.end(), instant.time_since_epoch().count());
    if (after == transitions.begin()) return std::chrono::seconds(rules_->initial_offset);
    return std::chrono::seconds(rules_->offsets[static_cast<std::size_t>(after - transitions.begin() - 1)]);
}

std::chrono::sys_days TimeZone::date_at(std::chrono::sys_seconds instant) const {
    // The offset is added before cutting to days: 18:00 UTC at +7 hours is 01:00 on the next date.
    // Flooring, unlike truncation, also gives the right day before 1970.
    return std::chrono::floor<std::chrono::days>(instant + offset_at(instant));
}

}  // namespace kawira::domain
