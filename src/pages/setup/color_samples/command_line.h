#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <string>
#include <string_view>
#include <vector>

// Which color samples to print, from a text such as "hsl -h15:2 -s10:2 -l10:2 255,0,255": a target color, and for its
// hue, saturation and luminance the size of a step and the number of steps in each direction.
class CONFIGBASE_API ColorSampleCommandLine {
public:
    // Throws for an empty text and for a faulty one. A text without "hsl" leaves the defaults.
    explicit ColorSampleCommandLine(const OString& text);

    void ResetToDefaults() { options = {}; }
    void Parse();

    COLORREF GetTargetColor() const { return options.target; }
    const OString& GetCommandText() const { return commandText; }
    int GetHueStep() const { return options.hueStep; }
    int GetHueSteps() const { return options.hueSteps; }
    int GetSaturationStep() const { return options.saturationStep; }
    int GetSaturationSteps() const { return options.saturationSteps; }
    int GetLuminanceStep() const { return options.luminanceStep; }
    int GetLuminanceSteps() const { return options.luminanceSteps; }

private:
    struct Options {
        COLORREF target = RGB(127, 127, 127);
        int hueStep = 15;
        int hueSteps = 2;
        int saturationStep = 10;
        int saturationSteps = 2;
        int luminanceStep = 10;
        int luminanceSteps = 1;
    };

    void ParseColorSampleCommandLine(std::string_view text);
    bool ParseHueOption(const std::string& text);
    bool ParseSaturationOption(const std::string& text);
    bool ParseLuminanceOption(const std::string& text);
    bool ParseTargetColor(const std::string& text);

    // Leaves `token` alone when there is none.
    static bool NextToken(std::string_view& cursor, std::string& token);
    static size_t SplitTokens(const std::string& text, char delimiter, std::vector<OString>& parts);
    static bool ParseStepOption(const std::string& text, int& step, int& steps, int maximumStep);
    static bool IsValidRgb(unsigned long red, unsigned long green, unsigned long blue);
    [[noreturn]] static void ThrowUsage(const std::string& message);

    OString commandText;
    Options options;
};
