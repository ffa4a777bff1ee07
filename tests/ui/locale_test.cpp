/*
 * Tests lookup across the two language modules of TestLocale, and dialogs created from the
 * templates that the locale prepares.
 */
#include "core/base/ofile.h"
#include "support/window_tools.h"
#include "ui/controls_fixture.h"

TEST(Locale, AStringMissingFromTheFirstModuleComesFromTheSecond) {
    TestLocale locale;
    EXPECT_EQ(locale.GetString(IDS_IN_BOTH), "first");
    EXPECT_EQ(locale.GetString(IDS_IN_SECOND), "only second");
    // An identifier that neither module has gives an empty string, not an error.
    EXPECT_EQ(locale.GetString(IDS_IN_SECOND + 1), "");
    EXPECT_EQ(locale.GetResourceDllPath(IDS_PEAR), locale.folder.Path("second.dll"));
    EXPECT_EQ(locale.GetDialog("*:MISSING"), nullptr);
    // A dialog with no locale behind it also answers with an empty string.
    EXPECT_EQ(UDialog().GetString(IDS_IN_BOTH), "");

    // The sources were added with kDeleteFile, so clearing them removes the extracted modules from
    // the disk.
    locale.ClearLocaleSources();
    EXPECT_FALSE(OFile::Exists(locale.folder.Path("first.dll")));
}

TEST(Locale, FixedUpTemplatesOfBothFormsCreateWithEveryItem) {
    for (const auto& [name, items] : {std::pair{"*:CONTROLS", 19u}, {"*:BADLY_LAID_OUT", 6u}}) {
        const TestDialog dialog(name);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog.GetDialog(), WM_GETFONT, 0, 0)), sizeof(font), &font);
        EXPECT_STREQ(font.lfFaceName, L"MS Shell Dlg");
        EXPECT_EQ(VisibleChildrenOf(dialog.GetDialog()).size(), items);
    }
    const TestDialog dialog;
    EXPECT_TRUE(IsOfClass(dialog.GetItem(IDC_RICH), L"RichEdit20W"));
}
