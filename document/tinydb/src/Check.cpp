#include "tavix/tinydb/Check.h"

#include "tavix/tinydb/Fields.h"
#include "tavix/tinydb/Format.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tavix::tinydb {

std::string TCheckReport::Text() const {
    std::string out;
    for (const auto& p : Problems)
        out += p + "\n";
    return out;
}

namespace {

// A live structure of the file. Its description is put together only when a
// problem is reported: a large file has millions of them.
enum class TSpanKind : uint8_t { Header, TableHeader, RecordTab, Data, Blob, IndexTab };
struct TSpan {
    int64_t Start, End;
    TSpanKind Kind;
    int32_t Table;  // position in the directory
    int64_t Number; // record number, or index number of an index-tab block
};

class TChecker {
public:
    explicit TChecker(const std::vector<uint8_t>& b)
        : B_(b), Size_(static_cast<int64_t>(b.size())) {}

    TCheckReport Run() {
        R_.FileSize = Size_;
        if (Size_ < kHeaderEnd) {
            Fail("file shorter than the header");
            return R_;
        }
        if (ReadCharField(B_.data(), kSignatureSize) != kSignature)
            Fail("signature is not TinyDB");
        TTableTab tab;
        tab.Decode(B_.data() + kTableTabOffset);
        Span(0, kHeaderEnd, TSpanKind::Header);
        if (tab.TableCount < 0 || tab.TableCount > kMaxTables) {
            Fail("table count out of range");
            return Finish();
        }
        for (int i = 0; i < tab.TableCount; ++i)
            Table(i, tab.TableHeaderOffset[i]);
        return Finish();
    }

private:
    void Fail(const std::string& s) {
        if (R_.Problems.size() < 200)
            R_.Problems.push_back(s);
    }
    bool In(int64_t off, int64_t len) const {
        return off >= 0 && len >= 0 && off <= Size_ && len <= Size_ - off;
    }
    void Span(int64_t off, int64_t len, TSpanKind kind, int32_t table = -1, int64_t number = 0) {
        if (len > 0)
            Spans_.push_back({off, off + len, kind, table, number});
    }
    std::string What(const TSpan& s) const {
        if (s.Kind == TSpanKind::Header)
            return "header";
        std::string t = TableText_[static_cast<size_t>(s.Table)];
        switch (s.Kind) {
        case TSpanKind::TableHeader:
            return "table " + std::to_string(s.Table) + " header";
        case TSpanKind::RecordTab:
            return t + " record-tab block";
        case TSpanKind::Data:
            return t + " record " + std::to_string(s.Number) + " data";
        case TSpanKind::Blob:
            return t + " record " + std::to_string(s.Number) + " blob";
        case TSpanKind::IndexTab:
            return t + " index " + std::to_string(s.Number) + " index-tab block";
        default:
            return t;
        }
    }
    bool AllZero(int64_t off, int64_t len) const {
        return std::all_of(B_.begin() + off, B_.begin() + off + len,
                           [](uint8_t c) { return c == 0; });
    }

    // The spans come in long ascending runs (a table's records lie in file
    // order after a compaction): merging the runs pairwise costs far less than
    // sorting millions of spans from scratch.
    void SortSpans() {
        const auto before = [](const TSpan& a, const TSpan& b) { return a.Start < b.Start; };
        std::vector<size_t> runs{0};
        for (size_t i = 1; i < Spans_.size(); ++i)
            if (before(Spans_[i], Spans_[i - 1]))
                runs.push_back(i);
        runs.push_back(Spans_.size());
        const auto at = [&](size_t k) { return Spans_.begin() + static_cast<std::ptrdiff_t>(k); };
        while (runs.size() > 2) {
            std::vector<size_t> merged{0};
            size_t k = 0;
            for (; k + 2 < runs.size(); k += 2) {
                std::inplace_merge(at(runs[k]), at(runs[k + 1]), at(runs[k + 2]), before);
                merged.push_back(runs[k + 2]);
            }
            if (k + 1 < runs.size())
                merged.push_back(runs.back());
            runs = std::move(merged);
        }
    }

    TCheckReport Finish() {
        SortSpans();
        int64_t covered = 0, reach = 0;
        const TSpan* last = nullptr;
        for (const auto& s : Spans_) {
            if (s.End > Size_)
                Fail(What(s) + " runs past the end of the file");
            if (last && s.Start < reach)
                Fail(What(s) + " overlaps " + What(*last));
            int64_t from = std::max(s.Start, reach);
            if (s.End > from)
                covered += s.End - from;
            if (s.End > reach) {
                reach = s.End;
                last = &s;
            }
        }
        R_.LiveBytes = covered;
        R_.DeadBytes = Size_ - covered;
        return R_;
    }

    // Where each field's slot starts in a record, the record's size, and the
    // first autoinc field (-1 for none).
    struct TFieldLayout {
        std::vector<int32_t> Offsets;
        int32_t RecordSize = 0;
        int AutoInc = -1;
    };

    // One table: its header, its record tab and records, then each index.
    void Table(int i, int32_t off) {
        std::string t = "table " + std::to_string(i);
        if (off < kHeaderEnd || !In(off, kTableHeaderSize)) {
            Fail(t + ": header outside the file");
            return;
        }
        Span(off, kTableHeaderSize, TSpanKind::TableHeader, i);
        TTableHeader h;
        h.Decode(B_.data() + off);
        TTableCheck tc;
        tc.Name = StoredToUtf8(h.TableName);
        tc.RecordTotal = h.RecordTotal;
        tc.IndexCount = h.IndexCount;
        t += " '" + tc.Name + "'";
        TableText_.resize(std::max(TableText_.size(), static_cast<size_t>(i) + 1));
        TableText_[static_cast<size_t>(i)] = t;
        TFieldLayout layout;
        if (!TableHeader(t, h, off, layout))
            return;
        if (h.RecordTotal == 0) {
            if (h.RecTabOffset != 0)
                Fail(t + ": record tab without records");
            R_.Tables.push_back(tc);
            return;
        }
        std::vector<TRecordTabItem> rec;
        const bool whole =
            WalkTabBlocks(t, "record-tab", h.RecTabOffset, h.RecordTotal, kRecordTabBlockSize,
                          kRecordTabItemSize, TSpanKind::RecordTab, i, 0, [&](const uint8_t* e) {
                              rec.push_back({GetInt32(e), e[4]});
                          });
        if (!whole)
            return;
        tc.RecordTabBlocks = static_cast<int32_t>((int64_t(h.RecordTotal) + kTabBlockEntries - 1) /
                                                  kTabBlockEntries);
        const std::vector<bool> live = Records(t, h, i, layout, rec, tc);
        for (int k = 0; k < h.IndexCount; ++k)
            Index(t, h, i, k, layout, rec, live);
        R_.Tables.push_back(tc);
    }

    // The field and index descriptions of a table header, and its record total;
    // false when the table cannot be read further.
    bool TableHeader(const std::string& t, const TTableHeader& h, int32_t off,
                     TFieldLayout& layout) {
        if (h.FieldCount < 1 || h.FieldCount > kMaxFieldCount) {
            Fail(t + ": field count out of range");
            return false;
        }
        for (int f = 0; f < h.FieldCount; ++f) {
            const auto& fd = h.FieldTab[f];
            if (!IsCreatableFieldType(fd.FieldType) ||
                (IsTextFieldType(fd.FieldType) &&
                 (fd.FieldSize < 1 || fd.FieldSize > kMaxFieldSize))) {
                Fail(t + ": bad field " + std::to_string(f));
                return false;
            }
            if (fd.FieldType == ftAutoInc && layout.AutoInc < 0)
                layout.AutoInc = f;
            layout.Offsets.push_back(layout.RecordSize);
            layout.RecordSize += FieldSlotSize(fd.FieldType, fd.FieldSize);
        }
        for (int f = h.FieldCount; f < kFieldTabEntries; ++f)
            if (!AllZero(off + 49 + int64_t(f) * kFieldTabItemSize, kFieldTabItemSize))
                Fail(t + ": unused field entry not zero");
        if (h.IndexCount < 0 || h.IndexCount > kMaxIndexes) {
            Fail(t + ": index count out of range");
            return false;
        }
        for (int k = h.IndexCount; k < kMaxIndexes; ++k)
            if (!AllZero(off + 4181 + int64_t(k) * kIndexHeaderSize, kIndexHeaderSize))
                Fail(t + ": unused index header not zero");
        if (h.RecordTotal < 0) {
            Fail(t + ": negative record total");
            return false;
        }
        return true;
    }

    // A chain of tab blocks (the record tab, or an index's tab): blocks of
    // kTabBlockEntries items after a four-byte link to the next block, as many
    // items in all as the table has records. Each item in use goes to take; the
    // unused ones must be zero. False when a block lies outside the file.
    template <class Take>
    bool WalkTabBlocks(const std::string& who, const std::string& tab, int32_t block, int32_t total,
                       int32_t blockSize, int32_t itemSize, TSpanKind kind, int table,
                       int64_t number, Take take) {
        int32_t remaining = total;
        while (remaining > 0) {
            if (block < kHeaderEnd || !In(block, blockSize)) {
                Fail(who + ": " + tab + " block outside the file");
                return false;
            }
            Span(block, blockSize, kind, table, number);
            int32_t n = std::min(remaining, kTabBlockEntries);
            for (int32_t j = 0; j < kTabBlockEntries; ++j) {
                const uint8_t* e = B_.data() + block + 4 + j * itemSize;
                if (j >= n) {
                    if (!AllZero(e - B_.data(), itemSize))
                        Fail(who + ": " + tab + " entry past RecordTotal not zero");
                    continue;
                }
                take(e);
            }
            remaining -= n;
            int32_t next = GetInt32(B_.data() + block);
            if (remaining == 0 && next != 0)
                Fail(who + ": last " + tab + " block links further");
            block = next;
        }
        return true;
    }

    // The records the record tab names; which of them are live and readable.
    std::vector<bool> Records(const std::string& t, const TTableHeader& h, int i,
                              const TFieldLayout& layout, const std::vector<TRecordTabItem>& rec,
                              TTableCheck& tc) {
        std::vector<bool> live(rec.size(), false);
        for (size_t n = 0; n < rec.size(); ++n) {
            if (rec[n].DeleteFlag > 1)
                Fail(t + ": delete flag neither 0 nor 1");
            if (rec[n].DeleteFlag != 0)
                continue;
            live[n] = true;
            ++tc.LiveRecords;
            if (rec[n].DataOffset < kHeaderEnd || !In(rec[n].DataOffset, layout.RecordSize)) {
                Fail(t + " record " + std::to_string(n) + ": data outside the file");
                live[n] = false;
                continue;
            }
            Span(rec[n].DataOffset, layout.RecordSize, TSpanKind::Data, i, static_cast<int64_t>(n));
            for (int f = 0; f < h.FieldCount; ++f)
                RecordField(t, h, i, static_cast<int64_t>(n),
                            B_.data() + rec[n].DataOffset + layout.Offsets[f], f, layout);
        }
        return live;
    }

    // One field slot of a live record: the autoinc value, a text's zero ending,
    // a blob's descriptor and area.
    void RecordField(const std::string& t, const TTableHeader& h, int i, int64_t n,
                     const uint8_t* slot, int f, const TFieldLayout& layout) {
        // Put together only when a problem is reported: there may be millions of records.
        const auto r = [&] { return t + " record " + std::to_string(n); };
        uint8_t type = h.FieldTab[f].FieldType;
        // An enciphered value cannot be read without the password.
        const bool sealed = B_[kOptionsOffset + 35] != 0 && h.FieldTab[f].PlainStorage == 0 &&
                            !IsBlobFieldType(type);
        if (f == layout.AutoInc && !sealed && GetInt32(slot) > h.AutoIncCounter)
            Fail(r() + ": autoinc value above the counter");
        if (IsTextFieldType(type) && !sealed) {
            int32_t sz = FieldSlotSize(type, h.FieldTab[f].FieldSize);
            std::string s = ReadCharField(slot, static_cast<size_t>(sz));
            if (s.size() >= static_cast<size_t>(sz) ||
                !AllZero(slot - B_.data() + static_cast<int64_t>(s.size()),
                         sz - static_cast<int64_t>(s.size())))
                Fail(r() + ": text slot not zero-ended");
        }
        if (!IsBlobFieldType(type))
            return;
        TBlobDescriptor d;
        d.Decode(slot);
        if (d.DataOffset < kHeaderEnd || d.DataSize < 0 || d.AreaSize < d.DataSize ||
            d.AreaSize <= 0 || d.AreaSize % kBlobAreaGrain != 0 || !In(d.DataOffset, d.AreaSize)) {
            Fail(r() + ": bad blob descriptor");
            return;
        }
        if (!AllZero(slot - B_.data() + 12, 8))
            Fail(r() + ": blob descriptor reserved bytes not zero");
        Span(d.DataOffset, d.AreaSize, TSpanKind::Blob, i, n);
        if (!AllZero(int64_t(d.DataOffset) + d.DataSize, d.AreaSize - d.DataSize))
            Fail(r() + ": blob area not zero after the data");
    }

    // One index: its key fields, its tab, the links of its chain, and the key
    // order along the chain.
    void Index(const std::string& t, const TTableHeader& h, int i, int k,
               const TFieldLayout& layout, const std::vector<TRecordTabItem>& rec,
               const std::vector<bool>& live) {
        const TIndexHeader& ih = h.IndexHeader[k];
        const std::string x = t + " index " + std::to_string(k);
        auto keys = ih.KeyFields();
        if (keys.empty() || std::any_of(keys.begin(), keys.end(),
                                        [&](int32_t f) { return f < 0 || f >= h.FieldCount; })) {
            Fail(x + ": bad key fields");
            return;
        }
        std::vector<TIndexTabItem> items;
        if (!WalkTabBlocks(x, "index-tab", ih.IndexTabOffset, h.RecordTotal, kIndexTabBlockSize,
                           kIndexTabItemSize, TSpanKind::IndexTab, i, k, [&](const uint8_t* e) {
                               items.push_back({GetInt32(e), GetInt32(e + 4)});
                           }))
            return;
        bool ok = true;
        for (size_t n = 0; n < items.size(); ++n) {
            if (items[n].RecIndex != static_cast<int32_t>(n))
                Fail(x + ": entry " + std::to_string(n) + " names another record");
            if (items[n].Next < -1 || items[n].Next >= h.RecordTotal) {
                Fail(x + ": link out of range");
                ok = false;
            }
        }
        if (!ok || ih.ChainHead < 0 || ih.ChainHead >= h.RecordTotal) {
            Fail(x + ": chain head out of range");
            return;
        }
        std::vector<int> seen(items.size(), 0);
        std::vector<int32_t> order;
        for (int32_t r = ih.ChainHead, steps = 0; r != -1; r = items[r].Next, ++steps) {
            if (steps > h.RecordTotal || seen[r]++) {
                Fail(x + ": chain runs in a circle");
                break;
            }
            if (live[r])
                order.push_back(r);
        }
        for (size_t n = 0; n < live.size(); ++n)
            if (live[n] && seen[n] != 1)
                Fail(x + ": live record " + std::to_string(n) + " missing from the chain");
        // The keys of an enciphered file are unreadable without its password, so
        // only its links are checked.
        if (B_[kOptionsOffset + 35] == 0)
            KeyOrder(x, h, ih, keys, layout, rec, order);
    }

    // Key order along an index's chain of live records, and no repeated key in a
    // primary or unique index.
    void KeyOrder(const std::string& x, const TTableHeader& h, const TIndexHeader& ih,
                  const std::vector<int32_t>& keys, const TFieldLayout& layout,
                  const std::vector<TRecordTabItem>& rec, const std::vector<int32_t>& order) {
        for (size_t p = 1; p < order.size(); ++p) {
            int d = 0;
            for (int32_t f : keys) {
                uint8_t type = h.FieldTab[f].FieldType;
                const uint8_t* a = B_.data() + rec[order[p - 1]].DataOffset + layout.Offsets[f];
                const uint8_t* b = B_.data() + rec[order[p]].DataOffset + layout.Offsets[f];
                if (IsBlobFieldType(type))
                    break; // blob keys are not compared here
                size_t sz = static_cast<size_t>(FieldSlotSize(type, h.FieldTab[f].FieldSize));
                d = CompareFieldValues(a, sz, b, sz, false, ih.IndexOptions & tiCaseInsensitive,
                                       type);
                if (d != 0)
                    break;
            }
            if (ih.IndexOptions & tiDescending)
                d = -d;
            if (d > 0)
                Fail(x + ": chain out of key order at record " + std::to_string(order[p]));
            if (d == 0 && (ih.IndexOptions & (tiPrimary | tiUnique)))
                Fail(x + ": duplicate key in a unique index at record " + std::to_string(order[p]));
        }
    }

    const std::vector<uint8_t>& B_;
    int64_t Size_;
    TCheckReport R_;
    std::vector<TSpan> Spans_;
    std::vector<std::string> TableText_; // "table 3 'Name'" by directory position
};

} // namespace

TCheckReport CheckDatabaseImage(const std::vector<uint8_t>& bytes) {
    return TChecker(bytes).Run();
}

TCheckReport CheckDatabaseFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        TCheckReport r;
        r.Problems.push_back("cannot read " + fileName);
        return r;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        TCheckReport r;
        r.Problems.push_back("cannot read " + fileName);
        return r;
    }
    return CheckDatabaseImage(bytes);
}

} // namespace tavix::tinydb
