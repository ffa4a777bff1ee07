// The report's tab about bar codes. Which bit of a symbology's flags stands for what is said by the name beside it.

#include "core/fonts/data_font_bar_code.h"
#include "frame/common_ids.h"
#include "pages/fonts/data/symbology_ids.h"
#include "pages/tools/information/driver_report.h"
#include "pages/tools/information/driver_report_ids.h"

namespace {

// The unsigned 1 keeps Bit(31) well defined, as 0x80000000. The number must lie between 0 and 31.
constexpr uint32_t Bit(int number) {
    return 1u << number;
}

// A supplement is never printed by itself. These flags say which symbologies it can follow.
constexpr uint32_t kSupplementHosts = 0x1F;

// Gives the id of a text, not the text itself, so the result can go straight into Info_Item.
int YesOrNo(bool yes) {
    return yes ? IDS_FLAG_SET : IDS_FLAG_CLEAR;
}

}  // namespace

void ppVersion::AddTypeTables() {
    const UTCapabilitiesData capabilities = GetModel()->GetUTM();
    for (const int symbology : DataFont_BarCode::EnumBarCodeSymbologies()) {
        // The symbology's number is added to the first string id, so the ids must run in the same
        // order as the symbology numbers, with the same gaps.
        Info_Header(IDS_SYMBOLOGY + symbology);
        AddSymbology(symbology, ZuzUrivoUtility::GetSymbologyData(capabilities, symbology));
    }
}

void ppVersion::AddSymbology(int symbology, const UTSymbologyData& data) {
    // Code 39 Full ASCII counts as unsupported when its bit 0 is set, even if support is not zero.
    // For the two supplements a zero support is not the last word: flags of 0x04 fall within 0x1F
    // and give "as supplement", while 0x20 gives a plain no. Either way the options and
    // restrictions are left out.
    if (data.support == 0 || (symbology == kCode39FullAscii && data.Has(0))) {
        const bool supplements =
            (symbology == kSupplement2 || symbology == kSupplement5) && (data.flags & kSupplementHosts);
        Info_Item(IDS_SUPPORTED, supplements ? IDS_REPORT_AS_SUPPLEMENT : IDS_FLAG_CLEAR);
        return;
    }
    Info_Item(IDS_SUPPORTED, IDS_FLAG_SET);
    AddSymbologyOptions(symbology, data);
    // Restrictions take the flags from bit 31 downwards, while the options of the symbologies
    // count up from bit 0. A new option must stay below bit 27, or it would also be reported as a
    // restriction.
    AddUnlessEmpty(IDS_REPORT_RESTRICTIONS, NamesOf(data.flags, {{Bit(31), IDS_REPORT_NO_ROTATION},
                                                                 {Bit(30), IDS_REPORT_NO_TEXT},
                                                                 {Bit(29), IDS_REPORT_FIXED_HEIGHT},
                                                                 {Bit(28), IDS_REPORT_FIXED_RATIO},
                                                                 {Bit(27), IDS_REPORT_FIXED_CHECK_DIGIT}}));
}

// Covers the symbologies that need special handling and passes the others on to AddMatrixOptions,
// which adds nothing for a symbology it does not know.
void ppVersion::AddSymbologyOptions(int symbology, const UTSymbologyData& data) {
    // Bits 0 to 6 mean the same for DataBar and for its composite form, so both cases share this
    // list.
    const auto dataBarTypes = [&] {
        return NamesOf(data.flags, {{Bit(0), IDS_DATABAR_OMNIDIRECTIONAL},
                                    {Bit(1), IDS_DATABAR_TRUNCATED},
                                    {Bit(2), IDS_DATABAR_STACKED},
                                    {Bit(3), IDS_DATABAR_STACKED_OMNIDIRECTIONAL},
                                    {Bit(4), IDS_DATABAR_LIMITED},
                                    {Bit(5), IDS_DATABAR_EXPANDED},
                                    {Bit(6), IDS_DATABAR_EXPANDED_STACKED}});
    };
    switch (symbology) {
    case kCode128: {
        // Bit 1 forbids switching code sets by hand. Where that is allowed, so is each single set.
        const uint32_t modes = data.Has(1) ? data.flags & ~Bit(1) : data.flags | Bit(1) | Bit(2);
        Info_Item(IDS_REPORT_CODE_SETS, NamesOf(modes, {{Bit(0), IDS_AUTOMATIC},
                                                        {Bit(3), IDS_CODE128_CASE_MODE},
                                                        {Bit(1), IDS_MANUAL},
                                                        {Bit(2), IDS_CODE128_SET_A},
                                                        {Bit(2), IDS_CODE128_SET_B},
                                                        {Bit(2), IDS_CODE128_SET_C}}));
        break;
    }
    case kPdf417:
        // Here a set bit means that the feature is missing, hence the negation.
        Info_Item(IDS_REPORT_TRUNCATED, YesOrNo(!data.Has(0)));
        break;
    case kDataBar:
        Info_Item("Types", dataBarTypes());
        break;
    case kDataBarComposite: {
        const OString others = NamesOf(data.flags, {{Bit(8), IDS_REPORT_COMPOSITE_UPC_A},
                                                    {Bit(9), IDS_REPORT_COMPOSITE_UPC_E},
                                                    {Bit(10), IDS_REPORT_COMPOSITE_EAN_13},
                                                    {Bit(11), IDS_REPORT_COMPOSITE_EAN_8},
                                                    {Bit(12), IDS_COMPOSITE_128_AB},
                                                    {Bit(13), IDS_COMPOSITE_128_C}});
        // Either list may be empty, which would leave the separator at one end: no types and "X"
        // give ", X", trimmed to "X". With both empty nothing remains.
        Info_Item("Types", (dataBarTypes() + ", " + others).Trim(", "));
        break;
    }
    default:
        AddMatrixOptions(symbology, data);
    }
}

void ppVersion::AddMatrixOptions(int symbology, const UTSymbologyData& data) {
    // Adds the row even if no flag matches, so an empty value is visible in the report.
    const auto addList = [&](const UStringResource& name, std::initializer_list<FlagName> names) {
        Info_Item(name, NamesOf(data.flags, names));
    };
    switch (symbology) {
    case kDataMatrix:
        // This comes from the model's properties. The flags say nothing about it.
        Info_Item(IDS_REPORT_FUNCTION_CODES, GetModel()->GetPropertyString("BarCode", "DataMatrix.FunctionCodes"));
        // Flags of 0x2001 have bits 0 and 13 set and give "000, 200".
        addList("ECC", {{Bit(0), "000"},
                        {Bit(1), "010"},
                        {Bit(2), "040"},
                        {Bit(3), "050"},
                        {Bit(4), "060"},
                        {Bit(5), "070"},
                        {Bit(6), "080"},
                        {Bit(7), "090"},
                        {Bit(8), "100"},
                        {Bit(9), "110"},
                        {Bit(10), "120"},
                        {Bit(11), "130"},
                        {Bit(12), "140"},
                        {Bit(13), "200"}});
        break;
    case kMaxiCode:
        // The mode is the bit's number plus 2, so flags of 0x05, bits 0 and 2, give "2, 4". Bits 5
        // and 6 are no modes and get rows of their own.
        addList(IDS_REPORT_MODES, {{Bit(0), "2"}, {Bit(1), "3"}, {Bit(2), "4"}, {Bit(3), "5"}, {Bit(4), "6"}});
        Info_Item(IDS_REPORT_CARRIER_HEADER, YesOrNo(data.Has(5)));
        Info_Item(IDS_REPORT_LINKED_SYMBOLS, YesOrNo(data.Has(6)));
        break;
    case kQrCode:
        addList(IDS_REPORT_QR_MODELS, {{Bit(0), "1"}, {Bit(1), "2"}});
        // QR Code adds only its models, in bits 0 and 1, and shares bits 2 to 5 with Micro QR
        // Code. Flags of 0x2A, bits 1, 3 and 5, give model 2, automatic mode and automatic mask.
        [[fallthrough]];
    case kMicroQrCode:
        addList(IDS_REPORT_MODES, {{Bit(2), IDS_MANUAL}, {Bit(3), IDS_AUTOMATIC}});
        addList(IDS_REPORT_MASKS, {{Bit(4), IDS_MANUAL}, {Bit(5), IDS_AUTOMATIC}});
        break;
    case kAztec:
        Info_Item(IDS_REPORT_AZTEC_OPTION, YesOrNo(data.Has(3)));
        // Bit 3 is skipped because the row above has used it.
        addList("Types", {{Bit(0), IDS_AUTOMATIC},
                          {Bit(1), IDS_AZTEC_COMPACT},
                          {Bit(2), IDS_AZTEC_FULL_RANGE},
                          {Bit(7), IDS_AZTEC_RUNE}});
        break;
    case kHanXin: {
        OStringArray versions;
        // Version 0 stands for automatic choice, so 0, 1 and 2 are listed as the word for
        // automatic, then "1, 2".
        for (const int version : SymbologyInfo::HanXinCode_GetSupportedSymbolVersions(data))
            versions.Add(version == 0 ? GetString(IDS_AUTOMATIC) : OString::FromNumber(version));
        Info_Item(IDS_REPORT_SYMBOL_VERSIONS, versions.Join(", "));
        addList(IDS_REPORT_HAN_XIN_MASKS, {{Bit(0), IDS_MANUAL}, {Bit(1), IDS_AUTOMATIC}});
        break;
    }
    }
}
