#include "core/base/exception.h"
#include "printticket/xml/keywords.h"

namespace Corvane::PrintTicketLib {
namespace {

constexpr std::wstring_view kEntryMark = L"opt";
constexpr std::wstring_view kFreeTextMark = L"str";
constexpr std::wstring_view kReferenceStart = L"&#x";
constexpr size_t kReferenceLength = 6;

constexpr wchar_t kDelete = 0x7F;
constexpr wchar_t kNextLine = 0x85;
constexpr wchar_t kNoBreakSpace = 0xA0;
constexpr wchar_t kLastLatin1 = 0xFF;

constexpr unsigned long kDispatchErrorBase = 0x80040200;
constexpr unsigned long kLastDispatchError = 0x8004FFFF;

struct ResultMessage {
    long code;
    const wchar_t* text;
};

constexpr ResultMessage kTicketMessages[] = {
    {kTicketNoConflict, L"Validation completed successfully, with no errors."},
    {kTicketConflictResolved, L"Validation completed, with some changes made to the resulting print ticket."},
    {E_HANDLE, L"Operation failed due to an invalid print provider handle."},
    {E_INVALIDARG, L"Operation failed due to an invalid parameter or invalid provider handle."},
    {E_UNEXPECTED, L"Catastrophic COM error."},
    {kTicketFormatError, L"The input Print Ticket is not formatted correctly."},
    {kCapabilitiesFormatError,
     L"Operation failed due to a parsing error with the returned print capabilities document."},
    {kDeltaTicketFormatError, L"Operation failed due to an error with the delta (input) print ticket."},
};

bool IsXmlCharacter(wchar_t unit) {
    return unit == L'\t' || unit == L'\n' || unit == L'\r' || (unit >= L' ' && unit < kDelete) || unit == kNextLine ||
           unit >= kNoBreakSpace;
}

bool IsNameCharacter(wchar_t unit) {
    return (unit >= L'a' && unit <= L'z') || (unit >= L'A' && unit <= L'Z') || (unit >= L'0' && unit <= L'9') ||
           unit == L'_' || unit == L'-';
}

bool NeedsReference(wchar_t unit) {
    return IsXmlCharacter(unit) && unit >= kDelete && unit <= kLastLatin1;
}

XmlString ReferenceTo(wchar_t unit) {
    return XmlString(kReferenceStart) + XmlString::FromBYTE(static_cast<uint8_t>(unit)) + L";";
}

}  // namespace

XmlString MakeOptionName(const XmlString& entry) {
    XmlString name = XmlString(kEntryMark) + entry;
    name.RemoveWhitespace();
    name.ToLower();
    return name;
}

XmlString ParseOptionName(const XmlString& name, bool& isFreeText) {
    isFreeText = name.View().starts_with(kFreeTextMark);
    if (isFreeText)
        return name.GetSubstring(kFreeTextMark.size());
    XmlString lowered = name;
    lowered.ToLower();
    return lowered.View().starts_with(kEntryMark) ? lowered.GetSubstring(kEntryMark.size()) : XmlString();
}

XmlString FilterNameCharacters(const XmlString& text, bool escape) {
    std::wstring filtered;
    filtered.reserve(text.GetLength());
    for (const wchar_t unit : text.View()) {
        if (escape && NeedsReference(unit))
            filtered += ReferenceTo(unit).View();
        else
            filtered += (escape ? IsXmlCharacter(unit) : IsNameCharacter(unit)) ? unit : L'_';
    }
    return filtered;
}

XmlString UnescapeNameCharacters(const XmlString& text) {
    std::wstring plain;
    std::wstring_view rest = text.View();
    for (size_t start; (start = rest.find(kReferenceStart)) != std::wstring_view::npos;) {
        plain += rest.substr(0, start);
        const std::wstring_view candidate = rest.substr(start, kReferenceLength);
        const wchar_t unit = XmlString::ToBYTE(candidate, kReferenceStart.size());
        const bool isOurs = NeedsReference(unit) && ReferenceTo(unit).View() == candidate;
        plain += isOurs ? unit : candidate.front();
        rest.remove_prefix(start + (isOurs ? kReferenceLength : 1));
    }
    return std::move(plain.append(rest));
}

XmlString TicketErrorMessage(long code) {
    for (const ResultMessage& message : kTicketMessages) {
        if (message.code == code)
            return message.text;
    }

    XmlString text(OException::SystemText(code).c_str());
    const auto number = static_cast<unsigned long>(code);
    if (!text.IsEmpty())
        return text;
    if (number > kDispatchErrorBase && number <= kLastDispatchError)
        text.Format(L"IDispatch error #%d", static_cast<int>(number - kDispatchErrorBase));
    else
        text.Format(L"Unknown error 0x%0lX", number);
    return text;
}

XmlString FormatCreationTime() {
    static constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                 L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    constexpr int kNoon = 12;
    SYSTEMTIME now;
    GetLocalTime(&now);
    XmlString text;
    text.Format(L"%02d:%02d:%02d %s %s %02d, %d", (now.wHour + kNoon - 1) % kNoon + 1, now.wMinute, now.wSecond,
                now.wHour < kNoon ? L"AM" : L"PM", kMonths[now.wMonth - 1], now.wDay, now.wYear);
    return text;
}

XmlString GetPtxLibVersion() {
    return L"1.3";
}

}  // namespace Corvane::PrintTicketLib
