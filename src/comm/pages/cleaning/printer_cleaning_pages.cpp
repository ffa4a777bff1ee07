#include "comm/pages/cleaning/printer_cleaning_pages.h"

#include "comm/pages/cleaning/cleaning_ids.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"

using namespace UsageCountSourceNS;

namespace {

constexpr WORD kStatusTimer = 1;
constexpr WORD kStatusInterval = 1000;
constexpr long kNoFigure = -1;

// In minutes.
constexpr UChoice<int> kFrequencies[] = {{IDS_CLEANING_QUARTER_HOURLY, 15}, {IDS_CLEANING_HOURLY, 60},
                                         {IDS_CLEANING_TWO_HOURLY, 120},    {IDS_CLEANING_FOUR_HOURLY, 240},
                                         {IDS_CLEANING_EIGHT_HOURLY, 480},  {IDS_CLEANING_DAILY, 1200},
                                         {IDS_CLEANING_TWO_DAILY, 2640},    {IDS_CLEANING_WEEKLY, 9840}};

int OfferedFrequency(long stored) {
    const auto found = std::ranges::find_if(kFrequencies, [&](const auto& choice) { return choice.value >= stored; });
    return (found == std::end(kFrequencies) ? kFrequencies : found)->value;
}

}  // namespace

void ppPrinterCleaning::Init() {
    prtpage::Init();
    countingChoice.Bind(this, {{IDC_CLEANING_COUNTING, true}, {IDC_CLEANING_NO_COUNTING, false}});
    reminderChoice.Bind(this, {{IDC_CLEANING_REMIND, true}, {IDC_CLEANING_NO_REMINDERS, false}});
    frequencyList.Bind(this, IDC_CLEANING_FREQUENCY);
    Load();
    SetTimer(kStatusTimer, kStatusInterval);
}

void ppPrinterCleaning::Destroy() {
    KillTimer(kStatusTimer);
}

void ppPrinterCleaning::Load() {
    driverSettings.Load(registry);
    cleaning.Load(registry);
    savedCrc = GetCurrentCRC32();
}

unsigned long ppPrinterCleaning::GetCurrentCRC32() const {
    return CRC32Of(cleaning.GetUsageDataSource(), cleaning.GetCleaningReminderFrequency(),
                   cleaning.GetCleaningRemindersEnabled());
}

void ppPrinterCleaning::Refresh(bool full) {
    if (full)
        ShowSettings();
    WM_Enable(IDC_CLEANING_SAVE, GetCurrentCRC32() != savedCrc);
    ShowStatus();
}

void ppPrinterCleaning::ShowSettings() {
    const bool on = IsBidirectional() && IsCounting();
    const bool reminding = on && cleaning.GetCleaningRemindersEnabled();
    WM_Enable(
        {IDC_CLEANING_STATUS_GROUP, IDC_CLEANING_REMINDER_GROUP, IDC_CLEANING_COUNT_LABEL, IDC_CLEANING_MESSAGE_LABEL,
         IDC_CLEANING_DUE_COUNT_LABEL, IDC_CLEANING_FREQUENCY_LABEL, IDC_CLEANING_MESSAGE, IDC_CLEANING_COUNT},
        on);
    countingChoice.SetCurSelData(IsCounting());
    countingChoice.Enable(!IsRestricted());
    reminderChoice.SetCurSelData(reminding);
    reminderChoice.Enable(on && !IsRestricted());
    WM_SetText(IDC_CLEANING_DUE_COUNT,
               reminding ? OString::FromNumber(cleaning.GetCleaningReminderCount()) : GetString(IDS_NONE));
    WM_Enable(IDC_CLEANING_DUE_COUNT, reminding);
    frequencyList.Fill(kFrequencies);
    frequencyList.SetCurSelData(OfferedFrequency(cleaning.GetCleaningReminderFrequency()));
    frequencyList.Enable(reminding && !IsRestricted());
    WM_Show(IDC_CLEANING_DRIVER_NOTE, on && cleaning.GetUsageDataSource() == kDriver);
    WM_Enable(IDC_CLEANING_START,
              IsBidirectional() && (PrinterActionSupported(kActionStartCleaning) & kActionAvailable));
}

std::pair<OString, OString> ppPrinterCleaning::MessageAndCount() const {
    const OString unknown = GetString(IDS_UNKNOWN);
    if (IsBidirectional() && !IsCounting())
        return {GetString(IDS_CLEANING_NOT_COUNTING), unknown};
    const OStringArray answers =
        ui->GetNetworkPolicy().XPML_Ask("<cleaning name='message' action='get' language='" +
                                        XPMLUtility::EncodeAttribute(GetLocale()->GetCurrentLanguage()) +
                                        "' />;<cleaning name='count since cleaned' action='get' />");
    if (answers.GetSize() != 2 || answers[0].IsEmpty())
        return {GetString(IDS_CLEANING_NO_STATUS), unknown};
    const OString& count = answers[1];
    if (count.ToLong() == kNoFigure)
        return {answers[0], unknown};

    const OString unit = GetString(IDS_CLEANING_UNIT);
    OStringArray lines{answers[0], FormatString(IDS_CLEANING_SINCE, {count, unit})};
    if (const long interval = GetModel()->GetCleaningInterval(); interval != kNoFigure)
        lines.Add(FormatString(IDS_CLEANING_INTERVAL, {OString::FromNumber(interval), unit}));
    return {lines.Join("\r\n"), count};
}

void ppPrinterCleaning::ShowStatus() {
    const auto [message, count] = MessageAndCount();
    for (const auto& [id, text] : {std::pair{IDC_CLEANING_MESSAGE, message}, {IDC_CLEANING_COUNT, count}}) {
        if (WindowUtility::GetText(GetItem(id)) != text)
            WM_SetText(id, text);
    }
}

bool ppPrinterCleaning::Command(WORD id, WORD code, long) {
    if (id == IDC_CLEANING_FREQUENCY && code == CBN_SELCHANGE) {
        cleaning.SetCleaningReminderFrequency(frequencyList.GetCurSelData());
        return kRefresh;
    }
    switch (code == BN_CLICKED ? id : 0) {
    case IDC_CLEANING_COUNTING:
    case IDC_CLEANING_NO_COUNTING:
        if (countingChoice.GetCurSelData() != IsCounting())
            cleaning.SetUsageDataSource(GetModel()->GetDefaultUsageDataSource(countingChoice.GetCurSelData()));
        break;
    case IDC_CLEANING_REMIND:
    case IDC_CLEANING_NO_REMINDERS:
        cleaning.SetCleaningRemindersEnabled(reminderChoice.GetCurSelData());
        break;
    case IDC_CLEANING_START:
        PrinterAction(kActionStartCleaning);
        break;
    case IDC_CLEANING_ADVANCED:
        OpenAdvancedSettings();
        break;
    case IDC_CLEANING_SAVE:
        Apply();
        break;
    default:
        return kNoRefresh;
    }
    WM_Refresh(true);
    return kNoRefresh;
}

void ppPrinterCleaning::OpenAdvancedSettings() {
    if (!(PrinterActionSupported(kActionAdvancedCleaningSettings) & kActionAvailable))
        return;
    Apply();
    PrinterAction(kActionAdvancedCleaningSettings);
    Load();
}

void ppPrinterCleaning::Apply() {
    if (IsRestricted())
        return;
    GetModel()->TakeCleaningSettings(cleaning);
    cleaning.Save(registry, false);
    savedCrc = GetCurrentCRC32();
    ui->GetNetworkPolicy().XPML_Command("<cleaning name='cleaning settings' action='invalidate' />");
    ui->StatusMonitor_UpdateFromSettings(registry, &driverSettings, VisabiltyOptionEnumNS::kUnchanged);
}

void ppPrinterCleaning_Advanced::Init() {
    prtpage::Init();
    cleaning.Load(registry);
    sourceList.Bind(this, IDC_CLEANING_SOURCE);
    reminderCount.Bind(this, IDC_CLEANING_REMINDER_COUNT);
    const long minimum = GetModel()->GetCleaningReminderCountMinimum(),
               maximum = GetModel()->GetCleaningReminderCountMaximum();
    if (minimum < maximum)
        reminderCount.AddSpin(minimum, maximum);
    else
        reminderCount.Disable();
    if (!OffersBlock())
        HideBlock();
}

// The buttons take the place of the hidden group, so that no empty band is left above them.
void ppPrinterCleaning_Advanced::HideBlock() {
    WM_Show({IDC_CLEANING_BLOCK_GROUP, IDC_CLEANING_BLOCK_LABEL, IDC_CLEANING_BLOCK_COUNT, IDC_CLEANING_NO_BLOCK},
            false);
    const int lift = WM_GetBounds(IDOK).top - WM_GetBounds(IDC_CLEANING_BLOCK_GROUP).top;
    for (const int id : {IDOK, IDCANCEL, IDHELP}) {
        ORect bounds = WM_GetBounds(id);
        bounds.OffsetRect(0, -lift);
        WM_SetBounds(id, bounds);
    }
    WindowUtility::MoveWindowRelative(GetDialog(), 0, 0, 0, -lift);
}

void ppPrinterCleaning_Advanced::Refresh(bool full) {
    if (!full)
        return;
    reminderCount.SetInt(static_cast<long>(cleaning.GetCleaningReminderCount()));
    ShowSources();
    BM_SetCheck(IDC_CLEANING_NO_BLOCK, !cleaning.IsCleaningBlockEnabled());
    EM_SetInt(IDC_CLEANING_BLOCK_COUNT, GetModel()->GetCleaningBlockCount());
}

void ppPrinterCleaning_Advanced::ShowSources() {
    sourceList.ResetContent();
    for (const UsageCountSource source : GetModel()->GetUsageDataSources())
        sourceList.AddString(source == kPrinter ? IDS_CLEANING_SOURCE_PRINTER : IDS_CLEANING_SOURCE_DRIVER, source);
    sourceList.Enable(sourceList.GetCount() > 1);
    sourceList.SetCurSelData(cleaning.GetUsageDataSource());
    const bool driverCanCount = sourceList.FindData(kDriver) >= 0;
    // Only the driver's own count can be reset here; a printer that counts starts again itself when it is cleaned.
    WM_Enable(IDC_CLEANING_RESET_NOTE, driverCanCount);
    WM_Enable(IDC_CLEANING_RESET, driverCanCount && !IsRestricted());
    WM_SetText(IDC_CLEANING_SOURCE_NOTE,
               GetString(driverCanCount ? IDS_CLEANING_DRIVER_CAN_COUNT : IDS_CLEANING_PRINTER_COUNTS));
}

bool ppPrinterCleaning_Advanced::CountingNeedsBlock() const {
    return cleaning.GetUsageDataSource() == kPrinter && GetModel()->SupportsCleaningBlock() &&
           GetModel()->PrinterCountNeedsCleaningBlock();
}

void ppPrinterCleaning_Advanced::TakeReminderCount() {
    cleaning.SetCleaningReminderCount(reminderCount.ClampInt(GetModel()->GetCleaningReminderCountMinimum(),
                                                             GetModel()->GetCleaningReminderCountMaximum()));
}

bool ppPrinterCleaning_Advanced::Command(WORD id, WORD code, long) {
    if (id == IDC_CLEANING_REMINDER_COUNT && code == EN_KILLFOCUS) {
        TakeReminderCount();
    } else if (id == IDC_CLEANING_SOURCE && code == CBN_SELCHANGE) {
        cleaning.SetUsageDataSource(static_cast<UsageCountSource>(sourceList.GetCurSelData()));
        if (OffersBlock() && CountingNeedsBlock())
            cleaning.SetCleaningBlockEnabled(true);
        WM_Refresh(true);
    } else if (id == IDC_CLEANING_NO_BLOCK && code == BN_CLICKED) {
        cleaning.SetCleaningBlockEnabled(!BM_GetCheck(id) || !ConfirmNoBlock());
        WM_Refresh(true);
    } else if (id == IDC_CLEANING_RESET && code == BN_CLICKED && !IsRestricted()) {
        GetModel()->ResetCleaningCount();
        WM_Refresh(true);
    }
    return kNoRefresh;
}

bool ppPrinterCleaning_Advanced::ConfirmNoBlock() {
    const int question = CountingNeedsBlock() ? IDS_CLEANING_UNBLOCK_ENDS_COUNTING : IDS_CLEANING_UNBLOCK;
    if (Message(question, IDS_CLEANING_UNBLOCK_CAPTION, MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    if (CountingNeedsBlock())
        cleaning.SetUsageDataSource(kNone);
    return true;
}

void ppPrinterCleaning_Advanced::Apply() {
    if (IsRestricted())
        return;
    TakeReminderCount();
    GetModel()->TakeCleaningSettings(cleaning);
    cleaning.Save(registry, false);
}

void ppPrinterCleaning_StartCleaning::Apply() {
    if (!IsRestricted())
        PrinterAction(kActionRunCleaning);
}
