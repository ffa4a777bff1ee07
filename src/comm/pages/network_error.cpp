#include "comm/pages/network_error.h"

#include "comm/pages/network_error_ids.h"

void ppNetworkError::Init() {
    prtpage::Init();
    icon.Bind(this, IDC_NETWORK_ERROR_ICON);
}

void ppNetworkError::Refresh(bool full) {
    if (!full)
        return;
    icon.SetStandardIcon(IDI_WARNING);
    OString title = WindowUtility::GetText(GetDialog());
    title.Replace("%s", ui->GetPrinterName());
    SetWindowTextW(GetDialog(), title);
}

bool ppNetworkError::Command(WORD id, WORD code, long) {
    if (code == BN_CLICKED && (id == IDC_NETWORK_ERROR_TURN_OFF || id == IDC_NETWORK_ERROR_RETRY))
        CloseDialog(id);
    return kNoRefresh;
}
