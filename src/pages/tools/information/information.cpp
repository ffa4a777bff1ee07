#include "pages/tools/information/information.h"

#include "core/base/ofile.h"
#include "frame/common_ids.h"
#include "pages/tools/information/information_ids.h"
#include "pages/tools/information/report_markup.h"
#include "pages/tools/information/report_writers.h"
#include "ui/common_dialogs.h"

namespace {

constexpr int kTextInset = 6;
constexpr int kLeftMargin = 2;
constexpr int kMostScrollAttempts = 11;

// A tab's lines as the text control gets them. The marks are where bold and italic text begin and end.
struct DisplayText {
    explicit DisplayText(const OStringArray& lines) {
        for (int index = 0; index < lines.GetSize(); ++index) {
            // The control counts a line end as one character.
            if (index > 0)
                text << L'\r';
            for (const MarkupToken& token : TokenizeMarkup(lines[index]))
                Add(token);
        }
    }

    void Add(const MarkupToken& token) {
        if (token.kind == MarkupToken::kBoldOn || token.kind == MarkupToken::kBoldOff)
            boldMarks.push_back(text.GetLength());
        else if (token.kind == MarkupToken::kItalicOn || token.kind == MarkupToken::kItalicOff)
            italicMarks.push_back(text.GetLength());
        else
            text << token.text;
    }

    OString text;
    std::vector<int> boldMarks, italicMarks;
};

CHARFORMATW EmphasisFormat(DWORD effect) {
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_ITALIC;
    format.dwEffects = effect;
    return format;
}

// A last mark without a partner has no effect.
void Emphasize(UEdit& edit, const std::vector<int>& marks, DWORD effect) {
    for (size_t index = 0; index + 1 < marks.size(); index += 2) {
        edit.ExSetSel(marks[index], marks[index + 1]);
        edit.SetCharFormat(EmphasisFormat(effect), SCF_SELECTION);
    }
}

// The filters of the save dialog, counted from 1.
enum FileFormat { kHtmlFile = 1, kRichTextFile, kTextFile };

int FormatOf(const OString& path, int filter) {
    if (path.EndsWithNoCase(".html") || path.EndsWithNoCase(".htm"))
        return kHtmlFile;
    return path.EndsWithNoCase(".rtf") ? kRichTextFile : path.EndsWithNoCase(".txt") ? kTextFile : filter;
}

}  // namespace

void ppInformation::Init() {
    prtpage::Init();
    text.Bind(this, IDC_INFORMATION_TEXT);
    text.SetAutoSelect(false);
}

void ppInformation::Info_Clear() {
    report.clear();
    tabsChanged = true;
}

void ppInformation::Info_Title(const UStringResource& title) {
    SetWindowTextW(GetDialog(), title.Load(this));
}

void ppInformation::Info_Tab(const UStringResource& title) {
    report.emplace_back();
    SetDisplayTitle(LastTab(), title.Load(this));
}

void ppInformation::Info_Item(const UStringResource& name, const UStringResource& value) {
    WriteInfoLine(LastTab(), name.Load(this) + ":\t" + value.Load(this));
}

void ppInformation::Info_TabStops(int first, int second) {
    const int stops[] = {first, second};
    Info_TabStops(std::size(stops), stops);
}

void ppInformation::Info_TabStops(int count, const int* stops) {
    if (TextPanel* panel = Panel(LastTab()))
        panel->SetTabStops(count, stops);
}

void ppInformation::SetDisplayTitle(int tab, const OString& title) {
    if (TextPanel* panel = Panel(tab); panel && panel->title != title) {
        panel->title = title;
        tabsChanged = true;
    }
}

void ppInformation::WriteInfoHeader(int tab, const OString& header) {
    if (const TextPanel* panel = Panel(tab); panel && !panel->IsEmpty())
        WriteInfoLine(tab, "");
    WriteInfoLine(tab, "[b]" + header + "[/b]");
    WriteInfoLine(tab, "");
}

void ppInformation::WriteInfoLine(int tab, const OString& line) {
    if (TextPanel* panel = Panel(tab))
        panel->Add(line);
}

void ppInformation::UpdateTabs() {
    if (!std::exchange(tabsChanged, false))
        return;
    const HWND tabs = GetItem(IDC_INFORMATION_TABS);
    TabCtrl_DeleteAllItems(tabs);
    for (int tab = 0; tab <= LastTab(); ++tab) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(report[tab].title.c_str());
        TabCtrl_InsertItem(tabs, tab, &item);
    }
    TabCtrl_SetCurSel(tabs, currentTab);

    RECT area = WM_GetBounds(IDC_INFORMATION_TABS);
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    InflateRect(&area, -kTextInset, -kTextInset);
    text.SetBounds(area);
}

void ppInformation::ShowTab(int tab, int selectionStart, int selectionEnd, int scrollPosition) {
    UpdateTabs();
    const TextPanel* const panel = Panel(tab);
    if (!panel)
        return;
    text.Send(WM_SETREDRAW, FALSE);
    ShowLines(*panel);
    text.ExSetSel(selectionStart, selectionEnd);
    if (scrollPosition >= 0)
        ScrollTo(scrollPosition);
    text.Send(WM_SETREDRAW, TRUE);
    text.Invalidate();
}

void ppInformation::ShowLines(const TextPanel& panel) {
    const DisplayText display(panel);
    text.SetText(display.text);

    // New text takes on the format of what stood at the start.
    CHARFORMATW plain = EmphasisFormat(0);
    LOGFONTW font{};
    if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDialog(), WM_GETFONT, 0, 0)), sizeof font, &font)) {
        plain.dwMask |= CFM_FACE;
        std::ranges::copy(font.lfFaceName, plain.szFaceName);
    }
    text.SetCharFormat(plain, SCF_ALL);
    Emphasize(text, display.boldMarks, CFE_BOLD);
    Emphasize(text, display.italicMarks, CFE_ITALIC);
    text.SetTabStops(panel.tabStops);
    text.SetLeftMargin(kLeftMargin);
}

// The control lays its text out bit by bit, so it may not get all the way at once.
void ppInformation::ScrollTo(int position) {
    for (int attempt = 0, reached = -1; attempt < kMostScrollAttempts && reached != position; ++attempt) {
        const SCROLLINFO wanted{sizeof wanted, SIF_POS | SIF_TRACKPOS, 0, 0, 0, position, position};
        SetScrollInfo(text.GetHwnd(), SB_VERT, &wanted, FALSE);
        text.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position));
        const int before = std::exchange(reached, GetScrollPos(text.GetHwnd(), SB_VERT));
        if (reached == before)
            break;
    }
}

bool ppInformation::Rebuild() {
    if (!RefreshInformation()) {
        EndDialog(GetDialog(), IDCANCEL);
        return false;
    }
    if (!Panel(currentTab))
        currentTab = 0;
    ShowTab(currentTab, 0, 0, -1);
    return true;
}

void ppInformation::Refresh(bool full) {
    if (!full)
        return;
    currentTab = 0;
    if (Rebuild())
        ShowWindow(GetDialog(), SW_SHOW);
}

bool ppInformation::Command(WORD id, WORD code, long) {
    if (id == IDC_INFORMATION_REBUILD && code == BN_CLICKED)
        Rebuild();
    else if (id == IDC_INFORMATION_SAVE && code == BN_CLICKED)
        Save();
    else
        return kNoRefresh;
    return kRefresh;
}

bool ppInformation::Notify(WORD id, UINT code, NMHDR*) {
    if (id != IDC_INFORMATION_TABS || code != TCN_SELCHANGE)
        return kNoRefresh;
    SwitchTab();
    return kRefresh;
}

void ppInformation::SwitchTab() {
    if (TextPanel* left = Panel(currentTab)) {
        left->scrollPosition = GetScrollPos(text.GetHwnd(), SB_VERT);
        text.ExGetSel(left->selectionStart, left->selectionEnd);
    }
    currentTab = TabCtrl_GetCurSel(GetItem(IDC_INFORMATION_TABS));
    if (const TextPanel* entered = Panel(currentTab))
        ShowTab(currentTab, entered->selectionStart, entered->selectionEnd, entered->scrollPosition);
}

void ppInformation::Save() {
    UChooseFile chooser(this);
    chooser.SetTitle(IDS_DETAILS);
    chooser.SetType(IDS_DETAILS);
    chooser.AddFilter(IDS_HTML_FILES, "*.html");
    chooser.AddFilter(IDS_RICH_TEXT_FILES, "*.rtf");
    chooser.AddFilter(IDS_TEXT_FILES, "*.txt");
    if (!chooser.Choose(UChooseFile::kSave))
        return;

    const OString path = chooser.GetFilePath();
    OFile file(path, OFile::kCreateWrite);
    switch (FormatOf(path, chooser.GetFilterIndex())) {
    case kRichTextFile:
        SaveRichText(file);
        break;
    case kTextFile:
        SaveText(file);
        break;
    case kHtmlFile:
        SaveHTML(file);
        break;
    }
    if (!file.IsOpen() || file.Failed())
        Message(FormatString(IDS_INFORMATION_NOT_SAVED, {path}), WindowUtility::GetText(GetDialog()), MB_ICONERROR);
}

unsigned ppInformation::GetFileCodePage() const {
    const unsigned codePage = GetLocale()->GetCurrentCP();
    return codePage != 0 ? codePage : GetACP();
}

void ppInformation::SaveText(OFile& file) const {
    WriteReportText(file, report, GetFileCodePage());
}

void ppInformation::SaveRichText(OFile& file) const {
    WriteReportRichText(file, report, GetFileCodePage());
}

void ppInformation::SaveHTML(OFile& file) const {
    WriteReportHtml(file, report);
}
