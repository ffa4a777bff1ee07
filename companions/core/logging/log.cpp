/*
 * Keeps a printer's log definition in the registry and derives from it the fields, directory and
 * file name. Each log has its own key, built from its name, and loading and saving go through the
 * same two helpers, so a definition is found where it was stored. Type and format come first
 * wherever defaults are set, because the default fields depend on both.
 */
#include "core/logging/log.h"

#include "core/base/file_utility.h"
#include "core/registry/printer_registry.h"

namespace {

constexpr const char* kLogsKey = "Settings:Logging";

// A name becomes a key, so it must not hold what a registry path gives a meaning to.
bool IsStorableName(const OString& name) {
    // Trim works on a copy, so a name with blanks around it is stored as it stands, while one of
    // blanks alone is refused. "Jobs/May" fails on its slash.
    return !OString(name).Trim().IsEmpty() && name.FindOneOf("/\\:\t") < 0 && !name.Contains("[PRINTER]");
}

// What the log's files are named after can hold characters that a file name can't.
OString FileSafe(OString text) {
    text.Replace("<", "(");
    text.Replace(">", ")");
    // The result can't be turned back into the name: "A*B" and "A?B" both become "A-B".
    for (const char* forbidden : {"/", "*", "?", "\"", "|", ":", "\\"})
        text.Replace(forbidden, "-");
    return text;
}

OString KeyOf(const OString& name) {
    return OString(kLogsKey) + "/" + ORegistry::EscapeName(name);
}

// Works on a copy, so the caller's view keeps the key that it had.
PrinterRegistry RegistryOf(const PrinterRegistry& printer, const OString& name) {
    PrinterRegistry registry = printer;
    registry.SetKey(KeyOf(name));
    return registry;
}

// A type that is neither event nor page, even an unknown number from the registry, gets the job
// log's fields.
OStringArray DefaultFieldNames(int type, int format) {
    if (type == Log::kEventLog)
        return format == Log::kNoFile ? OStringArray{"PrinterName", "Description"}
                                      : OStringArray{"Time", "Type", "PrinterName", "UserName", "Description"};
    if (type == Log::kPageLog)
        return {"StartTime", "PrinterName", "UserName", "JobName", "PageIndex"};
    return {"StartTime", "EndTime", "PrinterName", "UserName", "JobName", "PageCount", "Status"};
}

}  // namespace

// The delegated constructor has already set the defaults, so most reads pass the member itself as
// the fallback for a value that isn't stored.
Log::Log(const PrinterRegistry& printer, const OString& name) : Log(printer) {
    this->name = name;
    const PrinterRegistry registry = RegistryOf(printer, name);
    type = registry.GetInt("LogType", kJobLog);
    format = registry.GetInt("Format", kCsv);
    directory = registry.GetString("Directory", directory);
    organization = registry.GetInt("Organization", organization);
    dataOffset = registry.GetInt("DataOffset", dataOffset);
    padName = registry.GetBool("PadName", padName);
    displayEmptyFields = registry.GetBool("DisplayEmptyFields", displayEmptyFields);
    includeHeader = registry.GetBool("IncludeHeaderRecord", includeHeader);
    eventsFilter = registry.GetDWORD("EventsFilter", eventsFilter);

    OStringArray names, titles;
    registry.GetMultiString("FieldNames", names);
    registry.GetMultiString("FieldTitles", titles);
    // Needs the type and format read above: a stored page log without field names gets the page
    // fields, not the job fields set by the delegated constructor.
    if (names.IsEmpty())
        AddFieldsDefault();
    else
        AddFieldsFromUI(names, titles);
}

bool Log::SaveToRegistry() const {
    return SaveToRegistry(printer);
}

bool Log::SaveToRegistry(const PrinterRegistry& view) const {
    if (!IsStorableName(name))
        return false;
    OStringArray names, titles;
    for (const logField& field : fields) {
        names.Add(field.name);
        titles.Add(field.title);
    }
    const PrinterRegistry registry = RegistryOf(view, name);
    // The chain ends at the first write that fails, so false can also mean that the values before
    // it were written. The fields' parameters aren't stored, since loading derives them from the
    // names.
    return registry.SetInt("LogType", type) && registry.SetInt("Format", format) &&
           registry.SetString("Directory", directory) && registry.SetInt("Organization", organization) &&
           registry.SetInt("DataOffset", dataOffset) && registry.SetBool("PadName", padName) &&
           registry.SetBool("DisplayEmptyFields", displayEmptyFields) &&
           registry.SetBool("IncludeHeaderRecord", includeHeader) && registry.SetDWORD("EventsFilter", eventsFilter) &&
           registry.SetMultiString("FieldNames", names) && registry.SetMultiString("FieldTitles", titles);
}

bool Log::LogExists(const OString& logName) const {
    return IsStorableName(logName) && printer.KeyExists(KeyOf(logName));
}

OString Log::GetNextLogName() const {
    OString candidate = IsPageLog() ? "Page Log" : IsEventLog() ? "Event Log" : "Job Log";
    // Stops at the first name without a key, which is the plain one for a printer's first log of a
    // type.
    while (LogExists(candidate))
        candidate.NextUnique(true);
    return candidate;
}

void Log::SetDefaults() {
    // The leading backslashes of a shared printer go before the rest are replaced:
    // "\\server\printer" gives the folder "server-printer", not "--server-printer".
    directory = "C:\\Log Files\\" + FileSafe(OString(printer.GetPrinterName()).TrimLeft("\\"));
    type = kJobLog;
    format = kCsv;
    AddFieldsDefault();
}

OString Log::GetLogFileName(int forOrganization) const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    OString file = FileSafe(name);
    if (forOrganization == kFilePerMonth || forOrganization == kFilePerDay)
        file << OString::Format(L" %04d-%02d", now.wYear, now.wMonth);
    // Adds to the month appended above: in month 3, on day 5, the name ends in "-03-05" before its
    // extension.
    if (forOrganization == kFilePerDay)
        file << OString::Format(L"-%02d", now.wDay);
    if (forOrganization == kFilePerJob)
        file << " Job 1";
    // Every format but CSV gets ".log", even the one without files, so GetLogFilePath asks
    // HasFiles first.
    return file + (format == kCsv ? ".csv" : ".log");
}

OString Log::GetLogFilePath() const {
    return HasFiles() ? FileUtility::JoinPath(directory, GetLogFileName(organization)) : OString();
}

void Log::AddFieldsDefault() {
    AddFieldsFromUI(DefaultFieldNames(type, format), {});
}

// A field without a title is headed by its name.
void Log::AddFieldsFromUI(const OStringArray& names, const OStringArray& titles) {
    fields.clear();
    for (int index = 0; index < names.GetSize(); ++index)
        fields.push_back({names[index], titles.IsValidIndex(index) ? titles[index] : names[index],
                          GetDefaultFieldParameters(names[index])});
}

OString Log::GetDefaultFieldParameters(const OString& fieldName) {
    return fieldName.EndsWith("Time") ? "yyyy-MM-dd HH:mm:ss" : "";
}
