#pragma once

#include "configbase_api.h"
#include "core/fonts/font_utility.h"

constexpr unsigned kSymbolCodePage = 2;
constexpr int kFirstPrintable = 32;
constexpr int kFirstNonAscii = 128;

// A script without a single-byte Windows code page. Its upper half is a Unicode block, in order.
struct ScriptCodePage {
    unsigned codePage;
    wchar_t first;
    wchar_t last;
    // A font that has this character has the script.
    wchar_t sample;
};

// The numbers from 57002 are Windows' ISCII code pages; those from 64001 are our own.
inline constexpr ScriptCodePage ScriptCodePages[] = {
    {64001, 0x0530, 0x058F, 0x0531},  // Armenian
    {64003, 0x0700, 0x074F, 0x0710},  // Syriac
    {64006, 0x0780, 0x07BF, 0x0780},  // Thaana
    {57002, 0x0900, 0x097F, 0x0905},  // Devanagari
    {57003, 0x0980, 0x09FF, 0x0985},  // Bengali
    {57011, 0x0A00, 0x0A7F, 0x0A05},  // Gurmukhi
    {57010, 0x0A80, 0x0AFF, 0x0A85},  // Gujarati
    {57007, 0x0B00, 0x0B7F, 0x0B05},  // Oriya
    {57004, 0x0B80, 0x0BFF, 0x0B85},  // Tamil
    {57005, 0x0C00, 0x0C7F, 0x0C05},  // Telugu
    {57008, 0x0C80, 0x0CFF, 0x0C85},  // Kannada
    {57009, 0x0D00, 0x0D7F, 0x0D05},  // Malayalam
    {64007, 0x0D80, 0x0DFF, 0x0D85},  // Sinhala
    {64004, 0x0E80, 0x0EFF, 0x0E81},  // Lao
    {64002, 0x10A0, 0x10FF, 0x10A0},  // Georgian
    {64005, 0x1780, 0x17FF, 0x1780},  // Khmer
};

// Control characters are unmapped, and so is the upper half of an unknown code page.
CONFIGBASE_API void BuildCodePageEncodingTable(unsigned codePage, EncodingTable& table);
