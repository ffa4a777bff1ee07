/*
 * Runs the dialogs that add a legacy log and rename a log. VerifyOkay settles the name with the
 * user, and Apply then writes the definition under it without asking again.
 */
#include "pages/tools/logging/log_names.h"

#include "pages/tools/logging/logging_ids.h"

namespace {

constexpr int kLegacyDataOffset = 14;

}  // namespace

void ppLogging_AddLegacyLog::Init() {
    prtpage::Init();
    name.Bind(this, IDC_LOG_LEGACY_NAME);
    name.LimitText(Log::kLongestName);
    name.SetText("Log");
}

bool ppLogging_AddLegacyLog::VerifyOkay() {
    // The name's form is checked first; the question about replacing a log comes only for a valid
    // name.
    return CheckLogName(name.GetText(), IDC_LOG_LEGACY_NAME) && MayUseLogName(Log(registry), name.GetText());
}

void ppLogging_AddLegacyLog::Apply() {
    Log definition(registry);
    definition.SetLogName(name.GetText());
    definition.SetLogFormat(Log::kLegacyLinear);
    definition.SetDataOffset(kLegacyDataOffset);
    definition.SetPadName(true);
    definition.SetDisplayEmptyFields(false);
    definition.AddFieldsDefault();
    SaveLog(definition);
}

void ppLogging_LogRename::Init() {
    LogPage::Init();
    name.Bind(this, IDC_LOG_NAME);
    name.LimitText(Log::kLongestName);
    name.SetText(definition->GetLogName());
}

bool ppLogging_LogRename::VerifyOkay() {
    const OString newName = name.GetText();
    // An empty or unchanged name closes the dialog as if nothing was asked, and Apply returns
    // early for the same two cases.
    return newName.IsEmpty() || newName == definition->GetLogName() ||
           (CheckLogName(newName, IDC_LOG_NAME) && MayUseLogName(*definition, newName));
}

void ppLogging_LogRename::Apply() {
    const OString oldName = definition->GetLogName(), newName = name.GetText();
    if (newName.IsEmpty() || newName == oldName)
        return;
    // The new key is written before the old one is deleted, so a failed save leaves the old log in
    // the registry.
    definition->SetLogName(newName);
    // Names that differ only in case are those of one key.
    if (SaveLog(*definition) && !newName.EqualsNoCase(oldName))
        DeleteLog(oldName);
}
