// Small services for the pages: talking to the printer, and to the system about the printer.

#include "frame/cache_parameters.h"
#include "frame/prtui.h"

void prtui::GetCacheParameters(CacheParameters& parameters) const {
    parameters = {};
}
