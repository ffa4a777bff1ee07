#pragma once

// What the printer's driver says about its fonts and encodings. A malformed answer counts as none.

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/fonts/font_utility.h"
#include "core/printer/spooler_interface.h"
#include "fonts/font_enumerator.h"

#include <optional>

struct AliasFont;

// Whether the question goes with the first call, which asks for the size of the answer. The driver answers the size
// of a font's properties without a font.
enum class SizeQuery { kWithQuestion, kBare };

// Asks a PrinterDevice or a prtstream first for the size of an escape's answer, then for the answer.
template <class Channel>
ByteVector AskEscape(Channel* channel, int escape, ByteSpan question = {},
                     SizeQuery sizeQuery = SizeQuery::kWithQuestion) {
    const auto ask = [&](ByteSpan input, ByteVector& answer) {
        return channel->Escape(escape, static_cast<int>(input.size()), input.empty() ? nullptr : input.data(),
                               static_cast<int>(answer.size()), answer.empty() ? nullptr : answer.data());
    };
    ByteVector answer;
    answer.resize(channel ? std::max(ask(sizeQuery == SizeQuery::kBare ? ByteSpan() : question, answer), 0) : 0);
    if (!answer.empty() && ask(question, answer) <= 0)
        answer.clear();
    return answer;
}

struct CONFIGBASE_API DeviceFontProperties {
    enum Kind : uint16_t { kResident = 1, kDownloaded = 2, kAlias = 5 };

    uint16_t kind = 0;
    bool isBitmap = false;
    // Stretched in one direction: a condensed or expanded form of another font.
    bool isStretched = false;

    static std::optional<DeviceFontProperties> Parse(ByteSpan answer);
    // Of the typeface's first font.
    static std::optional<DeviceFontProperties> Ask(FontEnumerator& printerFonts, const OString& typeface);

    bool IsPrinterFont() const { return kind == kResident || kind == kDownloaded; }
};

struct CONFIGBASE_API DeviceEncodingInfo {
    OString description;
    // Empty for an encoding of more than one byte.
    EncodingTable table;

    static std::optional<DeviceEncodingInfo> Parse(ByteSpan answer);
    static std::optional<DeviceEncodingInfo> Ask(const OString& printerName, const OString& key);
};

// The printer's typeface that is most like a Windows one; empty when the printer has none.
CONFIGBASE_API OString FindBestPrinterFont(FontEnumerator& printerFonts, const FontEnumerations& windowsFont);

// Sets a substitution's scales so that text keeps its width in the printer's font.
CONFIGBASE_API void CalculateAliasFontScale(const OString& printerName, AliasFont& font);
