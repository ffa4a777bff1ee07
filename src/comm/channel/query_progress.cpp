#include "comm/channel/query_progress.h"

#include "comm/channel/query_progress_ids.h"

namespace {

constexpr char kQueryIdData[] = "QueryID";
constexpr char kRetryData[] = "Retry";

constexpr WORD kTimer = 1;
constexpr WORD kTickMs = 100;
constexpr int kTicksPerPoll = 5;
// So that a quick query doesn't just flash by.
constexpr DWORD kShortestShowMs = 1000, kLingerMs = 200;

}  // namespace

bool ppQueryProgress::Run(prtui* ui, HWND parent, const OString* queryId, bool allowRetry) {
    const UserDataLoan id(*ui, kQueryIdData, queryId), retry(*ui, kRetryData, &allowRetry);
    return queryId && DialogModal(ui, parent, "*:^QUERY_PROGRESS", WinProc) == IDOK;
}

void ppQueryProgress::Init() {
    prtpage::Init();
    WindowUtility::CenterOnWindow(GetDialog(), WindowUtility::GetVisibleParent(GetDialog()));
    requestText.Bind(this, IDC_QUERY_REQUEST);
    progressLine.Bind(this, IDC_QUERY_PROGRESS_LINE);
    progressTemplate = progressLine.GetText();
    progressLine.SetText("");

    allowRetry = *UserData<bool>(kRetryData);
    query.emplace(ui->GetNetworkPolicy(), *UserData<OString>(kQueryIdData));
    if (query->InitQueryProgress())
        requestNames = query->GetRequestNames();
    PB_SetRange(IDC_QUERY_PROGRESS_BAR, 0, static_cast<WORD>(query->GetTotal()));
    if (requestNames.IsEmpty() || requestNames.GetSize() != query->GetTotal())
        PostClose();

    startTime = lastPollTime = GetTickCount();
    SetTimer(kTimer, kTickMs);
}

void ppQueryProgress::Refresh(bool full) {
    if (!full || closing)
        return;
    const ScopedValue guard(busy, true);
    Poll();
    UpdateDisplay();
}

void ppQueryProgress::Poll() {
    if (query->RequestQueryProgress())
        finished = query->GetPending() == 0;
    else if (allowRetry &&
             Message(IDS_QUERY_REQUEST_FAILED, ui->GetPrinterName(), MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY)
        query->Retry();
    else
        PostClose();
}

// One request further at most, so that each name is seen.
void ppQueryProgress::UpdateDisplay() {
    const int done = query->GetTotal() - query->GetPending();
    if (shown < done) {
        ++shown;
        if (requestNames.IsValidIndex(shown)) {
            OString line = progressTemplate;
            line.Replace("%1", OString::FromNumber(shown + 1));
            line.Replace("%2", OString::FromNumber(query->GetTotal()));
            requestText.SetText(requestNames[shown]);
            progressLine.SetText(line);
        }
    }
    PB_SetPos(IDC_QUERY_PROGRESS_BAR, static_cast<WORD>(std::min(shown, done)));
}

void ppQueryProgress::Timer(WORD) {
    // The retry question's message loop goes on delivering ticks.
    if (busy || closing)
        return;
    const ScopedValue guard(busy, true);
    if (!finished && ++ticks % kTicksPerPoll == 0) {
        Poll();
        lastPollTime = GetTickCount();
    }
    UpdateDisplay();
    if (finished && GetTickCount() - startTime >= kShortestShowMs && GetTickCount() - lastPollTime >= kLingerMs)
        PostClose();
}

bool ppQueryProgress::Command(WORD id, WORD code, long) {
    if (id != IDC_QUERY_STOP || code != BN_CLICKED)
        return kNoRefresh;
    PostClose();
    return kRefresh;
}

bool ppQueryProgress::VerifyCancel() {
    OnClose();
    return false;
}

void ppQueryProgress::PostClose() {
    closing = true;
    PostMessageW(GetDialog(), WM_CLOSE, 0, 0);
}

// Windows follows WM_CLOSE with a click on Cancel, so this can come twice.
void ppQueryProgress::OnClose() {
    if (std::exchange(ended, true))
        return;
    KillTimer(kTimer);
    if (!finished)
        query->Cancel();
    EndDialog(GetDialog(), finished ? IDOK : IDCANCEL);
}
