#pragma once

#include "core/core_api.h"
#include "core/imaging/palette.h"

#include <array>

class PrinterModel;

// Which ribbon color each printhead has. These are the printer's settings, not a document's.
class CORE_API ColorSettings {
public:
    // The two process modes differ in the order of the heads.
    enum Mode : int { kMonochrome = 0, kSpot = 1, kCmyk = 2, kKcmy = 3 };
    static constexpr int kMaxHeads = 4;

    ColorSettings() = default;
    explicit ColorSettings(const PrinterModel* model) { Initialize(model); }

    void Initialize(const PrinterModel* model);
    void SaveChanges(const PrinterModel* model) const;

    static bool Supports(const PrinterModel* model, int mode);
    int GetMode() const { return mode; }
    // The spot colors are remembered while a process mode is in use.
    void SetMode(int value) { mode = value; }
    // A process mode uses four heads, with fixed colors.
    bool IsProcessMode() const { return mode == kCmyk || mode == kKcmy; }

    int GetHeads() const { return IsProcessMode() ? kMaxHeads : spotHeads; }
    int CountUsedHeads() const;
    bool GetColorUsed(int head) const { return head < GetHeads() && (IsProcessMode() || spots.at(head).used); }
    void SetColorUsed(int head, bool used) { spots.at(head).used = used; }
    COLORREF GetColorPlane(int head) const;
    void SetColorPlane(int head, COLORREF color) { spots.at(head).color = color; }

    // The white of the label, and every color that the heads can put on it.
    void GeneratePalette(Palette& palette) const;

private:
    struct Spot {
        bool used = false;
        COLORREF color = kBlackColor;
    };

    int mode = kMonochrome;
    int spotHeads = 1;
    std::array<Spot, kMaxHeads> spots;
};
