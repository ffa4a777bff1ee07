#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"

#include <array>

// Chooses the media sensor and its level, and calibrates with them. A driver's UI module supplies the template.
class CONFIGBASE_API ppSensorAdjustment : public prtpage {
public:
    DECLARE_PAGE(ppSensorAdjustment)

private:
    enum Sensor : WORD { kSeeThrough, kReflective, kSensorCount };

    struct Settings {
        WORD configSet = 1;
        WORD sensor = kSeeThrough;
        // In volts, as typed.
        std::array<OString, kSensorCount> levels;
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/SensorAdjustment.html"; }

    void ShowLevel();
    void TakeLevel();
    bool SendConfiguration(const OString& caption);
    void Send();

    UComboBox_Data<unsigned short> setList;
    UComboBox_Data<unsigned short> sensorList;
    UEdit level;
    Settings working;
    Settings stored;
};
