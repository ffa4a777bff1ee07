/*
 * Hands the factory a creation function for each standard control, so a new standard control needs
 * one more call here. The sequence of calls is part of the behaviour: PrintTicketDriverInterface
 * walks the factory's property list to import, convert and export, so moving a call can change
 * which control takes its value from a ticket first.
 */
#include "controls/features/standard_controls.h"

#include "controls/base/control_factory.h"
#include "controls/features/adjustable_stock_support.h"
#include "controls/features/common_value_definitions.h"
#include "controls/features/copies.h"
#include "controls/features/effects.h"
#include "controls/features/offsets.h"
#include "controls/features/page_imageable_size.h"
#include "controls/features/page_media_size.h"
#include "controls/features/page_orientation.h"
#include "controls/features/page_output_color.h"
#include "controls/features/page_resolution.h"
#include "controls/features/ticket_properties.h"

void RegisterStandardControls(PrintPropertyControlFactory& factory) {
    // The media size comes first: the resolution and the offsets start from its stock.
    factory.RegisterControl(CreateControl<PropertyControl_PageMediaSize>);
    factory.RegisterControl(CreateControl<PropertyControl_PageOrientation>);
    factory.RegisterControl(CreateControl<PropertyControl_PageResolution>);
    factory.RegisterControl(CreateControl<PropertyControl_PageOutputColor>);
    factory.RegisterControl(CreateControl<PropertyControl_CopiesAllDocuments>);
    factory.RegisterControl(CreateControl<PropertyControl_PageImageableSize>);
    factory.RegisterControl(CreateControl<PropertyControl_MirrorEffect>);
    factory.RegisterControl(CreateControl<PropertyControl_NegativeEffect>);
    factory.RegisterControl(CreateControl<PropertyControl_Dithering>);
    factory.RegisterControl(CreateControl<PropertyControl_AdjustableStockSupport>);
    factory.RegisterControl(CreateControl<PropertyControl_HorizontalOffset>);
    factory.RegisterControl(CreateControl<PropertyControl_VerticalOffset>);
    factory.RegisterControl(CreateControl<PropertyControl_TicketProperties>);
    // Importing common values sets other controls, so their carrier is registered behind those
    // controls. Placed earlier, a control's own element could overwrite what the common value had
    // set.
    factory.RegisterControl(CreateControl<PropertyControl_CommonValueDefinitions>);
}
