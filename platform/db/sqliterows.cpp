#include "platform/db/sqliterows.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sqlite3.h>

namespace {

// A cell: its kind in one byte, then an integer as a varint (zigzag), a real as its 8 bytes,
// a text or bytes as their length (varint) and the bytes; NULL is the kind alone.
enum Kind : unsigned char { Null, Integer, Real, Text, Blob };

void putVarint(std::vector<unsigned char>& out, quint64 v) {
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

// A text or bytes cell: the kind, the length, the bytes.
void putBytes(std::vector<unsigned char>& out, Kind kind, const unsigned char* bytes, int length) {
    out.push_back(kind);
    putVarint(out, quint64(length));
    if (length > 0)
        out.insert(out.end(), bytes, bytes + length);
}

quint64 varint(const unsigned char*& p) {
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *p++;
        v |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return v;
    }
}

void skip(const unsigned char*& p) {
    switch (*p++) {
    case Integer:
        varint(p);
        break;
    case Real:
        p += sizeof(double);
        break;
    case Text:
    case Blob:
        p += varint(p);
        break;
    default:
        break;
    }
}

qint64 integerAt(const unsigned char* p) {
    const quint64 zigzag = varint(p);
    return qint64(zigzag >> 1) ^ -qint64(zigzag & 1);
}

double realAt(const unsigned char* p) {
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
constexpr std::size_t kLargestBlock = std::size_t(8) << 20;

} // namespace

SqliteRows::~SqliteRows() {
    for (const Block& b : blocks_)
        std::free(b.data);
}

unsigned char* SqliteRows::room(std::size_t bytes) {
    if (!blocks_.empty() && blocks_.back().size - used_ >= bytes) {
        unsigned char* at = blocks_.back().data + used_;
        used_ += bytes;
        return at;
    }
    // Each block twice the last, so that a long result takes few of them.
    std::size_t size = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
    size = std::max(size, bytes);
    Block b{static_cast<unsigned char*>(std::malloc(size)), size};
    if (!b.data)
        throw std::bad_alloc();
    blocks_.push_back(b);
    used_ = bytes;
    return b.data;
}

void SqliteRows::add(sqlite3_stmt* stmt) {
    row_.clear();
    for (int c = 0; c < columns_; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, c);
            row_.push_back(Integer);
            putVarint(row_, (quint64(v) << 1) ^ quint64(v >> 63));
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, c);
            row_.push_back(Real);
            const auto* bytes = reinterpret_cast<const unsigned char*>(&d);
            row_.insert(row_.end(), bytes, bytes + sizeof d);
            break;
        }
        case SQLITE_NULL:
            row_.push_back(Null);
            break;
        case SQLITE_BLOB: {
            // The pointer first, then the length, as SQLite asks.
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, c));
            putBytes(row_, Blob, bytes, sqlite3_column_bytes(stmt, c));
            break;
        }
        default: {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            putBytes(row_, Text, text, sqlite3_column_bytes(stmt, c));
            break;
        }
        }
    }
    unsigned char* at = room(row_.size());
    std::memcpy(at, row_.data(), row_.size());
    rows_.push_back(at);
}

const unsigned char* SqliteRows::cell(int row, int column) const {
    const unsigned char* p = rows_[row];
    for (int c = 0; c < column; ++c)
        skip(p);
    return p;
}

// As the statement reads a column: integers as qint64, reals as double, NULL as a null text.
QVariant SqliteRows::value(int row, int column) const {
    const unsigned char* p = cell(row, column);
    const unsigned char kind = *p++;
    switch (kind) {
    case Integer:
        return QVariant(integerAt(p));
    case Real:
        return QVariant(realAt(p));
    case Text:
    case Blob: {
        const auto length = qsizetype(varint(p));
        const char* bytes = reinterpret_cast<const char*>(p);
        if (kind == Blob) // SQLite gives no bytes for an empty blob: a null array, as the statement reads it
            return length > 0 ? QByteArray(bytes, length) : QByteArray();
        return QString::fromUtf8(bytes, length);
    }
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

bool SqliteRows::number(int row, int column, double* out) const {
    const unsigned char* p = cell(row, column);
    switch (*p++) {
    case Integer:
        *out = double(integerAt(p));
        return true;
    case Real:
        *out = realAt(p);
        return true;
    case Null:
        *out = 0;
        return true;
    default:
        return false;
    }
}

bool SqliteRows::isNull(int row, int column) const {
    return *cell(row, column) == Null;
}

bool SqliteRows::integer(int row, int column, qint64* out) const {
    const unsigned char* p = cell(row, column);
    switch (*p++) {
    case Integer:
        *out = integerAt(p);
        return true;
    case Null:
        *out = 0;
        return true;
    default:
        return false;
    }
}
