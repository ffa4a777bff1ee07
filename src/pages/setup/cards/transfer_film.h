/*
 * Declares a page that lists the supported transfer films and holds the choice until it is
 * applied.
 */
#pragma once

#include "core/media/card_ribbon.h"
#include "frame/prtpage.h"
#include "ui/combo_box.h"

// The kind of transfer film in a card printer.
class ppTransferFilmSetup : public prtpage {
public:
    DECLARE_PAGE(ppTransferFilmSetup)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Graphics_TransferFilmSetup.html"; }

    UComboBox_Data<short> filmList;
    TransferFilmHelper supportedFilms;
    // The page's own copy; the settings see it only in Apply.
    int type = 0;
};
