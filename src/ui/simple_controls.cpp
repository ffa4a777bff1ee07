#include "ui/simple_controls.h"

#include "core/base/ostring_array.h"

#include <string>

namespace {

constexpr int kAddressFields = 4;
constexpr int kBitsPerField = 8;

SYSTEMTIME Now() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

}  // namespace

void UDateTime::ResetTime() {
    SetTime(Now());
}

void UCalendar::ResetDate() {
    SetDate(Now());
}

DWORD UIPAddress::GetAddress() const {
    DWORD address = 0;
    Send(IPM_GETADDRESS, 0, &address);
    return address;
}

OString UIPAddress::GetAddressString() const {
    if (IsBlank())
        return {};
    const DWORD address = GetAddress();
    std::wstring text;
    for (int field = kAddressFields - 1; field >= 0; --field)
        text += std::to_wstring(LOBYTE(address >> (field * kBitsPerField))) + (field > 0 ? L"." : L"");
    return text.c_str();
}

void UIPAddress::SetAddressString(const OString& text) {
    OStringArray fields;
    fields.Split(text, L".");
    if (fields.GetSize() != kAddressFields) {
        Clear();
        return;
    }
    DWORD address = 0;
    for (const OString& field : fields)
        address = (address << kBitsPerField) + field.ToLong();
    SetAddress(address);
}
