#pragma once

#include "core/base/ostring_array.h"
#include "core/registry/printer_registry.h"

#include <vector>

struct logField {
    OString name;
    // The heading that the log gives it.
    OString title;
    OString parameters;

    bool operator==(const logField&) const = default;
};

// The definition of one of a printer's logs. The rendering driver writes the records.
class CORE_API Log {
public:
    enum Type : int { kJobLog = 0, kPageLog = 1, kEventLog = 2 };
    enum Format : int { kCsv = 0, kLinear = 1, kNoFile = 2, kLegacyLinear = 3 };
    enum Organization : int { kSingleFile = 0, kFilePerMonth = 1, kFilePerDay = 2, kFilePerJob = 3 };
    enum Event : unsigned long {
        kDiagnostics = 0x01,
        kWarnings = 0x02,
        kErrors = 0x04,
        kJobStarted = 0x10,
        kJobEnded = 0x20,
        kPageStarted = 0x40,
        kPageEnded = 0x80,
        kAllEvents = 0xFFFFFFFF,
    };

    // For those who ask for a name. It has to fit into a path.
    static constexpr int kLongestName = 100;

    // A new definition. Made from a view of the printer that a user interface handed out, a definition reads and
    // writes by that view's decision of whose keys are the printer's.
    explicit Log(const OString& printerName) : Log(PrinterRegistry(printerName)) {}
    explicit Log(const PrinterRegistry& printer) : printer(printer) { SetDefaults(); }
    // The stored one of that name.
    Log(const OString& printerName, const OString& name) : Log(PrinterRegistry(printerName), name) {}
    Log(const PrinterRegistry& printer, const OString& name);

    // Stores nothing, and fails, for a name that a registry path would read otherwise.
    bool SaveToRegistry() const;
    // The same through the printer's registry that a user interface handed out, which asks its rights.
    bool SaveToRegistry(const PrinterRegistry& registry) const;
    bool LogExists(const OString& logName) const;
    // A name, after the log's type, that none of the printer's logs has.
    OString GetNextLogName() const;

    // A job log in CSV, with its default fields. The name stays.
    void SetDefaults();

    const OString& GetLogName() const { return name; }
    void SetLogName(const OString& value) { name = value; }
    int GetLogType() const { return type; }
    void SetLogType(int value) { type = value; }
    bool IsJobLog() const { return type == kJobLog; }
    bool IsPageLog() const { return type == kPageLog; }
    bool IsEventLog() const { return type == kEventLog; }
    int GetLogFormat() const { return format; }
    void SetLogFormat(int value) { format = value; }
    bool IsLinear() const { return format == kLinear || format == kLegacyLinear; }
    bool HasFiles() const { return format == kCsv || IsLinear(); }

    const OString& GetLoggingDirectory() const { return directory; }
    void SetLoggingDirectory(const OString& value) { directory = value; }
    int GetLogOrganization() const { return organization; }
    void SetLogOrganization(int value) { organization = value; }
    // The file that a record would go to now. With a file for each job, that of the first job.
    OString GetLogFileName(int forOrganization) const;
    // Empty for a log without files.
    OString GetLogFilePath() const;

    bool IncludeHeaderRecord() const { return includeHeader; }
    void SetIncludeHeaderRecord(bool value) { includeHeader = value; }
    // In the linear formats, titles can be padded so that every value starts at the data offset.
    bool PadName() const { return padName; }
    void SetPadName(bool value) { padName = value; }
    int GetDataOffset() const { return dataOffset; }
    void SetDataOffset(int value) { dataOffset = value; }
    bool DisplayEmptyFields() const { return displayEmptyFields; }
    void SetDisplayEmptyFields(bool value) { displayEmptyFields = value; }
    unsigned long GetEventsFilter() const { return eventsFilter; }
    void SetEventsFilter(unsigned long value) { eventsFilter = value; }

    int GetLogFieldCount() const { return static_cast<int>(fields.size()); }
    // The field at that place; an empty one past the end.
    logField GetLogField(int index) const {
        return index >= 0 && index < GetLogFieldCount() ? fields[index] : logField();
    }
    // Each replaces the fields: by those that suit the type and format, or by the named ones.
    void AddFieldsDefault();
    void AddFieldsFromUI(const OStringArray& names, const OStringArray& titles);
    static OString GetDefaultFieldParameters(const OString& fieldName);

private:
    PrinterRegistry printer;
    OString name;
    OString directory;
    int type = kJobLog;
    int format = kCsv;
    int organization = kSingleFile;
    int dataOffset = 0;
    bool padName = false;
    bool displayEmptyFields = false;
    bool includeHeader = true;
    unsigned long eventsFilter = kWarnings | kErrors;
    std::vector<logField> fields;
};
