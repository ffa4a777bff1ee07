#include "support/scripted_answers.h"

#include "core/base/file_utility.h"
#include "support/answer_queue.h"
#include "support/api_redirect.h"
#include "support/dialog_driver.h"
#include "support/modal_watch.h"

#include <shlobj.h>

#include <list>

namespace {

struct MessageAnswer {
    OString partOfText;
    int button;
    SeenMessage seen{};
};
struct MenuAnswer {
    UINT command;
    SeenMenu seen{};
};
struct FileAnswer {
    OStringArray paths;
    DWORD filterIndex;
    SeenFileChooser seen{};
};
struct FolderAnswer {
    OString path;
    OString seen{};
};
struct ColorAnswer {
    std::optional<COLORREF> color;
    COLORREF seen = 0;
};

AnswerQueue<MessageAnswer> messages("message box");
AnswerQueue<MenuAnswer> menus("pop-up menu");
AnswerQueue<FileAnswer> files("file chooser");
AnswerQueue<FolderAnswer> folders("folder chooser");
AnswerQueue<ColorAnswer> colors("colour chooser");
AnswerQueue<OString> programs("program");
std::list<ApiRedirect> redirects;
std::list<ApiRedirect> programRedirects;

int WINAPI AnswerMessage(HWND, const wchar_t* text, const wchar_t* caption, UINT type) {
    const SeenMessage seen{text, caption, type};
    const std::string shown = (seen.caption + ": \"" + seen.text + "\"").ToUTF8();
    const std::vector<int> buttons = MessageBoxButtons(type);
    MessageAnswer* answer = messages.Take(shown);
    if (!answer)
        return buttons.front();
    answer->seen = seen;
    if (seen.text.IsEmpty() || !seen.text.Contains(answer->partOfText))
        ADD_FAILURE() << "Expected a message with \"" << answer->partOfText.ToUTF8() << "\", but got " << shown;
    if (std::ranges::count(buttons, answer->button) > 0)
        return answer->button;
    ADD_FAILURE() << "There is no button " << answer->button << " on " << shown;
    return buttons.front();
}

int WINAPI AnswerIndirectMessage(const MSGBOXPARAMSW* box) {
    const auto textOf = [](const wchar_t* text) { return IS_INTRESOURCE(text) ? L"(from a resource)" : text; };
    return AnswerMessage(box->hwndOwner, textOf(box->lpszText), textOf(box->lpszCaption), box->dwStyle);
}

void ListItems(HMENU menu, bool reachable, SeenMenu& seen) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        const bool enabled = reachable && !(state & (MF_GRAYED | MF_DISABLED));
        wchar_t text[MAX_PATH] = {};
        GetMenuStringW(menu, i, text, MAX_PATH, MF_BYPOSITION);
        if (const HMENU subMenu = GetSubMenu(menu, i))
            ListItems(subMenu, enabled, seen);
        else if (!(state & MF_SEPARATOR))
            seen.items.push_back({GetMenuItemID(menu, i), WithoutMnemonic(text), enabled, (state & MF_CHECKED) != 0});
    }
}

BOOL WINAPI AnswerMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    SeenMenu seen{{}, {x, y}};
    ListItems(menu, true, seen);
    MenuAnswer* answer = menus.Take(testing::PrintToString(seen.Ids()));
    if (!answer)
        return FALSE;
    answer->seen = seen;
    const UINT command = seen.IsEnabled(answer->command) ? answer->command : 0;
    EXPECT_EQ(command, answer->command) << "The menu item is missing or greyed";
    if (flags & TPM_RETURNCMD)
        return command;
    if (command != 0)
        PostMessageW(owner, WM_COMMAND, command, 0);
    return TRUE;
}

// One path whole; several as the folder and then each name.
void WritePaths(const OStringArray& paths, OPENFILENAMEW& request) {
    std::wstring names(paths[0].View());
    request.nFileOffset = static_cast<WORD>(paths[0].ReverseFind(L'\\') + 1);
    if (paths.GetSize() > 1) {
        EXPECT_TRUE(request.Flags & OFN_ALLOWMULTISELECT);
        names = FileUtility::PathPart(paths[0]).View();
        for (const OString& path : paths)
            names += L'\0' + std::wstring(FileUtility::FilePart(path).View());
    }
    names.append(2, L'\0');
    names.copy(request.lpstrFile, request.nMaxFile);
}

template <bool saving>
BOOL WINAPI AnswerFile(OPENFILENAMEW* request) {
    SeenFileChooser seen{saving,
                         (request->Flags & OFN_ALLOWMULTISELECT) != 0,
                         request->lpstrTitle,
                         request->lpstrInitialDir,
                         request->lpstrFile,
                         {},
                         request->nFilterIndex};
    for (const wchar_t* text = request->lpstrFilter; text && *text; text += lstrlenW(text) + 1)
        seen.filters.Add(text);
    FileAnswer* answer = files.Take(seen.title.ToUTF8());
    if (!answer)
        return FALSE;
    answer->seen = seen;
    if (answer->paths.IsEmpty())
        return FALSE;
    WritePaths(answer->paths, *request);
    request->nFilterIndex = answer->filterIndex != 0 ? answer->filterIndex : std::max<DWORD>(seen.filterIndex, 1);
    return TRUE;
}

ITEMIDLIST* WINAPI AnswerFolder(BROWSEINFOW* request) {
    FolderAnswer* answer = folders.Take(OString(request->lpszTitle).ToUTF8());
    if (!answer)
        return nullptr;
    answer->seen = request->pszDisplayName;
    return answer->path.IsEmpty() ? nullptr : ILCreateFromPathW(answer->path);
}

BOOL WINAPI AnswerColor(CHOOSECOLORW* request) {
    ColorAnswer* answer = colors.Take("");
    if (!answer)
        return FALSE;
    answer->seen = std::exchange(request->rgbResult, answer->color.value_or(request->rgbResult));
    return answer->color.has_value();
}

void RecordProgram(const OString& commandLine) {
    if (OString* seen = programs.Take(commandLine.ToUTF8()))
        *seen = commandLine;
    if (programs.Waiting() == 0)
        programRedirects.clear();
}

BOOL WINAPI AnswerCreateProcess(const wchar_t*, wchar_t* commandLine, void*, void*, BOOL, DWORD, void*, const wchar_t*,
                                void*, PROCESS_INFORMATION* process) {
    RecordProgram(commandLine);
    // Signalled, like a program that has already finished.
    *process = {CreateEventW(nullptr, TRUE, TRUE, nullptr), CreateEventW(nullptr, TRUE, TRUE, nullptr), 0, 0};
    return TRUE;
}

INT_PTR WINAPI AnswerShellExecute(HWND, const wchar_t*, const wchar_t* file, const wchar_t* arguments, const wchar_t*,
                                  int) {
    constexpr INT_PTR kSuccess = 33;
    RecordProgram(arguments ? OString(file) + " " + arguments : OString(file));
    return kSuccess;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDCANCEL, IDOK};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDCANCEL, IDYES, IDNO};
    case MB_YESNO:
        return {IDNO, IDYES};
    case MB_RETRYCANCEL:
        return {IDCANCEL, IDRETRY};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

const SeenMenu::Item* SeenMenu::Find(UINT id) const {
    const auto found = std::ranges::find(items, id, &Item::id);
    return found != items.end() ? &*found : nullptr;
}

std::vector<UINT> SeenMenu::Ids() const {
    std::vector<UINT> ids;
    for (const Item& item : items)
        ids.push_back(item.id);
    return ids;
}

const SeenMessage& ExpectMessage(const OString& partOfText, int answer) {
    return messages.Add({partOfText, answer}).seen;
}

const SeenMenu& ExpectMenu(UINT command) {
    return menus.Add({command}).seen;
}

const SeenFileChooser& ExpectFileChooser(const OStringArray& paths, DWORD filterIndex) {
    return files.Add({paths, filterIndex}).seen;
}

const OString& ExpectFolderChooser(const OString& path) {
    return folders.Add({path}).seen;
}

const COLORREF& ExpectColorChooser(std::optional<COLORREF> color) {
    return colors.Add({color}).seen;
}

const OString& ExpectProgram() {
    if (programRedirects.empty()) {
        programRedirects.emplace_back(L"kernelbase.dll", "CreateProcessW", AnswerCreateProcess);
        programRedirects.emplace_back(L"shell32.dll", "ShellExecuteW", AnswerShellExecute);
    }
    return programs.Add({});
}

void BeginScriptedAnswers() {
    redirects.emplace_back(L"user32.dll", "MessageBoxW", AnswerMessage);
    redirects.emplace_back(L"user32.dll", "MessageBoxIndirectW", AnswerIndirectMessage);
    redirects.emplace_back(L"user32.dll", "TrackPopupMenu", AnswerMenu);
    redirects.emplace_back(L"comdlg32.dll", "GetOpenFileNameW", &AnswerFile<false>);
    redirects.emplace_back(L"comdlg32.dll", "GetSaveFileNameW", &AnswerFile<true>);
    redirects.emplace_back(L"comdlg32.dll", "ChooseColorW", AnswerColor);
    redirects.emplace_back(L"shell32.dll", "SHBrowseForFolderW", AnswerFolder);
    BeginModalWatch();
}

void EndScriptedAnswers() {
    EndModalWatch();
    programRedirects.clear();
    redirects.clear();
    messages.Finish();
    menus.Finish();
    files.Finish();
    folders.Finish();
    colors.Finish();
    programs.Finish();
}
