#include "ui/locale_source.h"

#include "core/base/ofile.h"
#include "core/base/resource_file.h"

#include <map>
#include <mutex>
#include <tuple>

struct ULocaleSource_DLL::Module {
    OString fileName;
    HMODULE handle = nullptr;
    bool owned = false;
    bool temporary = false;

    ~Module() {
        if (owned && handle)
            FreeLibrary(handle);
        if (temporary)
            OFile::Delete(fileName);
    }
};

ULocaleSource_DLL::ULocaleSource_DLL(const OString& fileName, int flags) : module(std::make_shared<Module>()) {
    module->fileName = fileName;
    module->owned = true;
    module->temporary = flags & kDeleteFile;
}

ULocaleSource_DLL::ULocaleSource_DLL(HMODULE borrowed) : module(std::make_shared<Module>()) {
    module->handle = borrowed;
}

namespace {

// The language modules that the process keeps: each member extracted once and loaded, by its name, CRC-32 and size,
// which the archive's own (checked) directory states, so that a member replaced in the archive is another entry. An
// entry lives while a source uses its module; those that none uses are forgotten when the next one is looked up. The
// lock covers only the map: extracting and loading happen outside it.
using Key = std::tuple<std::wstring, uint32_t, size_t>;
std::mutex extractedLock;

// Each of a ULocaleSource_DLL::Module.
std::map<Key, std::weak_ptr<void>>& Extracted() {
    static std::map<Key, std::weak_ptr<void>> extracted;
    return extracted;
}

}  // namespace

std::unique_ptr<ULocaleSource_DLL> ULocaleSource_DLL::FromArchive(const OResourceFile& archive, const OString& member) {
    const OResource* const found = archive.Find(member);
    // The archive's directory states the size, and its checksum holds the member to it.
    if (!found || found->GetSize() > kLargestModule)
        return nullptr;
    const Key key{found->GetName().c_str(), found->GetChecksum(), found->GetSize()};
    const auto kept = [&] {
        auto& extracted = Extracted();
        const auto entry = extracted.find(key);
        return entry == extracted.end() ? nullptr : std::static_pointer_cast<Module>(entry->second.lock());
    };
    {
        const std::lock_guard guard(extractedLock);
        // A member that no source uses any more, such as one of an archive since replaced, is forgotten.
        std::erase_if(Extracted(), [](const auto& entry) { return entry.second.expired(); });
        if (auto shared = kept())
            return std::unique_ptr<ULocaleSource_DLL>(new ULocaleSource_DLL(std::move(shared)));
    }

    auto shared = std::make_shared<Module>();
    shared->fileName = OFile::TempName("kk#");
    shared->owned = true;
    shared->temporary = true;
    if (!archive.ExtractFile(found->GetName(), shared->fileName, OResourceFile::kTemporary))
        return nullptr;
    // Loaded now, since the sources of other threads will share the handle.
    auto source = std::unique_ptr<ULocaleSource_DLL>(new ULocaleSource_DLL(shared));
    if (!source->_Connect())
        return nullptr;
    // Another thread may have kept the same member meanwhile: its module is shared, and this one goes, unlocked.
    std::shared_ptr<Module> other;
    {
        const std::lock_guard guard(extractedLock);
        other = kept();
        if (!other)
            Extracted().insert_or_assign(key, shared);
    }
    return other ? std::unique_ptr<ULocaleSource_DLL>(new ULocaleSource_DLL(std::move(other))) : std::move(source);
}

size_t ULocaleSource_DLL::KeptModuleCount() {
    const std::lock_guard guard(extractedLock);
    return Extracted().size();
}

// As a data file: a module that waited in the temporary folder must never get to run code.
bool ULocaleSource_DLL::_Connect() {
    if (!module->handle && module->owned)
        module->handle = LoadLibraryExW(module->fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module->handle != nullptr;
}

HRSRC ULocaleSource_DLL::Find(const wchar_t* type, const wchar_t* name) {
    return _Connect() ? FindResourceW(module->handle, name, type) : nullptr;
}

HANDLE ULocaleSource_DLL::GetResource(const wchar_t* type, const wchar_t* name) {
    if (!_Connect())
        return nullptr;
    if (type == RT_MENU)
        return LoadMenuW(module->handle, name);
    if (type == RT_BITMAP)
        return LoadBitmapW(module->handle, name);
    if (type == RT_ICON)
        return LoadIconW(module->handle, name);
    return type == RT_CURSOR ? LoadCursorW(module->handle, name) : nullptr;
}

HANDLE ULocaleSource_DLL::GetResourceUsingLoadImage(UINT type, int id, int width, int height, UINT flags) {
    return _Connect() ? LoadImageW(module->handle, MAKEINTRESOURCEW(id), type, width, height, flags) : nullptr;
}

DWORD ULocaleSource_DLL::GetResourceSize(const wchar_t* type, const wchar_t* name) {
    const HRSRC resource = Find(type, name);
    return resource ? SizeofResource(module->handle, resource) : 0;
}

const void* ULocaleSource_DLL::GetResourceData(const wchar_t* type, const wchar_t* name) {
    const HRSRC resource = Find(type, name);
    return resource ? LockResource(LoadResource(module->handle, resource)) : nullptr;
}

OString ULocaleSource_DLL::GetName() const {
    return module->fileName;
}
