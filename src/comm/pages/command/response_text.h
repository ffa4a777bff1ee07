#pragma once

#include "configbase_api.h"
#include "core/base/byte_reader.h"

enum class ResponseView { Text, Utf8, Dump };

// A printer's answer made readable. What can't be shown becomes a bullet.
CONFIGBASE_API OString FormatResponse(ByteSpan bytes, ResponseView view);
