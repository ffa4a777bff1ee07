#pragma once

#include "core/fonts/data_font_bar_code.h"
#include "pages/fonts/font_dialog_parts.h"
#include "ui/button.h"

#include <map>

// The options of one symbology, inside the bar-code font editor. One class serves every template: a control that the
// template lacks stays unbound. Changes go straight into the editor's working copy.
class ppBarFontSymbology : public prtpage {
public:
    static OString DialogName(int symbology);

private:
    using Entries = ListEntries<int>;

    // An entry that is offered when the printer has the capability bit.
    struct Option {
        int bit;
        UStringResource text;
        int value;
    };
    static constexpr int kAlways = -1;

    struct Layout {
        std::vector<int> symbologies;
        const char* keyword;
        void (ppBarFontSymbology::*refresh)();
    };
    static const Layout* FindLayout(int symbology);

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    const char* HelpTopic() override { return "/base/BarCode_Font_Edit.html"; }

    void Store(int id, int value);
    void StoreAztec(int id, int value);

    bool Has(int bit) const { return bit == kAlways || capabilities.Has(bit); }
    Entries Options(std::initializer_list<Option> options) const;
    static Entries Numbers(int first, int last, const OString& suffix = {}, int step = 1);
    Entries Automatic(Entries others, bool offered = true, int value = 0) const;
    // The parameter that a control edits.
    int Value(int id) const;
    void SetValue(int id, int value);
    // Each shows the control's parameter.
    void ShowList(int id, const Entries& entries);
    void ShowCheck(int id, bool enabled = true);
    // Takes the first entry for a parameter that has none.
    void ShowListOrFirst(int id, const Entries& entries);

    void RefreshCheckDigit();
    void RefreshCodabar();
    void RefreshCode128();
    void RefreshDataBar();
    void RefreshJapanPost();
    void RefreshUpc();

    void RefreshAztec();
    void RefreshCodeOne();
    void RefreshDataMatrix();
    void RefreshDataMatrixFunction(bool isEcc200);
    void RefreshHanXin();
    void RefreshMaxiCode();
    void RefreshMicroPdf417();
    void RefreshPdf417();
    void RefreshQrCode();
    void RefreshQrFunction();
    void RefreshRowHeight();

    DataFont_BarCode* font = nullptr;
    UTSymbologyData capabilities;
    std::map<int, UComboBox_Data<int>> lists;
    std::map<int, UCheckBox> boxes;
    UEdit_Measurement supplementGap;
};

// Parameter 3 of Data Matrix: a function character in the low byte, and this when it is used.
constexpr int kDataMatrixUseFunction = 0x100;
