#pragma once

#include "core/base/byte_reader.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"
#include "core/core_api.h"
#include "core/printer/prtconfig.h"

#include <cstddef>
#include <span>
#include <vector>

class PrinterModel;
class Stock;

// The length of a DEVMODE with its private part; 0 for null.
inline std::size_t DevModeSize(const DEVMODEW* devMode) {
    return devMode ? std::size_t{devMode->dmSize} + devMode->dmDriverExtra : 0;
}

inline ByteSpan DevModeBytes(const DEVMODEW* devMode) {
    return {reinterpret_cast<const unsigned char*>(devMode), DevModeSize(devMode)};
}

// Outside bytes as a DEVMODE; null when they are fewer than the DEVMODE's own sizes claim, or are misaligned.
CORE_API const DEVMODEW* AsDevMode(ByteSpan bytes);

// A DEVMODE of the driver: either a view of somebody's buffer or a value of its own. A copy is always a value, and
// assigning to a view writes into the buffer. Without a DEVMODE, getters answer 0 and setters do nothing.
class CORE_API DevMode {
public:
    enum Orientation : int { kPortrait, kLandscape, kPortrait180, kLandscape180 };

    DevMode() = default;
    explicit DevMode(const PrtConfigDependencies& dependencies) : dependencies(&dependencies) {}
    DevMode(const PrtConfigDependencies& dependencies, DEVMODEW* buffer) : dependencies(&dependencies), view(buffer) {}
    DevMode(const DevMode& other);
    DevMode& operator=(const DevMode& other);

    // Equal settings: the printer's name and the preset's name don't count.
    bool operator==(const DevMode& other) const;

    void SetPrtConfigDependencies(const PrtConfigDependencies& value) { dependencies = &value; }
    void SetDevMode(DEVMODEW* buffer);
    void CreateCopy(const DEVMODEW* source);
    void CreateDefault(const PrinterModel* model);
    // A value with the settings of another printer, or of another version of the driver.
    void Adopt(const DEVMODEW& source, const PrinterModel& model);
    // Like CreateDefault, but a view stays one. Its buffer must have the default size.
    void Reset(const PrinterModel* model);

    DEVMODEW* GetDevMode();
    const DEVMODEW* GetDevMode() const;
    int GetDevModeSize() const { return static_cast<int>(DevModeSize(GetDevMode())); }
    prtconfig* GetConfig() { return prtconfig::get_cfg(GetDevMode()); }
    const prtconfig* GetConfig() const { return prtconfig::get_cfg(GetDevMode()); }

    static int GetDefaultDevModeSize(const PrtConfigDependencies& dependencies);
    // Whether the DEVMODE has this driver's layout.
    static bool IsValid(const PrtConfigDependencies& dependencies, const DEVMODEW* devMode);

    // Takes the fields that the source marks as set, and its private part when that is of this model; then validates.
    void Merge(const DEVMODEW* source, const PrinterModel* model);
    // Takes only what belongs to one document: the paper, the orientation and the copies.
    void MergeDocumentSettings(const DEVMODEW* source, const PrinterModel* model);
    // Merges into an application's buffer, which keeps its size.
    static void MergeDevMode(const PrtConfigDependencies& dependencies, DEVMODEW* target, const DEVMODEW* source,
                             const PrinterModel* model);

    int GetOrientation() const;
    void SetOrientation(int orientation);
    bool GetMirror() const { return HasPageFlag(prtconfig::kMirror); }
    void SetMirror(bool mirror) { SetPageFlag(prtconfig::kMirror, mirror); }
    bool GetNegative() const { return HasPageFlag(prtconfig::kNegative); }
    void SetNegative(bool negative) { SetPageFlag(prtconfig::kNegative, negative); }
    int GetCopies() const;
    void SetCopies(int copies);
    int GetColor() const;
    void SetColor(int color);
    int GetDuplex() const;
    void SetDuplex(int duplex);
    int GetICMMethod() const;
    void SetICMMethod(int method);
    int GetICMIntent() const;
    void SetICMIntent(int intent);

    // A resolution's id has the horizontal dots per inch in its low word and the vertical in its high word.
    unsigned long GetResolutionID() const;
    void SetResolutionID(unsigned long id) { SetResolution(LOWORD(id), HIWORD(id)); }
    void SetResolution(int x, int y);

    // Paper sizes are in tenths of a millimetre, and the width includes the liner beside the label.
    int GetPaperSize() const;
    void SetPaperSize(int stockId);
    int GetPaperWidth() const;
    void SetPaperWidth(long width);
    int GetPaperLength() const;
    void SetPaperLength(long length);
    void SetFormName(const OString& name);
    void SetStock(const Stock& stock);

    OString GetPresetName() const;
    void SetPresetName(const OString& name);

private:
    bool HasPageFlag(prtconfig::PageFlag flag) const;
    void SetPageFlag(prtconfig::PageFlag flag, bool on);
    void Validate(const PrinterModel& model);

    const PrtConfigDependencies* dependencies = nullptr;
    DEVMODEW* view = nullptr;
    ByteVector value;
};

inline constexpr long kMicronsPerPaperUnit = 100;
inline constexpr int kPaperUnitsPerInch = 254;
