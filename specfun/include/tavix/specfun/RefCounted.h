// The reference-counted base of the interface objects handed out by the two
// special-function libraries (libdurmont.so, libfennick.so), and the holder the
// program keeps them in.
//
// An object starts with one reference, owned by the variable its library
// function filled in. AddRef and Release may be called from any thread; the
// object frees itself inside the library when the last reference is released,
// so a holder never deletes it.

#pragma once

#include <cstdint>
#include <utility>

// Marks the few functions a special-function library exports; everything else in
// the libraries is built with hidden visibility.
#define TAVIX_SPECFUN_EXPORT __attribute__((visibility("default")))

namespace tavix {

// A 128-bit interface identifier in its usual text layout
// {Data1-Data2-Data3-Data4[0..1]-Data4[2..7]}.
struct TGuid {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend constexpr bool operator==(const TGuid& a, const TGuid& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
            return false;
        }
        for (int i = 0; i < 8; ++i) {
            if (a.Data4[i] != b.Data4[i]) {
                return false;
            }
        }
        return true;
    }
};

// Base of every interface of the special-function libraries.
class IRefCounted {
public:
    // Adds a reference; returns the new count.
    virtual std::uint32_t AddRef() noexcept = 0;
    // Drops a reference and frees the object when it was the last; returns the
    // new count (0 when the object is gone).
    virtual std::uint32_t Release() noexcept = 0;

protected:
    // Objects are freed by Release only.
    virtual ~IRefCounted() = default;
};

// Holds one reference to an interface object and releases it when dropped.
template <class T>
class TIntrusivePtr {
public:
    TIntrusivePtr() noexcept = default;

    // Takes over a reference the caller already owns (no AddRef).
    static TIntrusivePtr Adopt(T* object) noexcept {
        TIntrusivePtr p;
        p.FObject = object;
        return p;
    }

    // Shares an object: adds a reference of its own.
    explicit TIntrusivePtr(T* object) noexcept : FObject(object) {
        if (FObject) {
            FObject->AddRef();
        }
    }
    TIntrusivePtr(const TIntrusivePtr& other) noexcept : TIntrusivePtr(other.FObject) {}
    TIntrusivePtr(TIntrusivePtr&& other) noexcept
        : FObject(std::exchange(other.FObject, nullptr)) {}
    ~TIntrusivePtr() { Reset(); }

    TIntrusivePtr& operator=(TIntrusivePtr other) noexcept {
        std::swap(FObject, other.FObject);
        return *this;
    }

    // Releases the held object (if any).
    void Reset() noexcept {
        if (T* old = std::exchange(FObject, nullptr)) {
            old->Release();
        }
    }

    // Address of the held pointer for a library function that fills it in, such
    // as GetDurmont(holder.Put()); the previous object is released first.
    T** Put() noexcept {
        Reset();
        return &FObject;
    }

    T* Get() const noexcept { return FObject; }
    T* operator->() const noexcept { return FObject; }
    T& operator*() const noexcept { return *FObject; }
    explicit operator bool() const noexcept { return FObject != nullptr; }

private:
    T* FObject = nullptr;
};

} // namespace tavix
