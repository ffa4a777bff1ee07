/*
 * Turns a text into the target color and step settings for color samples, and throws when the text
 * is faulty. The constructor keeps the text and parses it at once. Parse looks for the color space
 * name and passes on what follows it, and the token loop then gives each option's value to its own
 * parser. Options may come in any order, a later one overrides an earlier one, and what the text
 * does not name keeps its value.
 */
#include "pages/setup/color_samples/command_line.h"

#include "fonts/printer_exception.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::string_view kColorSpace = "hsl";
constexpr std::string_view kBlanks = " \t\n\v\f\r";
constexpr size_t kOptionLength = 2;

constexpr int kMaxHueStep = 90;
constexpr int kMaxLevelStep = 50;
// Five steps each way make at most 11 values per component, and so at most 11 * 11 * 11 = 1331
// samples.
constexpr int kMaxSteps = 5;

constexpr char kUsage[] =
    "\n\nCommand line format for hsl color space:\n"
    "   hsl <-h[HueStepSize:HueStepsInEachDirection]> <-s[SaturationStepSize:SaturationStepsInEachDirection]> "
    "<-l[LuminanceStepSize:LuminanceStepsInEachDirection]> r,g,b\n"
    "\nExample:\n"
    "  hsl -h15:2 -s10:2 -l10:2 255,0,255\n";

[[noreturn]] void Fail(const std::string& message) {
    throw PrinterException(message.c_str());
}

// Capping the count lets callers pass npos, or go past the end, and end up with an empty text;
// remove_prefix alone does not allow that.
void Skip(std::string_view& text, size_t count) {
    text.remove_prefix(std::min(count, text.size()));
}

}  // namespace

ColorSampleCommandLine::ColorSampleCommandLine(const OString& text) : commandText(text) {
    if (text.IsEmpty())
        ThrowUsage("");
    Parse();
}

void ColorSampleCommandLine::Parse() {
    std::string_view text = commandText.Narrow();
    if (const size_t start = text.find(kColorSpace); start != std::string_view::npos) {
        // Also skips the one character after the name, so "hsl -h15:2" leaves "-h15:2" and a bare
        // "hsl" leaves nothing.
        Skip(text, start + kColorSpace.size() + 1);
        ParseColorSampleCommandLine(text);
    }
}

void ColorSampleCommandLine::ParseColorSampleCommandLine(std::string_view text) {
    std::string token;
    // Blanks at the end of the text give an empty token, which ends the loop just as the end of
    // the text does.
    while (NextToken(text, token) && !token.empty()) {
        if (token == "-h") {
            if (!NextToken(text, token) || !ParseHueOption(token))
                Fail("Illegal -h (hue) parameter in command line: -h" + token);
        } else if (token == "-s") {
            // Alone among these, not a PrinterException; callers may tell it apart by that.
            if (!NextToken(text, token) || !ParseSaturationOption(token))
                throw std::runtime_error("Illegal -s (saturation) parameter in command line: -s" + token);
        } else if (token == "-l") {
            if (!NextToken(text, token) || !ParseLuminanceOption(token))
                Fail("Illegal -l (luminance) parameter in command line: -l" + token);
        } else if (token.front() == '-') {
            ThrowUsage("Unrecognized parameter option: " + token);
        } else if (!ParseTargetColor(token)) {
            Fail("Illegal target RGB value: " + token +
                 "\nExample legal RGB value: 255,0,255\nEach color component must be in the range [0:255]");
        }
    }
}

bool ColorSampleCommandLine::NextToken(std::string_view& cursor, std::string& token) {
    if (cursor.empty())
        return false;
    Skip(cursor, cursor.find_first_not_of(kBlanks));
    if (cursor == "-")
        return false;
    // An option is cut after two characters, so "-h15:2" gives "-h" and then "15:2", the same as
    // "-h 15:2". Other tokens run to the next blank or the end.
    token = cursor.substr(0, cursor.starts_with('-') ? kOptionLength : cursor.find_first_of(kBlanks));
    Skip(cursor, token.size());
    return true;
}

size_t ColorSampleCommandLine::SplitTokens(const std::string& text, char delimiter, std::vector<OString>& parts) {
    parts.clear();
    std::istringstream stream(text);
    // getline yields no empty part after a closing delimiter: "15:" has one part and fails as a
    // step option, while "15::2" has three.
    for (std::string part; std::getline(stream, part, delimiter);)
        parts.emplace_back(part);
    return parts.size();
}

// The step must lie from 1 to maximumStep and the number of steps from 0 to kMaxSteps. Parts after
// the second are ignored.
bool ColorSampleCommandLine::ParseStepOption(const std::string& text, int& step, int& steps, int maximumStep) {
    std::vector<OString> parts;
    if (SplitTokens(text, ':', parts) < 2)
        return false;
    const auto store = [](const OString& part, int& field, int minimum, int maximum) {
        const long value = part.ToLong();
        const bool valid = value >= minimum && value <= maximum;
        if (valid)
            field = value;
        return valid;
    };
    // Both halves are stored on their own, so a valid one is kept even when the other fails: the
    // hue option "95:2" returns false but sets the number of steps to 2.
    const bool stepIsValid = store(parts[0], step, 1, maximumStep);
    return store(parts[1], steps, 0, kMaxSteps) && stepIsValid;
}

bool ColorSampleCommandLine::ParseHueOption(const std::string& text) {
    return ParseStepOption(text, options.hueStep, options.hueSteps, kMaxHueStep);
}

bool ColorSampleCommandLine::ParseSaturationOption(const std::string& text) {
    return ParseStepOption(text, options.saturationStep, options.saturationSteps, kMaxLevelStep);
}

bool ColorSampleCommandLine::ParseLuminanceOption(const std::string& text) {
    return ParseStepOption(text, options.luminanceStep, options.luminanceSteps, kMaxLevelStep);
}

bool ColorSampleCommandLine::ParseTargetColor(const std::string& text) {
    std::vector<OString> parts;
    if (SplitTokens(text, ',', parts) < 3)
        return false;
    const long red = parts[0].ToLong(), green = parts[1].ToLong(), blue = parts[2].ToLong();
    // The check has to come before RGB, which keeps only the low byte of each component and would
    // turn 256 into 0.
    if (!IsValidRgb(red, green, blue))
        return false;
    options.target = RGB(red, green, blue);
    return true;
}

// The parameters are unsigned so that one comparison covers both ends: -1 arrives as a huge value
// and is rejected.
bool ColorSampleCommandLine::IsValidRgb(unsigned long red, unsigned long green, unsigned long blue) {
    return std::max({red, green, blue}) <= UCHAR_MAX;
}

void ColorSampleCommandLine::ThrowUsage(const std::string& message) {
    Fail(message + kUsage);
}
