/*
 * Searches every used page and every occupied slot for organs that refer to one queried address,
 * in page order and then slot order. matches() chooses the test: for the Other kind it checks
 * function keys that switch pages by ID against their page number, and for Word and Bit it checks
 * the organ's operand uses. usesAddress requires the same link and device before it compares
 * addresses, so an equal address on another device is no hit.
 */
#include "organs/register_lookup.h"

#include "organs/organ_types.h"
#include "organs/organ_uses.h"

#include <algorithm>

namespace atelion {
namespace {

bool usesAddress(const OrganUse &use, const LookupQuery &q)
{
    if (use.link != q.link || use.device != q.device) {
        return false;
    }
    // A bit matches on its address whatever its bit number inside a word.
    return q.kind == LookupKind::Bit ? use.kind == OperandKind::Bit && use.address == q.address
                                     : use.kind == OperandKind::Word && use.coversRegister(q.address);
}

bool matches(const PageStore &store, int page, int slot, const LookupQuery &q)
{
    // Only function keys whose ValueA equals the queried number and whose Flags and ParamB make
    // them switch pages by ID count here.
    if (q.kind == LookupKind::Other) {
        return store.organType(page, slot) == organ::FunctionKey &&
               store.get(page, col::OrganValueA, slot) == q.address &&
               switchesPageById(store.get(page, col::OrganFlags, slot),
                                store.get(page, col::OrganParamB, slot));
    }
    const std::vector<OrganUse> uses = organUses(store, page, slot);
    return std::any_of(uses.begin(), uses.end(),
                       [&](const OrganUse &use) { return usesAddress(use, q); });
}

} // namespace

std::vector<LookupHit> findRegister(const PageStore &store, const LookupQuery &query)
{
    std::vector<LookupHit> hits;
    // Pages run from 1 to kMaxPage inclusive. A slot whose organ type is 0 is skipped as empty
    // before any test runs.
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (store.organType(page, slot) != 0 && matches(store, page, slot, query)) {
                hits.push_back({page, slot});
            }
        }
    }
    return hits;
}

} // namespace atelion
