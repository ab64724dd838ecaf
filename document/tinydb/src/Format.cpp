/*
 * Converts the database's on-disk structures and field values between raw bytes and C++ objects,
 * and supplies the name, date, error and memory helpers that go with them. Each Decode reads fixed
 * offsets through the Get functions and ReadCharField, and the matching Encode writes the same
 * offsets through the Put functions and WriteCharField, so the two sides must change together.
 * Integers are stored low byte first whatever the host's byte order. Stored names are GB18030 in
 * zero-padded fields, while callers' names arrive as UTF-8. No state is kept between calls.
 */
#include "tavix/tinydb/Format.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <sys/mman.h>

#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Errors.h"

#include <algorithm>
#include <cstring>

namespace tavix::tinydb {

std::string FormatMessage(std::string_view message, std::string_view name) {
    std::string out(message);
    // Only the first %s is replaced; a message without one comes back unchanged and the name is
    // dropped.
    auto pos = out.find("%s");
    if (pos != std::string::npos)
        out.replace(pos, 2, name);
    return out;
}

void DatabaseError(std::string_view message) {
    throw EDatabaseError(std::string(message));
}

void DatabaseError(std::string_view message, std::string_view name) {
    throw EDatabaseError(FormatMessage(message, name));
}

// Narrower than the set GetFieldDataSize accepts: ftWideString and ftGuid have a size there but
// are refused here.
bool IsCreatableFieldType(uint8_t type) {
    switch (type) {
    case ftString:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftAutoInc:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftFixedChar:
    case ftLargeint:
        return true;
    default:
        return false;
    }
}

bool IsBlobFieldType(uint8_t type) {
    // The range test relies on the numeric order of the type constants, so every value from ftBlob
    // to ftTypedBinary counts as a blob.
    return (type >= ftBlob && type <= ftTypedBinary) || type == ftOraBlob || type == ftOraClob;
}

bool IsTextFieldType(uint8_t type) {
    return type == ftString || type == ftFixedChar || type == ftWideString || type == ftGuid;
}

int32_t GetFieldDataSize(uint8_t type, int32_t declaredSize) {
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
        // The extra byte holds the terminating zero: a declared size of 20 takes 21 bytes.
        return declaredSize + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean:
        return 2;
    case ftInteger:
    case ftDate:
    case ftTime:
    case ftAutoInc:
        return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint:
        return 8;
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
        // Blob contents live outside the record, so they add no inline data; FieldSlotSize gives
        // the space their descriptor takes.
        return 0;
    default:
        DatabaseError(msg::GeneralError);
    }
}

int32_t FieldSlotSize(uint8_t type, int32_t declaredSize) {
    // The blob test must come first. GetFieldDataSize returns 0 for some blob types and throws for
    // others, such as ftOraBlob, yet each needs a descriptor in the record.
    if (IsBlobFieldType(type))
        return kBlobDescriptorSize;
    return GetFieldDataSize(type, declaredSize);
}

int16_t GetInt16(const uint8_t* p) {
    return static_cast<int16_t>(GetUInt16(p));
}
uint16_t GetUInt16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int32_t GetInt32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never shifts
    // into the sign bit of an int.
    uint32_t v =
        uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return static_cast<int32_t>(v);
}
int64_t GetInt64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}
double GetDouble(const uint8_t* p) {
    uint64_t bits = static_cast<uint64_t>(GetInt64(p));
    double d;
    // Copying the bits reinterprets them without breaking aliasing rules; a cast of the value
    // would convert the number instead.
    std::memcpy(&d, &bits, 8);
    return d;
}
void PutInt16(uint8_t* p, int16_t v) {
    PutUInt16(p, static_cast<uint16_t>(v));
}
void PutUInt16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutInt32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}
void PutInt64(uint8_t* p, int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}
void PutDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutInt64(p, static_cast<int64_t>(bits));
}

std::string ReadCharField(const uint8_t* p, size_t size) {
    if (size == 0)
        return {}; // an empty blob may have no storage at all
    // A field filled to its last byte has no terminator, in which case the whole size is taken.
    const void* z = std::memchr(p, 0, size);
    size_t n = z ? static_cast<size_t>(static_cast<const uint8_t*>(z) - p) : size;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Shortens GB18030 text to at most maxBytes without splitting a character. With a limit of 5, two
// ASCII letters followed by a four-byte character give just the two letters, since 2 + 4 exceeds
// 5.
std::string CutGb18030(std::string_view gb, size_t maxBytes) {
    if (gb.size() <= maxBytes)
        return std::string(gb);
    // Walk whole characters: one byte below 0x80; a lead 0x81..0xFE followed by a
    // digit 0x30..0x39 starts a four-byte form, by anything else a two-byte form.
    size_t i = 0;
    while (i < gb.size()) {
        auto c = static_cast<uint8_t>(gb[i]);
        size_t len = 1;
        if (c >= 0x81 && c <= 0xFE && i + 1 < gb.size()) {
            auto c2 = static_cast<uint8_t>(gb[i + 1]);
            len = (c2 >= 0x30 && c2 <= 0x39) ? 4 : 2;
        }
        // The text is known to be longer than maxBytes here, so this break is what ends the walk,
        // and i stays inside the text.
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return std::string(gb.substr(0, i));
}

void WriteCharField(uint8_t* p, size_t size, std::string_view bytes) {
    // Clearing the whole field first leaves no old bytes behind the new text and provides the
    // terminator.
    std::memset(p, 0, size);
    if (size == 0)
        return;
    // The text ends at its first zero byte, because ReadCharField would stop there anyway. The
    // limit of size - 1 keeps one byte for the terminator.
    std::string cut =
        CutGb18030(bytes.substr(0, std::min(bytes.find('\0'), bytes.size())), size - 1);
    std::memcpy(p, cut.data(), cut.size());
}

// Gives a UTF-8 name the form it has once written to a field of this size, so it can be compared
// with names read back. The size must be at least 1, or size - 1 wraps round and nothing is cut.
std::string StoredName(std::string_view utf8, size_t size) {
    return CutGb18030(Utf8ToGb18030(utf8), size - 1);
}

std::string StoredToUtf8(std::string_view gb) {
    return Gb18030ToUtf8(gb);
}

bool IsValidName(std::string_view name) {
    if (name.empty())
        return false;
    // The unsigned cast matters: where char is signed, bytes of non-ASCII characters would be
    // negative and be rejected as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsValidMemoryName(std::string_view name) {
    // A colon and 1 to 16 hex digits, which is as much as the 64-bit result of MemoryNameNumber
    // can hold.
    if (name.size() < 2 || name.size() > 17 || name.front() != ':')
        return false;
    return std::all_of(name.begin() + 1, name.end(), IsHexDigit);
}

// Reads hex digits after the colon up to the first other character, so ":1F" gives 1 * 16 + 15 =
// 31. Zero is ambiguous: it results from ":0" as well as from a name without a colon or digits.
uint64_t MemoryNameNumber(std::string_view name) {
    if (name.empty() || name.front() != ':')
        return 0;
    uint64_t number = 0;
    for (char c : name.substr(1)) {
        if (!IsHexDigit(c))
            break;
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        number = number * 16 + static_cast<uint64_t>(u <= '9' ? u - '0' : u - 'A' + 10);
    }
    return number;
}

void RandomFill(uint8_t* buffer, size_t count, uint8_t low, uint8_t high) {
    std::mt19937 gen(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // Both bounds are inclusive. If high is below low, the range shrinks to 0 and the buffer is
    // filled with low.
    std::uniform_int_distribution<int> dist(0, std::max(0, high - low));
    for (size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<uint8_t>(low + dist(gen));
}

// Ignores case for ASCII letters alone; bytes from 0x80 up must match exactly, and the locale has
// no influence.
bool SameNameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

void TDatabaseOptions::Decode(const uint8_t* p) {
    CompressBlob = p[0];
    CompressLevel = p[1];
    CompressAlgoName = ReadCharField(p + 2, kAlgoNameSize);
    Encrypt = p[35];
    EncryptMode = p[36];
    EncryptAlgoName = ReadCharField(p + 37, kAlgoNameSize);
    CRC32 = p[70];
    // These bytes are carried along uninterpreted, so decoding and encoding again preserves them.
    std::memcpy(Filler.data(), p + 71, kFillerSize);
    PasswordDigest = ReadCharField(p + 327, kPasswordDigestSize);
}

void TDatabaseOptions::Encode(uint8_t* p) const {
    std::memset(p, 0, kOptionsSize);
    p[0] = CompressBlob;
    p[1] = CompressLevel;
    WriteCharField(p + 2, kAlgoNameSize, CompressAlgoName);
    p[35] = Encrypt;
    p[36] = EncryptMode;
    WriteCharField(p + 37, kAlgoNameSize, EncryptAlgoName);
    p[70] = CRC32;
    std::memcpy(p + 71, Filler.data(), kFillerSize);
    WriteCharField(p + 327, kPasswordDigestSize, PasswordDigest);
}

void TTableTab::Decode(const uint8_t* p) {
    TableCount = GetInt32(p);
    // Offsets start at byte 8, so entry 3 is at 20. Bytes 4 to 7 are skipped here and written as
    // zero by Encode. Every slot is read, whatever TableCount says.
    for (int i = 0; i < kMaxTables; ++i)
        TableHeaderOffset[i] = GetInt32(p + 8 + 4 * i);
}

void TTableTab::Encode(uint8_t* p) const {
    std::memset(p, 0, kTableTabSize);
    PutInt32(p, TableCount);
    for (int i = 0; i < kMaxTables; ++i)
        PutInt32(p + 8 + 4 * i, TableHeaderOffset[i]);
}

std::vector<int32_t> TIndexHeader::KeyFields() const {
    std::vector<int32_t> out;
    for (int32_t f : FieldIdx) {
        // Key fields are packed at the front and -1 ends the list; an index that uses every slot
        // has no such marker.
        if (f == -1)
            break;
        out.push_back(f);
    }
    return out;
}

void TTableHeader::Decode(const uint8_t* p) {
    TableName = ReadCharField(p, kNameSize);
    RecTabOffset = GetInt32(p + 33);
    RecordTotal = GetInt32(p + 37);
    AutoIncCounter = GetInt32(p + 41);
    FieldCount = GetInt32(p + 45);
    // Every slot is decoded regardless of FieldCount, so the caller must use the count to tell
    // which entries are live.
    for (int i = 0; i < kFieldTabEntries; ++i) {
        const uint8_t* f = p + 49 + i * kFieldTabItemSize;
        TFieldTabItem& it = FieldTab[i];
        it.FieldName = ReadCharField(f, kNameSize);
        it.FieldType = f[33];
        it.FieldSize = GetInt32(f + 34);
        it.PlainStorage = f[38];
    }
    IndexCount = GetInt32(p + 4177);
    for (int i = 0; i < kMaxIndexes; ++i) {
        const uint8_t* x = p + 4181 + i * kIndexHeaderSize;
        TIndexHeader& ih = IndexHeader[i];
        ih.IndexName = ReadCharField(x, kNameSize);
        ih.IndexOptions = x[33];
        for (int k = 0; k < kMaxIndexFields; ++k)
            ih.FieldIdx[k] = GetInt32(x + 34 + 4 * k);
        ih.IndexTabOffset = GetInt32(x + 66);
        ih.ChainHead = GetInt32(x + 70);
    }
}

void TTableHeader::Encode(uint8_t* p) const {
    std::memset(p, 0, kTableHeaderSize);
    WriteCharField(p, kNameSize, TableName);
    PutInt32(p + 33, RecTabOffset);
    PutInt32(p + 37, RecordTotal);
    PutInt32(p + 41, AutoIncCounter);
    PutInt32(p + 45, FieldCount);
    // Entries beyond FieldCount stay zero on disk even if the object still holds old data, and the
    // capacity test keeps a larger count from running past the array.
    for (int i = 0; i < kFieldTabEntries && i < FieldCount; ++i) {
        uint8_t* f = p + 49 + i * kFieldTabItemSize;
        const TFieldTabItem& it = FieldTab[i];
        WriteCharField(f, kNameSize, it.FieldName);
        f[33] = it.FieldType;
        PutInt32(f + 34, it.FieldSize);
        f[38] = it.PlainStorage;
    }
    PutInt32(p + 4177, IndexCount);
    // Unused index slots are likewise written as zeros, not -1. After decoding, KeyFields on such
    // a slot would report field 0 repeatedly, so consult it just for indexes below IndexCount.
    for (int i = 0; i < kMaxIndexes && i < IndexCount; ++i) {
        uint8_t* x = p + 4181 + i * kIndexHeaderSize;
        const TIndexHeader& ih = IndexHeader[i];
        WriteCharField(x, kNameSize, ih.IndexName);
        x[33] = ih.IndexOptions;
        for (int k = 0; k < kMaxIndexFields; ++k)
            PutInt32(x + 34 + 4 * k, ih.FieldIdx[k]);
        PutInt32(x + 66, ih.IndexTabOffset);
        PutInt32(x + 70, ih.ChainHead);
    }
}

std::vector<uint8_t> TTableHeader::Encode() const {
    std::vector<uint8_t> out(kTableHeaderSize);
    Encode(out.data());
    return out;
}

void TBlobDescriptor::Decode(const uint8_t* p) {
    DataOffset = GetInt32(p);
    DataSize = GetInt32(p + 4);
    AreaSize = GetInt32(p + 8);
}

void TBlobDescriptor::Encode(uint8_t* p) const {
    std::memset(p, 0, kBlobDescriptorSize);
    PutInt32(p, DataOffset);
    PutInt32(p + 4, DataSize);
    PutInt32(p + 8, AreaSize);
}

int32_t BlobAreaSize(int32_t dataSize) {
    // The result is always larger than dataSize: with a grain of g, 0 gives g, g - 1 gives g, and
    // an exact g gives 2g.
    return dataSize + kBlobAreaGrain - (dataSize % kBlobAreaGrain);
}

// Days from civil (H. Hinnant's algorithm), shifted so that 0001-01-01 is day 1.
int32_t DateToDayNumber(int year, int month, int day) {
    // The year is counted from March, so January and February belong to the previous one and the
    // leap day falls at its end.
    int y = year - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years: -1 belongs to era -1, not
    // 0.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    // The 153/5 formula yields the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May.
    int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t fromEpoch = int64_t(era) * 146097 + doe - 719468; // days since 1970-01-01
    return static_cast<int32_t>(fromEpoch + 719163);          // 1970-01-01 is day 719163
}

// Inverse of DateToDayNumber. Day 1 gives z = 306, year of era 0, day of year 306 and mp = 10,
// which is January; the year then steps from 0 to 1, giving 0001-01-01.
void DayNumberToDate(int32_t dayNumber, int& year, int& month, int& day) {
    int64_t z = int64_t(dayNumber) - 719163 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections remove leap days before dividing by 365. The last term keeps the final day
    // of a 400-year era in year 399 rather than 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kLargeList = size_t(4) << 20;
} // namespace

void* AllocateLargeList(size_t bytes) {
    if (bytes < kLargeList)
        return ::operator new(bytes);
    // aligned_alloc expects a multiple of the alignment, so 5 MiB becomes 6 MiB.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE); // a hint; failure changes nothing
    return p;
}

// bytes must be the size passed to AllocateLargeList, since it alone decides which allocator the
// block is returned to.
void FreeLargeList(void* p, size_t bytes) noexcept {
    if (bytes < kLargeList)
        ::operator delete(p);
    else
        std::free(p);
}

} // namespace tavix::tinydb
