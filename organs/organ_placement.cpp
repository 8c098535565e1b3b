/*
 * Fills a slot's columns for a newly placed organ: placeOrgan checks the type against the
 * catalogue, asks FindFreeSlot for a slot and calls writeInitialValues, which writes type,
 * position and size, then the catalogue's common values, then the type's own values and, when the
 * row asks for it, a reset of the text pool. Each InitialValue names a column and the source of
 * its value; write either converts a text to GBK or computes a number with numberOf. Since the
 * type's values come after the common ones, a column set by both ends with the type's value.
 */
#include "organs/organ_placement.h"

#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "platform/text_codec.h"

#include <stdexcept>
#include <string>

namespace atelion {
namespace {

// Used when the page's background attribute does not parse as a decimal number.
constexpr std::uint32_t kNotANumberBackground = 0xFFFFFF;

template <typename T>
void put(PageStore &store, int page, Column<T> c, int slot, std::uint32_t value)
{
    // The value is cast to the column's element type, so only the bits that fit that type are
    // stored.
    store.set(page, c, slot, static_cast<T>(value));
}

std::uint32_t numberOf(const PageStore &store, int page, const InitialValue &v)
{
    switch (v.source) {
    case InitialSource::Number:
        return v.number;
    case InitialSource::PageBackground:
        return pageBackground(store, page);
    case InitialSource::TextBackground:
        return get(store, settings::TextBackground);
    case InitialSource::TextForeground:
        return get(store, settings::TextForeground);
    case InitialSource::TextFontFormat:
        // The font goes into the second byte: font 2 with number 3 gives 0x203, which
        // OrganFormat::decode reads as font 2, level 3.
        return get(store, settings::TextFont) * 256 + v.number;
    case InitialSource::Text:
        break;
    }
    // A Text source yields 0 here; write handles text values before it ever asks for a number.
    return 0;
}

void write(PageStore &store, int page, int slot, const InitialValue &v)
{
    using C = OrganColumn;
    // A text value may only target the four text columns; any other column throws std::logic_error
    // instead of writing.
    if (v.source == InitialSource::Text) {
        TextColumn column = col::OrganText1;
        switch (v.column) {
        case C::Text1:
            column = col::OrganText1;
            break;
        case C::Text2:
            column = col::OrganText2;
            break;
        case C::ShortText1:
            column = col::OrganShortText1;
            break;
        case C::ShortText2:
            column = col::OrganShortText2;
            break;
        default:
            throw std::logic_error("a text initial value for a number column");
        }
        store.setText(page, column, slot, utf8ToGbk(v.text));
        return;
    }
    const std::uint32_t n = numberOf(store, page, v);
    switch (v.column) {
    case C::Locked:
        put(store, page, col::OrganLocked, slot, n);
        break;
    case C::BackCol:
        put(store, page, col::OrganBackCol, slot, n);
        break;
    case C::FrontCol:
        put(store, page, col::OrganFrontCol, slot, n);
        break;
    case C::Address:
        put(store, page, col::OrganAddress, slot, n);
        break;
    case C::Operand:
        put(store, page, col::OrganOperand, slot, n);
        break;
    case C::OptionA:
        put(store, page, col::OrganOptionA, slot, n);
        break;
    case C::OptionB:
        put(store, page, col::OrganOptionB, slot, n);
        break;
    case C::OptionC:
        put(store, page, col::OrganOptionC, slot, n);
        break;
    case C::OptionD:
        put(store, page, col::OrganOptionD, slot, n);
        break;
    case C::ValueA:
        put(store, page, col::OrganValueA, slot, n);
        break;
    case C::ValueB:
        put(store, page, col::OrganValueB, slot, n);
        break;
    case C::ParamA:
        put(store, page, col::OrganParamA, slot, n);
        break;
    case C::Format:
        put(store, page, col::OrganFormat, slot, n);
        break;
    case C::Flags:
        put(store, page, col::OrganFlags, slot, n);
        break;
    case C::ParamB:
        put(store, page, col::OrganParamB, slot, n);
        break;
    case C::Text1:
    case C::Text2:
    case C::ShortText1:
    case C::ShortText2:
        // A number value aimed at a text column is a catalogue mismatch and throws rather than
        // being dropped.
        throw std::logic_error("a number initial value for a text column");
    }
}

// Both state lists emptied; state 1 of each list from the organ's two texts.
void resetPool(PageStore &store, int page, int slot)
{
    // Each slot has two state lists of this size in the shared pool; with size 0 nothing is
    // cleared or copied.
    const int size = poolListSize(slot);
    for (int list = 1; list <= 2; ++list) {
        for (int j = 1; j <= size; ++j) {
            store.clearText(page, col::OrganTextPool, *PoolIndex(slot, list, j));
        }
    }
    if (size > 0) {
        // State 1 of each list copies the organ's two texts, which the initial values have just
        // written, so the reset has to run after them.
        store.setText(page, col::OrganTextPool, *PoolIndex(slot, 1, 1),
                      store.text(page, col::OrganText1, slot));
        store.setText(page, col::OrganTextPool, *PoolIndex(slot, 2, 1),
                      store.text(page, col::OrganText2, slot));
    }
}

const OrganTypeRow &creatableRow(int type)
{
    const OrganTypeRow *row = organTypeInfo(type);
    if (row == nullptr) {
        throw std::invalid_argument("organ type " + std::to_string(type) +
                                    " is not created by the editor");
    }
    return *row;
}

} // namespace

Size placementSize(const PageStore &store, int type)
{
    // The project's default text font, read from the settings, picks the text organ's size; other
    // types ignore it.
    return defaultOrganSize(type, get(store, settings::TextFont));
}

std::uint32_t pageBackground(const PageStore &store, int page)
{
    const auto n = parseDecimal(store.pageAttr(page, attr::Background));
    return n ? static_cast<std::uint32_t>(*n) : kNotANumberBackground;
}

void writeInitialValues(PageStore &store, int page, int slot, int type, OrganPosition at,
                        Size frame)
{
    const OrganTypeRow &row = creatableRow(type);
    // The type code is written first; positions and sizes are cast unchecked, so a negative
    // coordinate wraps in its column.
    put(store, page, col::OrganType, slot, static_cast<std::uint32_t>(type));
    put(store, page, col::OrganLeft, slot, static_cast<std::uint32_t>(at.left));
    put(store, page, col::OrganTop, slot, static_cast<std::uint32_t>(at.top));
    put(store, page, col::OrganWidth, slot, static_cast<std::uint32_t>(frame.width));
    put(store, page, col::OrganHeight, slot, static_cast<std::uint32_t>(frame.height));
    for (const InitialValue &v : commonInitialValues()) {
        write(store, page, slot, v);
    }
    for (const InitialValue &v : row.initialValues) {
        write(store, page, slot, v);
    }
    if (row.resetsPool) {
        resetPool(store, page, slot);
    }
}

std::optional<int> placeOrgan(PageStore &store, int page, int type, OrganPosition at, Size frame)
{
    // The type is checked before the slot search, so an unknown code throws even on a full page
    // and nothing is written in either case.
    creatableRow(type);
    const std::optional<int> slot = FindFreeSlot(store, page, type);
    if (slot) {
        writeInitialValues(store, page, *slot, type, at, frame);
    }
    return slot;
}

std::optional<int> placeOrgan(PageStore &store, int page, int type, OrganPosition at)
{
    // Uses the same default frame size that placementSize reports for the placement frame.
    return placeOrgan(store, page, type, at, placementSize(store, type));
}

} // namespace atelion
