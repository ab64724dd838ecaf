#pragma once
// The byte layout of a database file of the embedded engine: a fixed 3,821-byte
// header (file header, extension block, options block, table directory), then
// table headers, record-tab and index-tab blocks, record data areas and blob
// areas appended at the end of the file as they come into being. Integers are
// little-endian; every offset is an int32 counted from the start of the file.
// Names and texts are stored as GB18030 bytes ended by a zero byte.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::tinydb {

// ---- Sizes and offsets of the fixed header -------------------------------------------------
inline constexpr int32_t kSignatureSize = 7;
inline constexpr int32_t kVersionOffset = 7;
inline constexpr int32_t kVersionSize = 5;
inline constexpr int32_t kCommentsOffset = 12;
inline constexpr int32_t kCommentsSize = 257;
inline constexpr int32_t kExtDataOffset = 269;
inline constexpr int32_t kExtDataSize = 2048;
inline constexpr int32_t kOptionsOffset = 2317;
inline constexpr int32_t kOptionsSize = 472;
inline constexpr int32_t kAlgoNameSize = 33;
inline constexpr int32_t kFillerSize = 256;
inline constexpr int32_t kPasswordDigestOffset = 2644;
inline constexpr int32_t kPasswordDigestSize = 129;
inline constexpr int32_t kTableTabOffset = 2789;
inline constexpr int32_t kTableTabSize = 1032;
inline constexpr int32_t kHeaderEnd = 3821; // an empty database is this long

inline constexpr int32_t kMaxTables = 256;
inline constexpr int32_t kNameSize = 33; // table, field and index names: 32 bytes + zero
inline constexpr int32_t kTableHeaderSize = 4821;
inline constexpr int32_t kFieldTabEntries = 96; // a table has at most 95 fields
inline constexpr int32_t kMaxFieldCount = 95;
inline constexpr int32_t kFieldTabItemSize = 43;
inline constexpr int32_t kIndexHeaderSize = 78;
inline constexpr int32_t kMaxIndexes = 8;
inline constexpr int32_t kMaxIndexFields = 8;
inline constexpr int32_t kMaxFieldSize = 8192; // declared size of a text field

inline constexpr int32_t kTabBlockEntries = 1024;
inline constexpr int32_t kRecordTabItemSize = 5;
inline constexpr int32_t kRecordTabBlockSize = 4 + kTabBlockEntries * kRecordTabItemSize; // 5124
inline constexpr int32_t kIndexTabItemSize = 8;
inline constexpr int32_t kIndexTabBlockSize = 4 + kTabBlockEntries * kIndexTabItemSize; // 8196
inline constexpr int32_t kBlobDescriptorSize = 20;
inline constexpr int32_t kBlobAreaGrain = 64;
inline constexpr int64_t kMaxFileSize = 2147483647; // offsets are int32

inline constexpr std::string_view kSignature = "TinyDB";
inline constexpr std::string_view kVersionText = "2.0";

// ---- Field types (the codes of the dataset field types) --------------------------------------
enum TFieldType : uint8_t {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftGraphic = 17,
    ftFmtMemo = 18,
    ftParadoxOle = 19,
    ftDBaseOle = 20,
    ftTypedBinary = 21,
    ftFixedChar = 23,
    ftWideString = 24,
    ftLargeint = 25,
    ftOraBlob = 30,
    ftOraClob = 31,
    ftGuid = 35,
};

// True for the types a table can be created with.
bool IsCreatableFieldType(uint8_t type);
// True for the types whose slot holds a blob descriptor (15 to 21, 30, 31).
bool IsBlobFieldType(uint8_t type);
// True for ftString and ftFixedChar (and the text types 24 and 35 of the slot rule).
bool IsTextFieldType(uint8_t type);
// Bytes of a field's slot in a record data area: 20 for blob types, the declared
// size + 1 for texts, the width of the value otherwise. Raises "General error"
// for a type outside the table-creation list (texts 24 and 35 are allowed).
int32_t FieldSlotSize(uint8_t type, int32_t declaredSize);
// The slot rule without the blob descriptor: 0 for blob types.
int32_t GetFieldDataSize(uint8_t type, int32_t declaredSize);

// Index options, one bit each.
enum TTDIndexOption : uint8_t {
    tiPrimary = 1,
    tiUnique = 2,
    tiDescending = 4,
    tiCaseInsensitive = 8,
};
using TTDIndexOptions = uint8_t;

// ---- Little-endian access ----------------------------------------------------------------------
int16_t GetInt16(const uint8_t* p);
uint16_t GetUInt16(const uint8_t* p);
int32_t GetInt32(const uint8_t* p);
int64_t GetInt64(const uint8_t* p);
double GetDouble(const uint8_t* p);
void PutInt16(uint8_t* p, int16_t v);
void PutUInt16(uint8_t* p, uint16_t v);
void PutInt32(uint8_t* p, int32_t v);
void PutInt64(uint8_t* p, int64_t v);
void PutDouble(uint8_t* p, double v);

// ---- Stored texts ------------------------------------------------------------------------------
// Bytes of a zero-ended character field: everything before the first zero byte.
std::string ReadCharField(const uint8_t* p, size_t size);
// Writes the bytes into a character field of `size` bytes: cut to at most
// size - 1 bytes without splitting a GB18030 character, zero bytes after them.
void WriteCharField(uint8_t* p, size_t size, std::string_view bytes);
// Cuts GB18030 bytes to at most maxBytes without splitting a character.
std::string CutGb18030(std::string_view gb, size_t maxBytes);
// A UTF-8 text in the form it is stored in a field of `size` bytes (GB18030, cut).
std::string StoredName(std::string_view utf8, size_t size = kNameSize);
// Stored bytes back to UTF-8.
std::string StoredToUtf8(std::string_view gb);

// Not empty and no character below 32.
bool IsValidName(std::string_view name);

// Names of databases held in memory: ":" followed by hexadecimal digits (0-9,
// A-F, a-f), the number of the registered memory stream. A name whose digits do
// not fit 64 bits (more than 16) is not valid: it could name no number.
bool IsHexDigit(char c);
bool IsValidMemoryName(std::string_view name);
// The number the digits of a memory name spell in base 16; 0 for a text that does
// not start with ":" (a valid name is checked first with IsValidMemoryName).
uint64_t MemoryNameNumber(std::string_view name);

// Every byte of the buffer becomes low + a random number from 0 to high - low
// (high below low counts as high = low), from a generator seeded from the clock.
void RandomFill(uint8_t* buffer, size_t count, uint8_t low, uint8_t high);
// Equality ignoring ASCII letter case.
bool SameNameAscii(std::string_view a, std::string_view b);

// ---- Structures --------------------------------------------------------------------------------
struct TDatabaseOptions {
    uint8_t CompressBlob = 0;
    uint8_t CompressLevel = 0;
    std::string CompressAlgoName; // stored bytes
    uint8_t Encrypt = 0;
    uint8_t EncryptMode = 0;
    std::string EncryptAlgoName;
    uint8_t CRC32 = 0;
    std::array<uint8_t, kFillerSize> Filler{};
    std::string PasswordDigest;

    void Decode(const uint8_t* p); // p points at the block (file offset 2317)
    void Encode(uint8_t* p) const; // writes all 472 bytes
};

struct TTableTab {
    int32_t TableCount = 0;
    std::array<int32_t, kMaxTables> TableHeaderOffset{};

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const; // writes all 1,032 bytes
};

struct TFieldTabItem {
    std::string FieldName; // stored bytes
    uint8_t FieldType = 0;
    int32_t FieldSize = 0;
    uint8_t PlainStorage = 0;
};

struct TIndexHeader {
    std::string IndexName; // stored bytes
    TTDIndexOptions IndexOptions = 0;
    std::array<int32_t, kMaxIndexFields> FieldIdx{-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t IndexTabOffset = 0;
    int32_t ChainHead = 0;

    // Field numbers of the key, up to the first -1.
    std::vector<int32_t> KeyFields() const;
};

struct TTableHeader {
    std::string TableName; // stored bytes
    int32_t RecTabOffset = 0;
    int32_t RecordTotal = 0;
    int32_t AutoIncCounter = 0;
    int32_t FieldCount = 0;
    std::array<TFieldTabItem, kFieldTabEntries> FieldTab{};
    int32_t IndexCount = 0;
    std::array<TIndexHeader, kMaxIndexes> IndexHeader{};

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const; // writes all 4,821 bytes; entries past the counts zero
    std::vector<uint8_t> Encode() const;
};

// Allocator of the per-record lists: a list of several megabytes is placed on
// huge pages where the system allows it, so that building one costs a handful of
// page faults instead of thousands.
void* AllocateLargeList(size_t bytes);
void FreeLargeList(void* p, size_t bytes) noexcept;

template <class T>
struct TListAllocator {
    using value_type = T;
    TListAllocator() = default;
    template <class U>
    TListAllocator(const TListAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateLargeList(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreeLargeList(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TListAllocator<U>&) const noexcept {
        return true;
    }
};

struct TRecordTabItem {
    int32_t DataOffset = 0;
    uint8_t DeleteFlag = 0;
};
using TRecordTabItems = std::vector<TRecordTabItem, TListAllocator<TRecordTabItem>>;

struct TIndexTabItem {
    int32_t RecIndex = 0;
    int32_t Next = -1;
};
using TIndexTabItems = std::vector<TIndexTabItem, TListAllocator<TIndexTabItem>>;

struct TBlobDescriptor {
    int32_t DataOffset = 0;
    int32_t DataSize = 0;
    int32_t AreaSize = 0;

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const; // 20 bytes, reserved zero
};

// Size of a freshly written blob area: the next multiple of 64 strictly above.
int32_t BlobAreaSize(int32_t dataSize);

// ---- Dates and times as stored -----------------------------------------------------------------
// Day number with 0001-01-01 as day 1 (proleptic Gregorian).
int32_t DateToDayNumber(int year, int month, int day);
void DayNumberToDate(int32_t dayNumber, int& year, int& month, int& day);

} // namespace tavix::tinydb
