#pragma once

#include "core/base/ostring_array.h"
#include "core/base/win32.h"
#include "ui/string_resource.h"

#include <array>
#include <string>

// The open and save dialogs. The last folder, name and filter are remembered for each type of file.
class CONFIGBASE_API UChooseFile {
public:
    enum Mode { kOpen = 1, kSave = 2 };

    explicit UChooseFile(UDialog* owner);

    void SetTitle(const UStringResource& text) { title = text.Load(owner); }
    void SetType(const UStringResource& text) { type = text.Load(owner); }
    void AddFilter(const UStringResource& description, const OString& pattern);
    // A path or name that is too long for the dialog is ignored.
    void SetPath(const OString& folder);
    void SetFileName(const OString& name);
    // Counted from 1. Choose starts from the remembered filter instead.
    int GetFilterIndex() const { return filterIndex; }
    void SetFilterIndex(int index) { filterIndex = index; }

    // The open dialog takes one file unless the caller handles several.
    void AllowSeveral() { several = true; }
    bool Choose(int mode);

    // The full path; but only the folder when several files were chosen.
    OString GetFilePath() const { return names.c_str(); }
    OString GetFileName() const { return names.c_str() + nameOffset; }
    OString GetPath() const { return names.substr(0, nameOffset).c_str(); }
    void GetFileNames(OStringArray& paths) const;

    // The steps of Choose, for a module's page that runs the dialog itself: the remembered folder, name and filter,
    // and the filter list as the dialog takes it.
    void LoadDefaults();
    void SaveDefaults() const;
    void UpdateFilters();
    const wchar_t* GetFilterList() const { return filters.c_str(); }

private:
    OString DefaultsKey(const wchar_t* value) const;

    OString title;
    OString type;
    OString initialFolder;
    OStringArray descriptions;
    OStringArray patterns;
    std::wstring filters;
    std::wstring names;
    size_t nameOffset = 0;
    int filterIndex = 1;
    bool several = false;
    UDialog* owner;
};

class CONFIGBASE_API UChooseDirectory {
public:
    explicit UChooseDirectory(UDialog* owner) : owner(owner) {}

    const OString& GetPath() const { return path; }
    void SetPath(const OString& folder) { path = folder; }
    const OString& GetTitle() const { return title; }
    void SetTitle(const OString& text) { title = text; }
    bool Choose();

private:
    static int CALLBACK _Callback(HWND window, UINT message, LPARAM, LPARAM startPath);

    UDialog* owner;
    OString path;
    OString title;
};

// Opens at the colour, and with the custom colours, of the last choice.
class CONFIGBASE_API UChooseColor {
public:
    explicit UChooseColor(UDialog* owner);

    bool Choose();
    COLORREF GetColor() const { return selected; }

private:
    UDialog* owner;
    std::array<COLORREF, 16> customColors;
    COLORREF selected = 0;
};
