// The printing position. These are settings of the printer, kept in the registry and not in a DEVMODE.
#pragma once

#include "controls/typed/measurement_box.h"
#include "core/base/geometry.h"

class OffsetControl : public PrintPropertyControl_MeasurementBox {
public:
    using PrintPropertyControl::Commit;
    // Stores the offset, also while commits are disabled. The form with a type never does.
    void Commit() override;

protected:
    explicit OffsetControl(const wchar_t* setting) : setting(setting) {}

    // The offset may move the image by `limit` microns either way.
    void LoadOffset(long defaultOffset, long limit);
    // Empty when the factory has no media size control.
    OSize GetSelectedStockSize();

private:
    const wchar_t* setting;
};

class PropertyControl_HorizontalOffset : public OffsetControl {
public:
    PropertyControl_HorizontalOffset() : OffsetControl(L"Settings:Horizontal Offset") {}

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
};

class PropertyControl_VerticalOffset : public OffsetControl {
public:
    PropertyControl_VerticalOffset() : OffsetControl(L"Settings:Vertical Offset") {}

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
};
