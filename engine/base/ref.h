#pragma once
// Intrusive reference counting for engine objects.
//
// An object starts with one reference held by its creator. `autorelease()` hands
// that reference to the current autorelease pool, which drops it when drained (the
// director drains once per frame). Parents, arrays and RefPtr retain what they hold.
// Counting is not atomic: engine objects live on the main thread.
#include <cstddef>
#include <utility>
#include <vector>

namespace ve {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) : refCount_(1) {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    // Schedules one release for the next drain of the current pool; returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

// A stack of pools; objects are added to the innermost. The engine keeps one base
// pool; a test or tool may open a scope of its own.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();  // drains
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    std::size_t size() const { return objects_.size(); }

    // The innermost pool (the base pool when no scope is open).
    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer: retains what it holds, releases on reset or destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    // Takes over the creator's reference of a freshly made object.
    static RefPtr adopt(T* p) { RefPtr r; r.p_ = p; return r; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.p_ == b; }

private:
    T* p_ = nullptr;
};

// A new object owned by the returned pointer.
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// A new object handed to the current autorelease pool: the engine's "create".
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    p->autorelease();
    return p;
}

}  // namespace ve
