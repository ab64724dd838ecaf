/*
 * Keeps one table of the database file in memory as field definitions, record table, index chains
 * and position lists, and carries out its reads, searches and writes. Lists_[0] holds the live
 * records in ascending record index and Lists_[k + 1] holds them in the order of index k, so
 * positions mean nothing without their list. Load builds this state from the file, and the other
 * methods work on it and write changes through Db_. A write goes through BeginWrite, which reloads
 * if the table's generation has moved on, then the file writes, EndWrite and the scope's Commit.
 * If a write fails on the way, the scope is abandoned and Resync rebuilds the state from the file.
 */
#include "tavix/tinydb/TableIO.h"

#include "tavix/tinydb/Digest.h"
#include "tavix/tinydb/Errors.h"

#include <algorithm>
#include <cstring>

namespace tavix::tinydb {

// Only a reference to the database is kept, so it has to outlive this object.
TTinyTableIO::TTinyTableIO(TTinyDBFileIO& database) : Db_(database) {}

// The name is looked up in Load, so a new name has no effect on the loaded state until the next
// load.
void TTinyTableIO::SetTableName(const std::string& name) {
    TableName_ = name;
}

// Opens are counted and only the first one loads. Load runs before the count goes up, so if it
// throws the table still counts as closed.
void TTinyTableIO::Open() {
    if (OpenCount_ == 0)
        Load();
    ++OpenCount_;
}

// The state is dropped when the last open is undone; a Close without a matching Open does nothing.
void TTinyTableIO::Close() {
    if (OpenCount_ == 0)
        return;
    if (--OpenCount_ == 0)
        Unload();
}

// Reads the table again from the file without touching the open count.
void TTinyTableIO::Refresh() {
    if (!Active())
        return;
    Unload();
    Load();
}

// Reads everything into locals first and assigns the members afterwards, so a missing table or a
// failed read throws with the old state still in place.
void TTinyTableIO::Load() {
    TFileLockGuard lock(Db_);
    int t = Db_.TableIndexOf(TableName_);
    if (t < 0)
        DatabaseError(msg::TableNotFound, TableName_);
    TTableHeader h = Db_.ReadTableHeader(t);
    TTinyFieldDefs fields;
    for (int f = 0; f < h.FieldCount; ++f) {
        const auto& it = h.FieldTab[f];
        fields.push_back({StoredToUtf8(it.FieldName), it.FieldType, it.FieldSize, it.PlainStorage});
    }
    TTinyIndexDefs indexes;
    for (int k = 0; k < h.IndexCount; ++k) {
        const auto& ih = h.IndexHeader[k];
        indexes.push_back({StoredToUtf8(ih.IndexName), ih.IndexOptions, ih.KeyFields()});
    }
    TRecordTabItems recTab;
    std::vector<int32_t> recBlocks;
    // The record table is read from the file only when TakeRecordTab has none to hand over.
    if (!Db_.TakeRecordTab(Db_.TableHeaderOffset(t), recTab, recBlocks))
        Db_.ReadRecordTab(h, recTab, recBlocks);
    std::vector<TIndexTabItems> idxTab(static_cast<size_t>(h.IndexCount));
    std::vector<std::vector<int32_t>> idxBlocks(static_cast<size_t>(h.IndexCount));
    for (int k = 0; k < h.IndexCount; ++k)
        Db_.ReadIndexTab(h, k, idxTab[k], idxBlocks[k]);

    // From here on the members are replaced. The generation is stored with them so that BeginWrite
    // can later tell whether this copy is still current.
    TableIdx_ = t;
    HeaderOffset_ = Db_.TableHeaderOffset(t);
    Generation_ = Db_.TableGeneration(HeaderOffset_);
    Header_ = h;
    FieldDefs_ = std::move(fields);
    IndexDefs_ = std::move(indexes);
    RecTab_ = std::move(recTab);
    RecTabBlocks_ = std::move(recBlocks);
    IndexTab_ = std::move(idxTab);
    IndexTabBlocks_ = std::move(idxBlocks);
    FieldOffsets_.clear();
    RecordSize_ = 0;
    AutoIncField_ = -1;
    // Slots lie one after the other without gaps: slot sizes 4, 21 and 8 give the offsets 0, 4 and
    // 25 and a record size of 33. Only the first auto-increment field is remembered.
    for (size_t f = 0; f < FieldDefs_.size(); ++f) {
        FieldOffsets_.push_back(RecordSize_);
        RecordSize_ += FieldSlotSize(FieldDefs_[f].DataType, FieldDefs_[f].Size);
        if (AutoIncField_ < 0 && FieldDefs_[f].DataType == ftAutoInc)
            AutoIncField_ = static_cast<int>(f);
    }
    // One list for the physical order plus one per index. LoadList reads RecTab_, IndexTab_ and
    // Header_, so it has to come after their assignment.
    Lists_.assign(static_cast<size_t>(h.IndexCount) + 1, {});
    for (int m = 0; m <= h.IndexCount; ++m)
        LoadList(m);
}

// Clears the table data but keeps the open count, the name, the header offset and the generation,
// so that a Load can follow directly.
void TTinyTableIO::Unload() {
    TableIdx_ = -1;
    FieldDefs_.clear();
    IndexDefs_.clear();
    FieldOffsets_.clear();
    RecTab_.clear();
    RecTabBlocks_.clear();
    IndexTab_.clear();
    IndexTabBlocks_.clear();
    Lists_.clear();
    Header_ = TTableHeader{};
}

// Rebuilds list m: 0 is the physical order, m > 0 is the order of index m - 1. Deleted records are
// left out of both, although they keep their place in the record table and may still be links in a
// chain.
void TTinyTableIO::LoadList(int m) {
    TRecordList& list = Lists_[static_cast<size_t>(m)];
    list.clear();
    const int32_t total = static_cast<int32_t>(RecTab_.size());
    if (m == 0) {
        list.reserve(static_cast<size_t>(total));
        for (int32_t n = 0; n < total; ++n)
            if (RecTab_[n].DeleteFlag == 0)
                list.push_back({RecTab_[n].DataOffset, n});
        return;
    }
    const TIndexTabItems& items = IndexTab_[static_cast<size_t>(m - 1)];
    // An index without entries has no chain to follow, whatever its ChainHead says.
    if (items.empty())
        return;
    // The chain was checked when the file was opened: no circle, links in range.
    int32_t r = Header_.IndexHeader[m - 1].ChainHead;
    std::vector<bool> taken(static_cast<size_t>(total), false);
    // Follows the Next links from the head: ChainHead 2 with links 2 to 0, 0 to 1 and 1 to -1
    // gives the order 2, 0, 1. The step limit ends the walk after as many steps as there are
    // records, and taken lets a record enter the list only once.
    for (int32_t steps = 0; r >= 0 && r < total && steps < total; ++steps) {
        if (RecTab_[r].DeleteFlag == 0 && !taken[r]) {
            taken[r] = true;
            list.push_back({RecTab_[r].DataOffset, r});
        }
        r = items[r].Next;
    }
}

// Takes a list number, not an index number: 0 is the physical order and index k is k + 1. With
// nothing loaded there are no lists, so every number throws.
const TRecordList& TTinyTableIO::List(int m) const {
    if (m < 0 || m >= static_cast<int>(Lists_.size()))
        DatabaseError(msg::GeneralError);
    return Lists_[static_cast<size_t>(m)];
}

// Returns the first index marked primary, or -1 if there is none.
int TTinyTableIO::PrimaryIndexNo() const {
    for (size_t k = 0; k < IndexDefs_.size(); ++k)
        if (IndexDefs_[k].Options & tiPrimary)
            return static_cast<int>(k);
    return -1;
}

TFieldBuffers TTinyTableIO::MakeFieldBuffers() const {
    return TFieldBuffers(FieldDefs_);
}

// A block starts with a four-byte link to the next block, followed by its entries. Entry
// kTabBlockEntries + 2 is thus found in the second block, after the link and two entries. An entry
// whose block is not yet in RecTabBlocks_ makes at() throw.
int64_t TTinyTableIO::RecordEntryPos(int32_t n) const {
    return int64_t(RecTabBlocks_.at(static_cast<size_t>(n / kTabBlockEntries))) + 4 +
           int64_t(kRecordTabItemSize) * (n % kTabBlockEntries);
}

// The same block layout as for the record table, but each index has its own chain of blocks.
int64_t TTinyTableIO::IndexEntryPos(int k, int32_t n) const {
    return int64_t(IndexTabBlocks_.at(static_cast<size_t>(k))
                       .at(static_cast<size_t>(n / kTabBlockEntries))) +
           4 + int64_t(kIndexTabItemSize) * (n % kTabBlockEntries);
}

// Writes the entry as it stands in IndexTab_, so the caller changes memory first and then calls
// this.
void TTinyTableIO::WriteIndexEntry(int k, int32_t n) {
    const TIndexTabItem& it = IndexTab_[static_cast<size_t>(k)][static_cast<size_t>(n)];
    uint8_t buf[kIndexTabItemSize];
    PutInt32(buf, it.RecIndex);
    PutInt32(buf + 4, it.Next);
    Db_.WriteBytes(IndexEntryPos(k, n), buf, sizeof buf);
}

// Writes the counters and offsets held in Header_; changes made there do not reach the file until
// this is called.
void TTinyTableIO::WriteHeader() {
    Db_.WriteTableCounters(HeaderOffset_, Header_);
}

// Has to run inside the write scope and before anything is taken from the lists, because it may
// replace them all. A differing generation means that another object has written the table since
// this one loaded it.
void TTinyTableIO::BeginWrite(bool byPosition) {
    if (!Db_.HasTableAt(HeaderOffset_))
        DatabaseError(msg::TableNotFound, TableName_);
    if (Db_.TableGeneration(HeaderOffset_) == Generation_)
        return;
    Unload();
    Load();
    // A position given by the caller was counted in the old lists and could now name another
    // record, so the operation is refused after the reload. An append carries no position and goes
    // on with the fresh state.
    if (byPosition)
        DatabaseError(msg::TableChanged, TableName_);
}

void TTinyTableIO::EndWrite() {
    // Raises the shared generation and takes over the new value, so this object stays current
    // while others on the same table reload at their next write.
    Generation_ = ++Db_.TableGeneration(HeaderOffset_);
}

// Returns the decoded value, either the blob's content or the whole fixed slot, in the form that
// field buffers hold. It reads the file on each call.
std::vector<uint8_t> TTinyTableIO::ReadFieldValue(int32_t recIndex, int fieldNo) {
    if (recIndex < 0 || recIndex >= static_cast<int32_t>(RecTab_.size()) || fieldNo < 0 ||
        fieldNo >= static_cast<int>(FieldDefs_.size()))
        DatabaseError(msg::GeneralError);
    int64_t pos = int64_t(RecTab_[recIndex].DataOffset) + FieldOffsets_[fieldNo];
    const bool plain = FieldDefs_[fieldNo].PlainStorage != 0;
    if (IsBlobFieldType(FieldDefs_[fieldNo].DataType))
        return Db_.DecodeBlob(Db_.ReadBlob(pos), plain);
    std::vector<uint8_t> out(
        static_cast<size_t>(FieldSlotSize(FieldDefs_[fieldNo].DataType, FieldDefs_[fieldNo].Size)));
    Db_.ReadBytes(pos, out.data(), out.size());
    Db_.DecodeSlot(out.data(), out.size(), plain);
    return out;
}

// Compares the key in buffers with a stored record, field by field, and the first difference
// decides. A positive result means that the key belongs further down the list. A fieldCount of 0
// uses all fields of the index, a smaller number only the leading ones.
int TTinyTableIO::CompareKey(const TFieldBuffers& buffers, const TRecordListItem& entry, int k,
                             bool partial, int fieldCount) {
    const TTinyIndexDef& def = IndexDefs_[static_cast<size_t>(k)];
    int n = static_cast<int>(def.FieldIdxes.size());
    if (fieldCount > 0)
        n = std::min(n, fieldCount);
    for (int i = 0; i < n; ++i) {
        int f = def.FieldIdxes[i];
        const TFieldBufferItem& key = buffers[f];
        // Stored values come from the file and not from a cache, so the result reflects what has
        // been written so far, also within a running modify.
        std::vector<uint8_t> stored = ReadFieldValue(entry.RecIndex, f);
        int d;
        if (key.IsBlob()) {
            const auto& b = key.Blob();
            d = CompareFieldValues(b.data(), b.size(), stored.data(), stored.size(), partial,
                                   def.Options & tiCaseInsensitive, key.FieldType());
        } else {
            d = CompareFieldValues(key.Slot().data(), key.Slot().size(), stored.data(),
                                   stored.size(), partial, def.Options & tiCaseInsensitive,
                                   key.FieldType());
        }
        if (d != 0)
            return (def.Options & tiDescending) ? -d : d;
    }
    return 0;
}

// Binary search that stops at any match. Without a match, Position is the last entry probed and
// Result tells on which side of it the key belongs. For 25 in 10, 20, 30 it probes 20 and then 30
// and ends with Position 2 and Result -1. An empty list leaves r as it was constructed.
TSearchResult TTinyTableIO::SearchIndex(const TFieldBuffers& buffers, const TRecordList& list,
                                        int k, bool partial, int fieldCount) {
    TSearchResult r;
    int lo = 0, hi = static_cast<int>(list.size()) - 1;
    while (lo <= hi) {
        r.Position = lo + (hi - lo) / 2;
        int d = CompareKey(buffers, list[static_cast<size_t>(r.Position)], k, partial, fieldCount);
        if (d > 0) {
            lo = r.Position + 1;
            r.Result = 1;
        } else if (d < 0) {
            hi = r.Position - 1;
            r.Result = -1;
        } else {
            r.Result = 0;
            break;
        }
    }
    return r;
}

// Like SearchIndex, but it finds the first or last of several equal entries. For 7 in 5, 7, 7, 7,
// 9 with first set, it hits position 2, goes on to the left, probes 0 and then 1, and returns
// position 1.
TSearchResult TTinyTableIO::SearchIndexBoundary(const TFieldBuffers& buffers,
                                                const TRecordList& list, int k, bool partial,
                                                int fieldCount, bool first) {
    TSearchResult r;
    int equalAt = -1;
    int lo = 0, hi = static_cast<int>(list.size()) - 1;
    while (lo <= hi) {
        r.Position = lo + (hi - lo) / 2;
        int d = CompareKey(buffers, list[static_cast<size_t>(r.Position)], k, partial, fieldCount);
        if (d > 0) {
            lo = r.Position + 1;
            r.Result = 1;
        } else if (d < 0) {
            hi = r.Position - 1;
            r.Result = -1;
        } else {
            equalAt = r.Position;
            // A match is noted, but the search goes on in the half where a further equal entry
            // could lie.
            if (first)
                hi = r.Position - 1;
            else
                lo = r.Position + 1;
        }
    }
    if (equalAt >= 0)
        return {equalAt, 0};
    return r;
}

// Turns the search result into the place where the key is to be inserted: before an entry that
// sorts after it, otherwise behind the probed one. For 10, 20, 30 the key 25 gives 2, the key 35
// gives 3 and an equal 20 gives 2. Result -2 stands for an empty list.
int TTinyTableIO::InsertPosition(const TFieldBuffers& buffers, int k) {
    TSearchResult r = SearchIndex(buffers, Lists_[static_cast<size_t>(k) + 1], k, false, 0);
    if (r.Result == -2)
        return 0;
    return r.Result == -1 ? r.Position : r.Position + 1;
}

// Throws if another record already has the same key in a primary or unique index. An append passes
// -1, which equals no record index; a modify passes its own record so that it does not clash with
// itself.
void TTinyTableIO::CheckUnique(const TFieldBuffers& buffers, int32_t selfRecIndex) {
    for (size_t k = 0; k < IndexDefs_.size(); ++k) {
        const TTinyIndexDef& def = IndexDefs_[k];
        if (!(def.Options & (tiPrimary | tiUnique)))
            continue;
        const TRecordList& list = Lists_[k + 1];
        TSearchResult first =
            SearchIndexBoundary(buffers, list, static_cast<int>(k), false, 0, true);
        if (first.Result != 0)
            continue;
        bool clash = false;
        // The equal entries stand together, so the scan ends at the first differing key. The
        // record itself may come first in this run, which is why the entries after it are looked
        // at too.
        for (size_t p = static_cast<size_t>(first.Position); p < list.size() && !clash; ++p) {
            if (CompareKey(buffers, list[p], static_cast<int>(k), false, 0) != 0)
                break;
            clash = list[p].RecIndex != selfRecIndex;
        }
        if (!clash)
            continue;
        std::string text;
        for (size_t i = 0; i < def.FieldIdxes.size(); ++i) {
            if (i > 0)
                text += ",";
            text += FieldValueText(buffers[def.FieldIdxes[i]]);
        }
        DatabaseError(msg::InvalidUniqueValue, text);
    }
}

// Copies the value to its place in the record, not yet encoded. Cut text is also copied back into
// the buffer, so that later index comparisons see the same bytes that are stored. The caller
// applies EncodeSlot to the copy in the record only.
void TTinyTableIO::PrepareSlot(TFieldBufferItem& item, uint8_t* slot) const {
    std::vector<uint8_t>& v = item.Slot();
    if (IsTextFieldType(item.FieldType())) {
        // Cut to one byte less than the slot, whole characters, zero bytes after.
        WriteCharField(slot, v.size(), ReadCharField(v.data(), v.size()));
        std::memcpy(v.data(), slot, v.size());
    } else {
        std::memcpy(slot, v.data(), v.size());
    }
}

// Writes the blob and fills the rest of its area with zeros; bytes must not be longer than
// areaSize. The check runs only with the CRC32 option and covers the blob's bytes, not the
// padding.
void TTinyTableIO::WriteBlobVerified(int32_t offset, const std::vector<uint8_t>& bytes,
                                     int32_t areaSize) {
    std::vector<uint8_t> area(static_cast<size_t>(areaSize), 0);
    std::copy(bytes.begin(), bytes.end(), area.begin());
    // Write verification: read the bytes back and write again while they differ.
    for (int attempt = 0;; ++attempt) {
        Db_.WriteBytes(offset, area.data(), area.size());
        if (!Db_.Options().CRC32)
            return;
        std::vector<uint8_t> back(bytes.size());
        if (!back.empty())
            Db_.ReadBytes(offset, back.data(), back.size());
        if (BufferCRC32(back.data(), back.size()) == BufferCRC32(bytes.data(), bytes.size()))
            return;
        // Attempts count from 0, so the error comes after the fourth write that does not read back
        // correctly.
        if (attempt >= 3)
            DatabaseError(msg::CannotWriteFile, Db_.FileName());
    }
}

void TTinyTableIO::LinkRecordTabBlock(int32_t blockOffset, int32_t recordCount) {
    // The first block is the header's; each later one is linked from the block
    // before it (its first four bytes).
    if (recordCount == 0) {
        // This changes only the header in memory; the caller writes it later with WriteHeader.
        Header_.RecTabOffset = blockOffset;
    } else {
        uint8_t link[4];
        PutInt32(link, blockOffset);
        Db_.WriteBytes(RecTabBlocks_.back(), link, 4);
    }
    RecTabBlocks_.push_back(blockOffset);
}

// Used in the catch blocks of the write methods, after which they rethrow, so it must not throw
// itself. Memory may be ahead of the file by then, and raising the generation makes other objects
// on this table reload as well.
void TTinyTableIO::Resync() noexcept {
    try {
        ++Db_.TableGeneration(HeaderOffset_);
        Unload();
        Load();
    } catch (...) {
        // If even the reload fails, the object is left closed, with no data and an open count of
        // 0.
        Unload();
        OpenCount_ = 0;
    }
}

// The checks and the choice of the auto-increment number come before the try block, so a rejected
// record leaves the file and the loaded table state unchanged.
void TTinyTableIO::AppendRecord(TFieldBuffers& buffers, bool flush,
                                const TPositionCallback& onMove) {
    if (!Active())
        DatabaseError(msg::ClosedDatabase);
    Db_.CheckWritable();
    if (buffers.Count() != static_cast<int>(FieldDefs_.size()))
        DatabaseError(msg::GeneralError);
    TWriteScope scope(Db_);
    BeginWrite(false);
    CheckUnique(buffers, -1);
    if (Header_.RecordTotal == INT32_MAX)
        DatabaseError(msg::FileTooLarge, Db_.FileName());

    const int32_t counter = AutoIncAfter(buffers);

    try {
        // The new record's index is the old total. Deleted records count in it too, so an index is
        // not used again until the table is emptied.
        const int32_t n = Header_.RecordTotal;
        // When the last block is full, or there is none yet, a new one is placed in front of the
        // record's data.
        const bool newBlock = n % kTabBlockEntries == 0;
        const int64_t end = Db_.FileSize();
        // One contiguous write: [new record-tab block] data area, blob areas,
        // assembled in a buffer kept between appends.
        std::vector<uint8_t>& out = AppendScratch_;
        const size_t dataAt = newBlock ? static_cast<size_t>(kRecordTabBlockSize) : 0;
        out.assign(dataAt + static_cast<size_t>(RecordSize_), 0);
        const int64_t dataOffset64 = end + static_cast<int64_t>(dataAt);
        // The blobs' bytes as they are stored (compressed and enciphered when
        // the file asks for it); a row without blobs needs none.
        std::vector<std::vector<uint8_t>> stored;
        AssembleAppend(buffers, dataAt, end, stored);
        // The size is checked once all blobs are in the buffer and before the offset is narrowed
        // to 32 bits.
        if (end + static_cast<int64_t>(out.size()) > kMaxFileSize)
            DatabaseError(msg::FileTooLarge, Db_.FileName());
        const auto dataOffset = static_cast<int32_t>(dataOffset64);
        if (newBlock) {
            // The block's first entry follows the four-byte link: the data offset in bytes 4 to 7
            // and the delete flag in byte 8. No separate entry write is needed in this case.
            PutInt32(out.data() + 4, dataOffset);
            out[8] = 0;
        }
        // Data first, then the entry and the header that make it count.
        Db_.WriteBytes(end, out.data(), out.size());
        // The blobs are already in the file from the write above; with the CRC32 option each is
        // written again and checked, at the place named by its descriptor.
        if (Db_.Options().CRC32)
            for (int f = 0; f < buffers.Count(); ++f)
                if (buffers[f].IsBlob()) {
                    TBlobDescriptor d;
                    d.Decode(out.data() + dataAt + FieldOffsets_[f]);
                    WriteBlobVerified(d.DataOffset, stored[static_cast<size_t>(f)], d.AreaSize);
                }
        if (newBlock) {
            LinkRecordTabBlock(static_cast<int32_t>(end), n);
        }
        RecTab_.push_back({dataOffset, 0});
        if (!newBlock) {
            uint8_t entry[kRecordTabItemSize];
            PutInt32(entry, dataOffset);
            entry[4] = 0;
            Db_.WriteBytes(RecordEntryPos(n), entry, sizeof entry);
        }
        Header_.RecordTotal = n + 1;
        Header_.AutoIncCounter = counter;
        WriteHeader();

        // Runs after AssembleAppend, so text keys are already cut to their stored form when their
        // places are searched.
        LinkIntoIndexes(buffers, n, dataOffset, newBlock, onMove);
        EndWrite();
        scope.Commit();
        if (flush)
            Db_.Flush();
    } catch (...) {
        scope.Abandon();
        Resync();
        throw;
    }
}

// Settles the auto-increment value in buffers and returns the new counter without storing it in
// Header_. With a counter of 7, a value of 0 becomes 8 and returns 8, a value of 20 is kept and
// returns 20, and a value of 5 is kept and returns 7.
int32_t TTinyTableIO::AutoIncAfter(TFieldBuffers& buffers) {
    int32_t counter = Header_.AutoIncCounter;
    if (AutoIncField_ >= 0) {
        TFieldBufferItem& a = buffers[AutoIncField_];
        int64_t v = a.AsInt();
        if (v == 0) {
            if (counter == INT32_MAX)
                DatabaseError(msg::GeneralError);
            a.SetInt(++counter);
        } else if (v > counter) {
            counter = static_cast<int32_t>(v);
        }
    }
    return counter;
}

// Fills the record's slots in the scratch buffer and appends each blob's area behind them. The
// buffer's index 0 corresponds to file position end.
void TTinyTableIO::AssembleAppend(TFieldBuffers& buffers, size_t dataAt, int64_t end,
                                  std::vector<std::vector<uint8_t>>& stored) {
    std::vector<uint8_t>& out = AppendScratch_;
    for (int f = 0; f < buffers.Count(); ++f) {
        TFieldBufferItem& item = buffers[f];
        const bool plain = FieldDefs_[f].PlainStorage != 0;
        uint8_t* slot = out.data() + dataAt + FieldOffsets_[f];
        if (!item.IsBlob()) {
            PrepareSlot(item, slot);
            Db_.EncodeSlot(slot, item.Slot().size(), plain);
            continue;
        }
        if (item.Blob().size() > static_cast<size_t>(kMaxFileSize))
            DatabaseError(msg::FileTooLarge, Db_.FileName());
        stored.resize(static_cast<size_t>(buffers.Count()));
        stored[static_cast<size_t>(f)] = Db_.EncodeBlob(item.Blob(), plain);
        const auto& bytes = stored[static_cast<size_t>(f)];
        if (bytes.size() > static_cast<size_t>(kMaxFileSize))
            DatabaseError(msg::FileTooLarge, Db_.FileName());
        TBlobDescriptor d;
        // The area begins where the buffer ends at this moment: with end 1000, no new block and a
        // record size of 40, the first blob goes to 1040. The cap keeps the cast in range, and the
        // caller then rejects the oversized total.
        d.DataOffset = static_cast<int32_t>(std::min<int64_t>(end + out.size(), kMaxFileSize));
        d.DataSize = static_cast<int32_t>(bytes.size());
        d.AreaSize = BlobAreaSize(d.DataSize);
        d.Encode(out.data() + dataAt + FieldOffsets_[f]);
        size_t at = out.size();
        // Growing the buffer can move it, so slot pointers taken earlier are invalid from here on;
        // each field computes its own anew.
        out.resize(at + static_cast<size_t>(d.AreaSize), 0);
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<ptrdiff_t>(at));
    }
}

// Enters record n in the physical list and in each index, in memory and in the file. onMove is
// told -1, -1, -1 for the physical append, then for each index its number, -1 as the old position
// and the new position.
void TTinyTableIO::LinkIntoIndexes(const TFieldBuffers& buffers, int32_t n, int32_t dataOffset,
                                   bool newBlock, const TPositionCallback& onMove) {
    Lists_[0].push_back({dataOffset, n});
    if (onMove)
        onMove(-1, -1, -1);
    for (int k = 0; k < static_cast<int>(IndexDefs_.size()); ++k) {
        int p = InsertPosition(buffers, k);
        if (onMove)
            onMove(k, -1, p);
        TRecordList& list = Lists_[static_cast<size_t>(k) + 1];
        TIndexTabItems& items = IndexTab_[static_cast<size_t>(k)];
        TIndexHeader& ih = Header_.IndexHeader[k];
        // Index entries are grouped by record number just like record entries, so a new block is
        // due in every index at the same moment.
        if (newBlock) {
            std::vector<uint8_t> zero(kIndexTabBlockSize, 0);
            int32_t blockOffset = Db_.AppendBytes(zero.data(), zero.size());
            if (n == 0) {
                ih.IndexTabOffset = blockOffset;
                WriteHeader();
            } else {
                uint8_t link[4];
                PutInt32(link, blockOffset);
                Db_.WriteBytes(IndexTabBlocks_[k].back(), link, 4);
            }
            IndexTabBlocks_[k].push_back(blockOffset);
        }
        items.push_back({n, -1});
        if (n == 0) {
            // the chain's only entry; ChainHead is already 0
            ih.ChainHead = 0;
        } else if (p > 0) {
            // The new record goes right behind its predecessor in the list. In the chain 2, 0, 1 a
            // record 3 with p = 1 takes over link 0 from record 2, and record 2 then points to 3,
            // giving 2, 3, 0, 1.
            int32_t q = list[static_cast<size_t>(p) - 1].RecIndex;
            items[n].Next = items[q].Next;
            items[q].Next = n;
            WriteIndexEntry(k, q);
        } else {
            // A record that sorts first becomes the new head, and the header has to be written
            // because the head is stored there.
            items[n].Next = ih.ChainHead;
            ih.ChainHead = n;
            WriteHeader();
        }
        WriteIndexEntry(k, n);
        list.insert(list.begin() + p, {dataOffset, n});
    }
}

// fill(i) puts the values of record i into buffers just before that record is stored. Tables
// without indexes, auto-increment field and blobs take the faster way of writing whole runs; the
// others append record by record.
void TTinyTableIO::AppendRecords(TFieldBuffers& buffers, int count,
                                 const std::function<void(int)>& fill) {
    if (!Active())
        DatabaseError(msg::ClosedDatabase);
    if (buffers.Count() != static_cast<int>(FieldDefs_.size()))
        DatabaseError(msg::GeneralError);
    bool plainRows = IndexDefs_.empty() && AutoIncField_ < 0;
    for (int f = 0; f < buffers.Count(); ++f)
        plainRows = plainRows && !buffers[f].IsBlob();
    if (!plainRows) {
        for (int i = 0; i < count; ++i) {
            fill(i);
            AppendRecord(buffers);
        }
        return;
    }
    Db_.CheckWritable();
    // Each run opens and commits its own write scope, so an error in a later run does not take
    // back the earlier ones.
    for (int i = 0; i < count;) {
        const int32_t n = Header_.RecordTotal;
        if (n == INT32_MAX)
            DatabaseError(msg::FileTooLarge, Db_.FileName());
        // A run stops at the end of a record-table block. If a block held 100 entries, a table of
        // 250 records would take 120 more in runs of 50 and 70.
        const int k = static_cast<int>(
            std::min<int64_t>({int64_t(count - i), int64_t(kTabBlockEntries - n % kTabBlockEntries),
                               int64_t(INT32_MAX) - n}));
        AppendRun(buffers, i, k, fill);
        i += k;
    }
}

// Writes count records with one write for the data. The run must not cross a block boundary,
// because its entries are placed in a single block.
void TTinyTableIO::AppendRun(TFieldBuffers& buffers, int first, int count,
                             const std::function<void(int)>& fill) {
    TWriteScope scope(Db_);
    BeginWrite(false);
    const int32_t n = Header_.RecordTotal;
    const bool newBlock = n % kTabBlockEntries == 0;
    const int64_t end = Db_.FileSize();
    // [new record-tab block] and the data areas of the run, one after the other
    // as single appends place them; the entries of a block begun earlier go into
    // it in one write.
    const size_t dataAt = newBlock ? static_cast<size_t>(kRecordTabBlockSize) : 0;
    std::vector<uint8_t>& out = AppendScratch_;
    out.assign(dataAt + size_t(count) * size_t(RecordSize_), 0);
    if (end + static_cast<int64_t>(out.size()) > kMaxFileSize)
        DatabaseError(msg::FileTooLarge, Db_.FileName());
    std::vector<uint8_t> entries(newBlock ? 0 : size_t(count) * kRecordTabItemSize, 0);
    const size_t firstEntry = size_t(n % kTabBlockEntries);
    // The whole run is filled and encoded before the try block, so if fill throws, nothing has
    // been written and no reload is needed.
    for (int j = 0; j < count; ++j) {
        fill(first + j);
        uint8_t* data = out.data() + dataAt + size_t(j) * size_t(RecordSize_);
        for (int f = 0; f < buffers.Count(); ++f) {
            TFieldBufferItem& item = buffers[f];
            uint8_t* slot = data + FieldOffsets_[f];
            PrepareSlot(item, slot);
            Db_.EncodeSlot(slot, item.Slot().size(), FieldDefs_[f].PlainStorage != 0);
        }
        const auto dataOffset =
            static_cast<int32_t>(end + int64_t(dataAt) + int64_t(j) * RecordSize_);
        // The entries go either into the new block at the front of the buffer, behind its link, or
        // into a separate buffer for the block already in the file. With a new block firstEntry is
        // 0.
        uint8_t* entry = newBlock ? out.data() + 4 + (firstEntry + size_t(j)) * kRecordTabItemSize
                                  : entries.data() + size_t(j) * kRecordTabItemSize;
        PutInt32(entry, dataOffset);
        entry[4] = 0;
    }
    try {
        // Data first, then the entries and the header that make them count.
        Db_.WriteBytes(end, out.data(), out.size());
        if (newBlock) {
            LinkRecordTabBlock(static_cast<int32_t>(end), n);
        } else {
            Db_.WriteBytes(RecordEntryPos(n), entries.data(), entries.size());
        }
        // Memory follows only after the file writes. The offsets are worked out with the same
        // formula as above, so they match the entries written.
        for (int j = 0; j < count; ++j) {
            const auto dataOffset =
                static_cast<int32_t>(end + int64_t(dataAt) + int64_t(j) * RecordSize_);
            RecTab_.push_back({dataOffset, 0});
            Lists_[0].push_back({dataOffset, n + j});
        }
        Header_.RecordTotal = n + count;
        WriteHeader();
        EndWrite();
        scope.Commit();
    } catch (...) {
        scope.Abandon();
        Resync();
        throw;
    }
}

// Only active fields are changed. physicalPos counts in Lists_[0], and BeginWrite throws if the
// lists had to be reloaded, so the position still means the caller's record.
void TTinyTableIO::ModifyRecord(TFieldBuffers& buffers, int physicalPos,
                                const TPositionCallback& onMove, bool flush) {
    if (!Active())
        DatabaseError(msg::ClosedDatabase);
    Db_.CheckWritable();
    if (buffers.Count() != static_cast<int>(FieldDefs_.size()) || physicalPos < 0 ||
        physicalPos >= RecordCount())
        DatabaseError(msg::GeneralError);
    TWriteScope scope(Db_);
    BeginWrite(true);
    const TRecordListItem self = Lists_[0][static_cast<size_t>(physicalPos)];
    // The unique checks and the index moves see the record's new key: inactive
    // key fields keep their stored values, so fill them in first.
    FillInactiveKeys(buffers, self.RecIndex);
    // This has to come before the record is written: the searches read stored keys, and the lists
    // are in the order of the old ones.
    CheckUnique(buffers, self.RecIndex);
    try {
        std::vector<uint8_t> data(static_cast<size_t>(RecordSize_));
        // The stored record is read first so that the slots of inactive fields are written back
        // unchanged.
        Db_.ReadBytes(self.DataOffset, data.data(), data.size());
        const bool headerChanged = EncodeModified(buffers, self.DataOffset, data);
        Db_.WriteBytes(self.DataOffset, data.data(), data.size());
        if (headerChanged)
            WriteHeader();

        MoveInIndexes(buffers, self.RecIndex, onMove);
        EndWrite();
        scope.Commit();
        if (flush)
            Db_.Flush();
    } catch (...) {
        scope.Abandon();
        Resync();
        throw;
    }
}

// Loads the stored values of inactive fields that belong to some index. Other inactive fields are
// left alone, since no key comparison reads them.
void TTinyTableIO::FillInactiveKeys(TFieldBuffers& buffers, int32_t recIndex) {
    std::vector<bool> isKey(FieldDefs_.size(), false);
    for (const auto& def : IndexDefs_)
        for (int32_t f : def.FieldIdxes)
            isKey[static_cast<size_t>(f)] = true;
    for (int f = 0; f < buffers.Count(); ++f) {
        if (buffers[f].Active || !isKey[static_cast<size_t>(f)])
            continue;
        auto stored = ReadFieldValue(recIndex, f);
        if (buffers[f].IsBlob())
            buffers[f].SetBlob(std::move(stored));
        else
            buffers[f].Slot() = std::move(stored);
    }
}

// Puts the active fields into the record image in data. Blobs are written to the file here
// already, the image by the caller. Returns true if the auto-increment counter rose and the header
// has to be written.
bool TTinyTableIO::EncodeModified(TFieldBuffers& buffers, int32_t dataOffset,
                                  std::vector<uint8_t>& data) {
    bool headerChanged = false;
    for (int f = 0; f < buffers.Count(); ++f) {
        TFieldBufferItem& item = buffers[f];
        if (!item.Active)
            continue;
        uint8_t* slot = data.data() + FieldOffsets_[f];
        const bool plain = FieldDefs_[f].PlainStorage != 0;
        if (item.IsBlob()) {
            if (item.Blob().size() > static_cast<size_t>(kMaxFileSize))
                DatabaseError(msg::FileTooLarge, Db_.FileName());
            const std::vector<uint8_t> bytes = Db_.EncodeBlob(item.Blob(), plain);
            TBlobDescriptor old = Db_.ReadBlobDescriptor(int64_t(dataOffset) + FieldOffsets_[f]);
            TBlobDescriptor d = old;
            d.DataSize = static_cast<int32_t>(bytes.size());
            // The file size is taken anew for each blob, since an earlier one may have made the
            // file longer.
            const int64_t end = Db_.FileSize();
            // A blob that fits stays in its area, which keeps its size. Otherwise an area at the
            // end of the file grows in place and any other moves to the end: offset 1000 with area
            // 200 stays at 1000 if the file ends at 1200, but goes to 5000 if it ends there.
            if (d.DataSize > old.AreaSize) {
                d.AreaSize = BlobAreaSize(d.DataSize);
                if (int64_t(old.DataOffset) + old.AreaSize != end)
                    d.DataOffset = static_cast<int32_t>(end);
                if (int64_t(d.DataOffset) + d.AreaSize > kMaxFileSize)
                    DatabaseError(msg::FileTooLarge, Db_.FileName());
            }
            WriteBlobVerified(d.DataOffset, bytes, d.AreaSize);
            d.Encode(slot);
        } else if (item.FieldType() == ftAutoInc) {
            int64_t v = item.AsInt();
            // A value of 0 means no new number, so the stored one stays.
            if (v == 0)
                continue;
            PrepareSlot(item, slot);
            Db_.EncodeSlot(slot, item.Slot().size(), plain);
            if (v > Header_.AutoIncCounter) {
                Header_.AutoIncCounter = static_cast<int32_t>(v);
                headerChanged = true;
            }
        } else {
            PrepareSlot(item, slot);
            Db_.EncodeSlot(slot, item.Slot().size(), plain);
        }
    }
    return headerChanged;
}

// Moves record n to its new place in each index after its data has been written. Positions are
// those of the full list, which still contains the record at its old place o.
void TTinyTableIO::MoveInIndexes(const TFieldBuffers& buffers, int32_t n,
                                 const TPositionCallback& onMove) {
    for (int k = 0; k < static_cast<int>(IndexDefs_.size()); ++k) {
        TRecordList& list = Lists_[static_cast<size_t>(k) + 1];
        TIndexTabItems& items = IndexTab_[static_cast<size_t>(k)];
        TIndexHeader& ih = Header_.IndexHeader[k];
        auto it = std::find_if(list.begin(), list.end(),
                               [n](const TRecordListItem& e) { return e.RecIndex == n; });
        if (it == list.end())
            continue; // not in this index's chain (a damaged but readable file)
        const int o = static_cast<int>(it - list.begin());
        const TRecordListItem entry = *it;
        // The record is taken out for the search because its stored key is already the new one and
        // could break the sort order at the old place.
        list.erase(it);
        const int i = InsertPosition(buffers, k);
        list.insert(list.begin() + o, entry);
        // Turns the insert position into one of the full list. With A, B, C, D and A moving behind
        // C, the search in B, C, D gives i = 2, so newPos is 3 and the entry before it is C.
        const int newPos = o < i ? i + 1 : i;
        if (newPos == o)
            continue;
        if (onMove)
            onMove(k, o, newPos);
        // Unlink at o.
        if (o == 0) {
            ih.ChainHead = items[n].Next;
            WriteHeader();
        } else {
            // The predecessor comes from the list of live records, so deleted records that stood
            // between the two drop out of the chain; LoadList would skip them anyway.
            int32_t prev = list[static_cast<size_t>(o) - 1].RecIndex;
            items[prev].Next = items[n].Next;
            WriteIndexEntry(k, prev);
        }
        // Link after the record at newPos - 1 of the full list.
        if (newPos == 0) {
            items[n].Next = ih.ChainHead;
            ih.ChainHead = n;
            WriteHeader();
        } else {
            // This is never the record itself: newPos is either below o or at least o + 2.
            int32_t q = list[static_cast<size_t>(newPos) - 1].RecIndex;
            items[n].Next = items[q].Next;
            items[q].Next = n;
            WriteIndexEntry(k, q);
        }
        WriteIndexEntry(k, n);
        // After the erase, i is the right place again, as it was found in the list without the
        // record.
        list.erase(list.begin() + o);
        list.insert(list.begin() + i, entry);
    }
}

// In the file only the delete flag is set; the data, the index links and the record total stay as
// they are. LoadList later skips the record because of the flag.
void TTinyTableIO::DeleteRecord(int physicalPos, bool flush) {
    if (!Active())
        DatabaseError(msg::ClosedDatabase);
    Db_.CheckWritable();
    if (physicalPos < 0 || physicalPos >= RecordCount())
        DatabaseError(msg::GeneralError);
    TWriteScope scope(Db_);
    BeginWrite(true);
    const int32_t n = Lists_[0][static_cast<size_t>(physicalPos)].RecIndex;
    try {
        Db_.MarkDeleted(RecordEntryPos(n));
        EndWrite();
        scope.Commit();
    } catch (...) {
        scope.Abandon();
        Resync();
        throw;
    }
    // Memory is changed only after the commit, so the error path has nothing to undo here. The
    // record leaves all lists, while the other records keep their index.
    RecTab_[static_cast<size_t>(n)].DeleteFlag = 1;
    for (auto& list : Lists_)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [n](const TRecordListItem& e) { return e.RecIndex == n; }),
                   list.end());
    if (flush)
        Db_.Flush();
}

// Resets only the header's offsets, totals and chain heads; the old blocks stay in the file
// without a link to them. The auto-increment counter starts again from 0.
void TTinyTableIO::EmptyTable() {
    if (!Active())
        DatabaseError(msg::ClosedDatabase);
    Db_.CheckWritable();
    TWriteScope scope(Db_);
    BeginWrite(false);
    try {
        Header_.RecTabOffset = 0;
        Header_.RecordTotal = 0;
        Header_.AutoIncCounter = 0;
        for (auto& ih : Header_.IndexHeader) {
            ih.IndexTabOffset = 0;
            ih.ChainHead = 0;
        }
        WriteHeader();
        EndWrite();
        scope.Commit();
        Db_.Flush();
    } catch (...) {
        scope.Abandon();
        Resync();
        throw;
    }
    RecTab_.clear();
    RecTabBlocks_.clear();
    // The inner tables are emptied but not removed, because an append still needs one per index.
    // It then finds a total of 0 and begins with new blocks.
    for (auto& t : IndexTab_)
        t.clear();
    for (auto& b : IndexTabBlocks_)
        b.clear();
    for (auto& l : Lists_)
        l.clear();
}

// listNo is 0 for the physical order or k + 1 for index k, and pos counts within that list.
void TTinyTableIO::ReadRecord(TFieldBuffers& buffers, int listNo, int pos) {
    const TRecordList& list = List(listNo);
    if (pos < 0 || pos >= static_cast<int>(list.size()))
        DatabaseError(msg::GeneralError);
    ReadRecordEntry(buffers, list[static_cast<size_t>(pos)]);
}

// Fills the active fields from the record; inactive ones keep what they hold. The record passes
// through the shared Scratch_, and decoding is done on the copy in the field buffer.
void TTinyTableIO::ReadRecordEntry(TFieldBuffers& buffers, const TRecordListItem& e) {
    if (buffers.Count() != static_cast<int>(FieldDefs_.size()))
        DatabaseError(msg::GeneralError);
    // No operation lock: while the database is open nobody else writes it (a
    // writer holds the file's open lock exclusively, readers share it).
    std::vector<uint8_t>& data = Scratch_;
    data.resize(static_cast<size_t>(RecordSize_));
    Db_.ReadBytes(e.DataOffset, data.data(), data.size());
    for (int f = 0; f < buffers.Count(); ++f) {
        TFieldBufferItem& item = buffers[f];
        if (!item.Active)
            continue;
        if (item.IsBlob()) {
            TTinyDBFileIO* db = &Db_;
            int64_t descriptor = int64_t(e.DataOffset) + FieldOffsets_[f];
            const bool plain = FieldDefs_[f].PlainStorage != 0;
            // The blob is not read here, only when the loader runs, which then takes the file lock
            // itself. The loader holds a pointer to the database, so the buffers must not load a
            // blob after the database object is gone.
            item.SetBlobLoader([db, descriptor, plain] {
                TFileLockGuard g(*db);
                return db->DecodeBlob(db->ReadBlob(descriptor), plain);
            });
        } else {
            std::memcpy(item.Slot().data(), data.data() + FieldOffsets_[f], item.Slot().size());
            Db_.DecodeSlot(item.Slot().data(), item.Slot().size(), FieldDefs_[f].PlainStorage != 0);
        }
    }
}

// Finds the record at position p of index k in the list of index j, where -1 stands for the
// physical order. Returns -1 if a number is out of range or the record is not in the target list.
int TTinyTableIO::ConvertPosition(int k, int p, int j) const {
    const int nLists = static_cast<int>(Lists_.size());
    if (k + 1 < 0 || k + 1 >= nLists || j + 1 < 0 || j + 1 >= nLists)
        return -1;
    const TRecordList& from = Lists_[static_cast<size_t>(k) + 1];
    if (p < 0 || p >= static_cast<int>(from.size()))
        return -1;
    if (k == j)
        return p;
    const int32_t n = from[static_cast<size_t>(p)].RecIndex;
    const TRecordList& to = Lists_[static_cast<size_t>(j) + 1];
    // The physical list is ascending in record index, as LoadList fills it that way and appends
    // add the highest one, so a binary search works. With records 0, 1 and 3 left, record 3 is at
    // position 2.
    if (j == -1) {
        auto it =
            std::lower_bound(to.begin(), to.end(), n,
                             [](const TRecordListItem& e, int32_t v) { return e.RecIndex < v; });
        return (it != to.end() && it->RecIndex == n) ? static_cast<int>(it - to.begin()) : -1;
    }
    // An index list is sorted by key and not by record index, so it has to be searched from the
    // start.
    for (size_t i = 0; i < to.size(); ++i)
        if (to[i].RecIndex == n)
            return static_cast<int>(i);
    return -1;
}

} // namespace tavix::tinydb
