#include "pages/setup/options/user_commands.h"

#include "core/base/control_characters.h"
#include "core/base/crc32.h"
#include "core/printer/driver_settings.h"
#include "core/printer/setting_values.h"
#include "frame/action_ids.h"
#include "frame/common_ids.h"
#include "pages/setup/options/options_ids.h"
#include "ui/common_dialogs.h"

namespace {

enum CommandSlot : int { kJobStart, kJobEnd, kPageStart, kPageEnd };

constexpr int kLongestCommand = prtconfig::kUserCommandSize - 1;
constexpr wchar_t kDeleteCharacter = 127;
constexpr COLORREF kPlainColor = RGB(0, 0, 0);
constexpr COLORREF kEscapeColor = RGB(224, 0, 0);

// How much of the rest of the line belongs to the escape character before it.
int SequenceLength(const OString& rest) {
    constexpr int kByteValueLength = 3;
    switch (rest[0]) {
    case L'<':
        return rest.Find(L'>') >= 0 ? rest.Find(L'>') + 1 : rest.GetLength();
    case L'#':
        return std::min(kByteValueLength, rest.GetLength());
    case L'?':
        return rest.GetLength();
    default:
        return std::min(1, rest.GetLength());
    }
}

bool FitsSlot(const OString& command) {
    return std::ssize(command.Narrow()) <= kLongestCommand;
}

}  // namespace

std::vector<CHARRANGE> FindEscapeSequences(OString command, wchar_t escape) {
    command.Replace("\r\n", "\n");
    std::vector<CHARRANGE> ranges;
    for (int at = escape ? command.Find(escape) : -1; at >= 0; at = command.Find(escape, ranges.back().cpMax)) {
        const int lineEnd = (command + "\n").Find(L'\n', at);
        ranges.push_back({at, at + 1 + SequenceLength(command.Mid(at + 1, lineEnd - at - 1))});
    }
    return ranges;
}

void ppAdvanced::Init() {
    prtpage::Init();
    commandList.Bind(this, IDC_USER_COMMAND_LIST);
    text.Bind(this, IDC_USER_COMMAND_TEXT);
    text.LimitText(kLongestCommand);
    text.SetAutoSelect(false);
    escapeList.Bind(this, IDC_USER_COMMAND_ESCAPE);
    insertButton.Bind(this, IDC_USER_COMMAND_INSERT);
    insertButton.BindMenu(LoadPopupMenu(insertMenu, "*:ADVANCED/USER_COMMANDS/INSERT"), UPopButton::kToTheRight);

    for (int slot = 0; config && slot < std::ssize(commands); ++slot)
        commands[slot] = config->get_user(slot);
    DriverSettings settings;
    settings.Load(registry);
    escape = settings.GetEscapeCharacter();
}

void ppAdvanced::Refresh(bool full) {
    if (!config)
        return;
    if (commandList.RefreshContent())
        FillLists();
    if (full)
        ShowCommand();
    escapeList.Enable(!IsRestricted());
    WM_Enable({IDC_USER_COMMAND_INSERT, IDC_USER_COMMAND_FILE}, escape != 0);
}

void ppAdvanced::FillLists() {
    commandList.Fill({{IDS_USER_COMMAND_JOB_START, kJobStart},
                      {IDS_USER_COMMAND_PAGE_START, kPageStart},
                      {IDS_USER_COMMAND_PAGE_END, kPageEnd},
                      {IDS_USER_COMMAND_JOB_END, kJobEnd}});
    commandList.SetCurSelData(kJobStart);
    // The characters that a settings file may store too; 0 is none.
    escapeList.Fill({{IDS_NONE, 0}});
    for (const long character : SettingValueOf("Settings:", "", "Escape Character").choices) {
        if (character)
            escapeList.AddString(OString(" ") << static_cast<wchar_t>(character), character);
    }
    escapeList.SetCurSelData(static_cast<char>(escape));
}

void ppAdvanced::ShowCommand() {
    text.SetEventMask(ENM_NONE);
    text.SetPlainText(SelectedCommand());
    text.ExSetSel(0, 0);
    ColorEscapes();
}

void ppAdvanced::ColorEscapes() {
    const auto paint = [this](const CHARRANGE& range, COLORREF color) {
        CHARFORMATW format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_COLOR;
        format.crTextColor = color;
        text.ExSetSel(range);
        text.SetCharFormat(format, SCF_SELECTION);
    };
    CHARRANGE selection{};
    text.ExGetSel(selection);
    text.SetEventMask(ENM_NONE);
    text.Send(WM_SETREDRAW, FALSE);
    paint({0, -1}, kPlainColor);
    for (const CHARRANGE& range : FindEscapeSequences(text.GetText(), escape))
        paint(range, kEscapeColor);
    text.ExSetSel(selection);
    text.Send(WM_SETREDRAW, TRUE);
    text.Invalidate();
    text.SetEventMask(ENM_CHANGE);
}

bool ppAdvanced::Command(WORD id, WORD code, long) {
    if (id == IDC_USER_COMMAND_LIST && code == LBN_SELCHANGE) {
        ShowCommand();
    } else if (id == IDC_USER_COMMAND_TEXT && code == EN_CHANGE) {
        TakeText();
    } else if (id == IDC_USER_COMMAND_ESCAPE && code == CBN_SELCHANGE) {
        escape = escapeList.GetCurSelData();
        ColorEscapes();
    } else if (id >= IDM_USER_COMMAND_CONTROL && id <= IDM_USER_COMMAND_DEL) {
        Insert(id == IDM_USER_COMMAND_DEL ? kDeleteCharacter : id - IDM_USER_COMMAND_CONTROL);
    } else if (id == IDC_USER_COMMAND_FILE && code == BN_CLICKED) {
        ReferToFile();
    } else {
        return kNoRefresh;
    }
    return kRefresh;
}

void ppAdvanced::TakeText() {
    SelectedCommand() = text.GetText();
    ColorEscapes();
}

void ppAdvanced::Insert(wchar_t controlCharacter) {
    text.ReplaceSel(OString() << escape << "<" << ControlCharacters::ToName(controlCharacter) << ">");
    text.Focus();
    TakeText();
}

// A path that was cut short, or lost a character in the DEVMODE's narrow text, would name another file.
void ppAdvanced::ReferToFile() {
    UChooseFile chooser(this);
    chooser.SetTitle(IDS_CHOOSE_PRINTER_FILE);
    chooser.AddFilter(IDS_FILTER_PRINTER_FILES, "*.prn");
    chooser.AddFilter(IDS_ALL_FILES, "*.*");
    if (!chooser.Choose(UChooseFile::kOpen))
        return;
    const OString reference = OString() << escape << "?" << chooser.GetFilePath();
    if (!FitsSlot(reference) || OString(reference.Narrow()) != reference) {
        Message(IDS_USER_COMMAND_BAD_FILE, IDS_USER_COMMAND_TITLE, MB_ICONHAND);
        return;
    }
    SelectedCommand() = reference;
    ShowCommand();
}

// The edit counts a line break as one character, but it is stored as two.
bool ppAdvanced::VerifyOkay() {
    const auto tooLong = std::ranges::find_if_not(commands, FitsSlot);
    if (tooLong == commands.end())
        return true;
    commandList.SetCurSelData(static_cast<int>(tooLong - commands.begin()));
    ShowCommand();
    return Refuse(IDC_USER_COMMAND_TEXT, IDS_USER_COMMAND_TOO_LONG, IDS_USER_COMMAND_TITLE);
}

void ppAdvanced::Apply() {
    for (int slot = 0; config && slot < std::ssize(commands); ++slot)
        config->set_user(commands[slot], slot);
    // Loaded afresh, because another page of the sheet may just have saved its own part.
    DriverSettings settings;
    settings.Load(registry);
    settings.SetEscapeCharacter(escape);
    settings.Save(registry);
    prtpage::Apply();
}

unsigned long ppAdvanced::GetCurrentCRC32() const {
    return CRC32Of(commands[kJobStart], commands[kJobEnd], commands[kPageStart], commands[kPageEnd], escape);
}
