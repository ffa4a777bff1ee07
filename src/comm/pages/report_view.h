#pragma once

#include "ui/dialog.h"
#include "ui/edit.h"

// A read-only rich edit that shows lines of a label and a value.
class ReportView : public UEdit {
public:
    void Clear() { lines.Empty(); }
    void Add(int labelId, const OString& value) { lines << GetString(labelId) << ":\t" << value << "\r\n"; }
    // Shows the lines that were added, unless they are showing already.
    void Display() {
        if (GetText() == lines)
            return;
        SetPlainText(lines);
        SetTabStops({kTabStop});
    }

protected:
    void OnBind() override {
        UEdit::OnBind();
        SetBackgroundColor(UColor::kPaleFace);
        SetLeftMargin(kMargin);
        SetTabStops({kTabStop});
    }

private:
    static constexpr int kTabStop = 80;
    static constexpr int kMargin = 2;

    OString lines;
};
