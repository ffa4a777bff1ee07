#include "comm/pages/cache/cache_settings.h"

#include "comm/pages/cache/cache_ids.h"
#include "core/printer/prtstream.h"

namespace {

constexpr long long kBytesPerKB = 1024;

}  // namespace

void ppCacheSettings::Init() {
    prtpage::Init();
    WindowUtility::SetSharedWindow(SharedWindowName(), GetParent(GetDialog()));
    ui->GetCacheParameters(parameters);
    sizeEdit.BindSpin(this, IDC_CACHE_SIZE, 0, parameters.maximumSize);
    cacheLocations.Bind(this, IDC_CACHE_LOCATION);
    storageLocations.Bind(this, IDC_CACHE_STORAGE);
    graphics.lower.BindSpin(this, IDC_CACHE_GRAPHICS_LOWER, parameters.graphicsMinimum, parameters.graphicsMaximum);
    graphics.upper.BindSpin(this, IDC_CACHE_GRAPHICS_UPPER, parameters.graphicsMinimum, parameters.graphicsMaximum);
    formats.lower.BindSpin(this, IDC_CACHE_FORMATS_LOWER, parameters.formatsMinimum, parameters.formatsMaximum);
    formats.upper.BindSpin(this, IDC_CACHE_FORMATS_UPPER, parameters.formatsMinimum, parameters.formatsMaximum);
    graphics.supported = GetModel()->CanCacheGraphics();
    formats.supported = GetModel()->CanCacheFormats();
    ReadRecord();
}

void ppCacheSettings::Destroy() {
    WindowUtility::ClearSharedWindow(SharedWindowName());
}

void ppCacheSettings::ReadRecord() {
    prtstream* stream = ui->GetPrinterStream();
    CacheSettingsRecord answer;
    recordRead = stream && stream->Escape(kEscapeGetCacheSettings, 0, nullptr, sizeof answer, &answer) > 0;
    if (recordRead)
        record = answer;
}

void ppCacheSettings::Refresh(bool full) {
    if (!full)
        return;
    FillLocations(cacheLocations, IDC_CACHE_LOCATION_LABEL, parameters.cacheLocationIds, parameters.cacheLocationNames,
                  &prtui::ValidateLocationForCaching, record.cacheLocation);
    FillLocations(storageLocations, IDC_CACHE_STORAGE_LABEL, parameters.storageLocationIds,
                  parameters.storageLocationNames, &prtui::ValidateLocationForTemporaryStorage, record.storageLocation);
    ShowRange(graphics, {IDC_CACHE_GRAPHICS_LABEL, IDC_CACHE_GRAPHICS_TO});
    ShowRange(formats, {IDC_CACHE_FORMATS_LABEL, IDC_CACHE_FORMATS_TO});
    WM_Show(IDC_CACHE_FORMATS_NOTE, !formats.supported);
    sizeEdit.SetInt(MathUtility::FitRangeS((record.size + kBytesPerKB - 1) / kBytesPerKB, 0, parameters.maximumSize));
    // Settings that couldn't be read are never written back, so changing them would be in vain.
    if (!recordRead || IsRestricted())
        WM_EnableAll(false);
}

void ppCacheSettings::FillLocations(UComboBox_Data<unsigned long>& box, int labelId, const OTypedArray<long>& ids,
                                    const OStringArray& names, bool (prtui::*accepts)(long), uint32_t& chosen) {
    box.ResetContent();
    for (int i = 0; i < std::min(ids.GetSize(), names.GetSize()); ++i) {
        if ((ui->*accepts)(ids[i]))
            box.AddString(names[i], ids[i]);
    }
    if (box.GetCount() == 1)
        chosen = box.GetItemData(0);
    box.SetCurSelData(chosen);
    box.Enable(box.GetCount() > 1);
    WM_Enable(labelId, box.GetCount() > 0);
}

void ppCacheSettings::ShowRange(RangeEdits& edits, std::initializer_list<int> labelIds) {
    WM_Enable(labelIds, edits.supported);
    for (const auto& [edit, value] : {std::pair{&edits.lower, edits.range.lower}, {&edits.upper, edits.range.upper}}) {
        edit->Enable(edits.supported);
        if (edits.supported)
            edit->SetInt(value);
        else
            edit->SetText("");
    }
}

// Each end of a range pushes the other along.
void ppCacheSettings::TakeRange(RangeEdits& edits, int changedId) {
    CacheSettingsRecord::Range& range = edits.range;
    if (changedId == edits.lower.GetID() && (range.lower = edits.lower.GetInt()) > range.upper)
        edits.upper.SetInt(range.upper = range.lower);
    else if (changedId == edits.upper.GetID() && (range.upper = edits.upper.GetInt()) < range.lower)
        edits.lower.SetInt(range.lower = range.upper);
}

bool ppCacheSettings::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (id == IDC_CACHE_SIZE && code == EN_UPDATE) {
        record.size = static_cast<uint32_t>(std::min<long long>(sizeEdit.GetInt() * kBytesPerKB, UINT32_MAX));
    } else if (code == EN_UPDATE) {
        TakeRange(graphics, id);
        TakeRange(formats, id);
    } else if (code == EN_KILLFOCUS) {
        for (UEdit* edit : {&sizeEdit, &graphics.lower, &graphics.upper, &formats.lower, &formats.upper}) {
            if (edit->GetID() == id)
                edit->ClampInt();
        }
    } else if (id == IDC_CACHE_LOCATION && code == CBN_SELCHANGE) {
        record.cacheLocation = cacheLocations.GetCurSelData();
    } else if (id == IDC_CACHE_STORAGE && code == CBN_SELCHANGE) {
        record.storageLocation = storageLocations.GetCurSelData();
    } else if (id == IDC_CACHE_DEFAULTS && code == BN_CLICKED) {
        RestoreDefaults();
    }
    return kRefresh;
}

void ppCacheSettings::RestoreDefaults() {
    const UTCacheAction reset{UTCacheAction::kResetSettings};
    if (prtstream* stream = ui->GetPrinterStream())
        stream->CacheAction(&reset);
    ReadRecord();
    WM_Refresh(true);
}

void ppCacheSettings::Apply() {
    if (recordRead)
        ui->GetPrinterStream()->Escape(kEscapeSetCacheSettings, sizeof record, &record);
    prtpage::Apply();
}
