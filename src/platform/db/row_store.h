#pragma once
// The rows of a fetched result, kept compactly: each cell is one byte saying
// what it holds and eight bytes of value (numbers and dates unboxed, texts of
// up to seven bytes inside the cell, longer ones in shared text blocks, the
// texts a long result repeats kept once), rows in blocks that never move once
// written. A Variant is made only when a cell
// is read.
//
// Copies are cheap: they share the rows until one of them changes a row or
// adds one, and that one then takes its own copy of the cells (the texts stay
// shared; they are never changed once written). So a recordset's clone keeps
// its rows as they stood, whatever the original does later, and outlives it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/variant.h"

namespace ado {

class RowStore {
public:
    RowStore() = default;
    // From rows of values, all as wide as the first.
    RowStore(const std::vector<std::vector<vbrt::Variant>>& rows);  // NOLINT: implicit on purpose
    RowStore(std::initializer_list<std::vector<vbrt::Variant>> rows);

    size_t size() const;
    bool empty() const { return size() == 0; }
    // The cells of each row; set by the first row added.
    size_t width() const;

    // Adds a row (as wide as the others; std::invalid_argument otherwise).
    void push_back(const std::vector<vbrt::Variant>& row);
    // Replaces row r's values.
    void setRow(size_t r, const std::vector<vbrt::Variant>& row);
    // A whole row, or one cell, as values.
    std::vector<vbrt::Variant> row(size_t r) const;
    vbrt::Variant at(size_t r, size_t c) const;

    // Indexing as a vector of rows: rows[r][c] gives the value.
    class RowRef {
    public:
        vbrt::Variant operator[](size_t c) const { return store_->at(r_, c); }
        size_t size() const { return store_->width(); }
    private:
        friend class RowStore;
        RowRef(const RowStore* s, size_t r) : store_(s), r_(r) {}
        const RowStore* store_;
        size_t r_;
    };
    RowRef operator[](size_t r) const { return RowRef(this, r); }

    // ---- Filling without making values: a provider adds a row of Nulls
    // (its width given with the first) and sets its cells.
    size_t addRow(size_t width);
    void setNull(size_t r, size_t c);
    void setValue(size_t r, size_t c, const vbrt::Variant& v);
    void setText(size_t r, size_t c, std::string_view text);

    // A cell as stored, for providers that settle a column's type after the
    // fetch: kind Null, Whole (any whole number), Real (floating, amounts and
    // dates as their number) or Text.
    enum class Kind { Null, Whole, Real, Text, Other };
    struct Raw {
        Kind kind = Kind::Null;
        int64_t whole = 0;
        double real = 0;
        std::string_view text;
    };
    Raw raw(size_t r, size_t c) const;

private:
    struct Body;
    const Body* body() const { return body_.get(); }
    Body& own();  // the body, copied first when shared
    std::shared_ptr<Body> body_;
};

}  // namespace ado
