#include "pages/tools/information/report_values.h"

#include "core/base/exception.h"
#include "frame/module/component_versions.h"

OString FormatMemorySize(uint64_t bytes) {
    constexpr uint64_t kMegabyte = 1 << 20, kGigabyte = 1 << 30;
    const auto unitsOf = [&](uint64_t unit) { return (bytes + unit - 1) / unit; };
    if (bytes < kGigabyte)
        return OString() << unitsOf(kMegabyte) << " MB";
    const uint64_t halves = unitsOf(kGigabyte / 2);
    return OString() << halves / 2 << (halves % 2 ? ".5 GB" : " GB");
}

OString ShortHardwareId(OString id) {
    id.MakeLower();
    for (const OString bus : {"lptenum\\", "usbprint\\"}) {
        if (const int position = id.Find(bus); position >= 0)
            id.Delete(0, position + bus.GetLength());
    }
    return id;
}

OString TryGetComponentVersion(const OString& component) {
    return CompareComponentVersion(component, "0.0") >= 0 ? GetComponentVersion(component) : OString();
}
