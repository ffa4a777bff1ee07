#include "support/scripted_monitor.h"

#include <ranges>

ScriptedMonitor::ScriptedMonitor()
    : server(
          [this](const PipeCaller&, const OString&, std::string_view command, ULONGLONG) { return Reply(command); }) {
    AnswerState("7.0.1;8.1;1;1;USB;1;0");
}

void ScriptedMonitor::Answer(std::string part, std::optional<std::string> reply) {
    const std::scoped_lock guard(lock);
    rules.emplace_back(std::move(part), std::move(reply));
}

std::vector<std::string> ScriptedMonitor::Commands(std::string_view part) const {
    const std::scoped_lock guard(lock);
    std::vector<std::string> matching = commands;
    std::erase_if(matching, [&](const std::string& command) { return command.find(part) == std::string::npos; });
    return matching;
}

std::optional<std::string> ScriptedMonitor::Reply(std::string_view command) {
    const std::scoped_lock guard(lock);
    commands.emplace_back(command);
    for (const auto& [part, reply] : rules | std::views::reverse) {
        if (command.find(part) != std::string_view::npos)
            return reply;
    }
    return "";
}
