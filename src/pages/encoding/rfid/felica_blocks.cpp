#include "pages/encoding/rfid/felica_blocks.h"

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/rfid/felica_ids.h"

namespace {

using enum RFIDSettingsFeliCa::LockMode;

constexpr int kRegisterBlock = 14;

}  // namespace

void ppFeliCaBlockSettings::Init() {
    prtpage::Init();
    modes.Bind(this, {{IDC_FELICA_LOCK_WRITTEN, kLockWrittenBlocks},
                      {IDC_FELICA_LOCK_ALL, kLockAllBlocks},
                      {IDC_FELICA_LOCK_CHOSEN, kLockChosenBlocks}});
    blocks.Bind(this, IDC_FELICA_BLOCKS);
    frame.Bind(this, IDC_FELICA_BLOCKS_GROUP);
    ok.Bind(this, IDOK);
    cancel.Bind(this, IDCANCEL);
    help.Bind(this, IDHELP);

    const unsigned option = ui->GetRFIDSettingsFeliCa().FeliCa_GetLockOption();
    mode = option & kLockModeMask;
    FillBlockList(option & ~kLockModeMask);
}

void ppFeliCaBlockSettings::FillBlockList(unsigned checkedBlocks) {
    blocks.MakeCheckBoxes();
    blocks.AddColumn(OString());
    blocks.FitColumns({1});
    for (int block = 0; block <= kRegisterBlock; ++block) {
        const int nameId = block == kRegisterBlock ? IDS_FELICA_REGISTER_BLOCK : IDS_FELICA_FIRST_BLOCK + block;
        const int bit = 1 << block;
        blocks.SetCheckState(blocks.AddString(nameId, bit), checkedBlocks & bit);
    }
}

void ppFeliCaBlockSettings::Refresh(bool) {
    modes.SetCurSelData(mode);
    ShowBlockList(mode == kLockChosenBlocks);
}

void ppFeliCaBlockSettings::ShowBlockList(bool show) {
    if (show == ((blocks.GetStyle() & WS_VISIBLE) != 0))
        return;
    blocks.Show(show);
    const int growth = blocks.GetBounds().Height() * (show ? 1 : -1);
    for (UButton* button : {&ok, &cancel, &help})
        button->TranslateBounds(0, growth, 0, 0);
    frame.TranslateBounds(0, 0, 0, growth);

    ORect window;
    GetWindowRect(GetDialog(), &window);
    SetWindowPos(GetDialog(), nullptr, 0, 0, window.Width(), window.Height() + growth, SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(GetDialog(), nullptr, TRUE);
}

bool ppFeliCaBlockSettings::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED || id < IDC_FELICA_LOCK_WRITTEN || id > IDC_FELICA_LOCK_CHOSEN)
        return kNoRefresh;
    mode = modes.GetCurSelData();
    return kRefresh;
}

void ppFeliCaBlockSettings::Apply() {
    unsigned option = mode;
    for (int row = 0; row < blocks.GetCount(); ++row) {
        if (blocks.GetCheckState(row))
            option |= blocks.GetItemData(row);
    }
    ui->GetRFIDSettingsFeliCa().FeliCa_SetLockOption(option);
    prtpage::Apply();
}
