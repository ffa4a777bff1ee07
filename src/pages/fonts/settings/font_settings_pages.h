#pragma once

// The pages that say how the driver offers the printer's fonts to applications.

#include "core/printer/driver_settings.h"
#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/edit.h"

#include <map>

// A page of check boxes, each for one setting. A box that depends on another keeps its value while it is off.
class CONFIGBASE_API FontSwitchPage : public prtpage {
protected:
    void AddSwitch(int id, const OString& setting, bool initial);
    // Shows a box as checked only while it is available, and answers whether it is both.
    bool ShowSwitch(int id, bool available = true);

    bool Command(WORD id, WORD code, long window) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;

private:
    struct Switch {
        OString path;
        bool on = false;
        UCheckBox box;
    };
    std::map<int, Switch> switches;
};

class CONFIGBASE_API ppFontSettings_Resident : public FontSwitchPage {
public:
    // The numbers in a text, limited to 5 to 800, ascending and without repeats: "50,75,150".
    static OString NormalizePercentages(const OString& text);

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Resident_Fonts.html"; }

    OString percentages;
    UEdit percentagesEdit;
};

class ppFontSettings_Downloaded : public FontSwitchPage {
    void Init() override;
    void Refresh(bool full) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Downloaded_Fonts.html"; }

    enum Magnification { kExactSize, kMagnify, kClosestSize };
    URadioButton magnification;
};

class ppFontSettings_Utility : public FontSwitchPage {
    void Init() override;
    void Refresh(bool full) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Utility_Fonts.html"; }

    DriverSettings settings;
    UCheckBox fixInOffice;
};
