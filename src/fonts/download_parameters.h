#pragma once

#include "core/base/containers.h"
#include "core/base/ostring.h"
#include "core/base/ostring_array.h"

// How a printer stores downloaded fonts of one type. The caller sets Type, and the driver's UI module the rest.
struct FontDownloadParameters {
    int Type = 0;
    bool UseFileID = false;
    bool FileIDFromFontName = false;
    bool UseFileName = false;
    bool EitherSuffices = false;
    int MaxFileNameLength = 0;
    long DefaultLocation = 0;
    OTypedArray<long> LocationIDs;
    OStringArray LocationNames;
};

// Where a font is about to be stored. The UI module may correct that, or refuse it with a message.
struct FontDownloadValidateParameters {
    int Type = 0;
    long Location = 0;
    OString FileID, FileName, FilePath;
    OString Message, Caption;
};
