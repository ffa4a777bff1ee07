#include "core/media/stock.h"

#include "core/base/crc32.h"
#include "core/base/measurement.h"
#include "core/printer/kds.h"
#include "core/printer/setting_values.h"

#include <cstdlib>

namespace {

// Far beyond any printer, and small enough for sums of lengths not to overflow.
constexpr long kLargestNumber = 100'000'000;

}  // namespace

template <typename Self, typename Visitor>
void Stock::ForEachNumber(Self& self, Visitor visit) {
    visit("ID", self.id);
    visit("Type", self.type);
    visit("Kind", self.labelStockType);
    visit("Width", self.width);
    visit("Height", self.height);
    visit("LeftMargin", self.leftMargin);
    visit("RightMargin", self.rightMargin);
    visit("TopMargin", self.topMargin);
    visit("BottomMargin", self.bottomMargin);
    visit("StockTopMargin", self.stockTopMargin);
    visit("StockBottomMargin", self.stockBottomMargin);
    visit("XResolution", self.xResolution);
    visit("YResolution", self.yResolution);
    visit("RasterYDotCount", self.rasterYDotCount);
    visit("User", self.user);
    visit("Fixed", self.fixed);
}

OSize Stock::GetPhysicalSize() const {
    if (isSheetType())
        return {width, height};
    return {leftMargin + width + rightMargin, topMargin + height + bottomMargin};
}

unsigned long Stock::GetCRC32(unsigned long seed) const {
    CRC32_Calculator crc(seed);
    ForEachNumber(*this, [&](const char*, auto number) { crc.Add(number); });
    return crc.Add(GetName(), presetName).GetValue();
}

KdsSection Stock::ToSection() const {
    KdsSection section(kSectionTag);
    section.Add("Name", GetName());
    ForEachNumber(*this, [&](const char* key, auto number) {
        if (number)
            section.AddNumber(key, number);
    });
    if (has_preset())
        section.Add("Preset", presetName);
    return section;
}

std::optional<Stock> Stock::FromSection(const KdsSection& section) {
    OString fault;
    return FromSection(section, fault);
}

std::optional<Stock> Stock::FromSection(const KdsSection& section, OString& fault, bool numberless) {
    Stock stock;
    stock.SetName(section.Find("Name").value_or(OString()));
    stock.presetName = section.Find("Preset").value_or(OString());
    fault.Empty();
    ForEachNumber(stock, [&]<typename Number>(const char* key, Number& number) {
        const std::optional<OString> text = section.Find(key);
        if (!text || !fault.IsEmpty())
            return;
        const std::optional<long> value = section.FindNumber(key);
        if (!value)
            fault = OString("its ") + key + " \"" + *text + "\" is no whole number";
        else if (number = static_cast<Number>(*value);
                 number != *value || *value <= -kLargestNumber || *value >= kLargestNumber)
            fault = OString("its ") + key + " " + *text + " is out of range";
    });
    if (!fault.IsEmpty())
        return std::nullopt;
    const bool hasId = section.Find("ID").has_value();
    if (!hasId && numberless)
        stock.id = stock.user ? kUserDefinedId : 0;
    if (!hasId && !numberless && !stock.GetName().IsEmpty())
        fault = "it has no ID";
    else if (hasId && stock.id == 0)
        fault = "its ID 0 is no stock number";
    else
        fault = stock.Fault(hasId || stock.user);
    if (!fault.IsEmpty())
        return std::nullopt;
    return stock;
}

OString Stock::Fault(bool numbered) const {
    const SettingValue& resolutions = SettingValueOf("Settings:", "Specifications", "X Resolution");
    if (GetName().IsEmpty())
        return "it has no Name";
    if (GetName().GetLength() > kLongestName)
        return OString("its Name is longer than ") << kLongestName << " characters";
    if (numbered && id <= 0)
        return OString("its ID ") << id << " is no stock number";
    if (numbered && user != (id == kUserDefinedId))
        return user ? OString("its ID must be ") << kUserDefinedId << ", that of the user-defined stock"
                    : OString("its ID ") << id << " is that of the user-defined stock, and it has no User=1";
    if (type != kRollType && type != kSheetType)
        return OString("its Type ") << type << " is neither " << static_cast<int>(kRollType) << " (a roll) nor "
                                    << static_cast<int>(kSheetType) << " (sheets)";
    if (labelStockType < kDieCut || labelStockType > kSheet)
        return OString("its Kind ") << labelStockType << " is outside " << static_cast<int>(kDieCut) << " to "
                                    << static_cast<int>(kSheet);
    if (width <= 0)
        return OString("its Width ") << width << " is not above 0";
    if (height <= 0)
        return OString("its Height ") << height << " is not above 0";
    for (const auto& [key, margin] : {std::pair{"LeftMargin", leftMargin},
                                      {"RightMargin", rightMargin},
                                      {"TopMargin", topMargin},
                                      {"BottomMargin", bottomMargin},
                                      {"StockTopMargin", stockTopMargin},
                                      {"StockBottomMargin", stockBottomMargin}}) {
        if (margin < 0)
            return OString("its ") + key + " " << margin << " is below 0";
    }
    // A sheet's margins lie within it, so together they leave some of it to print on.
    if (isSheetType() && leftMargin + rightMargin >= width)
        return OString("its LeftMargin and RightMargin together, ")
               << leftMargin + rightMargin << ", leave nothing of its Width " << width;
    if (isSheetType() && topMargin + bottomMargin >= height)
        return OString("its TopMargin and BottomMargin together, ")
               << topMargin + bottomMargin << ", leave nothing of its Height " << height;
    for (const auto& [key, resolution] : {std::pair{"XResolution", xResolution}, {"YResolution", yResolution}}) {
        if (!resolutions.Allows(resolution))
            return OString("its ") + key + " " << resolution << " is outside " + resolutions.DescribeRange();
    }
    // The rows of dots that a raster of the stock holds, 0 for as many as its height makes: at most its height at the
    // finest resolution that any printer has.
    const long mostDots =
        static_cast<long>(static_cast<long long>(height) * resolutions.maximum / Measurement::kMicronsPerInch);
    if (rasterYDotCount < 0 || rasterYDotCount > mostDots)
        return OString("its RasterYDotCount ") << rasterYDotCount << " is outside 0 to " << mostDots
                                               << ", the dots of its Height at " << resolutions.maximum << " dpi";
    return OString();
}

OStringArray Stock::FieldNames() {
    OStringArray names{"Name", "Preset"};
    Stock blank;
    ForEachNumber(blank, [&](const char* key, auto&) { names.Add(key); });
    return names;
}

bool Stock::IsSound() const {
    return Fault(true).IsEmpty();
}
