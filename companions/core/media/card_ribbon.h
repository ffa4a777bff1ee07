#pragma once

#include "core/base/containers.h"
#include "core/base/ostring_array.h"
#include "core/core_api.h"

#include <vector>

class PrinterModel;

enum CardSide : int { kCardFront = 0, kCardBack = 1 };

// The ribbon in a card printer. Its type also says which of its panels go on which side of the card.
class CORE_API RibbonSettings {
public:
    enum Type : int { kStandardBlack = 0, kPremiumBlack = 1, kBlackResin = 2 };
    // The types that the panel table leaves out, up to this one, are of one color, without panels.
    static constexpr int kLastType = 51;

    // What is stored for the printer, or else the model's default.
    explicit RibbonSettings(const PrinterModel* model);
    void Save(const PrinterModel* model) const;

    int GetRibbonType() const { return type; }
    void SetRibbonType(int value) { type = value; }

    bool IsMonochromeRibbon() const { return !HasPanelOnEitherSide('Y'); }
    bool HasInhibitorPanel(CardSide side) const { return HasPanel('I', side); }
    bool HasOverlay(CardSide side) const { return HasPanel('O', side); }
    bool HasInhibitorPanel_EitherSide() const { return HasPanelOnEitherSide('I'); }
    bool HasOverlay_EitherSide() const { return HasPanelOnEitherSide('O'); }
    bool HasBlackResinPanel_EitherSide() const { return HasPanelOnEitherSide('K'); }

private:
    bool HasPanel(char panel, CardSide side) const;
    bool HasPanelOnEitherSide(char panel) const { return HasPanel(panel, kCardFront) || HasPanel(panel, kCardBack); }

    int type;
    bool printsBack;
};

// The ribbons that a model takes, from the list in its description.
class CORE_API CardRibbonHelper {
public:
    void LoadSupportedRibbons(const OStringArray& list);
    void GetSupportedRibbons(OTypedArray<int>& ribbonIds) const;

private:
    std::vector<int> ribbons;
};

// The film that a retransfer printer prints on, and then presses onto the card.
class CORE_API TransferFilmSettings {
public:
    enum Type : int { kClear = 0, kHolographic = 1 };

    // What is stored for the printer, or else the first film that the model takes.
    explicit TransferFilmSettings(const PrinterModel* model);
    void Save(const PrinterModel* model) const;

    int GetTransferFilmType() const { return type; }
    void SetTransferFilmType(int value) { type = value; }

private:
    int type;
};

// The films that a model takes, from the list in its description.
class CORE_API TransferFilmHelper {
public:
    void LoadSupportedTransferFilms(const OStringArray& list);
    bool IsSupported(int type) const;

private:
    std::vector<int> films;
};
