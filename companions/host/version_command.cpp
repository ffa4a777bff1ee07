#include "host/commands.h"

void ShowVersion(const Invocation&) {}
