#include "core/printer/devmode.h"

#include "core/media/stock_list.h"
#include "core/printer/printer_model.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr short kFullScale = 100;

constexpr DWORD kDefaultLineSubstitutionLength = 2540;
constexpr DWORD kPaperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
constexpr DWORD kDocumentFields = kPaperFields | DM_ORIENTATION | DM_COPIES | DM_COLLATE;
constexpr DWORD kAllFields = ~DWORD{};

struct PublicField {
    DWORD flag;
    size_t offset, size;
};

#define FIELD(flag, member) \
    { flag, offsetof(DEVMODEW, member), sizeof(DEVMODEW::member) }
constexpr PublicField kPublicFields[] = {
    FIELD(DM_ORIENTATION, dmOrientation),
    FIELD(DM_PAPERSIZE, dmPaperSize),
    FIELD(DM_PAPERLENGTH, dmPaperLength),
    FIELD(DM_PAPERWIDTH, dmPaperWidth),
    FIELD(DM_COPIES, dmCopies),
    FIELD(DM_PRINTQUALITY, dmPrintQuality),
    FIELD(DM_COLOR, dmColor),
    FIELD(DM_DUPLEX, dmDuplex),
    FIELD(DM_YRESOLUTION, dmYResolution),
    FIELD(DM_COLLATE, dmCollate),
    FIELD(DM_FORMNAME, dmFormName),
    FIELD(DM_BITSPERPEL, dmBitsPerPel),
    FIELD(DM_ICMMETHOD, dmICMMethod),
    FIELD(DM_ICMINTENT, dmICMIntent),
    FIELD(DM_DITHERTYPE, dmDitherType),
};
#undef FIELD

// Either DEVMODE may be an old, short one: only the fields that both hold are touched.
void CopyPublicFields(DEVMODEW& target, const DEVMODEW& source, DWORD wanted) {
    const size_t common = std::min(target.dmSize, source.dmSize);
    for (const PublicField& field : kPublicFields) {
        if (field.offset + field.size > common || !(source.dmFields & wanted & field.flag))
            continue;
        std::memmove(reinterpret_cast<char*>(&target) + field.offset,
                     reinterpret_cast<const char*>(&source) + field.offset, field.size);
        target.dmFields |= field.flag;
    }
}

void CopyConfig(prtconfig& target, const prtconfig& source) {
    const auto ownSize = target.moduleDataSize;
    const auto ownTag = target.modelTag;
    std::memmove(&target, &source, sizeof(prtconfig) + std::min(ownSize, source.moduleDataSize));
    target.moduleDataSize = ownSize;
    target.modelTag = ownTag;
}

template <size_t Size>
void SetText(wchar_t (&field)[Size], const OString& text) {
    std::ranges::fill(field, L'\0');
    text.View().copy(field, Size - 1);
}

template <typename Field>
int GetField(const DEVMODEW* devMode, Field DEVMODEW::*field) {
    return devMode ? devMode->*field : 0;
}

template <typename Field>
void SetField(DEVMODEW* devMode, Field DEVMODEW::*field, DWORD flag, long value) {
    if (!devMode)
        return;
    devMode->*field = static_cast<Field>(std::clamp<long>(value, 0, SHRT_MAX));
    devMode->dmFields |= flag;
}

// An empty DEVMODE with the driver's layout.
ByteVector LayOut(const PrtConfigDependencies& dependencies, const PrinterModel& model) {
    const int size = DevMode::GetDefaultDevModeSize(dependencies);
    DEVMODEW head{};
    SetText(head.dmDeviceName, model.GetPrinterName());
    head.dmSpecVersion = DM_SPECVERSION;
    head.dmDriverVersion = dependencies.driverVersion;
    head.dmSize = sizeof head;
    head.dmDriverExtra = size - sizeof head;
    // Not offered, and so not in dmFields, but a renderer may multiply by it all the same.
    head.dmScale = kFullScale;

    prtconfig config;
    config.moduleDataSize = dependencies.moduleDefaults.size();
    config.modelTag = prtconfig::ModelTag(model.GetModelName());
    config.lineSubstitutionLength = kDefaultLineSubstitutionLength;
    config.driverFlags = model.Flag("DeviceDrawsPaths") ? prtconfig::kDeviceDrawsPaths : 0;

    endconfig_pt tail{{}, {}, head.dmDriverExtra};
    std::string_view(endconfig_pt::kTag).copy(tail.tag, sizeof tail.tag);
    std::string_view(model.GetPrefix()).copy(tail.prefix, sizeof tail.prefix);
    return ByteWriter().Write(head).Write(config).Bytes(dependencies.moduleDefaults).Write(tail).Take();
}

bool OffersResolution(const PrinterModel& model, unsigned long id) {
    OTypedArray<int> pairs;
    for (int index = model.GetResolutions(pairs) - 1; index >= 0; --index) {
        if (pairs[2 * index] == LOWORD(id) && pairs[2 * index + 1] == HIWORD(id))
            return true;
    }
    return model.GetStockDefinesResolution() && LOWORD(id) > 0 && HIWORD(id) > 0;
}

}  // namespace

const DEVMODEW* AsDevMode(ByteSpan bytes) {
    constexpr size_t kHeaderSize = offsetof(DEVMODEW, dmFields) + sizeof(DEVMODEW::dmFields);
    if (bytes.size() < kHeaderSize || reinterpret_cast<uintptr_t>(bytes.data()) % alignof(DEVMODEW) != 0)
        return nullptr;
    const auto* devMode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    return devMode->dmSize >= kHeaderSize && DevModeSize(devMode) <= bytes.size() ? devMode : nullptr;
}

DevMode::DevMode(const DevMode& other) : dependencies(other.dependencies) {
    CreateCopy(other.GetDevMode());
}

DevMode& DevMode::operator=(const DevMode& other) {
    const DEVMODEW* source = other.GetDevMode();
    if (!dependencies)
        dependencies = other.dependencies;
    if (!view)
        CreateCopy(source);
    else if (DevModeSize(source) == DevModeSize(view))
        std::memmove(view, source, DevModeSize(view));
    else if (source)
        CopyPublicFields(*view, *source, kAllFields);
    return *this;
}

bool DevMode::operator==(const DevMode& other) const {
    const auto comparable = [](DevMode settings) {
        settings.SetPresetName({});
        if (DEVMODEW* devMode = settings.GetDevMode()) {
            SetText(devMode->dmDeviceName, {});
            devMode->dmDitherType = 0;  // the private block's method is what counts
        }
        return settings.value;
    };
    return comparable(*this) == comparable(other);
}

void DevMode::SetDevMode(DEVMODEW* buffer) {
    view = buffer;
    value.clear();
}

void DevMode::CreateCopy(const DEVMODEW* source) {
    const ByteSpan bytes = DevModeBytes(source);
    ByteVector copy(bytes.begin(), bytes.end());
    // Room for every public field, so that no accessor leaves the copy of a short DEVMODE.
    if (source)
        copy.resize(std::max(copy.size(), sizeof(DEVMODEW)));
    value = std::move(copy);
    view = nullptr;
}

void DevMode::CreateDefault(const PrinterModel* model) {
    view = nullptr;
    Reset(model);
}

void DevMode::Adopt(const DEVMODEW& source, const PrinterModel& model) {
    if (!dependencies)
        return;
    view = nullptr;
    value = LayOut(*dependencies, model);
    Merge(&source, &model);
}

void DevMode::Reset(const PrinterModel* model) {
    if (!model || !dependencies)
        return;
    if (ByteVector bytes = LayOut(*dependencies, *model); view)
        std::memcpy(view, bytes.data(), bytes.size());
    else
        value = std::move(bytes);

    SetStock(StockList::GetDefaultStock(*model));
    SetOrientation(model->GetDefaultPageOrientation() - 1);
    SetCopies(1);
    SetResolution(model->GetXResolution(), model->GetYResolution());
    SetColor(model->ColorSupport(PrinterModel::kAnyColor) ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
    SetDuplex(DMDUP_SIMPLEX);
    SetICMMethod(DMICMMETHOD_NONE);

    DitherCapabilities dithering;
    model->GetDitherCapabilities(dithering);
    GetConfig()->dither.method = dithering.defaultMethod;
    SetField(GetDevMode(), &DEVMODEW::dmDitherType, DM_DITHERTYPE, dithering.defaultMethod);
}

const DEVMODEW* DevMode::GetDevMode() const {
    return view || value.empty() ? view : reinterpret_cast<const DEVMODEW*>(value.data());
}

DEVMODEW* DevMode::GetDevMode() {
    return const_cast<DEVMODEW*>(std::as_const(*this).GetDevMode());
}

int DevMode::GetDefaultDevModeSize(const PrtConfigDependencies& dependencies) {
    return sizeof(DEVMODEW) + sizeof(prtconfig) + dependencies.moduleDefaults.size() + sizeof(endconfig_pt);
}

bool DevMode::IsValid(const PrtConfigDependencies& dependencies, const DEVMODEW* devMode) {
    return devMode && devMode->dmSize == sizeof(DEVMODEW) &&
           static_cast<int>(DevModeSize(devMode)) == GetDefaultDevModeSize(dependencies) && prtconfig::get_cfg(devMode);
}

void DevMode::Merge(const DEVMODEW* source, const PrinterModel* model) {
    if (!source || !model || !GetDevMode())
        return;
    CopyPublicFields(*GetDevMode(), *source, kAllFields);
    if (const prtconfig* config = prtconfig::get_cfg(source, model); config && GetConfig())
        CopyConfig(*GetConfig(), *config);
    Validate(*model);
}

void DevMode::MergeDocumentSettings(const DEVMODEW* source, const PrinterModel* model) {
    if (!source || !model || !GetDevMode())
        return;
    CopyPublicFields(*GetDevMode(), *source, kDocumentFields);
    if (const prtconfig* config = prtconfig::get_cfg(source, model); config && GetConfig())
        GetConfig()->SetPageFlag(prtconfig::kRotate180, config->HasPageFlag(prtconfig::kRotate180));
    Validate(*model);
}

void DevMode::MergeDevMode(const PrtConfigDependencies& dependencies, DEVMODEW* target, const DEVMODEW* source,
                           const PrinterModel* model) {
    if (IsValid(dependencies, target))
        DevMode(dependencies, target).Merge(source, model);
    else if (target && source)
        CopyPublicFields(*target, *source, kAllFields);
}

void DevMode::Validate(const PrinterModel& model) {
    DEVMODEW& devMode = *GetDevMode();
    // The spooler leaves stray bytes behind the name's end, which would make equal settings compare as different.
    std::fill(devMode.dmFormName + wcsnlen(devMode.dmFormName, CCHFORMNAME - 1), std::end(devMode.dmFormName), L'\0');
    if (prtconfig* config = GetConfig())
        config->Validate(&model);

    const bool offered = (model.GetSupportedPageOrientations() >> GetOrientation() & 1) != 0;
    SetOrientation(offered ? GetOrientation() : model.GetDefaultPageOrientation() - 1);
    SetCopies(MathUtility::FitRangeS(GetCopies(), 1, model.GetMaxCopies()));
    if (!OffersResolution(model, GetResolutionID()))
        SetResolution(model.GetXResolution(), model.GetYResolution());
    if (GetColor() != DMCOLOR_COLOR || !model.ColorSupport(PrinterModel::kAnyColor))
        SetColor(DMCOLOR_MONOCHROME);
    if (!model.DuplexSupport() || GetDuplex() < DMDUP_SIMPLEX || GetDuplex() > DMDUP_HORIZONTAL)
        SetDuplex(DMDUP_SIMPLEX);
}

int DevMode::GetOrientation() const {
    const bool landscape = GetDevMode() && GetDevMode()->dmOrientation == DMORIENT_LANDSCAPE;
    if (HasPageFlag(prtconfig::kRotate180))
        return landscape ? kLandscape180 : kPortrait180;
    return landscape ? kLandscape : kPortrait;
}

void DevMode::SetOrientation(int orientation) {
    const bool landscape = orientation == kLandscape || orientation == kLandscape180;
    SetField(GetDevMode(), &DEVMODEW::dmOrientation, DM_ORIENTATION,
             landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    SetPageFlag(prtconfig::kRotate180, orientation == kPortrait180 || orientation == kLandscape180);
}

bool DevMode::HasPageFlag(prtconfig::PageFlag flag) const {
    return GetConfig() && GetConfig()->HasPageFlag(flag);
}

void DevMode::SetPageFlag(prtconfig::PageFlag flag, bool on) {
    if (prtconfig* config = GetConfig())
        config->SetPageFlag(flag, on);
}

int DevMode::GetCopies() const {
    return GetField(GetDevMode(), &DEVMODEW::dmCopies);
}

void DevMode::SetCopies(int copies) {
    SetField(GetDevMode(), &DEVMODEW::dmCopies, DM_COPIES, copies);
}

int DevMode::GetColor() const {
    return GetField(GetDevMode(), &DEVMODEW::dmColor);
}

void DevMode::SetColor(int color) {
    SetField(GetDevMode(), &DEVMODEW::dmColor, DM_COLOR, color);
}

int DevMode::GetDuplex() const {
    return GetField(GetDevMode(), &DEVMODEW::dmDuplex);
}

void DevMode::SetDuplex(int duplex) {
    SetField(GetDevMode(), &DEVMODEW::dmDuplex, DM_DUPLEX, duplex);
}

int DevMode::GetICMMethod() const {
    return GetField(GetDevMode(), &DEVMODEW::dmICMMethod);
}

void DevMode::SetICMMethod(int method) {
    SetField(GetDevMode(), &DEVMODEW::dmICMMethod, DM_ICMMETHOD, method);
}

int DevMode::GetICMIntent() const {
    return GetField(GetDevMode(), &DEVMODEW::dmICMIntent);
}

void DevMode::SetICMIntent(int intent) {
    SetField(GetDevMode(), &DEVMODEW::dmICMIntent, DM_ICMINTENT, intent);
}

int DevMode::GetPaperSize() const {
    return GetField(GetDevMode(), &DEVMODEW::dmPaperSize);
}

void DevMode::SetPaperSize(int stockId) {
    SetField(GetDevMode(), &DEVMODEW::dmPaperSize, DM_PAPERSIZE, stockId);
}

int DevMode::GetPaperWidth() const {
    return GetField(GetDevMode(), &DEVMODEW::dmPaperWidth);
}

void DevMode::SetPaperWidth(long width) {
    SetField(GetDevMode(), &DEVMODEW::dmPaperWidth, DM_PAPERWIDTH, width);
}

int DevMode::GetPaperLength() const {
    return GetField(GetDevMode(), &DEVMODEW::dmPaperLength);
}

void DevMode::SetPaperLength(long length) {
    SetField(GetDevMode(), &DEVMODEW::dmPaperLength, DM_PAPERLENGTH, length);
}

unsigned long DevMode::GetResolutionID() const {
    return MAKELONG(GetField(GetDevMode(), &DEVMODEW::dmPrintQuality),
                    GetField(GetDevMode(), &DEVMODEW::dmYResolution));
}

void DevMode::SetResolution(int x, int y) {
    SetField(GetDevMode(), &DEVMODEW::dmPrintQuality, DM_PRINTQUALITY, x);
    SetField(GetDevMode(), &DEVMODEW::dmYResolution, DM_YRESOLUTION, y);
}

void DevMode::SetFormName(const OString& name) {
    if (DEVMODEW* devMode = GetDevMode()) {
        SetText(devMode->dmFormName, name);
        devMode->dmFields = name.IsEmpty() ? devMode->dmFields & ~DM_FORMNAME : devMode->dmFields | DM_FORMNAME;
    }
}

void DevMode::SetStock(const Stock& stock) {
    SetPaperSize(stock.GetID());
    SetPaperWidth(stock.GetPhysicalSize().cx / kMicronsPerPaperUnit);
    SetPaperLength(stock.GetHeight() / kMicronsPerPaperUnit);
    SetFormName(stock.GetName());
}

OString DevMode::GetPresetName() const {
    const prtconfig* config = GetConfig();
    return config
               ? OString(std::wstring_view(config->presetName, wcsnlen(config->presetName, prtconfig::kPresetNameSize)))
               : OString();
}

void DevMode::SetPresetName(const OString& name) {
    if (prtconfig* config = GetConfig())
        SetText(config->presetName, name);
}
