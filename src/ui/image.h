#pragma once

#include "ui/control.h"

#include <memory>

// A static picture. Images handed in stay the caller's; one loaded from a file is the wrapper's.
class CONFIGBASE_API UImage : public UControl {
public:
    ~UImage() override;

    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(Send(STM_GETIMAGE, IMAGE_BITMAP)); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(Send(STM_GETIMAGE, IMAGE_ICON)); }
    HCURSOR GetCursor() const { return reinterpret_cast<HCURSOR>(Send(STM_GETIMAGE, IMAGE_CURSOR)); }
    void SetBitmap(HBITMAP bitmap) { _SetImage(bitmap, IMAGE_BITMAP); }
    void SetIcon(HICON icon) { _SetImage(icon, IMAGE_ICON); }
    void SetCursor(HCURSOR cursor) { _SetImage(cursor, IMAGE_CURSOR); }
    void SetStandardIcon(WORD id) { SetStandardIcon(MAKEINTRESOURCEW(id)); }
    // Takes IDI_WARNING and its kin.
    void SetStandardIcon(const wchar_t* id) { SetIcon(LoadIconW(nullptr, id)); }
    void SetBitmapFile(const OString& path);
    // The caller vouches that the header is followed by the rest of its bfSize bytes.
    void SetBitmapFile(const BITMAPFILEHEADER* file);

private:
    void _SetImage(void* image, int kind);

    std::shared_ptr<void> loadedBitmap;
};
