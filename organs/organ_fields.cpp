/*
 * Resolves the type-specific organ columns. The four text columns map to their TextColumn, and
 * every other column is read as a number for one slot through the page store; the two functions
 * split the enumeration between them.
 */
#include "organs/organ_fields.h"

namespace atelion {

std::optional<TextColumn> textColumnOf(OrganColumn column)
{
    switch (column) {
    case OrganColumn::Text1:
        return col::OrganText1;
    case OrganColumn::Text2:
        return col::OrganText2;
    case OrganColumn::ShortText1:
        return col::OrganShortText1;
    case OrganColumn::ShortText2:
        return col::OrganShortText2;
    // Every number column takes this branch and yields nothing.
    default:
        return std::nullopt;
    }
}

std::uint32_t columnNumber(const PageStore &store, int page, int slot, OrganColumn column)
{
    using C = OrganColumn;
    // Each number enumerator reads its own column; the text enumerators fall through to the final
    // return.
    switch (column) {
    case C::Locked:
        return store.get(page, col::OrganLocked, slot);
    case C::BackCol:
        return store.get(page, col::OrganBackCol, slot);
    case C::FrontCol:
        return store.get(page, col::OrganFrontCol, slot);
    case C::Address:
        return store.get(page, col::OrganAddress, slot);
    case C::Operand:
        return store.get(page, col::OrganOperand, slot);
    case C::OptionA:
        return store.get(page, col::OrganOptionA, slot);
    case C::OptionB:
        return store.get(page, col::OrganOptionB, slot);
    case C::OptionC:
        return store.get(page, col::OrganOptionC, slot);
    case C::OptionD:
        return store.get(page, col::OrganOptionD, slot);
    case C::ValueA:
        return store.get(page, col::OrganValueA, slot);
    case C::ValueB:
        return store.get(page, col::OrganValueB, slot);
    case C::ParamA:
        return store.get(page, col::OrganParamA, slot);
    case C::Format:
        return store.get(page, col::OrganFormat, slot);
    case C::Flags:
        return store.get(page, col::OrganFlags, slot);
    case C::ParamB:
        return store.get(page, col::OrganParamB, slot);
    case C::Text1:
    case C::Text2:
    case C::ShortText1:
    case C::ShortText2:
        break;
    }
    // A text column returns 0, which cannot be told apart from a number column holding 0; callers
    // check textColumnOf first.
    return 0;
}

} // namespace atelion
