#include "printticket/values/print_ticket_api.h"

namespace Corvane::PrintTicketLib {

HMODULE GetPrintTicketApiModule() {
    static const HMODULE api = LoadLibraryExW(L"prntvpt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return api;
}

}  // namespace Corvane::PrintTicketLib
