/*
 * Keeps the user's choice of preview picture in the registry and turns it into an image of the
 * right size. LoadChoices has to run before Prepare, which reads the chosen file, falls back on
 * the model's own picture and scales the result to TargetSize.
 */
#include "pages/setup/graphics/sample_picture.h"

#include "core/base/math_utility.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "core/imaging/image_stretch.h"
#include "core/printer/printer_model.h"

namespace {

constexpr char kSampleBitmap[] = "UserSettings:Graphics/Sample Bitmap";
constexpr char kScaleToFit[] = "UserSettings:Graphics/Scale To Fit";
constexpr char kLockAspectRatio[] = "UserSettings:Graphics/Lock Aspect Ratio";

// A picture whose shape is within this many pixels of the window's fills it.
constexpr int kShapeTolerance = 10;

}  // namespace

std::optional<BitmapFile> SamplePicture::BuiltIn(const PrinterModel& model) {
    return BitmapFile::Parse(model.GetResource().Lock("DitherSample.bmp"));
}

void SamplePicture::LoadChoices(const ORegistry& registry) {
    path = registry.GetString(kSampleBitmap);
    scaleToFit = registry.GetBool(kScaleToFit, true);
    lockAspectRatio = registry.GetBool(kLockAspectRatio, false);
}

void SamplePicture::SaveChoices(const ORegistry& registry) const {
    registry.SetString(kSampleBitmap, path);
    registry.SetBool(kScaleToFit, scaleToFit);
    registry.SetBool(kLockAspectRatio, lockAspectRatio);
}

OSize SamplePicture::TargetSize(const OSize& picture, const OSize& window) const {
    if (!scaleToFit)
        return picture;
    // Each is the length of one side when the other fills the window. With the ratio locked, a 400
    // x 200 picture in a 100 x 100 window gives a width of 200 and a height of 50; 50 fits and 200
    // is more than 110, so the result is 100 x 50.
    const long widthAtFullHeight = MathUtility::MulDivS(picture.cx, window.cy, picture.cy);
    const long heightAtFullWidth = MathUtility::MulDivS(picture.cy, window.cx, picture.cx);
    // The lower limit of 1 keeps a very thin picture from rounding to nothing.
    if (lockAspectRatio && heightAtFullWidth > window.cy + kShapeTolerance)
        return {std::max(widthAtFullHeight, 1L), window.cy};
    if (lockAspectRatio && widthAtFullHeight > window.cx + kShapeTolerance)
        return {window.cx, std::max(heightAtFullWidth, 1L)};
    return window;
}

void SamplePicture::Prepare(const PrinterModel& model, const OSize& window) {
    const std::optional<ByteVector> file = path.IsEmpty() ? std::nullopt : OFile::ReadAll(path);
    std::optional<BitmapFile> bitmap = file ? BitmapFile::Parse(*file) : std::nullopt;
    if (file && !bitmap)
        path.Empty();
    if (!bitmap)
        bitmap = BuiltIn(model);
    // With neither a usable file nor a built-in picture, the previous image stays.
    if (bitmap)
        image = ImageStretch::Upright(*bitmap, TargetSize(bitmap->GetSize(), window));
}
