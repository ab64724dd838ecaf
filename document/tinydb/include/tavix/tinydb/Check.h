#pragma once
// An independent walk over a database image that checks every rule the writers
// keep: header and directory, table headers, record-tab and index-tab block
// chains, entries past RecordTotal zero, data areas and blob areas inside the
// file and never overlapping another live structure, blob padding zero, every
// live record exactly once in every index chain and in key order, unique keys,
// the autoincrement counter. Used by tests and by the dump tool; never raises.

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::tinydb {

struct TTableCheck {
    std::string Name; // UTF-8
    int32_t RecordTotal = 0;
    int32_t LiveRecords = 0;
    int32_t RecordTabBlocks = 0;
    int32_t IndexCount = 0;
};

struct TCheckReport {
    std::vector<std::string> Problems; // empty for a sound file
    std::vector<TTableCheck> Tables;
    int64_t FileSize = 0;
    int64_t LiveBytes = 0; // bytes some live structure covers
    int64_t DeadBytes = 0; // the rest: left behind by drops, deletes, moves
    bool Ok() const { return Problems.empty(); }
    std::string Text() const; // the problems, one a line
};

TCheckReport CheckDatabaseImage(const std::vector<uint8_t>& bytes);
TCheckReport CheckDatabaseFile(const std::string& fileName);

} // namespace tavix::tinydb
