#pragma once
// The table-level layer of the engine: one object per open table, shared by the
// cursors on it. Loads the table's header and definitions, keeps the lists of live
// records (list 0 in physical order, list k + 1 in the order of index k) and
// carries out appends, modifications, deletions, reads, emptying and index
// searches, keeping the record tab, the index chains and the blob areas on disk
// consistent with the lists. Every file operation runs under the operation lock.

#include "tavix/tinydb/Fields.h"
#include "tavix/tinydb/FileIO.h"

#include <functional>
#include <string>
#include <vector>

namespace tavix::tinydb {

struct TRecordListItem {
    int32_t DataOffset = 0; // the record's data area
    int32_t RecIndex = 0;   // the record's number
};
using TRecordList = std::vector<TRecordListItem, TListAllocator<TRecordListItem>>;

// Called when list entries move: (index number, old position, new position);
// index -1 with positions -1 announces an append to list 0, old position -1 an
// insertion into an index list.
using TPositionCallback = std::function<void(int, int, int)>;

struct TSearchResult {
    int Position = -1; // the last probe
    int Result = -2;   // 0 equal, 1 key above the probe, -1 key below, -2 empty list
};

class TTinyTableIO {
public:
    explicit TTinyTableIO(TTinyDBFileIO& database);
    ~TTinyTableIO() = default;
    TTinyTableIO(const TTinyTableIO&) = delete;
    TTinyTableIO& operator=(const TTinyTableIO&) = delete;

    void SetTableName(const std::string& name);
    const std::string& TableName() const { return TableName_; }
    bool Active() const { return OpenCount_ > 0; }
    void Open();  // loads on the first open
    void Close(); // unloads on the last close
    void Refresh();

    TTinyDBFileIO& Database() { return Db_; }
    int TableIdx() const { return TableIdx_; }
    const TTableHeader& Header() const { return Header_; }
    const TTinyFieldDefs& FieldDefs() const { return FieldDefs_; }
    const TTinyIndexDefs& IndexDefs() const { return IndexDefs_; }
    int32_t RecordSize() const { return RecordSize_; }
    const std::vector<int32_t>& FieldOffsets() const { return FieldOffsets_; }
    int AutoIncField() const { return AutoIncField_; }
    int PrimaryIndexNo() const;
    int FieldIndexOf(std::string_view name) const { return IndexOfName(FieldDefs_, name); }
    int IndexNoOf(std::string_view name) const { return IndexOfName(IndexDefs_, name); }

    // List m: 0 physical order, k + 1 the order of index k.
    const TRecordList& List(int m) const;
    int RecordCount() const { return static_cast<int>(Lists_.empty() ? 0 : Lists_[0].size()); }
    // Record-tab entries and index-tab entries as loaded and kept up to date.
    const TRecordTabItems& RecordTab() const { return RecTab_; }
    const TIndexTabItems& IndexTab(int k) const { return IndexTab_.at(static_cast<size_t>(k)); }

    // A field-buffer set shaped for this table, every field active and zero.
    TFieldBuffers MakeFieldBuffers() const;

    void AppendRecord(TFieldBuffers& buffers, bool flush = false,
                      const TPositionCallback& onMove = {});
    // Appends count records, record i filled into the buffers by fill(i) (every
    // field active). The file ends as count AppendRecord calls would leave it,
    // byte for byte; a table without indexes, blobs and autoincrement field has
    // each record-tab block's records assembled and written at once. When fill
    // or a write fails, the records of the blocks written before stay.
    void AppendRecords(TFieldBuffers& buffers, int count, const std::function<void(int)>& fill);
    // physicalPos: position in list 0.
    void ModifyRecord(TFieldBuffers& buffers, int physicalPos, const TPositionCallback& onMove = {},
                      bool flush = false);
    void DeleteRecord(int physicalPos, bool flush = false);
    void EmptyTable();
    // Reads the active fields of the record at position pos of list listNo. Blob
    // values load on first use, through this table's database, which must stay open.
    void ReadRecord(TFieldBuffers& buffers, int listNo, int pos);
    // The same for a list entry (a cursor's row lists hold copies of them).
    void ReadRecordEntry(TFieldBuffers& buffers, const TRecordListItem& entry);
    // The stored bytes of one field of record recIndex (a blob's bytes, else the slot).
    std::vector<uint8_t> ReadFieldValue(int32_t recIndex, int fieldNo);

    // Bisection over a list in the order of index k, comparing the key fields of
    // the buffers (the first fieldCount when above 0) with the stored values.
    TSearchResult SearchIndex(const TFieldBuffers& buffers, const TRecordList& list, int k,
                              bool partial, int fieldCount);
    // The first (or last) entry equal to the key.
    TSearchResult SearchIndexBoundary(const TFieldBuffers& buffers, const TRecordList& list, int k,
                                      bool partial, int fieldCount, bool first);
    // Where a record with the buffers' key goes in the list of index k.
    int InsertPosition(const TFieldBuffers& buffers, int k);

    // Position in the list of index j (-1: list 0) of the record at position p of
    // the list of index k (-1: list 0); -1 when outside or not found.
    int ConvertPosition(int k, int p, int j) const;
    int PhysicalPosition(int k, int p) const { return ConvertPosition(k, p, -1); }

private:
    void Load();
    void Unload();
    void LoadList(int m);
    void CheckUnique(const TFieldBuffers& buffers, int32_t selfRecIndex);
    int CompareKey(const TFieldBuffers& buffers, const TRecordListItem& entry, int k, bool partial,
                   int fieldCount);
    int64_t RecordEntryPos(int32_t n) const;
    int64_t IndexEntryPos(int k, int32_t n) const;
    void WriteIndexEntry(int k, int32_t n);
    void WriteHeader();
    void PrepareSlot(TFieldBufferItem& item, uint8_t* slot) const;
    // AppendRecords for a table of fixed-size fields only: one run of records
    // up to the end of the current record-tab block.
    void AppendRun(TFieldBuffers& buffers, int first, int count,
                   const std::function<void(int)>& fill);
    void WriteBlobVerified(int32_t offset, const std::vector<uint8_t>& bytes, int32_t areaSize);
    // A new block of the record table at blockOffset, written after the table's
    // recordCount records: the header's first block or linked from the last.
    void LinkRecordTabBlock(int32_t blockOffset, int32_t recordCount);
    // AppendRecord's steps: the auto-increment counter after the row (its
    // field set when 0); the row assembled in AppendScratch_ at dataAt, its
    // blobs after it as stored (file end `end`); the new record n linked into
    // every index.
    int32_t AutoIncAfter(TFieldBuffers& buffers);
    void AssembleAppend(TFieldBuffers& buffers, size_t dataAt, int64_t end,
                        std::vector<std::vector<uint8_t>>& stored);
    void LinkIntoIndexes(const TFieldBuffers& buffers, int32_t n, int32_t dataOffset, bool newBlock,
                         const TPositionCallback& onMove);
    // ModifyRecord's steps: the inactive key fields filled from the stored
    // record; the active fields encoded into the record's bytes (true when the
    // header's counter changed); record n moved in every index its key moved in.
    void FillInactiveKeys(TFieldBuffers& buffers, int32_t recIndex);
    bool EncodeModified(TFieldBuffers& buffers, int32_t dataOffset, std::vector<uint8_t>& data);
    void MoveInIndexes(const TFieldBuffers& buffers, int32_t n, const TPositionCallback& onMove);
    void Resync() noexcept;
    // Before a write: the table still exists, and another table object on the
    // same table has not written since this one loaded (else it reloads, and a
    // write addressed by position is refused). After a write: counts it.
    void BeginWrite(bool byPosition);
    void EndWrite();

    TTinyDBFileIO& Db_;
    int OpenCount_ = 0;
    std::string TableName_;
    int TableIdx_ = -1;
    int32_t HeaderOffset_ = 0;
    uint64_t Generation_ = 0;
    TTinyFieldDefs FieldDefs_;
    TTinyIndexDefs IndexDefs_;
    int32_t RecordSize_ = 0;
    std::vector<int32_t> FieldOffsets_;
    int AutoIncField_ = -1;
    TTableHeader Header_;
    TRecordTabItems RecTab_;
    std::vector<int32_t> RecTabBlocks_;
    std::vector<uint8_t> AppendScratch_; // the bytes of an append, kept for the next
    std::vector<TIndexTabItems> IndexTab_;
    std::vector<std::vector<int32_t>> IndexTabBlocks_;
    std::vector<TRecordList> Lists_;
    std::vector<uint8_t> Scratch_; // one record's bytes while reading
};

} // namespace tavix::tinydb
