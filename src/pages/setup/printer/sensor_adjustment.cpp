#include "pages/setup/printer/sensor_adjustment.h"

#include "core/printer/prtstream.h"
#include "core/printer/setting_values.h"
#include "frame/action_ids.h"
#include "pages/setup/printer/printer_setup_ids.h"

namespace {

constexpr char kConfigSetKey[] = "Settings:Config Set";
constexpr char kSensorKey[] = "Settings:Media Sensor";
constexpr const char* kLevelKeys[] = {"Settings:See Through Sensor Level", "Settings:Reflect Sensor Level"};
// Both levels share one range and one reading, stored in tenths of a volt.
const SettingValue& kLevels = SettingValueOf("Settings:", "", "See Through Sensor Level");
const int kLongestLevel = kLevels.longest;

// The level goes into a configuration that the printer saves, so only digits and one point may go, even unfinished.
bool IsNumberText(const OString& level) {
    OString digits = level;
    return digits.Replace(".", "") <= 1 && (digits.IsEmpty() || OStringUtility::IsAllDigits(digits));
}

}  // namespace

void ppSensorAdjustment::Init() {
    prtpage::Init();
    setList.Bind(this, IDC_SENSOR_SET);
    sensorList.Bind(this, IDC_SENSOR_KIND);
    level.Bind(this, IDC_SENSOR_LEVEL);

    stored.configSet = registry.GetWORD(kConfigSetKey, stored.configSet);
    stored.sensor = registry.GetWORD(kSensorKey, stored.sensor);
    for (int sensor = 0; sensor < kSensorCount; ++sensor)
        stored.levels[sensor] = registry.GetString(kLevelKeys[sensor], kLevels.fallback);
    working = stored;
}

void ppSensorAdjustment::Refresh(bool full) {
    if (!full)
        return;
    setList.Fill({{IDS_SENSOR_SET_1, 1}, {IDS_SENSOR_SET_2, 2}, {IDS_SENSOR_SET_3, 3}});
    setList.SetCurSelData(working.configSet);
    sensorList.Fill({{IDS_SENSOR_SEE_THROUGH, kSeeThrough}, {IDS_SENSOR_REFLECTIVE, kReflective}});
    sensorList.SetCurSelData(working.sensor);
    ShowLevel();
}

void ppSensorAdjustment::ShowLevel() {
    if (working.sensor < kSensorCount)
        level.SetText(OString(working.levels[working.sensor]));
}

bool ppSensorAdjustment::Command(WORD id, WORD code, long) {
    if (id == IDC_SENSOR_SET && code == CBN_SELCHANGE) {
        working.configSet = setList.GetCurSelData();
    } else if (id == IDC_SENSOR_KIND && code == CBN_SELCHANGE) {
        working.sensor = sensorList.GetCurSelData();
        ShowLevel();
    } else if (id == IDC_SENSOR_LEVEL && code == EN_CHANGE) {
        TakeLevel();
    } else if (id == IDC_SENSOR_SEND && code == BN_CLICKED) {
        Send();
    }
    return kNoRefresh;
}

void ppSensorAdjustment::TakeLevel() {
    const OString corrected = kLevels.NearestText(level.GetText());
    if (corrected != level.GetText()) {
        level.SetText(corrected);
        level.SetSel(kLongestLevel, kLongestLevel);
    }
    if (working.sensor < kSensorCount)
        working.levels[working.sensor] = level.GetText();
}

void ppSensorAdjustment::Send() {
    if (!ui->ValidatePortReadable(this, {}))
        return;
    const OString caption = GetString(IDS_ACTION_CALIBRATE_MEDIA_SENSOR);
    const bool safe = working.sensor >= kSensorCount || IsNumberText(working.levels[working.sensor]);
    if (safe && SendConfiguration(caption))
        Message(IDS_SENSOR_SENT, caption, MB_ICONINFORMATION);
    else
        Message(IDS_SENSOR_NOT_SENT, caption, MB_ICONHAND);
}

// A sensor that the page doesn't know sends an empty query.
bool ppSensorAdjustment::SendConfiguration(const OString& caption) {
    prtstream* const stream = ui->GetPrinterStream();
    if (!stream)
        return false;
    const int query = stream->QueryStart(caption);
    stream->QueryRequestWriteOnly(caption, {});
    if (working.sensor < kSensorCount) {
        *stream << "~!!" << endl;
        *stream << "\x02\x1B~A" << endl;
        *stream << "GLOBAL CONFIG\t:\tCONFIG SET " << int{working.configSet} << endl;
        *stream << "LOADMACRO" << endl;
        *stream << "MEDIA SENSOR\t:\t" << (working.sensor == kSeeThrough ? "SEE THROUGH" : "REFLECT") << endl;
        *stream << "SENSOR LEVEL\t:\t" << working.levels[working.sensor] << "\tV" << endl;
        *stream << "AUTO CALIBRATION" << endl;
        *stream << "SAVE" << endl;
        *stream << "END" << endl;
    }
    stream->QueryEnd();
    return stream->QueryExecute(caption, query, GetDialog(), true);
}

void ppSensorAdjustment::Apply() {
    if (!IsRestricted()) {
        if (working.configSet != stored.configSet)
            registry.SetWORD(kConfigSetKey, working.configSet);
        if (working.sensor != stored.sensor)
            registry.SetWORD(kSensorKey, working.sensor);
        for (int sensor = 0; sensor < kSensorCount; ++sensor) {
            if (working.levels[sensor] != stored.levels[sensor])
                registry.SetString(kLevelKeys[sensor], working.levels[sensor]);
        }
        // What was written is what the registry holds now: a value changed, applied and then changed back must be
        // written again, which a comparison with the values read at Init would skip.
        stored = working;
    }
    prtpage::Apply();
}
