#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/resource_file.h"
#include "core/base/win32.h"

#include <memory>

// Somewhere that resources come from. Types and names are strings or MAKEINTRESOURCE numbers.
class CONFIGBASE_API ULocaleSource {
public:
    virtual ~ULocaleSource() = default;
    // Loads a menu, bitmap, icon or cursor.
    virtual HANDLE GetResource(const wchar_t* type, const wchar_t* name) = 0;
    virtual HANDLE GetResourceUsingLoadImage(UINT type, int id, int width, int height, UINT flags) = 0;
    virtual DWORD GetResourceSize(const wchar_t* type, const wchar_t* name) = 0;
    virtual const void* GetResourceData(const wchar_t* type, const wchar_t* name) = 0;
    virtual OString GetName() const = 0;
};

// A resource module. One given by file name is loaded on first use, and unloaded by the last copy of the source.
class CONFIGBASE_API ULocaleSource_DLL : public ULocaleSource {
public:
    static constexpr int kDeleteFile = 0x01;
    // A language module larger than this is not unpacked: texts, dialogs and pictures of a model come nowhere near it.
    static constexpr size_t kLargestModule = OResourceFile::kLargestMember;

    ULocaleSource_DLL(const OString& fileName, int flags);
    explicit ULocaleSource_DLL(HMODULE borrowed);
    // A member of a resource archive, or null when it has none by that name or it is larger than kLargestModule. The
    // sources of one member, by its checksum, share one extracted file, which goes with the last of them.
    static std::unique_ptr<ULocaleSource_DLL> FromArchive(const OResourceFile& archive, const OString& member);
    // How many extracted members the process keeps: those that some source still uses, and the last one asked for.
    static size_t KeptModuleCount();

    HANDLE GetResource(const wchar_t* type, const wchar_t* name) override;
    HANDLE GetResourceUsingLoadImage(UINT type, int id, int width, int height, UINT flags) override;
    DWORD GetResourceSize(const wchar_t* type, const wchar_t* name) override;
    const void* GetResourceData(const wchar_t* type, const wchar_t* name) override;
    OString GetName() const override;

private:
    struct Module;

    explicit ULocaleSource_DLL(std::shared_ptr<Module> shared) : module(std::move(shared)) {}

    bool _Connect();
    HRSRC Find(const wchar_t* type, const wchar_t* name);

    std::shared_ptr<Module> module;
};
