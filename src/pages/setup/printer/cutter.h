#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"

// Two pages for a driver's UI module, which supplies the template. They give the two buttons opposite values.

// Stores which of two cutters is fitted, and tells the printer.
class CONFIGBASE_API ppSetCutterType : public prtpage {
public:
    DECLARE_PAGE(ppSetCutterType)

private:
    void Init() override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/SetCutterType.html"; }

    URadioButton_Data<unsigned char> cutter;
};

// Starts from the model's cutter, and only stores the choice.
class CONFIGBASE_API ppCutterSetup_Orvex : public prtpage {
public:
    DECLARE_PAGE(ppCutterSetup_Orvex)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;

    URadioButton_Data<int> cutter;
    int type = 0;
};
