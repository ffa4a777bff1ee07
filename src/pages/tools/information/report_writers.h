#pragma once

// A report as a file. Of a line's tags only those for bold leave a trace.

#include "core/base/ofile.h"
#include "ui/text_panel.h"

#include <span>

CONFIGBASE_API void WriteReportText(OCore::OStream& out, std::span<const TextPanel> report, unsigned codePage);
CONFIGBASE_API void WriteReportRichText(OCore::OStream& out, std::span<const TextPanel> report, unsigned codePage);
CONFIGBASE_API void WriteReportHtml(OCore::OStream& out, std::span<const TextPanel> report);
