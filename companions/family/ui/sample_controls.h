#pragma once

class PrintPropertyControlFactory;

// The family's own property controls. Each keeps its value in the DEVMODE's SampleConfig.
namespace SampleControls {

inline constexpr char kSpeed[] = "PrintSpeed";         // drop list, mm/s
inline constexpr char kDarkness[] = "Darkness";        // integer range
inline constexpr char kPrintMethod[] = "PrintMethod";  // radio
inline constexpr char kHeadBalance[] = "HeadBalance";  // decimal range
inline constexpr char kJobNote[] = "JobNote";          // text box

void Register(PrintPropertyControlFactory& factory);

}  // namespace SampleControls
