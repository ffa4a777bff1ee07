#pragma once

#include "core/media/preset.h"
#include "frame/prtpage.h"
#include "pages/setup/label_sample.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/trigger.h"

#include <set>

// The stock, the preset, the orientation and the effects of a document.
class ppPageSetup : public prtpage {
public:
    DECLARE_PAGE(ppPageSetup)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    void Destroy() override;
    unsigned long GetCurrentCRC32() const override;
    bool SetActive() override;
    const char* HelpTopic() override { return "/base/PageSetup.html"; }

    bool Click(WORD id);
    OString SharedWindowName() const { return ui->GetPrinterName() + ":Preferences"; }
    void ShowSplash();
    void ShowNotices();
    void ShowPageSettings();
    void ShowAdvancedOptions();
    void DrawLabelSample();

    Stock& CurrentStock() const;
    OString GetStockDisplayName(const Stock& stock) const;
    void FillStocks();
    void EnableStockButtons();
    void ChooseStock();
    void NewStock();
    void EditStock();
    void DeleteStock();
    bool RunStockEditor(Stock& stock, bool isNew);
    void ApplyStock(const Stock& edited);
    bool UseStock(const Stock& stock);

    void FillPresets();
    void SelectPreset();
    void ChoosePreset();

    UComboBox_Data<short> stockList;
    UComboBox presetList;
    URadioButton orientation;
    UCheckBox mirror;
    UCheckBox negative;
    LabelSample sample;
    UTrigger redrawSample;
    bool firstRefresh = true;

    // An id, unlike a pointer, outlasts a reload of the list.
    short stockId = Stock::kUserDefinedId;
    // The advanced options can switch lists while the first still has changes to save.
    std::set<StockList::typeStock> listsShown;
    OString shownPreset;
    bool presetChosen = false;
};
