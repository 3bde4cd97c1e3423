#pragma once
// Engine array: an ordered list of reference-counted objects that retains its members.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/ref.h"

namespace ve {

template <class T>
class Array : public Ref {
public:
    // A new empty array handed to the autorelease pool.
    static Array* create() { return makeAutoreleased<Array>(); }

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    T* operator[](std::size_t i) const { return at(i); }
    T* first() const { return items_.empty() ? nullptr : items_.front().get(); }
    T* last() const { return items_.empty() ? nullptr : items_.back().get(); }

    void push(T* object) { items_.emplace_back(object); }
    void insert(std::size_t index, T* object) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                      RefPtr<T>(object));
    }
    void removeAt(std::size_t i) {
        if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Removes the first occurrence; false when the object is not a member.
    bool remove(const T* object) {
        int i = indexOf(object);
        if (i < 0) return false;
        removeAt(static_cast<std::size_t>(i));
        return true;
    }
    int indexOf(const T* object) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == object) return static_cast<int>(i);
        return -1;
    }
    bool contains(const T* object) const { return indexOf(object) >= 0; }
    void clear() { items_.clear(); }

    // Iteration yields raw member pointers.
    class iterator {
    public:
        explicit iterator(typename std::vector<RefPtr<T>>::const_iterator it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        iterator& operator++() { ++it_; return *this; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
    private:
        typename std::vector<RefPtr<T>>::const_iterator it_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

private:
    std::vector<RefPtr<T>> items_;
};

}  // namespace ve
