/*
 * Reads and stores the ribbon and transfer film chosen for a card printer, and answers which
 * panels a ribbon has on each side. The settings classes take the stored number if it is in range
 * and the model's own choice otherwise. The helpers hold the lists of what a model takes, which
 * the settings classes don't check a stored number against.
 */
#include "core/media/card_ribbon.h"

#include "core/printer/printer_model.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr auto kRibbonTypePath = L"Settings:Card/Ribbon Type";
constexpr auto kTransferFilmPath = L"Settings:Card/Transfer Film Type";

// Yellow, Magenta, Cyan, blacK, Overlay, Inhibitor, Heat seal, Ultraviolet, Laminate and Silver.
struct RibbonPanels {
    // The number that the registry holds. Entries are found by it, so their order in the table is
    // free.
    int type;
    // One letter for each panel. A letter can repeat, as in "YMCKLL", but HasPanel asks only
    // whether it occurs.
    std::string_view front;
    std::string_view back;
};

// clang-format off
constexpr RibbonPanels kRibbonPanels[] = {
    {0, "K", "K"},       {1, "K", "K"},            {2, "K", "K"},      {3, "KO", "KO"},
    {4, "YMCKO", ""},    {5, "YMCKO", "YMCKO"},    {6, "YMCO", "K"},   {7, "YMCKO", "K"},
    {8, "YMCK", ""},     {9, "YMCK", "YMCK"},      {10, "YMC", "K"},   {11, "K", "YMC"},    {16, "YMCK", "K"},
    {12, "YMCKI", ""},   {13, "YMCKI", "YMCKI"},   {14, "YMCI", "K"},  {15, "YMC", "KI"},
    {17, "YMCKH", ""},   {18, "YMCKH", "YMCKH"},   {19, "YMCH", "K"},  {20, "YMC", "KH"},
    {34, "YMCUK", ""},   {35, "YMCUK", "YMCUK"},   {36, "YMCU", "K"},  {37, "YMC", "UK"},
    {38, "YMCKO", ""},   {39, "YMCKO", "YMCKO"},   {40, "YMCO", "K"},
    {41, "YMC", ""},     {42, "YMC", "YMC"},
    {43, "YMCKLL", ""},  {44, "YMCKLL", "YMCKLL"}, {45, "YMCL", "KL"}, {46, "YMCKL", "L"},  {47, "YMCLL", "K"},
    {48, "KL", "YMCL"},  {49, "SYMCKO", ""},       {50, "SYMCKO", "SYMCKO"},
    {29, "O", "O"},      {30, "O", "O"},           {31, "L", "L"},     {32, "L", "L"},      {33, "L", "L"},
};
// clang-format on

std::vector<int> NumbersOf(const OStringArray& list) {
    std::vector<int> numbers;
    for (const OString& item : list)
        numbers.push_back(item.ToLong());
    return numbers;
}

int StoredType(const PrinterModel* model, const wchar_t* path, int last, int fallback) {
    const int stored = model->GetRegistry().GetInt(path, fallback);
    // Tests the range alone: with a last type of 51, a stored 60 gives the fallback, which is
    // itself returned unchecked.
    return stored >= 0 && stored <= last ? stored : fallback;
}

int FirstTransferFilm(const PrinterModel* model) {
    OStringArray films;
    model->GetSupportedCardTransferFilms(films);
    return films.IsEmpty() ? 0 : films[0].ToLong();
}

}  // namespace

// Duplex support is read once, here, so the object doesn't follow a later change of the model.
RibbonSettings::RibbonSettings(const PrinterModel* model)
    : type(StoredType(model, kRibbonTypePath, RibbonSettings::kLastType, model->GetDefaultCardRibbonType())),
      printsBack(model->DuplexSupport()) {}

void RibbonSettings::Save(const PrinterModel* model) const {
    model->GetRegistry().SetInt(kRibbonTypePath, type);
}

bool RibbonSettings::HasPanel(char panel, CardSide side) const {
    const auto* found = std::ranges::find(kRibbonPanels, type, &RibbonPanels::type);
    // A type outside the table has no panels, which makes it monochrome, as there is no "Y". The
    // back counts only on a printer that prints it: type 6, "YMCO" and "K", has a black panel with
    // duplex and none without.
    if (found == std::end(kRibbonPanels) || (side == kCardBack && !printsBack))
        return false;
    return (side == kCardFront ? found->front : found->back).find(panel) != std::string_view::npos;
}

void CardRibbonHelper::LoadSupportedRibbons(const OStringArray& list) {
    ribbons = NumbersOf(list);
}

void CardRibbonHelper::GetSupportedRibbons(OTypedArray<int>& ribbonIds) const {
    // Empties the caller's array first, so repeated calls don't pile up entries.
    ribbonIds.RemoveAll();
    for (const int ribbon : ribbons)
        ribbonIds.Add(ribbon);
}

// Holographic is the last film type, so only a stored 0 or 1 is taken.
TransferFilmSettings::TransferFilmSettings(const PrinterModel* model)
    : type(StoredType(model, kTransferFilmPath, kHolographic, FirstTransferFilm(model))) {}

void TransferFilmSettings::Save(const PrinterModel* model) const {
    model->GetRegistry().SetInt(kTransferFilmPath, type);
}

void TransferFilmHelper::LoadSupportedTransferFilms(const OStringArray& list) {
    films = NumbersOf(list);
}

// Before a list is loaded, no film is supported.
bool TransferFilmHelper::IsSupported(int type) const {
    return std::ranges::count(films, type) > 0;
}
