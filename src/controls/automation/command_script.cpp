/*
 * Runs a script of XML commands against a printer's UI object and builds an XML answer from their
 * outcomes. The whole script is parsed before the first command executes, and each known command
 * becomes an action object that points into the parsed document, so the document must outlive the
 * actions. The actions then run in order, and one that returns failure is reported without
 * stopping the next. The one action here configures status monitoring: it loads the stored
 * settings, lays the script's values over them, saves them and then updates the status monitor.
 */
#include "controls/automation/command_script.h"

#include "controls/automation/monitoring_mode.h"
#include "core/printer/driver_settings.h"
#include "core/printer/setting_values.h"
#include "core/registry/value_baseline.h"
#include "frame/prtui.h"
#include "printticket/xml/guarded_parse.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

using namespace VisabiltyOptionEnumNS;

namespace {

class CommandAction {
public:
    CommandAction(TiXmlElement* command, std::string name) : command(command), name(std::move(name)) {}
    virtual ~CommandAction() = default;

    virtual bool Execute(prtui& ui, unsigned long flags) = 0;
    // The name goes into the XML unescaped, which works because CreateCommandAction lets through
    // one fixed name without special characters.
    void WriteResponse(std::string& response, bool succeeded) const {
        response +=
            "<CommandResponse Action=\"" + name + "\" Succeeded=" + (succeeded ? "\"True\"" : "\"False\"") + " />";
    }

protected:
    // A handle may hold null, so a path through a missing group simply ends in null and needs no
    // check at each step.
    TiXmlHandle command;

private:
    std::string name;
};

class CAConfigureStatusMonitoring : public CommandAction {
public:
    using CommandAction::CommandAction;

    bool Execute(prtui& ui, unsigned long) override {
        if (!ui.Permits(UserRight::kSharedSettings))
            return false;
        PrinterRegistry registry;
        registry.init(ui.GetPrinterName(), ui.GetRegistry());
        DriverSettings settings;
        // The command writes the values that it sets, each against what is stored now under the printer's lock: what
        // others stored stays, and a value that another writer changed since the load keeps theirs and fails it.
        bool changedElsewhere = false;
        {
            // Declared ahead of the scope that points to it, so it is destroyed after the scope.
            // Both the load and the save have to run inside that scope for stored values to be
            // compared with those loaded.
            ValueBaseline read;
            read.Reset(ui.GetPrinterName());
            read.SetTold([&](const OString&, const std::wstring&) { changedElsewhere = true; });
            const ValueBaseline::Scope scope(&read);
            settings.Load(registry);
            // The script is read in full before the save, so a bad number stores nothing, even
            // when values ahead of it were already set in this local object.
            if (!ReadSettings(settings) || !settings.Save(registry))
                return false;
        }
        if (changedElsewhere)
            return false;

        // ShowWindow isn't among the settings that ReadSettings takes; it goes straight to the
        // status monitor. Without it the window stays as it is, "True" in any letter case shows
        // it, and other text hides it.
        const char* const showWindow = TextOf("DisplayOptions", "ShowWindow");
        ui.StatusMonitor_UpdateFromSettings(registry, &settings,
                                            !showWindow          ? kUnchanged
                                            : IsTrue(showWindow) ? kVisible
                                                                 : kHidden);
        return true;
    }

private:
    // One table row, tying an element of the script to the setter for its value. The group is the
    // command's child, and the element is the group's.
    template <class Value>
    struct Setting {
        const char* group;
        const char* element;
        void (DriverSettings::*set)(Value);
        const char* name = nullptr;  // the stored value's, whose range a script's number must lie in
    };

    static bool IsTrue(const char* text) { return OString(text).EqualsNoCase("True"); }
    // A whole number of milliseconds, "750" or "750ms", and nothing else.
    static std::optional<long> NumberOf(const char* text) {
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an older error would make a good
        // number look bad.
        errno = 0;
        const long number = std::strtol(text, &end, 10);
        if (end == text || errno != 0)
            return std::nullopt;
        // What follows the digits decides: "750 ms" leaves "ms" and passes, while "7.5" leaves
        // ".5" and gives no number.
        const OString unit = OString(end).Trim();
        return unit.IsEmpty() || unit.EqualsNoCase("ms") ? std::optional(number) : std::nullopt;
    }

    // Null for an element that is absent or empty.
    static const char* TextOf(TiXmlHandle element) {
        return element.ToElement() ? element.ToElement()->GetText() : nullptr;
    }
    const char* TextOf(const char* group, const char* element) const {
        return TextOf(command.FirstChildElement(group).FirstChildElement(element));
    }

    // False, and nothing taken, when a number is none or lies outside the range that an import and the pages keep.
    bool ReadSettings(DriverSettings& settings) const {
        const Setting<bool> switches[] = {
            {"DisplayOptions", "AdvancedStatusComment", &DriverSettings::SetAdvancedStatusComment},
            {"DisplayOptions", "ShowWindowOnError", &DriverSettings::SetMonitorDisplayShowOnError},
            {"DisplayOptions", "ShowIcon", &DriverSettings::SetMonitorDisplayShowIcon},
            {"Verification", "VerifyJobComplete", &DriverSettings::SetVerifyJobComplete},
            {"Verification", "VerifyPageComplete", &DriverSettings::SetVerifyPageComplete},
        };
        const Setting<long> times[] = {
            {"Timeouts", "SendTimeout", &DriverSettings::SetSendTimeout, "Send Timeout"},
            {"Timeouts", "ResponseTimeout", &DriverSettings::SetResponseTimeout, "Response Timeout"},
            {"PollingInterval", "DuringJobs", &DriverSettings::SetActivePollingInterval, "Active Polling Interval"},
            {"PollingInterval", "WhenIdle", &DriverSettings::SetIdlePollingInterval, "Idle Polling Interval"},
        };

        const OString modeName = TextOf(command.FirstChildElement("MonitoringMode"));
        for (int mode = 0; mode < std::ssize(kMonitoringModeNames); ++mode) {
            // The place in the array is the mode's number, so "continuous" sets 2. A name that
            // matches none leaves the loaded mode alone.
            if (modeName.EqualsNoCase(kMonitoringModeNames[mode]))
                settings.SetStatusMonitoringMode(mode);
        }
        for (const auto& [group, element, set, name] : switches) {
            // An element that is absent or empty keeps the loaded value. Text other than "True",
            // such as "1", switches the setting off.
            if (const char* text = TextOf(group, element))
                (settings.*set)(IsTrue(text));
        }
        for (const auto& [group, element, set, name] : times) {
            const char* text = TextOf(group, element);
            if (!text)
                continue;
            const std::optional<long> number = NumberOf(text);
            // The range is looked up by the stored value's name, so each time has its own limits.
            // The first bad number ends the reading, and the caller then skips the save.
            if (!number || !SettingValueOf("Settings:", "Status", name).Allows(*number))
                return false;
            (settings.*set)(*number);
        }
        return true;
    }
};

std::unique_ptr<CommandAction> CreateCommandAction(TiXmlElement* command) {
    // Attribute gives null when there is no such attribute, which must be tested before the
    // string_view is made. The match is case-sensitive. A null result makes the caller pass the
    // command over, so it gets no response either.
    const char* const action = command->Attribute("Action");
    if (action && std::string_view(action) == "ConfigureStatusMonitoring")
        return std::make_unique<CAConfigureStatusMonitoring>(command, action);
    return nullptr;
}

// The actions point into the document.
std::vector<std::unique_ptr<CommandAction>> ParseCommandScript(ByteSpan script, TiXmlDocument& document) {
    std::vector<std::unique_ptr<CommandAction>> actions;
    if (!Corvane::PrintTicketLib::ParseGuardedXml(document, std::string(AsText(script))))
        return actions;
    // A root or first command that is missing gives null here, and the loop doesn't run.
    TiXmlElement* command =
        TiXmlHandle(&document).FirstChildElement("CommandScript").FirstChildElement("Command").ToElement();
    for (; command; command = command->NextSiblingElement("Command")) {
        if (auto action = CreateCommandAction(command))
            actions.push_back(std::move(action));
    }
    return actions;
}

}  // namespace

CommandScriptResult RunCommandScript(prtui& ui, ByteSpan script, unsigned long flags) {
    // Begun before the parse, so a script without known commands still gets a complete, empty
    // answer and a count of 0.
    CommandScriptResult result{.response = R"(<?xml version="1.0" encoding="utf-8" ?><CommandResponseScript>)"};
    TiXmlDocument document;
    for (const auto& action : ParseCommandScript(script, document)) {
        const bool succeeded = action->Execute(ui, flags);
        // A bool adds 1 or 0: three commands with one failure give a count of 2 and three
        // responses.
        result.succeeded += succeeded;
        action->WriteResponse(result.response, succeeded);
    }
    result.response += "</CommandResponseScript>";
    return result;
}
