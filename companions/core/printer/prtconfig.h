#pragma once

#include "core/base/byte_reader.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"
#include "core/core_api.h"
#include "core/printer/dither_settings.h"
#include "core/printer/halftone_settings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PrinterModel;

// What a driver's UI module adds to the private part of its DEVMODEs.
struct PrtConfigDependencies {
    std::uint16_t driverVersion = 0x0100;
    // The module's own settings as a new DEVMODE has them. They follow the prtconfig.
    ByteVector moduleDefaults;
};

// The last eight bytes of every DEVMODE of the driver family. A DEVMODE may be of any length, so the record may lie at
// any address: packed, it is read safely wherever it lies.
#pragma pack(push, 1)
struct endconfig_pt {
    static constexpr const char* kTag = "kkk";

    char tag[3];
    char prefix[3];
    std::uint16_t length;
};
#pragma pack(pop)
static_assert(sizeof(endconfig_pt) == 8 && alignof(endconfig_pt) == 1);

// The start of a DEVMODE's private block. The layout is a stored format.
struct CORE_API prtconfig {
    static constexpr int kUserCommandCount = 4;
    static constexpr int kUserCommandSize = 256;
    static constexpr int kPresetNameSize = 66;
    enum PageFlag : std::uint16_t { kRotate180 = 0x01, kMirror = 0x02, kNegative = 0x04 };
    enum DriverFlag : std::uint16_t { kDeviceDrawsPaths = 0x01, kLineSubstitution = 0x10 };

    char user[kUserCommandCount][kUserCommandSize] = {};
    std::uint16_t moduleDataSize = 0;
    // Which model wrote the DEVMODE, as ModelTag gives it, since every model of a family may share one prefix; 0 in
    // one of an older driver, which every model of its prefix takes.
    std::uint16_t modelTag = 0;
    std::uint16_t pageFlags = 0;
    std::uint16_t driverFlags = 0;
    std::uint32_t lineSubstitutionLength = 0;  // microns
    DitherSettings dither;
    wchar_t presetName[kPresetNameSize] = {};
    HalftoneSettings halftone;

    // Null for a DEVMODE of another driver, and for one whose sizes contradict each other.
    static const endconfig_pt* get_tail(const DEVMODEW* devMode);
    static prtconfig* get_cfg(DEVMODEW* devMode);
    static const prtconfig* get_cfg(const DEVMODEW* devMode);
    // A model's tag: never 0.
    static std::uint16_t ModelTag(const OString& modelName);
    // Whether a DEVMODE of the tag is the model's own, or of a model that its description names as sharing its
    // settings, or of an older driver.
    static bool TakesModelTag(std::uint16_t tag, const PrinterModel& model);
    // As get_cfg, but also null when the DEVMODE belongs to a model with another prefix, or to another model whose
    // settings the model doesn't take.
    static prtconfig* get_cfg(DEVMODEW* devMode, const PrinterModel* model);
    static const prtconfig* get_cfg(const DEVMODEW* devMode, const PrinterModel* model);

    OString get_user(int index) const;
    void set_user(const OString& text, int index);

    bool HasPageFlag(PageFlag flag) const { return (pageFlags & flag) != 0; }
    void SetPageFlag(PageFlag flag, bool on) { pageFlags = on ? pageFlags | flag : pageFlags & ~flag; }
    bool DeviceDrawPaths() const { return (driverFlags & kDeviceDrawsPaths) != 0; }
    bool GetLineSubstitution() const { return (driverFlags & kLineSubstitution) != 0; }
    void SetLineSubstitution(bool on) {
        driverFlags = on ? driverFlags | kLineSubstitution : driverFlags & ~kLineSubstitution;
    }

    // The UI module's own settings, for a configuration that came from get_cfg; null when the DEVMODE has none.
    template <typename T>
    T* ModuleData() {
        return moduleDataSize >= sizeof(T) ? reinterpret_cast<T*>(this + 1) : nullptr;
    }
    template <typename T>
    const T* ModuleData() const {
        return const_cast<prtconfig*>(this)->ModuleData<T>();
    }

    // Brings every field into the range that the model allows.
    void Validate(const PrinterModel* model);
};
static_assert(offsetof(prtconfig, pageFlags) == 1028 && offsetof(prtconfig, dither) == 1036);
static_assert(sizeof(prtconfig) == 1224);
