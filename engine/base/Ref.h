#pragma once
// Intrusive reference counting. A Ref starts with a count of 0; every Ptr<T> that points at it holds one
// count, and so does every container of the engine (a parent for its children, the ActionManager for the
// targets of running actions, the Scheduler for timer targets). The object deletes itself when the last
// count goes. There is no autorelease pool: a Ref that nobody ever retains must be deleted by its creator,
// so factories always return Ptr<T>.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    int refCount() const { return refCount_; }

    // Refs of up to 256 bytes come from a pool of their own rather than straight from the heap: the
    // nodes and actions a frame walks then stay packed in the order they were made, even after thousands
    // of others have come and gone (with the plain heap, such frames ran about 10 % slower). Builds with
    // AddressSanitizer use the plain heap, so that it still catches a Ref used after it was deleted.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;
    // How many blocks the pool has handed out so far (none where the plain heap is used): allocations that
    // a count of the heap's own does not see.
    static std::uint64_t allocationCount();

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refCount_ = 0;
};

// Holds one count of a Ref for as long as it points at it.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* object) : object_(object) { retainObject(); }
    Ptr(const Ptr& other) : object_(other.object_) { retainObject(); }
    Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& other) : object_(other.get()) {
        retainObject();
    }
    ~Ptr() { releaseObject(); }

    Ptr& operator=(Ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    operator T*() const { return object_; }

private:
    void retainObject() {
        if (object_) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_) {
            object_->release();
        }
    }
    T* object_ = nullptr;
};

// The one way to make a Ref: new T(args...) held by a Ptr.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
