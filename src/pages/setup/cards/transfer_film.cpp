/*
 * Offers the transfer films that the printer model supports and stores the one chosen. Init reads
 * the current type and the supported films, Refresh builds the list from both, and Command keeps a
 * new choice in the page until Apply saves it.
 */
#include "pages/setup/cards/transfer_film.h"

#include "pages/setup/cards/card_ids.h"

namespace {

constexpr UChoice<short> kFilms[] = {{IDS_TRANSFER_FILM_CLEAR, TransferFilmSettings::kClear},
                                     {IDS_TRANSFER_FILM_HOLOGRAPHIC, TransferFilmSettings::kHolographic}};

}  // namespace

void ppTransferFilmSetup::Init() {
    prtpage::Init();
    filmList.Bind(this, IDC_TRANSFER_FILM_TYPE);
    type = ui->GetTransferFilmSettings()->GetTransferFilmType();

    OStringArray films;
    GetModel()->GetSupportedCardTransferFilms(films);
    supportedFilms.LoadSupportedTransferFilms(films);
}

void ppTransferFilmSetup::Refresh(bool full) {
    // The films on offer are loaded once in Init, so a partial refresh has nothing to update.
    if (!full)
        return;
    filmList.ResetContent();
    // The table sets the order of the list, whatever order the model reports its films in.
    for (const auto& [textId, film] : kFilms) {
        if (supportedFilms.IsSupported(film))
            filmList.AddString(textId, film);
    }
    filmList.SetCurSelData(static_cast<short>(type));
}

bool ppTransferFilmSetup::Command(WORD id, WORD code, long) {
    if (id != IDC_TRANSFER_FILM_TYPE || code != CBN_SELCHANGE)
        return kNoRefresh;
    type = filmList.GetCurSelData();
    return kRefresh;
}

void ppTransferFilmSetup::Apply() {
    TransferFilmSettings& settings = *ui->GetTransferFilmSettings();
    settings.SetTransferFilmType(type);
    settings.Save(GetModel());
    prtpage::Apply();
}
