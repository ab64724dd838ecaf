// Reference counting for the objects the libraries hand out. The count is
// atomic, so holders on different threads may share one object; the object
// deletes itself inside the library that created it.

#pragma once

#include <atomic>
#include <cstdint>

namespace tavix::specfun {

template <class Interface>
class TRefCountedObject : public Interface {
public:
    std::uint32_t AddRef() noexcept final {
        return FRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::uint32_t Release() noexcept final {
        const std::uint32_t count = FRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0) {
            delete this;
        }
        return count;
    }

protected:
    TRefCountedObject() = default;
    TRefCountedObject(const TRefCountedObject&) = delete;
    TRefCountedObject& operator=(const TRefCountedObject&) = delete;

private:
    std::atomic<std::uint32_t> FRefCount{0};
};

// Stores a new object in *slot with one reference, releasing what *slot held.
template <class Interface>
void HandOut(Interface* object, Interface** slot) {
    object->AddRef();
    Interface* previous = *slot;
    *slot = object;
    if (previous) {
        previous->Release();
    }
}

} // namespace tavix::specfun
