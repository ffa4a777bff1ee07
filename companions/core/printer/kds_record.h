#pragma once

#include "core/base/containers.h"
#include "core/printer/kds.h"

#include <array>
#include <concepts>
#include <utility>

// Moves a record's fields to or from a section, so that a record lists them once for both ways. When reading, a
// missing field keeps its value and a damaged one fails the record.
class CORE_API KdsFields {
public:
    enum Direction { kRead, kWrite };

    KdsFields(KdsSection& section, Direction direction, KdsSection* secrets = nullptr)
        : section(section), direction(direction), secrets(secrets) {}

    bool Ok() const { return ok; }
    // The key of the first field that could not be read.
    const OString& GetDamagedKey() const { return damagedKey; }

    void Field(std::wstring_view key, OString& text);
    void Field(std::wstring_view key, float& number);
    // Empty, or the 256 characters of an encoding.
    void Field(std::wstring_view key, OTypedArray<unsigned short>& table);

    template <std::integral Number>
    void Field(std::wstring_view key, Number& number) {
        number = static_cast<Number>(
            Integer(key, number, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max()));
    }
    template <class Number, size_t kCount>
    void Field(std::wstring_view key, std::array<Number, kCount>& numbers) {
        for (size_t i = 0; i < kCount; ++i)
            Field(std::wstring(key) + std::to_wstring(i + 1), numbers[i]);
    }

    // A password or key. It never enters the record's section, only the separate one, when there is that.
    void Secret(std::wstring_view key, OString& text);

private:
    long long Integer(std::wstring_view key, long long value, long long minimum, long long maximum);

    void Judge(std::wstring_view key, bool read);

    KdsSection& section;
    Direction direction;
    KdsSection* secrets;
    bool ok = true;
    OString damagedKey;
};

// Something that is stored and exported as one section.
class CORE_API KdsRecord {
public:
    virtual ~KdsRecord() = default;

    virtual const wchar_t* GetTag() const = 0;
    KdsSection ToSection(KdsSection* secrets = nullptr) const;
    // After false the record is half read, so read into a new one. `fault` then says which field was damaged.
    bool FromSection(KdsSection section, KdsSection* secrets = nullptr, OString* fault = nullptr);
    unsigned long GetCRC32(unsigned long seed = 0) const;
    // The keys of the record's fields, as it writes them.
    OStringArray GetFieldNames() const;
    // Why the values of the fields mean nothing that the record can be: empty when they can.
    virtual OString Fault() const { return {}; }

    bool operator==(const KdsRecord&) const = default;

protected:
    virtual void Exchange(KdsFields& fields) = 0;
};

// Why a file's section can't be a record with the fields `known`: a field that it gives twice, in any case, or one that
// is none of the record's. Empty when there is neither.
CORE_API OString KDS_FieldFault(const KdsSection& section, const OStringArray& known);
