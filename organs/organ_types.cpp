/*
 * Finds organ types in kOrganTypes by a linear search on the code and derives names and default
 * sizes from the entry found; an unknown code gives a null pointer, an empty name or a zero Size.
 * The text organ alone takes its size from kTextOrganSizes by font, and a font number past the end
 * of that table uses its last entry.
 */
#include "organs/organ_types.h"

#include <algorithm>

namespace atelion {

const OrganTypeInfo *organTypeInfo(int code)
{
    const auto it = std::find_if(kOrganTypes.begin(), kOrganTypes.end(),
                                 [code](const OrganTypeInfo &t) { return t.code == code; });
    return it == kOrganTypes.end() ? nullptr : &*it;
}

std::string_view organTypeName(int code, Language language)
{
    const OrganTypeInfo *info = organTypeInfo(code);
    if (info == nullptr) {
        return {};
    }
    // Any language other than English gets the Chinese name.
    return language == Language::English ? info->en : info->zh;
}

Message organTypeNames(int code)
{
    return {std::string(organTypeName(code, Language::Chinese)),
            std::string(organTypeName(code, Language::English))};
}

Size defaultOrganSize(int code, std::uint32_t textFont)
{
    if (code == organ::Text) {
        return kTextOrganSizes[std::min<std::size_t>(textFont, kTextOrganSizes.size() - 1)];
    }
    const OrganTypeInfo *info = organTypeInfo(code);
    return info ? info->defaultSize : Size{};
}

} // namespace atelion
