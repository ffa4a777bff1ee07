// The family's configuration module as the print system, a client's ticket processor and the driver access layer
// reach it.
#include "family/ui/sheet_exports.h"

#include "family/ui/sample_ui.h"
#include "frame/module/module_exports.h"

CORVANE_MODULE_EXPORTS(SampleUI);
