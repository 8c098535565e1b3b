// The project dump and its comparison on the example project: stable text, identical projects
// without differences, one changed value as one line.
#include "example_copy.h"

#include "exchange/dump_diff.h"
#include "exchange/dump_sections.h"
#include "exchange/dump_sources.h"
#include "model/settings_record.h"
#include "organs/organ_placement.h"
#include "organs/organ_types.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace atelion {
namespace {

class ProjectDumpTest : public ::testing::Test
{
protected:
    // Every test below depends on the copy having opened.
    void SetUp() override { ASSERT_TRUE(example.opened.outcome.ok); }

    // The sidecars are always read from the copy on disk beside example.project, so for a reopened
    // or changed store only the store itself differs between dumps.
    ProjectDump dumpOf(const PageStore &store) const
    {
        const ProjectSidecars sidecars = readSidecars(store, example.project);
        return dumpProject(store, sidecars.sources());
    }

    test::ExampleCopy example;
};

TEST_F(ProjectDumpTest, namesSettingsOrgansAndAddressesAsTheEngineerWritesThem)
{
    const std::string text = renderDump(dumpOf(*example.store));
    // Each fragment must appear verbatim in the rendered text, covering settings, alarms, macro
    // lines, pictures, page names, organ fields and state texts.
    for (const char *expected : {
             "settings\n  panel model = 1\n",
             "  alarm 1 one = \"滚筒电机过载\"\n",
             "macro\n  line 1 = \"#每 100ms 计数, 满一分钟进位\"\n  line 2 = \"D200 = D200 + 1\"\n",
             "  picture 1 = \"tea-leaf.bmp\" .bmp 48x32 4662 bytes fnv1a64 ",
             "page 1\n  name = \"开机画面\"\n",
             "page 1 slot 0\n  type = Text (1)\n  left = 70\n",
             "  state 3 one = 2 \"乌龙茶\"\n",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Registers and bits carry their device name; no register number stands alone.
    const int page = 2;
    // Slots are found by organ type rather than fixed numbers, so the checks follow the example
    // even if its slot layout moves.
    const int reg = test::firstSlotOf(*example.store, page, organ::Register);
    const int lamp = test::firstSlotOf(*example.store, page, organ::Lamp);
    ASSERT_GE(reg, 0);
    ASSERT_GE(lamp, 0);
    // Finds the slot's section header, then the first "  name = " line after it, and returns that
    // line without its line break.
    const auto field = [&](int slot, const char *name) {
        const std::string head = "page 2 slot " + std::to_string(slot) + "\n";
        const std::size_t at = text.find(std::string("  ") + name + " = ", text.find(head));
        return text.substr(at, text.find('\n', at) - at);
    };
    // The register's field must read as D followed by the stored address, never as a bare number.
    EXPECT_EQ(field(reg, "register"),
              "  register = D" + std::to_string(example.store->get(page, col::OrganAddress, reg)));
    EXPECT_EQ(field(lamp, "bit").substr(0, 9), "  bit = M");
}

// "Y17" alone reads as decimal: the dump says the notation of an octal or hexadecimal device.
TEST(OrganDump, addressesSayTheirNotation)
{
    // Each case sets one organ's type, operand byte and address under a protocol's link devices,
    // and gives the text the named field must show.
    struct Case
    {
        const char *name;
        int protocol;
        int type;
        std::uint8_t operand;
        std::uint16_t address;
        const char *field;
        const char *expected;
    } cases[] = {
        {"FX2N output Y17", 0, organ::Lamp, 0x40, 17, "bit", "Y17 (octal)"},
        {"FX3U input X377", 9, organ::BitSwitch, 0x30, 377, "bit", "X377 (octal)"},
        {"FX3U word K4X20", 10, organ::Bar, 0x60, 20, "register", "K4X20 (octal)"},
        {"Q series input X1F", 5, organ::Lamp, 0x1F, 31, "bit", "X01F (hex)"},
        {"decimal M stays as it was", 0, organ::Lamp, 0x00, 17, "bit", "M17"},
        {"bit inside a word", 1, organ::Lamp, 0x2A, 10, "bit", "4X10.A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_unique<PageStore>();
        // InitPage makes page 1 usable before slot 0 is written; only the type, operand and
        // address are set, so everything else keeps the page's initial values.
        store->InitPage(1, "P");
        store->set(1, col::OrganType, 0, static_cast<std::uint8_t>(c.type));
        store->set(1, col::OrganOperand, 0, c.operand);
        store->set(1, col::OrganAddress, 0, c.address);
        DeviceLists lists;
        // Only link1 is filled, so operandDevices names operands from that protocol's device list
        // alone.
        lists.link1 = loadLinkDevices(protocolDbPath(), c.protocol);
        const DumpSection section = dump::organSection(*store, 1, 0, dump::operandDevices(&lists));
        const auto field = std::find_if(section.fields.begin(), section.fields.end(),
                                        [&](const DumpField &f) { return f.name == c.field; });
        ASSERT_NE(field, section.fields.end());
        EXPECT_EQ(field->value, c.expected);
    }
}

TEST_F(ProjectDumpTest, isTheSameAfterSavingAndOpeningAgain)
{
    const std::string before = renderDump(dumpOf(*example.store));
    // The reserved data returned by openProject is handed back to saveProject along with the
    // store.
    ASSERT_TRUE(saveProject(*example.store, example.project, example.opened.reserved).ok);
    PageStore reopened;
    ASSERT_TRUE(openProject(reopened, example.project).outcome.ok);
    // Both the rendered text and the field-by-field diff must show no change after the round trip.
    EXPECT_EQ(renderDump(dumpOf(reopened)), before);
    EXPECT_TRUE(diffDumps(dumpOf(*example.store), dumpOf(reopened)).empty());
}

TEST_F(ProjectDumpTest, eachChangeShowsAsItsOwnLine)
{
    const PageStore &original = *example.store;
    const int reg = test::firstSlotOf(original, 2, organ::Register);
    const int lamp = test::firstSlotOf(original, 2, organ::Lamp);
    const int text = test::firstSlotOf(original, 1, organ::Text);
    const std::string regKey = "page 2 slot " + std::to_string(reg);
    const std::string regAddress = std::to_string(original.get(2, col::OrganAddress, reg));
    struct Case
    {
        const char *name;
        std::function<void(PageStore &)> change;
        std::vector<std::string> lines;
        // Used when the new value's device name is not fixed: exactly one line must appear, and it
        // must start with this text.
        std::string onlyLineStart = {}; // instead of `lines` where the new value is the device's
    };
    const Case cases[] = {
        {"one register address",
         [&](PageStore &s) { s.set(2, col::OrganAddress, reg, std::uint16_t(4321)); },
         {regKey + ": register: D" + regAddress + " -> D4321"}},
        {"one lamp bit address",
         [&](PageStore &s) {
             // Moving the address by one keeps the same device, but its rendered name can change,
             // so this case is checked by prefix only.
             s.set(2, col::OrganAddress, lamp,
                   std::uint16_t(s.get(2, col::OrganAddress, lamp) + 1));
         },
         {},
         "page 2 slot " + std::to_string(lamp) + ": bit: M"},
        {"a column the type does not use",
         [&](PageStore &s) { s.set(1, col::OrganValueA, text, 777u); },
         {}},
        {"page name",
         [](PageStore &s) { s.setText(2, col::PageAttr, attr::Name, "Run"); },
         {"page 2: name: \"运行画面\" -> \"Run\""}},
        {"alarm text",
         [](PageStore &s) {
             s.setText(0, col::OrganText2, settings::FirstAlarmText, "Drum overload");
         },
         {"alarms: alarm 1 two: \"Drum motor overload\" -> \"Drum overload\""}},
        {"organ removed",
         [&](PageStore &s) { s.set(2, col::OrganType, lamp, std::uint8_t(0)); },
         {"- page 2 slot " + std::to_string(lamp) + ": Lamp (3)"}},
        {"page added", [](PageStore &s) { s.InitPage(9, "Extra"); }, {"+ page 9: \"Extra\""}},
    };
    const ProjectDump before = dumpOf(original);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageStore changed;
        // A fresh store receives the original's whole byte image, so each case changes only what
        // its lambda sets.
        std::copy(original.bytes().begin(), original.bytes().end(), changed.bytes().begin());
        c.change(changed);
        const std::vector<std::string> lines = diffDumps(before, dumpOf(changed));
        if (!c.onlyLineStart.empty()) {
            ASSERT_EQ(lines.size(), 1u);
            // rfind(prefix, 0) == 0 is a starts-with test.
            EXPECT_EQ(lines[0].rfind(c.onlyLineStart, 0), 0u) << lines[0];
        } else {
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST_F(ProjectDumpTest, anotherOrganTypeInASlotListsTheFieldsOfBoth)
{
    PageStore changed;
    std::copy(example.store->bytes().begin(), example.store->bytes().end(),
              changed.bytes().begin());
    const int text = test::firstSlotOf(changed, 1, organ::Text);
    // Only the type byte changes, so every other diff line comes from fields that one type lists
    // and the other does not.
    changed.set(1, col::OrganType, text, std::uint8_t(organ::FunctionKey));
    const std::vector<std::string> lines = diffDumps(dumpOf(*example.store), dumpOf(changed));
    const std::string key = "page 1 slot " + std::to_string(text) + ": ";
    ASSERT_FALSE(lines.empty());
    // The type change comes first, followed by fields; "(none)" stands on the side whose type does
    // not list that field.
    EXPECT_EQ(lines.front(), key + "type: Text (1) -> Function key (8)");
    EXPECT_NE(std::find(lines.begin(), lines.end(), key + "bit: M0 -> (none)"), lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string &l) {
                               // The jump target's new value is not fixed, so only the prefix is
                               // matched.
                               return l.rfind(key + "jump target: (none) -> ", 0) == 0;
                           }),
              lines.end());
}

// The scale used to show "line width" from its format word and the line "major ticks" and
// "direction": each shape lists the fields it uses, by their meaning.
TEST(OrganDump, shapesNameTheFieldsTheyUse)
{
    struct Case
    {
        const char *name;
        int type;
        std::vector<std::string> fields;
    };
    // The expected names come right after the six fields common to every organ, in this exact
    // order.
    const Case cases[] = {
        {"scale", organ::Scale, {"colour", "major ticks", "minor ticks", "direction", "flags"}},
        {"line", organ::Line, {"colour", "line width", "line direction"}},
    };
    const std::vector<std::string> common = {"type", "left", "top", "width", "height", "locked"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto store = std::make_unique<PageStore>();
        store->InitPage(1, "P");
        // placeOrgan puts the organ at (20, 20) using catalogue values and returns its slot, or
        // nothing if it could not place it.
        const std::optional<int> slot = placeOrgan(*store, 1, c.type, {20, 20});
        ASSERT_TRUE(slot.has_value());
        std::vector<std::string> names;
        // An empty device set is passed, since only field names are compared here and not their
        // values.
        for (const DumpField &field : dump::organSection(*store, 1, *slot, {}).fields) {
            names.push_back(field.name);
        }
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(names, expected);
    }
}

} // namespace
} // namespace atelion
