// Writes a small seed corpus for every fuzz target: fuzz_seeds DIR makes one folder per target,
// named after it without "fuzz_" (DIR/mac_file, DIR/bmp, ..., DIR/firmware_session).
#include "compiler/build_nx_data.h"
#include "compiler/device_image.h"
#include "macro/mac_file.h"
#include "macro/macro_table.h"
#include "model/language_file.h"
#include "model/page_store.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "tests/fuzz/fuzzed_project.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace atelion;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void put(const fs::path &file, const Bytes &bytes)
{
    // Goes through writeFileAtomic, so each seed file is written as a whole.
    writeFileAtomic(file, bytes);
}

// Copies the characters byte for byte, so text seeds keep any raw high bytes unchanged.
void put(const fs::path &file, const std::string &text)
{
    put(file, Bytes(text.begin(), text.end()));
}

void macSeeds(const fs::path &dir)
{
    MacroTable table;
    table[0] = {1, 3, 1, 10, 1, 11, 0, 5, ""};
    table[1] = {25, 0, 0, 2, 0, 0, 0, 0, ""};
    table[3] = {26, 0, 0, 2, 0, 0, 0, 0, ""};
    table[4] = {34, 0, 0, 0, 0, 0, 0, 0, "comment"};
    put(dir / "program.Mac", encodeMacFile(table));
    put(dir / "empty.Mac", encodeMacFile(MacroTable{}));
}

// Byte i is i * 37 cut to eight bits, e.g. i = 7 gives 259 and so 3, filling width * height * 3
// bytes.
RgbImage patternImage(int width, int height)
{
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height * 3; ++i) {
        image.rgb.push_back(static_cast<std::uint8_t>(i * 37));
    }
    return image;
}

// Each size becomes one file per codec, named like "7x3.bmp" or "7x3.jpg".
constexpr int kImageSizes[][2] = {{1, 1}, {7, 3}, {16, 16}, {33, 9}};

void bmpSeeds(const fs::path &dir)
{
    for (const auto &s : kImageSizes) {
        const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]);
        put(dir / (name + ".bmp"), encodeBmp(patternImage(s[0], s[1])));
    }
}

void jpegSeeds(const fs::path &dir)
{
    for (const auto &s : kImageSizes) {
        const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]);
        put(dir / (name + ".jpg"), encodeJpeg(patternImage(s[0], s[1]), 75));
    }
}

// Uses the real saver on a temporary file and returns the bytes exactly as they lie on disk,
// removing the file afterwards.
Bytes savedNewProject(const fs::path &dir)
{
    PageStore store;
    newProject(store, "1234");
    const fs::path file = dir / "new.QV3.tmp";
    saveProject(store, file, {});
    Bytes bytes = readFile(file);
    fs::remove(file);
    return bytes;
}

// Little-endian, low byte first: 300 gives {44, 1}.
Bytes u16(unsigned v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

// Records 0..2 with an organ of every catalogue type on page 1 and a second page.
Bytes organsOnPages()
{
    using fuzz::FuzzedProject;
    Bytes input = FuzzedProject::header(3);
    int slot = 0;
    for (const OrganTypeRow &t : creatableOrganRows()) {
        // Types that own pool entries go at kFirstPoolSlot plus the running count; all others take
        // the count itself as their slot.
        const int s = ownsPoolEntries(t.code) ? kFirstPoolSlot + slot : slot;
        FuzzedProject::patch(input, 1, FuzzedProject::fieldOf(col::OrganType.offset), s,
                             Bytes{static_cast<std::uint8_t>(t.code)});
        FuzzedProject::patch(input, 1, FuzzedProject::fieldOf(col::OrganLeft.offset), s,
                             u16(10 + slot));
        FuzzedProject::patch(input, 1, FuzzedProject::fieldOf(col::OrganWidth.offset), s,
                             u16(t.defaultSize.width));
        FuzzedProject::patch(input, 1, FuzzedProject::fieldOf(col::OrganHeight.offset), s,
                             u16(t.defaultSize.height));
        FuzzedProject::patch(input, 1, FuzzedProject::fieldOf(col::OrganAddress.offset), s,
                             u16(slot));
        // A count byte of 3 followed by three characters, the same form as the page name
        // "\x07Window2" below.
        FuzzedProject::patch(input, 1, FuzzedProject::fieldOf(col::OrganText1.offset), s,
                             Bytes{3, 'a', 'b', 'c'});
        ++slot;
    }
    const std::string page2 = "\x07Window2";
    FuzzedProject::patch(input, 2, FuzzedProject::fieldOf(col::PageAttr.offset), attr::Name,
                         Bytes(page2.begin(), page2.end()));
    FuzzedProject::patch(input, 2, FuzzedProject::fieldOf(col::PageAttr.offset), attr::UseMark,
                         Bytes{3, 'U', 's', 'e'});
    return input;
}

void projectFileSeeds(const fs::path &dir)
{
    // The project file target reads its first byte as a selector: an even value means the rest is
    // a file as on disk, an odd value means it is records to be framed.
    Bytes asFile{0};
    const Bytes saved = savedNewProject(dir);
    asFile.insert(asFile.end(), saved.begin(), saved.end());
    put(dir / "saved-new-project", asFile);
    // Only the selector, with no records, so the frame is built from empty input.
    put(dir / "new-project-records", Bytes{1});
    Bytes organs{1};
    const Bytes records = organsOnPages();
    organs.insert(organs.end(), records.begin(), records.end());
    put(dir / "organs-on-two-pages", organs);
}

void projectCompileSeeds(const fs::path &dir)
{
    // The compile target has no selector byte, so its seeds are the records alone.
    put(dir / "new-project", Bytes{});
    put(dir / "organs-on-two-pages", organsOnPages());
}

// The download image of the project that the records describe (see organsOnPages).
Bytes compiledImage(const fs::path &dir, const Bytes &records)
{
    PageStore store;
    fuzz::FuzzedProject project;
    const fs::path file = dir / "seed.QV3";
    openProjectBytes(store, project.frame(records), file.string());
    const ImageBuild build = buildDeviceImage(store, file);
    // Removes the macro and picture database files named after the project file, so only the seeds
    // remain in the folder.
    fs::remove(macroDbPathFor(file));
    fs::remove(pictureDbPathFor(file));
    return Bytes(build.bytes.begin(), build.bytes.end());
}

void imageSeeds(const fs::path &dir)
{
    const Bytes plain = compiledImage(dir, fuzz::FuzzedProject::header(2));
    put(dir / "new-project.bin", plain);
    // The compiler wants a page number on every used page.
    Bytes organs = organsOnPages();
    // Split into two literals because "\x012" would read as one hex escape, 0x12, instead of a
    // count byte followed by '2'.
    const std::string number = "\x01" "2";
    fuzz::FuzzedProject::patch(organs, 2, fuzz::FuzzedProject::fieldOf(col::PageAttr.offset),
                               attr::Number, Bytes(number.begin(), number.end()));
    put(dir / "organs-on-two-pages.bin", compiledImage(dir, organs));
    // Two macro lines and a 2 x 2 picture in place of the empty picture table.
    Bytes extras = plain;
    const Bytes marker = {0x16, 0xE9, 2, 2, 0xE9, 0x16, 1, 3, 10, 0, 11, 0, 5, 0, 25, 0, 2, 0};
    // Copies the fixed bytes over the image at the offset image::MacroMarker.
    std::copy(marker.begin(), marker.end(), extras.begin() + image::MacroMarker);
    // Reads bytes 0 to 2 as a little-endian offset, e.g. 0x10, 0x02, 0x00 gives 528; cutting the
    // image there lets the appended bytes take the place of the picture table.
    const std::size_t pictures = extras[0] | (extras[1] << 8) | (extras[2] << 16);
    extras.resize(pictures);
    for (const std::uint8_t b : {1, 2, 0, 2, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}) {
        extras.push_back(b);
    }
    put(dir / "macro-and-picture.bin", extras);
}

void languageSeeds(const fs::path &dir)
{
    // Starts with the UTF-8 byte order mark, and holds a list value with literal "\n" separators
    // and elements indexed both with [ ] and with ( ).
    put(dir / "utf8", std::string("\xEF\xBB\xBF"
                                  "MainFrm.FileNewItem.Caption=新建(&N)\r\n"
                                  "SystemSetFor.ComboBox6.Items.Text=9600\\n19200\\n\r\n"
                                  "MainFrm.TreeView1.Items[2].Text=页\r\n"
                                  "ForStart.Label(3).Caption=x\r\n"));
    // Has a line without '=' and a value of blanks only, cases that the reader must never pass on
    // as lines.
    put(dir / "gbk",
        std::string("MainFrm.Caption=\xCE\xC4\xBC\xFE\nno equals sign\nA.B.Hint=  \n"));
    for (const char *name : {kChineseLanguageFile, kEnglishLanguageFile}) {
        // Adds the shipped language files, read from the directory that ATELION_LANGUAGE_DIR
        // names.
        put(dir / name, readFile(fs::path(ATELION_LANGUAGE_DIR) / name));
    }
}

void configSeeds(const fs::path &dir)
{
    put(dir / "written",
        std::string("[configure]\r\nGriddingColor=12632256\r\nGriX=32\r\nGriY=16\r\n"
                    "ComPort=0\r\nDownMode=0\r\nLanguage=1\r\nN23=0\r\nN2=1\r\n"
                    "AutoSavBakFun=1\r\nAutoSavBakInterval=5\r\n"
                    "AutoTempBakFun=0\r\nLastFileOpenItem=&1 /p/a.QV3\r\n"));
    // A comment line, a lowercase key with spaces around '=', a section name in different case,
    // and GriX=0 and ComPort=9, values the reader has to bring within the ranges checked by the
    // config target.
    put(dir / "ports", std::string("; serial ports\n[ports]\nCOM1=/dev/ttyUSB0\ncom3 = /dev/ttyS2\n"
                                   "[Configure]\nGriX=0\nComPort=9\n"));
}

// The protocol database and the sessions read their input as a stream of choices; any bytes
// are a start, and an empty input is the plain case (a clean line, an ordinary database).
void streamSeeds(const fs::path &dir)
{
    put(dir / "empty", Bytes{});
    Bytes ramp;
    for (int i = 0; i < 64; ++i) {
        ramp.push_back(static_cast<std::uint8_t>(i * 5));
    }
    put(dir / "ramp", ramp);
    // A long run of a single value, set against the ramp's spread of values.
    put(dir / "faults", Bytes(48, 0xF0));
}

// Keys match the target names without "fuzz_"; the three stream-driven targets share one set of
// seeds.
const std::vector<std::pair<const char *, std::function<void(const fs::path &)>>> kSeeds = {
    {"mac_file", macSeeds},
    {"bmp", bmpSeeds},
    {"jpeg", jpegSeeds},
    {"project_file", projectFileSeeds},
    {"project_compile", projectCompileSeeds},
    {"language_file", languageSeeds},
    {"config", configSeeds},
    {"protocol_db", streamSeeds},
    {"download_session", streamSeeds},
    {"firmware_session", streamSeeds},
    {"image_decoder", imageSeeds},
};

} // namespace

int main(int argc, char **argv)
{
    // Exactly one argument, the root folder; anything else prints usage and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fuzz_seeds DIR\n");
        return 2;
    }
    for (const auto &[name, write] : kSeeds) {
        const fs::path dir = fs::path(argv[1]) / name;
        // create_directories accepts folders that already exist, so reruns overwrite the seeds in
        // place.
        fs::create_directories(dir);
        write(dir);
    }
    return 0;
}
