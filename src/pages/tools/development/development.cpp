#include "pages/tools/development/development.h"

#include "frame/prop_sheet.h"
#include "pages/tools/development/development_ids.h"

namespace {

constexpr DevelopmentSwitch kControlSwitches[] = {
    {IDM_DEVELOPMENT_CACHE_MODEL_DATA, "Settings:Cache Model Data", true},
    {IDM_DEVELOPMENT_ENUMERATE_PFM_NAMES, "Debug:Enumerate PFM Names"},
};
// Has no control, but is there to be found in the registry.
constexpr char kReuseDeviceInfo[] = "Debug:Reuse Device Info";

constexpr DevelopmentSwitch kOutputSwitches[] = {
    {IDC_OUTPUT_LOG_ENTRY, "Debug:Log API Entry"},
    {IDC_OUTPUT_LOG_PARAMETERS, "Debug:Log API Parameters"},
    {IDC_OUTPUT_SKIP_BIT_BLIT, "Debug:Skip API BitBlit"},
    {IDC_OUTPUT_SKIP_STRETCH_BLIT, "Debug:Skip API StretchBlit"},
    {IDC_OUTPUT_SKIP_COPY_BITS, "Debug:Skip API CopyBits"},
    {IDC_OUTPUT_SKIP_FILL_PATH, "Debug:Skip API FillPath"},
    {IDC_OUTPUT_SKIP_STROKE_PATH, "Debug:Skip API StrokePath"},
    {IDC_OUTPUT_SKIP_STROKE_AND_FILL, "Debug:Skip API StrokeAndFillPath"},
    {IDC_OUTPUT_SKIP_TEXT, "Debug:Skip API TextOut"},
    {IDC_OUTPUT_SKIP_OUTPUT, "Debug:Skip API Output"},
    {IDC_OUTPUT_SAVE_BITMAPS, "Debug:API SaveBitmaps"},
};
constexpr char kAddress[] = "Global:Development/TCP IP";
constexpr char kPort[] = "Global:Development/TCP Port";
constexpr char kStopAtCall[] = "Debug:API Stop";
constexpr int kLongestAddress = 79;
constexpr DWORD kDefaultPort = 4444;

constexpr DevelopmentSwitch kMonitorSwitches[] = {
    {IDC_MONITOR_LOG_CALLS, "Global:Development/Monitor Log API Calls"},
    {IDC_MONITOR_SAVE_WRITE_DATA, "Global:Development/Monitor Save Write Data"},
    {IDC_MONITOR_SAVE_READ_DATA, "Global:Development/Monitor Save Read Data"},
    {IDC_MONITOR_SAVE_STATUS_COMMAND, "Global:Development/Monitor Save Status Command"},
};

}  // namespace

void ShowDevelopmentOptions(prtui* ui, HWND owner) {
    prtPropSheet sheet(ui, "Development Options", prtPropSheet::kNoContextHelp);
    for (const char* page :
         {"*:DEVELOPMENT/CONTROL", "*:DEVELOPMENT/PERFORMANCE", "*:DEVELOPMENT/OUTPUT", "*:DEVELOPMENT/MONITOR"})
        sheet.AddPage(page);
    sheet.Display(owner);
}

void ppDevelopment::Init() {
    prtpage::Init();
    switches.Bind(this, IDC_DEVELOPMENT_SWITCHES);
    switches.BindMenu(LoadPopupMenu(menu, "*:DEVELOPMENT/CONTROL/MENU"));
    for (const auto& [id, path, byDefault] : kControlSwitches)
        menu.CheckItem(id, registry.GetBool(path, byDefault));
}

bool ppDevelopment::Command(WORD id, WORD, long) {
    if (std::ranges::count(kControlSwitches, id, &DevelopmentSwitch::id) == 0)
        return kNoRefresh;
    menu.CheckItem(id, !IsChecked(id));
    return kRefresh;
}

void ppDevelopment::Apply() {
    if (menu.GetHandle()) {
        for (const DevelopmentSwitch& each : kControlSwitches)
            registry.SetBool(each.path, IsChecked(each.id));
    }
    registry.SetBool(kReuseDeviceInfo, registry.GetBool(kReuseDeviceInfo));
    GetModel()->FlushDataCache();
    prtpage::Apply();
}

void DevelopmentSwitchPage::Init() {
    prtpage::Init();
    for (const auto& [id, path, byDefault] : switches)
        BM_SetCheck(id, registry.GetBool(path, byDefault));
}

void DevelopmentSwitchPage::Apply() {
    for (const DevelopmentSwitch& each : switches)
        registry.SetBool(each.path, BM_GetCheck(each.id));
    prtpage::Apply();
}

ppDevelopmentOutput::ppDevelopmentOutput() : DevelopmentSwitchPage(kOutputSwitches) {}

void ppDevelopmentOutput::Init() {
    DevelopmentSwitchPage::Init();
    address.Bind(this, IDC_OUTPUT_ADDRESS);
    port.Bind(this, IDC_OUTPUT_PORT);
    stopAtCall.Bind(this, IDC_OUTPUT_STOP);

    address.LimitText(kLongestAddress);
    address.SetText(registry.GetString(kAddress, "127.0.0.1").Left(kLongestAddress));
    port.SetInt(registry.GetLong(kPort, kDefaultPort));
    stopAtCall.SetInt(registry.GetLong(kStopAtCall));
}

void ppDevelopmentOutput::Apply() {
    registry.SetString(kAddress, address.GetText());
    registry.SetLong(kPort, port.GetInt());
    registry.SetLong(kStopAtCall, stopAtCall.GetInt());
    DevelopmentSwitchPage::Apply();
}

ppDevelopmentMonitor::ppDevelopmentMonitor() : DevelopmentSwitchPage(kMonitorSwitches) {}
