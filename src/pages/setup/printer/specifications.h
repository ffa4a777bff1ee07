/*
 * Keeps a working set of specification values beside the controls that show them, with a flag
 * telling whether they belong to the printer or come from the model.
 */
#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/combo_box.h"

#include <array>

// Replaces the model's resolution, printable width, tracking and paper limits for one printer.
class ppPrinterSpecifications : public prtpage {
public:
    DECLARE_PAGE(ppPrinterSpecifications)

private:
    // Indexes both the stored lengths and the edits that show them, so the two arrays must keep
    // one order. A new length goes before kLengthCount, which sizes them both.
    enum Length { kPrintableWidth, kMinWidth, kMaxWidth, kMinLength, kMaxLength, kLengthCount };

    struct Specifications {
        void Limit();

        long xResolution = 0;
        long yResolution = 0;
        long tracking = 0;
        // The braces zero the elements; without them a fresh set would hold indeterminate numbers.
        std::array<long, kLengthCount> lengths{};
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    void OnUpdatePage(LPARAM changes) override;
    const char* HelpTopic() override { return "/base/Advanced_PrinterSpecifications.html"; }

    void Load();
    void Save() const;
    Specifications OfModel() const;
    void ShowValues(bool all);
    void EnableValues();
    void ToggleOverride();
    void TakeTyped(WORD id);
    bool HasUnprintableWidth() const;
    long FitUnprintableWidth(long microns) const;

    UCheckBox overrideBox;
    UEdit xResolution;
    UEdit yResolution;
    UComboBox_Data<long> tracking;
    std::array<UEdit_Measurement, kLengthCount> lengths;
    UEdit_Measurement unprintableEdit;
    bool valuesChanged = false;
    int fieldLeft = 0;

    bool overriding = false;
    // The model's own unless overriding.
    Specifications values;
    long unprintableWidth = 0;
};
