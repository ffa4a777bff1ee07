#include "comm/pages/command/send_command.h"

#include "comm/pages/command/send_command_ids.h"
#include "comm/pages/files/file_manager_ids.h"
#include "comm/policy/network_policy.h"
#include "core/base/control_characters.h"
#include "core/base/ofile.h"
#include "core/printer/driver_settings.h"
#include "core/printer/prtstream.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"
#include "ui/common_dialogs.h"

namespace {

constexpr const char* kXpmlMark = "<xpml>";
constexpr int kResponseMargin = 2;
constexpr int kResponseFontTwips = 180;

}  // namespace

void ppSendPrinterCommand::Init() {
    prtpage::Init();
    commandEdit.Bind(this, IDC_SEND_COMMAND);
    responseView.Bind(this, IDC_SEND_RESPONSE);
    responseView.SetBackgroundColor(UColor::kPaleFace);
    responseView.SetLeftMargin(kResponseMargin);
    viewChoice.Bind(this, {{IDC_SEND_AS_TEXT, ResponseView::Text},
                           {IDC_SEND_AS_UTF8, ResponseView::Utf8},
                           {IDC_SEND_AS_DUMP, ResponseView::Dump}});

    DriverSettings settings;
    settings.Load(GetModel()->GetRegistry());
    escapeCharacter = settings.GetEscapeCharacter();
    OString hint;
    WM_GetText(IDC_SEND_HINT, hint);
    hint.Replace("%1", OString(&escapeCharacter, 1));
    WM_SetText(IDC_SEND_HINT, hint);
    WM_Show(IDC_SEND_HINT, escapeCharacter != 0);
    ShowResponseArea(false);
}

void ppSendPrinterCommand::Refresh(bool full) {
    if (full)
        viewChoice.SetCurSelData(ResponseView::Text);
}

bool ppSendPrinterCommand::Command(WORD id, WORD code, long) {
    switch (code == BN_CLICKED ? id : 0) {
    case IDC_SEND_PRINT:
        SendAsJob();
        break;
    case IDC_SEND_QUERY:
        SendAndRead();
        break;
    case IDC_SEND_SAVE:
        SaveResponse();
        break;
    case IDC_SEND_CLEAR:
        response.clear();
        [[fallthrough]];
    case IDC_SEND_AS_TEXT:
    case IDC_SEND_AS_UTF8:
    case IDC_SEND_AS_DUMP:
        ShowResponse();
    }
    return kNoRefresh;
}

std::string ppSendPrinterCommand::CommandBytes() const {
    const OString text = commandEdit.GetText();
    if (text.StartsWith(kXpmlMark))
        return text.Narrow() + '\0';
    OTypedArray<char> bytes;
    ControlCharacters::InterpretFunctionCharacters(text, bytes, escapeCharacter);
    return {bytes.begin(), bytes.end()};
}

void ppSendPrinterCommand::SendAsJob() {
    ui->SendJob(ui->PrinterActionName(kActionSendPrinterCommand),
                [&](prtstream& stream) { stream << std::string_view(CommandBytes()); });
}

std::optional<ByteVector> ppSendPrinterCommand::AskMonitor(const std::string& command) {
    OBuffer<char> answer;
    if (!ui->GetNetworkPolicy().XPML_CommandResponse(command.c_str(), answer))
        return std::nullopt;
    return ByteVector(answer.begin(), answer.end());
}

std::optional<ByteVector> ppSendPrinterCommand::AskPrinter(const std::string& command) {
    prtstream* stream = ui->GetPrinterStream();
    if (!stream || !ui->ValidatePortReadable(this, ""))
        return std::nullopt;
    const OString name = GetString(IDS_SEND_QUERY_NAME);
    const int jobId = stream->QueryStart(name);
    stream->QueryRequest(name, "");
    stream->write(command.data(), command.size());
    stream->QueryEnd();
    OBuffer<unsigned char> answer;
    if (!stream->QueryExecute(name, jobId, GetDialog(), true) || !stream->QueryResponseBinary(name, answer))
        return std::nullopt;
    return ByteVector(answer.begin(), answer.end());
}

void ppSendPrinterCommand::SendAndRead() {
    const std::string command = CommandBytes();
    if (const auto answer = command.starts_with(kXpmlMark) ? AskMonitor(command) : AskPrinter(command)) {
        response.insert(response.end(), answer->begin(), answer->end());
        ShowResponse();
    }
}

void ppSendPrinterCommand::SaveResponse() {
    UChooseFile chooser(this);
    chooser.SetType(IDS_SEND_RESPONSE_FILE_TYPE);
    chooser.AddFilter(IDS_TEXT_FILES, "*.txt");
    chooser.AddFilter(IDS_ALL_FILES, "*.*");
    if (chooser.Choose(UChooseFile::kSave) && !OFile::WriteAll(chooser.GetFilePath(), response))
        Message(FormatString(IDS_FILES_CANNOT_WRITE, {chooser.GetFilePath()}), IDS_SEND_RESPONSE_FILE_TYPE,
                MB_ICONERROR);
}

void ppSendPrinterCommand::ShowResponse() {
    if (collapseHeight != 0)
        ShowResponseArea(true);
    responseView.SetPlainText(FormatResponse(response, viewChoice.GetCurSelData()));

    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
    format.yHeight = kResponseFontTwips;
    format.bCharSet = DEFAULT_CHARSET;
    format.bPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy(format.szFaceName, L"Lucida Console");
    responseView.SetCharFormat(format, SCF_ALL);
}

void ppSendPrinterCommand::ShowResponseArea(bool show) {
    const int height = show
                           ? collapseHeight
                           : WM_GetBounds(IDC_SEND_RESPONSE_GROUP).bottom - WM_GetBounds(IDC_SEND_COMMAND_GROUP).bottom;
    const int growth = show ? height : -height;
    collapseHeight = show ? 0 : height;
    WindowUtility::MoveWindowRelative(GetDialog(), 0, 0, 0, growth);
    for (const int id : {IDOK, IDHELP}) {
        ORect bounds = WM_GetBounds(id);
        bounds.OffsetRect(0, growth);
        WM_SetBounds(id, bounds);
    }
    for (HWND control = GetItem(IDC_SEND_RESPONSE_GROUP); control && control != GetItem(IDOK);
         control = GetWindow(control, GW_HWNDNEXT))
        ShowWindow(control, show ? SW_SHOWNA : SW_HIDE);
}
