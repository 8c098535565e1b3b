#include "organs/register_lookup.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"

namespace atelion {
namespace {

bool sameDevice(const PageStore &store, int page, int slot, const OrganTypeRow &row,
                const LookupQuery &q)
{
    const OperandRef ref = operandOf(row.operandField, store.get(page, col::OrganOperand, slot),
                                     store.get(page, col::OrganFlags, slot));
    return ref.link == q.link && ref.device == q.device;
}

// A shape moves or hides by up to three registers, each switched on by its option byte.
bool shapeUses(const PageStore &store, int page, int slot, long a)
{
    return (store.get(page, col::OrganOptionA, slot) == 1 &&
            store.get(page, col::OrganValueA, slot) == a) ||
           (store.get(page, col::OrganOptionB, slot) == 1 &&
            store.get(page, col::OrganValueB, slot) == a) ||
           (store.get(page, col::OrganOptionC, slot) == 1 &&
            store.get(page, col::OrganAddress, slot) == a);
}

bool matches(const PageStore &store, int page, int slot, const LookupQuery &q)
{
    const int type = store.organType(page, slot);
    const OrganTypeRow &row = organRow(type);
    const long address = store.get(page, col::OrganAddress, slot);
    switch (q.kind) {
    case LookupKind::Bit:
        return row.operand == OperandKind::Bit && address == q.address &&
               sameDevice(store, page, slot, row, q);
    case LookupKind::Word:
        if (row.operand != OperandKind::Word || !sameDevice(store, page, slot, row, q)) {
            return false;
        }
        return row.check == CheckGroup::Shape ? shapeUses(store, page, slot, q.address)
                                              : address == q.address;
    case LookupKind::Other:
        return type == organ::FunctionKey && store.get(page, col::OrganValueA, slot) == q.address &&
               switchesPageById(store.get(page, col::OrganFlags, slot),
                                store.get(page, col::OrganParamB, slot));
    }
    return false;
}

} // namespace

std::vector<LookupHit> findRegister(const PageStore &store, const LookupQuery &query)
{
    std::vector<LookupHit> hits;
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
