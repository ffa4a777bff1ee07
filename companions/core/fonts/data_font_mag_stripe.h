#pragma once

#include "core/fonts/data_font.h"

#include <tuple>

class CORE_API DataFont_MagStripe : public DataFont {
public:
    enum TrackFormat { kIso = 0, kJis2 = 1 };
    enum InputEncoding { kText = 0, kHexadecimal = 1 };
    static constexpr int kTracks = 3;

    const wchar_t* GetTag() const override { return L"magstripefont"; }
    Kind GetKind() const override { return kMagStripe; }
    std::unique_ptr<DataFont> Clone() const override { return std::make_unique<DataFont_MagStripe>(*this); }

    int GetTrackNumber() const { return trackNumber; }
    void SetTrackNumber(int track) { trackNumber = track; }
    int GetTrackFormat() const { return trackFormat; }
    void SetTrackFormat(int format) { trackFormat = format; }
    int GetInputEncoding() const { return inputEncoding; }
    void SetInputEncoding(int encoding) { inputEncoding = encoding; }

    // Keeps a JIS II format that the model lacks, since the encoder may be exchanged.
    void ValidateMagStripeData(const PrinterModel*) {
        trackNumber = std::clamp(trackNumber, 1, int{kTracks});
        inputEncoding = std::clamp<int>(inputEncoding, kText, kHexadecimal);
        SetMultiline(false);
    }

    // The tracks, formats and input encodings that the page's lists offer.
    OString Fault() const override {
        OString why = DataFont::Fault();
        for (const auto& [key, value, lowest, highest] :
             {std::tuple{"Track", trackNumber, 1, int{kTracks}},
              {"TrackFormat", trackFormat, int{kIso}, int{kJis2}},
              {"InputEncoding", inputEncoding, int{kText}, int{kHexadecimal}}}) {
            if (why.IsEmpty())
                why = WhyNotWithin(key, value, lowest, highest);
        }
        return why;
    }

private:
    void Exchange(KdsFields& fields) override {
        DataFont::Exchange(fields);
        fields.Field(L"Track", trackNumber);
        fields.Field(L"TrackFormat", trackFormat);
        fields.Field(L"InputEncoding", inputEncoding);
    }

    int trackNumber = 1;
    int trackFormat = kIso;
    int inputEncoding = kText;
};
