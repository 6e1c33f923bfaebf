// Build step: packs PNG images into one Windows icon file, each stored as PNG.
//   pack_ico <output.ico> <image.png>...
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Low byte first, as the icon format requires: 0x0120 is written as 20 01.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// PNG stores sizes high byte first, so 00 00 01 00 gives 256. The unsigned char cast stops bytes
// from 0x80 up being sign-extended over the others. The caller must ensure at + 4 bytes exist.
uint32_t bigEndian32(const std::string& s, std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: pack_ico <output.ico> <image.png>...\n";
        return 2;
    }
    std::vector<std::string> images;
    // Every input is read and checked before the output is opened, so a bad image leaves an
    // existing icon untouched.
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Width and height end at byte 24, so this length makes the later reads at 16 and 20
        // valid. A file that cannot be opened reads as empty and is rejected here too.
        if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) {
            std::cerr << "pack_ico: " << argv[i] << " is not a PNG file\n";
            return 1;
        }
        images.push_back(std::move(png));
    }
    std::string out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, static_cast<uint16_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: 38 for two
    // images. If the first holds 1000 bytes, the second starts at 1038.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const std::string& png : images) {
        const uint32_t width = bigEndian32(png, 16), height = bigEndian32(png, 20);
        out.push_back(static_cast<char>(width >= 256 ? 0 : width));  // 0 means 256
        out.push_back(static_cast<char>(height >= 256 ? 0 : height));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // colour planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<uint32_t>(png.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(png.size());
    }
    // Must keep the order of the entries, or their offsets point at the wrong image.
    for (const std::string& png : images) out += png;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out;
    return file ? 0 : 1;
}
