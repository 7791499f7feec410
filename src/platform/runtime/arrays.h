#pragma once
// Dynamic arrays with any lower bound. An array that was never dimensioned,
// or was erased, holds no elements: asking its bounds raises error 9, as does
// an index outside the bounds.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/runtime/errors.h"

namespace vbrt {

template <class T>
class VbArray {
public:
    VbArray() = default;
    // Dimensioned lo..hi with default elements.
    VbArray(long lo, long hi) { redim(lo, hi); }
    // Dimensioned lo.. with the given elements.
    VbArray(long lo, std::initializer_list<T> items) : lo_(lo), items_(items), dimensioned_(true) {}

    // New bounds, every element reset. hi = lo - 1 gives an empty (but dimensioned) array.
    void redim(long lo, long hi) {
        checkBounds(lo, hi);
        items_.assign(static_cast<std::size_t>(hi - lo + 1), T{});
        lo_ = lo;
        dimensioned_ = true;
    }
    // New upper bound keeping the elements that fit; the lower bound stays
    // (0 for an array never dimensioned).
    void redimPreserve(long hi) {
        checkBounds(lo_, hi);
        items_.resize(static_cast<std::size_t>(hi - lo_ + 1));
        dimensioned_ = true;
    }
    // Grows by one element (default-valued) and returns it.
    T& append(T value = T{}) {
        if (!dimensioned_) lo_ = 0;
        items_.push_back(std::move(value));
        dimensioned_ = true;
        return items_.back();
    }
    void erase() {
        items_.clear();
        lo_ = 0;
        dimensioned_ = false;
    }

    bool isDimensioned() const { return dimensioned_; }
    long lbound() const {
        requireDimensioned();
        return lo_;
    }
    long ubound() const {
        requireDimensioned();
        return lo_ + static_cast<long>(items_.size()) - 1;
    }
    // Number of elements; 0 for an erased array (never raises).
    std::size_t count() const { return items_.size(); }

    T& operator[](long i) { return items_[slot(i)]; }
    const T& operator[](long i) const { return items_[slot(i)]; }

    // The elements in index order (empty when erased).
    const std::vector<T>& items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static void checkBounds(long lo, long hi) {
        if (hi < lo - 1) raise(err::SubscriptOutOfRange);
    }
    void requireDimensioned() const {
        if (!dimensioned_) raise(err::SubscriptOutOfRange);
    }
    std::size_t slot(long i) const {
        if (!dimensioned_ || i < lo_ || i - lo_ >= static_cast<long>(items_.size()))
            raise(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(i - lo_);
    }

    long lo_ = 0;
    std::vector<T> items_;
    bool dimensioned_ = false;
};

}  // namespace vbrt
