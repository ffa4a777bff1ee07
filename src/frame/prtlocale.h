#pragma once

#include "ui/locale.h"

#include <array>

class PrinterModel;

// The language and units of one UI object. The language modules come out of the model's archive at the first lookup,
// so a newly selected language shows only in the next UI object.
class CONFIGBASE_API prtlocale : public ULocale {
public:
    static constexpr const char* kSystemLanguage = "sys";
    static constexpr const char* kEnglish = "enu";

    // Parallel: the language codes (ending in null), the string ids of their names, and their ANSI code pages.
    static const char* const t_lang[];
    static const int t_id[];
    static const unsigned int t_cp[];

    prtlocale() = default;
    prtlocale(const prtlocale&) = delete;
    prtlocale& operator=(const prtlocale&) = delete;
    ~prtlocale() override;

    void Init(const PrinterModel* printerModel) { model = printerModel; }
    void UseLocaleSources() override { Load(); }
    void DelayedLoad() const { const_cast<prtlocale*>(this)->Load(); }
    // Runs once, and not before there is a model.
    void Load();
    void Save();

    bool LanguageExists(const char* code) const;
    const char* GetSelectedLanguage() const;
    const char* GetCurrentLanguage() const;
    // 0 for a language that isn't in the table.
    UINT GetCurrentCP() const;
    // Asks first about a language whose script Windows may lack.
    void SelectLanguage(HWND owner, const char* code);
    const OString& GetHelpFile() const;
    const wchar_t* GetCopyright() const { return HasSigns() ? L"\u00A9" : L"(C)"; }
    const wchar_t* GetTrademark() const { return HasSigns() ? L"\u2122" : L"(TM)"; }
    const wchar_t* GetRegistered() const { return HasSigns() ? L"\u00AE" : L"(R)"; }

    int GetUnits() const override;
    int GetSelectedUnits() const;
    void SelectUnits(int units);
    bool is_metric() const { return is_mm() || is_cm(); }
    bool is_mm() const { return GetUnits() == kUnitsMillimetres; }
    bool is_cm() const { return GetUnits() == kUnitsCentimetres; }

    OString microns_to_string(long microns) const;
    // Takes a unit letter (c, i or m) after the number, and limits the length to 25.4 metres.
    long string_to_microns(const OString& text) const;
    // The width of a bar code's narrow bar.
    OString xdimension_to_string(int dots, int dpi) const;
    OString dpi_to_string(int dpi) const;
    OString dpi_to_string(int xDpi, int yDpi) const;

    // The packed DIB of a bitmap resource. It belongs to the language module, so there is nothing to free.
    const BITMAPINFO* LockBitmap(int id);
    static void FreeBitmap(const BITMAPINFO*) {}

private:
    using LanguageCode = std::array<char, 4>;

    static bool SetCode(LanguageCode& field, const OString& code);
    static OString GenerateResourceName(const OString& base, const OString& code);
    static void _RegisterControls();
    static void _UnregisterControls();
    void AddResourceFile(const OString& member);
    OString GenerateHelpName(const OString& code, bool fallBack) const;
    bool HasSigns() const;
    OString FormatFixed(long long scaled, int decimals, bool leadingZero, int unitId) const;

    bool loaded = false;
    const PrinterModel* model = nullptr;
    LanguageCode selectedLanguage{"sys"};
    LanguageCode systemLanguage{"enu"};
    int selectedUnits = kUnitsSystem;
    OString helpFile;
};
