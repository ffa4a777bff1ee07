/*
 * Tests the controls that draw themselves, and the wrappers that own menus, images and brushes.
 * The Grid fixture fills a character grid with codes 0 to 255 and turns a code into a point to
 * click, so the grid tests can speak of characters and not of pixels. The ownership tests keep a
 * raw handle and ask Windows whether it still exists after its owner has let go.
 */
#include "ui/character_grid.h"
#include "ui/controls_fixture.h"
#include "ui/image.h"
#include "ui/image_list.h"
#include "ui/pop_button.h"

using testing::ElementsAre;

class Grid : public Controls {
protected:
    Grid() {
        OTypedArray<unsigned short> table;
        for (unsigned short code = 0; code < 256; ++code)
            table.Add(code);
        grid.Bind(&dialog, IDC_GRID);
        grid.SetCharacterTable(table);
        PumpMessages();
    }
    // The grid starts at 32 and has 16 columns. Code 65 is in row (65 - 32) / 16 = 2 and column 65
    // % 16 = 1. The plain remainder works because 32 is a multiple of 16.
    POINT PointOf(int code) const { return grid.GetCellRect((code - 32) / 16, code % 16).CenterPoint(); }
    void Click(int code, UINT keys = 0) { user.ClickAt(IDC_GRID, PointOf(code), keys); }
    std::vector<int> Selected() const {
        std::vector<int> codes;
        for (int code = 0; code < 256; ++code) {
            if (grid.IsSelected(code))
                codes.push_back(code);
        }
        return codes;
    }

    UCharacterGrid grid;
};

TEST_F(Grid, ClicksSelectByMode) {
    Click(40);
    Click(65);
    // Shift extends from the last plain click, 65, which had itself replaced 40.
    Click(70, MK_SHIFT);
    EXPECT_THAT(Selected(), ElementsAre(65, 66, 67, 68, 69, 70));
    Click(67, MK_CONTROL);
    grid.SetSelectionMode(UCharacterGrid::kSelectToggle);
    Click(69);
    // In this mode each click flips one character, and shift no longer extends: 69 and 70 go off,
    // and 255 comes on.
    Click(70, MK_SHIFT);
    Click(255);
    EXPECT_THAT(Selected(), ElementsAre(65, 66, 68, 255));

    UPopButton button;
    button.Bind(&dialog, IDC_POP);
    button.CreateMenu();
    user.CheckLayout("ui_controls");
}

TEST_F(Grid, AReadOnlyGridStillReportsClicks) {
    grid.ReadOnly(true);
    grid.SetNotification(UCharacterGrid::kNotifyLeftDown | UCharacterGrid::kNotifyRightAndDraw);
    std::vector<CharacterGridNotification> seen;
    dialog.onNotify = [&](const NMHDR& header) {
        // The header is the first member of the larger structure, so the cast fits as long as the
        // grid is the sender. A copy is kept because the notice is only lent for the length of the
        // message.
        seen.push_back(reinterpret_cast<const CharacterGridNotification&>(header));
    };
    Click(65);
    user.RightClick(IDC_GRID, PointOf(66));
    grid.Invalidate();
    PumpMessages();
    dialog.onNotify = nullptr;

    std::vector<std::tuple<UINT, int, int, int, LONG>> notices;
    for (const CharacterGridNotification& notice : seen)
        notices.emplace_back(notice.header.code, notice.character, notice.row, notice.column, notice.point.x);
    const LONG left = PointOf(65).x;
    const LONG right = PointOf(66).x;
    // A right click gives two notices. The last notice belongs to no cell, so its character is 0
    // and its row, column and point are -1.
    EXPECT_THAT(notices, ElementsAre(std::tuple(0x1402u, 65, 2, 1, left), std::tuple(0x1404u, 66, 2, 2, right),
                                     std::tuple(0x1405u, 66, 2, 2, right), std::tuple(0x1407u, 0, -1, -1, -1)));
    EXPECT_THAT(Selected(), ElementsAre());
}

TEST_F(Grid, TheLastCharacterGetsARowOfItsOwn) {
    grid.SetEndCharacter(47);
    const int oneRow = grid.MinimumSizeRequired().cx;
    grid.SetEndCharacter(48);
    // The width grows with the number of rows and has room for one more. Codes 32 to 47 fill one
    // row and need 2 units, and 48 starts a second row and needs 3. With no columns there are no
    // rows, which leaves 1 unit.
    EXPECT_EQ(grid.MinimumSizeRequired().cx, oneRow / 2 * 3);
    grid.Invalidate();
    PumpMessages();
    EXPECT_EQ(grid.GetPosition(PointOf(48)), 48);

    grid.SetColumns(0);
    EXPECT_EQ(grid.MinimumSizeRequired().cx, oneRow / 2);
    grid.Invalidate();
    PumpMessages();
    // Without columns there is no cell to find, and the lookup must not divide by their number.
    EXPECT_EQ(grid.GetPosition(OPoint(50, 50)), -1);
}

TEST_F(Controls, APopButtonOpensItsMenuBesideItself) {
    const auto button = Bound<UPopButton>(IDC_POP);
    user.Click(IDC_POP);  // It has no menu yet.
    UMenu bar;
    bar.Attach(dialog.locale.GetMenu("*:CONTROLS/MENU"));
    button->BindMenu(bar.GetSubMenu(0), UPopButton::kToTheRight);

    // The scripted choice has to be queued before the key press, which opens the menu.
    const SeenMenu& menu = ExpectMenu(IDM_NESTED);
    user.Press(IDC_POP, VK_SPACE);
    const RECT bounds = WindowUtility::GetBoundsIn(button->GetHwnd(), HWND_DESKTOP);
    EXPECT_EQ(OPoint(menu.at), OPoint(bounds.right, bounds.top));
    EXPECT_EQ(dialog.ParametersOf(IDM_NESTED).size(), 1u);
    EXPECT_FALSE(button->IsActivated());
}

TEST_F(Controls, RenamingAPopUpItemKeepsItsMenu) {
    UMenu bar;
    bar.Attach(dialog.locale.GetMenu("*:CONTROLS/MENU"));
    UMenu* popup = bar.GetSubMenu(0);
    // The last argument selects the item by position. A pop-up item has no command identifier to
    // go by, and its submenu has to survive the new text.
    popup->SetItemText(1, "Renamed", true);
    EXPECT_EQ(popup->GetItemText(1, true), "Renamed");
    EXPECT_EQ(popup->GetSubMenu(1)->GetItemID(0), static_cast<UINT>(IDM_NESTED));
    EXPECT_EQ(popup->GetSubMenu(0), nullptr);
    // A position outside the menu gives null, just like an item without a submenu.
    EXPECT_EQ(popup->GetSubMenu(-1), nullptr);
}

TEST_F(Controls, AnImageFreesOnlyTheBitmapThatItLoaded) {
#pragma pack(push, 1)
    // A whole bitmap file of one pixel. The headers take 14 + 40 = 54 bytes, where the pixel
    // starts, and a row of 3 bytes is padded to 4, which makes 58. Without the packing, two bytes
    // would slip in after the file header and the offset would be wrong.
    const struct {
        BITMAPFILEHEADER file{0x4D42, 58, 0, 0, 54};
        BITMAPINFOHEADER info{sizeof(info), 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        DWORD pixel = 0xFF;
    } bytes;
#pragma pack(pop)
    auto image = Bound<UImage>(IDC_PICTURE);
    image->SetBitmapFile(&bytes.file);
    const HBITMAP loaded = image->GetBitmap();
    EXPECT_EQ(GetObjectType(loaded), DWORD{OBJ_BITMAP});
    image->SetStandardIcon(IDI_WARNING);
    BITMAP info;
    // GetObjectW gives 0 for a handle that no longer exists, so setting the icon has freed the
    // loaded bitmap.
    EXPECT_EQ(GetObjectW(loaded, sizeof(info), &info), 0);
    EXPECT_EQ(image->GetIcon(), LoadIconW(nullptr, IDI_WARNING));

    image->SetBitmapFile(&bytes.file);
    const HBITMAP reloaded = image->GetBitmap();
    image.reset();
    EXPECT_EQ(GetObjectW(reloaded, sizeof(info), &info), 0);
}

TEST(HandleOwners, TheLastCopyReleasesTheHandle) {
    UBrush brush;
    UMenu menu;
    UImageList images;
    {
        const UBrush original(UColor::kSystemColor | COLOR_BTNFACE);
        UMenu originalMenu;
        originalMenu.CreatePopup();
        UImageList originalImages;
        originalImages.Create(16, 16, ILC_COLOR32, 1, 1);
        // Assigns all three wrappers from the originals, which die at the end of this block. The
        // handles must live on in the copies.
        std::tie(brush, menu, images) = std::tie(original, originalMenu, originalImages);
    }
    LOGBRUSH description{};
    const HBRUSH brushHandle = brush;
    const HMENU menuHandle = menu.GetHandle();
    GetObjectW(brushHandle, sizeof(description), &description);
    EXPECT_EQ(description.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(IsMenu(menuHandle));
    // Adding the first icon gives index 0, which shows that the image list still exists.
    EXPECT_EQ(images.Add(LoadIconW(nullptr, IDI_WARNING)), 0);

    // No other copy is left, so Destroy really deletes the brush, and the menu after it.
    brush.Destroy();
    menu.Destroy();
    EXPECT_EQ(GetObjectW(brushHandle, sizeof(description), &description), 0);
    EXPECT_FALSE(IsMenu(menuHandle));
}
