#pragma once
// The crash test's view of a child's writes. The child's program defines the C
// library's write calls (write, pwrite, sendfile, copy_file_range, ftruncate,
// fsync, fdatasync, rename, unlink, remove) itself, so every such call of the
// document code, of the engine and of the C++ library reaches this counter first.
// Calls on files inside the watched folder are counted and named by the phase of
// the save they belong to; the counter can then
//   - list them (one line "<n> <phase>" a call on the report descriptor),
//   - kill the process with SIGKILL at call k, after writing a part of its bytes
//     (a write cut short, as a real kill can leave it), or
//   - fail call k and every later write and flush with ENOSPC, as a full disk.

#include <string>

namespace tavix::torture {

enum class TCountMode { Off, List, Kill, Fail };

struct TCounterSettings {
    TCountMode Mode = TCountMode::Off;
    long At = 0;          // the call (from 1) to kill at or to fail from
    int ReportFd = -1;    // where calls and the kill are reported
    std::string Folder;   // absolute; calls on other files are not counted
    std::string Document; // absolute path of the document
};

// Starts counting (the count restarts at 0).
void StartCounting(const TCounterSettings& settings);
void StopCounting();
// Calls counted so far.
long CountedCalls();
// The phase of the last counted call ("" before the first).
std::string LastPhase();

} // namespace tavix::torture
