#pragma once

#include "configbase_api.h"
#include "core/imaging/image.h"
#include "core/registry/oregistry.h"

class PrinterModel;

// The picture that the graphics pages preview, and the user's choices about it.
struct CONFIGBASE_API SamplePicture {
    // The model's own picture; nothing when its archive has none.
    static std::optional<BitmapFile> BuiltIn(const PrinterModel& model);

    void LoadChoices(const ORegistry& registry);
    void SaveChoices(const ORegistry& registry) const;

    // The size at which a picture is shown in a window.
    OSize TargetSize(const OSize& picture, const OSize& window) const;
    // Makes `image`. A file that can't be opened may come back, so its path is kept; one that is no BMP is forgotten.
    void Prepare(const PrinterModel& model, const OSize& window);

    // Empty for the model's own picture.
    OString path;
    bool scaleToFit = true;
    bool lockAspectRatio = false;
    RgbImage image;
};
