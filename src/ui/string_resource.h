#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"

class UDialog;

// A text given literally or by string id. An id is looked up through a dialog when the text is first needed.
class CONFIGBASE_API UStringResource {
public:
    UStringResource(int id) : id(id) {}
    UStringResource(const char* text) : text(text) {}
    UStringResource(const wchar_t* text) : text(text) {}
    UStringResource(const OString& text) : text(text) {}

    const OString& Load(const UDialog* dialog) const;
    const OString& GetString() const { return text; }
    operator char*() const { return const_cast<char*>(static_cast<const char*>(text)); }
    operator wchar_t*() const { return const_cast<wchar_t*>(text.c_str()); }

private:
    mutable OString text;
    int id = 0;
};
