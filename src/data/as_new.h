#pragma once
// A member object made on first touch and then kept, as members declared "As New":
// reading it through -> or * creates it when missing. Assigning a pointer replaces
// it; reset() drops it, so the next touch makes a fresh one.
#include <memory>
#include <type_traits>

namespace data {

template <class T>
class AsNew {
public:
    AsNew() = default;
    AsNew(std::shared_ptr<T> p) : p_(std::move(p)) {}  // NOLINT: implicit, as an assignment
    AsNew& operator=(std::shared_ptr<T> p) {
        p_ = std::move(p);
        return *this;
    }

    T* operator->() { return &ref(); }
    T& operator*() { return ref(); }
    // The object, made when missing.
    const std::shared_ptr<T>& ptr() {
        ref();
        return p_;
    }
    operator std::shared_ptr<T>() { return ptr(); }  // NOLINT: pass where a pointer is wanted

    // Whether the object exists (never makes it).
    bool exists() const { return p_ != nullptr; }
    const std::shared_ptr<T>& existing() const { return p_; }
    void reset() { p_.reset(); }

private:
    template <class U>
    static auto make(int) -> decltype(U::create()) {
        return U::create();
    }
    template <class U>
    static std::shared_ptr<U> make(long) {
        return std::make_shared<U>();
    }
    T& ref() {
        if (!p_) p_ = make<T>(0);
        return *p_;
    }
    std::shared_ptr<T> p_;
};

}  // namespace data
