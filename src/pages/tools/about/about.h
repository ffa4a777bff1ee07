#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/simple_controls.h"

// The last tab of the printer's sheets. Its template and its bitmaps are named by the model's OEM data.
class ppAbout : public prtpage {
public:
    DECLARE_PAGE(ppAbout)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    const char* HelpTopic() override { return "/base/Introduction.html"; }

    // Empty unless the archive has it, and it is as long as its header says.
    ByteSpan GetBitmapFile(const char* entry) const;
    void ShowGraphic(UImage& image, const char* entry);
    void MakeRoomForMakerGraphic();
    void SpreadOverTab();

    UImage makerGraphic, oemGraphic;
    UButton license, information;
    UText title, copyright, notice, footer;
};
