// The configuration file "Atelion.ini": the document in memory, the program's preferences read
// from it, the [ports] mapping of the serial ports, and the rewrite at the end of a run. Any
// bytes give settings inside their ranges and a device for every port; every key reads back the
// same after the document is written out and read again, setting one key changes no other, and
// writing the preferences keeps the other sections and reads back as written.
#include "comm/port_mapping.h"
#include "model/ini_file.h"
#include "model/program_config.h"
#include "platform/file_io.h"
#include "tests/fuzz/fuzz_support.h"

#include <array>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace atelion;

struct Key
{
    const char *section;
    const char *name;
};

constexpr std::array<Key, 20> kKeys = {{
    {"configure", "GriddingColor"},
    {"configure", "GriX"},
    {"configure", "GriY"},
    {"configure", "ComPort"},
    {"configure", "DownMode"},
    {"configure", "Language"},
    {"configure", "N23"},
    {"configure", "N2"},
    {"configure", "AutoSavBakFun"},
    {"configure", "AutoSavBakInterval"},
    {"configure", "AutoTempBakFun"},
    {"configure", "LastFileOpenItem"},
    {"ports", "COM1"},
    {"ports", "COM2"},
    {"ports", "COM3"},
    {"ports", "COM4"},
    {"ports", "COM5"},
    {"ports", "COM6"},
    {"ports", "COM7"},
    {"ports", "COM8"},
}};

std::array<std::optional<std::string>, kKeys.size()> valuesOf(const IniFile &ini)
{
    std::array<std::optional<std::string>, kKeys.size()> values;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        values[i] = ini.value(kKeys[i].section, kKeys[i].name);
    }
    return values;
}

void checkDocument(std::string_view text)
{
    IniFile ini(text);
    const auto before = valuesOf(ini);
    FUZZ_CHECK(valuesOf(IniFile(ini.text())) == before);
    ini.setValue("configure", "GriX", "17");
    auto expected = before;
    expected[1] = "17";
    FUZZ_CHECK(valuesOf(ini) == expected);
    FUZZ_CHECK(valuesOf(IniFile(ini.text())) == expected);
}

void checkConfig(const ProgramConfig &c)
{
    FUZZ_CHECK(c.gridColour <= 0xFFFFFF);
    FUZZ_CHECK(c.gridX >= kMinGridSpacing && c.gridX <= kMaxGridSpacing);
    FUZZ_CHECK(c.gridY >= kMinGridSpacing && c.gridY <= kMaxGridSpacing);
    FUZZ_CHECK(c.comPort >= 0 && c.comPort < kPortCount);
    FUZZ_CHECK(c.autoSaveMinutes >= 1 && c.autoSaveMinutes <= kMaxAutoSaveMinutes);
}

std::array<std::string, kPortCount> devices()
{
    std::array<std::string, kPortCount> d;
    for (int n = 1; n <= kPortCount; ++n) {
        d[static_cast<std::size_t>(n - 1)] = comPortDevice(n);
        FUZZ_CHECK(!d[static_cast<std::size_t>(n - 1)].empty());
    }
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        fuzz::scratchDir();
        const std::filesystem::path path = programConfigPath();
        std::filesystem::create_directories(path.parent_path());
        return path;
    }();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    checkDocument(text);

    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
    const ConfigReadResult read = readProgramConfig(file, ProgramConfig{});
    FUZZ_CHECK(read.fileFound);
    checkConfig(read.config);
    const auto ports = devices();

    writeProgramConfig(file, read.config);
    FUZZ_CHECK(readProgramConfig(file, ProgramConfig{}).config == read.config);
    FUZZ_CHECK(devices() == ports);
    return 0;
}
