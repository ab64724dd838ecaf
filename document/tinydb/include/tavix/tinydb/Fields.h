#pragma once
// Field items for table creation, the field and index definitions of a loaded
// table, and the field-buffer set that carries one record between a cursor and
// the table layer. Texts are UTF-8 in these interfaces and GB18030 in the slots.

#include "tavix/tinydb/Format.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::tinydb {

// One field of a table to be created.
struct TFieldItem {
    std::string FieldName; // UTF-8
    uint8_t FieldType = ftUnknown;
    int32_t DataSize = 0; // declared size of ftString and ftFixedChar; 0 for blob types
    uint8_t PlainStorage = 0;
};

// Fills a field item; the name is cut to 33 bytes of its stored form (the table
// keeps 32 of them).
TFieldItem MakeFieldItem(std::string_view name, uint8_t fieldType, int32_t dataSize = 0,
                         uint8_t plainStorage = 0);

struct TTinyFieldDef {
    std::string Name; // UTF-8
    uint8_t DataType = 0;
    int32_t Size = 0;
    uint8_t PlainStorage = 0;
};
using TTinyFieldDefs = std::vector<TTinyFieldDef>;

struct TTinyIndexDef {
    std::string Name; // UTF-8
    TTDIndexOptions Options = 0;
    std::vector<int32_t> FieldIdxes; // key field numbers, most significant first
};
using TTinyIndexDefs = std::vector<TTinyIndexDef>;

// Position of the first definition whose name equals the given one, ASCII letter
// case ignored; -1 when none.
int IndexOfName(const TTinyFieldDefs& defs, std::string_view name);
int IndexOfName(const TTinyIndexDefs& defs, std::string_view name);

// One field's value in a field-buffer set. A non-blob field holds the bytes of
// its slot; a blob field holds the blob's bytes, loaded from the file only when
// first asked for (a value set before that is kept and never overwritten).
class TFieldBufferItem {
public:
    TFieldBufferItem(uint8_t fieldType, int32_t slotSize);

    uint8_t FieldType() const { return FieldType_; }
    int32_t DataSize() const { return DataSize_; } // slot bytes (20 for blobs)
    bool IsBlob() const { return IsBlobFieldType(FieldType_); }
    bool Active = true;

    // Raw slot bytes of a non-blob field.
    std::vector<uint8_t>& Slot() { return Slot_; }
    const std::vector<uint8_t>& Slot() const { return Slot_; }

    // Blob bytes; loads them on first use when a loader is set.
    const std::vector<uint8_t>& Blob() const;
    void SetBlob(std::vector<uint8_t> bytes);
    void SetBlobLoader(std::function<std::vector<uint8_t>()> loader);
    bool BlobLoaded() const { return Loaded_; }

    // Typed access. Texts: UTF-8 in, stored as GB18030 cut to the slot without
    // splitting a character. Integers cover every integer type and Booleans.
    void SetText(std::string_view utf8);
    std::string AsText() const; // UTF-8; a blob's bytes as stored text
    void SetInt(int64_t v);
    int64_t AsInt() const;
    void SetFloat(double v);
    double AsFloat() const;
    void SetBool(bool v) { SetInt(v ? 1 : 0); }
    bool AsBool() const { return AsInt() != 0; }
    void Clear(); // zero slot, empty blob

private:
    uint8_t FieldType_;
    int32_t DataSize_;
    std::vector<uint8_t> Slot_;
    mutable std::vector<uint8_t> Blob_;
    mutable std::function<std::vector<uint8_t>()> Loader_;
    mutable bool Loaded_ = true;
};

class TFieldBuffers {
public:
    TFieldBuffers() = default;
    explicit TFieldBuffers(const TTinyFieldDefs& defs);

    int Count() const { return static_cast<int>(Items_.size()); }
    TFieldBufferItem& Items(int i) { return Items_.at(static_cast<size_t>(i)); }
    const TFieldBufferItem& Items(int i) const { return Items_.at(static_cast<size_t>(i)); }
    TFieldBufferItem& operator[](int i) { return Items(i); }
    const TFieldBufferItem& operator[](int i) const { return Items(i); }
    void Add(uint8_t fieldType, int32_t slotSize) { Items_.emplace_back(fieldType, slotSize); }
    void Clear() { Items_.clear(); }
    void SetAllActive(bool active);

private:
    std::vector<TFieldBufferItem> Items_;
};

// The value as text, for messages: texts up to the first zero byte, integers in
// decimal, floats in the shortest form that reads back, Booleans "True"/"False",
// dates yyyy-mm-dd, times hh:mm:ss, blobs their bytes as text.
std::string FieldValueText(const TFieldBufferItem& item);

// The one collation of this engine for texts in index order and unique checks:
// the stored GB18030 bytes compared as unsigned bytes, ASCII letters folded to
// upper case when caseInsensitive. GB2312's first-level characters come in pinyin
// order this way. It depends on nothing of the running system, so index chains
// stay valid across runs and machines. partial: only the first `length` bytes of
// both texts count. Result -1, 0 or 1.
int CompareTextBytes(std::string_view a, std::string_view b, bool partial, bool caseInsensitive,
                     size_t length);

// Compares a key slot with a stored slot of the same field type (the key's text
// length decides how much a partial comparison covers). -1, 0 or 1.
int CompareFieldValues(const uint8_t* key, size_t keySize, const uint8_t* stored, size_t storedSize,
                       bool partial, bool caseInsensitive, uint8_t fieldType);

} // namespace tavix::tinydb
