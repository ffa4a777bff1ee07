/*
 * Redirects ReportEventW to a function that keeps the texts in one list for the process and passes
 * nothing on to the event log. A lock guards the list, because entries may come from several
 * threads.
 */
#include "support/logged_events.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex entriesLock;
std::vector<OString> entries;

// Only the first string is kept; an entry without strings counts as an empty text.
BOOL WINAPI Report(HANDLE, WORD, WORD, DWORD, PSID, WORD strings, DWORD, const wchar_t** texts, void*) {
    const std::scoped_lock guard(entriesLock);
    entries.emplace_back(strings > 0 && texts[0] ? texts[0] : L"");
    return TRUE;
}

}  // namespace

LoggedEvents::LoggedEvents() : redirect(L"advapi32.dll", "ReportEventW", Report) {
    const std::scoped_lock guard(entriesLock);
    entries.clear();
}

LoggedEvents::~LoggedEvents() {
    const std::scoped_lock guard(entriesLock);
    entries.clear();
}

std::vector<OString> LoggedEvents::Containing(const OString& part) const {
    const std::scoped_lock guard(entriesLock);
    std::vector<OString> found;
    std::ranges::copy_if(entries, std::back_inserter(found), [&](const OString& text) { return text.Contains(part); });
    return found;
}
