#pragma once
// An ordered, index-addressed list that owns its elements: destroying or
// clearing the list destroys them. The point, segment and coordinate lists
// build on it.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

template <class T>
class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;
    TOwnedList(TOwnedList&&) noexcept = default;
    TOwnedList& operator=(TOwnedList&&) noexcept = default;
    ~TOwnedList() = default;

    int Count() const { return static_cast<int>(Items_.size()); }
    bool Empty() const { return Items_.empty(); }

    // Takes the element over and returns it. A null pointer throws std::invalid_argument.
    T& Add(std::unique_ptr<T> item) {
        if (!item) {
            throw std::invalid_argument("TOwnedList::Add: no element");
        }
        Items_.push_back(std::move(item));
        return *Items_.back();
    }

    // The element at Index (from 0); an index outside the list throws std::out_of_range.
    T& GetItem(int index) { return *Items_.at(Checked(index)); }
    const T& GetItem(int index) const { return *Items_.at(Checked(index)); }
    T& operator[](int index) { return GetItem(index); }
    const T& operator[](int index) const { return GetItem(index); }

    void Clear() { Items_.clear(); }

    auto begin() { return Items_.begin(); }
    auto end() { return Items_.end(); }
    auto begin() const { return Items_.begin(); }
    auto end() const { return Items_.end(); }

protected:
    std::vector<std::unique_ptr<T>> Items_;

private:
    std::size_t Checked(int index) const {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        }
        return static_cast<std::size_t>(index);
    }
};

} // namespace tavix
