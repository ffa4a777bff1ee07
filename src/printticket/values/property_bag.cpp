#include "printticket/values/property_bag.h"

#include "core/base/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace Corvane::PrintTicketLib {
namespace {

#pragma pack(push, 1)
struct RecordHeader {
    uint32_t total;
    uint8_t dataType;
    uint8_t nameBytes;  // with the terminator; 0 when unnamed
    uint32_t dataBytes;
    uint16_t childCount;
};
#pragma pack(pop)

constexpr size_t kLongestName = 126;
constexpr int kDeepestRecord = 256;
constexpr int kDisplayedDecimals = 2;

constexpr wchar_t kVariantText[] = L"strval";
constexpr wchar_t kVariantType[] = L"dtype";
constexpr wchar_t kVariantPrecision[] = L"prec";

size_t NameBytes(std::wstring_view name) {
    return name.empty() ? 0 : XmlString::GetWideByteSize(name.size() + 1);
}

// Record bytes carry no alignment, so the characters are copied out, straight into the string that keeps them.
XmlString WideFromBytes(ByteSpan bytes, size_t characters) {
    std::wstring text(std::min(characters, bytes.size() / sizeof(wchar_t)), L'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes.data(), XmlString::GetWideByteSize(text.size()));
    return XmlString(std::move(text));
}

void AppendBytes(PropertyBag::Bytes& output, const void* data, size_t size) {
    const ByteSpan bytes = AsBytes(data, size);
    output.insert(output.end(), bytes.begin(), bytes.end());
}

}  // namespace

class PropertyBag::RecordReader : public ByteReader {
public:
    using ByteReader::ByteReader;

    PropertyBag ReadBag(int depth = 0) {
        const size_t start = Position();
        const auto header = Read<RecordHeader>();
        if (depth > kDeepestRecord)
            Fail();

        PropertyBag bag;
        bag.dataType = static_cast<DataType>(header.dataType);
        if (const ByteSpan text = Bytes(header.nameBytes); text.size() >= sizeof(wchar_t))
            bag.name = WideFromBytes(text, text.size() / sizeof(wchar_t) - 1);
        const ByteSpan value = Bytes(header.dataBytes);
        bag.data.assign(value.begin(), value.end());
        // Only as many as the bytes left could hold, so that a false count makes no large allocation.
        bag.children.reserve(std::min<size_t>(header.childCount, Remaining() / sizeof(RecordHeader)));
        for (int child = 0; child < header.childCount && Ok(); ++child)
            bag.AddProperty(ReadBag(depth + 1));

        if (!Ok() || Position() - start > header.total)
            bag.Clear();
        return bag;
    }
};

void PropertyBag::SetItemData(const void* bytes, size_t count, DataType type) {
    const ByteSpan source = AsBytes(bytes, count);
    data.assign(source.begin(), source.end());
    dataType = type;
}

void PropertyBag::Set(int value) {
    SetItemData(&value, sizeof value, DataType::Int);
}

void PropertyBag::Set(const char* value) {
    SetItemData(value, value ? std::strlen(value) : 0, DataType::NarrowString);
}

void PropertyBag::Set(const std::string& value) {
    SetItemData(value.data(), value.size(), DataType::NarrowString);
}

void PropertyBag::Set(const wchar_t* value) {
    Set(XmlString(value));
}

void PropertyBag::Set(const XmlString& value) {
    SetItemData(value.GetWideString(), value.GetByteSize(), DataType::WideString);
}

void PropertyBag::Set(bool value) {
    SetItemData(&value, sizeof value, DataType::Bool);
}

void PropertyBag::Set(double value) {
    SetItemData(&value, sizeof value, DataType::Double);
}

void PropertyBag::Set(const void* value) {
    SetItemData(&value, sizeof value, DataType::Pointer);
}

void PropertyBag::Set(const PropertyBag& value) {
    data = value.Serialize();
    dataType = DataType::SubPropertyBag;
}

void PropertyBag::Set(const XmlVariant& value) {
    PropertyBag fields;
    fields.Set(kVariantText, value.GetStringValue());
    fields.Set(kVariantType, static_cast<int>(value.GetDataType()));
    fields.Set(kVariantPrecision, value.GetPrecision());
    Set(fields);
}

void PropertyBag::Set(long long value) {
    SetItemData(&value, sizeof value, DataType::Int64);
}

// The data may come from a record, so its length proves nothing about its type.
template <typename Value>
Value PropertyBag::GetScalar(DataType type) const {
    return dataType == type ? ByteReader(data).Read<Value>() : Value();
}

int PropertyBag::GetInt() const {
    return GetScalar<int>(DataType::Int);
}

bool PropertyBag::GetBool() const {
    return GetScalar<uint8_t>(DataType::Bool) != 0;
}

double PropertyBag::GetDouble() const {
    return GetScalar<double>(DataType::Double);
}

void* PropertyBag::GetPointer() const {
    return GetScalar<void*>(DataType::Pointer);
}

long long PropertyBag::GetInt64() const {
    return GetScalar<long long>(DataType::Int64);
}

XmlString PropertyBag::GetString() const {
    if (dataType != DataType::WideString || data.empty())
        return XmlString();
    return WideFromBytes(data, data.size() / sizeof(wchar_t));
}

std::string PropertyBag::GetNarrowString() const {
    return dataType == DataType::NarrowString ? std::string(AsText(data)) : std::string();
}

PropertyBag PropertyBag::GetPropertyBag() const {
    return dataType == DataType::SubPropertyBag ? RecordReader(data).ReadBag() : PropertyBag();
}

XmlVariant PropertyBag::GetXmlVariant() const {
    const PropertyBag fields = GetPropertyBag();
    return {fields.GetString(kVariantText), static_cast<Types::ValueDataType>(fields.GetInt(kVariantType)),
            fields.GetInt(kVariantPrecision)};
}

XmlString PropertyBag::GetValueAsString() const {
    switch (data.empty() ? DataType::None : dataType) {
    case DataType::None:
        return XmlString();
    case DataType::Int:
        return XmlString(GetInt());
    case DataType::NarrowString:
        return GetNarrowString();
    case DataType::WideString:
        return GetString();
    case DataType::Bool:
        return XmlString(GetBool());
    case DataType::Double:
        return XmlString(GetDouble(), kDisplayedDecimals);
    case DataType::Pointer:
        return L"Pointer";
    case DataType::SubPropertyBag:
        return L"Sub Property Bag";
    case DataType::Int64:
        return XmlString(GetInt64());
    }
    return L"Unsupported Format";
}

size_t PropertyBag::GetPropertyIndex(const XmlString& child) const {
    const PropertyBag* const found = FindProperty(child.View());
    return found ? found - children.data() : XmlString::kNotFound;
}

const PropertyBag* PropertyBag::FindProperty(std::wstring_view child) const {
    const auto found = std::ranges::find(children, child, [](const PropertyBag& bag) { return bag.name.View(); });
    return found == children.end() ? nullptr : &*found;
}

PropertyBag::DataType PropertyBag::GetDataType(const XmlString& child) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->dataType : DataType::None;
}

int PropertyBag::GetInt(const XmlString& child, int fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetInt() : fallback;
}

bool PropertyBag::GetBool(const XmlString& child, bool fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetBool() : fallback;
}

double PropertyBag::GetDouble(const XmlString& child, double fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetDouble() : fallback;
}

void* PropertyBag::GetPointer(const XmlString& child, void* fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetPointer() : fallback;
}

long long PropertyBag::GetInt64(const XmlString& child, long long fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetInt64() : fallback;
}

XmlString PropertyBag::GetString(const XmlString& child, const XmlString& fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetString() : fallback;
}

std::string PropertyBag::GetNarrowString(const XmlString& child, const std::string& fallback) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetNarrowString() : fallback;
}

PropertyBag PropertyBag::GetPropertyBag(const XmlString& child) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetPropertyBag() : PropertyBag();
}

XmlVariant PropertyBag::GetXmlVariant(const XmlString& child) const {
    const PropertyBag* const property = FindProperty(child);
    return property ? property->GetXmlVariant() : XmlVariant();
}

void PropertyBag::Append(const PropertyBag& other) {
    PropertyBag copies;
    copies.children = other.children;
    Append(std::move(copies));
}

void PropertyBag::Append(PropertyBag&& other) {
    if (&other == this)
        return Append(static_cast<const PropertyBag&>(other));
    const size_t count = children.size() + other.children.size();
    if (children.empty() && children.capacity() < count) {
        children = std::move(other.children);
    } else {
        if (children.capacity() < count)
            children.reserve(std::max(count, 2 * children.capacity()));
        std::ranges::move(other.children, std::back_inserter(children));
    }
    other.children.clear();
}

PropertyBag PropertyBag::GetProperty(size_t index) const {
    return index < children.size() ? children[index] : PropertyBag();
}

PropertyBag PropertyBag::GetProperty(const XmlString& child) const {
    return GetProperty(GetPropertyIndex(child));
}

std::wstring_view PropertyBag::RecordedName() const {
    return name.View().substr(0, kLongestName);
}

std::span<const PropertyBag> PropertyBag::RecordedChildren() const {
    return {children.data(), std::min<size_t>(children.size(), UINT16_MAX)};
}

size_t PropertyBag::GetSubdataLength() const {
    size_t length = 0;
    for (const PropertyBag& child : RecordedChildren())
        length += child.GetSerializedLength();
    return length;
}

size_t PropertyBag::GetSerializedLength() const {
    return sizeof(RecordHeader) + NameBytes(RecordedName()) + data.size() + GetSubdataLength();
}

// The total is filled in once the children are written, so that no level measures the levels below it again.
void PropertyBag::WriteRecord(Bytes& output) const {
    const std::wstring_view text = RecordedName();
    const size_t start = output.size();
    RecordHeader header{0, static_cast<uint8_t>(dataType), static_cast<uint8_t>(NameBytes(text)),
                        static_cast<uint32_t>(data.size()), static_cast<uint16_t>(RecordedChildren().size())};
    AppendBytes(output, &header, sizeof header);
    if (!text.empty()) {
        AppendBytes(output, text.data(), XmlString::GetWideByteSize(text.size()));
        AppendBytes(output, L"", sizeof(wchar_t));
    }
    AppendBytes(output, data.data(), data.size());
    for (const PropertyBag& child : RecordedChildren())
        child.WriteRecord(output);
    header.total = static_cast<uint32_t>(output.size() - start);
    std::memcpy(output.data() + start, &header, sizeof header);
}

PropertyBag::Bytes PropertyBag::Serialize() const {
    Bytes record;
    record.reserve(GetSerializedLength());
    WriteRecord(record);
    return record;
}

size_t PropertyBag::Unserialize(std::span<const unsigned char> record) {
    RecordReader reader(record);
    *this = reader.ReadBag();
    return reader.Position();
}

XmlString PropertyBag::PropertyBagDataToString(const Bytes& bytes) {
    XmlString base64;
    base64.ToBase64(bytes.data(), bytes.size());
    return base64;
}

PropertyBag::Bytes PropertyBag::StringToPropertyBagData(const XmlString& base64) {
    Bytes bytes(base64.GetLength());
    base64.DecodeFromBase64(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace Corvane::PrintTicketLib
