#pragma once

#include "printticket/values/devmode_wrapper.h"
#include "printticket/values/property_bag.h"

namespace Corvane::PrintTicketLib {

// Lists the fields of a DEVMODE as its own children, for diagnostics. Callers may describe a private layout field by
// field. A walk stops at the first field that doesn't fit into the bytes.
class CONFIGBASE_API DevmodeParser : public PropertyBag {
public:
    enum class FieldTarget { Base, Custom };

    enum class FieldType {
        Dword,
        Word,
        Byte,
        Bits,  // the size counts bits
        BitfieldStart,
        BitfieldEnd,
        Gap,  // the size counts bytes
        Short,
        WideString,  // the size counts characters
        ByteArray,   // the size counts bytes; the value points into the parser's DEVMODE
        Point,
    };

    enum class FormatOption { Plain, TrueFalse };

    void SetDevmode(const DEVMODEW* source) { devmode.SetDevmode(source); }
    void SetDevmode(const DevmodeWrapper& source) { devmode = source; }

    void SetFieldTarget(FieldTarget target) { fieldTarget = target; }
    void AddField(const XmlString& name, FieldType type, int bitSize = 0, FormatOption format = FormatOption::Plain);
    void StartBitfield(FieldType carrier);
    void EndBitfield();
    void AddPredefinedFields_BaseDevmode();
    void AddPredefinedFields_CDJ();

    void ParseDevmode(bool base, bool custom, const char* layoutTag);
    void ParseDevmode_Base(bool clear);
    void ParseDevmode_Custom(bool clear);
    XmlString GetDevmodeSettingsString() const;

protected:
    void ParseDevmode_Worker(std::span<const unsigned char> bytes, const PropertyBag& layout);
    static int GetTypeSize(FieldType carrier);
    // Counted from the least significant bit; 0 for a run that crosses a byte.
    static unsigned char GetBits(const void* bytes, int bitOffset, int bitCount);
    static void AdvanceBytePointerToTargetByte(const unsigned char*& bytes, int& bitOffset);
    static unsigned char CreateMask(int start, int count);
    static void ShiftLeft(unsigned char& value, int count);
    static void ShiftRight(unsigned char& value, int count);
    static bool ReadBit(const void* bytes, int bit);
    static XmlString GetTrueFalseFormat(unsigned char value);
    static XmlString CreateBitString(const void* bytes, int count, bool nibbleGap, char separator);

private:
    PropertyBag& SelectedLayout() { return fieldTarget == FieldTarget::Base ? baseFields : customFields; }
    void AppendValue(const XmlString& name, FieldType type, FormatOption format, std::span<const unsigned char> bytes);

    PropertyBag customFields;
    PropertyBag baseFields;
    DevmodeWrapper devmode;
    FieldTarget fieldTarget = FieldTarget::Custom;
};

}  // namespace Corvane::PrintTicketLib
