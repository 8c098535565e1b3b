// The project laid back from its compiled image: the columns the simulator and the drawing read.
#include "compiler/build_nx_data.h"
#include "image/image_decoder.h"
#include "macro/macro_table.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "platform/temp_dir.h"
#include "sim/core/dynamic_text_states.h"
#include "sim/core/image_project.h"
#include "sim/core/panel_simulator.h"
#include "tests/compiler/image_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace atelion::sim {
namespace {

using test::Organ;
using test::place;

// Fixture that fills page 3 of a source store, compiles it into an image, decodes that image and
// lays it into a second store, so the tests compare columns across the round trip.
class ImageProjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps the folders of parallel test processes apart; removing first clears
        // what an earlier run left behind.
        folder = TempDir() / ("sim-image-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        project = folder / "p.QV3";
        applyNewProjectSettings(*source, "1234");
        test::freshPage(*source, 3, "Three");
        // Page attributes 1 and 12 (10 + 2) are set to "7" and "9", and PagesAndSettingsComeBack
        // expects both back on the laid page.
        source->setText(3, col::PageAttr, 1, "7");
        source->setText(3, col::PageAttr, 10 + 2, "9");
        set(*source, settings::InitialPage, std::uint32_t{7});
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    ImageProject layBack()
    {
        // The project path goes to the compiler, so a macro table saved under it before this call
        // ends up in the image; TheMacroBlockComesBackAsTheProgram relies on that.
        const ImageBytes bytes = buildDeviceImage(*source, project).bytes;
        const DecodeResult decoded = decodeImage(std::span(bytes.begin(), bytes.size()));
        EXPECT_TRUE(decoded.ok()) << decoded.error.message;
        return layImageIntoStore(*decoded.image, *laid);
    }

    // The columns of `slot` in the source equal those of `laidSlot` laid back.
    template <typename... T> void expectSame(int slot, int laidSlot, Column<T>... columns)
    {
        // Compares one column between source page 3 and laid page kPage; the fold below applies it
        // to each column given, in order.
        const auto one = [&](auto c) {
            EXPECT_EQ(laid->get(kPage, c, laidSlot), source->get(3, c, slot))
                << "column at offset " << c.offset << ", slot " << slot;
        };
        (one(columns), ...);
    }

    // The source page is 3; the laid store is always read at 7, the value set in the page's first
    // attribute and the initial page.
    static constexpr int kPage = 7; // laid at the record of its number
    std::filesystem::path folder, project;
    std::unique_ptr<PageStore> source = std::make_unique<PageStore>();
    std::unique_ptr<PageStore> laid = std::make_unique<PageStore>();
};

TEST_F(ImageProjectTest, PagesAndSettingsComeBack)
{
    layBack();
    // The page is expected as record 7, which is the initial page set in SetUp.
    EXPECT_TRUE(laid->IsPageUsed(kPage));
    EXPECT_EQ(laid->pageAttr(kPage, 1), "7");
    EXPECT_EQ(laid->pageAttr(kPage, 12), "9");
    EXPECT_EQ(get(*laid, settings::InitialPage), 7u);
    // Only the low six bits of the panel model survive the image, so the source value is masked
    // with 0x3F before comparing.
    EXPECT_EQ(get(*laid, settings::PanelModel), get(*source, settings::PanelModel) & 0x3F);
    // The simulator opens on the initial page, so it starts at kPage.
    PanelSimulator panel(*laid, {}, {});
    EXPECT_EQ(panel.currentPage(), kPage);
}

TEST_F(ImageProjectTest, RegisterOrgansKeepWhatTheyNeedOnThePanel)
{
    // valueB -100 is stored as its unsigned 32-bit pattern, so the comparison shows whether the
    // sign survives.
    place(*source, 3, Organ{.type = organ::Register, .slot = 4, .left = 25, .top = 35, .width = 60,
                            .height = 20, .back = 0xFFFFFF, .front = 0x0000FF, .address = 1234,
                            .operand = OrganOperand::make(1, 1, false), .optionA = 1, .optionB = 1,
                            .optionC = 0, .optionD = 0x21, .valueA = 5000,
                            .valueB = static_cast<std::uint32_t>(-100), .paramA = 0x0502,
                            .format = 0x1100, .flags = 1, .paramB = 777});
    layBack();
    // The register placed in slot 4 is expected back in slot 0 of the laid page.
    expectSame(4, 0, col::OrganLeft, col::OrganTop, col::OrganWidth, col::OrganHeight,
               col::OrganAddress, col::OrganParamA, col::OrganFormat, col::OrganFlags,
               col::OrganParamB, col::OrganOperand, col::OrganOptionA, col::OrganOptionB,
               col::OrganOptionC, col::OrganOptionD, col::OrganValueA, col::OrganValueB,
               col::OrganBackCol, col::OrganFrontCol);
}

TEST_F(ImageProjectTest, BitOrgansFindTheirBitUnderEachAddressingRule)
{
    struct Case
    {
        int protocol;
        std::uint8_t operand;
    };
    // Protocol 4 packs word x 16 + bit for devices other than the first, protocol 7 word x 8.
    for (const Case c : {Case{0, OrganOperand::make(3, 1, false)}, Case{4, OrganOperand::make(3, 1, false)},
                         Case{7, OrganOperand::make(5, 2, true)}}) {
        set(*source, settings::Link1Protocol, static_cast<std::uint16_t>(c.protocol));
        // The source store is kept across iterations, so each pass overwrites slots 0 and 1 and
        // lays the page back again under the new Link 1 protocol.
        place(*source, 3, Organ{.type = organ::Lamp, .slot = 0, .width = 20, .height = 20,
                                .address = 10, .operand = c.operand, .optionB = 1, .optionD = 2,
                                .text1 = "off", .text2 = "on"});
        place(*source, 3, Organ{.type = organ::BitSwitch, .slot = 1, .width = 40, .height = 20,
                                .address = 12, .operand = c.operand, .optionA = 1, .optionB = 0,
                                .paramA = 5, .paramB = 3});
        layBack();
        // Operand must come back equal under each protocol, which is what shows the bit is found
        // under the protocol's packing.
        expectSame(0, 0, col::OrganAddress, col::OrganOperand, col::OrganOptionB, col::OrganOptionD);
        expectSame(1, 1, col::OrganAddress, col::OrganOperand, col::OrganParamA, col::OrganParamB,
                   col::OrganOptionA);
        // The lamp's "on" text is checked directly, as it is not among the columns compared above.
        EXPECT_EQ(laid->text(kPage, col::OrganText2, 0), "on");
    }
}

TEST_F(ImageProjectTest, FunctionKeysDynamicTextsTrendsBarsAndLines)
{
    place(*source, 3, Organ{.type = organ::FunctionKey, .slot = 0, .width = 40, .height = 20,
                            .valueB = 9, .flags = 4, .text1 = "go"});
    place(*source, 3, Organ{.type = organ::Trend, .slot = 1, .width = 100, .height = 60, .address = 40,
                            .operand = 1, .optionC = 1, .valueA = 1000, .valueB = 10, .paramA = 0x0304,
                            .format = 20, .flags = 5});
    place(*source, 3, Organ{.type = organ::Bar, .slot = 2, .width = 20, .height = 60, .address = 41,
                            .optionA = 1, .valueA = 100, .valueB = 0, .paramA = 42, .format = 0x0203});
    place(*source, 3, Organ{.type = organ::Line, .slot = 3, .left = 15, .top = 25, .width = 30,
                            .height = 40, .optionB = 1, .format = 2});
    place(*source, 3, Organ{.type = organ::DynamicText, .slot = 150, .width = 60, .height = 20,
                            .address = 50, .operand = 2, .optionA = 1, .flags = 0x0100});
    // The dynamic text's states are pool entries 1 and 2 of slot 150: "Stop0005" is expected back
    // as text "Stop" with value 5, and "Run" with value 1.
    source->setText(3, col::OrganTextPool, *PoolIndex(150, 1, 1), "Stop0005");
    source->setText(3, col::OrganTextPool, *PoolIndex(150, 1, 2), "Run");
    layBack();
    expectSame(0, 0, col::OrganFlags, col::OrganParamB, col::OrganValueB);
    expectSame(1, 1, col::OrganAddress, col::OrganParamA, col::OrganFormat, col::OrganFlags,
               col::OrganOperand, col::OrganOptionC, col::OrganValueA, col::OrganValueB);
    expectSame(2, 2, col::OrganAddress, col::OrganParamA, col::OrganFlags, col::OrganOptionA,
               col::OrganValueA, col::OrganValueB);
    // The bar's format 0x0203 comes back as 0x0200, only its high byte kept.
    EXPECT_EQ(laid->get(kPage, col::OrganFormat, 2), 0x0200) << "the image keeps the direction, not the pattern";
    expectSame(3, 3, col::OrganLeft, col::OrganTop, col::OrganWidth, col::OrganHeight,
               col::OrganOptionB);
    EXPECT_EQ(laid->organType(kPage, 150), organ::DynamicText) << "its states live with its slot";
    expectSame(150, 150, col::OrganAddress, col::OrganOperand, col::OrganOptionA, col::OrganFlags);
    const auto states = dynamicTextStates(*laid, kPage, 150);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].value, 5);
    EXPECT_EQ(states[0].languageOne, "Stop");
    EXPECT_EQ(states[1].value, 1);
    EXPECT_EQ(states[1].languageOne, "Run");
}

TEST_F(ImageProjectTest, DateAndTimeOrgansBecomeClockRegisters)
{
    // A date organ has no register of its own; the round trip turns it into register organs.
    place(*source, 3, Organ{.type = organ::Date, .slot = 0, .width = 120, .height = 24});
    layBack();
    std::vector<int> registers;
    // Scans every slot from 0 to kMaxOrganSlot, so the addresses are collected in slot order:
    // 5016, 5015, 5013.
    for (int s = 0; s <= kMaxOrganSlot; ++s) {
        if (laid->organType(kPage, s) == organ::Register) {
            registers.push_back(laid->get(kPage, col::OrganAddress, s));
        }
    }
    EXPECT_EQ(registers, (std::vector<int>{5016, 5015, 5013}));
}

TEST_F(ImageProjectTest, TheMacroBlockComesBackAsTheProgram)
{
    // Value-initialised, so every line but the first stays zero.
    MacroTable table{};
    table[0].code = macro_code::Add;
    table[0].bits = 1;
    table[0].a1t = 1;
    table[0].a1v = 10;
    table[0].a2t = 1;
    table[0].a2v = 11;
    table[0].a3v = 5;
    saveMacroTable(project, table);
    const ImageProject laidBack = layBack();
    // Only the one filled line comes back; kind 0x0D and a[2] = 5 (the third operand) are what the
    // reader gives for this Add.
    ASSERT_EQ(laidBack.macro.size(), 1u);
    EXPECT_EQ(laidBack.macro[0].code, macro_code::Add);
    EXPECT_EQ(laidBack.macro[0].kind, 0x0D);
    EXPECT_EQ(laidBack.macro[0].a[2], 5);
}

} // namespace
} // namespace atelion::sim
