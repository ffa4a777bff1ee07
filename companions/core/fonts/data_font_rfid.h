#pragma once

#include "core/encoders/rfid_tags.h"
#include "core/fonts/data_font.h"

class CORE_API DataFont_RFID : public DataFont {
public:
    // Without a format the input encoding says how the text is read.
    static constexpr int kNoFormat = 0xFFFF;
    static constexpr int kCustomFormat = 0;
    enum InputEncoding { kText = 0, kHexadecimal = 1, kFormatted = 2 };

    const wchar_t* GetTag() const override { return L"rfidfont"; }
    Kind GetKind() const override { return kRfid; }
    std::unique_ptr<DataFont> Clone() const override { return std::make_unique<DataFont_RFID>(*this); }

    long GetTagType() const { return tagType; }
    // Formats and segments belong to a tag type, so another type starts without them.
    void SetTagType(long type, const PrinterModel* model);
    int GetFormat() const { return format; }
    void SetFormat(int id) { format = id; }
    int GetInputEncoding() const { return inputEncoding; }
    void SetInputEncoding(int encoding) { inputEncoding = encoding; }
    // The bit widths of the format's fields, such as "8,3,3,24,20,38".
    const OString& GetFormatScheme() const { return formatScheme; }
    void SetFormatScheme(const OString& scheme) { formatScheme = scheme; }
    void ClearFormatScheme() { formatScheme.Empty(); }
    // Takes the scheme that the format prescribes. True when it prescribes none, so the user may write one.
    bool UpdateFormatMask(const UTRFIDTagFormats& formats);
    int GetSegment() const { return segment; }
    void SetSegment(int flag) { segment = flag; }
    int GetStartingBlock() const { return startingBlock; }
    void SetStartingBlock(int block) { startingBlock = block; }
    void ResetStartingBlock(const PrinterModel* model);
    bool GetWriteProtect() const { return writeProtect; }
    void SetWriteProtect(bool on) { writeProtect = on; }

    // The input encodings that the page offers; what the model can't do, its validation replaces.
    OString Fault() const override;
    // Replaces what the model can't do by what it can.
    void ValidateRFIDData(const PrinterModel* model);

private:
    void Exchange(KdsFields& fields) override;

    long tagType = 0;
    int format = kNoFormat;
    int inputEncoding = kText;
    OString formatScheme;
    int segment = 0;
    int startingBlock = 0;
    bool writeProtect = false;
};
