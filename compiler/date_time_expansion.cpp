/*
 * Expands one date or time organ into plain records in the image. These are a rectangle frame, one
 * text record holding the separators, and two or three register records bound to fixed clock
 * registers. Expansion decodes the organ's position, border, font, colours and format once.
 * expandDate and expandTime then place each field at multiples of the font's character width R. A
 * layout rejected by isDateTimeLayout gets only the frame. Each record's space is taken with
 * append at its exact size, and the static_asserts keep the sum within kDateTimeBytesBound.
 */
#include "compiler/date_time_expansion.h"

#include "compiler/device_image.h"
#include "organs/date_time_layouts.h"
#include "organs/organ_types.h"
#include "organs/panel_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace atelion {
namespace {

struct ClockField
{
    std::uint16_t reg;
    std::uint32_t upper;
};
// Each field's register and upper limit go into its register record. The register's low byte also
// sets that record's last byte.
constexpr ClockField kYear{5016, 2099};
constexpr ClockField kMonth{5015, 12};
constexpr ClockField kDay{5013, 31};
constexpr ClockField kHour{5012, 23};
constexpr ClockField kMinute{5011, 59};
constexpr ClockField kSecond{5010, 59};
constexpr int kDateSlotBase = 92;
constexpr int kTimeSlotBase = 85;

// The entry bit is added to these: with OptionA set, two digits become 0x8022.
constexpr std::uint32_t kTwoDigits = 0x8020;  // two digits, leading zeros
constexpr std::uint32_t kFourDigits = 0x8040; // four digits, leading zeros
constexpr std::uint32_t kEntryPermitted = 2;

constexpr std::string_view kDateDashes = "-  -";
constexpr std::string_view kDateSlashes = "/  /";
constexpr std::string_view kHourMinuteUnits = "\xCA\xB1  \xB7\xD6"; // 时  分
constexpr std::string_view kTimeColons = ":  :";
constexpr std::string_view kTimeColon = ":";
// Record sizes: type, box, colour, packed word, zero; type, box, format, colours (the texts
// follow); type, box, format, colours, register, packed word, upper limit, zero, slot id.
constexpr std::size_t kFrameSize = 1 + 8 + 2 + 4 + 4;
// The frame takes 19 bytes, the separator 15 plus its texts, and each clock 30. The bound is 19 +
// 15 + 2 × (1 + 6) + 3 × 30 = 138.
constexpr std::size_t kSeparatorSize = 1 + 8 + 2 + 2 + 2;
constexpr std::size_t kClockSize = 1 + 8 + 2 + 2 + 2 + 2 + 4 + 4 + 4 + 1;
static_assert(kDateTimeBytesBound == kFrameSize + kSeparatorSize + 2 * (1 + 6) + 3 * kClockSize);
// The separator texts are no longer than kDateTimeBytesBound allows for.
constexpr std::size_t kLongestSeparator =
    std::max({kDateDashes.size(), kDateSlashes.size(), kHourMinuteUnits.size(), kTimeColons.size(),
              kTimeColon.size()});
static_assert(kLongestSeparator <= 6);

// Nearest integer, halves to the even neighbour.
long nearest(double v)
{
    // lrint follows the current rounding mode, which by default rounds 2.5 to 2 and 3.5 to 4.
    return std::lrint(v);
}

// What every sub-record of one date or time organ shares.
struct Expansion
{
    OrganContext &c;
    long x0;
    long y0;
    int border; // 1 for a plain border
    int J;      // 2 with a plain border
    int F;      // font index
    long R;     // character width
    std::uint16_t c1;
    std::uint16_t c2;
    std::uint8_t formatLow; // first format byte
    std::uint32_t two;
    std::uint32_t four;
    int slotBase;

    explicit Expansion(OrganContext &ctx, bool time)
        : c(ctx), x0(static_cast<long>(ctx.get(col::OrganLeft)) - kCanvasMargin),
          y0(static_cast<long>(ctx.get(col::OrganTop)) - kCanvasMargin)
    {
        const OrganFormat f = OrganFormat::decode(ctx.get(col::OrganFormat));
        // Any border value other than 1 counts as no border, which makes J 0.
        border = f.border == 1 ? 1 : 0;
        J = border * 2;
        F = f.font;
        R = FontCharWidth[panelFontIndex(F)];
        c1 = Rgb565(ctx.get(col::OrganBackCol));
        c2 = Rgb565(ctx.get(col::OrganFrontCol));
        const std::uint16_t format = ctx.get(col::OrganFormat);
        // A time keeps only the low nibble of the format: 0x37 gives 0x07 for a time and 0x37 for
        // a date.
        formatLow = static_cast<std::uint8_t>(time ? (format & 0x0F) : (format & 0xFF));
        const std::uint32_t entry = ctx.get(col::OrganOptionA) != 0 ? kEntryPermitted : 0;
        two = kTwoDigits + entry;
        four = kFourDigits + entry;
        slotBase = time ? kTimeSlotBase : kDateSlotBase;
    }

    static void box(ByteCursor &out, long x, long y, long w, long h)
    {
        out.u16(static_cast<std::uint32_t>(x));
        out.u16(static_cast<std::uint32_t>(y));
        out.u16(static_cast<std::uint32_t>(w));
        out.u16(static_cast<std::uint32_t>(h));
    }

    void frame() const
    {
        c.counts.add(organ::Rectangle);
        ByteCursor out = c.out.append(kFrameSize);
        out.u8(organ::Rectangle);
        box(out, x0, y0, c.get(col::OrganWidth), c.get(col::OrganHeight));
        out.u16(c1);
        // With slot id 3 and a border, the word is 8 + 0x300000 + 0x10000000 + 0x20000000 =
        // 0x30300008.
        out.u32(8u + c.slotId() * 0x100000u + 0x10000000u +
                static_cast<std::uint32_t>(border) * 0x20000000u);
        out.u32(0);
    }

    // The separator record; `truncatedHeight` writes H as a truncated word.
    void separator(std::string_view text, long x, long y, long w, long h, bool truncatedHeight) const
    {
        c.counts.add(organ::Text);
        // The text is written twice, so it is counted twice in the record's size.
        ByteCursor out = c.out.append(kSeparatorSize + 2 * textSize(text));
        out.u8(organ::Text);
        out.u16(static_cast<std::uint32_t>(x));
        out.u16(static_cast<std::uint32_t>(y));
        out.u16(static_cast<std::uint32_t>(w));
        if (truncatedHeight) {
            out.truncatedWord(h);
        } else {
            out.u16(static_cast<std::uint32_t>(h));
        }
        formatBytes(out);
        out.u16(c1);
        out.u16(c2);
        out.text(text);
        out.text(text);
    }

    void clock(const ClockField &field, std::uint32_t packed, long x, long y, long w, long h) const
    {
        c.counts.add(organ::Register);
        ByteCursor out = c.out.append(kClockSize);
        out.u8(organ::Register);
        box(out, x, y, w, h);
        formatBytes(out);
        out.u16(c1);
        out.u16(c2);
        out.u16(field.reg);
        out.u32(packed);
        out.u32(field.upper);
        out.u32(0);
        // For the year, 5016 has low byte 152, and 92 - 152 = -60 masked to 8 bits gives 196. For
        // the minute, 85 - 147 masked gives 194.
        out.u8(static_cast<std::uint32_t>(slotBase - (field.reg & 0xFF)) & 0xFF);
    }

    void formatBytes(ByteCursor &out) const
    {
        out.u8(formatLow);
        out.u8(static_cast<std::uint32_t>(F));
    }
};

} // namespace

void expandDate(OrganContext &c)
{
    const Expansion e(c, false);
    e.frame();
    const int layout = c.get(col::OrganOperand);
    if (!isDateTimeLayout(layout)) {
        return;
    }
    const long R = e.R;
    // Unlike the time fields, the date fields are not shifted right by J.
    const long ys = e.y0 + e.J;
    const long hs = static_cast<long>(c.get(col::OrganHeight)) - 2 - e.J;
    const long left = c.get(col::OrganLeft);
    // With R = 8 and F = 0, narrow is 22 and wide is 38.
    const long narrow = 3 * R - 2 - 2 * e.F;
    const long wide = 5 * R - 2 - 2 * e.F;
    // Layout 1 is month, day, year, with the separator shifted to 2R because the four-digit year
    // comes last.
    if (layout == 1) {
        e.separator(kDateSlashes, left + 2 * R, ys, 4 * R, hs, false);
        e.clock(kMonth, e.two, e.x0, ys, narrow, hs);
        e.clock(kDay, e.two, e.x0 + 3 * R + R / 4, ys, narrow, hs);
        e.clock(kYear, e.four, e.x0 + 6 * R + (10 * R) / 15, ys, wide, hs);
        return;
    }
    // With R = 8, the separator starts at the organ's own left plus 32, not at x0. The year is at
    // x0, the month at x0 + 42 and the day at x0 + 69.
    e.separator(layout == 0 ? kDateDashes : kDateSlashes, left + 4 * R, ys, 4 * R, hs, false);
    e.clock(kYear, e.four, e.x0, ys, wide, hs);
    e.clock(kMonth, e.two, e.x0 + 5 * R + R / 4, ys, narrow, hs);
    e.clock(kDay, e.two, e.x0 + 8 * R + (10 * R) / 15, ys, narrow, hs);
}

void expandTime(OrganContext &c)
{
    const Expansion e(c, true);
    e.frame();
    const int layout = c.get(col::OrganOperand);
    if (!isDateTimeLayout(layout)) {
        return;
    }
    const double R = static_cast<double>(e.R);
    const long ys = e.y0 + 1 + e.J;
    const long hs = static_cast<long>(c.get(col::OrganHeight)) - 2 - e.J;
    // With R = 8 and F = 0, w is 2.8 × 8 - 2 = 20.4, which rounds to 20.
    const long w = nearest(2.8 * R - 2 - 2 * e.F);
    const ClockField fields[] = {kHour, kMinute, kSecond};
    if (layout == 0) {
        // Layout 0 writes hour and minute only, with the units text between them. Its height is
        // written as a truncated word.
        e.separator(kHourMinuteUnits, nearest(static_cast<double>(e.x0) + 2.5 * R + e.J), ys + 2,
                    nearest(6.5 * R), hs - 3, true);
        e.clock(kHour, e.two, e.x0 + e.J, ys, w, hs);
        e.clock(kMinute, e.two, e.x0 + nearest(4 * R * 1.037) + e.J, ys, w, hs);
        return;
    }
    const std::string_view text = layout == 1 ? kTimeColons : kTimeColon;
    e.separator(text, nearest(static_cast<double>(e.x0) + 2.33 * R + e.J), ys - 1,
                nearest((static_cast<double>(text.size()) + 0.5) * R), hs, false);
    // Layout 1 gives three registers (hour, minute, second) and layout 2 gives two (hour, minute).
    const int registers = 4 - layout;
    for (int k = 0; k < registers; ++k) {
        // With R = 8, the minute is offset by 3 × 8 × 1.037 = 24.888, which rounds to 25. The
        // second is offset by 49.776, which rounds to 50.
        const long d = k == 0 ? 0 : nearest(3.0 * k * R * 1.037);
        e.clock(fields[k], e.two, e.x0 + d + e.J, ys, w, hs);
    }
}

} // namespace atelion
