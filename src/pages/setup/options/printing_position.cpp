#include "pages/setup/options/printing_position.h"

#include "core/base/crc32.h"
#include "frame/common_ids.h"
#include "pages/setup/options/options_ids.h"

namespace {

constexpr char kOrientationKey[] = "Settings:Default Orientation";

}  // namespace

void ppPrintingPosition::Init() {
    prtpage::Init();
    orientationList.Bind(this, IDC_POSITION_ORIENTATION);
    Load(horizontal, IDC_POSITION_HORIZONTAL, devMode.GetPaperWidth(), GetModel()->GetDefaultHorizontalOffset());
    Load(vertical, IDC_POSITION_VERTICAL, devMode.GetPaperLength(), GetModel()->GetDefaultVerticalOffset());
    quarterTurns = registry.GetByte(kOrientationKey, GetModel()->GetDefaultOrientationAdjustment());
}

void ppPrintingPosition::Load(Offset& offset, int id, long paperUnits, Measurement fallback) {
    offset.edit.Bind(this, id);
    offset.limit = paperUnits * kMicronsPerPaperUnit;
    offset.Take(registry.GetLong(offset.key, fallback.Microns()));
}

void ppPrintingPosition::Refresh(bool full) {
    if (!full)
        return;
    horizontal.edit.SetMicrons(horizontal.microns);
    vertical.edit.SetMicrons(vertical.microns);
    orientationList.Fill({{IDS_ROTATION_0, 0}, {IDS_ROTATION_180, 2}});
    orientationList.SetCurSelData(quarterTurns);
    DisableIfRestricted();
}

bool ppPrintingPosition::Command(WORD id, WORD code, long) {
    Offset* offset = id == IDC_POSITION_HORIZONTAL ? &horizontal : id == IDC_POSITION_VERTICAL ? &vertical : nullptr;
    if (id == IDC_POSITION_ORIENTATION && code == CBN_SELCHANGE)
        quarterTurns = orientationList.GetCurSelData();
    else if (offset && code == EN_UPDATE)
        offset->Take(offset->edit.GetMicrons());
    else if (offset && code == EN_KILLFOCUS)
        offset->edit.SetMicrons(offset->microns);
    else
        return kNoRefresh;
    return kRefresh;
}

unsigned long ppPrintingPosition::GetCurrentCRC32() const {
    return CRC32Of(horizontal.microns, vertical.microns, quarterTurns);
}

void ppPrintingPosition::Apply() {
    registry.SetLong(horizontal.key, horizontal.microns);
    registry.SetLong(vertical.key, vertical.microns);
    registry.SetByte(kOrientationKey, quarterTurns);
    GetModel()->FlushDataCache();
    prtpage::Apply();
}
