#pragma once

#include "controls/provider/print_ticket_ui_bridge.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_model.h"
#include "fonts/metrics/text_metrics.h"

#include <memory>
#include <optional>

// In both kinds the UI object is the caller's, and there is a bridge only when it could be initialised.

struct PrinterInstanceContext {
    OString printerName;
    prtui* ui = nullptr;
    PrinterHandle printer;
    bool opened = false;
    std::optional<PrintTicketUiBridge> bridge;
};

struct PrinterModelContext {
    std::unique_ptr<PrinterModel> model;
    prtui* ui = nullptr;
    std::optional<PrintTicketUiBridge> bridge;
    std::optional<TextMetricsCache> textMetrics;
};
