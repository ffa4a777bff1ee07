#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "frame/common_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_dialogs.h"
#include "pages/fonts/optional/optional_font_ids.h"
#include "ui/button.h"
#include "ui/list_box.h"

namespace {

constexpr char kFontKey[] = "OptionalFontInfo";

class ppOptionalFont : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Fonts_Optional.html"; }

    struct Provider {
        OString name;
        bool isCustom;
        std::vector<OptionalFontInfo> fonts;
    };

    void LoadProviders();
    OptionalFontInfo ModelFont(const OString& provider, const OString& name) const;
    void FillFonts();
    bool IsCustomSelected() const;
    // Null when there is no font, and before the custom one has been defined.
    OptionalFontInfo* SelectedFont();
    OString Describe(const OptionalFontInfo& font) const;
    void ShowDetails(const OString& text, bool asWarning);

    FontDownloadParameters parameters;
    std::vector<Provider> providers;
    UListBox providerList;
    UListBox fontList;
    UEdit details;
    UButton editButton;
};

void ppOptionalFont::Init() {
    prtpage::Init();
    providerList.Bind(this, IDC_OPTIONAL_PROVIDERS);
    fontList.Bind(this, IDC_OPTIONAL_FONTS);
    details.Bind(this, IDC_OPTIONAL_DETAILS);
    editButton.Bind(this, IDC_OPTIONAL_EDIT);

    ui->OptionalFont_GetParameters(parameters);
    LoadProviders();
    for (const Provider& provider : providers)
        providerList.AddString(provider.name);
    providerList.SetCurSel(std::max(providerList.FindString(GetModel()->GetManufacturerName()), 0));
    FillFonts();
}

void ppOptionalFont::LoadProviders() {
    OStringArray names = GetModel()->GetFontProviders();
    names.Sort();
    for (const OString& name : names) {
        Provider provider{name, false, {}};
        for (const OString& font : GetModel()->GetFontOptions(name)) {
            if (ui->GetOptionalFontManager().FindItem(font) < 0)
                provider.fonts.push_back(ModelFont(name, font));
        }
        if (!provider.fonts.empty())
            providers.push_back(std::move(provider));
    }
    if (GetModel()->SupportsCustomFonts())
        providers.push_back({GetString(IDS_OPTIONAL_OTHER_PROVIDER), true, {OptionalFontInfo()}});
}

OptionalFontInfo ppOptionalFont::ModelFont(const OString& provider, const OString& name) const {
    const auto property = [&](const wchar_t* key) { return GetModel()->GetFontPropertyValue(provider, name, key); };
    OptionalFontInfo font;
    font.FontName = name;
    font.Provider = provider;
    font.SetType(property(L"Type"));
    font.Description = property(L"Description");
    font.CharacterSetName = property(L"CharacterSet");
    font.FontGroup = property(L"~FontGroup");
    if (parameters.UseFileName)
        font.FileName = property(L"FileName");
    if (parameters.UseFileID)
        font.FontID = property(L"FontID");
    if (const OString location = property(L"Location"); parameters.HasLocations())
        font.Location = location.IsEmpty() ? parameters.DefaultLocation : location[0];
    return font;
}

void ppOptionalFont::FillFonts() {
    fontList.ResetContent();
    if (providerList.GetCurSel() < 0)
        return;
    for (const OptionalFontInfo& font : providers[providerList.GetCurSel()].fonts)
        fontList.AddString(IsCustomSelected() ? GetString(IDS_FONT_USER_DEFINED) : font.FontName);
    fontList.SetCurSel(0);
}

bool ppOptionalFont::IsCustomSelected() const {
    return providerList.GetCurSel() >= 0 && providers[providerList.GetCurSel()].isCustom;
}

OptionalFontInfo* ppOptionalFont::SelectedFont() {
    if (providerList.GetCurSel() < 0 || fontList.GetCurSel() < 0)
        return nullptr;
    OptionalFontInfo& font = providers[providerList.GetCurSel()].fonts[fontList.GetCurSel()];
    return font.HasFontName() ? &font : nullptr;
}

void ppOptionalFont::Refresh(bool) {
    const OptionalFontInfo* font = SelectedFont();
    const bool undefined = IsCustomSelected() && !font;
    ShowDetails(undefined ? GetString(IDS_OPTIONAL_NOT_DEFINED) : font ? Describe(*font) : OString(), undefined);
    editButton.SetText(IsCustomSelected() ? IDS_OPTIONAL_DEFINE : IDS_OPTIONAL_STORAGE);
    editButton.Enable(IsCustomSelected() ||
                      (font && (parameters.HasLocations() || parameters.UseFileID || parameters.UseFileName)));
    WM_Enable(IDOK, !undefined);
}

OString ppOptionalFont::Describe(const OptionalFontInfo& font) const {
    DetailLines lines(*this);
    if (font.IsCustomFont()) {
        lines.Add(IDS_TITLE_NAME, font.FontName);
        lines.AddUnlessEmpty(IDS_DESCRIPTION, font.Description);
        lines.Add(IDS_TYPE, GetString(font.IsBitmap() ? IDS_FONT_BITMAP : IDS_FONT_SCALABLE));
    } else {
        // A model's font is described in the model's own words, with every line shown.
        lines.Add(IDS_DESCRIPTION, font.Description);
        lines.Add(IDS_TYPE, GetModel()->GetFontPropertyValue(font.Provider, font.FontName, L"Type"));
    }
    lines.AddCharacterSet(font);
    lines.AddStorage(font, parameters);
    return lines.Text();
}

void ppOptionalFont::ShowDetails(const OString& text, bool asWarning) {
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.dwEffects = asWarning ? 0 : CFE_AUTOCOLOR;
    format.crTextColor = RGB(224, 0, 0);
    DetailLines::Show(details, text);
    details.SetCharFormat(format, SCF_ALL);
}

bool ppOptionalFont::Command(WORD id, WORD code, long) {
    if (id == IDC_OPTIONAL_PROVIDERS && code == LBN_SELCHANGE)
        FillFonts();
    else if (id == IDC_OPTIONAL_EDIT && code == BN_CLICKED && IsCustomSelected())
        EditCustomFont(*this, providers.back().fonts.front());
    else if (id == IDC_OPTIONAL_EDIT && code == BN_CLICKED && SelectedFont())
        EditDownloadStorage(*this, *SelectedFont());
    else
        return id == IDC_OPTIONAL_FONTS && code == LBN_SELCHANGE ? kRefresh : kNoRefresh;
    return kRefresh;
}

bool ppOptionalFont::VerifyOkay() {
    const OptionalFontInfo* font = SelectedFont();
    const int declared = font ? ui->GetOptionalFontManager().FindItem(font->FontName) : -1;
    if (declared < 0)
        return true;
    if (Message(IDS_FONT_CONFIRM_REPLACE, font->FontName, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return false;
    ui->GetOptionalFontManager().DeleteAt(declared);
    return true;
}

void ppOptionalFont::Apply() {
    if (const OptionalFontInfo* font = SelectedFont())
        *UserData<OptionalFontInfo>(kFontKey) = *font;
}

}  // namespace

bool ChooseOptionalFont(prtpage& parent, OptionalFontInfo& font) {
    return EditInDialog<ppOptionalFont>(parent, "*:FONTS/^OPTIONALFONTS", kFontKey, &font);
}

// The storage dialog edits a downloaded font, so one stands in. It changes only what the printer uses, and finds the
// path by itself.
bool EditDownloadStorage(prtpage& parent, OptionalFontInfo& font) {
    DownloadedFont standIn;
    standIn.SetOptionalFont(true);
    standIn.SetType(font.Type);
    standIn.SetLocation(font.Location);
    standIn.SetFileID(font.FontID);
    standIn.SetFileName(font.FileName);
    if (!EditFontStorage(parent, standIn))
        return false;
    font.Location = standIn.GetLocation();
    font.FontID = standIn.GetFileID();
    if (!font.FileName.EqualsNoCase(standIn.GetFileName()))
        font.FileName = standIn.GetFileName();
    return true;
}
