#include "ui/image.h"

#include "core/base/ofile.h"

UImage::~UImage() {
    if (loadedBitmap.use_count() == 1)
        SetBitmap(nullptr);
}

void UImage::SetBitmapFile(const OString& path) {
    const HANDLE bitmap = LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    _SetImage(bitmap, IMAGE_BITMAP);
    if (bitmap)
        loadedBitmap.reset(bitmap, DeleteObject);
}

void UImage::SetBitmapFile(const BITMAPFILEHEADER* file) {
    if (!file)
        return;
    const OString path = OFile::TempName("kk#");
    if (OFile::WriteAll(path, AsBytes(file, file->bfSize)))
        SetBitmapFile(path);
    OFile::Delete(path);
}

void UImage::_SetImage(void* image, int kind) {
    constexpr DWORD kStaticStyles = 0xFFFF;
    ModifyStyle(kStaticStyles, kind == IMAGE_BITMAP ? SS_BITMAP | SS_CENTERIMAGE : SS_ICON);
    void* previous = reinterpret_cast<void*>(Send(STM_SETIMAGE, kind, image));
    // The control shows a copy of a bitmap that has alpha, and leaves deleting the copy to us.
    if (loadedBitmap && previous && previous != loadedBitmap.get())
        DeleteObject(previous);
    loadedBitmap.reset();
}
