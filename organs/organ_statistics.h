#pragma once

#include "model/page_store.h"

#include <vector>

// The organ statistics of a page: how many organs of each named type it holds.
namespace atelion {

struct TypeCount
{
    int code = 0;
    int count = 0;
};

struct OrganStatistics
{
    std::vector<TypeCount> types; // every named type in code order, zeros included
    int sum = 0;                  // of the named types only
};

OrganStatistics countOrgans(const PageStore &store, int page);

} // namespace atelion
