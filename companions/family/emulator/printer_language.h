#pragma once

#include <string>

#include "family/emulator/emulated_printer.h"

// Carries out one line and gives the machine's answer. A line that is no command does nothing.
std::string RunCommand(const EmulatedPrinter& printer, const OString& line);
