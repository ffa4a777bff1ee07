// The report's tabs about the printer model and its stocks.

#include "core/printer/driver_settings.h"
#include "frame/common_ids.h"
#include "frame/locale_ids.h"
#include "pages/tools/information/driver_report.h"
#include "pages/tools/information/driver_report_ids.h"

using Capabilities = UTCapabilitiesData;

namespace {

// An unknown tracking value gives an empty text, so the row is still shown, but without a value.
UStringResource TrackingName(int tracking) {
    switch (tracking) {
    case PrinterModel::kTrackLeft:
        return IDS_TRACKING_LEFT;
    case PrinterModel::kTrackRight:
        return IDS_TRACKING_RIGHT;
    case PrinterModel::kTrackCenter:
        return IDS_TRACKING_CENTER;
    default:
        return "";
    }
}

// Black goes without a flag of its own.
constexpr uint32_t kAlways = 1u << 31;

}  // namespace

// Callers may pass a masked flag directly, since any value other than zero converts to true.
void ppVersion::AddSupported(int nameId, bool supported) {
    Info_Item(nameId, supported ? IDS_SUPPORTED : IDS_NOT_PRESENT);
}

// The figures are read from the model object. The settings are loaded only to learn whether the
// specifications have been overridden, which the heading then says, so that a reader does not take
// changed figures for the model's own.
void ppVersion::AddModelSection() {
    const PrinterModel& model = *GetModel();
    DriverSettings settings;
    settings.Load(registry);
    Info_Header(GetString(IDS_REPORT_SPECIFICATIONS) +
                (settings.OverrideSpecifications() ? " " + GetString(IDS_REPORT_OVERRIDDEN) : OString()));
    Info_Item(IDS_REPORT_TRACKING, TrackingName(model.GetTracking()));
    // The orientation is added to the first rotation id, so the rotation ids must follow one
    // another in the order of the orientation values.
    Info_Item(IDS_REPORT_NATURAL_ORIENTATION, IDS_ROTATION_0 + model.GetNaturalOrientation());

    const std::pair<int, Measurement> lengths[] = {
        {IDS_REPORT_MINIMUM_WIDTH, model.GetPaperWidthMin()},
        {IDS_REPORT_MINIMUM_LENGTH, model.GetPaperLengthMin()},
        {IDS_REPORT_MAXIMUM_WIDTH, model.GetPaperWidthMax()},
        {IDS_REPORT_MAXIMUM_LENGTH, model.GetPaperLengthMax()},
        {IDS_REPORT_PRINTABLE_WIDTH, model.GetPrintableWidth()},
        {IDS_REPORT_UNPRINTABLE_WIDTH, model.GetUnprintableWidth()},
    };
    // Lengths are held in microns, and microns_to_string turns them into the text to show.
    for (const auto& [nameId, length] : lengths)
        Info_Item(nameId, microns_to_string(length.Microns()));
    AddNumber(IDS_REPORT_X_RESOLUTION, model.GetXResolution(), IDS_UNIT_DOTS_PER_INCH);
    AddNumber(IDS_REPORT_Y_RESOLUTION, model.GetYResolution(), IDS_UNIT_DOTS_PER_INCH);
    // A map resolution of 0 means that the model has none of its own, and the vertical resolution
    // stands in: 0 with a vertical 300 is shown as 300.
    AddNumber(IDS_REPORT_MAP_RESOLUTION, model.GetMapResolution() ? model.GetMapResolution() : model.GetYResolution(),
              IDS_UNIT_DOTS_PER_INCH);
    AddSupported(IDS_REPORT_MIRROR, model.CanMirror());
    AddSupported(IDS_REPORT_NEGATIVE, model.CanNegative());
    Info_Item(IDS_REPORT_COLOR,
              model.ColorSupport(PrinterModel::kAnyColor) ? OString("CMYK") : GetString(IDS_MONOCHROME));

    // One copy serves the three calls below. Each gets only its own 16-bit set of flags.
    const Capabilities capabilities = model.GetUTM();
    Info_Header(IDS_REPORT_LINES_AND_BOXES);
    AddLines(capabilities.lineSupport);
    AddBoxes(capabilities.boxSupport);
    AddFeatures(capabilities.features);
}

// The drawing lists are joined without a blank, unlike the bar-code lists.
void ppVersion::AddLines(uint16_t support) {
    // Zero has to be caught before kAlways is added, or a printer without lines would be reported
    // as drawing black ones. The return also drops the rows for thickness and diagonals.
    if (support == 0) {
        Info_Item(IDS_REPORT_LINES, IDS_NOT_PRESENT);
        return;
    }
    // The support flags have 16 bits, so kAlways in bit 31 cannot clash with any of them. With
    // only kWhiteLines set, the list holds black and white.
    Info_Item(IDS_REPORT_LINES, NamesOf(support | kAlways,
                                        {{kAlways, IDS_COLOR_BLACK},
                                         {Capabilities::kWhiteLines, IDS_COLOR_WHITE},
                                         {Capabilities::kInvertingLines, IDS_REPORT_INVERTING},
                                         {Capabilities::kColorLines, IDS_REPORT_COLOR}},
                                        ","));
    // A thickness of 0 means that no limit is known for the model, and the row is left out.
    if (const int thickness = GetModel()->GetMaxLineThickness())
        AddNumber(IDS_REPORT_LINE_THICKNESS, thickness, IDS_REPORT_DOTS);
    // Black diagonals do have a flag of their own, so the plain support flags are used here,
    // without kAlways. If no diagonal flag is set the row disappears.
    AddUnlessEmpty(IDS_REPORT_DIAGONAL_LINES, NamesOf(support,
                                                      {{Capabilities::kBlackDiagonals, IDS_COLOR_BLACK},
                                                       {Capabilities::kWhiteDiagonals, IDS_COLOR_WHITE},
                                                       {Capabilities::kInvertingDiagonals, IDS_REPORT_INVERTING}},
                                                      ","));
}

// Unlike AddLines this does not return early on zero, because the rows for circles and ellipses
// are wanted in either case. They then read "not present".
void ppVersion::AddBoxes(uint16_t support) {
    if (support == 0) {
        Info_Item(IDS_REPORT_BOXES, IDS_NOT_PRESENT);
    } else {
        // As with lines, black is added only once it is certain that some box support exists.
        // Rounded corners are listed beside the colors, in the same row.
        Info_Item(IDS_REPORT_BOXES, NamesOf(support | kAlways,
                                            {{kAlways, IDS_COLOR_BLACK},
                                             {Capabilities::kWhiteBoxes, IDS_COLOR_WHITE},
                                             {Capabilities::kInvertingBoxes, IDS_REPORT_INVERTING},
                                             {Capabilities::kColorBoxes, IDS_REPORT_COLOR},
                                             {Capabilities::kRoundedBoxes, IDS_REPORT_ROUNDED}},
                                            ","));
        if (const int thickness = GetModel()->GetMaxBoxThickness())
            AddNumber(IDS_REPORT_BOX_THICKNESS, thickness, IDS_REPORT_DOTS);
    }
    AddSupported(IDS_REPORT_CIRCLES, support & Capabilities::kCircles);
    AddSupported(IDS_REPORT_ELLIPSES, support & Capabilities::kEllipses);
}

// The flags here are independent of each other except for graphic storage, where three of them are
// merged into one row.
void ppVersion::AddFeatures(uint16_t features) {
    Info_Header(IDS_REPORT_FEATURES);
    AddNumber(IDS_REPORT_MAXIMUM_COPIES, GetModel()->GetMaxExtendedCopies());
    AddSupported(IDS_REPORT_SERIALIZATION, features & Capabilities::kSerialization);
    AddSupported(IDS_REPORT_FORMAT_STORAGE, features & Capabilities::kStoredFormats);
    // Tested from the widest ability to the narrowest, and the first match wins. A model with both
    // kGraphicsInFormats and kGraphicsInJobs is therefore reported as "in formats only", and the
    // order must stay as it is.
    Info_Item(IDS_REPORT_GRAPHIC_STORAGE, features & Capabilities::kStoredGraphics      ? IDS_SUPPORTED
                                          : features & Capabilities::kGraphicsInFormats ? IDS_REPORT_IN_FORMATS_ONLY
                                          : features & Capabilities::kGraphicsInJobs    ? IDS_REPORT_IN_JOBS_ONLY
                                                                                        : IDS_NOT_PRESENT);
    AddSupported(IDS_REPORT_CLOCK, features & Capabilities::kClock);
    AddSupported(IDS_REPORT_VARIABLE_FIELDS, features & Capabilities::kVariableFields);
    AddSupported(IDS_REPORT_REVERSE_TEXT, features & Capabilities::kReverseText);
}

// Draws on two records of the model: the version and the family come from the driver's record, the
// maker, model name and language from the manufacturer's.
void ppVersion::AddDriverSection() {
    const UTDriverInfo driver = GetModel()->GetDriverInfo();
    const UTManufacturerInfo manufacturer = GetModel()->GetManufacturerInfo();
    Info_Header(IDS_REPORT_DRIVER_RECORD);
    Info_Item(IDS_REPORT_DESCRIPTION_VERSION, OString() << driver.majorVersion << '.' << driver.minorVersion);
    Info_Item(IDS_REPORT_MADE_BY, manufacturer.name);
    Info_Item(IDS_REPORT_MODEL_NAME, manufacturer.model);
    Info_Item(IDS_REPORT_PRINTER_LANGUAGE, manufacturer.language);
    Info_Item(IDS_REPORT_FAMILY, driver.family);
}

void ppVersion::AddStockSection() {
    // Stock sizes are plain numbers of microns, not Measurement objects as in AddModelSection, so
    // they go to microns_to_string directly.
    const auto addLength = [&](int nameId, long microns) { Info_Item(nameId, microns_to_string(microns)); };
    OTypedArray<Stock*> stocks;
    // Only stocks that pass as valid are listed. The array holds pointers that this method just
    // reads and does not delete.
    ui->GetStocks().GetValidStocks(stocks);
    for (const Stock* stock : stocks) {
        const bool sheet = stock->isSheetType();
        Info_Header(stock->GetName());
        addLength(IDS_REPORT_STOCK_WIDTH, stock->GetWidth());
        addLength(IDS_REPORT_STOCK_HEIGHT, stock->GetHeight());
        // The same two getters serve both kinds of stock. On a sheet the distance is called a
        // margin, on other stock it is the liner beside the label.
        addLength(sheet ? IDS_REPORT_LEFT_MARGIN : IDS_REPORT_LEFT_LINER, stock->GetLeftMargin());
        addLength(sheet ? IDS_REPORT_RIGHT_MARGIN : IDS_REPORT_RIGHT_LINER, stock->GetRightMargin());
        // Top and bottom margins are shown for sheets only.
        if (sheet) {
            addLength(IDS_REPORT_TOP_MARGIN, stock->GetTopMargin());
            addLength(IDS_REPORT_BOTTOM_MARGIN, stock->GetBottomMargin());
        }
    }
}
