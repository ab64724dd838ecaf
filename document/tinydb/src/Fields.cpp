#include "tavix/tinydb/Fields.h"

#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Filter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tavix::tinydb {

TFieldItem MakeFieldItem(std::string_view name, uint8_t fieldType, int32_t dataSize,
                         uint8_t plainStorage) {
    TFieldItem item;
    // Cut in the stored form so that no character is split.
    item.FieldName = StoredToUtf8(CutGb18030(Utf8ToGb18030(name), 33));
    item.FieldType = fieldType;
    item.DataSize = dataSize;
    item.PlainStorage = plainStorage;
    return item;
}

int IndexOfName(const TTinyFieldDefs& defs, std::string_view name) {
    for (size_t i = 0; i < defs.size(); ++i)
        if (SameNameAscii(defs[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

int IndexOfName(const TTinyIndexDefs& defs, std::string_view name) {
    for (size_t i = 0; i < defs.size(); ++i)
        if (SameNameAscii(defs[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

TFieldBufferItem::TFieldBufferItem(uint8_t fieldType, int32_t slotSize)
    : FieldType_(fieldType), DataSize_(slotSize) {
    if (!IsBlobFieldType(fieldType))
        Slot_.assign(static_cast<size_t>(slotSize), 0);
}

const std::vector<uint8_t>& TFieldBufferItem::Blob() const {
    if (!Loaded_) {
        Loaded_ = true;
        auto loader = std::move(Loader_);
        Loader_ = nullptr;
        if (loader)
            Blob_ = loader();
    }
    return Blob_;
}

void TFieldBufferItem::SetBlob(std::vector<uint8_t> bytes) {
    Blob_ = std::move(bytes);
    Loaded_ = true;
    Loader_ = nullptr;
}

void TFieldBufferItem::SetBlobLoader(std::function<std::vector<uint8_t>()> loader) {
    Blob_.clear();
    Loader_ = std::move(loader);
    Loaded_ = false;
}

void TFieldBufferItem::SetText(std::string_view utf8) {
    std::string gb = Utf8ToGb18030(utf8);
    if (IsBlob()) {
        SetBlob(std::vector<uint8_t>(gb.begin(), gb.end()));
        return;
    }
    if (IsTextFieldType(FieldType_)) {
        WriteCharField(Slot_.data(), Slot_.size(), gb);
        return;
    }
    // A number given as text.
    if (FieldType_ == ftFloat || FieldType_ == ftCurrency || FieldType_ == ftDateTime) {
        double v = 0;
        auto r = std::from_chars(gb.data(), gb.data() + gb.size(), v);
        if (r.ec != std::errc() || r.ptr != gb.data() + gb.size())
            DatabaseError(msg::GeneralError);
        SetFloat(v);
    } else {
        int64_t v = 0;
        auto r = std::from_chars(gb.data(), gb.data() + gb.size(), v);
        if (r.ec != std::errc() || r.ptr != gb.data() + gb.size())
            DatabaseError(msg::GeneralError);
        SetInt(v);
    }
}

std::string TFieldBufferItem::AsText() const {
    if (IsBlob()) {
        const auto& b = Blob();
        return StoredToUtf8(ReadCharField(b.data(), b.size()));
    }
    if (IsTextFieldType(FieldType_))
        return StoredToUtf8(ReadCharField(Slot_.data(), Slot_.size()));
    return FieldValueText(*this);
}

void TFieldBufferItem::SetInt(int64_t v) {
    uint8_t* p = Slot_.data();
    switch (FieldType_) {
    case ftSmallint:
    case ftBoolean:
        PutInt16(p, static_cast<int16_t>(v));
        break;
    case ftWord:
        PutUInt16(p, static_cast<uint16_t>(v));
        break;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        PutInt32(p, static_cast<int32_t>(v));
        break;
    case ftLargeint:
        PutInt64(p, v);
        break;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        PutDouble(p, static_cast<double>(v));
        break;
    default:
        DatabaseError(msg::GeneralError);
    }
}

int64_t TFieldBufferItem::AsInt() const {
    const uint8_t* p = Slot_.data();
    switch (FieldType_) {
    case ftSmallint:
        return GetInt16(p);
    case ftBoolean:
        return GetUInt16(p) != 0 ? 1 : 0;
    case ftWord:
        return GetUInt16(p);
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        return GetInt32(p);
    case ftLargeint:
        return GetInt64(p);
    case ftFloat:
    case ftCurrency:
    case ftDateTime: {
        double d = GetDouble(p);
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            DatabaseError(msg::GeneralError);
        return static_cast<int64_t>(d);
    }
    default:
        DatabaseError(msg::GeneralError);
    }
}

void TFieldBufferItem::SetFloat(double v) {
    switch (FieldType_) {
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        PutDouble(Slot_.data(), v);
        break;
    default:
        if (!std::isfinite(v))
            DatabaseError(msg::GeneralError);
        SetInt(static_cast<int64_t>(std::llround(v)));
    }
}

double TFieldBufferItem::AsFloat() const {
    switch (FieldType_) {
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        return GetDouble(Slot_.data());
    default:
        return static_cast<double>(AsInt());
    }
}

void TFieldBufferItem::Clear() {
    std::fill(Slot_.begin(), Slot_.end(), 0);
    SetBlob({});
}

TFieldBuffers::TFieldBuffers(const TTinyFieldDefs& defs) {
    Items_.reserve(defs.size());
    for (const auto& d : defs)
        Items_.emplace_back(d.DataType, FieldSlotSize(d.DataType, d.Size));
}

void TFieldBuffers::SetAllActive(bool active) {
    for (auto& it : Items_)
        it.Active = active;
}

namespace {
std::string DoubleText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string TwoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string DateText(int32_t dayNumber) {
    int y, m, d;
    DayNumberToDate(dayNumber, y, m, d);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}

std::string TimeText(int64_t ms) {
    if (ms < 0)
        ms = 0;
    int64_t s = ms / 1000;
    return TwoDigits(static_cast<int>((s / 3600) % 24)) + ":" +
           TwoDigits(static_cast<int>((s / 60) % 60)) + ":" + TwoDigits(static_cast<int>(s % 60));
}
} // namespace

std::string FieldValueText(const TFieldBufferItem& item) {
    try {
        if (item.IsBlob())
            return item.AsText();
        const uint8_t* p = item.Slot().data();
        switch (item.FieldType()) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftGuid:
            return item.AsText();
        case ftSmallint:
        case ftInteger:
        case ftAutoInc:
        case ftWord:
        case ftLargeint:
            return std::to_string(item.AsInt());
        case ftFloat:
        case ftCurrency:
            return DoubleText(GetDouble(p));
        case ftBoolean:
            return GetUInt16(p) != 0 ? "True" : "False";
        case ftDate:
            return DateText(GetInt32(p));
        case ftTime:
            return TimeText(GetInt32(p));
        case ftDateTime: {
            double v = GetDouble(p);
            if (!std::isfinite(v) || v < 0 || v > 1e17)
                return "";
            auto ms = static_cast<int64_t>(v);
            return DateText(static_cast<int32_t>(ms / 86400000)) + " " + TimeText(ms % 86400000);
        }
        default:
            return "";
        }
    } catch (...) {
        return "";
    }
}

int CompareTextBytes(std::string_view a, std::string_view b, bool partial, bool caseInsensitive,
                     size_t length) {
    if (partial) {
        a = a.substr(0, std::min(a.size(), length));
        b = b.substr(0, std::min(b.size(), length));
    }
    // Fold only characters of one byte: the second byte of a two-byte character
    // may look like an ASCII letter and must not be folded.
    auto fold = [](std::string_view s, std::string& out) {
        out.assign(s);
        for (size_t i = 0; i < out.size();) {
            size_t n = GbCharSize(out, i);
            if (n == 1 && out[i] >= 'a' && out[i] <= 'z')
                out[i] = static_cast<char>(out[i] - 32);
            i += n;
        }
    };
    std::string fa, fb;
    if (caseInsensitive) {
        fold(a, fa);
        fold(b, fb);
        a = fa;
        b = fb;
    }
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace {
template <class T>
int Cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Doubles in a total order: NaN below every number and equal to itself.
int CmpDouble(double a, double b) {
    bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    return Cmp(a, b);
}
} // namespace

int CompareFieldValues(const uint8_t* key, size_t keySize, const uint8_t* stored, size_t storedSize,
                       bool partial, bool caseInsensitive, uint8_t fieldType) {
    if (IsTextFieldType(fieldType) || IsBlobFieldType(fieldType)) {
        std::string k = ReadCharField(key, keySize);
        std::string s = ReadCharField(stored, storedSize);
        return CompareTextBytes(k, s, partial, caseInsensitive, k.size());
    }
    auto need = static_cast<size_t>(GetFieldDataSize(fieldType, 0));
    if (keySize < need || storedSize < need)
        DatabaseError(msg::GeneralError);
    switch (fieldType) {
    case ftSmallint:
        return Cmp(GetInt16(key), GetInt16(stored));
    case ftWord:
    case ftBoolean:
        return Cmp(GetUInt16(key), GetUInt16(stored));
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        return Cmp(GetInt32(key), GetInt32(stored));
    case ftLargeint:
        return Cmp(GetInt64(key), GetInt64(stored));
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        return CmpDouble(GetDouble(key), GetDouble(stored));
    default:
        DatabaseError(msg::GeneralError);
    }
}

} // namespace tavix::tinydb
