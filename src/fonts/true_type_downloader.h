#pragma once

#include "configbase_api.h"
#include "core/base/handles.h"
#include "core/fonts/downloaded_font.h"
#include "fonts/printer_exception.h"

#include <vector>

class prtui;

class CONFIGBASE_API NoAvailableIDException : public PrinterException {
public:
    NoAvailableIDException() : PrinterException("No Available ID") {}
};

// Sends Windows fonts to the printer, each as one job.
class CONFIGBASE_API TrueTypeDownloader {
public:
    // A model's own check of a bitmap font may give other values.
    enum Result : unsigned long { kSent = 0, kTooTall = 1, kGlyphTooLarge = 2, kNoCharacters = 3, kNotSent = 4 };

    explicit TrueTypeDownloader(prtui* owner) : owner(owner) {}
    ~TrueTypeDownloader() { ReleaseFont(); }

    // Gives the font a file ID, name and path that no listed font has. Throws NoAvailableIDException.
    void AssignStorage(const DownloadedFontManager& manager, DownloadedFont& font) const;

    // Whichever of the two that the font's type asks for.
    unsigned long Download(DownloadedFont& font);
    // Sends the font's file.
    unsigned long DownloadTrueTypeOutline(DownloadedFont& font);
    // Sends glyphs of one size. The font's encoding table then holds only the characters that were sent.
    unsigned long DownloadTrueTypeFont(DownloadedFont& font);

private:
    struct Glyph {
        int code;
        wchar_t character;
        int width;
    };

    bool SelectFont(const LOGFONTW& logFont);
    void ReleaseFont();
    void MeasureFont(DownloadedFont& font) const;
    static void FindFullName(DownloadedFont& font);
    void SelectBitmapFont(DownloadedFont& font);
    std::vector<Glyph> MeasureGlyphs(const EncodingTable& table) const;

    bool SendCommand(const DownloadedFont& font, UTDownloadedFontInfo::Command command, int rotation = 0) const;
    bool SendFile(unsigned long size) const;
    bool SendBitmaps(DownloadedFont& font, const std::vector<Glyph>& glyphs, int widest) const;

    prtui* owner;
    UniqueDC context;
    UniqueFont currentFont;
    HGDIOBJ previousFont = nullptr;
};
