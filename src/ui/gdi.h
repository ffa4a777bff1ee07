#pragma once

#include "configbase_api.h"
#include "core/base/handles.h"

#include <memory>
#include <type_traits>

// A COLORREF, made from itself or from one of the encodings below.
class CONFIGBASE_API UColor {
public:
    static constexpr DWORD kSystemColor = 0xCC000000;  // Add a COLOR_ index.
    static constexpr DWORD kHotFace = 0xEE000001;      // Three parts button face, one part highlight.
    static constexpr DWORD kPaleFace = 0xEE000002;     // One part button face, four parts button highlight.

    UColor() = default;
    UColor(DWORD encoded);
    operator unsigned long() const { return color; }

    static COLORREF Blend(COLORREF first, int firstParts, COLORREF second, int secondParts);

private:
    COLORREF color = 0;
};

// Copies share the object, and the last of them deletes it.
template <class Handle>
class UGdiObject {
public:
    virtual ~UGdiObject() = default;
    void Destroy() { handle.reset(); }
    operator Handle() const { return handle.get(); }

protected:
    bool Own(Handle object) {
        if (object)
            handle.reset(object, DeleteObject);
        else
            handle.reset();
        return object != nullptr;
    }

private:
    std::shared_ptr<std::remove_pointer_t<Handle>> handle;
};

class CONFIGBASE_API UBrush : public UGdiObject<HBRUSH> {
public:
    UBrush() = default;
    explicit UBrush(DWORD color, int style = BS_SOLID) { Create(color, style); }
    // Always solid.
    bool Create(DWORD color, int /*style*/ = BS_SOLID) { return Own(CreateSolidBrush(UColor(color))); }
};

class CONFIGBASE_API UPen : public UGdiObject<HPEN> {
public:
    UPen() = default;
    explicit UPen(DWORD color, int width = 1, int style = PS_SOLID) { Create(color, width, style); }
    bool Create(DWORD color, int width = 1, int style = PS_SOLID) {
        return Own(CreatePen(style, width, UColor(color)));
    }
};

class CONFIGBASE_API UFont : public UGdiObject<HFONT> {
public:
    UFont() = default;
    explicit UFont(const LOGFONTW& description) { Create(description); }
    bool Create(const LOGFONTW& description) { return Own(CreateFontIndirectW(&description)); }
};

// Puts back everything that is selected into a device context during its life. Declare the objects first.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc(dc), state(SaveDC(dc)) {}
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;
    ~SavedDC() { RestoreDC(dc, state); }

private:
    HDC dc;
    int state;
};

// A bitmap to draw on, with the device context that it is selected into.
class CONFIGBASE_API MemoryCanvas {
public:
    MemoryCanvas(HDC compatibleWith, int width, int height);

    bool IsValid() const { return dc && bitmap; }
    operator HDC() const { return dc.get(); }
    // Ends drawing, so that the bitmap can be read. It stays the canvas's.
    HBITMAP Finish();
    UniqueBitmap Release() {
        Finish();
        return std::move(bitmap);
    }

private:
    UniqueBitmap bitmap;
    UniqueDC dc;
};

CONFIGBASE_API void FillSolid(HDC dc, const RECT& rect, DWORD color);
