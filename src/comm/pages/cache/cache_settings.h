#pragma once

#include "core/printer/cache_records.h"
#include "frame/cache_parameters.h"
#include "frame/prtpage.h"
#include "ui/combo_box.h"

// How the driver uses the printer's object cache. The values live in the driver, which escapes read and write.
class ppCacheSettings : public prtpage {
public:
    DECLARE_PAGE(ppCacheSettings)

private:
    // The numbers under which objects of one kind are stored.
    struct RangeEdits {
        CacheSettingsRecord::Range& range;
        bool supported = false;
        UEdit lower = {};
        UEdit upper = {};
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    void Destroy() override;
    unsigned long GetCurrentCRC32() const override { return CRC32(&record, sizeof record); }
    const char* HelpTopic() override { return "/base/Cache_Settings.html"; }

    OString SharedWindowName() const { return ui->GetPrinterName() + ":ManageCache"; }
    void ReadRecord();
    void RestoreDefaults();
    void FillLocations(UComboBox_Data<unsigned long>& box, int labelId, const OTypedArray<long>& ids,
                       const OStringArray& names, bool (prtui::*accepts)(long), uint32_t& chosen);
    void ShowRange(RangeEdits& edits, std::initializer_list<int> labelIds);
    static void TakeRange(RangeEdits& edits, int changedId);

    CacheParameters parameters;
    CacheSettingsRecord record;
    bool recordRead = false;
    UEdit sizeEdit;
    UComboBox_Data<unsigned long> cacheLocations;
    UComboBox_Data<unsigned long> storageLocations;
    RangeEdits graphics{record.graphics};
    RangeEdits formats{record.formats};
};
