#pragma once

#include "ui/locale_source.h"

#include <map>
#include <memory>
#include <vector>

class UDialog;

enum LengthUnits { kUnitsSystem, kUnitsInches, kUnitsMillimetres, kUnitsCentimetres };

// Finds strings, templates, menus and images in an ordered list of sources. What is missing is empty or null.
class CONFIGBASE_API ULocale {
public:
    virtual ~ULocale() = default;
    // Runs before every lookup, so that a derived locale can add its sources late.
    virtual void UseLocaleSources() {}
    virtual int GetUnits() const;
    virtual bool GetLeadingZero() const;
    virtual OString GetDecimal() const;
    virtual OString GetThousandSeparator() const;

    // Takes ownership.
    void AddLocaleSource(ULocaleSource* source);
    void ClearLocaleSources();

    OString GetString(int id);
    // The name of the source that has the string.
    OString GetResourceDllPath(int id);
    // Valid until the sources are cleared.
    const DLGTEMPLATE* GetDialog(const OString& name, DWORD* size = nullptr);
    const void* GetMenuTemplate(const OString& name) { return GetResourceData(RT_MENU, name); }
    // The caller owns the menu.
    HMENU GetMenu(const OString& name);
    HICON GetIcon(int id) { return static_cast<HICON>(_GetResource(RT_ICON, MAKEINTRESOURCEW(id))); }
    HICON GetIcon(const OString& name) { return static_cast<HICON>(_GetResource(RT_ICON, name)); }
    // The caller owns an icon of a given size.
    HICON GetIcon(int id, int width, int height);
    DWORD GetResourceSize(const wchar_t* type, const wchar_t* name);
    const void* GetResourceData(const wchar_t* type, const wchar_t* name);

private:
    template <class Ask>
    auto FirstAnswer(Ask ask);
    HANDLE _GetResource(const wchar_t* type, const wchar_t* name);
    HANDLE _GetResourceUsingLoadImage(UINT type, int id, int width, int height, UINT flags);
    const OString& UserSetting(LCTYPE type) const;

    std::vector<std::shared_ptr<ULocaleSource>> sources;
    std::map<OString, std::vector<BYTE>> dialogCache;
    mutable std::map<LCTYPE, OString> userSettings;
};

// The units of a dialog's locale; inches when it has none.
int UnitsOf(const UDialog* dialog);
// "in", "mm" or "cm", as Measurement writes and reads them.
const wchar_t* UnitAbbreviation(int units);
