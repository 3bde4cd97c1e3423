#include "engine/base/ref.h"

#include <cassert>

namespace ve {

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}
// The base pool lives for the process; this pointer keeps it reachable to the end.
AutoreleasePool* basePool = nullptr;
}  // namespace

void Ref::release() {
    assert(refCount_ > 0 && "release of an object without references");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    if (!stack.empty() && stack.back() == this) stack.pop_back();
}

void AutoreleasePool::drain() {
    // Releasing may autorelease further objects into this pool; keep going until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty() && !basePool) basePool = new AutoreleasePool();
    return *stack.back();
}

}  // namespace ve
