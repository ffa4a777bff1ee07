#include "printticket/values/devmode_parser.h"

#include "core/base/byte_reader.h"
#include "core/base/handles.h"

#include <algorithm>

namespace Corvane::PrintTicketLib {
namespace {

using FieldType = DevmodeParser::FieldType;

constexpr wchar_t kFieldName[] = L"FieldName";
constexpr wchar_t kFieldType[] = L"FieldType";
constexpr wchar_t kBitSize[] = L"BitSize";
constexpr wchar_t kFormatOption[] = L"FormatOption";
constexpr wchar_t kCarrierType[] = L"DataType";

constexpr int kCdjOwnFieldsOffset = 1060;

size_t BytesOf(FieldType type, size_t size) {
    switch (type) {
    case FieldType::Dword:
        return sizeof(uint32_t);
    case FieldType::Word:
    case FieldType::Short:
        return sizeof(uint16_t);
    case FieldType::Byte:
        return sizeof(uint8_t);
    case FieldType::Gap:
    case FieldType::ByteArray:
        return size;
    case FieldType::WideString:
        return size * sizeof(wchar_t);
    case FieldType::Point:
        return sizeof(POINTL);
    default:
        return 0;
    }
}

}  // namespace

void DevmodeParser::AddField(const XmlString& fieldName, FieldType type, int bitSize, FormatOption format) {
    PropertyBag record;
    record.Set(kFieldName, fieldName);
    record.Set(kFieldType, static_cast<int>(type));
    record.Set(kBitSize, bitSize);
    record.Set(kFormatOption, static_cast<int>(format));
    SelectedLayout().AddProperty(std::move(record));
}

void DevmodeParser::StartBitfield(FieldType carrier) {
    PropertyBag record;
    record.Set(kFieldType, static_cast<int>(FieldType::BitfieldStart));
    record.Set(kCarrierType, static_cast<int>(carrier));
    SelectedLayout().AddProperty(std::move(record));
}

void DevmodeParser::EndBitfield() {
    AddField(XmlString(), FieldType::BitfieldEnd);
}

void DevmodeParser::AddPredefinedFields_BaseDevmode() {
    const ScopedValue target(fieldTarget, FieldTarget::Base);
    const auto addAll = [this](FieldType type, std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* fieldName : names)
            AddField(fieldName, type);
    };
    baseFields.Clear();
    AddField(L"dmDeviceName", FieldType::WideString, CCHDEVICENAME);
    addAll(FieldType::Short, {L"dmSpecVersion", L"dmDriverVersion", L"dmSize", L"dmDriverExtra"});
    AddField(L"dmFields", FieldType::Dword);
    addAll(FieldType::Short, {L"dmOrientation", L"dmPaperSize", L"dmPaperLength", L"dmPaperWidth", L"dmScale",
                              L"dmCopies", L"dmDefaultSource", L"dmPrintQuality", L"dmColor", L"dmDuplex",
                              L"dmYResolution", L"dmTTOption", L"dmCollate"});
    AddField(L"dmFormName", FieldType::WideString, CCHFORMNAME);
    AddField(L"dmLogPixels", FieldType::Word);
    addAll(FieldType::Dword, {L"dmBitsPerPel", L"dmPelsWidth", L"dmPelsHeight", L"dmNup", L"dmDisplayFrequency",
                              L"dmICMMethod", L"dmICMIntent", L"dmMediaType", L"dmDitherType", L"dmReserved1",
                              L"dmReserved2", L"dmPanningWidth", L"dmPanningHeight"});
}

void DevmodeParser::AddPredefinedFields_CDJ() {
    const ScopedValue target(fieldTarget, FieldTarget::Custom);
    customFields.Clear();
    AddField(XmlString(), FieldType::Gap, kCdjOwnFieldsOffset);
    AddField(L"Pad0", FieldType::Dword);
    AddField(L"JobSelectOptions", FieldType::Dword);
    AddField(L"PrintOption", FieldType::Word);
    AddField(L"FormatID", FieldType::Word);
    for (const wchar_t* flag : {L"CounterEndOption", L"ResetOnSelect", L"PromptForValue"})
        AddField(flag, FieldType::Byte, 0, FormatOption::TrueFalse);
    StartBitfield(FieldType::Byte);
    AddField(L"ShowCountLimitReachedError", FieldType::Bits, 1, FormatOption::TrueFalse);
    AddField(L"Pad2", FieldType::Bits, 7);
    EndBitfield();
    StartBitfield(FieldType::Dword);
    AddField(L"PrintDayOfWeekAsCode", FieldType::Bits, 1);
    AddField(L"Pad3", FieldType::Bits, 31);
    EndBitfield();
}

void DevmodeParser::ParseDevmode(bool base, bool custom, const char* layoutTag) {
    Clear();
    if (base)
        ParseDevmode_Base(false);
    if (layoutTag && std::string_view(layoutTag) == "cdj")
        AddPredefinedFields_CDJ();
    if (custom)
        ParseDevmode_Custom(false);
}

void DevmodeParser::ParseDevmode_Base(bool clear) {
    if (clear)
        Clear();
    AddPredefinedFields_BaseDevmode();
    if (const DEVMODEW* const held = devmode.GetConstDevmode()) {
        Set(L"DM Size", static_cast<int>(sizeof(DEVMODEW)));
        Set(L"DM Custom Data Size", static_cast<int>(held->dmDriverExtra));
        ParseDevmode_Worker(AsBytes(held, std::min<size_t>(held->dmSize, devmode.GetSize())), baseFields);
    }
}

void DevmodeParser::ParseDevmode_Custom(bool clear) {
    if (clear)
        Clear();
    ParseDevmode_Worker(devmode.GetExtendedBytes(), customFields);
}

void DevmodeParser::ParseDevmode_Worker(std::span<const unsigned char> bytes, const PropertyBag& layout) {
    if (bytes.empty())
        return;
    size_t bitOffset = 0;
    FieldType carrier = FieldType::Dword;
    for (const PropertyBag& record : layout.GetProperties()) {
        const auto type = static_cast<FieldType>(record.GetInt(kFieldType));
        const int size = std::max(record.GetInt(kBitSize), 0);
        const size_t length = type == FieldType::BitfieldEnd ? GetTypeSize(carrier) : BytesOf(type, size);
        if (length > bytes.size() || (type == FieldType::Bits && bitOffset / CHAR_BIT >= bytes.size()))
            return;

        if (type == FieldType::BitfieldStart) {
            bitOffset = 0;
            carrier = static_cast<FieldType>(record.GetInt(kCarrierType));
        } else if (type == FieldType::Bits) {
            Set(record.GetString(kFieldName), int{GetBits(bytes.data(), static_cast<int>(bitOffset), size)});
            bitOffset += size;
        } else if (type != FieldType::BitfieldEnd && type != FieldType::Gap) {
            const auto format = static_cast<FormatOption>(record.GetInt(kFormatOption));
            AppendValue(record.GetString(kFieldName), type, format, bytes.first(length));
        }
        bytes = bytes.subspan(length);
    }
}

void DevmodeParser::AppendValue(const XmlString& fieldName, FieldType type, FormatOption format,
                                std::span<const unsigned char> bytes) {
    ByteReader reader(bytes);
    switch (type) {
    case FieldType::Dword:
        return Set(fieldName, int{reader.I32()});
    case FieldType::Word:
        return Set(fieldName, int{reader.U16()});
    case FieldType::Short:
        return Set(fieldName, int{reader.I16()});
    case FieldType::Byte:
        if (format == FormatOption::TrueFalse)
            return Set(fieldName, GetTrueFalseFormat(reader.U8()));
        return Set(fieldName, int{reader.U8()});
    case FieldType::WideString:
        return Set(fieldName, reader.WideText(bytes.size() / sizeof(wchar_t)).c_str());
    case FieldType::ByteArray:
        return Set(fieldName, static_cast<const void*>(bytes.data()));
    case FieldType::Point: {
        const auto point = reader.Read<POINTL>();
        return Set(fieldName, XmlString(int{point.x}) + L"x, " + XmlString(int{point.y}) + L"y");
    }
    default:
        return Set(fieldName, "ERROR: No parsing performed.");
    }
}

XmlString DevmodeParser::GetDevmodeSettingsString() const {
    XmlString lines;
    for (const PropertyBag& field : GetProperties())
        lines << field.GetName() << L": " << field.GetValueAsString() << L"\r\n";
    return lines;
}

int DevmodeParser::GetTypeSize(FieldType carrier) {
    const bool isCarrier = carrier == FieldType::Dword || carrier == FieldType::Word || carrier == FieldType::Byte;
    return isCarrier ? static_cast<int>(BytesOf(carrier, 0)) : 0;
}

unsigned char DevmodeParser::GetBits(const void* bytes, int bitOffset, int bitCount) {
    const auto* byte = static_cast<const unsigned char*>(bytes);
    AdvanceBytePointerToTargetByte(byte, bitOffset);
    if (bitOffset < 0 || bitCount > CHAR_BIT - bitOffset)
        return 0;
    unsigned char value = *byte & CreateMask(bitOffset, bitCount);
    ShiftRight(value, bitOffset);
    return value;
}

void DevmodeParser::AdvanceBytePointerToTargetByte(const unsigned char*& bytes, int& bitOffset) {
    bytes += bitOffset / CHAR_BIT;
    bitOffset %= CHAR_BIT;
}

unsigned char DevmodeParser::CreateMask(int start, int count) {
    unsigned char mask = UCHAR_MAX;
    ShiftRight(mask, CHAR_BIT - count);
    ShiftLeft(mask, start);
    return mask;
}

void DevmodeParser::ShiftLeft(unsigned char& value, int count) {
    value <<= std::clamp(count, 0, CHAR_BIT);
}

void DevmodeParser::ShiftRight(unsigned char& value, int count) {
    value >>= std::clamp(count, 0, CHAR_BIT);
}

bool DevmodeParser::ReadBit(const void* bytes, int bit) {
    return bit >= 0 && bit < CHAR_BIT && GetBits(bytes, bit, 1) != 0;
}

XmlString DevmodeParser::GetTrueFalseFormat(unsigned char value) {
    return value ? L"True" : L"False";
}

XmlString DevmodeParser::CreateBitString(const void* bytes, int count, bool nibbleGap, char separator) {
    XmlString digits;
    for (const unsigned char byte : AsBytes(bytes, std::max(count, 0))) {
        if (!digits.IsEmpty() && separator > 0)
            digits << L' ' << XmlString(separator) << L' ';
        for (int bit = CHAR_BIT - 1; bit >= 0; --bit) {
            digits << (ReadBit(&byte, bit) ? L'1' : L'0');
            if (nibbleGap && bit == CHAR_BIT / 2)
                digits << L' ';
        }
    }
    return digits;
}

}  // namespace Corvane::PrintTicketLib
