// Memory of a process tree counted once per physical page: reads each
// process's resident pages from /proc/PID/pagemap (needs root for page frame
// numbers) and counts distinct frames, so shared libraries mapped by several
// processes of the tree count once.
//   unique_memory PID...   → prints bytes
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Range {
    uint64_t start, end;
};

// Mappings with resident pages only: the engine reserves huge address ranges
// that hold nothing and would take minutes to walk.
std::vector<Range> residentRanges(const std::string& pid) {
    std::vector<Range> ranges;
    std::ifstream smaps("/proc/" + pid + "/smaps");
    std::string line;
    Range current{0, 0};
    while (std::getline(smaps, line)) {
        uint64_t start = 0, end = 0;
        char dash = 0;
        std::istringstream header(line);
        if ((header >> std::hex >> start >> dash >> end) && dash == '-') {
            current = {start, end};
        } else if (line.rfind("Rss:", 0) == 0) {
            std::istringstream rss(line.substr(4));
            uint64_t kb = 0;
            rss >> kb;
            if (kb > 0) ranges.push_back(current);
        }
    }
    return ranges;
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    std::unordered_set<uint64_t> frames;
    std::vector<uint64_t> entries;
    for (int i = 1; i < argc; ++i) {
        const std::string pid = argv[i];
        FILE* pagemap = std::fopen(("/proc/" + pid + "/pagemap").c_str(), "rb");
        if (pagemap == nullptr) continue;
        for (const Range& range : residentRanges(pid)) {
            const uint64_t first = range.start / pageSize, count = (range.end - range.start) / pageSize;
            entries.resize(count);
            if (std::fseek(pagemap, static_cast<long>(first * 8), SEEK_SET) != 0) continue;
            const std::size_t read = std::fread(entries.data(), 8, count, pagemap);
            for (std::size_t p = 0; p < read; ++p) {
                const bool present = (entries[p] >> 63) & 1;
                const uint64_t frame = entries[p] & ((uint64_t{1} << 55) - 1);
                if (present && frame != 0) frames.insert(frame);
            }
        }
        std::fclose(pagemap);
    }
    std::cout << frames.size() * pageSize << "\n";
    return 0;
}
