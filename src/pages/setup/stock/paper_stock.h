/*
 * Declares the editor's controls and the little state it keeps beside the lent stock. The layout
 * is settled in Init and steers which controls are used, while the lengths are held as pairs of
 * field and edit so that one loop can fill, read or look up any of them. What else the user
 * changes, apart from the preset link, lives in the stock.
 */
#pragma once

#include "pages/setup/stock/stock_dialog.h"
#include "pages/setup/stock/stock_rules.h"
#include "ui/button.h"
#include "ui/combo_box.h"

#include <array>

// The label stock editor. Typing changes the stock at once; leaving a field shows what became of it.
class ppPaperStock : public StockDialog {
public:
    DECLARE_PAGE(ppPaperStock)

private:
    struct LengthEdit {
        StockField field;
        UEdit_Measurement edit{};
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override;

    void BindLengths();
    void ArrangeControls();
    void ArrangeLineMediaControls();
    void MoveDown(std::initializer_list<int> ids, int pixels);
    void EnableControls();
    void UpdateStockTypeCaptions();
    bool MayEdit() const;

    void FillKinds();
    void FillLabelKinds();
    void FillPresets();
    void ShowLengths(bool all);
    bool LengthCommand(LengthEdit& length, WORD code);
    void ChooseKind();
    void ToggleLink();
    void RedrawPreview();
    // Built afresh on each call, because the stock's kind and lengths may have changed since the
    // last one.
    StockRules Rules() const { return StockRules::For(*stock, layout, *GetModel()); }

    UEdit name;
    UComboBox_Data<int> kind;
    UCheckBox linkPreset;
    UComboBox presetList;
    // BindLengths assigns control ids by position, so its list must follow this order.
    std::array<LengthEdit, 6> lengths{{{&StockLengths::width},
                                       {&StockLengths::height},
                                       {&StockLengths::left},
                                       {&StockLengths::right},
                                       {&StockLengths::top},
                                       {&StockLengths::bottom}}};
    UniqueIcon advancedIcon;
    StockEditLayout layout = kLabelLayout;
    // The field that was just left, whose text is rewritten even if its value stands.
    StockField fieldLeft = nullptr;
};
