#include "pages/tools/logging/log_wizard.h"

#include "pages/tools/logging/log_file_names.h"
#include "pages/tools/logging/logging_ids.h"

namespace {

constexpr int kLinearDataOffset = 40;
// The answer to PSN_WIZNEXT.
constexpr LONG_PTR kStayOnPage = -1;

void OfferButtons(const prtpage& page, DWORD buttons) {
    PropSheet_SetWizButtons(GetParent(page.GetDialog()), buttons);
}

}  // namespace

bool ppLoggingWizard_Welcome::SetActive() {
    OfferButtons(*this, PSWIZB_NEXT);
    return true;
}

void ppLoggingWizard_LogType::Init() {
    LogPage::Init();
    type.Bind(this, {IDC_LOG_TYPE_JOB, IDC_LOG_TYPE_PAGE, IDC_LOG_TYPE_EVENT});
    name.Bind(this, IDC_LOG_NAME);
    name.LimitText(Log::kLongestName);
    type.SetCurSel(definition->GetLogType());
    ProposeName();
}

bool ppLoggingWizard_LogType::SetActive() {
    OfferButtons(*this, name.GetText().IsEmpty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
    return true;
}

bool ppLoggingWizard_LogType::Command(WORD id, WORD code, long) {
    if (code == BN_CLICKED && (id == IDC_LOG_TYPE_JOB || id == IDC_LOG_TYPE_PAGE || id == IDC_LOG_TYPE_EVENT))
        ChangeType();
    else if (id == IDC_LOG_NAME && code == EN_UPDATE)
        SetActive();
    else if (id == IDC_LOG_NAME && code == EN_KILLFOCUS)
        TakeName();
    return kNoRefresh;
}

// Enter presses Next without the edit ever losing the focus.
bool ppLoggingWizard_LogType::Notify(WORD, UINT code, NMHDR*) {
    if (code != PSN_WIZNEXT)
        return kNoRefresh;
    const bool named = CheckLogName(name.GetText(), IDC_LOG_NAME) && TakeName();
    SetWindowLongPtrW(GetDialog(), DWLP_MSGRESULT, named ? 0 : kStayOnPage);
    return kRefresh;
}

void ppLoggingWizard_LogType::ChangeType() {
    if (type.GetCurSel() == definition->GetLogType())
        return;
    definition->SetLogType(type.GetCurSel());
    if (definition->GetLogType() != Log::kEventLog && definition->GetLogFormat() == Log::kNoFile)
        definition->SetLogFormat(Log::kCsv);
    definition->AddFieldsDefault();
    ProposeName();
}

void ppLoggingWizard_LogType::ProposeName() {
    definition->SetLogName(definition->GetNextLogName());
    name.SetText(definition->GetLogName());
}

bool ppLoggingWizard_LogType::TakeName() {
    const OString typed = name.GetText();
    if (typed == definition->GetLogName())
        return true;
    // The question itself takes the focus from the edit.
    if (asking || !IsValidLogName(typed))
        return false;
    const ScopedValue guard(asking, true);
    if (!MayUseLogName(*definition, typed)) {
        name.SetText(definition->GetLogName());
        return false;
    }
    definition->SetLogName(typed);
    return true;
}

void ppLoggingWizard_Format::Init() {
    LogPage::Init();
    format.Bind(this, {IDC_LOG_FORMAT_CSV, IDC_LOG_FORMAT_LINEAR, IDC_LOG_FORMAT_NO_FILE});
}

bool ppLoggingWizard_Format::SetActive() {
    WM_Show({IDC_LOG_FORMAT_NO_FILE, IDC_LOG_FORMAT_NO_FILE_HINT}, definition->GetLogType() == Log::kEventLog);
    format.SetCurSel(definition->GetLogFormat());
    OfferButtons(*this, PSWIZB_BACK | (WritesFiles(*definition) ? PSWIZB_NEXT : PSWIZB_FINISH));
    return true;
}

bool ppLoggingWizard_Format::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED || (id != IDC_LOG_FORMAT_CSV && id != IDC_LOG_FORMAT_LINEAR && id != IDC_LOG_FORMAT_NO_FILE))
        return kNoRefresh;
    definition->SetLogFormat(format.GetCurSel());
    if (id == IDC_LOG_FORMAT_CSV) {
        definition->SetIncludeHeaderRecord(true);
    } else if (id == IDC_LOG_FORMAT_LINEAR) {
        definition->SetDataOffset(kLinearDataOffset);
        definition->SetPadName(true);
        definition->SetDisplayEmptyFields(false);
    }
    definition->AddFieldsDefault();
    SetActive();
    return kRefresh;
}

void ppLoggingWizard_Format::Apply() {
    prtpage::Apply();
    *Required<bool>(kLogApplyData) = true;
}

// The earlier pages may have changed the name, the type or the format.
bool ppLoggingWizard_FileSetup::SetActive() {
    OfferButtons(*this, PSWIZB_BACK | PSWIZB_FINISH);
    organization.InvalidateContent();
    return true;
}

void ppLoggingWizard_FileSetup::Apply() {
    prtpage::Apply();
    *Required<bool>(kLogApplyData) = true;
}
