#include "data/example/organ_placement.h"

#include "model/settings_record.h"
#include "platform/text_codec.h"

#include <stdexcept>
#include <string>

namespace atelion::example {
namespace {

constexpr int kCanvasMargin = 5;

Size defaultSize(const PageStore &store, int type)
{
    constexpr Size kTextSizes[] = {{52, 18}, {76, 26}, {98, 32}, {148, 48}, {196, 64}, {288, 96}};
    switch (type) {
    case 1: return kTextSizes[std::min<std::uint32_t>(get(store, settings::TextFont), 5)];
    case 2: return {60, 26};
    case 3: return {20, 20};
    case 4: return {200, 100};
    case 5: return {20, 60};
    case 6: return {16, 16};
    case 7: case 9: return {132, 32};
    case 8: case 34: return {80, 32};
    case 10: return {180, 28};
    case 11: return {158, 28};
    case 20: return {100, 50};
    case 25: return {30, 100};
    default: return {50, 50}; // 26 ellipse, 27 line
    }
}

template <typename T>
void put(PageStore &store, int page, Column<T> c, int slot, T value)
{
    store.set(page, c, slot, value);
}

void commonValues(PageStore &store, int page, int slot, int type, int x, int y)
{
    const Size size = defaultSize(store, type);
    const auto background = static_cast<std::uint32_t>(
        std::stoul(std::string(store.pageAttr(page, attr::Background))));
    put<std::uint8_t>(store, page, col::OrganType, slot, static_cast<std::uint8_t>(type));
    put<std::uint16_t>(store, page, col::OrganLeft, slot, static_cast<std::uint16_t>(x + kCanvasMargin));
    put<std::uint16_t>(store, page, col::OrganTop, slot, static_cast<std::uint16_t>(y + kCanvasMargin));
    put<std::uint8_t>(store, page, col::OrganLocked, slot, 0);
    put<std::uint16_t>(store, page, col::OrganWidth, slot, static_cast<std::uint16_t>(size.width));
    put<std::uint16_t>(store, page, col::OrganHeight, slot, static_cast<std::uint16_t>(size.height));
    put<std::uint32_t>(store, page, col::OrganBackCol, slot, background);
    put<std::uint32_t>(store, page, col::OrganFrontCol, slot, 0);
    put<std::uint16_t>(store, page, col::OrganAddress, slot, 0);
    put<std::uint8_t>(store, page, col::OrganOperand, slot, 0);
    put<std::uint8_t>(store, page, col::OrganOptionA, slot, 0);
    put<std::uint8_t>(store, page, col::OrganOptionB, slot, 0);
    put<std::uint8_t>(store, page, col::OrganOptionC, slot, 0);
    put<std::uint32_t>(store, page, col::OrganValueA, slot, 65535);
    put<std::uint32_t>(store, page, col::OrganValueB, slot, 0);
    put<std::uint16_t>(store, page, col::OrganParamA, slot, 0x0400);
    put<std::uint16_t>(store, page, col::OrganFormat, slot, 0x2100);
    put<std::uint16_t>(store, page, col::OrganFlags, slot, 0);
    put<std::uint16_t>(store, page, col::OrganParamB, slot, 0);
    put<std::uint8_t>(store, page, col::OrganOptionD, slot, 0);
}

void typeValues(PageStore &store, int page, int slot, int type)
{
    auto w16 = [&](Column<std::uint16_t> c, std::uint16_t v) { put(store, page, c, slot, v); };
    auto w32 = [&](Column<std::uint32_t> c, std::uint32_t v) { put(store, page, c, slot, v); };
    auto w8 = [&](Column<std::uint8_t> c, std::uint8_t v) { put(store, page, c, slot, v); };
    auto text = [&](TextColumn c, std::string_view utf8) { setText(store, page, c, slot, utf8); };
    switch (type) {
    case 1: {
        const auto font = get(store, settings::TextFont);
        text(col::OrganText1, "文字串");
        text(col::OrganText2, "Text");
        w32(col::OrganBackCol, get(store, settings::TextBackground));
        w32(col::OrganFrontCol, get(store, settings::TextForeground));
        w16(col::OrganFormat, static_cast<std::uint16_t>(font * 256 + 0x2000));
        w16(col::OrganParamA, 1);
        break;
    }
    case 2:
        text(col::OrganText1, "1234");
        text(col::OrganShortText1, "修改");
        text(col::OrganShortText2, "Amend");
        w32(col::OrganBackCol, 0xFFFFFF);
        break;
    case 3:
        text(col::OrganText1, "OFF");
        text(col::OrganText2, "ON");
        break;
    case 4:
        w32(col::OrganBackCol, 0);
        w32(col::OrganFrontCol, 0x6C6C6C);
        w16(col::OrganParamA, 0x0603);
        w16(col::OrganFormat, 0x0100);
        w32(col::OrganValueA, 1000);
        w16(col::OrganFlags, 0x0300);
        w8(col::OrganOptionD, 0x30);
        text(col::OrganText1, std::string(50, '0'));
        text(col::OrganText2, std::string(34, '0') + "000003E8FFFFFF0");
        break;
    case 5:
        w32(col::OrganBackCol, 0x3A3A3A);
        w32(col::OrganFrontCol, 0x0000FF);
        w16(col::OrganFormat, 0);
        w16(col::OrganParamA, 0);
        break;
    case 6:
        text(col::OrganText1, "");
        text(col::OrganText2, "");
        w32(col::OrganBackCol, 0xFFFFFF);
        w8(col::OrganOperand, 1);
        w32(col::OrganValueA, 0);
        w16(col::OrganParamA, 0);
        w16(col::OrganFormat, 0);
        break;
    case 8:
        text(col::OrganText1, "功能键");
        text(col::OrganText2, "FunKey");
        w32(col::OrganBackCol, 0x00FF00);
        w16(col::OrganFlags, 0x0224);
        w32(col::OrganValueA, 0);
        break;
    case 9:
        text(col::OrganText1, "ASCII中文");
        w32(col::OrganBackCol, 0xFFFFFF);
        w8(col::OrganOperand, 10);
        break;
    case 10:
        text(col::OrganText1, "YYYY年MM月DD日");
        w16(col::OrganFlags, 1);
        w16(col::OrganFormat, 0x0100);
        w32(col::OrganBackCol, 0xFFFFFF);
        break;
    case 11:
        text(col::OrganText1, "HH时MM分SS秒");
        w16(col::OrganFlags, 1);
        w16(col::OrganFormat, 0x0100);
        w32(col::OrganBackCol, 0xFFFFFF);
        break;
    case 20:
        w16(col::OrganFormat, 0);
        w32(col::OrganBackCol, 0xD8E9EC);
        w32(col::OrganFrontCol, 0xFFFFFF);
        break;
    case 25:
        w16(col::OrganAddress, 5);
        w8(col::OrganOperand, 2);
        w16(col::OrganParamA, 2);
        w16(col::OrganFlags, 1);
        break;
    case 26:
        w16(col::OrganFlags, 1);
        w32(col::OrganBackCol, 0xFFFFFF);
        break;
    case 27:
        w16(col::OrganFormat, 1);
        break;
    case 34:
        w32(col::OrganBackCol, 0xD8E9EC);
        w32(col::OrganValueA, 0x1EFF1E);
        text(col::OrganText1, "1 键");
        text(col::OrganText2, "1 键");
        text(col::OrganShortText1, "1 Key");
        text(col::OrganShortText2, "1 Key");
        w16(col::OrganParamA, 13);
        break;
    default:
        break;
    }
}

// The dynamic text's own start: its state lists emptied, state 1 from its two texts.
void dynamicTextValues(PageStore &store, int page, int slot)
{
    put<std::uint16_t>(store, page, col::OrganFormat, slot, 0x2100);
    put<std::uint8_t>(store, page, col::OrganOperand, slot, 1);
    setText(store, page, col::OrganText1, slot, "动态文字串0000");
    setText(store, page, col::OrganText2, slot, "D.Text0000");
    setText(store, page, col::OrganShortText1, slot, "修改");
    setText(store, page, col::OrganShortText2, slot, "Amend");
    put<std::uint32_t>(store, page, col::OrganBackCol, slot, 0xFFFFFF);
}

} // namespace

void setText(PageStore &store, int page, TextColumn column, int index, std::string_view utf8)
{
    store.setText(page, column, index, utf8ToGbk(utf8));
}

int placeOrgan(PageStore &store, int page, int type, int x, int y)
{
    const std::optional<int> slot = store.FindFreeSlot(page, type);
    if (!slot) {
        throw std::runtime_error("page " + std::to_string(page) + " has no free slot");
    }
    commonValues(store, page, *slot, type, x, y);
    if (type == 7) {
        dynamicTextValues(store, page, *slot);
    } else {
        typeValues(store, page, *slot, type);
    }
    return *slot;
}

} // namespace atelion::example
