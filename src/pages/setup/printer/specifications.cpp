#include "pages/setup/printer/specifications.h"

#include "core/base/crc32.h"
#include "core/printer/driver_settings.h"
#include "core/printer/setting_values.h"
#include "frame/common_ids.h"
#include "frame/settings_file.h"
#include "pages/setup/printer/printer_setup_ids.h"

using MathUtility::FitRangeS;

namespace {

// The ranges that a settings file may store too.
const SettingValue& kResolutions = SettingValueOf("Settings:", "Specifications", "X Resolution");
const SettingValue& kLengths = SettingValueOf("Settings:", "Specifications", "Printable Width");
constexpr int kLengthIds[] = {IDC_SPECS_PRINTABLE_WIDTH, IDC_SPECS_MIN_WIDTH, IDC_SPECS_MAX_WIDTH, IDC_SPECS_MIN_LENGTH,
                              IDC_SPECS_MAX_LENGTH};

}  // namespace

void ppPrinterSpecifications::Specifications::Limit() {
    xResolution = FitRangeS(xResolution, kResolutions.minimum, kResolutions.maximum);
    yResolution = FitRangeS(yResolution, kResolutions.minimum, kResolutions.maximum);
    for (long& length : lengths)
        length = FitRangeS(length, kLengths.minimum, kLengths.maximum);
    lengths[kMinWidth] = std::min(lengths[kMinWidth], lengths[kMaxWidth]);
    lengths[kMinLength] = std::min(lengths[kMinLength], lengths[kMaxLength]);
    lengths[kPrintableWidth] = std::min(lengths[kPrintableWidth], lengths[kMaxWidth]);
}

void ppPrinterSpecifications::Init() {
    prtpage::Init();
    overrideBox.Bind(this, IDC_SPECS_OVERRIDE);
    xResolution.Bind(this, IDC_SPECS_X_RESOLUTION);
    yResolution.Bind(this, IDC_SPECS_Y_RESOLUTION);
    tracking.Bind(this, IDC_SPECS_TRACKING);
    for (int i = 0; i < kLengthCount; ++i)
        lengths[i].Bind(this, kLengthIds[i]);
    unprintableEdit.Bind(this, IDC_SPECS_UNPRINTABLE);
    const std::pair<const char*, int> kLabels[] = {
        {"Settings:Specifications/Override", IDC_SPECS_OVERRIDE},
        {"Settings:Specifications/X Resolution", IDC_SPECS_X_RESOLUTION_LABEL},
        {"Settings:Specifications/Y Resolution", IDC_SPECS_Y_RESOLUTION_LABEL},
        {"Settings:Specifications/Printable Width", IDC_SPECS_PRINTABLE_WIDTH_LABEL},
        {"Settings:Specifications/Tracking", IDC_SPECS_TRACKING_LABEL},
        {"Settings:Specifications/Minimum Paper Width", IDC_SPECS_MIN_WIDTH_LABEL},
        {"Settings:Specifications/Maximum Paper Width", IDC_SPECS_MAX_WIDTH_LABEL},
        {"Settings:Specifications/Minimum Paper Length", IDC_SPECS_MIN_LENGTH_LABEL},
        {"Settings:Specifications/Maximum Paper Length", IDC_SPECS_MAX_LENGTH_LABEL},
    };
    for (const auto& [path, label] : kLabels)
        NameValue(path, label);
    Load();
}

void ppPrinterSpecifications::OnUpdatePage(LPARAM changes) {
    if (!(changes & kSettingsDriver))
        return;
    Load();
    WM_Refresh(true);
}

void ppPrinterSpecifications::Load() {
    DriverSettings stored;
    stored.Load(registry);
    overriding = stored.OverrideSpecifications();
    values = {stored.GetXResolution(),
              stored.GetYResolution(),
              // A printer that stores no tracking tracks as its model does, and a 0 would be the left one.
              registry.ValueExists(DriverSettings::kTrackingPath) ? stored.GetTracking() : GetModel()->GetTracking(),
              {stored.GetPrintableWidth(), stored.GetPaperWidthMin(), stored.GetPaperWidthMax(),
               stored.GetPaperLengthMin(), stored.GetPaperLengthMax()}};
    unprintableWidth = GetModel()->GetUnprintableWidth().Microns();
}

ppPrinterSpecifications::Specifications ppPrinterSpecifications::OfModel() const {
    const PrinterModel& model = *GetModel();
    return {
        model.GetXResolution(),
        model.GetYResolution(),
        model.GetTracking(),
        {model.GetPrintableWidth().Microns(), model.GetPaperWidthMin().Microns(), model.GetPaperWidthMax().Microns(),
         model.GetPaperLengthMin().Microns(), model.GetPaperLengthMax().Microns()}};
}

bool ppPrinterSpecifications::HasUnprintableWidth() const {
    return values.tracking != PrinterModel::kTrackCenter && !GetModel()->IsCardPrinter();
}

long ppPrinterSpecifications::FitUnprintableWidth(long microns) const {
    return HasUnprintableWidth() ? FitRangeS(microns, 0, values.lengths[kMaxWidth] - values.lengths[kPrintableWidth])
                                 : 0;
}

void ppPrinterSpecifications::Refresh(bool full) {
    if (tracking.RefreshContent()) {
        tracking.Fill({{IDS_TRACKING_RIGHT, PrinterModel::kTrackRight},
                       {IDS_TRACKING_CENTER, PrinterModel::kTrackCenter},
                       {IDS_TRACKING_LEFT, PrinterModel::kTrackLeft}});
    }
    if (!std::exchange(valuesChanged, false) && !full)
        return;
    if (overriding)
        values.Limit();
    else
        values = OfModel();
    unprintableWidth = FitUnprintableWidth(unprintableWidth);
    ShowValues(full);
    EnableValues();
    DisableIfRestricted();
}

// A field that is right already is left alone, which keeps the selection of the one that is getting the focus.
void ppPrinterSpecifications::ShowValues(bool all) {
    const auto showLength = [&](UEdit_Measurement& edit, long microns) {
        if (all || edit.GetID() == fieldLeft || edit.GetMicrons() != microns || edit.GetText().IsEmpty())
            edit.SetMicrons(microns);
    };
    overrideBox.SetCheck(overriding);
    xResolution.ClampInt(values.xResolution, values.xResolution);
    yResolution.ClampInt(values.yResolution, values.yResolution);
    tracking.SetCurSelData(values.tracking);
    for (int i = 0; i < kLengthCount; ++i)
        showLength(lengths[i], values.lengths[i]);
    if (HasUnprintableWidth())
        showLength(unprintableEdit, unprintableWidth);
    else
        unprintableEdit.SetText("");
}

// The model's own values can't be changed unless overridden, and look so: read-only and disabled, as the tracking is,
// with their labels and groups.
void ppPrinterSpecifications::EnableValues() {
    for (UEdit* edit : {&xResolution, &yResolution}) {
        edit->SetReadOnly(!overriding);
        edit->Enable(overriding);
    }
    for (UEdit& length : lengths) {
        length.SetReadOnly(!overriding);
        length.Enable(overriding);
    }
    tracking.Enable(overriding);
    WM_Enable(
        {IDC_SPECS_PRINTHEAD_GROUP, IDC_SPECS_X_RESOLUTION_LABEL, IDC_SPECS_Y_RESOLUTION_LABEL,
         IDC_SPECS_PRINTABLE_WIDTH_LABEL, IDC_SPECS_TRACKING_LABEL, IDC_SPECS_MEDIA_GROUP, IDC_SPECS_MIN_WIDTH_LABEL,
         IDC_SPECS_MAX_WIDTH_LABEL, IDC_SPECS_MIN_LENGTH_LABEL, IDC_SPECS_MAX_LENGTH_LABEL},
        overriding);
    WM_Enable({IDC_SPECS_UNPRINTABLE_GROUP, IDC_SPECS_UNPRINTABLE_NOTE, IDC_SPECS_UNPRINTABLE_LABEL,
               IDC_SPECS_UNPRINTABLE, IDC_SPECS_UNPRINTABLE_DEFAULT},
              HasUnprintableWidth());
}

bool ppPrinterSpecifications::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == EN_UPDATE) {
        TakeTyped(id);
        return kRefresh;
    }
    if (id == IDC_SPECS_TRACKING && code == CBN_SELCHANGE)
        values.tracking = tracking.GetCurSelData();
    else if (id == IDC_SPECS_UNPRINTABLE_DEFAULT && code == BN_CLICKED)
        unprintableWidth = GetModel()->GetUnprintableWidthDefault().Microns();
    else if (id == IDC_SPECS_OVERRIDE && code == BN_CLICKED)
        ToggleOverride();
    else if (code != EN_KILLFOCUS)
        return kNoRefresh;
    fieldLeft = id;
    valuesChanged = true;
    return kRefresh;
}

// The values limit each other only when the field is left, so that a half-typed maximum doesn't cut the others.
void ppPrinterSpecifications::TakeTyped(WORD id) {
    if (id == IDC_SPECS_X_RESOLUTION)
        values.xResolution = xResolution.GetInt();
    else if (id == IDC_SPECS_Y_RESOLUTION)
        values.yResolution = yResolution.GetInt();
    else if (id == IDC_SPECS_UNPRINTABLE)
        unprintableWidth = FitUnprintableWidth(unprintableEdit.GetMicrons());
    for (int i = 0; i < kLengthCount; ++i) {
        if (id == kLengthIds[i])
            values.lengths[i] = lengths[i].GetMicrons();
    }
}

void ppPrinterSpecifications::ToggleOverride() {
    const OString warning = GetString(IDS_SPECS_OVERRIDE_WARNING) + "\n\n" + GetString(IDS_SPECS_OVERRIDE_QUESTION);
    overriding =
        overrideBox.GetCheck() && Message(warning, IDS_SPECS_OVERRIDE_TITLE, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    values = OfModel();
}

void ppPrinterSpecifications::Apply() {
    WM_Refresh(true);
    Save();
    GetModel()->FlushDataCache();
    // Only now does the model answer with its own values again.
    WM_Refresh(true);
    prtpage::Apply();
}

void ppPrinterSpecifications::Save() const {
    registry.SetLong("Settings:Unprintable Width", unprintableWidth);
    DriverSettings stored;
    stored.Load(registry);
    stored.OverrideSpecifications(overriding);
    // Without the override the model's own values hold and the stored ones are not read: they stay as they are, so
    // that the page writes the one value that it changed, never a key that others' values share.
    if (overriding) {
        stored.SetXResolution(values.xResolution);
        stored.SetYResolution(values.yResolution);
        stored.SetTracking(values.tracking);
        stored.SetPrintableWidth(values.lengths[kPrintableWidth]);
        stored.SetPaperWidthMin(values.lengths[kMinWidth]);
        stored.SetPaperWidthMax(values.lengths[kMaxWidth]);
        stored.SetPaperLengthMin(values.lengths[kMinLength]);
        stored.SetPaperLengthMax(values.lengths[kMaxLength]);
    }
    stored.Save(registry);
}

unsigned long ppPrinterSpecifications::GetCurrentCRC32() const {
    CRC32_Calculator crc;
    if (overriding)
        crc.CRC32(&values, sizeof(values));
    return crc.Add(overriding, unprintableWidth).GetValue();
}
