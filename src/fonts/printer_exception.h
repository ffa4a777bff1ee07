#pragma once

#include "configbase_api.h"
#include "core/base/exception.h"

// A job that could not be printed.
class CONFIGBASE_API PrinterException : public OStdException {
public:
    explicit PrinterException(const char* message) : OStdException(message) {}
};
