#pragma once

#include "core/base/ostring.h"
#include "family/family_api.h"

#include <span>

// The printers of the sample family, and their installation in the spooler.
namespace SamplePrinters {

inline constexpr const wchar_t* kFamily = L"Corvane_Sample";

struct Sample {
    const wchar_t* name;
    const wchar_t* model;
    const wchar_t* summary;
};

FAMILY_API std::span<const Sample> All();
// Null when there is no sample of that name.
FAMILY_API const Sample* Find(const OString& name);

// Adds a printer of the sample's model unless it is there, and keeps its driver files current. Throws OException.
FAMILY_API void Install(const Sample& sample, const OString& printerName);
// Gives an installed printer the attributes and the default settings of a new one, and empties its port.
FAMILY_API void Renew(const Sample& sample, const OString& printerName);

// The printer's port: a file that holds the last job it was sent.
FAMILY_API OString PortFile(const OString& printerName);

}  // namespace SamplePrinters
