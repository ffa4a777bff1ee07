#pragma once

#include "controls/typed/drop_list.h"

// A hidden feature with one option, which is there to carry ScoredProperty elements through documents.
class CONFIGBASE_API CarrierFeature : public PrintPropertyControl_DropList {
public:
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void Initialize_Derived() override;
    // Called with the option as the writer's working node.
    virtual void ExportCargo(XmlWriter& writer, bool capabilities) = 0;
};
