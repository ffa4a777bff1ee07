#include "frame/prtui.h"

#include "core/base/byte_reader.h"
#include "core/fonts/font_download.h"
#include "core/printer/prtstream.h"
#include "frame/common_ids.h"

namespace {

// The size of an escape's input is a 16-bit count.
constexpr size_t kLargestInput = 0xFFFF;

bool Send(prtstream* stream, int escape, ByteSpan input) {
    return stream && input.size() <= kLargestInput &&
           stream->Escape(escape, static_cast<int>(input.size()), input.data()) > 0;
}

}  // namespace

bool prtui::DownloadFont(const UTDownloadedFontInfo& info) {
    return Send(printerStream, kEscapeFontHeader, AsBytes(&info, sizeof info));
}

bool prtui::DownloadFontData(const void* data, unsigned long length) {
    ByteReader rest(data, length);
    do {
        const ByteSpan block = rest.Bytes(std::min(rest.Remaining(), kLargestInput - sizeof(uint16_t)));
        if (!Send(printerStream, kEscapeFontData, ByteWriter().U16(block.size()).Bytes(block).Data()))
            return false;
    } while (!rest.AtEnd());
    return true;
}

bool prtui::DownloadBitmapData(const UTDownloadBitmapChar& character) {
    return Send(printerStream, kEscapeBitmapCharacter, AsBytes(&character, sizeof character + character.bitsSize));
}

bool prtui::OptionalFont_ValidateFontIDRange(FontDownloadValidateParameters& parameters, long lowest,
                                             long highest) const {
    const OString id = OString(parameters.FileID).Trim();
    if (!id.IsEmpty() && OStringUtility::IsAllDigits(id) && id.ToDouble() >= lowest && id.ToDouble() <= highest) {
        parameters.FileID = id;
        return true;
    }
    parameters.Caption = GetString(IDS_FONT_STORAGE_REFUSED);
    parameters.Message = GetString(IDS_FONT_ID_RANGE);
    parameters.Message.Replace(L"%1", OString::FromNumber(lowest));
    parameters.Message.Replace(L"%2", OString::FromNumber(highest));
    return false;
}
