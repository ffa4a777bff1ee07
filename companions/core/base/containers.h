/*
 * Arrays and maps over one block of raw memory that is grown by reallocation. OBaseArray handles
 * size and bytes, and OTypedArray gives the elements their type. The maps are parallel arrays of
 * hashes, values and, in OStringMap, keys, where one index means the same entry in each.
 * Insertions and removals therefore touch all of them at the same position, and an insertion that
 * runs out of memory is undone in the arrays already changed.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "core/base/crc32.h"
#include "core/base/memory_utility.h"
#include "core/base/obuffer.h"
#include "core/base/ostring_array.h"

// The storage of an array whose elements are N plain bytes. New elements are zero. When memory runs out it throws
// std::bad_alloc and stays as it was.
template <size_t N>
class OBaseArray {
public:
    OBaseArray() = default;
    // The copy starts without a block, so Append allocates exactly the other's size and none of
    // its spare capacity.
    OBaseArray(const OBaseArray& other) : growBy(other.growBy) { Append(other); }
    OBaseArray(OBaseArray&& other) noexcept { Swap(other); }
    OBaseArray& operator=(const OBaseArray& other) {
        OBaseArray copy(other);
        Swap(copy);
        return *this;
    }
    // The source receives this array's old elements, which live until it is destroyed or changed.
    OBaseArray& operator=(OBaseArray&& other) noexcept {
        Swap(other);
        return *this;
    }
    virtual ~OBaseArray() { MemoryUtility::TMemFree(data); }

    int GetSize() const { return count; }
    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    bool IsEmpty() const { return count == 0; }
    bool IsValidIndex(int index) const { return index >= 0 && index < count; }
    // 0 grows by an eighth of the size.
    void SetGrowBy(int step) { growBy = step; }

    // Size 0 frees the block, while any other smaller size keeps it along with its capacity.
    void SetSize(int size) {
        if (size < 0)
            throw std::bad_array_new_length();
        if (size == 0) {
            MemoryUtility::TMemFree(std::exchange(data, nullptr));
            capacity = 0;
        } else if (size > capacity) {
            // The first block is exact. Later ones grow by at least a step: a full array of 40
            // that needs 41 gets 45, as 40 / 8 is 5.
            Reserve(data ? std::max(size, capacity + GrowthStep()) : size);
        }
        // This also clears slots that still hold bytes from before an earlier shrinking.
        if (size > count)
            std::memset(Address(count), 0, (size - count) * N);
        count = size;
    }

    void RemoveAll() { SetSize(0); }

    void RemoveAt(int index, int number = 1) {
        if (!IsValidIndex(index))
            return;
        // A number that reaches past the end removes the tail. The block stays allocated even when
        // no element is left.
        number = std::clamp(number, 0, count - index);
        std::memmove(Address(index), Address(index + number), (count - index - number) * N);
        count -= number;
    }

    void Copy(const OBaseArray& other) { *this = other; }

    void Append(const OBaseArray& other) {
        // Both counts are read before SetSize changes them, so an array can be appended to itself;
        // `other.data` is then read after the block may have moved.
        const int start = count, added = other.count;
        if (added == 0)
            return;
        SetSize(start + added);
        std::memcpy(Address(start), other.data, added * N);
    }

protected:
    // Opens a gap of `number` elements, which the caller fills.
    void InsertAt(int index, int number) {
        // An index past the end moves nothing, and the elements skipped become zero: inserting one
        // at 5 into an array of 2 gives size 6, with 2 to 4 zero. SetSize must come before the
        // move, since it makes the room and may change the block's address.
        const int moved = std::max(count - index, 0);
        SetSize(index + number + moved);
        std::memmove(Address(index + number), Address(index), moved * N);
    }

    void* Address(int index) const { return static_cast<char*>(data) + index * N; }

private:
    static constexpr int kMinStep = 4;
    static constexpr int kMaxStep = 1024;

    int GrowthStep() const { return growBy > 0 ? growBy : std::clamp(count / 8, kMinStep, kMaxStep); }

    void Reserve(int elements) {
        // The result is held apart until it is checked, because on failure the old block is still
        // valid and must stay in `data`.
        void* grown = MemoryUtility::TMemRealloc(data, elements * N);
        if (!grown)
            throw std::bad_alloc();
        data = grown;
        capacity = elements;
    }

    void Swap(OBaseArray& other) noexcept {
        std::swap(data, other.data);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
        std::swap(growBy, other.growBy);
    }

    void* data = nullptr;
    int count = 0;
    int capacity = 0;
    int growBy = 0;
};

template <class T>
class OTypedArray : public OBaseArray<sizeof(T)> {
    static_assert(std::is_trivially_copyable_v<T>, "Elements are moved as bytes; use std::vector for other types");
    using Base = OBaseArray<sizeof(T)>;

public:
    OTypedArray() = default;
    OTypedArray(std::initializer_list<T> values) {
        for (const T& value : values)
            Add(value);
    }

    // Null for an empty array, which has no block; begin() and end() are then equal.
    T* GetData() { return ElementAt(0); }
    const T* GetData() const { return ElementAt(0); }
    T* ElementAt(int index) { return static_cast<T*>(this->Address(index)); }
    const T* ElementAt(int index) const { return static_cast<const T*>(this->Address(index)); }
    T GetAt(int index) const { return *ElementAt(index); }
    T& operator[](int index) { return *ElementAt(index); }
    const T& operator[](int index) const { return *ElementAt(index); }
    void SetAt(int index, T value) { *ElementAt(index) = value; }

    // The value is taken by copy, so it may come from this same array although SetSize can move
    // the block. Elements between the old end and the index become zero.
    void SetAtGrow(int index, T value) {
        if (index >= this->GetSize())
            this->SetSize(index + 1);
        SetAt(index, value);
    }

    int Add(T value) {
        const int index = this->GetSize();
        SetAtGrow(index, value);
        return index;
    }

    void InsertAt(int index, T value) {
        Base::InsertAt(index, 1);
        SetAt(index, value);
    }

    // The index, or -1.
    int Find(const T& value) const {
        const T* found = std::find(begin(), end(), value);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    bool Contains(const T& value) const { return Find(value) >= 0; }
    bool operator==(const OTypedArray& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

    T* begin() { return GetData(); }
    T* end() { return ElementAt(this->GetSize()); }
    const T* begin() const { return GetData(); }
    const T* end() const { return ElementAt(this->GetSize()); }
};

// An array of pointers, as in OPointerArray<UControl*>. It owns nothing; an owner calls DeleteAll.
template <class Pointer>
class OPointerArray : public OTypedArray<Pointer> {
    static_assert(std::is_pointer_v<Pointer>);

public:
    using OTypedArray<Pointer>::OTypedArray;

    void DeleteAll() {
        // The pointers are moved out first, so a destructor that looks at this array finds it
        // empty and not half deleted.
        const OPointerArray doomed = std::move(*this);
        for (Pointer element : doomed)
            delete element;
    }
};

// Values in descending order of their hashes. A hash may occur more than once.
template <class T>
class OHashMap {
public:
    virtual ~OHashMap() = default;

    int GetCount() const { return values.GetSize(); }
    T GetAt(int index) const { return values[index]; }

    // The first entry whose hash is not greater, or the count.
    int FindHashPosition(unsigned long hash) const {
        // With std::greater the search fits the descending order: in 9, 7, 7, 3 the hash 7 gives
        // 1, 5 gives 3, and 1 gives 4, the count.
        return static_cast<int>(std::lower_bound(hashes.begin(), hashes.end(), hash, std::greater()) - hashes.begin());
    }

    // Adds to `indices` without emptying it first.
    void FindHash(unsigned long hash, OTypedArray<int>& indices) const {
        for (int i = FindHashPosition(hash); HasHashAt(i, hash); ++i)
            indices.Add(i);
    }

    // Inserts even if the hash is already there, ahead of its equals. The position returned holds
    // until an entry is inserted or removed at or before it.
    int SetAt(unsigned long hash, T value) {
        const int position = FindHashPosition(hash);
        hashes.InsertAt(position, hash);
        try {
            values.InsertAt(position, value);
        } catch (const std::bad_alloc&) {
            // Without this the hashes would be one longer than the values, and every later entry
            // would be paired wrongly.
            hashes.RemoveAt(position);
            throw;
        }
        return position;
    }

    void RemoveAt(int index) {
        hashes.RemoveAt(index);
        values.RemoveAt(index);
    }

    void RemoveAll() {
        hashes.RemoveAll();
        values.RemoveAll();
    }

protected:
    // The bound is checked first, which ends the loops over equal hashes at the last entry.
    bool HasHashAt(int index, unsigned long hash) const { return index < GetCount() && hashes[index] == hash; }

    OTypedArray<T> values;
    OTypedArray<unsigned long> hashes;
};

// Keys are compared exactly.
template <class T>
class OStringMap : public OHashMap<T> {
public:
    static unsigned long HashKey(const OString& key) {
        const std::string text = key.ToCodePage(kAnsiCodePage);
        return CRC32(text.c_str(), text.size() + 1, 0);
    }

    // The index, or -1.
    int FindKey(const OString& key) const {
        const unsigned long hash = HashKey(key);
        // Different keys can share a hash, so the whole run of equal hashes is walked and the key
        // itself decides.
        for (int i = this->FindHashPosition(hash); this->HasHashAt(i, hash); ++i) {
            if (keys[i] == key)
                return i;
        }
        return -1;
    }

    // Zero or null when the key is absent.
    T Lookup(const OString& key) const {
        const int index = FindKey(key);
        return index < 0 ? T() : this->values[index];
    }

    void SetAt(const OString& key, T value) {
        // A key already present keeps its position and only its value is replaced, so no key
        // occurs twice.
        if (const int index = FindKey(key); index >= 0) {
            this->values[index] = value;
            return;
        }
        const int position = OHashMap<T>::SetAt(HashKey(key), value);
        try {
            // The key must go to the position that the base chose for the hash and value; if that
            // fails, both are taken out again.
            keys.InsertAt(position, key);
        } catch (const std::bad_alloc&) {
            OHashMap<T>::RemoveAt(position);
            throw;
        }
    }

    void RemoveAt(int index) {
        OHashMap<T>::RemoveAt(index);
        keys.RemoveAt(index);
    }

    void RemoveKey(const OString& key) { RemoveAt(FindKey(key)); }

    void RemoveAll() {
        OHashMap<T>::RemoveAll();
        keys.RemoveAll();
    }

    void GetKeys(OStringArray& out) const { out = keys; }

private:
    static constexpr unsigned kAnsiCodePage = 0;

    OStringArray keys;
};
