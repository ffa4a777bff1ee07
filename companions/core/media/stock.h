#pragma once

#include "core/base/geometry.h"
#include "core/base/olist.h"
#include "core/base/ostring.h"
#include "core/base/ostring_array.h"
#include "core/core_api.h"

#include <optional>

class KdsSection;

// A kind of label, tape or card that a printer can be loaded with. Lengths are in microns.
class CORE_API Stock : public ONamedNode {
public:
    // The class's constants are imported from the DLL where a reference to one is taken (std::clamp, EXPECT_EQ): take
    // a copy there, short{kLastId}, which the caller's own code holds.
    // The stock whose size each document gives. Every list has it.
    static constexpr short kUserDefinedId = 256;
    static constexpr short kFirstId = 257;
    static constexpr short kLastId = 32767;
    // The room of a DEVMODE's form name, which is where a stock's name goes, less its terminator: the stock dialog
    // takes no longer name, and no model's description gives one. A longer one is damage.
    static constexpr int kLongestName = 31;

    enum Type : int { kRollType = 0, kSheetType = 256 };
    enum LabelStockType : int { kDieCut, kContinuousFixedLength, kContinuousVariableLength, kSheet };

    short GetID() const { return id; }
    void SetID(short value) { id = value; }
    int GetType() const { return type; }
    void SetType(int value) { type = value; }
    int GetLabelStockType() const { return labelStockType; }
    void SetLabelStockType(int value) { labelStockType = value; }
    long GetWidth() const { return width; }
    void SetWidth(long value) { width = value; }
    long GetHeight() const { return height; }
    void SetHeight(long value) { height = value; }
    long GetLeftMargin() const { return leftMargin; }
    void SetLeftMargin(long value) { leftMargin = value; }
    long GetRightMargin() const { return rightMargin; }
    void SetRightMargin(long value) { rightMargin = value; }
    long GetTopMargin() const { return topMargin; }
    void SetTopMargin(long value) { topMargin = value; }
    long GetBottomMargin() const { return bottomMargin; }
    void SetBottomMargin(long value) { bottomMargin = value; }
    // Unprinted bands inside the label, where the margins above lie outside it.
    long GetStockTopMargin() const { return stockTopMargin; }
    void SetStockTopMargin(long value) { stockTopMargin = value; }
    long GetStockBottomMargin() const { return stockBottomMargin; }
    void SetStockBottomMargin(long value) { stockBottomMargin = value; }
    long GetXResolution() const { return xResolution; }
    void SetXResolution(long value) { xResolution = value; }
    long GetYResolution() const { return yResolution; }
    void SetYResolution(long value) { yResolution = value; }
    long GetRasterYDotCount() const { return rasterYDotCount; }
    void SetRasterYDotCount(long value) { rasterYDotCount = value; }

    // The size with the liner around the label.
    OSize GetPhysicalSize() const;

    bool isSheetType() const { return type == kSheetType || labelStockType == kSheet; }
    bool IsStockDieCutLabels() const { return labelStockType == kDieCut; }
    bool IsStockContinuousFixedLength() const { return labelStockType == kContinuousFixedLength; }
    bool IsStockContinuousVariableLength() const { return labelStockType == kContinuousVariableLength; }

    // The preset that is applied together with the stock.
    bool has_preset() const { return !presetName.IsEmpty(); }
    const OString& GetPresetName() const { return presetName; }
    void SetPresetName(const OString& value) { presetName = value; }

    // A user stock is kept for each user, a global one for everybody, and a fixed one has the size that its maker gave
    // it.
    bool is_user() const { return user; }
    void set_user(bool value) { user = value; }
    bool is_global() const { return !user; }
    void set_global(bool value) { user = !value; }
    void set_fixed(bool value) { fixed = value; }
    bool can_resize() const { return !fixed; }
    bool can_rename() const { return !fixed && !user; }
    bool can_delete() const { return !fixed && !user; }

    unsigned long GetCRC32(unsigned long seed) const;

    // Whether it has a name, an id and a size, is a user stock just when it is the user-defined one, and has no fault.
    bool IsSound() const;
    // Why the stock can't be kept, or nothing: a name, a number when `numbered`, sizes above 0, margins not below it
    // (and a sheet's within it) and resolutions of the model or in the printers' range.
    OString Fault(bool numbered) const;

    static constexpr const char* kSectionTag = "stock";
    // The keys of a stock's section.
    static OStringArray FieldNames();
    KdsSection ToSection() const;
    // Nothing for a damaged record.
    static std::optional<Stock> FromSection(const KdsSection& section);
    // Nothing for a damaged record, and `fault` says which field is wrong and how. With `numberless`, a record without
    // an ID is a stock whose number is still to be given, 0.
    static std::optional<Stock> FromSection(const KdsSection& section, OString& fault, bool numberless = false);

private:
    template <typename Self, typename Visitor>
    static void ForEachNumber(Self& self, Visitor visit);

    short id = 0;
    int type = 0;
    int labelStockType = 0;
    long width = 0;
    long height = 0;
    long leftMargin = 0;
    long rightMargin = 0;
    long topMargin = 0;
    long bottomMargin = 0;
    long stockTopMargin = 0;
    long stockBottomMargin = 0;
    long xResolution = 0;
    long yResolution = 0;
    long rasterYDotCount = 0;
    bool user = false;
    bool fixed = false;
    OString presetName;
};
