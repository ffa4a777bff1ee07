#include "ui/string_resource.h"

#include "ui/dialog.h"

const OString& UStringResource::Load(const UDialog* dialog) const {
    if (id != 0 && text.IsEmpty() && dialog)
        text = dialog->GetString(id);
    return text;
}
