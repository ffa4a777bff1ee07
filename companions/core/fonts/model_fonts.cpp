// What a model's description says about fonts and bar codes.

#include "core/fonts/downloaded_font.h"
#include "core/fonts/symbology.h"
#include "core/printer/printer_model.h"

#include <algorithm>

UTCapabilitiesData PrinterModel::GetUTM() const {
    UTCapabilitiesData data{.lineSupport = static_cast<uint16_t>(Number("LineSupport")),
                            .boxSupport = static_cast<uint16_t>(Number("BoxSupport")),
                            .features = static_cast<uint16_t>(Number("Features"))};
    const std::vector<long> printed = Numbers("BarCode.Symbologies");
    for (int id = 0; id < kSymbologyCount; ++id) {
        // A symbology's id is its index in the array, and support is set only when the
        // description's list names that id. The flags of id 7 come from the key
        // "SymbologyFlags.7", whether or not it is printed.
        data.symbologies[id].support = std::ranges::count(printed, id) != 0;
        data.symbologies[id].flags = Number("SymbologyFlags." + std::to_string(id));
    }
    data.symbologies[kHanXin].lowestVersion = Number("BarCode.HanXin.LowestVersion");
    data.symbologies[kHanXin].highestVersion = Number("BarCode.HanXin.HighestVersion");
    return data;
}

OTypedArray<unsigned char> PrinterModel::GetSupportedCharSets() const {
    OTypedArray<unsigned char> charSets;
    for (const long charSet : Numbers("SupportedCharSets"))
        charSets.Add(static_cast<unsigned char>(charSet));
    return charSets;
}

bool PrinterModel::DownloadFontRotation(int rotation) const {
    // The angle itself must be listed; with an empty list even 0 is refused.
    return std::ranges::count(Numbers("DownloadFontRotations"), rotation) != 0;
}

unsigned long PrinterModel::CheckBitmapFont(const DownloadedFont& font) const {
    constexpr unsigned long kTooTall = 1;
    const long tallest = Number("MaxBitmapFontHeight");
    // 0 means that the font fits. A limit of 0 or less is no limit; with one of 600, a cell height
    // of 600 passes and 601 gives 1.
    return tallest > 0 && font.GetInfo().cellHeight > tallest ? kTooTall : 0;
}

void PrinterModel::SetExpansionFontGroups(const OStringArray& groups) const {
    // Writes to the registry and changes no member, so the method can be const.
    GetRegistry().SetMultiString(L"Settings:Fonts/Expansion Font Groups", groups);
}
