#pragma once

// What a settings file's tree section means beside what is stored: it names values, and leaves the others alone.

#include "core/base/ostring_array.h"
#include "core/core_api.h"
#include "core/printer/kds.h"

#include <vector>

// The name of a value's line, with its quotes and "=" (`"Show Icon"=`); empty for a heading, a blank line or a line
// that names no value.
CORE_API OString KDS_ValueStart(const OString& line);

// Whether lines of a tree, as the registry writes them, hold at least one value, not just headings.
CORE_API bool KDS_TreeHoldsValue(const OStringArray& lines);

// The tree `stored` with the lines of `given` laid over it, both with absolute key paths as the registry exports them:
// a value that `given` names replaces the stored one of its key, one that it doesn't name keeps its stored value, and
// a key or value that is new is added. Keys and names are matched without regard to case, as the registry matches
// them. A value that `given` names more than once in a key keeps its stored value (or stays absent), and its heading
// and line go to `twice`, once.
CORE_API OStringArray KDS_MergeTree(const OStringArray& stored, const OStringArray& given,
                                    std::vector<std::pair<OString, OString>>* twice = nullptr);
// The same, each value named more than once going to `refusals` as one of the section `what` ("driver settings").
CORE_API OStringArray KDS_MergeSection(const OStringArray& stored, const OStringArray& given, const OString& what,
                                       KdsRefusals* refusals);
// The same for several sections, laid over the tree together, the tree built once: a value that two of them name is
// named more than once.
CORE_API OStringArray KDS_MergeSections(const OStringArray& stored, const std::vector<OStringArray>& given,
                                        const OString& what, KdsRefusals* refusals);
