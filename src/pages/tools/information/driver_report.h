#pragma once

#include "pages/tools/information/information.h"

#include <optional>

class PrinterInfo;
struct PortInfo;

// The report that a user sends to support: the driver, the computer and the printer model as they are now.
// Whatever can't be read is left out.
class ppVersion : public ppInformation {
public:
    DECLARE_PAGE(ppVersion)

private:
    // A name that is listed when the flags have its bit.
    struct FlagName {
        uint32_t flag;
        UStringResource name;
    };

    bool RefreshInformation() override;
    void AddTab(int titleId, int tabStop);
    void AddUnlessEmpty(const UStringResource& name, const OString& value);
    void AddOrElse(const UStringResource& name, const OString& value, int otherwiseId);
    void AddNumber(int nameId, long long number, int unitId = 0);
    OString NamesOf(uint32_t flags, std::initializer_list<FlagName> names, const OString& separator = ", ") const;

    // The driver and its files
    void AddVersionSection();
    bool ShowsBuildTag() const;
    void AddInstalledPrograms();
    void AddComponentVersions();
    void AddDriverFileVersions();
    void AddApplicationVersion();
    void AddPrinterSection();
    void AddPrinter(const PrinterInfo& printer);

    // The computer
    void AddSystemSection();
    void AddProcessor();
    void AddRegion();
    void AddDrives();
    void AddCommunicationSection();
    void AddMonitor(const PrinterInfo& printer, const OStringArray& answers);
    void AddUser();
    void AddPortSection();
    void AddPort(const PortInfo& port);
    void AddSerialSettings(const PortInfo& port);

    // The model
    void AddModelSection();
    void AddLines(uint16_t support);
    void AddBoxes(uint16_t support);
    void AddFeatures(uint16_t features);
    void AddSupported(int nameId, bool supported);
    void AddDriverSection();
    void AddStockSection();
    void AddTypeTables();
    void AddSymbology(int symbology, const UTSymbologyData& data);
    void AddSymbologyOptions(int symbology, const UTSymbologyData& data);
    void AddMatrixOptions(int symbology, const UTSymbologyData& data);
};
