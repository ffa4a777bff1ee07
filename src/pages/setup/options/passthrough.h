#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/trigger.h"

// Which text of a document goes to the printer as it stands.
class ppPassthroughOptions : public prtpage {
public:
    DECLARE_PAGE(ppPassthroughOptions)

private:
    enum Mode : int { kOff, kTextOnly, kEscapeText };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/PassthroughOptions.html"; }

    URadioButton_Data<int> mode;
    UEdit startEdit;
    UEdit endEdit;
    UCheckBox lineEndBox;
    UTrigger modeChanged;

    bool textOnly = false;
    bool escapeText = false;
    bool addLineEnd = false;
    OString start;
    OString end;
};
