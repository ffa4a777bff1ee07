#pragma once

#include "core/base/handles.h"

#include <prntvpt.h>

namespace Corvane::PrintTicketLib {

// One function of the system's Print Ticket API. It is bound on first use, because the library is mostly loaded into
// processes that never ask for it.
template <typename Signature>
class PrintTicketFunction;

HMODULE GetPrintTicketApiModule();

template <typename... Arguments>
class PrintTicketFunction<HRESULT(Arguments...)> {
public:
    explicit constexpr PrintTicketFunction(const char* name) : name(name) {}

    HRESULT operator()(Arguments... arguments) const {
        const auto function = GetProcedure<HRESULT (*)(Arguments...)>(GetPrintTicketApiModule(), name);
        return function ? function(arguments...) : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }

private:
    const char* name;
};

namespace PrintTicketApi {
inline constexpr PrintTicketFunction<decltype(PTOpenProvider)> OpenProvider("PTOpenProvider");
inline constexpr PrintTicketFunction<decltype(PTOpenProviderEx)> OpenProviderEx("PTOpenProviderEx");
inline constexpr PrintTicketFunction<decltype(PTCloseProvider)> CloseProvider("PTCloseProvider");
inline constexpr PrintTicketFunction<decltype(PTReleaseMemory)> ReleaseMemory("PTReleaseMemory");
inline constexpr PrintTicketFunction<decltype(PTGetPrintCapabilities)> GetPrintCapabilities("PTGetPrintCapabilities");
inline constexpr PrintTicketFunction<decltype(PTMergeAndValidatePrintTicket)> MergeAndValidate(
    "PTMergeAndValidatePrintTicket");
inline constexpr PrintTicketFunction<decltype(PTConvertPrintTicketToDevMode)> TicketToDevmode(
    "PTConvertPrintTicketToDevMode");
inline constexpr PrintTicketFunction<decltype(PTConvertDevModeToPrintTicket)> DevmodeToTicket(
    "PTConvertDevModeToPrintTicket");
}  // namespace PrintTicketApi

}  // namespace Corvane::PrintTicketLib
