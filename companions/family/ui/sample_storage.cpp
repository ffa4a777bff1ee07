// Where a sample printer keeps cached objects and files.

#include "comm/pages/files/file_manager_ids.h"
#include "core/printer/printer_model.h"
#include "family/emulator/emulated_cache.h"
#include "family/emulator/emulated_storage.h"
#include "family/ui/sample_ids.h"
#include "family/ui/sample_ui.h"
#include "frame/cache_parameters.h"
#include "frame/prtpage.h"

void SampleUI::GetCacheParameters(CacheParameters& parameters) const {
    parameters = {};
    parameters.maximumSize = GetModel()->Number("CacheSize");
    if (parameters.maximumSize == 0)
        return;
    parameters.graphicsMinimum = parameters.formatsMinimum = kFirstCacheNumber;
    parameters.graphicsMaximum = parameters.formatsMaximum = kLastCacheNumber;
    parameters.cacheLocationIds = {kCacheInRam, kCacheInFlash};
    parameters.cacheLocationNames = {GetString(IDS_SAMPLE_DISK_RAM), GetString(IDS_SAMPLE_DISK_FLASH)};
    parameters.storageLocationIds = {kCacheInRam};
    parameters.storageLocationNames = {GetString(IDS_SAMPLE_DISK_RAM)};
}

FileSystem* SampleUI::GetPrinterFileSystem() {
    if (!printerFileSystem) {
        printerFileSystem = std::make_unique<EmulatedStorage>(GetPrinterName(), [this](const OString& disk) {
            prtpage owner(this, GetActiveWindow());
            return owner.Message(owner.FormatString(IDS_SAMPLE_CONFIRM_FORMAT, {disk}), IDS_FILES_CAPTION,
                                 MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
        });
    }
    return printerFileSystem.get();
}
