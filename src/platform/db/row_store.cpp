#include "platform/db/row_store.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace ado {
namespace {

using VT = vbrt::Variant::Type;

// What a cell holds: the value types in the order of vbrt::Variant::Type,
// then a text short enough to sit in the cell itself.
enum Tag : uint8_t {
    kEmpty, kNull, kBoolean, kByte, kInteger, kLong, kLongLong, kSingle, kDouble, kCurrency, kDate, kText,
    kShortText
};
static_assert(static_cast<int>(VT::String) == kText);

constexpr size_t kShortMax = 7;  // bytes of text held in the cell, the eighth giving their count

// Blocks of rows grow from 8 to 4096 rows (a one-row result stays small),
// then stay at 4096.
constexpr size_t kFirstRows = 8;
constexpr size_t kGrowingBlocks = 10;
constexpr size_t kLastRows = kFirstRows << (kGrowingBlocks - 1);              // 4096
constexpr size_t kGrowingRows = kFirstRows * ((size_t{1} << kGrowingBlocks) - 1);  // 8184

size_t rowsOfBlock(size_t k) { return k < kGrowingBlocks ? kFirstRows << k : kLastRows; }

void locate(size_t r, size_t& block, size_t& offset) {
    if (r < kGrowingRows) {
        block = static_cast<size_t>(std::bit_width(r / kFirstRows + 1)) - 1;
        offset = r - kFirstRows * ((size_t{1} << block) - 1);
    } else {
        block = kGrowingBlocks + (r - kGrowingRows) / kLastRows;
        offset = (r - kGrowingRows) % kLastRows;
    }
}

// Texts longer than a cell go into blocks of their own; each text is its
// length (four bytes) and its bytes.
constexpr size_t kFirstTextBlock = 512;
constexpr size_t kLastTextBlock = 64 * 1024;

// A long result repeats its texts (a customer's name and address on each of
// its vouchers): past this many rows, each text is looked up among the
// recent ones of its column and kept once.
constexpr size_t kSharedTextsAfter = 512;
constexpr size_t kRecentTexts = 4096;  // slots, each the last text that hashed there

// Eight bytes at a time: a result's every long text passes here once.
uint64_t textHash(std::string_view text, size_t column) {
    constexpr uint64_t kMul = 0xff51afd7ed558ccdull;
    uint64_t h = (0x9e3779b97f4a7c15ull ^ column) * kMul ^ text.size();
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, text.data() + i, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 32;
    }
    if (i < text.size()) {
        uint64_t w = 0;
        std::memcpy(&w, text.data() + i, text.size() - i);
        h = (h ^ w) * kMul;
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

}  // namespace

struct RowStore::Body {
    size_t width = 0;
    size_t rows = 0;
    // Each block: the values (8 bytes a cell), then the tags (1 byte a cell).
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::vector<std::shared_ptr<unsigned char[]>> texts;
    // The free end of the last text block, when this body may write there.
    unsigned char* tail = nullptr;
    size_t tailLeft = 0;
    size_t nextTextBlock = kFirstTextBlock;
    // kRecentTexts texts kept, made when first needed; each with its hash, so
    // that a text is read again only when the hashes agree.
    struct Recent {
        const unsigned char* text = nullptr;
        uint64_t hash = 0;
    };
    std::unique_ptr<Recent[]> recent;

    Body() = default;
    // A copy shares the text blocks but never writes into them: what it adds
    // goes to blocks of its own.
    Body(const Body& o) : width(o.width), rows(o.rows), texts(o.texts), nextTextBlock(o.nextTextBlock) {
        blocks.reserve(o.blocks.size());
        for (size_t k = 0; k < o.blocks.size(); ++k) {
            const size_t bytes = rowsOfBlock(k) * width * 9;
            auto b = std::make_unique_for_overwrite<unsigned char[]>(bytes);
            std::memcpy(b.get(), o.blocks[k].get(), bytes);
            blocks.push_back(std::move(b));
        }
    }

    // The cell's eight bytes (read and written with memcpy).
    unsigned char* valueOf(size_t r, size_t c) {
        size_t k = 0, off = 0;
        locate(r, k, off);
        return blocks[k].get() + (off * width + c) * 8;
    }
    uint8_t* tagOf(size_t r, size_t c) {
        size_t k = 0, off = 0;
        locate(r, k, off);
        return blocks[k].get() + rowsOfBlock(k) * width * 8 + off * width + c;
    }
    // Both at once, the row found once.
    unsigned char* cellOf(size_t r, size_t c, uint8_t*& tagAt) {
        size_t k = 0, off = 0;
        locate(r, k, off);
        unsigned char* b = blocks[k].get();
        tagAt = b + rowsOfBlock(k) * width * 8 + off * width + c;
        return b + (off * width + c) * 8;
    }
    const unsigned char* valueOf(size_t r, size_t c) const { return const_cast<Body*>(this)->valueOf(r, c); }
    uint8_t tag(size_t r, size_t c) const { return *const_cast<Body*>(this)->tagOf(r, c); }

    size_t addRow() {
        size_t k = 0, off = 0;
        locate(rows, k, off);
        if (k == blocks.size()) {
            const size_t cells = rowsOfBlock(k) * width;
            auto b = std::make_unique_for_overwrite<unsigned char[]>(cells * 9);
            std::memset(b.get() + cells * 8, kNull, cells);
            blocks.push_back(std::move(b));
        }
        const size_t r = rows++;
        std::memset(valueOf(r, 0), 0, width * 8);
        std::memset(tagOf(r, 0), kNull, width);
        return r;
    }

    const unsigned char* keepText(std::string_view text) {
        const size_t need = 4 + text.size();
        if (need > tailLeft) {
            size_t size = nextTextBlock;
            if (need > size / 4) {
                // A long text gets a block of its own; the current one stays open.
                auto own = std::shared_ptr<unsigned char[]>(new unsigned char[need]);
                texts.push_back(own);
                write(own.get(), text);
                return own.get();
            }
            auto b = std::shared_ptr<unsigned char[]>(new unsigned char[size]);
            texts.push_back(b);
            tail = b.get();
            tailLeft = size;
            if (nextTextBlock < kLastTextBlock) nextTextBlock *= 2;
        }
        unsigned char* at = tail;
        write(at, text);
        tail += need;
        tailLeft -= need;
        return at;
    }

    static void write(unsigned char* at, std::string_view text) {
        const auto n = static_cast<uint32_t>(text.size());
        std::memcpy(at, &n, 4);
        if (n) std::memcpy(at + 4, text.data(), n);
    }

    void setText(size_t r, size_t c, std::string_view text) {
        uint8_t* tagAt = nullptr;
        unsigned char* v = cellOf(r, c, tagAt);
        if (text.size() <= kShortMax) {
            unsigned char bytes[8] = {};
            if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
            bytes[7] = static_cast<unsigned char>(text.size());
            std::memcpy(v, bytes, 8);
            *tagAt = kShortText;
            return;
        }
        const unsigned char* p = nullptr;
        if (rows > kSharedTextsAfter) {
            if (!recent) recent = std::make_unique<Recent[]>(kRecentTexts);
            const uint64_t hash = textHash(text, c);
            Recent& slot = recent[hash & (kRecentTexts - 1)];
            if (slot.text && slot.hash == hash && textAt(slot.text) == text) {
                p = slot.text;
            } else {
                p = keepText(text);
                slot = {p, hash};
            }
        } else {
            p = keepText(text);
        }
        std::memcpy(v, &p, sizeof p);
        *tagAt = kText;
    }

    std::string_view textOf(size_t r, size_t c) const {
        const unsigned char* v = valueOf(r, c);
        if (tag(r, c) == kShortText) {
            const auto* bytes = reinterpret_cast<const char*>(v);
            return std::string_view(bytes, static_cast<unsigned char>(bytes[7]));
        }
        const unsigned char* p = nullptr;
        std::memcpy(&p, v, sizeof p);
        return textAt(p);
    }

    static std::string_view textAt(const unsigned char* p) {
        uint32_t n = 0;
        std::memcpy(&n, p, 4);
        return std::string_view(reinterpret_cast<const char*>(p + 4), n);
    }

    template <class T>
    void put(size_t r, size_t c, uint8_t t, T x) {
        static_assert(sizeof(T) <= 8);
        uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof x);
        std::memcpy(valueOf(r, c), &bits, 8);
        *tagOf(r, c) = t;
    }
    template <class T>
    T get(size_t r, size_t c) const {
        T x;
        std::memcpy(&x, valueOf(r, c), sizeof x);
        return x;
    }

    void set(size_t r, size_t c, const vbrt::Variant& v) {
        switch (v.type()) {
        case VT::Empty: put(r, c, kEmpty, uint64_t{0}); return;
        case VT::Null: put(r, c, kNull, uint64_t{0}); return;
        case VT::Boolean: put(r, c, kBoolean, static_cast<uint64_t>(v.asBool())); return;
        case VT::Byte: put(r, c, kByte, static_cast<uint8_t>(vbrt::cint(v))); return;
        case VT::Integer: put(r, c, kInteger, vbrt::cint(v)); return;
        case VT::Long: put(r, c, kLong, vbrt::clng(v)); return;
        case VT::LongLong: put(r, c, kLongLong, vbrt::cint64(v)); return;
        case VT::Single: put(r, c, kSingle, vbrt::csng(v)); return;
        case VT::Double: put(r, c, kDouble, vbrt::cdbl(v)); return;
        case VT::Currency: put(r, c, kCurrency, vbrt::ccur(v).ticks()); return;
        case VT::Date: put(r, c, kDate, vbrt::cdate(v).serial); return;
        case VT::String: setText(r, c, v.asString()); return;
        }
    }

    vbrt::Variant at(size_t r, size_t c) const {
        switch (tag(r, c)) {
        case kEmpty: return vbrt::Variant();
        case kNull: return vbrt::Variant::null();
        case kBoolean: return vbrt::Variant(get<uint64_t>(r, c) != 0);
        case kByte: return vbrt::Variant(get<uint8_t>(r, c));
        case kInteger: return vbrt::Variant(get<int16_t>(r, c));
        case kLong: return vbrt::Variant(get<int32_t>(r, c));
        case kLongLong: return vbrt::Variant(get<int64_t>(r, c));
        case kSingle: return vbrt::Variant(get<float>(r, c));
        case kDouble: return vbrt::Variant(get<double>(r, c));
        case kCurrency: return vbrt::Variant(vbrt::Currency::fromTicks(get<int64_t>(r, c)));
        case kDate: return vbrt::Variant(vbrt::DateTime{get<double>(r, c)});
        default: return vbrt::Variant(std::string(textOf(r, c)));
        }
    }
};

RowStore::RowStore(const std::vector<std::vector<vbrt::Variant>>& rows) {
    for (const auto& r : rows) push_back(r);
}

RowStore::RowStore(std::initializer_list<std::vector<vbrt::Variant>> rows) {
    for (const auto& r : rows) push_back(r);
}

RowStore::Body& RowStore::own() {
    if (!body_) body_ = std::make_shared<Body>();
    else if (body_.use_count() > 1) body_ = std::make_shared<Body>(*body_);
    return *body_;
}

size_t RowStore::size() const { return body_ ? body_->rows : 0; }
size_t RowStore::width() const { return body_ ? body_->width : 0; }

size_t RowStore::addRow(size_t width) {
    Body& b = own();
    if (b.rows == 0 && b.blocks.empty()) b.width = width;
    if (width != b.width) throw std::invalid_argument("a row of another width");
    return b.addRow();
}

void RowStore::push_back(const std::vector<vbrt::Variant>& row) {
    const size_t r = addRow(row.size());
    Body& b = *body_;
    for (size_t c = 0; c < row.size(); ++c) b.set(r, c, row[c]);
}

void RowStore::setRow(size_t r, const std::vector<vbrt::Variant>& row) {
    Body& b = own();
    if (row.size() != b.width) throw std::invalid_argument("a row of another width");
    for (size_t c = 0; c < row.size(); ++c) b.set(r, c, row[c]);
}

std::vector<vbrt::Variant> RowStore::row(size_t r) const {
    std::vector<vbrt::Variant> out;
    out.reserve(width());
    for (size_t c = 0; c < width(); ++c) out.push_back(body_->at(r, c));
    return out;
}

vbrt::Variant RowStore::at(size_t r, size_t c) const { return body_->at(r, c); }

void RowStore::setNull(size_t r, size_t c) { own().put(r, c, kNull, uint64_t{0}); }
void RowStore::setValue(size_t r, size_t c, const vbrt::Variant& v) { own().set(r, c, v); }
void RowStore::setText(size_t r, size_t c, std::string_view text) { own().setText(r, c, text); }

RowStore::Raw RowStore::raw(size_t r, size_t c) const {
    const Body& b = *body_;
    Raw out;
    switch (b.tag(r, c)) {
    case kNull: out.kind = Kind::Null; break;
    case kLongLong:
        out.kind = Kind::Whole;
        out.whole = b.get<int64_t>(r, c);
        break;
    case kDouble:
        out.kind = Kind::Real;
        out.real = b.get<double>(r, c);
        break;
    case kText:
    case kShortText:
        out.kind = Kind::Text;
        out.text = b.textOf(r, c);
        break;
    default: out.kind = Kind::Other; break;
    }
    return out;
}

}  // namespace ado
