#pragma once

#include "model/page_store.h"

#include <array>
#include <cstdint>

// Batch modify: one attribute change applied to every organ of one type (or to the page
// colour) on a range of pages.
namespace atelion {

enum class BatchTarget { Pages, Text, Register, DynamicText, Rectangle };

// The ten attribute rows, in dialog order.
enum class BatchRow { Back, Front, Width, Height, Border, Font, Alignment, Transparent, Password,
                      Level };
inline constexpr int kBatchRows = 10;

struct BatchChange
{
    BatchTarget target = BatchTarget::Pages;
    std::array<bool, kBatchRows> use{};
    std::uint32_t colour1 = 0; // 0x00BBGGRR
    std::uint32_t colour2 = 0;
    int width = 320; // entered; stored doubled
    int height = 240;
    int border = 0;
    int font = 0;
    int alignment = 0;
    bool transparent = false;
    bool password = false;
    int level = 0;

    bool uses(BatchRow row) const { return use[static_cast<int>(row)]; }
    bool anyUsed() const;
};

// Which rows the target offers.
bool batchRowOffered(BatchTarget target, BatchRow row);

// The organ type the target changes (0 for the pages).
int batchTargetType(BatchTarget target);

// Applies the rows the target offers and the change uses to one page.
void batchModifyPage(PageStore &store, int page, const BatchChange &change);

} // namespace atelion
