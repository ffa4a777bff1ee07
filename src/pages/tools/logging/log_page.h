#pragma once

// What the pages that edit one log definition share.

#include "core/logging/log.h"
#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/combo_box.h"

class UListView;

// The names under which the logging pages lend each other things.
inline constexpr char kLogEntryData[] = "LogEntry";
inline constexpr char kLogApplyData[] = "LogApply";
inline constexpr char kIsClientData[] = "IsClient";

// The keys directly below it are the printer's log definitions, each named after its log.
inline constexpr char kLogsKey[] = "Settings:Logging";

class LoggingPage : public prtpage {
protected:
    const char* HelpTopic() override { return "/base/Logging.html"; }

    // The object must have been lent.
    template <class T>
    T* Required(const char* name) const {
        if (T* const object = UserData<T>(name))
            return object;
        throw OException(OString("A logging page was opened without ") + name);
    }
    bool IsClient() const;
    static OString LogKey(const OString& name);
    // The CSV and the two linear formats write files; the third format writes none.
    static bool WritesFiles(const Log& definition);
    static bool IsLinearFormat(const Log& definition);

    // These three tell the user what is wrong.
    bool CheckLogName(const OString& name, int editId);
    bool SaveLog(const Log& definition);
    void DeleteLog(const OString& name);
    // True when no log has the name, or the user agrees to replace it.
    bool MayUseLogName(const Log& definition, const OString& name);

    // At the mouse.
    void ShowContextMenu(UMenu& menu);
    void LoadColumnWidths(UListView& list, const char* path);
    void SaveColumnWidths(const UListView& list, const char* path);
};

// A page that works on the definition that was lent as "LogEntry".
class LogPage : public LoggingPage {
protected:
    void Init() override;

    Log* definition = nullptr;
};

// One that has the controls for the folder and for how records are spread over files.
class LogFilesPage : public LogPage {
protected:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;

    UComboBox_Data<int> organization;

private:
    void FillOrganizations();
    void Browse();

    UEdit folder;
    UButton browse;
};
