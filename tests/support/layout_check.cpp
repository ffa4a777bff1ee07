/*
 * Checks a dialog's layout by measuring its live windows. FindLayoutFaults wraps each visible
 * child in a Control, which sorts it into a Kind by window class and style; the kind then decides
 * how much width is left for text, whether the text wraps, and which neighbours it may lie on.
 * Texts are measured with the control's own font, so the result depends on the fonts of the
 * machine. Children that are dialogs themselves are checked by recursion, and their faults join
 * the same list.
 */
#include "support/layout_check.h"

#include "core/base/handles.h"
#include "support/window_tools.h"
#include "ui/window.h"

#include <cwctype>
#include <map>

namespace {

enum class Kind { Label, PushButton, CheckBox, GroupBox, DropList, Frame, Spin, Other };

// Pixels beside the text.
constexpr int kButtonBorder = 6;
constexpr int kCheckMark = 16;
constexpr int kGroupInset = 16;
constexpr int kDropButton = 22;
// A check box or radio button draws its focus rectangle around its text, and the system font may be wider than the one
// of the tests: its text must leave room for both.
constexpr int kFocusRoom = 2;
constexpr int kWiderFontPercent = 110;
// Dialog units are rounded to pixels, and a line's leading may be cut without harm.
constexpr int kOverlapTolerance = 1;
constexpr int kHeightTolerance = 3;

// SS_LEFT, SS_CENTER and SS_RIGHT are 0 to 2, so one comparison covers them. Icons, bitmaps and
// etched lines become Other, whose text isn't checked.
Kind KindOfStatic(DWORD type) {
    if (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        return Kind::Label;
    return (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) || type == SS_ETCHEDFRAME ? Kind::Frame : Kind::Other;
}

// Radio buttons end up as CheckBox, since they too have a mark beside the text. A check box with
// BS_PUSHLIKE is drawn as a button and counts as one.
Kind KindOfButton(DWORD style) {
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX)
        return Kind::GroupBox;
    if (style & (BS_ICON | BS_BITMAP))
        return Kind::Other;
    return type <= BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || (style & BS_PUSHLIKE) ? Kind::PushButton
                                                                                     : Kind::CheckBox;
}

struct Control {
    explicit Control(HWND window)
        : window(window),
          style(GetWindowLongW(window, GWL_STYLE)),
          bounds(WindowUtility::GetBoundsIn(window, GetParent(window))),
          text(WindowUtility::GetText(window)) {
        // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE and CBS_DROPDOWN together, so the style is
        // compared with the whole value: an editable combo box, with 2, stays Other.
        if (IsOfClass(window, WC_STATICW))
            kind = KindOfStatic(style & SS_TYPEMASK);
        else if (IsOfClass(window, WC_BUTTONW))
            kind = KindOfButton(style);
        else if (IsOfClass(window, WC_COMBOBOXW) && (style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST)
            kind = Kind::DropList;
        else if (IsOfClass(window, WC_TABCONTROLW))
            kind = Kind::Frame;
        else if (IsOfClass(window, UPDOWN_CLASSW))
            kind = Kind::Spin;
    }

    OString Name() const { return OString("control ") << GetDlgCtrlID(window) << " \"" << text << "\""; }
    bool IsButton() const { return kind == Kind::PushButton || kind == Kind::CheckBox; }
    bool HasMnemonic() const {
        return IsButton() || kind == Kind::GroupBox || (kind == Kind::Label && !(style & SS_NOPREFIX));
    }
    // SS_CENTERIMAGE keeps a static on one line, and a button wraps only with BS_MULTILINE.
    bool Wraps() const {
        return kind == Kind::Label ? (style & SS_TYPEMASK) <= SS_RIGHT && !(style & SS_CENTERIMAGE)
                                   : IsButton() && (style & BS_MULTILINE);
    }

    HWND window;
    DWORD style;
    ORect bounds;
    OString text;
    Kind kind = Kind::Other;
};

bool Contains(const ORect& outer, const ORect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The overlaps that are meant: a spin control on its buddy, and whatever lies wholly inside a
// group box or frame.
bool MayCover(const Control& under, const Control& over) {
    if (over.kind == Kind::Spin &&
        reinterpret_cast<HWND>(SendMessageW(over.window, UDM_GETBUDDY, 0, 0)) == under.window)
        return true;
    // A check box that serves as the caption of an untitled group box sits across its top edge, so
    // it needn't be contained.
    const bool isCaption = under.kind == Kind::GroupBox && under.text.IsEmpty() && over.kind == Kind::CheckBox;
    return isCaption ||
           ((under.kind == Kind::GroupBox || under.kind == Kind::Frame) && Contains(under.bounds, over.bounds));
}

// Asks MayCover both ways, because the order of the children doesn't tell which of the two is the
// container. The smaller side of the common area counts: 40 by 1 pixels passes, 40 by 2 is an
// overlap.
bool Overlap(const Control& first, const Control& second) {
    ORect common;
    common.IntersectRect(first.bounds, second.bounds);
    return std::min(common.Width(), common.Height()) > kOverlapTolerance && !MayCover(first, second) &&
           !MayCover(second, first);
}

// The width that the control leaves for its text; 0 for one whose text isn't checked.
int RoomForText(const Control& control) {
    const int width = ClientRectOf(control.window).Width();
    switch (control.kind) {
    case Kind::Label:
        // A label with an ellipsis style shortens its own text, so it is never reported as
        // clipped.
        return control.style & SS_ELLIPSISMASK ? 0 : width;
    case Kind::PushButton:
        return width - kButtonBorder;
    case Kind::CheckBox:
        return width - kCheckMark;
    case Kind::GroupBox:
        return width - kGroupInset;
    case Kind::DropList:
        return width - kDropButton;
    default:
        return 0;
    }
}

// The text's size where it has `room` to wrap in.
ORect TextSize(const Control& control, int room) {
    const WindowDC dc(control.window);
    const ScopedSelect font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0)));
    // With DT_WORDBREAK the rectangle keeps its width and grows downwards, unless a single word is
    // wider; without it the rectangle takes the width of the text. A width beyond `room` thus
    // means clipping in both cases.
    ORect needed(0, 0, room, 0);
    DrawTextW(
        dc.get(), control.text, -1, &needed,
        DT_CALCRECT | DT_EXPANDTABS | (control.Wraps() ? DT_WORDBREAK : 0) | (control.HasMnemonic() ? 0 : DT_NOPREFIX));
    return needed;
}

bool IsClipped(const Control& control) {
    const int room = RoomForText(control);
    if (room <= 0 || control.text.IsEmpty())
        return false;
    const ORect needed = TextSize(control, room);
    return needed.Width() > room || needed.Height() > control.bounds.Height() + kHeightTolerance;
}

// A one-line check box or radio button whose text only just fits: the focus rectangle around it, or a system font a
// tenth wider, is cut off.
bool IsTight(const Control& control) {
    if (control.kind != Kind::CheckBox || control.Wraps() || control.text.IsEmpty())
        return false;
    const int room = RoomForText(control);
    // In a check box 100 pixels wide the room is 84. A text of 75 gives 82 + 2 = 84 and passes;
    // one of 76 gives 83 + 2 = 85 and is tight.
    return TextSize(control, room).Width() * kWiderFontPercent / 100 + kFocusRoom > room;
}

// A static with an id shows a value, which may be empty; an owner-drawn button need have no text.
bool IsEmptyLabel(const Control& control) {
    // The id -1 may come back as 65535 from a template with 16-bit ids; the cast to short makes
    // both -1.
    const bool fixedLabel = control.kind == Kind::Label && static_cast<short>(GetDlgCtrlID(control.window)) == -1;
    const bool textButton = control.IsButton() && (control.style & BS_TYPEMASK) != BS_OWNERDRAW;
    return (fixedLabel || textButton) && control.text.IsEmpty();
}

wchar_t MnemonicOf(const Control& control) {
    // A doubled ampersand is a literal one, so the search goes on behind the pair: in "Cut &&
    // &Paste" the marks at 4 and 5 are passed over, and the one at 7 gives P.
    for (int mark = control.text.Find(L'&'); mark >= 0 && control.HasMnemonic();
         mark = control.text.Find(L'&', mark + 2)) {
        if (control.text[mark + 1] != L'&')
            return std::towupper(control.text[mark + 1]);
    }
    return L'\0';
}

}  // namespace

OStringArray FindLayoutFaults(HWND dialog) {
    OStringArray faults;
    std::vector<Control> earlier;
    std::map<wchar_t, OString> mnemonics;
    for (const HWND child : VisibleChildrenOf(dialog)) {
        const Control control(child);
        if (!Contains(ClientRectOf(dialog), control.bounds))
            faults.Add(control.Name() + " is outside the dialog");
        // IsTight is asked only of a text that fits, so a control gets one of these two faults at
        // most.
        if (IsClipped(control))
            faults.Add(control.Name() + " is clipped");
        else if (IsTight(control))
            faults.Add(control.Name() + " leaves no room for its focus rectangle or a wider font");
        if (IsEmptyLabel(control))
            faults.Add(control.Name() + " is an empty label");
        // A failed emplace leaves the first owner of the key in the map, and the message names
        // that one.
        if (const wchar_t key = MnemonicOf(control); key && !mnemonics.emplace(key, control.Name()).second)
            faults.Add(control.Name() + " has the mnemonic of " + mnemonics[key]);
        // Only earlier siblings are compared, so each pair is reported once.
        for (const Control& other : earlier) {
            if (Overlap(other, control))
                faults.Add(control.Name() + " overlaps " + other.Name());
        }
        // The nested call starts with its own mnemonics and siblings: a key used both in a child
        // dialog and outside it is no fault here.
        if (IsDialog(child))
            faults.Append(FindLayoutFaults(child));
        earlier.push_back(control);
    }
    return faults;
}
