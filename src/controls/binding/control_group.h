// How pages reach the property controls of their UI object.
#pragma once

#include "controls/base/control_factory.h"
#include "controls/typed/check_box.h"
#include "controls/typed/drop_list.h"
#include "controls/typed/radio.h"
#include "controls/typed/range.h"
#include "controls/typed/text_box.h"

#include <string>

class CONFIGBASE_API PrintPropertyControlAccessWrapper_Base {
public:
    void SetPrintPropertyControlFactory(PrintPropertyControlFactory* value) { factory = value; }

protected:
    PrintPropertyControl* Find(const char* name) const;

private:
    PrintPropertyControlFactory* factory = nullptr;
};

// Finds controls of one class by name. Where the printer has no such control the caller gets a stand-in that
// belongs to no factory, so a page need not test for null.
template <class Control>
class PrintPropertyControlAccessWrapper : public PrintPropertyControlAccessWrapper_Base {
public:
    Control& operator[](const char* name) {
        auto* control = dynamic_cast<Control*>(Find(name));
        return control ? *control : fallback;
    }
    Control& operator[](const std::string& name) { return (*this)[name.c_str()]; }

private:
    Control fallback;
};

using PrintPropertyControlAccessWrapper_CheckBox = PrintPropertyControlAccessWrapper<PrintPropertyControl_CheckBox>;
using PrintPropertyControlAccessWrapper_Range = PrintPropertyControlAccessWrapper<PrintPropertyControl_Range>;
using PrintPropertyControlAccessWrapper_DropList = PrintPropertyControlAccessWrapper<PrintPropertyControl_DropList>;
using PrintPropertyControlAccessWrapper_DecimalRange =
    PrintPropertyControlAccessWrapper<PrintPropertyControl_DecimalRange>;
using PrintPropertyControlAccessWrapper_TextBox = PrintPropertyControlAccessWrapper<PrintPropertyControl_TextBox>;
using PrintPropertyControlAccessWrapper_Radio = PrintPropertyControlAccessWrapper<PrintPropertyControl_Radio>;

// A factory's controls by type and name: access.dropList["MediaSize"].
class CONFIGBASE_API PrintPropertyControlAccess {
public:
    void SetPrintPropertyControlFactory(PrintPropertyControlFactory* value);
    PrintPropertyControlFactory* GetControlFactory() const { return factory; }

    // Both act on every control of the factory.
    void DisableCommits();
    void EnableCommits();

    PrintPropertyControlAccessWrapper_CheckBox checkBox;
    PrintPropertyControlAccessWrapper_Range range;
    PrintPropertyControlAccessWrapper_DropList dropList;
    PrintPropertyControlAccessWrapper_DecimalRange decimalRange;
    PrintPropertyControlAccessWrapper_TextBox textBox;
    PrintPropertyControlAccessWrapper_Radio radio;

private:
    PrintPropertyControlFactory* factory = nullptr;
};

// Adds the late configuration of the controls that existed when the group was initialized.
class CONFIGBASE_API PrintPropertyControlGroup : public PrintPropertyControlAccess {
public:
    void Initialize();
    void RunDelayedConfiguration();
    void RunOnlineConfiguration(HWND window);
    void InitializeDelayedFeatures(HWND window);

private:
    PrintPropertyControlFactory::ControlList controls;
};

// For UI modules that keep typed pointers to the controls they register.
class PrintPropertyControlGroup_Bindings {
public:
    static void RegisterControl(PrintPropertyControlFactory* factory,
                                const PrintPropertyControlFactory::Creator& create, bool flag = false) {
        factory->RegisterControl(create, flag);
    }

    // A control of another type is registered all the same, but leaves the typed pointer as it was.
    template <class Control>
    static void RegisterControl(PrintPropertyControlFactory* factory, Control** typed,
                                const PrintPropertyControlFactory::Creator& create, bool flag = false) {
        auto* control = dynamic_cast<Control*>(factory->RegisterControl(create, flag));
        if (control && control->GetControlType() == Control::kControlType)
            *typed = control;
    }
};
