#pragma once

#include "core/base/ostring.h"
#include "family/family_api.h"

#include <span>
#include <string>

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

// Gives the spooler a driver of the family for the model: Wine's PostScript driver renders, and the configuration
// module, a file beside the library, configures. Without a manufacturer the record names none; the dependent files are
// a list of names each ended by a NUL, and an empty monitor name gives a driver without a language monitor. False, with
// the spooler's last error, when the spooler doesn't take it.
FAMILY_API bool AddDriver(const OString& model, const OString& configFile, const OString& manufacturer = {},
                          const std::wstring& dependentFiles = {}, const OString& monitorName = "Corvane Port Monitor");

// Why the text can't name a printer, or nothing when it can. A printer's name is a file's too (its port's), so it holds
// nothing that a path could read as a folder, a drive or a device: no "/", "\\", ":", "..", no character that a file
// name can't hold, no leading or trailing blank or dot, and no device's name such as "NUL" or "COM1".
FAMILY_API OString NameFault(const OString& printerName);

// The printer's port: a file that holds the last job it was sent. Throws OException for a name that NameFault refuses.
FAMILY_API OString PortFile(const OString& printerName);

}  // namespace SamplePrinters
