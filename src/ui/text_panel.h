#pragma once

#include "configbase_api.h"
#include "core/base/containers.h"
#include "core/base/ostring_array.h"

// One tab of a text report: its lines, and where the reader was when the tab was last left.
class CONFIGBASE_API TextPanel : public OStringArray {
public:
    static constexpr int kDefaultTabStop = 32;

    TextPanel() { tabStops.Add(kDefaultTabStop); }
    virtual ~TextPanel() = default;

    // A count below 1 keeps the present stops.
    void SetTabStops(int count, const int* stops) {
        if (count < 1)
            return;
        tabStops.RemoveAll();
        for (int i = 0; i < count; ++i)
            tabStops.Add(stops[i]);
    }

    OString title;
    OTypedArray<int> tabStops;
    int selectionStart = 0;
    int selectionEnd = 0;
    int scrollPosition = 0;
};
