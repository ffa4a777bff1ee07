#pragma once

#include "core/base/win32.h"

struct OSize : SIZE {
    OSize(long width = 0, long height = 0) : SIZE{width, height} {}
    OSize(const SIZE& size) : SIZE(size) {}

    bool operator==(const OSize& other) const { return cx == other.cx && cy == other.cy; }
};

struct OPoint : POINT {
    OPoint() : POINT{} {}
    OPoint(long atX, long atY) : POINT{atX, atY} {}
    OPoint(const POINT& point) : POINT(point) {}
    // From the packed, signed coordinates of a mouse message.
    explicit OPoint(LPARAM packed) : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}

    bool operator==(const OPoint& other) const { return x == other.x && y == other.y; }
};

struct ORect : RECT {
    ORect() : RECT{} {}
    ORect(long l, long t, long r, long b) : RECT{l, t, r, b} {}
    ORect(const RECT& rect) : RECT(rect) {}
    ORect(const POINT& origin, const SIZE& size) : RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy} {}

    long Width() const { return right - left; }
    long Height() const { return bottom - top; }
    OSize Size() const { return {Width(), Height()}; }
    OPoint TopLeft() const { return {left, top}; }
    OPoint BottomRight() const { return {right, bottom}; }
    OPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool PtInRect(const POINT& point) const { return ::PtInRect(this, point); }

    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Each makes this the result, and says whether that is not empty.
    bool UnionRect(RECT first, RECT second) { return ::UnionRect(this, &first, &second); }
    bool IntersectRect(RECT first, RECT second) { return ::IntersectRect(this, &first, &second); }

    bool operator==(const ORect& other) const {
        return TopLeft() == other.TopLeft() && BottomRight() == other.BottomRight();
    }
};
