// Compile, then decode: every organ field the compiler writes comes back, for random projects
// (fixed seed) and for the bundled example. The expected values are worked out from the page
// store with the record formulas, independently of the compiler's tables.
#include "compiler/build_nx_data.h"
#include "compiler/device_image.h"
#include "image/image_decoder.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_placement.h"
#include "organs/organ_types.h"
#include "platform/data_dir.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace atelion {
namespace {

using Names = std::vector<std::string>;

// The value fields of each record type in record order (texts, slot id and geometry apart).
const std::map<int, Names> kValueNames = {
    {organ::Text, {"format", "backColour", "frontColour"}},
    {organ::Register,
     {"format", "backColour", "frontColour", "address", "packed", "valueA", "valueB"}},
    {organ::Lamp, {"backColour", "frontColour", "packed"}},
    {organ::Trend, {"backColour", "frontColour", "address", "packed", "valueA", "valueB", "flags"}},
    {organ::Bar, {"backColour", "frontColour", "packed", "valueA", "valueB", "paramA", "flags"}},
    {organ::Picture, {"paramBLow", "packed"}},
    {organ::DynamicText, {"format", "backColour", "frontColour", "address", "dynamicFlags"}},
    {organ::FunctionKey,
     {"format", "backColour", "frontColour", "flagsLow", "valueBLow", "paramBLow"}},
    {organ::AsciiChinese, {"format", "backColour", "frontColour", "address", "operand", "device"}},
    {organ::Rectangle, {"frontColour", "packed", "valueB", "address"}},
    {organ::Ellipse, {"frontColour", "packed", "valueB", "address"}},
    {organ::Scale, {"frontColour", "packed"}},
    {organ::Line, {"x1", "y1", "x2", "y2", "formatLow", "frontColour"}},
    {organ::BitSwitch, {"format", "backColour", "frontColour", "packed"}},
};

// Text fields and the default that replaces an empty one ("" = none).
struct TextRule
{
    const char *name;
    // Column in the page store that holds this text for the organ's slot.
    TextColumn column;
    // Expected decoded text whenever the stored text is empty; expectOrgan uses it in place of the
    // stored value.
    const char *defaultGbk;
};
// Types absent from this map must decode with no texts at all. Each vector is in the order the
// decoder lists the texts, because expectOrgan pairs them by index.
const std::map<int, std::vector<TextRule>> kTextRules = {
    {organ::Text, {{"text1", col::OrganText1, "\xD6\xD0"}, {"text2", col::OrganText2, "EN"}}},
    {organ::Lamp, {{"text1", col::OrganText1, ""}, {"text2", col::OrganText2, ""}}},
    {organ::FunctionKey, {{"text1", col::OrganText1, "\xBC\xFC"}, {"text2", col::OrganText2, "K"}}},
    {organ::BitSwitch,
     {{"text1", col::OrganText1, "F"}, {"shortText1", col::OrganShortText1, "K"}}},
};

// The organ's attributes as stored.
struct Attrs
{
    // slotId is no stored column but the one-based slot number, which several packed words
    // include.
    std::uint32_t address, operand, optionA, optionB, optionC, optionD, valueA, valueB, paramA,
        format, flags, paramB, back, front, slotId;
};

// Reads every attribute column of one slot. The slot is zero-based, so slot 0 gives slotId 1.
Attrs attrsOf(const PageStore &s, int page, int slot)
{
    return {s.get(page, col::OrganAddress, slot), s.get(page, col::OrganOperand, slot),
            s.get(page, col::OrganOptionA, slot), s.get(page, col::OrganOptionB, slot),
            s.get(page, col::OrganOptionC, slot), s.get(page, col::OrganOptionD, slot),
            s.get(page, col::OrganValueA, slot),  s.get(page, col::OrganValueB, slot),
            s.get(page, col::OrganParamA, slot),  s.get(page, col::OrganFormat, slot),
            s.get(page, col::OrganFlags, slot),   s.get(page, col::OrganParamB, slot),
            s.get(page, col::OrganBackCol, slot), s.get(page, col::OrganFrontCol, slot),
            static_cast<std::uint32_t>(slot + 1)};
}

// Turns a word address and bit into a bit address for protocols that address bits. Operand bits
// 4..6 give the kind d and bits 0..3 the bit b. Example: address 10, operand 0x13 gives d=1, b=3,
// so protocol 4 yields 10*16+3=163 and protocol 7 yields 10*8+3=83. With d=0 the plain address is
// kept.
std::uint32_t bitAddressOf(int protocol, const Attrs &a)
{
    const std::uint32_t d = (a.operand >> 4) & 7;
    const std::uint32_t b = a.operand & 0x0F;
    // Protocols 4 and 6 count 16 bits per word; protocol 6 only for kinds 1 and 2.
    if ((protocol == 4 && d != 0) || (protocol == 6 && (d == 1 || d == 2))) {
        return a.address * 16 + b;
    }
    // Protocol 7 counts 8 bits per word and takes only the low three operand bits.
    if (protocol == 7 && d != 0) {
        return a.address * 8 + (a.operand & 7);
    }
    return a.address;
}

// The packed word of each type, summed modulo 2^32 as the panel expects.
std::uint32_t packedOf(int type, int protocol, const Attrs &a)
{
    // Only the Lamp, Picture and BitSwitch words use the bit address.
    const std::uint32_t ba = bitAddressOf(protocol, a);
    switch (type) {
    case organ::Register:
        // Each term is multiplied into its bit position and added, so oversized fields spill into
        // higher bits and wrap. Example: operand 0x85, optionA 1, all else 0: 5 + 2 + 1*0x20000000
        // + 8*0x40000000, where the last term wraps to 0, giving 0x20000007.
        return (a.operand & 0x0F) + a.optionA * 2 + a.optionC * 4 + a.optionB * 8 +
               (a.paramA >> 8) * 0x10 + (a.paramA & 0x0F) * 0x100 + (a.optionD >> 4) * 0x1000 +
               (a.optionD & 0x0F) * 0x4000 + (a.flags & 1) * 0x8000 + a.paramB * 0x10000 +
               (a.operand >> 7) * 0x20000000u + (a.operand >> 4) * 0x40000000u +
               (a.flags & 2) * 0x40000000u;
    case organ::Lamp:
        return ba + (a.operand & 0x0F) * 0x10000 + (a.operand >> 7) * 0x100000 +
               ((a.operand >> 4) & 7) * 0x200000 + a.optionB * 0x800000 + a.optionD * 0x1000000;
    case organ::Trend: // sample count and mark format pulled into the trend dialog's ranges
        // Example: format 70 counts as 63 and format 1 as 2; optionD 5 counts as 2.
        return a.operand + (a.paramA >> 8) * 2 + (a.paramA & 0x1F) * 0x40 +
               std::clamp<std::uint32_t>(a.format, 2, 63) * 0x800 + a.optionC * 0x20000 +
               a.optionA * 0x40000 + a.paramB * 0x80000 +
               std::min<std::uint32_t>(a.optionD, 2) * 0x200000 + a.slotId * 0x1000000;
    case organ::Bar:
        // Only the high byte of the format enters, at bit 19.
        return a.address + a.operand * 0x10000 + a.optionA * 0x20000 + a.optionC * 0x40000 +
               (a.format >> 8) * 0x80000 + a.slotId * 0x1000000;
    case organ::Picture:
        return ba + (a.operand & 0x0F) * 0x10000 + (a.operand >> 7) * 0x100000 +
               ((a.operand >> 4) & 7) * 0x200000 + a.optionB * 0x800000 + a.slotId * 0x1000000;
    case organ::Rectangle:
    case organ::Ellipse:
        // The two types share one formula; only the Rectangle word adds 0x10000000.
        return a.optionA + a.optionB * 2 + a.optionC * 4 + a.flags * 8 + a.valueA * 0x10 +
               a.slotId * 0x100000 + (type == organ::Rectangle ? 0x10000000u : 0) +
               a.paramB * 0x20000000u;
    case organ::Scale:
        // Scale has no bit address; the plain address sits at bit 4 and the operand at bit 12.
        return a.paramA + a.address * 0x10 + a.operand * 0x1000 + a.flags * 0x100000 +
               a.slotId * 0x200000;
    case organ::BitSwitch:
        // optionA lands in the top bit; larger values wrap away above bit 31.
        return ba + (a.operand & 0x0F) * 0x10000 + a.paramB * 0x100000 + a.optionB * 0x400000 +
               a.paramA * 0x800000 + (a.operand >> 7) * 0x10000000u +
               (a.operand >> 4) * 0x20000000u + a.optionA * 0x80000000u;
    default:
        // ADD_FAILURE is non-fatal, so the caller goes on comparing against 0.
        ADD_FAILURE() << "no packed word in type " << type;
        return 0;
    }
}

std::uint32_t expectedValue(const std::string &name, int type, int protocol, const Attrs &a)
{
    // Built per call from this organ's attributes. Colours are expected after Rgb565 conversion of
    // the stored value.
    const std::map<std::string, std::uint32_t> plain = {
        {"format", a.format},
        {"formatLow", a.format & 0xFF},
        {"backColour", Rgb565(a.back)},
        {"frontColour", Rgb565(a.front)},
        {"address", a.address},
        {"valueA", a.valueA},
        {"valueB",
         type == organ::Rectangle || type == organ::Ellipse ? a.valueB & 0xFFFF : a.valueB},
        {"valueBLow", a.valueB & 0xFF},
        {"paramA", a.paramA},
        {"paramBLow", a.paramB & 0xFF},
        {"flags", a.flags},
        {"flagsLow", a.flags & 0xFF},
        {"operand", a.operand},
        {"device", (a.flags >> 8) & 0x0F},
        {"dynamicFlags", (a.optionA != 0 ? 1u : 0u) | (a.optionB != 0 ? 2u : 0u) |
                             ((a.flags & 3) << 2) | (((a.flags >> 8) & 0x0F) << 4)},
    };
    // The packed word depends on type and protocol, so it is worked out apart from the plain map.
    if (name == "packed") {
        return packedOf(type, protocol, a);
    }
    const auto it = plain.find(name);
    // Any field name outside the table counts as a failure.
    if (it == plain.end()) {
        ADD_FAILURE() << "unexpected field " << name;
        return 0;
    }
    return it->second;
}

// Records of these types carry slot+1; every other type must decode slotId 0.
bool hasSlotId(int type)
{
    return type == organ::Register || type == organ::Lamp || type == organ::DynamicText ||
           type == organ::FunctionKey || type == organ::AsciiChinese || type == organ::BitSwitch;
}

// The states of a dynamic text as the panel gets them: empty texts replaced, a trailing four-digit
// hexadecimal number taken off (list one keeps its low byte as the value).
std::vector<DecodedState> expectedStates(const PageStore &s, int page, int slot, int list)
{
    std::vector<DecodedState> states;
    // The operand holds the state count, capped at the slot's pool list size. Example: list size
    // 8, operand 11 gives 8 states.
    const int count = std::min<int>(s.get(page, col::OrganOperand, slot), poolListSize(slot));
    for (int i = 0; i < count; ++i) {
        // States are one-based in the pool, hence i+1.
        std::string text(s.text(page, col::OrganTextPool, *PoolIndex(slot, list, i + 1)));
        auto value = static_cast<std::uint8_t>(i);
        // An empty state becomes a list-dependent prefix plus its index; for example, state 3 of
        // list 2 becomes "N3".
        if (text.empty()) {
            text = (list == 1 ? "\xBF\xD5" : "N") + std::to_string(i);
        } else if (text.size() >= 4 &&
                   text.find_first_not_of("0123456789ABCDEFabcdef", text.size() - 4) ==
                       std::string::npos) {
            if (list == 1) {
                value = static_cast<std::uint8_t>(
                    std::stoul(text.substr(text.size() - 4), nullptr, 16));
            }
            text.resize(text.size() - 4);
        }
        states.push_back({value, text});
    }
    return states;
}

// Records a date or time organ expands into after its frame.
int expansionRecords(int type, int layout)
{
    // Date layouts 0..2 add four records; any other layout adds none.
    if (type == organ::Date) {
        return layout <= 2 ? 4 : 0;
    }
    // Every non-Date type is treated as a time organ here. Layouts 0 and 2 add three records,
    // layout 1 adds four, others none.
    return layout == 0 || layout == 2 ? 3 : layout == 1 ? 4 : 0;
}

void expectGeometry(const DecodedOrgan &o, const PageStore &s, int page, int slot)
{
    // Stored positions include the canvas margin, which the image leaves out.
    EXPECT_EQ(o.x, s.get(page, col::OrganLeft, slot) - kCanvasMargin);
    EXPECT_EQ(o.y, s.get(page, col::OrganTop, slot) - kCanvasMargin);
    EXPECT_EQ(o.width, s.get(page, col::OrganWidth, slot));
    EXPECT_EQ(o.height, s.get(page, col::OrganHeight, slot));
}

void expectOrgan(const DecodedOrgan &o, const PageStore &s, int page, int slot, int protocol)
{
    const int type = s.organType(page, slot);
    SCOPED_TRACE("page " + std::to_string(page) + " slot " + std::to_string(slot) + " type " +
                 std::to_string(type));
    // Asserting stops this organ early, since a wrong type would make every field comparison
    // meaningless.
    ASSERT_EQ(o.type, type);
    expectGeometry(o, s, page, slot);
    const Attrs a = attrsOf(s, page, slot);
    Names names;
    for (const DecodedValue &v : o.values) {
        names.push_back(v.name);
        // The only two-character names are x1, y1, x2 and y2, so formatLow and frontColour are
        // still compared.
        if (type != organ::Line || v.name.size() > 2) { // the line's ends: its geometry above
            EXPECT_EQ(v.value, expectedValue(v.name, type, protocol, a)) << v.name;
        }
    }
    // Compared after the loop, so missing, extra or reordered fields fail as well.
    EXPECT_EQ(names, kValueNames.at(type));
    EXPECT_EQ(o.slotId, hasSlotId(type) ? slot + 1 : 0);
    const auto rules = kTextRules.find(type);
    // Must hold before the loop indexes rules->second. Types without rules must decode no texts,
    // so the loop never reads the end iterator.
    ASSERT_EQ(o.texts.size(), rules == kTextRules.end() ? 0u : rules->second.size());
    for (std::size_t i = 0; i < o.texts.size(); ++i) {
        const TextRule &r = rules->second[i];
        const std::string stored(s.text(page, r.column, slot));
        EXPECT_EQ(o.texts[i].name, r.name);
        EXPECT_EQ(o.texts[i].gbk, stored.empty() ? r.defaultGbk : stored);
    }
    if (type == organ::DynamicText) {
        const auto one = expectedStates(s, page, slot, 1);
        const auto two = expectedStates(s, page, slot, 2);
        ASSERT_EQ(o.statesOne.size(), one.size());
        ASSERT_EQ(o.statesTwo.size(), two.size());
        // Only list one's texts, after replacement and suffix removal, set the expected longest
        // length.
        std::size_t longest = 0;
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(o.statesOne[i].value, one[i].value) << "state " << i;
            EXPECT_EQ(o.statesOne[i].gbk, one[i].gbk) << "state " << i;
            EXPECT_EQ(o.statesTwo[i].value, two[i].value) << "state " << i;
            EXPECT_EQ(o.statesTwo[i].gbk, two[i].gbk) << "state " << i;
            longest = std::max(longest, one[i].gbk.size());
        }
        EXPECT_EQ(o.longestStateText, static_cast<int>(longest));
    }
}

// Walks the pages and slots of the store alongside the decoded image; adds the record types it
// compared to `seen`.
void expectRoundTrip(const PageStore &s, const DecodedImage &d, std::set<int> &seen)
{
    // The protocol decides bit addressing in packed words and whether a page has a register
    // offset.
    const int protocol = get(s, settings::Link1Protocol);
    // Decoded pages hold only used pages, in ascending page order, so block advances only on used
    // pages.
    std::size_t block = 0;
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!s.IsPageUsed(page)) {
            continue;
        }
        ASSERT_LT(block, d.pages.size());
        const DecodedPage &p = d.pages[block++];
        // Only the low byte of the page number survives; for example, 300 decodes as 44.
        EXPECT_EQ(p.number, static_cast<int>(*parseDecimal(s.pageAttr(page, attr::Number)) & 0xFF));
        const auto background = parseDecimal(s.pageAttr(page, attr::Background));
        // A background that is missing or not a number, like the random "x", is expected as white.
        EXPECT_EQ(p.background,
                  Rgb565(background ? static_cast<std::uint32_t>(*background) : 0xFFFFFF));
        // Under protocols 1, 2 and 4 the page carries a register offset, and the last two key-jump
        // positions are not compared.
        const bool offset = protocol == 1 || protocol == 2 || protocol == 4;
        for (int k = 0; k < kDecodedKeyJumps - (offset ? 2 : 0); ++k) {
            const auto jump = parseDecimal(s.pageAttr(page, attr::FirstKeyJump + k));
            // A key jump that is absent is expected as 0; otherwise only its low byte counts.
            EXPECT_EQ(p.keyJumps[static_cast<std::size_t>(k)], jump ? (*jump & 0xFF) : 0)
                << "key " << k;
        }
        EXPECT_EQ(p.registerOffset.has_value(), offset);
        std::size_t r = 0;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int type = s.organType(page, slot);
            // Types with no encoding yield no record and do not advance r.
            if (organRow(type).encoding == Encoding::None) {
                continue;
            }
            ASSERT_LT(r, p.organs.size()) << "page " << page << " slot " << slot;
            // Of a date or time, only the rectangle frame is checked. r then skips its expansion
            // records, and the type is not added to seen.
            if (type == organ::Date || type == organ::Time) {
                const DecodedOrgan &frame = p.organs[r];
                EXPECT_EQ(frame.type, organ::Rectangle);
                expectGeometry(frame, s, page, slot);
                r += 1 + static_cast<std::size_t>(
                             expansionRecords(type, s.get(page, col::OrganOperand, slot)));
                continue;
            }
            expectOrgan(p.organs[r++], s, page, slot, protocol);
            seen.insert(type);
        }
        // Every decoded record on the page must have been matched to a slot.
        EXPECT_EQ(r, p.organs.size()) << "page " << page;
    }
    EXPECT_EQ(block, d.pages.size());
    // The alarm count is capped at the settings maximum; random projects draw 0..80.
    const auto alarms = std::min<std::uint32_t>(get(s, settings::AlarmCount), settings::MaxAlarms);
    ASSERT_EQ(d.alarms.size(), alarms);
    for (std::uint32_t i = 0; i < alarms; ++i) {
        const std::string text(
            s.text(0, col::OrganText1, settings::FirstAlarmText + static_cast<int>(i)));
        // An empty alarm text is expected as ".".
        EXPECT_EQ(d.alarms[i], text.empty() ? "." : text) << "alarm " << i;
    }
}

// Random projects: pages at random records, organs of every creatable type placed with their
// initial values, then their attributes drawn at random in the ranges their dialogs allow.
class RandomProject
{
public:
    // A fixed seed makes each project reproducible from the seed printed in the test trace.
    explicit RandomProject(unsigned seed) : m_rng(seed) {}

    void build(PageStore &s)
    {
        // The store is reused across projects, so each build starts from a new project.
        newProject(s, "1234");
        set(s, settings::Link1Protocol,
            static_cast<std::uint16_t>(pick({0, 1, 2, 4, 6, 7, 9, 10})));
        set(s, settings::AlarmCount, static_cast<std::uint16_t>(below(81)));
        for (int i = 0; i < settings::MaxAlarms; ++i) {
            s.setText(0, col::OrganText1, settings::FirstAlarmText + i, text(12));
        }
        // Page 1 is dropped, so only the drawn pages are used. Repeated draws are skipped, so 1..5
        // draws give 1..5 distinct pages.
        s.RemovePage(1);
        const int pages = 1 + below(5);
        for (int n = 0; n < pages; ++n) {
            const int page = 1 + below(kMaxPage);
            if (!s.IsPageUsed(page)) {
                s.InitPage(page, "P");
                fillPage(s, page);
            }
        }
    }

private:
    // Uniform in 0..n-1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    int pick(std::initializer_list<int> values)
    {
        return *(values.begin() + below(static_cast<int>(values.size())));
    }
    template <typename T> void random(PageStore &s, int page, Column<T> c, int slot)
    {
        // The 32-bit draw is truncated to the column's width.
        s.set(page, c, slot, static_cast<T>(m_rng()));
    }
    // ASCII letters that are no hexadecimal digits, now and then a Chinese character.
    std::string text(int maxLength)
    {
        std::string t;
        // Length is 0..maxLength bytes. A two-byte character is added only if it still fits within
        // n.
        const int n = below(maxLength + 1);
        for (int i = 0; i < n; ++i) {
            if (below(8) == 0 && i + 2 <= n) {
                t += "\xD6\xD0";
                ++i;
            } else {
                // 'g' plus 0..19 spans 'g'..'z', none of them a hexadecimal digit. So no random
                // text ends in four hex digits unless randomStates appends them.
                t += static_cast<char>('g' + below(20));
            }
        }
        return t;
    }
    std::string number(int below_)
    {
        // One time in six the number is left empty; otherwise it is 0..below_-1.
        return below(6) == 0 ? std::string() : std::to_string(below(below_));
    }

    void fillPage(PageStore &s, int page)
    {
        // One background in four is not a number, which exercises the white fallback.
        s.setText(page, col::PageAttr, attr::Background, below(4) == 0 ? "x" : number(0x1000000));
        s.setText(page, col::PageAttr, attr::AddressOffset, number(65536));
        for (int k = 0; k < attr::KeyJumpCount; ++k) {
            s.setText(page, col::PageAttr, attr::FirstKeyJump + k, number(256));
        }
        const auto types = creatableOrganTypes();
        // 0..39 placement attempts. Attempts that return no slot are skipped.
        const int organs = below(40);
        for (int n = 0; n < organs; ++n) {
            const int type = types[static_cast<std::size_t>(below(static_cast<int>(types.size())))];
            // Positions are offset by the canvas margin so they fall inside the canvas.
            const OrganPosition at{kCanvasMargin + below(300), kCanvasMargin + below(200)};
            if (const auto slot = placeOrgan(s, page, type, at)) {
                randomize(s, page, *slot, type);
            }
        }
    }

    void randomize(PageStore &s, int page, int slot, int type)
    {
        // Width and height are at least 2.
        s.set(page, col::OrganWidth, slot, static_cast<std::uint16_t>(2 + below(300)));
        s.set(page, col::OrganHeight, slot, static_cast<std::uint16_t>(2 + below(200)));
        random(s, page, col::OrganBackCol, slot);
        random(s, page, col::OrganFrontCol, slot);
        random(s, page, col::OrganAddress, slot);
        random(s, page, col::OrganOperand, slot);
        random(s, page, col::OrganOptionA, slot);
        random(s, page, col::OrganOptionB, slot);
        random(s, page, col::OrganOptionC, slot);
        random(s, page, col::OrganOptionD, slot);
        random(s, page, col::OrganValueA, slot);
        random(s, page, col::OrganValueB, slot);
        random(s, page, col::OrganParamA, slot);
        random(s, page, col::OrganFormat, slot);
        random(s, page, col::OrganFlags, slot);
        random(s, page, col::OrganParamB, slot);
        s.setText(page, col::OrganText1, slot, text(20));
        s.setText(page, col::OrganText2, slot, text(20));
        s.setText(page, col::OrganShortText1, slot, text(8));
        // Date and time get a layout 0..3 and a format with only the high byte 0..7 set. This
        // replaces the random values, so expansionRecords receives a layout it knows.
        if (type == organ::Date || type == organ::Time) {
            s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(below(4)));
            s.set(page, col::OrganFormat, slot, static_cast<std::uint16_t>(below(8) << 8));
        }
        // Only slots with a state pool get states.
        if (poolListSize(slot) > 0) {
            randomStates(s, page, slot);
        }
    }

    void randomStates(PageStore &s, int page, int slot)
    {
        const int size = poolListSize(slot);
        // The count may exceed the pool by up to 4, which exercises the cap in expectedStates.
        s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(below(size + 5)));
        for (int list = 1; list <= 2; ++list) {
            for (int j = 1; j <= size; ++j) {
                std::string t = text(10);
                // One state text in four gets a four-digit hex suffix, which exercises value
                // extraction and suffix removal.
                if (below(4) == 0) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    for (int k = 0; k < 4; ++k) {
                        t += kHex[below(16)];
                    }
                }
                s.setText(page, col::OrganTextPool, *PoolIndex(slot, list, j), t);
            }
        }
    }

    std::mt19937 m_rng;
};

class RoundTrip : public ::testing::Test
{
protected:
    DecodedImage compileAndDecode(PageStore &store, const std::filesystem::path &project)
    {
        // The project path is passed along with the store to the build.
        const ImageBuild build = buildDeviceImage(store, project);
        const DecodeResult r = decodeImage({build.bytes.data(), build.bytes.size()});
        EXPECT_TRUE(r.ok()) << r.error.message;
        // On failure an empty image is returned, so expectRoundTrip then fails on the page count.
        return r.ok() ? *r.image : DecodedImage{};
    }

    // Scratch directory for the compiled project and the copied example files.
    test::ScratchDir m_dir;
};

TEST_F(RoundTrip, randomProjectsGiveBackEveryField)
{
    constexpr unsigned kSeed = 20261213;
    constexpr int kProjects = 200;
    // One seeded stream hands each project its own seed.
    std::mt19937 seeds(kSeed);
    PageStore store;
    std::set<int> seen;
    for (int n = 0; n < kProjects; ++n) {
        const unsigned seed = seeds();
        SCOPED_TRACE("project seed " + std::to_string(seed));
        RandomProject(seed).build(store);
        const DecodedImage d = compileAndDecode(store, m_dir / "random.QV3");
        expectRoundTrip(store, d, seen);
        // Stops at the first project with any failure, fatal or not.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return; // one failing project says enough
        }
    }
    // Across all projects, every type with value fields must have been compared at least once.
    std::set<int> everyType;
    for (const auto &[type, names] : kValueNames) {
        everyType.insert(type);
    }
    EXPECT_EQ(seen, everyType); // the projects held a record of every type
}

TEST_F(RoundTrip, exampleProjectGivesBackEveryField)
{
    const std::filesystem::path examples = dataDir() / "Examples";
    // The project file and its two companion files are copied side by side into the scratch
    // directory. The project is then opened from there.
    for (const char *ext : {".QV3", ".PIC", ".M"}) {
        const std::string name = std::string("茶叶整形机") + ext;
        ASSERT_TRUE(std::filesystem::exists(examples / name)) << examples / name;
        std::filesystem::copy_file(examples / name, m_dir / name);
    }
    PageStore store;
    const std::filesystem::path project = m_dir / "茶叶整形机.QV3";
    // Stops here if the example cannot be opened, since nothing else could be compared.
    ASSERT_TRUE(openProject(store, project).outcome.ok);
    const DecodedImage d = compileAndDecode(store, project);
    ASSERT_FALSE(d.pages.empty());
    std::set<int> seen;
    expectRoundTrip(store, d, seen);
    // Beyond organs, the example's image must also carry macro code and pictures.
    EXPECT_FALSE(d.macro.empty());
    EXPECT_FALSE(d.pictures.empty());
}

} // namespace
} // namespace atelion
