#include "printticket/values/devmode_wrapper.h"

#include "core/base/byte_reader.h"
#include "core/printer/prtconfig.h"

#include <algorithm>
#include <cstring>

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

// The record is packed, so it may lie at any address: a DEVMODE can be of any length.
const endconfig_pt* DevmodeWrapper::get_tail(const DEVMODEW* devmode) {
    if (!devmode || !devmode->dmSpecVersion || !devmode->dmDriverVersion || !devmode->dmSize ||
        devmode->dmDriverExtra <= sizeof(endconfig_pt))
        return nullptr;
    const auto* const tail = reinterpret_cast<const endconfig_pt*>(reinterpret_cast<const unsigned char*>(devmode) +
                                                                   SizeOf(*devmode) - sizeof(endconfig_pt));
    const bool tagged = std::memcmp(tail->tag, endconfig_pt::kTag, sizeof tail->tag) == 0;
    return tagged && tail->length <= devmode->dmDriverExtra ? tail : nullptr;
}

// A sound tail can still state a block that starts before the private part: no block is handed out then.
std::span<const unsigned char> DevmodeWrapper::GetExtendedBytes() const {
    const bool isWhole = IsWholeDevmode(storage.data(), storage.size());
    const endconfig_pt* const tail = isWhole ? get_tail(GetConstDevmode()) : nullptr;
    const bool inside = tail && BlockSize(*tail) <= GetConstDevmode()->dmDriverExtra;
    return inside ? ByteSpan(storage).first(GetSize()).last(BlockSize(*tail)) : ByteSpan();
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
