#pragma once

#include "core/base/ostring.h"
#include "support/api_redirect.h"

#include <vector>

// While it lives, the texts of the entries that any module of this process writes to the Windows event log, in their
// order. One at a time.
class LoggedEvents {
public:
    LoggedEvents();
    LoggedEvents(const LoggedEvents&) = delete;
    LoggedEvents& operator=(const LoggedEvents&) = delete;
    ~LoggedEvents();

    std::vector<OString> Containing(const OString& part) const;

private:
    ApiRedirect redirect;
};
