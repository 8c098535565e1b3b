// Builds the example project "茶叶整形机" (tea-leaf shaping machine): its page store, picture
// library and clock macro, from the core's own operations.
// Usage: make_example OUTPUT_FOLDER
#include "data/example/organ_placement.h"
#include "macro/label_check.h"
#include "macro/macro_commands.h"
#include "macro/macro_table.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "platform/text_codec.h"

#include <cmath>
#include <iostream>
#include <unistd.h>

namespace atelion::example {
namespace {

constexpr const char *kProjectName = "茶叶整形机.QV3";
// Also written as the InitialPage setting in run, so the panel starts on this page.
constexpr int kStartPage = 1;
constexpr int kRunPage = 2;
// Pages 1 to 3 are the ones this program fills; kAlarmRecordPage serves only as a jump target.
constexpr int kRecipePage = 3;
constexpr int kAlarmRecordPage = 251; // the panel's own alarm record page

// PLC addresses of the machine (first word device D, first bit device M of the protocol).
constexpr std::uint16_t kDrumSpeed = 100;     // rpm, set point
constexpr std::uint16_t kDrumTemp = 101;      // 0.1 degC, measured
constexpr std::uint16_t kTempSetPoint = 102;  // degC
constexpr std::uint16_t kLoad = 103;          // percent
constexpr std::uint16_t kTeaKind = 110;
constexpr std::uint16_t kBatchName = 120;     // 10 characters from here
constexpr std::uint16_t kShapeMinutes = 130;
constexpr std::uint16_t kTickCounter = 200;   // counted by the clock macro
constexpr std::uint16_t kRunMinutes = 201;
constexpr std::uint16_t kMotorBit = 10;
constexpr std::uint16_t kHeaterBit = 11;
constexpr std::uint16_t kAlarmStart = 50;     // M50.. raise the alarms
// Used as the address of the ring drawn around the drum picture on the run page.
constexpr std::uint16_t kHideBit = 20;

using Store = PageStore;

// Callers name the type explicitly, as in put<std::uint16_t>, so that int arguments convert to the
// column's type instead of failing deduction against Column<T>.
template <typename T>
void put(Store &s, int page, Column<T> c, int slot, T v)
{
    s.set(page, c, slot, v);
}

// Stores both sizes as 16-bit values in the organ's width and height columns.
void size(Store &s, int page, int slot, int width, int height)
{
    put<std::uint16_t>(s, page, col::OrganWidth, slot, static_cast<std::uint16_t>(width));
    put<std::uint16_t>(s, page, col::OrganHeight, slot, static_cast<std::uint16_t>(height));
}

// Chinese text goes to OrganText1 and English text to OrganText2. Both pass through setText, which
// converts UTF-8 to GBK.
void texts(Store &s, int page, int slot, std::string_view zh, std::string_view en)
{
    setText(s, page, col::OrganText1, slot, zh);
    setText(s, page, col::OrganText2, slot, en);
}

// The font number sits in the high byte of the format word, so font 1 gives 0x0100. The box is
// sized for the font: 80 x 18 for font 0 and 120 x 26 for any other font.
void label(Store &s, int page, int x, int y, std::string_view zh, std::string_view en, int font = 1)
{
    const int slot = placeOrgan(s, page, organ::Text, x, y);
    texts(s, page, slot, zh, en);
    put<std::uint16_t>(s, page, col::OrganFormat, slot, static_cast<std::uint16_t>(font << 8));
    size(s, page, slot, font == 0 ? 80 : 120, font == 0 ? 18 : 26);
}

void pageKey(Store &s, int page, int row, int target)
{
    // The key's jump target is stored as decimal text in the page attributes, one entry per key
    // row starting at FirstKeyJump.
    s.setText(page, col::PageAttr, attr::FirstKeyJump + row, std::to_string(target));
}

void jumpKey(Store &s, int page, int x, int y, std::string_view zh, std::string_view en, int target)
{
    const int slot = placeOrgan(s, page, organ::FunctionKey, x, y);
    texts(s, page, slot, zh, en);
    size(s, page, slot, 72, 28);
    put<std::uint16_t>(s, page, col::OrganFlags, slot, 0x0004); // page jump
    // For a page-jump key, the target page number goes in ValueB.
    put<std::uint32_t>(s, page, col::OrganValueB, slot, static_cast<std::uint32_t>(target));
    put<std::uint16_t>(s, page, col::OrganFormat, slot, 0x1100); // plain border, 24x24
}

// The function-key menu at the foot of a page, mirrored on the panel keys F1..F3.
void menu(Store &s, int page)
{
    // Four keys are placed 78 pixels apart starting at x = 8, which puts them at 8, 86, 164 and
    // 242 on row 208. Key row i jumps to the same page as menu key i.
    const int targets[] = {kStartPage, kRunPage, kRecipePage, kAlarmRecordPage};
    const char *zh[] = {"首页", "运行", "配方", "报警"};
    const char *en[] = {"Home", "Run", "Recipe", "Alarms"};
    for (int i = 0; i < 4; ++i) {
        jumpKey(s, page, 8 + 78 * i, 208, zh[i], en[i], targets[i]);
        pageKey(s, page, i, targets[i]);
    }
}

// Places a numeric register field. low and high are its limits, stored with high in ValueA and low
// in ValueB.
int registerOrgan(Store &s, int page, int x, int y, std::uint16_t address, int digits,
                  int decimals, bool entry, std::uint32_t low, std::uint32_t high)
{
    const int slot = placeOrgan(s, page, organ::Register, x, y);
    put<std::uint16_t>(s, page, col::OrganAddress, slot, address);
    // Digits go in the high byte and decimals in the low byte: 4 digits with 1 decimal give 4 *
    // 256 + 1 = 1025.
    put<std::uint16_t>(s, page, col::OrganParamA, slot,
                       static_cast<std::uint16_t>(digits * 256 + decimals));
    put<std::uint8_t>(s, page, col::OrganOptionA, slot, entry ? 1 : 0);
    put<std::uint32_t>(s, page, col::OrganValueA, slot, high);
    put<std::uint32_t>(s, page, col::OrganValueB, slot, low);
    put<std::uint16_t>(s, page, col::OrganFormat, slot, 0x1100);
    // The preview text is a row of eights as wide as the field, for example "888" for three
    // digits.
    setText(s, page, col::OrganText1, slot, std::string(static_cast<std::size_t>(digits), '8'));
    return slot;
}

// A lamp bound to one bit, with grey as its background colour and onColour as its foreground
// colour.
void lamp(Store &s, int page, int x, int y, std::uint16_t bit, std::uint32_t onColour)
{
    const int slot = placeOrgan(s, page, organ::Lamp, x, y);
    put<std::uint16_t>(s, page, col::OrganAddress, slot, bit);
    put<std::uint32_t>(s, page, col::OrganBackCol, slot, 0x808080);
    put<std::uint32_t>(s, page, col::OrganFrontCol, slot, onColour);
    texts(s, page, slot, "停", "OFF");
    setText(s, page, col::OrganText2, slot, "ON");
}

// An alternating switch on one bit. key is the panel key number that toggles it, and both states
// get the same text, in full and in short form.
void bitSwitch(Store &s, int page, int x, int y, std::uint16_t bit, int key, std::string_view zh,
               std::string_view en)
{
    const int slot = placeOrgan(s, page, organ::BitSwitch, x, y);
    put<std::uint16_t>(s, page, col::OrganAddress, slot, bit);
    put<std::uint16_t>(s, page, col::OrganParamB, slot, 3); // alternate
    put<std::uint16_t>(s, page, col::OrganParamA, slot, static_cast<std::uint16_t>(key));
    put<std::uint16_t>(s, page, col::OrganFormat, slot, 0x1100);
    size(s, page, slot, 64, 28);
    setText(s, page, col::OrganText1, slot, zh);
    setText(s, page, col::OrganShortText1, slot, en);
    setText(s, page, col::OrganText2, slot, zh);
    setText(s, page, col::OrganShortText2, slot, en);
}

// number must be the number the picture library gives the picture; run checks that the logo got 1
// and the drum got 2. The organ is sized from the image so that it shows the whole picture.
void picture(Store &s, int page, int x, int y, int number, const RgbImage &image)
{
    const int slot = placeOrgan(s, page, organ::Picture, x, y);
    put<std::uint16_t>(s, page, col::OrganParamB, slot, static_cast<std::uint16_t>(number));
    size(s, page, slot, image.width, image.height);
}

void startPage(Store &s, const RgbImage &logo)
{
    // Page names are stored as GBK bytes, which is why the name is converted here.
    s.InitPage(kStartPage, utf8ToGbk("开机画面"));
    label(s, kStartPage, 70, 12, "茶叶整形机", "Tea Shaping Machine", 1);
    label(s, kStartPage, 60, 44, "欢迎使用", "Welcome", 0);
    picture(s, kStartPage, 16, 70, 1, logo);
    // A raised outline rectangle of 304 x 100 at (8, 64) frames the logo at (16, 70) together with
    // the date and time.
    const int frame = placeOrgan(s, kStartPage, organ::Rectangle, 8, 64);
    size(s, kStartPage, frame, 304, 100);
    put<std::uint32_t>(s, kStartPage, col::OrganFrontCol, frame, 0x3C8C3C);
    put<std::uint16_t>(s, kStartPage, col::OrganParamB, frame, 2); // raised
    put<std::uint16_t>(s, kStartPage, col::OrganFlags, frame, 0);  // outline only
    const int date = placeOrgan(s, kStartPage, organ::Date, 150, 80);
    // The date and time organs get format strings as their preview text and a zero format word.
    setText(s, kStartPage, col::OrganText1, date, "YYYY-MM-DD");
    put<std::uint16_t>(s, kStartPage, col::OrganFormat, date, 0x0000);
    size(s, kStartPage, date, 150, 20);
    const int time = placeOrgan(s, kStartPage, organ::Time, 150, 110);
    put<std::uint8_t>(s, kStartPage, col::OrganOperand, time, 1);
    setText(s, kStartPage, col::OrganText1, time, "HH:MM:SS");
    put<std::uint16_t>(s, kStartPage, col::OrganFormat, time, 0x0000);
    size(s, kStartPage, time, 130, 20);
    menu(s, kStartPage);
}

void runPage(Store &s, const RgbImage &drum)
{
    s.InitPage(kRunPage, utf8ToGbk("运行画面"));
    label(s, kRunPage, 4, 4, "滚筒转速", "Drum rpm", 0);
    // Speed accepts 10 to 120 and the temperature set point 50 to 300. The measured drum
    // temperature is display-only, with four digits and one decimal to match its 0.1 degC unit.
    registerOrgan(s, kRunPage, 90, 2, kDrumSpeed, 3, 0, true, 10, 120);
    label(s, kRunPage, 4, 30, "设定温度", "Set temp.", 0);
    registerOrgan(s, kRunPage, 90, 28, kTempSetPoint, 3, 0, true, 50, 300);
    label(s, kRunPage, 4, 56, "滚筒温度", "Drum temp.", 0);
    registerOrgan(s, kRunPage, 90, 54, kDrumTemp, 4, 1, false, 0, 65535);

    label(s, kRunPage, 160, 4, "电机", "Motor", 0);
    lamp(s, kRunPage, 200, 4, kMotorBit, 0x00C000);
    bitSwitch(s, kRunPage, 232, 0, kMotorBit, 13, "电机", "Motor"); // panel key "1"
    label(s, kRunPage, 160, 34, "加热", "Heater", 0);
    lamp(s, kRunPage, 200, 34, kHeaterBit, 0x0000FF);
    bitSwitch(s, kRunPage, 232, 30, kHeaterBit, 14, "加热", "Heater"); // panel key "2"

    // The trend plots the drum temperature register. ValueA and ValueB carry 3000 and 0, in the
    // same high-then-low order that registerOrgan uses for its limits.
    const int trend = placeOrgan(s, kRunPage, organ::Trend, 4, 84);
    size(s, kRunPage, trend, 200, 110);
    put<std::uint16_t>(s, kRunPage, col::OrganAddress, trend, kDrumTemp);
    put<std::uint32_t>(s, kRunPage, col::OrganValueA, trend, 3000);
    put<std::uint32_t>(s, kRunPage, col::OrganValueB, trend, 0);
    put<std::uint16_t>(s, kRunPage, col::OrganFormat, trend, 30);  // samples shown
    put<std::uint16_t>(s, kRunPage, col::OrganFlags, trend, 2);    // every 2 s
    put<std::uint8_t>(s, kRunPage, col::OrganOptionC, trend, 1);   // grid
    put<std::uint32_t>(s, kRunPage, col::OrganFrontCol, trend, 0x00FFFF);

    // The bar shows the load register with ValueA 100 and ValueB 0, which matches its percent
    // unit.
    const int bar = placeOrgan(s, kRunPage, organ::Bar, 240, 84);
    size(s, kRunPage, bar, 24, 100);
    put<std::uint16_t>(s, kRunPage, col::OrganAddress, bar, kLoad);
    put<std::uint32_t>(s, kRunPage, col::OrganValueA, bar, 100);
    put<std::uint32_t>(s, kRunPage, col::OrganValueB, bar, 0);
    // The scale stands just left of the bar, with the same height of 100 pixels.
    const int scale = placeOrgan(s, kRunPage, organ::Scale, 212, 84);
    size(s, kRunPage, scale, 26, 100);
    put<std::uint16_t>(s, kRunPage, col::OrganAddress, scale, 6);
    put<std::uint8_t>(s, kRunPage, col::OrganOperand, scale, 4);
    put<std::uint16_t>(s, kRunPage, col::OrganParamA, scale, 2);
    label(s, kRunPage, 268, 170, "负载", "Load", 0);

    // The drum: a picture with an ellipse around it, hidden while the motor bit is off.
    picture(s, kRunPage, 272, 84, 2, drum);
    // The 48 x 48 ellipse at (268, 80) leaves 4 pixels on every side of the 40 x 40 drum placed at
    // (272, 84).
    const int ring = placeOrgan(s, kRunPage, organ::Ellipse, 268, 80);
    size(s, kRunPage, ring, 48, 48);
    put<std::uint16_t>(s, kRunPage, col::OrganFlags, ring, 0); // outline
    put<std::uint32_t>(s, kRunPage, col::OrganFrontCol, ring, 0x0080FF);
    put<std::uint8_t>(s, kRunPage, col::OrganOptionC, ring, 1); // visibility register
    put<std::uint16_t>(s, kRunPage, col::OrganAddress, ring, kHideBit);
    // A two-pixel line across the page at y = 200 separates the content from the menu row at y =
    // 208.
    const int line = placeOrgan(s, kRunPage, organ::Line, 4, 200);
    size(s, kRunPage, line, 312, 2);
    put<std::uint32_t>(s, kRunPage, col::OrganFrontCol, line, 0x404040);
    menu(s, kRunPage);
}

// One dynamic-text state: text followed by its value as four hexadecimal digits.
std::string stateEntry(std::string_view utf8, int value)
{
    constexpr const char *kHex = "0123456789ABCDEF";
    // cutGbk limits the text to 26 GBK bytes, which is at most 13 Chinese characters, before the
    // digits are appended. For example, "Oolong" with value 2 becomes "Oolong0002".
    std::string entry(cutGbk(utf8ToGbk(utf8), 26));
    // Shifts of 12, 8, 4 and 0 take the four hex digits from the most significant one down.
    for (int shift = 12; shift >= 0; shift -= 4) {
        entry += kHex[(value >> shift) & 0xF];
    }
    return entry;
}

void recipePage(Store &s)
{
    s.InitPage(kRecipePage, utf8ToGbk("配方画面"));
    label(s, kRecipePage, 4, 6, "茶叶种类", "Tea kind", 0);
    // The dynamic text reads kTeaKind and has four states. Its own texts are set to those of the
    // first state.
    const int kind = placeOrgan(s, kRecipePage, organ::DynamicText, 90, 2);
    size(s, kRecipePage, kind, 120, 28);
    put<std::uint16_t>(s, kRecipePage, col::OrganAddress, kind, kTeaKind);
    put<std::uint8_t>(s, kRecipePage, col::OrganOptionA, kind, 1);
    const char *zh[] = {"绿茶", "红茶", "乌龙茶", "白茶"};
    const char *en[] = {"Green tea", "Black tea", "Oolong", "White tea"};
    put<std::uint8_t>(s, kRecipePage, col::OrganOperand, kind, 4);
    texts(s, kRecipePage, kind, zh[0], en[0]);
    // Pool entry (kind, 1, n) takes the Chinese text and (kind, 2, n) the English text. States are
    // numbered 1 to 4, while their values run from 0 to 3.
    for (int i = 0; i < 4; ++i) {
        // setWholeText is used here because stateEntry already returns GBK bytes; it also clears
        // the whole entry first.
        setWholeText(s, kRecipePage, col::OrganTextPool, *PoolIndex(kind, 1, 1 + i),
                     stateEntry(zh[i], i));
        setWholeText(s, kRecipePage, col::OrganTextPool, *PoolIndex(kind, 2, 1 + i),
                     stateEntry(en[i], i));
    }
    label(s, kRecipePage, 4, 40, "批次名称", "Batch name", 0);
    const int batch = placeOrgan(s, kRecipePage, organ::AsciiChinese, 90, 36);
    size(s, kRecipePage, batch, 160, 28);
    put<std::uint16_t>(s, kRecipePage, col::OrganAddress, batch, kBatchName);
    put<std::uint16_t>(s, kRecipePage, col::OrganFormat, batch, 0x1000); // plain border, 16x16
    label(s, kRecipePage, 4, 74, "整形时间", "Shape min.", 0);
    // Shaping time accepts 1 to 90 minutes. The run minutes counted by the clock macro are only
    // displayed.
    registerOrgan(s, kRecipePage, 90, 70, kShapeMinutes, 2, 0, true, 1, 90);
    label(s, kRecipePage, 4, 104, "运行分钟", "Run min.", 0);
    registerOrgan(s, kRecipePage, 90, 100, kRunMinutes, 5, 0, false, 0, 65535);
    menu(s, kRecipePage);
}

void alarms(Store &s)
{
    const char *zh[] = {"滚筒电机过载", "加热器过温", "温度传感器断线", "急停按钮按下",
                        "进料口堵塞",   "冷却风机故障", "门未关闭",       "润滑油不足"};
    const char *en[] = {"Drum motor overload", "Heater over temperature",
                        "Temperature sensor broken", "Emergency stop pressed",
                        "Feed inlet blocked",  "Cooling fan fault",
                        "Door not closed",     "Lubricating oil low"};
    // Eight stays below image::MaxAlarms, so imageAlarmCount carries all of these texts into the
    // image.
    constexpr int count = 8;
    set(s, settings::AlarmKind, std::uint16_t{1});
    set(s, settings::AlarmStart, kAlarmStart);
    set(s, settings::AlarmCount, std::uint16_t{count});
    set(s, settings::AlarmCapacity, std::uint16_t{1});
    for (int k = 0; k < count; ++k) {
        // Alarm texts are stored on page 0 starting at FirstAlarmText, with Chinese in Text1 and
        // English in Text2.
        setText(s, 0, col::OrganText1, settings::FirstAlarmText + k, zh[k]);
        setText(s, 0, col::OrganText2, settings::FirstAlarmText + k, en[k]);
    }
}

// Counts 100 ms ticks in D200 and minutes of running in D201.
MacroTable clockMacro()
{
    // Builds one macro line with up to three operands, each given as a type and a value. The
    // second byte and the comment are left empty.
    auto line = [](int code, std::uint8_t a1t, std::uint16_t a1v, std::uint8_t a2t = 0,
                   std::uint16_t a2v = 0, std::uint8_t a3t = 0, std::uint16_t a3v = 0) {
        return MacroLine{static_cast<std::uint8_t>(code), 0, a1t, a1v, a2t, a2v, a3t, a3v, {}};
    };
    // Operand type kOperandRegister names a D register, and type 0 a constant.
    constexpr std::uint8_t D = kOperandRegister;
    constexpr std::uint8_t K = 0;
    MacroTable t;
    t[0] = line(34, K, 0);
    t[0].comment = utf8ToGbk("每 100ms 计数, 满一分钟进位");
    t[1] = line(1, D, kTickCounter, D, kTickCounter, K, 1);   // D200 = D200 + 1
    // 600 ticks of 100 ms make one minute. When D200 has just reached 600, it is reset to 0 and
    // D201 goes up by one; at 599 or below, the jump skips both steps.
    t[2] = line(19, D, kTickCounter, K, 600, K, 1);           // IF D200 < 600 GOTO 1
    t[3] = line(11, D, kTickCounter, K, 0);                   // D200 = 0
    t[4] = line(1, D, kRunMinutes, D, kRunMinutes, K, 1);     // D201 = D201 + 1
    t[5] = line(26, K, 1);                                    // LABEL 1
    t[6] = line(29, K, 0);                                    // END
    return t;
}

// Draws a test picture in row-major RGB, three bytes per pixel with the top row first, which is
// the layout writePixels reads back.
RgbImage drawing(int width, int height, bool drum)
{
    RgbImage image{width, height, {}};
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Coordinates are scaled so that the picture spans -1 to 1 in both directions,
            // whatever its size.
            const double dx = (x - cx) / cx;
            const double dy = (y - cy) / cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            std::uint8_t rgb[3] = {250, 250, 240};
            // The drum is a disc of radius 0.95 whose ribs change shade every 4 pixels.
            if (drum && r < 0.95) {
                const bool rib = (x / 4) % 2 == 0;
                rgb[0] = rib ? 150 : 110;
                rgb[1] = rib ? 150 : 110;
                rgb[2] = rib ? 160 : 120;
            } else if (!drum && std::abs(dy) < 0.8 * (1.0 - dx * dx) && std::abs(dx) < 0.95) {
                // The leaf fills the lens where |dy| < 0.8 (1 - dx^2) and |dx| < 0.95. A light
                // vein runs along the middle, and the green fades toward the edge.
                const bool vein = std::abs(dy) < 0.06;
                rgb[0] = vein ? 200 : 40;
                rgb[1] = vein ? 230 : static_cast<std::uint8_t>(140 + 60 * (1 - r));
                rgb[2] = vein ? 120 : 50;
            }
            image.rgb.insert(image.rgb.end(), rgb, rgb + 3);
        }
    }
    return image;
}

// Deletes the project, picture library and macro files from an earlier run so that each run builds
// the example from nothing. remove does not fail when a file is absent.
void removeOld(const std::filesystem::path &project)
{
    for (const char *ext : {".QV3", ".PIC", ".M"}) {
        std::filesystem::path p = project;
        p.replace_extension(ext);
        std::filesystem::remove(p);
    }
}

int run(const std::filesystem::path &folder)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path project = folder / kProjectName;
    removeOld(project);

    const RgbImage logo = drawing(48, 32, false);
    const RgbImage drum = drawing(40, 40, true);

    PageStore store;
    newProject(store, "2468");
    // The page 1 created by newProject is removed so that startPage can create it again with
    // InitPage.
    store.RemovePage(1);
    set(store, settings::ClockMacroOn, std::uint8_t{1});
    set(store, settings::InitialPage, std::uint32_t{kStartPage});
    startPage(store, logo);
    runPage(store, drum);
    recipePage(store);
    alarms(store);
    const FileOutcome saved = saveProject(store, project, ReservedEntries{});
    if (!saved.ok) {
        throw std::runtime_error(saved.message.en + " " + saved.detail);
    }

    // The pictures pass through files as the library's add command takes them.
    const std::filesystem::path staging = folder / (".pictures-" + std::to_string(getpid()));
    // The process id keeps this staging folder apart from that of another run writing into the
    // same folder.
    std::filesystem::create_directories(staging);
    writeFileAtomic(staging / "tea-leaf.bmp", encodeBmp(logo));
    // The drum goes through JPEG at quality 85 and the logo through BMP, so the library holds one
    // picture of each kind the picture table decodes.
    writeFileAtomic(staging / "drum.jpg", encodeJpeg(drum, 85));
    PictureLibrary library;
    library.ADOConnected(project);
    const long long leaf = library.add(staging / "tea-leaf.bmp");
    const long long drumPicture = library.add(staging / "drum.jpg");
    // The staging files are removed before the number check, so a failed check leaves none of them
    // behind.
    std::filesystem::remove_all(staging);
    if (leaf != 1 || drumPicture != 2) {
        throw std::runtime_error("the example pictures did not get numbers 1 and 2");
    }

    const MacroTable macro = clockMacro();
    // The macro's labels are checked before the macro is saved; a fault stops the run with its
    // English message.
    if (const auto fault = checkLabels(macro)) {
        throw std::runtime_error(fault->en);
    }
    saveMacroTable(project, macro);
    std::cout << "Wrote " << project.string() << "\n";
    return 0;
}

} // namespace
} // namespace atelion::example

// Exits with 2 for wrong usage, 1 for any exception thrown while building, and otherwise with
// run's 0.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "Usage: make_example OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        return atelion::example::run(argv[1]);
    } catch (const std::exception &e) {
        std::cerr << "make_example: " << e.what() << "\n";
        return 1;
    }
}
