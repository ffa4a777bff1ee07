#pragma once

#include "core/media/preset.h"
#include "frame/prtpage.h"
#include "ui/edit.h"
#include "ui/list_box.h"
#include "ui/trigger.h"

#include <map>

// Copies, renames, updates and deletes presets. It works on a copy, and touches nothing else before OK.
class ppPresets : public prtpage {
public:
    DECLARE_PAGE(ppPresets)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Presets.html"; }

    void ShowSelected();
    OTypedArray<Preset*> SelectedPresets() const;
    void Copy();
    void Delete();
    void Rename();
    void Update();
    Preset* FindDuplicate() const;
    void RelinkStocks();

    UListBox_Data<Preset*> list;
    UEdit name;
    UEdit description;
    UTrigger selectionChanged;

    PresetList presets;
    // Null unless exactly one is selected.
    Preset* selected = nullptr;
    // Stocks know a preset by the name that it had when the dialog opened.
    std::map<OString, const Preset*, LessNoCase> byOriginalName;
};
