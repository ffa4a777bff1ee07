/*
 * Takes the caller's names and rights as plain values, so later checks need no tokens.
 */
#include "monitor/port/caller_rights.h"

CallerRights CallerRights::Of(const PipeCaller& caller, const OString& printerName) {
    return {caller.GetUser().ToUTF8(), caller.GetSender().ToUTF8(), caller.May(PipeCaller::Right::kPrint, printerName),
            caller.May(PipeCaller::Right::kAdminister, printerName), caller.AccessLevel()};
}
