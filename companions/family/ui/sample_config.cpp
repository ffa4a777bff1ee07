#include "family/ui/sample_config.h"

const PrtConfigDependencies& SampleConfigDependencies() {
    static const PrtConfigDependencies dependencies{.moduleDefaults = ByteWriter().Write(SampleConfig()).Take()};
    return dependencies;
}
