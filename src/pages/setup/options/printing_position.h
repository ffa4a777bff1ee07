#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"

// Where the image lands on the label, and which way up.
class ppPrintingPosition : public prtpage {
public:
    DECLARE_PAGE(ppPrintingPosition)

private:
    struct Offset {
        void Take(long typed) { microns = MathUtility::FitRangeS(typed, -limit, limit); }

        const char* key;
        UEdit_Measurement edit{};
        long limit = 0;
        long microns = 0;
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/PrintingPosition.html"; }

    void Load(Offset& offset, int id, long paperUnits, Measurement fallback);

    Offset horizontal{"Settings:Horizontal Offset"};
    Offset vertical{"Settings:Vertical Offset"};
    UComboBox_Data<unsigned char> orientationList;
    unsigned char quarterTurns = 0;
};
