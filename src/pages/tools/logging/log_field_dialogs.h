#pragma once

#include "pages/tools/logging/log_page.h"
#include "ui/list_view.h"

// What the fields page lends the two dialogs: the field to fill in, the titles and names in use, the title to change.
inline constexpr char kFieldListEntryData[] = "FieldListEntry";
inline constexpr char kActiveTitlesData[] = "ActiveFields";
inline constexpr char kActiveNamesData[] = "ActiveFieldData";
inline constexpr char kFieldTitleData[] = "FieldName";

// Chooses one of the fields that the log's type offers and the log doesn't have yet.
class ppLoggingEdit_FieldNew : public LogPage {
public:
    DECLARE_PAGE(ppLoggingEdit_FieldNew)

private:
    void Init() override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    bool VerifyOkay() override;
    void Apply() override;
    void Choose(int row);

    UEdit title;
    UListView offered;
    int chosenRow = 0;
};

class ppLoggingEdit_FieldRename : public LoggingPage {
public:
    DECLARE_PAGE(ppLoggingEdit_FieldRename)

private:
    void Init() override;
    void Apply() override;

    UEdit title;
};
