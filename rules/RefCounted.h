#pragma once
// Intrusive reference counting for the rules objects. The rules library stands apart from the
// engine, so there is no autorelease pool here: an object starts with one reference owned by its
// creator, and RefHandle keeps a reference for as long as it holds the object.
#include <cstddef>
#include <utility>

namespace rules {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { ++referenceCount_; }
    // Drops one reference; the object deletes itself when the last one goes.
    void release() {
        if (--referenceCount_ == 0) delete this;
    }
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    RefCounted() = default;

private:
    unsigned referenceCount_ = 1;
};

template <typename T>
class RefHandle {
public:
    RefHandle() = default;
    // Takes over the creation reference of a fresh object.
    static RefHandle adopt(T* object) {
        RefHandle handle;
        handle.object_ = object;
        return handle;
    }
    RefHandle(const RefHandle& other) : object_(other.object_) {
        if (object_) object_->retain();
    }
    RefHandle(RefHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefHandle& operator=(RefHandle other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefHandle() {
        if (object_) object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace rules
