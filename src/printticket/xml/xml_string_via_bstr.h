#pragma once

#include "core/base/win32.h"
#include "printticket/xml/xml_string.h"

#include <utility>

namespace Corvane::PrintTicketLib {

// Receives a BSTR from a COM call and frees it.
class XmlStringViaBSTR {
public:
    XmlStringViaBSTR() = default;
    XmlStringViaBSTR(const XmlStringViaBSTR&) = delete;
    XmlStringViaBSTR& operator=(const XmlStringViaBSTR&) = delete;
    ~XmlStringViaBSTR() { ClearBSTR(); }

    BSTR* GetBSTR() {
        ClearBSTR();
        return &value;
    }

    // Hands the text over: a second call gives an empty string.
    XmlString GetXmlString() {
        XmlString text(value);
        ClearBSTR();
        return text;
    }

    void ClearBSTR() { SysFreeString(std::exchange(value, nullptr)); }

private:
    BSTR value = nullptr;
};

}  // namespace Corvane::PrintTicketLib
