#pragma once

#include "core/fonts/data_font.h"
#include "core/fonts/symbology.h"

class CORE_API DataFont_BarCode : public DataFont {
public:
    enum HumanReadable { kNoText = 0, kTextBelow = 1, kTextAbove = 2 };
    // As a parameter's value, where 0 has a meaning of its own: the printer chooses.
    static constexpr uint16_t kAutomatic = 0xFFFF;
    static constexpr int kParameterCount = 8;
    // Wide to narrow, in hundredths.
    static constexpr int kNarrowestRatio = 200, kWidestRatio = 300;
    // The digits of a supplement.
    static constexpr int kTwoDigits = 2, kFiveDigits = 5;

    DataFont_BarCode() { ResetOptions(); }

    // In the order in which lists show them.
    static std::vector<int> EnumBarCodeSymbologies();
    static bool IsFixedXDimension(int symbology);
    // Whether bars of these widths, in dots, can be printed and scanned.
    static bool SupportedRatio(int narrow, int wide, uint32_t symbologyFlags);

    const wchar_t* GetTag() const override { return L"barfont"; }
    Kind GetKind() const override;
    std::unique_ptr<DataFont> Clone() const override { return std::make_unique<DataFont_BarCode>(*this); }

    int get_symbology() const { return symbology; }
    // Another symbology starts with its own default options.
    void change_symbology(int id);
    // In quarter turns.
    int get_rotation() const { return rotation; }
    void set_rotation(int turns) { rotation = turns; }
    // The narrow element, in thousandths of an inch and in whole dots.
    long get_mils() const;
    void set_mils(long width) { mils = width; }
    long get_x() const;
    long GetResolution() const { return resolution; }
    void SetResolution(long dpi) { resolution = dpi; }
    // Wide to narrow, in hundredths; 0 lets the printer choose.
    int get_ratio() const { return ratio; }
    void set_ratio(int hundredths) { ratio = hundredths; }
    int get_hr() const { return humanReadable; }
    void set_hr(int position) { humanReadable = position; }
    // The HumanReadable values that the model offers for this symbology, ascending.
    std::vector<int> GetHROptions(const PrinterModel* model) const;

    // Parameters count from 1. What they mean depends on the symbology.
    uint16_t GetParameter(int number) const { return parameters[number - 1]; }
    void SetParameter(int number, int value) { parameters[number - 1] = static_cast<uint16_t>(value); }
    uint16_t GetSupplement() const { return supplement; }
    void SetSupplement(int digits) { supplement = static_cast<uint16_t>(digits); }
    // The gap before a supplement.
    long GetSupplementGapDots() const { return supplementGap; }
    void SetSupplementGapDots(long dots) { supplementGap = dots; }
    uint16_t GetPostalOption() const { return postalOption; }
    void SetPostalOption(int option) { postalOption = static_cast<uint16_t>(option); }
    uint16_t Code128_GetCodeSet() const { return codeSet; }
    void Code128_SetCodeSet(int set) { codeSet = static_cast<uint16_t>(set); }
    bool Code128_GetUCCEANMode() const { return uccEanMode; }
    void Code128_SetUCCEANMode(bool on) { uccEanMode = on; }

    // A symbology that the driver knows, the turns, text positions and widths that the page offers, and parameters
    // within their symbology's range; what the model can't print, Validate replaces.
    OString Fault() const override;
    // Replaces what the model can't print, and values that the symbology doesn't have, by ones that work.
    void Validate(const PrinterModel* model);

private:
    void ResetOptions();
    void Exchange(KdsFields& fields) override;

    int symbology = kCode39;
    int rotation = 0;
    long mils = 10;
    long resolution = 203;
    int ratio = 300;
    int humanReadable = kTextBelow;
    std::array<uint16_t, kParameterCount> parameters = {};
    uint16_t supplement = 0;
    long supplementGap = 0;
    uint16_t postalOption = 0;
    uint16_t codeSet = 1;
    bool uccEanMode = false;
};
