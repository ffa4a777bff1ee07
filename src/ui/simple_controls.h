#pragma once

#include "ui/control.h"

class CONFIGBASE_API UText : public UControl {};

class CONFIGBASE_API UGroupBox : public UControl {};

class CONFIGBASE_API UHeader : public UControl {};

class CONFIGBASE_API UDateTime : public UControl {
public:
    void GetTime(SYSTEMTIME& time) const { Send(DTM_GETSYSTEMTIME, 0, &time); }
    void SetTime(const SYSTEMTIME& time) { Send(DTM_SETSYSTEMTIME, GDT_VALID, &time); }
    void ResetTime();
};

class CONFIGBASE_API UCalendar : public UControl {
public:
    void GetDate(SYSTEMTIME& date) const { Send(MCM_GETCURSEL, 0, &date); }
    void SetDate(const SYSTEMTIME& date) { Send(MCM_SETCURSEL, 0, &date); }
    void ResetDate();
};

class CONFIGBASE_API UIPAddress : public UControl {
public:
    void SetFocus(int field) { Send(IPM_SETFOCUS, field); }
    void SetRange(int field, int low, int high) { Send(IPM_SETRANGE, field, MAKEIPRANGE(low, high)); }
    void Clear() { Send(IPM_CLEARADDRESS); }
    bool IsBlank() const { return Send(IPM_ISBLANK) != 0; }
    DWORD GetAddress() const;
    void SetAddress(DWORD address) { Send(IPM_SETADDRESS, 0, address); }
    OString GetAddressString() const;
    // Anything but four dotted numbers clears the field.
    void SetAddressString(const OString& text);
};
