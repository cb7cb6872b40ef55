#pragma once
// Intrusive reference counting. An object starts with one reference owned by its creator;
// autorelease hands that reference to the current pool, which drops it at the end of the frame.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// The pool of autoreleased objects; the director drains it once per frame. Pools nest: a test or
// a tool may push its own and drain it.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    // Releases every object added so far (objects added while draining wait for the next drain).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // The innermost pool; a default pool exists for the whole process.
    static AutoreleasePool& current();

private:
    struct ProcessPoolTag {};
    explicit AutoreleasePool(ProcessPoolTag);
    static AutoreleasePool& processPool();

    std::vector<Ref*> objects_;
};

// A smart pointer that retains what it holds; adopt() takes over an existing reference.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr copy(object);
        swap(copy);
        return *this;
    }

    // Takes ownership of one reference the caller already holds (e.g. from createWithNoAutoRelease).
    static RefPtr adopt(T* object) {
        RefPtr result;
        result.object_ = object;
        return result;
    }

    void reset() {
        if (object_) {
            T* old = object_;
            object_ = nullptr;
            old->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator!=(const RefPtr& other) const { return object_ != other.object_; }

private:
    T* object_ = nullptr;
};

template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace engine
