// The driver's own ways of changing the printed image. Their values live in the DEVMODE's private block.
#pragma once

#include "controls/typed/check_box.h"
#include "controls/typed/drop_list.h"
#include "core/printer/prtconfig.h"

// A check box for one of the page flags.
class PageFlagControl : public PrintPropertyControl_CheckBox {
public:
    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;

protected:
    explicit PageFlagControl(prtconfig::PageFlag flag) : flag(flag) {}

    void Initialize_Derived() override;
    virtual bool IsSupported() const = 0;

private:
    prtconfig::PageFlag flag;
};

class PropertyControl_MirrorEffect : public PageFlagControl {
public:
    PropertyControl_MirrorEffect() : PageFlagControl(prtconfig::kMirror) {}

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    bool IsSupported() const override;
};

class PropertyControl_NegativeEffect : public PageFlagControl {
public:
    PropertyControl_NegativeEffect() : PageFlagControl(prtconfig::kNegative) {}

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    bool IsSupported() const override;
};

// The option values are those of DitherSettings::Method.
class PropertyControl_Dithering : public PrintPropertyControl_DropList {
public:
    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
    void ValidateSettings_Derived() override;

private:
    int GetConfiguredMethod() const;
};
