// The shipped dialog templates as such, also those that no page test opens.

#include "core/base/driver_utility.h"
#include "core/base/handles.h"
#include "core/base/resource_file.h"
#include "frame/bitmap_control.h"
#include "support/layout_check.h"
#include "support/temp_folder.h"
#include "ui/locale.h"

#include <gmock/gmock.h>

namespace {

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

BOOL CALLBACK AddName(HMODULE, const wchar_t*, wchar_t* name, LONG_PTR names) {
    if (!IS_INTRESOURCE(name))
        reinterpret_cast<OStringArray*>(names)->Add(name);
    return TRUE;
}

}  // namespace

// Every one-line check box and radio button of the library's and the sample family's templates leaves room around its
// text for the focus rectangle and for a wider system font.
TEST(Templates, EveryCheckBoxAndRadioButtonHasRoomAroundItsText) {
    const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);
    LoadLibraryW(L"riched20.dll");
    BitmapControl::Register();
    // Pages are child windows, and only what is shown has its layout checked.
    const UniqueWindow parent(CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 800,
                                              nullptr, nullptr, nullptr, nullptr));
    const TempFolder folder;
    const OResourceFile archive(DriverUtility::GetDriverFile("Corvane_Sample.ddz"));
    int made = 0;
    OStringArray faults;
    for (const char* member : {"base-r[enu].dll", "CVS-r[enu].dll"}) {
        ASSERT_TRUE(archive.ExtractFile(member, folder.Path(member))) << member;
        const UniqueModule module(LoadLibraryExW(folder.Path(member), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        OStringArray names;
        EnumResourceNamesW(module.get(), RT_DIALOG, AddName, reinterpret_cast<LONG_PTR>(&names));
        ULocale locale;
        locale.AddLocaleSource(new ULocaleSource_DLL(module.get()));
        for (const OString& name : names) {
            const UniqueWindow dialog(
                CreateDialogIndirectParamW(nullptr, locale.GetDialog(name), parent.get(), Quiet, 0));
            if (!dialog) {
                faults.Add(name + " can't be made");
                continue;
            }
            ShowWindow(dialog.get(), SW_SHOWNOACTIVATE);
            ++made;
            for (const OString& fault : FindLayoutFaults(dialog.get())) {
                if (fault.EndsWith("a wider font"))
                    faults.Add(name + ": " + fault);
            }
        }
        locale.ClearLocaleSources();
    }
    BitmapControl::Unregister();
    EXPECT_GT(made, 40);
    EXPECT_THAT(faults, testing::IsEmpty());
}
