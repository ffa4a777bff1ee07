/*
 * Finds the driver's private settings inside a DEVMODE and brings them into a model's range. The
 * search runs backwards: the last eight bytes give the tag, the prefix and the block's length, and
 * the length leads to the start of the prtconfig. Each size is checked against the DEVMODE's own
 * before a pointer is formed from it. The pointers returned point into the caller's DEVMODE and
 * live no longer than it does.
 */
#include "core/printer/prtconfig.h"

#include "core/base/crc32.h"

#include "core/printer/devmode.h"
#include "core/printer/printer_model.h"

#include <algorithm>
#include <cstring>

namespace {

// A length below this one stands for a block that is this much longer.
constexpr size_t kShortLengthBias = 1024;

// An unknown method gives way to the model's default, while numbers are cut to the nearest limit.
void ValidateDither(DitherSettings& dither, const PrinterModel& model) {
    DitherCapabilities capabilities;
    model.GetDitherCapabilities(capabilities);
    if (!capabilities.Offers(dither.method))
        dither.method = capabilities.defaultMethod;
    for (std::int16_t* level : {&dither.brightness, &dither.contrast, &dither.red, &dither.green, &dither.blue})
        *level = std::clamp<int>(*level, -DitherSettings::kMaxAdjustment, DitherSettings::kMaxAdjustment);
    dither.orderedPattern = std::min<int>(dither.orderedPattern, DitherSettings::kOrdered8x8);
    dither.halftonePattern = std::min<int>(dither.halftonePattern, DitherSettings::kHalftone8x8);
    dither.diffusionFilter = std::min<int>(dither.diffusionFilter, DitherSettings::kSierra);
    dither.algebraicSequence = std::min(int{dither.algebraicSequence}, DitherSettings::kMaxAlgebraicSequence);
}

}  // namespace

const endconfig_pt* prtconfig::get_tail(const DEVMODEW* devMode) {
    if (!devMode || !devMode->dmSpecVersion || !devMode->dmDriverVersion || !devMode->dmSize ||
        devMode->dmDriverExtra <= sizeof(endconfig_pt))
        return nullptr;
    const auto* tail = reinterpret_cast<const endconfig_pt*>(DevModeBytes(devMode).last<sizeof(endconfig_pt)>().data());
    const bool sound =
        std::memcmp(tail->tag, endconfig_pt::kTag, sizeof tail->tag) == 0 && tail->length <= devMode->dmDriverExtra;
    // The length is compared as stored here; get_cfg checks it again once a short one has been
    // lengthened.
    return sound ? tail : nullptr;
}

const prtconfig* prtconfig::get_cfg(const DEVMODEW* devMode) {
    const endconfig_pt* tail = get_tail(devMode);
    if (!tail)
        return nullptr;
    constexpr size_t kSmallestBlock = sizeof(prtconfig) + sizeof(endconfig_pt);
    // A stored 208 means 1232 bytes, which is just a prtconfig of 1224 and the tail of 8.
    const size_t blockSize = tail->length < kShortLengthBias ? tail->length + kShortLengthBias : tail->length;
    // The block's start must also suit prtconfig's alignment, since it is read in place and not
    // copied.
    if (blockSize < kSmallestBlock || blockSize > devMode->dmDriverExtra ||
        (DevModeSize(devMode) - blockSize) % alignof(prtconfig) != 0)
        return nullptr;
    const auto* config = reinterpret_cast<const prtconfig*>(DevModeBytes(devMode).last(blockSize).data());
    // Module data lies between the prtconfig and the tail: a block of 1300 bytes has room for 68.
    return config->moduleDataSize <= blockSize - kSmallestBlock ? config : nullptr;
}

const prtconfig* prtconfig::get_cfg(const DEVMODEW* devMode, const PrinterModel* model) {
    const endconfig_pt* tail = get_tail(devMode);
    // The tail's prefix needs no terminator when it fills all three characters, hence the bounded
    // comparison.
    const bool ours = tail && model && std::strncmp(tail->prefix, model->GetPrefix(), sizeof tail->prefix) == 0;
    const prtconfig* config = ours ? get_cfg(devMode) : nullptr;
    return config && TakesModelTag(config->modelTag, *model) ? config : nullptr;
}

std::uint16_t prtconfig::ModelTag(const OString& modelName) {
    const unsigned long crc = CRC32_Calculator().CRC32(OString(modelName).MakeLower()).GetValue();
    // Folds the upper half into the lower: 0x12345678 gives 0x5678 ^ 0x1234, or 0x444C.
    const auto tag = static_cast<std::uint16_t>(crc ^ (crc >> 16));
    // 0 is kept for DEVMODEs without a model's tag.
    return tag == 0 ? 1 : tag;
}

bool prtconfig::TakesModelTag(std::uint16_t tag, const PrinterModel& model) {
    if (tag == 0 || tag == ModelTag(model.GetModelName()))
        return true;
    return std::ranges::any_of(model.List("SharesSettingsWith"),
                               [&](const OString& other) { return tag == ModelTag(other); });
}

prtconfig* prtconfig::get_cfg(DEVMODEW* devMode) {
    return const_cast<prtconfig*>(get_cfg(static_cast<const DEVMODEW*>(devMode)));
}

prtconfig* prtconfig::get_cfg(DEVMODEW* devMode, const PrinterModel* model) {
    return const_cast<prtconfig*>(get_cfg(static_cast<const DEVMODEW*>(devMode), model));
}

OString prtconfig::get_user(int index) const {
    if (index < 0 || index >= kUserCommandCount)
        return {};
    // The bound holds even for a command that fills its array without a terminator, as one may
    // before Validate.
    return OString(std::string_view(user[index], strnlen(user[index], kUserCommandSize - 1)));
}

void prtconfig::set_user(const OString& text, int index) {
    if (index < 0 || index >= kUserCommandCount)
        return;
    // Clearing the whole array removes the rest of a longer old command and leaves the last byte
    // as terminator.
    std::ranges::fill(user[index], '\0');
    text.Narrow().copy(user[index], kUserCommandSize - 1);
}

void prtconfig::Validate(const PrinterModel* model) {
    for (auto& command : user)
        command[kUserCommandSize - 1] = '\0';
    presetName[kPresetNameSize - 1] = L'\0';
    if (!model)
        return;
    // A flag is only ever cleared here, never set.
    SetPageFlag(kMirror, HasPageFlag(kMirror) && model->CanMirror());
    SetPageFlag(kNegative, HasPageFlag(kNegative) && model->CanNegative());
    ValidateDither(dither, *model);
}
