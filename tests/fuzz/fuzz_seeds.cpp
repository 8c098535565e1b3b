// Writes a small seed corpus for the fuzz targets: fuzz_seeds DIR makes DIR/mac, DIR/bmp, DIR/jpeg.
#include "macro/mac_file.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace atelion;
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (const char *sub : {"mac", "bmp", "jpeg"}) {
        std::filesystem::create_directories(dir / sub);
    }
    MacroTable table;
    table[0] = {1, 3, 1, 10, 1, 11, 0, 5, ""};
    table[1] = {25, 0, 0, 2, 0, 0, 0, 0, ""};
    table[3] = {26, 0, 0, 2, 0, 0, 0, 0, ""};
    table[4] = {34, 0, 0, 0, 0, 0, 0, 0, "comment"};
    writeFileAtomic(dir / "mac/program.Mac", encodeMacFile(table));
    writeFileAtomic(dir / "mac/empty.Mac", encodeMacFile(MacroTable{}));

    const int sizes[][2] = {{1, 1}, {7, 3}, {16, 16}, {33, 9}};
    for (const auto &s : sizes) {
        RgbImage image{s[0], s[1], {}};
        for (int i = 0; i < s[0] * s[1] * 3; ++i) {
            image.rgb.push_back(static_cast<std::uint8_t>(i * 37));
        }
        const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]);
        writeFileAtomic(dir / "bmp" / (name + ".bmp"), encodeBmp(image));
        writeFileAtomic(dir / "jpeg" / (name + ".jpg"), encodeJpeg(image, 75));
    }
    return 0;
}
