#pragma once

#include "core/base/win32.h"
#include "printticket/xml/xml_string.h"

#include <span>
#include <vector>

struct endconfig_pt;

namespace Corvane::PrintTicketLib {

// An owned copy of a DEVMODE with its private part.
class CONFIGBASE_API DevmodeWrapper {
public:
    DevmodeWrapper() = default;
    DevmodeWrapper(const DevmodeWrapper&) = default;
    explicit DevmodeWrapper(const DEVMODEW* devmode) { SetDevmode(devmode); }
    virtual ~DevmodeWrapper() = default;
    virtual DevmodeWrapper& operator=(const DevmodeWrapper& other);

    // Whether bytes from outside hold all of the DEVMODE that they claim to be.
    static bool IsWholeDevmode(const void* bytes, size_t size);

    void Clear() { storage.clear(); }
    void SetDevmode(const DEVMODEW* devmode);
    // Null when empty. Every public field may be touched, however short the DEVMODE is.
    DEVMODEW* GetDevmode() { return const_cast<DEVMODEW*>(GetConstDevmode()); }
    const DEVMODEW* GetConstDevmode() const;
    int GetSize() const;
    // The caller frees the copy with operator delete.
    void MakeCopy(DEVMODEW** copy) const;

    // The driver's private block; null or empty unless a tail record places it wholly inside the private part.
    void* GetExtendedData();
    std::span<const unsigned char> GetExtendedBytes() const;
    XmlString GetHexString() const;

protected:
    static const endconfig_pt* get_tail(const DEVMODEW* devmode);

private:
    std::vector<unsigned char> storage;
};

}  // namespace Corvane::PrintTicketLib
