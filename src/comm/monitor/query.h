#pragma once

#include <string_view>

#include "configbase_api.h"
#include "core/base/containers.h"

namespace CommunicationLayer {

// Bytes for the printer, without a terminator.
class CONFIGBASE_API QueryCommand : public OTypedArray<char> {
public:
    void SetString(const char* text);
    void SetBinary(const void* data, int length);
    bool IsCommand(const char* text) const { return Text() == text; }
    bool IsCommand(const char* data, int length) const { return Text() == std::string_view(data, std::max(length, 0)); }
    std::string_view Text() const { return {begin(), end()}; }

    void SetParameters(const OString& text) { parameters = text; }
    const OString& GetParameters() const { return parameters; }

private:
    OString parameters;
};

// Bytes from the printer. What a field would have beyond their end counts as absent.
class CONFIGBASE_API QueryResponse : public OTypedArray<char> {
public:
    void SetResponse(const void* data, int length);
    int GetLength() const { return GetSize(); }
    std::string_view Text() const { return {begin(), end()}; }

    bool IsFirst(char character) const { return Text().starts_with(character); }
    bool IsFirst(const char* text) const { return Text().starts_with(text); }
    bool IsLast(char character) const { return Text().ends_with(character); }
    bool IsLast(const char* text) const { return Text().ends_with(text); }
    int Count(char character) const;
    // Overlapping occurrences count.
    int Count(const char* text) const;

    OString StringField(int offset, int length) const { return Field(offset, length); }
    long NumericField(int offset, int length) const { return StringField(offset, length).ToLong(); }
    bool IsNumericField(int offset, int length) const;

    // `options` are those of RegEx.
    int CountRegex(const OString& pattern, int options) const;
    bool MatchRegex(const OString& pattern, int options) const;
    bool MatchRegex(const OString& pattern, OStringArray& groups, int options) const;
    int SplitRegex(const OString& pattern, OStringArray& parts, int options) const;

private:
    std::string_view Field(int offset, int length) const;
};

}  // namespace CommunicationLayer
