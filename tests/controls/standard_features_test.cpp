/*
 * Checks the standard controls against a sample printer: media size, orientation, resolution,
 * colour, copies, effects, offsets, ticket stamps and common values. Most tests import a small
 * Print Schema element and compare the outline of what the control exports afterwards; others
 * convert the settings to a DEVMODE and look at its fields. The tests on StandardFeatures share
 * one printer and UI, while those by model build a printer with changed facts first. Import
 * helpers return true when the request had to be altered to fit.
 */
#include "controls/binding/control_group.h"
#include "controls/control_fixture.h"
#include "controls/features/page_media_size.h"
#include "controls/features/ticket_properties.h"
#include "controls/typed/measurement_box.h"
#include "printticket/values/devmode_wrapper.h"

#include <cstring>

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

namespace {

// Sizes are in thousandths of a millimetre, so 4 x 6 inches is 101600 by 152400.
std::string Size(int width, int height) {
    return Scored("psk:MediaSizeWidth", std::to_string(width)) + Scored("psk:MediaSizeHeight", std::to_string(height));
}

DevmodeWrapper ToDevmode(const BareUi& ui) {
    DevmodeWrapper wrapper(ui.GetWorkingDevMode());
    // Each control writes its own part into the same wrapper, so the result holds the settings of
    // all the controls together.
    for (PrintPropertyControl* control : ui.Factory().GetPropertyList())
        control->ConvertToDevmode_Derived(&wrapper);
    return wrapper;
}

short AddStock(BareUi& ui, const wchar_t* name) {
    auto* stock = new Stock(*ui.GetStocks().Find(OString("4 x 6")));
    stock->SetName(name);
    // The copy still carries the id of the 4 x 6 stock, so it needs a free one before it joins the
    // list.
    stock->SetID(ui.GetStocks().GetNextAvailableStockID());
    EXPECT_TRUE(ui.GetStocks().AddStock(stock));
    ui.SaveStocks();
    // The control was filled when the UI was built, so it has to be initialised again to offer the
    // new stock.
    ui.Get("MediaSize").Initialize();
    return stock->GetID();
}

class StandardFeatures : public testing::Test {
protected:
    // Asks the control for the keyword, so the tests do not depend on how it is spelled.
    std::string UserDefinedKeyword() {
        return Text(media.GetItem(Stock::kUserDefinedId).properties.GetString(media.kOptionKeywordKey));
    }

    SamplePrinter printer;
    // Declared after the printer it is built from and before the media reference, which points
    // into it.
    BareUi ui{printer};
    PropertyControl_PageMediaSize& media = ui.Get<PropertyControl_PageMediaSize>("MediaSize");
};

TEST_F(StandardFeatures, SettingsComeBackFromTheDevmodeTheyWereWrittenTo) {
    EXPECT_FALSE(ImportOption(media, UserDefinedKeyword(), Size(50000, 30000)));
    EXPECT_FALSE(ImportOption(ui.Get("Orientation"), "psk:ReverseLandscape"));
    // The option's name matches nothing here; the control goes by the two resolution values.
    EXPECT_FALSE(
        ImportOption(ui.Get("Resolution"), "any", Scored("ResolutionX", "300") + Scored("ResolutionY", "300")));
    EXPECT_FALSE(ImportValue(ui.Get("CopiesAllDocuments"), "3"));
    EXPECT_FALSE(ImportOption(ui.Get("NegativeEffect"), "OptYes"));
    EXPECT_FALSE(ImportOption(ui.Get("Dithering"), "opt4"));

    DevmodeWrapper converted = ToDevmode(ui);
    const DEVMODEW* devMode = converted.GetDevmode();
    // The DEVMODE counts in tenths of a millimetre, so a height of 30000 becomes 300.
    EXPECT_EQ(devMode->dmPaperLength, 300);
    EXPECT_EQ(devMode->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(devMode->dmDitherType, 4U);
    // The public orientation field knows plain landscape alone, so the reversal is carried as a
    // half turn in the private block, next to the negative flag.
    EXPECT_EQ(prtconfig::get_cfg(devMode)->pageFlags, prtconfig::kRotate180 | prtconfig::kNegative);

    BareUi reader(printer);
    // Both UIs are for the same printer. Initialize below then reads each control back from the
    // copied block.
    std::memcpy(reader.GetWorkingDevMode(), devMode, converted.GetSize());
    for (const char* name : {"MediaSize", "Orientation", "Resolution", "OutputColor", "CopiesAllDocuments",
                             "MirrorEffect", "NegativeEffect", "Dithering"}) {
        reader.Get(name).Initialize();
        EXPECT_EQ(TicketOf(reader.Get(name)), TicketOf(ui.Get(name)));
    }
    // Checked against fixed numbers as well, since two equal tickets could both have lost the
    // custom size.
    EXPECT_THAT(TicketOf(reader.Get("MediaSize")), HasSubstr("MediaSizeWidth=50000 MediaSizeHeight=30000"));
}

TEST_F(StandardFeatures, WhatThePrinterCannotDoFallsBackToWhatItCan) {
    EXPECT_TRUE(ImportOption(media, "psk:ISOA4", Size(210000, 297000)));
    // The width of 210000 is cut to the 118000 that the printer can take; the length fits and
    // stays.
    EXPECT_THAT(TicketOf(media), HasSubstr("Stock4_x_6{MediaSizeWidth=118000 MediaSizeHeight=297000"));
    EXPECT_TRUE(ImportOption(ui.Get("Orientation"), "Sideways"));
    EXPECT_EQ(TicketOf(ui.Get("Orientation")), "Orientation{Portrait{}}");
    EXPECT_TRUE(ImportOption(ui.Get("Resolution"), "any", Scored("ResolutionX", "600") + Scored("ResolutionY", "600")));
    // 600 dots per inch is not offered, so the control settles on 203 x 203.
    EXPECT_EQ(TicketOf(ui.Get("Resolution")), "Resolution{203x203{ResolutionX=203 ResolutionY=203}}");
    EXPECT_TRUE(ImportOption(ui.Get("OutputColor"), "psk:Color", Scored("DeviceBitsPerPixel", "24")));
    EXPECT_THAT(TicketOf(ui.Get("OutputColor")), HasSubstr("Monochrome{DeviceBitsPerPixel=1 "));
    ImportValue(ui.Get("CopiesAllDocuments"), "5000");
    // 5000 copies are cut to the highest count, 999.
    EXPECT_EQ(TicketOf(ui.Get("CopiesAllDocuments")), "CopiesAllDocuments=999");
    ImportValue(ui.Get("AdjustableStockSupport"), "Width");
    EXPECT_EQ(TicketOf(ui.Get("AdjustableStockSupport")), "AdjustableStockSupport=None");
}

TEST_F(StandardFeatures, ACustomSizeStaysWithItsStockAndItsRequest) {
    // Both this ticket and the state below are taken before the first import, because each of the
    // three parts has to lead back to them.
    const std::string before = TicketOf(media);
    const int firstStock = media.GetSelectedOption();
    const PropertyBag state = media.Serialize();

    ImportOption(media, UserDefinedKeyword(), Size(50001, 30001));
    // A size requested for the user-defined stock must not leak into the size that the 4 x 6 stock
    // offers.
    EXPECT_THAT(CapabilitiesOf(media), HasSubstr("Stock4_x_6{MediaSizeWidth=101600 MediaSizeHeight=152400"));
    media.SetSelectedOption(firstStock);
    EXPECT_EQ(TicketOf(media), before);

    ImportOption(media, "Stock4_x_6", Size(50001, 30001));
    // The saved state has to remove the custom size too, and not just select the stock again.
    media.Deserialize(state);
    EXPECT_EQ(TicketOf(media), before);

    ImportOption(media, "Stock4_x_6", Size(50001, 30001));
    // Asking for the stock's own size ends the custom one that the import before it had set.
    ImportOption(media, "Stock4_x_6", Size(101600, 152400));
    EXPECT_EQ(TicketOf(media), before);
}

TEST_F(StandardFeatures, StocksThatShareAKeywordAreToldApartByTheirId) {
    // The accented letters differ, but each becomes an underscore in the keyword, so both stocks
    // are exported as StockCaf_.
    const short first = AddStock(ui, L"Caf\u00E8");
    const short second = AddStock(ui, L"Caf\u00E9");

    ImportOption(media, "StockCaf_");
    const int withoutId = media.GetSelectedOption();
    // Without an id the keyword fits both stocks, so either is accepted.
    EXPECT_THAT(withoutId, testing::AnyOf(first, second));
    for (const short id : {first, second}) {
        EXPECT_FALSE(ImportOption(media, "StockCaf_", Scored("StockID", std::to_string(id))));
        EXPECT_EQ(media.GetSelectedOption(), id);
    }
    // The loop ends on the second stock, so its real name, accent included, is the form name.
    EXPECT_STREQ(ToDevmode(ui).GetDevmode()->dmFormName, L"Caf\u00E9");
}

TEST(StandardFeaturesByModel, AUiModuleMayKeepStocksOutOfDocuments) {
    struct RefusingUi : BareUi {
        using BareUi::BareUi;
        // Lets just the user-defined stock through, which is the one left with StockID=256 below.
        bool IsPrintTicketStockAllowed(const PropertyBag& stock) override {
            return stock.GetInt(PropertyControl_PageMediaSize::kStockIdKey) == Stock::kUserDefinedId;
        }
    };
    const SamplePrinter printer;
    RefusingUi ui(printer);
    auto& media = ui.Get<PropertyControl_PageMediaSize>("MediaSize");
    // The refusal has no effect until checking is switched on, so the 4 x 6 stock is still offered
    // here.
    EXPECT_THAT(CapabilitiesOf(media), HasSubstr("Stock4_x_6{"));
    media.SetCheckStocksBeforeAdd(true);
    EXPECT_THAT(CapabilitiesOf(media), testing::AllOf(HasSubstr("StockID=256"), Not(HasSubstr("Stock4_x_6{"))));
}

// The longest paper that a model may state fits the DEVMODE's field of tenths of a millimetre; a longer one that a
// printer's facts restate reads as the model's own.
TEST(StandardFeaturesByModel, APaperLengthFitsTheDevmodesField) {
    // The model's own is 1000 mm.
    for (const auto& [longest, tenths] : {std::pair{"3251.2 mm", 32512}, {"5000 mm", 10000}}) {
        // dmPaperLength is a short and ends at 32767. 3251.2 mm is 32512 tenths and fits, while
        // 5000 mm would be 50000, so the model's 1000 mm applies and gives 10000.
        const SamplePrinter printer("Label", {{"PaperLengthMax", longest}});
        BareUi ui(printer);
        // Longer than the longest, which it becomes.
        EXPECT_TRUE(ImportOption(ui.Get("MediaSize"), "Stock4_x_6", Size(101600, 4000000))) << longest;
        EXPECT_EQ(ToDevmode(ui).GetDevmode()->dmPaperLength, tenths) << longest;
    }
}

TEST(StandardFeaturesByModel, TheModelDecidesWhatIsOffered) {
    const SamplePrinter printer("Label", {{"SupportedPageOrientations", "3"},
                                          {"ColorSupport", "0x40"},
                                          {"DitherMethods", "0, 4"},
                                          {"DefaultDitherMethod", "0"},
                                          {"CanMirror", "false"}});
    BareUi ui(printer);
    // PickOne stands right before the first option and the match runs to the end of the outline,
    // so no further option can hide on either side.
    EXPECT_THAT(CapabilitiesOf(ui.Get("Orientation")),
                EndsWith("PickOne Portrait{DisplayName=Portrait} Landscape{DisplayName=Landscape}}"));
    EXPECT_THAT(CapabilitiesOf(ui.Get("Dithering")),
                EndsWith("PickOne opt0{DisplayName=None OptValue=0} opt4{DisplayName=Error diffusion OptValue=4}}"));
    // An effect that the model lacks is still listed, but marked as disabled.
    EXPECT_THAT(CapabilitiesOf(ui.Get("MirrorEffect")), HasSubstr("DisplayHint=Disabled"));

    // The same request for 24 bits falls back to monochrome on the unchanged sample printer; with
    // this ColorSupport it is taken as it stands.
    EXPECT_FALSE(ImportOption(ui.Get("OutputColor"), "any", Scored("DeviceBitsPerPixel", "24")));
    DevmodeWrapper converted = ToDevmode(ui);
    EXPECT_EQ(converted.GetDevmode()->dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(converted.GetDevmode()->dmBitsPerPel, 24U);
}

TEST(StandardFeaturesByModel, AStockThatDecidesTheResolutionLeavesNoChoice) {
    const SamplePrinter printer("Label", {{"StockDefinesResolution", "true"}});
    BareUi ui(printer);
    Stock* stock = ui.GetStocks().Find(OString("4 x 6"));
    // Two different values, so that a mix-up of the axes would show.
    stock->SetXResolution(300);
    stock->SetYResolution(600);
    ui.SaveStocks();
    // A new UI reads the saved stocks from the printer, which is why SaveStocks has to come first.
    // The stock's resolution is then the single option.
    EXPECT_THAT(CapabilitiesOf(BareUi(printer).Get("Resolution")),
                EndsWith("PageSetup 300x600{ResolutionX=300 ResolutionY=600 DisplayName=300 x 600 dots per inch}}"));
}

TEST_F(StandardFeatures, WithoutAPrivateBlockTheEffectsAreOff) {
    for (const char* name : {"MirrorEffect", "NegativeEffect", "Dithering"}) {
        // Has to come before Initialize, which then finds no private settings to read and falls
        // back to OptNo and opt0.
        ui.Get(name).SetConfig(nullptr);
        ui.Get(name).Initialize();
    }
    EXPECT_EQ(TicketOf(ui.Get("MirrorEffect")), "MirrorEffect{OptNo{}}");
    EXPECT_EQ(TicketOf(ui.Get("Dithering")), "Dithering{opt0{}}");
}

TEST_F(StandardFeatures, TheImageableSizeFollowsTheSelectedStockAndOrientation) {
    // This control writes nothing into a ticket; its values appear in capabilities alone.
    EXPECT_EQ(TicketOf(ui.Get("ImageableSize")), "");
    ImportOption(media, UserDefinedKeyword(), Size(50000, 30000));
    EXPECT_THAT(CapabilitiesOf(ui.Get("ImageableSize")), HasSubstr("ImageableSizeHeight=30000 ImageableArea{Origin"));
    ImportOption(ui.Get("Orientation"), "Landscape");
    // The page is 50000 wide and 30000 high, so turning it to landscape makes the old height the
    // width.
    EXPECT_THAT(CapabilitiesOf(ui.Get("ImageableSize")), HasSubstr("ImageableSizeWidth=30000"));
}

TEST_F(StandardFeatures, OffsetsAreBoundByTheStockAndStoredOnlyByAPlainCommit) {
    const OString setting = "Settings:Vertical Offset";
    printer.Registry().SetLong(setting, -900000);
    auto& offset = ui.Get<PrintPropertyControl_MeasurementBox>("VerticalOffset");
    // The UI was built before the registry value was set, so the control has to read it again.
    offset.Initialize();
    // The stored value lies far below the lower bound, which is the stock's height taken as a
    // negative number.
    EXPECT_EQ(offset.GetCurrentValue(), -ui.GetStocks().Find(OString("4 x 6"))->GetPhysicalSize().cy);

    offset.SetCurrentValue(1234.9);
    offset.Commit(PrintPropertyControl::CommitType::TicketToDevmode);
    // This kind of commit leaves the registry alone. The value there is still the one set at the
    // start, so the bounding in Initialize did not write back either.
    EXPECT_EQ(printer.Registry().GetLong(setting, 0), -900000);
    offset.Commit();
    // The fraction is cut off and not rounded: 1234.9 is stored as 1234.
    EXPECT_EQ(printer.Registry().GetLong(setting, 0), 1234);
}

TEST_F(StandardFeatures, TheWritersStampsGoUnderTheirOwnFeatureAndAreReadBack) {
    auto& stamps = ui.Get<PropertyControl_TicketProperties>("TicketProperties");
    // The media size goes in first, so the stamps have another feature in the ticket that they
    // could wrongly be written into.
    XmlDocument ticket = Export(media, false);
    XmlWriter writer(ticket);
    stamps.ExportXml(writer, &ticket, false);
    EXPECT_THAT(Outline(*ticket.GetRootNode()->GetFirstChildNode()), Not(HasSubstr("DrvModel")));

    // The stamps were written last, so the last node created under the root is taken as their
    // feature.
    stamps.ImportXml(ticket.GetRootNode()->GetLastCreatedNode());
    EXPECT_EQ(stamps.GetTicketSharedLibraryVersion(), std::pair(1, 3));
    EXPECT_EQ(stamps.GetTicketDriverLibraryVersion(), std::pair(1, 1));
    EXPECT_EQ(Text(stamps.GetTicketDriverPrefix()), "CVS");

    ImportOption(stamps, "strCorvaneDriver", Scored("DrvVersion", "7.2") + Scored("PtxLibVersion", "2.0.0.1"));
    EXPECT_EQ(stamps.GetTicketPrinterDriverVersion(), std::pair(7, 2));
    // The PtxLibVersion given above does not change this version, which keeps what the earlier
    // import read.
    EXPECT_EQ(stamps.GetTicketSharedLibraryVersion(), std::pair(1, 3));
}

TEST_F(StandardFeatures, CommonValuesReachTheirControlsWithoutMovingAnExactValue) {
    auto& darkness = ui.Declare<PrintPropertyControl_Range>(Named("Darkness", "Ptxcn_PrintDarkness", "Heat"));
    // A control with this common name has no common value, so Peel is missing from the ticket
    // below.
    ui.Declare<PrintPropertyControl_CheckBox>(Named("Peel", "NoNormalizedValue"));
    darkness.SetMinimumValue(0);
    darkness.SetMaximumValue(30);
    darkness.SetCurrentValue(10);

    PrintPropertyControl& common = ui.Get("CommonValueDefinitions");
    // 10 out of a range from 0 to 30 is a third, written as 33 pct.
    EXPECT_EQ(TicketOf(common), "CommonValueDefinitions{strCorvaneDriver{Ptxcn_PrintDarkness=33 pct}}");
    EXPECT_THAT(CapabilitiesOf(common), Not(HasSubstr("pct")));

    // 33 pct of 30 is 9.9, yet the exact 10 has to stay. 50 PCT gives 15 and shows that the unit's
    // case does not matter. With ntv the number is the control's own value, here found through the
    // alias.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Ptxcn_PrintDarkness", "33 pct", 10}, {"Ptxcn_PrintDarkness", "50 PCT", 15}, {"Heat", "7 ntv", 7}};
    for (const auto& [name, text, value] : cases) {
        // The unknown name comes first, to show that it does not keep the next property from being
        // read.
        ImportOption(common, "strCorvaneDriver", Scored("Unknown", "1 pct") + Scored(name, text));
        EXPECT_EQ(darkness.GetCurrentValue(), value) << text;
    }
}

}  // namespace
