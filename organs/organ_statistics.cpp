/*
 * Tallies every slot of a page by the type code it holds, then reports only the catalogue's
 * creatable types, in the order creatableOrganRows gives, with their sum; empty slots and other
 * codes are counted but not reported.
 */
#include "organs/organ_statistics.h"

#include "organs/organ_catalogue.h"

#include <array>

namespace atelion {

OrganStatistics countOrgans(const PageStore &store, int page)
{
    std::array<int, 256> byCode{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ++byCode[store.organType(page, slot)];
    }
    OrganStatistics stats;
    for (const OrganTypeRow &row : creatableOrganRows()) {
        stats.types.push_back({row.code, byCode[row.code]});
        stats.sum += byCode[row.code];
    }
    return stats;
}

} // namespace atelion
