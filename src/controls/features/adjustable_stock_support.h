#pragma once

#include "controls/typed/text_box.h"

// A hidden, read-only parameter: "Width" when the printer can adjust the width of its stock, else "None".
class CONFIGBASE_API PropertyControl_AdjustableStockSupport : public PrintPropertyControl_TextBox {
public:
    void ImportXml_Derived(XmlReader&) override {}
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
};
