/*
 * Builds the metrics block of a device font from facts that the printer model keeps under the
 * font's name. One writer takes the parts in order: header, optional width table, extension,
 * driver data. That order has to hold, because the extension stores an offset computed from what
 * was written before it.
 */
#include "core/fonts/printer_font_metrics.h"

#include "core/printer/printer_model.h"

bool PrinterModel::GetPFM(const OString& fontName, OBuffer<unsigned char>& block) const {
    const OString section = "Metrics/" + fontName + ".";
    const auto number = [&](const char* fact, long fallback = 0) {
        return static_cast<int16_t>(Number(section + fact, fallback));
    };
    // A font without a cell height counts as unknown, and the block is left untouched.
    if (Text(section + "CellHeight").IsEmpty())
        return false;

    const std::vector<long> widths = Numbers(section + "Widths");
    PfmHeader header;
    header.dfType = Flag(section + "Scalable") ? PfmHeader::kScalable : 0;
    header.dfVertRes = header.dfHorizRes = number("Resolution");
    header.dfPixHeight = number("CellHeight");
    header.dfInternalLeading = number("InternalLeading");
    header.dfCharSet = static_cast<uint8_t>(number("CharSet", ANSI_CHARSET));
    header.dfPitchAndFamily = widths.empty() ? 0 : PfmHeader::kVariablePitch;
    header.dfAvgWidth = number("AverageWidth");
    header.dfMaxWidth = number("MaximumWidth", header.dfAvgWidth);
    header.dfFirstChar = static_cast<uint8_t>(number("FirstChar", ' '));
    // Codes end at 255, so surplus widths are dropped: from 32 there is room for 224. With 95
    // widths from 32, the last character is 126.
    const size_t count = std::min<size_t>(widths.size(), UINT8_MAX + 1 - header.dfFirstChar);
    header.dfLastChar = count > 0 ? static_cast<uint8_t>(header.dfFirstChar + count - 1) : UINT8_MAX;

    ByteWriter writer;
    writer.Write(header);
    // The table ends with one entry more than there are characters.
    for (size_t index = 0; count > 0 && index <= count; ++index)
        writer.U16(index < count ? static_cast<uint16_t>(widths[index]) : 0);
    // The size is read before the extension is added, hence the sizeof. For 95 widths: 52 + 96 * 2
    // + 30 = 274.
    writer.Write(PfmExtension{.dfDriverInfo = static_cast<uint32_t>(writer.Size() + sizeof(PfmExtension))});

    PfmDriverInfo driverInfo;
    driverInfo.wPrivateData = (number("LargestMagnification") & PfmDriverInfo::kLargestMagnification) |
                              (Flag(section + "HalfSteps") ? PfmDriverInfo::kHalfSteps : 0);
    block = OBuffer<unsigned char>(ByteSpan(writer.Write(driverInfo).Data()));
    return true;
}
