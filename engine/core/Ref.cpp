/*
 * Implements reference counting and deferred release. An autoreleased object goes to the pool on
 * top of a stack, and that pool releases it when cleared or destroyed. The process pool sits at
 * the bottom, so there is always a current pool.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    // Nothing may touch the object after this call unless the caller holds another reference.
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    // The count stays unchanged: the pool takes over one existing reference and gives it up later.
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool::AutoreleasePool() {
    processPool();  // the process pool always stays at the bottom of the stack
    poolStack().push_back(this);
}

AutoreleasePool::AutoreleasePool(ProcessPoolTag) { poolStack().insert(poolStack().begin(), this); }

AutoreleasePool& AutoreleasePool::processPool() {
    // Never destroyed: objects may still be autoreleased while statics are torn down.
    static AutoreleasePool* pool = new AutoreleasePool(ProcessPoolTag{});
    return *pool;
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    // A destructor may autorelease further objects into this pool. Swapping first keeps the loop
    // valid, and those objects wait for the next clear().
    std::vector<Ref*> draining;
    draining.swap(objects_);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::current() {
    processPool();
    return *poolStack().back();
}

}  // namespace engine
