#pragma once

#include "core/fonts/char_sets.h"
#include "core/fonts/data_font.h"
#include "frame/common_ids.h"
#include "pages/fonts/data/data_font_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "ui/button.h"

constexpr char kDataFontKey[] = "DataFont";

// What the editors of data fonts share: a working copy with its name, code page and width on screen.
template <class Font>
class DataFontPage : public prtpage {
protected:
    DataFontPage(int nameId, int codePageId, int defaultNameId)
        : nameId(nameId), codePageId(codePageId), defaultNameId(defaultNameId) {}

    void Init() override {
        prtpage::Init();
        target = static_cast<Font*>(UserData<DataFont>(kDataFontKey));
        if (target)
            font = *target;
        name.Bind(this, nameId);
        name.LimitText(DataFont::kMaxNameLength);
        codePage.Bind(this, codePageId);
        screenWidth.Bind(this, IDC_DATA_FONT_RATIO);
        multiline.Bind(this, IDC_DATA_FONT_MULTILINE);
    }

    // The name for a font whose name field is left empty.
    virtual int ProposedNameId() const { return defaultNameId; }

    void RefreshCommon(bool full, bool offerMinimalWidth = true) {
        if (font.GetFontName().IsEmpty() && (full || !name.IsFocus()))
            font.SetFontName(GetString(ProposedNameId()));
        ShowText(name, font.GetFontName(), full);
        multiline.SetCheck(font.IsMultiline());

        ListEntries<unsigned> codePages = CodePageEntries(*this);
        codePages.insert(codePages.end(), {{L"Unicode (UTF-7)", CP_UTF7}, {L"Unicode (UTF-8)", CP_UTF8}});
        Offer(codePage, codePages, font.GetEncoding());

        if (!offerMinimalWidth && font.GetFontRatio() == kWidths[0].value)
            font.SetFontRatio(kInsteadOfMinimal);
        ListEntries<int> widths;
        for (const auto& [textId, percent] : std::span(kWidths).subspan(offerMinimalWidth ? 0 : 1))
            widths.push_back({GetString(textId), percent});
        Offer(screenWidth, widths, font.GetFontRatio());
    }

    bool Command(WORD id, WORD code, long) override {
        if (id == nameId && code == EN_UPDATE) {
            font.SetFontName(name.GetText());
        } else if (id == codePageId && code == CBN_SELCHANGE) {
            font.SetEncoding(codePage.GetCurSelData());
            font.SetFontCharSet(font.CharSetOfEncoding());
        } else if (id == IDC_DATA_FONT_RATIO && code == CBN_SELCHANGE) {
            font.SetFontRatio(screenWidth.GetCurSelData());
        } else if (id == IDC_DATA_FONT_MULTILINE && code == BN_CLICKED) {
            font.SetMultiline(multiline.GetCheck());
        }
        return id == nameId && code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    }

    bool VerifyOkay() override {
        if (font.GetFontName().IsEmpty())
            font.SetFontName(GetString(defaultNameId));
        if (!MakeRoomForName())
            return false;
        if (target)
            *target = font;
        return true;
    }

    Font font;
    UComboBox_Data<unsigned> codePage;
    UCheckBox multiline;

private:
    static constexpr auto& kRatios = kDataFontRatios;
    static constexpr UChoice<int> kWidths[] = {
        {IDS_RATIO_MINIMAL, kRatios[0]},  {IDS_RATIO_MINUS_25, kRatios[1]}, {IDS_RATIO_MINUS_20, kRatios[2]},
        {IDS_RATIO_MINUS_10, kRatios[3]}, {IDS_RATIO_NORMAL, kRatios[4]},   {IDS_RATIO_PLUS_10, kRatios[5]},
        {IDS_RATIO_PLUS_20, kRatios[6]},
    };
    static_assert(std::size(kWidths) == std::size(kRatios));
    static constexpr int kInsteadOfMinimal = -20;

    bool MakeRoomForName() {
        DataFontManager& fonts = ui->GetDataFontManager();
        for (const DataFont* other : fonts.All()) {
            if (other == target || !other->GetFontName().EqualsNoCase(font.GetFontName()))
                continue;
            if (Message(IDS_FONT_CONFIRM_REPLACE, font.GetFontName(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
                name.Focus();
                return false;
            }
            fonts.Delete(other);
            break;
        }
        return true;
    }

    const int nameId;
    const int codePageId;
    const int defaultNameId;
    Font* target = nullptr;
    UEdit name;
    UComboBox_Data<int> screenWidth;
};
