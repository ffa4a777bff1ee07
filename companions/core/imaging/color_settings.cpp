/*
 * Loads, repairs and saves the colors of the printheads, and turns them into a palette. Initialize
 * reads the registry and replaces a mode that the model doesn't support. From then on the mode
 * decides where colors come from: the fixed tables for process modes, the stored spots otherwise.
 * GeneratePalette collects the colors of the heads in use.
 */
#include "core/imaging/color_settings.h"

#include "core/printer/printer_model.h"

namespace {

constexpr auto kModePath = L"Settings:Color/Mode";

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255), kMagenta = RGB(255, 0, 255), kYellow = RGB(255, 255, 0);

using HeadColors = std::array<COLORREF, ColorSettings::kMaxHeads>;
constexpr HeadColors kDefaultSpots = {kBlackColor, kRed, kBlue, kGreen};
constexpr HeadColors kCmykHeads = {kCyan, kMagenta, kYellow, kBlackColor};
constexpr HeadColors kKcmyHeads = {kBlackColor, kCyan, kMagenta, kYellow};

// Heads count from 0 in the code and from 1 in the registry: head 0 with "Used" gives
// "Settings:Color/Head 1 Used".
OString HeadPath(int head, const char* value) {
    return OString("Settings:Color/Head ") << head + 1 << ' ' << value;
}

int SpotHeadsOf(const PrinterModel* model) {
    return model->ColorSupport(PrinterModel::kFourSpotColors)    ? 4
           : model->ColorSupport(PrinterModel::kThreeSpotColors) ? 3
           : model->ColorSupport(PrinterModel::kTwoSpotColors)   ? 2
                                                                 : 1;
}

int DefaultMode(const PrinterModel* model) {
    for (const int mode : {ColorSettings::kCmyk, ColorSettings::kKcmy}) {
        if (ColorSettings::Supports(model, mode))
            return mode;
    }
    // Reached only when neither process mode is supported. The last fallback can still choose
    // kCmyk, which Supports then rejects, so Initialize derives it anew each time.
    if (model->ColorSupport(PrinterModel::kSpotColors))
        return ColorSettings::kSpot;
    // A printer that takes full-color pictures mixes them itself.
    return model->ColorSupport(PrinterModel::kAnyColor) ? ColorSettings::kCmyk : ColorSettings::kMonochrome;
}

}  // namespace

bool ColorSettings::Supports(const PrinterModel* model, int mode) {
    return (mode == kSpot && model->ColorSupport(PrinterModel::kTwoSpotColors)) ||
           (mode == kCmyk && model->ColorSupport(PrinterModel::kProcessCmyk)) ||
           (mode == kKcmy && model->ColorSupport(PrinterModel::kProcessKcmy));
}

void ColorSettings::Initialize(const PrinterModel* model) {
    const PrinterRegistry& registry = model->GetRegistry();
    mode = registry.GetInt(kModePath, kMonochrome);
    // Supports is false for monochrome too, so a stored or missing monochrome mode also ends up as
    // the model's default.
    if (!Supports(model, mode))
        mode = DefaultMode(model);
    spotHeads = SpotHeadsOf(model);
    // Loads all four heads, even for a model with fewer, so that SaveChanges writes the stored
    // values back and not blank ones.
    for (int head = 0; head < kMaxHeads; ++head) {
        spots[head].used = registry.GetBool(HeadPath(head, "Used"), true);
        // The mask keeps the red, green and blue bytes and drops the top byte of the stored
        // number.
        spots[head].color = registry.GetDWORD(HeadPath(head, "Color"), kDefaultSpots[head]) & kWhiteColor;
    }
    // Needs the mode and the number of heads set above. With two spot heads, both unused, a used
    // third head doesn't count, and the first is switched on.
    if (CountUsedHeads() == 0)
        spots[0].used = true;
}

// Expects Initialize to have run: a default-constructed object would store every head as unused
// and black.
void ColorSettings::SaveChanges(const PrinterModel* model) const {
    const PrinterRegistry& registry = model->GetRegistry();
    registry.SetInt(kModePath, mode);
    for (int head = 0; head < kMaxHeads; ++head) {
        registry.SetBool(HeadPath(head, "Used"), spots[head].used);
        registry.SetDWORD(HeadPath(head, "Color"), spots[head].color);
    }
}

int ColorSettings::CountUsedHeads() const {
    int count = 0;
    for (int head = 0; head < GetHeads(); ++head)
        count += GetColorUsed(head);
    return count;
}

// Outside 0 to 3, at() throws. In the other modes, a head beyond GetHeads() still gives its
// remembered color.
COLORREF ColorSettings::GetColorPlane(int head) const {
    if (!IsProcessMode())
        return spots.at(head).color;
    return (mode == kCmyk ? kCmykHeads : kKcmyHeads).at(head);
}

// Replaces what the palette held. A process mode gives eight colors: white, the three mixtures and
// the four inks. Two used spot heads add their two colors to white.
void ColorSettings::GeneratePalette(Palette& palette) const {
    // Process inks are transparent, so two on one dot make a third color. Spot colors cover each other.
    palette = IsProcessMode() ? Palette{kWhiteColor, kRed, kGreen, kBlue} : Palette{kWhiteColor};
    for (int head = 0; head < GetHeads(); ++head) {
        if (GetColorUsed(head))
            palette.Add(GetColorPlane(head));
    }
}
