#pragma once

#include "printticket/xml/xml_variant.h"

#include <span>
#include <string>
#include <vector>

namespace Corvane::PrintTicketLib {

// A named, typed value with an ordered list of child bags. It flattens into one byte record.
class CONFIGBASE_API PropertyBag {
public:
    enum class DataType { None, Int, NarrowString, WideString, Bool, Double, Pointer, SubPropertyBag, Int64 };
    using Bytes = std::vector<unsigned char>;

    void Clear() { *this = PropertyBag(); }
    void SetName(const XmlString& value) { name = value; }
    XmlString GetName() const { return name; }
    DataType GetDataType() const { return dataType; }
    DataType GetDataType(const XmlString& child) const;
    bool HasProperty(const XmlString& child) const { return FindProperty(child) != nullptr; }

    // The bag's own value.
    void Set(int value);
    void Set(const char* value);
    void Set(const std::string& value);
    void Set(const wchar_t* value);
    void Set(const XmlString& value);
    void Set(bool value);
    void Set(double value);
    void Set(const void* value);
    void Set(const PropertyBag& value);
    void Set(const XmlVariant& value);
    void Set(long long value);

    // Appends a child, even when one of that name exists; lookups find the first.
    template <typename Value>
    void Set(XmlString child, const Value& value) {
        PropertyBag property;
        property.name = std::move(child);
        property.Set(value);
        AddProperty(std::move(property));
    }

    // A value of another type reads as zero or empty.
    int GetInt() const;
    bool GetBool() const;
    double GetDouble() const;
    void* GetPointer() const;
    long long GetInt64() const;
    XmlString GetString() const;
    std::string GetNarrowString() const;
    PropertyBag GetPropertyBag() const;
    XmlVariant GetXmlVariant() const;
    XmlString GetValueAsString() const;

    // The fallback is for a child that is absent, not for one of another type.
    int GetInt(const XmlString& child, int fallback = 0) const;
    bool GetBool(const XmlString& child, bool fallback = false) const;
    double GetDouble(const XmlString& child, double fallback = 0) const;
    void* GetPointer(const XmlString& child, void* fallback = nullptr) const;
    long long GetInt64(const XmlString& child, long long fallback = 0) const;
    XmlString GetString(const XmlString& child, const XmlString& fallback = XmlString()) const;
    std::string GetNarrowString(const XmlString& child, const std::string& fallback = {}) const;
    PropertyBag GetPropertyBag(const XmlString& child) const;
    XmlVariant GetXmlVariant(const XmlString& child) const;

    void AddProperty(PropertyBag property) { children.push_back(std::move(property)); }
    // Room for that many children in all, so that adding them moves none.
    void ReserveProperties(size_t count) { children.reserve(count); }
    void Append(const PropertyBag& other);
    void Append(PropertyBag&& other);
    size_t GetPropertyCount() const { return children.size(); }
    PropertyBag GetProperty(size_t index) const;
    PropertyBag GetProperty(const XmlString& child) const;
    const std::vector<PropertyBag>& GetProperties() const { return children; }
    const PropertyBag* FindProperty(const XmlString& child) const { return FindProperty(child.View()); }
    // The first child of that name, found without making a string of it.
    const PropertyBag* FindProperty(std::wstring_view child) const;

    // A record holds at most 126 characters of a name and 65,535 children; the rest is cut.
    Bytes Serialize() const;
    // Returns the bytes consumed. A record that runs past its own total or past the bytes leaves an empty bag.
    size_t Unserialize(std::span<const unsigned char> record);
    static XmlString PropertyBagDataToString(const Bytes& bytes);
    static Bytes StringToPropertyBagData(const XmlString& base64);

protected:
    void SetItemData(const void* bytes, size_t count, DataType type);
    size_t GetPropertyIndex(const XmlString& child) const;
    size_t GetSerializedLength() const;
    size_t GetSubdataLength() const;

private:
    class RecordReader;

    template <typename Value>
    Value GetScalar(DataType type) const;
    std::wstring_view RecordedName() const;
    std::span<const PropertyBag> RecordedChildren() const;
    void WriteRecord(Bytes& output) const;

    XmlString name;
    Bytes data;
    DataType dataType = DataType::None;
    std::vector<PropertyBag> children;
};

}  // namespace Corvane::PrintTicketLib
