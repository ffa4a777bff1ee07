#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/monitor/xpml_pipe.h"

// Stands in for the port monitor where a test needs replies that the real one wouldn't give, or wants to see the
// commands exactly as they were sent. It starts as a current monitor on a USB port that shares its configuration.
class ScriptedMonitor {
public:
    ScriptedMonitor();

    // Commands that contain `part` get this reply from now on; nothing makes the exchange fail. The latest rule wins,
    // and without one the reply is empty.
    void Answer(std::string part, std::optional<std::string> reply);
    // What the network policy's seven-part state request gets.
    void AnswerState(std::optional<std::string> reply) { Answer("name='Configuration Sharing'", std::move(reply)); }
    // The commands so far that contain `part`.
    std::vector<std::string> Commands(std::string_view part = {}) const;

private:
    std::optional<std::string> Reply(std::string_view command);

    mutable std::mutex lock;
    std::vector<std::pair<std::string, std::optional<std::string>>> rules;
    std::vector<std::string> commands;
    XpmlPipeServer server;
};
