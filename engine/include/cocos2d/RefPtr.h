#pragma once
#include <utility>

namespace cocos2d {

// An owning pointer to an engine object (a Ref subclass): it holds one
// reference for as long as it points at the object and gives it back when
// it lets go (destruction, `reset`, reassignment), so a forgotten release
// cannot happen. Copies hold a reference each; a move hands the reference
// over without touching the count and leaves the source null.
//
// A new object is retained before the old one is released, and the pointer
// already shows the new value while the old object goes: assigning an
// object that only the old one keeps alive (its child, say) is safe, and so
// is assigning the pointer to itself.
//
// T may be incomplete where a RefPtr<T> is only declared or read (`get`);
// it must be complete where one is made, copied, reassigned or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Takes a reference of its own to `object` (null allowed).
    explicit RefPtr(T* object) : object_(object) {
        if (object_ != nullptr) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() {
        if (object_ != nullptr) object_->release();
    }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    // Points at `object` (retained) instead; the old object is released last.
    void reset(T* object = nullptr) { RefPtr(object).swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Raw pointers and nullptr compare through the `const T*` overloads.
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a.object_ != b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
    friend bool operator!=(const RefPtr& a, const T* b) { return a.object_ != b; }
    friend bool operator==(const T* a, const RefPtr& b) { return a == b.object_; }
    friend bool operator!=(const T* a, const RefPtr& b) { return a != b.object_; }

private:
    T* object_ = nullptr;
};

} // namespace cocos2d
