#pragma once

#include "model/page_store.h"
#include "params/device_lists.h"

#include <string>
#include <vector>

// The labels of the used-data preview: for every organ the PLC operands it uses, written as
// the engineer writes them (device name and address), placed at the organ's corner.
namespace atelion {

struct DataLabel
{
    int slot = 0;
    int link = 1;
    int x = 0; // page pixels
    int y = 0;
    std::string text; // GBK, as the device lists hold the names
};

// The organs that use an operand, in slot order.
std::vector<DataLabel> usedDataLabels(const PageStore &store, int page, const DeviceLists &lists);

} // namespace atelion
