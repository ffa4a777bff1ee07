#pragma once

// The one table (model_facts.cpp) of the facts of a model's description that the library reads (numbers, lengths,
// lists, choices, flags, bits, words and texts): each fact's type and range, beside the table of setting values, whose
// ranges it shares for resolutions and lengths. The library reads every description through it, taking the model's
// default for a fact outside its range, and add-printer refuses a description that states one.

#include "core/base/ostring.h"
#include "core/core_api.h"

#include <string_view>
#include <vector>

class ODataSet;

// A fact outside its range: its name, what the description states (nothing when it states none), and the range in
// words, with the facts that bound it as this description states them.
struct ModelFactFault {
    OString fact;
    OString stated;
    bool missing = false;
    OString range;
};

// Each fact of the description that lies outside its range, in the order of the table.
CORE_API std::vector<ModelFactFault> CheckModelFacts(const ODataSet& facts);
// Sets each fact that lies outside its range to its default, in the order of the table, so that a fact bound by
// another is judged against the other's own value; returns the faults that it mended.
CORE_API std::vector<ModelFactFault> MendModelFacts(ODataSet& facts);

// The bytes of a description as the library reads them: UTF-8 text, a leading byte-order mark dropped.
CORE_API OString DescriptionText(std::string_view bytes);
// A description larger than this is not read: no printer's facts come near it.
constexpr size_t kLargestDescription = 1024 * 1024;
