#include "pages/setup/options/passthrough.h"

#include "core/base/crc32.h"
#include "pages/setup/options/options_ids.h"

namespace {

constexpr char kStartKey[] = "Settings:Passthrough/Starting Escape Sequence";
constexpr char kEndKey[] = "Settings:Passthrough/Ending Escape Sequence";
constexpr char kEscapeTextKey[] = "Settings:Passthrough/Passthrough Escape Text";
constexpr char kTextOnlyKey[] = "Settings:Passthrough/Enable TextOnly Mode";
constexpr char kAddLineEndKey[] = "Settings:Passthrough/Add CR//LF";

}  // namespace

void ppPassthroughOptions::Init() {
    prtpage::Init();
    mode.Bind(this, {{IDC_PASSTHROUGH_OFF, kOff},
                     {IDC_PASSTHROUGH_TEXT_ONLY, kTextOnly},
                     {IDC_PASSTHROUGH_ESCAPE_TEXT, kEscapeText}});
    startEdit.Bind(this, IDC_PASSTHROUGH_START);
    endEdit.Bind(this, IDC_PASSTHROUGH_END);
    lineEndBox.Bind(this, IDC_PASSTHROUGH_ADD_LINE_END);

    start = registry.GetString(kStartKey, GetModel()->GetDefaultPassthroughStartingEscapeSequence());
    end = registry.GetString(kEndKey, GetModel()->GetDefaultPassthroughEndingEscapeSequence());
    escapeText = registry.GetBool(kEscapeTextKey);
    textOnly = registry.GetBool(kTextOnlyKey);
    addLineEnd = registry.GetBool(kAddLineEndKey);
    mode.SetCurSelData(textOnly ? kTextOnly : escapeText ? kEscapeText : kOff);
}

void ppPassthroughOptions::Refresh(bool full) {
    if (!modeChanged.Get() && !full)
        return;
    WM_Enable({IDC_PASSTHROUGH_START_LABEL, IDC_PASSTHROUGH_START, IDC_PASSTHROUGH_END_LABEL, IDC_PASSTHROUGH_END},
              escapeText);
    startEdit.SetText(escapeText ? start : OString());
    endEdit.SetText(escapeText ? end : OString());
    WM_Enable({IDC_PASSTHROUGH_OPTIONS_GROUP, IDC_PASSTHROUGH_ADD_LINE_END}, textOnly || escapeText);
    lineEndBox.SetCheck(addLineEnd && (textOnly || escapeText));
    DisableIfRestricted();
}

// The sequences are taken as they are typed, since Enter applies them without leaving the field.
bool ppPassthroughOptions::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (id == IDC_PASSTHROUGH_START && code == EN_CHANGE) {
        start = startEdit.GetText();
    } else if (id == IDC_PASSTHROUGH_END && code == EN_CHANGE) {
        end = endEdit.GetText();
    } else if (id == IDC_PASSTHROUGH_ADD_LINE_END && code == BN_CLICKED) {
        addLineEnd = lineEndBox.GetCheck();
    } else if (id >= IDC_PASSTHROUGH_OFF && id <= IDC_PASSTHROUGH_ESCAPE_TEXT && code == BN_CLICKED) {
        textOnly = mode.GetCurSelData() == kTextOnly;
        escapeText = mode.GetCurSelData() == kEscapeText;
        modeChanged.Set();
    } else {
        return kNoRefresh;
    }
    return kRefresh;
}

void ppPassthroughOptions::Apply() {
    registry.SetBool(kEscapeTextKey, escapeText);
    registry.SetBool(kTextOnlyKey, textOnly);
    registry.SetBool(kAddLineEndKey, addLineEnd);
    if (escapeText) {
        registry.SetString(kStartKey, start);
        registry.SetString(kEndKey, end);
    }
    prtpage::Apply();
}

unsigned long ppPassthroughOptions::GetCurrentCRC32() const {
    return CRC32Of(escapeText, textOnly, start, end, addLineEnd);
}
