#include "printticket/values/devmode_wrapper.h"

#include "core/base/byte_reader.h"
#include "core/printer/prtconfig.h"

#include <algorithm>

namespace Corvane::PrintTicketLib {
namespace {

constexpr size_t kImpliedBlockSize = 1024;
constexpr size_t kHeaderSize = offsetof(DEVMODEW, dmFields);

size_t SizeOf(const DEVMODEW& devmode) {
    return size_t{devmode.dmSize} + devmode.dmDriverExtra;
}

// A small length leaves out the first 1024 bytes of the block.
size_t BlockSize(const endconfig_pt& tail) {
    return tail.length < kImpliedBlockSize ? tail.length + kImpliedBlockSize : tail.length;
}

}  // namespace

DevmodeWrapper& DevmodeWrapper::operator=(const DevmodeWrapper& other) {
    storage = other.storage;
    return *this;
}

bool DevmodeWrapper::IsWholeDevmode(const void* bytes, size_t size) {
    ByteReader reader(bytes, size);
    const size_t publicSize = reader.Seek(offsetof(DEVMODEW, dmSize)).U16();
    const size_t privateSize = reader.U16();
    return reader.Ok() && publicSize >= kHeaderSize && publicSize + privateSize <= size;
}

void DevmodeWrapper::SetDevmode(const DEVMODEW* devmode) {
    std::vector<unsigned char> copy;
    if (devmode) {
        const ByteSpan source = AsBytes(devmode, std::max(SizeOf(*devmode), kHeaderSize));
        copy.resize(std::max(source.size(), sizeof(DEVMODEW)));
        std::ranges::copy(source, copy.begin());
    }
    storage = std::move(copy);
}

const DEVMODEW* DevmodeWrapper::GetConstDevmode() const {
    return storage.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(storage.data());
}

// The sizes can be written through GetDevmode, so they are never trusted beyond the copy.
int DevmodeWrapper::GetSize() const {
    return storage.empty() ? 0 : static_cast<int>(std::min(SizeOf(*GetConstDevmode()), storage.size()));
}

void DevmodeWrapper::MakeCopy(DEVMODEW** copy) const {
    void* const block = ::operator new(GetSize());
    std::copy_n(storage.begin(), GetSize(), static_cast<unsigned char*>(block));
    *copy = static_cast<DEVMODEW*>(block);
}

const endconfig_pt* DevmodeWrapper::get_tail(const DEVMODEW* devmode) {
    const endconfig_pt* const tail = prtconfig::get_tail(devmode);
    return tail && BlockSize(*tail) <= devmode->dmDriverExtra ? tail : nullptr;
}

std::span<const unsigned char> DevmodeWrapper::GetExtendedBytes() const {
    const bool isWhole = IsWholeDevmode(storage.data(), storage.size());
    const endconfig_pt* const tail = isWhole ? get_tail(GetConstDevmode()) : nullptr;
    return tail ? ByteSpan(storage).first(GetSize()).last(BlockSize(*tail)) : ByteSpan();
}

void* DevmodeWrapper::GetExtendedData() {
    return const_cast<unsigned char*>(GetExtendedBytes().data());
}

XmlString DevmodeWrapper::GetHexString() const {
    const ByteSpan block = GetExtendedBytes();
    return XmlString(L"Public DEVMODE:\n") +
           XmlString::FromHex(storage.data(), std::min<int>(GetSize(), sizeof(DEVMODEW))) + L"\nPrivate DEVMODE:\n" +
           XmlString::FromHex(block.data(), static_cast<int>(block.size()));
}

}  // namespace Corvane::PrintTicketLib
