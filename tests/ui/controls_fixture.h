/*
 * Gives the control tests a live dialog, its locale and a simulated user. Controls builds the
 * TestDialog first and then a DialogDriver on its window. Messages reach Procedure, which passes
 * them to DlgProc and records the commands that it accepts, and tests read those back with
 * ParametersOf or watch notifications through onNotify.
 */
#pragma once

#include "core/base/driver_utility.h"
#include "core/base/resource_file.h"
#include "support/dialog_driver.h"
#include "support/temp_folder.h"
#include "ui/dialog.h"
#include "ui/locale.h"
#include "ui/test_ids.h"

#include <gmock/gmock.h>

// Two language modules, and units that a test can choose.
class TestLocale : public ULocale {
public:
    TestLocale() {
        const OResourceFile archive(DriverUtility::GetDriverFile("ui_tests.ddz"));
        for (const char* name : {"first.dll", "second.dll"}) {
            archive.ExtractFile(name, folder.Path(name));
            AddLocaleSource(new ULocaleSource_DLL(folder.Path(name), ULocaleSource_DLL::kDeleteFile));
        }
    }
    // The sources delete their module files when cleared. Clearing here, in the destructor body,
    // happens while the folder member still exists.
    ~TestLocale() override { ClearLocaleSources(); }
    int GetUnits() const override { return units; }

    TempFolder folder;
    int units = kUnitsMillimetres;
};

// A real modeless dialog that records what its controls tell it.
class TestDialog : public UDialog {
public:
    struct Command {
        int id;
        int code;
        LPARAM parameter;
    };

    explicit TestDialog(const OString& name = "*:CONTROLS") {
        const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
        InitCommonControlsEx(&classes);
        // Loading this library registers the rich edit class, without which a dialog template that
        // uses it cannot be created.
        LoadLibraryW(L"riched20.dll");
        SetDialog(CreateDialogIndirectParamW(nullptr, locale.GetDialog(name), nullptr, Procedure, 0));
        // Messages sent during creation come before this pointer is set, so Procedure finds no
        // dialog and leaves them unhandled.
        SetWindowLongPtrW(GetDialog(), DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    }
    ~TestDialog() override { DestroyWindow(GetDialog()); }
    ULocale* GetLocale() const override { return &locale; }

    std::vector<LPARAM> ParametersOf(int id) const {
        std::vector<LPARAM> parameters;
        for (const Command& command : commands) {
            if (command.id == id)
                parameters.push_back(command.parameter);
        }
        return parameters;
    }

    // Mutable because the const GetLocale hands out a pointer that may change it.
    mutable TestLocale locale;
    std::vector<Command> commands;
    std::function<void(const NMHDR&)> onNotify;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TestDialog*>(GetWindowLongPtrW(window, DWLP_USER));
        // A message that DlgProc turns down is neither recorded nor passed to onNotify.
        if (!self || !self->DlgProc(window, message, wParam, lParam))
            return FALSE;
        if (message == WM_COMMAND)
            self->commands.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
        if (message == WM_NOTIFY && self->onNotify)
            self->onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    }
};

class Controls : public testing::Test {
protected:
    template <class Wrapper>
    std::unique_ptr<Wrapper> Bound(int id) {
        auto wrapper = std::make_unique<Wrapper>();
        wrapper->Bind(&dialog, id);
        return wrapper;
    }

    TestDialog dialog;
    // Has to stay below dialog, whose window it takes when it is constructed.
    DialogDriver user{dialog.GetDialog()};
};
