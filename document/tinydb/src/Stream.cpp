/*
 * Offers reads and writes by position over a file or over a vector in memory. The file store
 * caches pages: writes go straight to the file or, when buffered, wait as dirty pages until
 * WriteBack sends them out. A step ends in CommitStep or RollbackStep; in journal mode WriteBack
 * saves the old bytes before it overwrites them, and in hold mode changes stay in memory with
 * their own undo copies. Size_ is the length callers see, DiskSize_ that of the file, which lags
 * behind while growth is buffered.
 */
#include "tavix/tinydb/Stream.h"

#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tavix::tinydb {

namespace {

void PWriteAll(int fd, int64_t pos, const uint8_t* p, size_t count, const std::string& name) {
    while (count > 0) {
        ssize_t n = ::pwrite(fd, p, count, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as a full disk.
        if (n <= 0)
            throw EDatabaseError(FormatMessage(msg::CannotWriteFile, name) + ": " +
                                 std::strerror(n < 0 ? errno : ENOSPC));
        p += n;
        pos += n;
        count -= static_cast<size_t>(n);
    }
}

} // namespace

void TDbStream::SetHold(bool on) {
    // A store without hold mode cannot promise to keep its file unwritten.
    if (on)
        DatabaseError(msg::GeneralError);
}

// Copies through ReadAt in pieces of 64 KiB, so any store can use it. A size of 100000 gives one
// piece of 65536 bytes and one of 34464.
void TDbStream::WriteImage(int fd, const std::string& targetName) {
    std::vector<uint8_t> buffer(1 << 16);
    const int64_t size = Size();
    for (int64_t pos = 0; pos < size; pos += static_cast<int64_t>(buffer.size())) {
        const auto n = static_cast<size_t>(std::min<int64_t>(size - pos, buffer.size()));
        ReadAt(pos, buffer.data(), n);
        PWriteAll(fd, pos, buffer.data(), n, targetName);
    }
}

void TDbStream::HoldImage(const std::vector<uint8_t>&) {
    DatabaseError(msg::GeneralError);
}

TFileDbStream::TFileDbStream(const std::string& fileName, bool readOnly) : FileName_(fileName) {
    Fd_ = ::open(fileName.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (Fd_ < 0)
        DatabaseError(msg::CannotOpenFile, fileName);
    struct stat st {};
    // The descriptor is closed here because the destructor does not run when a constructor throws.
    if (::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(Fd_);
        Fd_ = -1;
        DatabaseError(msg::CannotOpenFile, fileName);
    }
    Size_ = DiskSize_ = static_cast<int64_t>(st.st_size);
}

TFileDbStream::~TFileDbStream() {
    // In journal mode an unfinished step stays unwritten: its journal, if any,
    // gives the file back at the next open. In hold mode nothing held is written.
    if (!Journal_ && !Hold_) {
        try {
            WriteBack();
        } catch (...) {
            // Closing cannot report; a batch's end and Flush report write failures.
        }
    }
    // The journal works on this descriptor too, so it goes first. Its own destructor leaves the
    // journal file on disk.
    Journal_.reset();
    if (Fd_ >= 0)
        ::close(Fd_);
}

// Discards dirty pages without writing them, so a caller that wants their bytes has to run
// WriteBack first. References returned by GetPage are no longer valid afterwards.
void TFileDbStream::DropPages() {
    // The buffers are kept for the next pages: freeing and taking 4 MiB again
    // at every turn of the cache cost a page fault per 4 KiB.
    for (auto& [no, page] : Pages_)
        if (page.Bytes && Spare_.size() < kMaxPages)
            Spare_.push_back(std::move(page.Bytes));
    Pages_.clear();
    HeldPages_ = 0;
    ForgetRecent();
}

// The two shortcuts point into Pages_, so they have to be cleared whenever pages that may be among
// them are erased.
void TFileDbStream::ForgetRecent() {
    RecentNo_[0] = RecentNo_[1] = -1;
    Recent_[0] = Recent_[1] = nullptr;
}

// Used in hold mode to make room. Dirty pages stay and HeldPages_, which counts just those, needs
// no change.
void TFileDbStream::DropCleanPages() {
    for (auto it = Pages_.begin(); it != Pages_.end();) {
        if (it->second.Dirty) {
            ++it;
            continue;
        }
        if (it->second.Bytes && Spare_.size() < kMaxPages)
            Spare_.push_back(std::move(it->second.Bytes));
        it = Pages_.erase(it);
    }
    ForgetRecent();
}

// Returns the page, reading it from the file if it is not cached; the two pages used last are
// found without a lookup. The reference holds only until the next call, which may empty the cache.
// Pass load as false only if the whole page is about to be overwritten, since the file's bytes are
// then not read.
TFileDbStream::TPage& TFileDbStream::GetPage(int64_t pageNo, bool load) {
    if (pageNo == RecentNo_[0])
        return *Recent_[0];
    if (pageNo == RecentNo_[1]) {
        std::swap(RecentNo_[0], RecentNo_[1]);
        std::swap(Recent_[0], Recent_[1]);
        return *Recent_[0];
    }
    auto it = Pages_.find(pageNo);
    if (it == Pages_.end()) {
        if (Hold_) {
            // The held pages are the only copy of what they hold.
            if (Pages_.size() - HeldPages_ >= kMaxPages)
                DropCleanPages();
        } else if (Pages_.size() >= kMaxPages) {
            // WriteBack has to come first, as DropPages throws the bytes away. In journal mode
            // this can happen in the middle of a step, and WriteBack then saves the old bytes
            // before it writes.
            WriteBack();
            DropPages();
        }
        TPage& page = Pages_[pageNo];
        // Only the part past the end of the file on disk needs zeros; the rest is read.
        if (!Spare_.empty()) {
            page.Bytes = std::move(Spare_.back());
            Spare_.pop_back();
        } else {
            page.Bytes.reset(new uint8_t[static_cast<size_t>(kPageSize)]);
        }
        const int64_t start = pageNo * kPageSize;
        // End of the part of this page that exists on disk. If kPageSize were 4096 and DiskSize_
        // 5000, page 1 would have end 5000: 904 bytes are read and 3192 zeroed. Page 2 would have
        // end equal to start, so it is all zeros and nothing is read. A reused buffer still holds
        // another page's bytes, hence the zeroing.
        const int64_t end = std::max(start, std::min(start + kPageSize, DiskSize_));
        if (!load || end < start + kPageSize)
            std::memset(page.Bytes.get() + (load ? end - start : 0), 0,
                        static_cast<size_t>(load ? start + kPageSize - end : kPageSize));
        if (load && end > start) {
            uint8_t* p = page.Bytes.get();
            int64_t pos = start;
            while (pos < end) {
                ssize_t n =
                    ::pread(Fd_, p, static_cast<size_t>(end - pos), static_cast<off_t>(pos));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    // A page that is only partly filled must not stay in the cache, where the next
                    // call would take it as complete.
                    Pages_.erase(pageNo);
                    throw EDatabaseError(FormatMessage(msg::DamagedFile, FileName_) +
                                         "a read runs past the end of the file");
                }
                p += n;
                pos += n;
            }
        }
        it = Pages_.find(pageNo);
    }
    RecentNo_[1] = RecentNo_[0];
    Recent_[1] = Recent_[0];
    RecentNo_[0] = pageNo;
    Recent_[0] = &it->second;
    return it->second;
}

void TFileDbStream::ReadAt(int64_t pos, void* buffer, size_t count) {
    // Comparing with Size_ - pos avoids an overflow in pos + count. A read of 0 bytes at the very
    // end is allowed.
    if (pos < 0 || pos > Size_ || static_cast<int64_t>(count) > Size_ - pos)
        throw EDatabaseError(FormatMessage(msg::DamagedFile, FileName_) +
                             "a read runs past the end of the file");
    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const int64_t pageNo = pos / kPageSize;
        const auto off = static_cast<size_t>(pos - pageNo * kPageSize);
        const size_t n = std::min(count, static_cast<size_t>(kPageSize) - off);
        TPage& page = GetPage(pageNo, true);
        std::memcpy(out, page.Bytes.get() + off, n);
        out += n;
        pos += static_cast<int64_t>(n);
        count -= n;
    }
}

void TFileDbStream::PWrite(int64_t pos, const uint8_t* p, size_t count) {
    while (count > 0) {
        ssize_t n = ::pwrite(Fd_, p, count, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                                 std::strerror(errno));
        p += n;
        pos += n;
        count -= static_cast<size_t>(n);
        // Updated after each piece, so it matches what has reached the file even if a later piece
        // fails.
        DiskSize_ = std::max(DiskSize_, pos);
    }
}

// Writes the parts one after another from pos on, at most IOV_MAX per call. It changes the entries
// of parts as it goes, so the caller has to fill them anew for each run.
void TFileDbStream::PWriteV(int64_t pos, std::vector<iovec>& parts) {
    size_t first = 0;
    while (first < parts.size()) {
        const int count = static_cast<int>(std::min<size_t>(parts.size() - first, IOV_MAX));
        ssize_t n = ::pwritev(Fd_, parts.data() + first, count, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                                 std::strerror(errno));
        pos += n;
        DiskSize_ = std::max(DiskSize_, pos);
        // A short write leaves the rest of the parts for the next call.
        auto left = static_cast<size_t>(n);
        // With parts of 100 and 50 bytes and 120 written, the first part is passed, 20 bytes are
        // left over, and the second continues 20 bytes in with 30 to go.
        while (first < parts.size() && left >= parts[first].iov_len)
            left -= parts[first++].iov_len;
        if (left > 0) {
            parts[first].iov_base = static_cast<uint8_t*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
}

// The last page is cut at Size_, so its zero padding does not lengthen the file.
void TFileDbStream::WritePage(int64_t pageNo, TPage& page) {
    const int64_t start = pageNo * kPageSize;
    const int64_t end = std::min(start + kPageSize, Size_);
    if (end > start)
        PWrite(start, page.Bytes.get(), static_cast<size_t>(end - start));
    page.Dirty = false;
}

void TFileDbStream::WriteAt(int64_t pos, const void* buffer, size_t count) {
    if (pos < 0 || pos + static_cast<int64_t>(count) > kMaxFileSize)
        DatabaseError(msg::FileTooLarge, FileName_);
    if (Broken_)
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) +
                             ": an interrupted write could not be undone; open the file again");
    Flushed_ = false;
    const auto* in = static_cast<const uint8_t*>(buffer);
    // The file comes first: if this throws, Size_ and the cached pages are still as they were.
    if (!Buffered())
        PWrite(pos, in, count);
    // A StepSize_ of -1 means that the step has not written yet. The old size has to be noted
    // before the next statement raises Size_, because RollbackStep returns to it.
    if (Hold_ && StepSize_ < 0)
        StepSize_ = Size_;
    Size_ = std::max(Size_, pos + static_cast<int64_t>(count));
    // Keep the cached pages current (in write-back mode: the only copy).
    while (count > 0) {
        const int64_t pageNo = pos / kPageSize;
        const auto off = static_cast<size_t>(pos - pageNo * kPageSize);
        const size_t n = std::min(count, static_cast<size_t>(kPageSize) - off);
        TPage* page = nullptr;
        if (Buffered()) {
            // A write that covers the whole page needs none of its old bytes, so the read from the
            // file is saved.
            const bool whole = off == 0 && n == static_cast<size_t>(kPageSize);
            page = &GetPage(pageNo, !whole);
            if (Hold_) {
                // The page as the step found it, for an undo.
                if (StepUndo_.find(pageNo) == StepUndo_.end()) {
                    // Stays null for a clean page, whose bytes can be read from the file again. A
                    // dirty page holds bytes from an earlier step that exist nowhere else, so they
                    // are copied. This happens once per page and step; later writes must not
                    // replace the first copy.
                    std::unique_ptr<uint8_t[]> before;
                    if (page->Dirty) {
                        before.reset(new uint8_t[static_cast<size_t>(kPageSize)]);
                        std::memcpy(before.get(), page->Bytes.get(),
                                    static_cast<size_t>(kPageSize));
                    }
                    StepUndo_.emplace(pageNo, std::move(before));
                }
                // Counts a page only when it turns from clean to dirty. GetPage subtracts this
                // number from the size of the cache, so it has to stay exact.
                if (!page->Dirty)
                    ++HeldPages_;
            }
            page->Dirty = true;
        } else if (pageNo == RecentNo_[0]) {
            // Without buffering, only pages already in the cache are brought up to date; others
            // are read from the file when they are needed.
            page = Recent_[0];
        } else if (auto it = Pages_.find(pageNo); it != Pages_.end()) {
            page = &it->second;
        }
        if (page)
            std::memcpy(page->Bytes.get() + off, in, n);
        in += n;
        pos += static_cast<int64_t>(n);
        count -= n;
    }
}

// Brings the file up to Size_ and marks the pages clean. In journal mode the old bytes are saved
// and flushed before the first page is written; if that throws, this call has written nothing to
// the file.
void TFileDbStream::WriteBack() {
    if (Hold_)
        return; // what is held never reaches the file
    std::vector<int64_t> dirty;
    for (auto& [no, page] : Pages_)
        if (page.Dirty)
            dirty.push_back(no);
    std::sort(dirty.begin(), dirty.end());
    if (Journal_ && (!dirty.empty() || DiskSize_ < Size_)) {
        // A full cache can bring several calls within one step. Only the first begins the journal,
        // so the size kept is the one from before the step.
        if (!Journal_->Active())
            Journal_->Begin(DiskSize_);
        std::vector<std::pair<int64_t, int64_t>> ranges;
        // Pages that start at or past the old end have no old bytes; a rollback removes them by
        // cutting the file.
        for (int64_t no : dirty)
            if (no * kPageSize < Journal_->SizeBefore())
                ranges.emplace_back(no * kPageSize, kPageSize);
        Journal_->Save(ranges);
    }
    // Runs of neighbouring pages go out in one write, straight from the pages.
    std::vector<iovec> run;
    size_t i = 0;
    while (i < dirty.size()) {
        size_t j = i;
        // A run holds at most 64 pages. Dirty pages 3, 4, 5 and 9 give one write for 3 to 5 and a
        // single one for 9; this is why the list was sorted.
        while (j + 1 < dirty.size() && dirty[j + 1] == dirty[j] + 1 && j - i < 63)
            ++j;
        if (i == j) {
            WritePage(dirty[i], Pages_[dirty[i]]);
        } else {
            const int64_t start = dirty[i] * kPageSize;
            const int64_t end = std::min((dirty[j] + 1) * kPageSize, Size_);
            run.clear();
            for (size_t k = i; k <= j; ++k) {
                const int64_t from = dirty[k] * kPageSize;
                if (from >= end)
                    break;
                run.push_back({Pages_[dirty[k]].Bytes.get(),
                               static_cast<size_t>(std::min(kPageSize, end - from))});
            }
            PWriteV(start, run);
            // Marked clean only after the whole run is written, so after a failure the pages still
            // count as unwritten.
            for (size_t k = i; k <= j; ++k)
                Pages_[dirty[k]].Dirty = false;
        }
        i = j + 1;
    }
    // A file that grew only by zero bytes is extended too.
    if (DiskSize_ < Size_) {
        if (::ftruncate(Fd_, static_cast<off_t>(Size_)) != 0)
            throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                                 std::strerror(errno));
        DiskSize_ = Size_;
    }
}

void TFileDbStream::SetWriteBack(bool on) {
    // In journal mode the step's end writes, not the end of write-back.
    if (!on && WriteBack_ && !Journal_ && !Hold_)
        WriteBack();
    // Set after the write, so if WriteBack throws, the mode stays on and the pages remain cached.
    WriteBack_ = on;
}

void TFileDbStream::SetJournal(bool on) {
    if (Hold_) {
        // Hold mode writes nothing; the journal returns when it ends.
        if (on)
            DatabaseError(msg::GeneralError);
        return;
    }
    if (on == (Journal_ != nullptr))
        return;
    if (Journal_ && Journal_->Active())
        DatabaseError(msg::GeneralError);
    if (on) {
        // Earlier changes go out before the journal exists, so they are not part of its first step
        // and a rollback does not take them back.
        WriteBack();
        Journal_ = std::make_unique<TRollbackJournal>(FileName_, Fd_);
    } else {
        Journal_.reset();
    }
}

void TFileDbStream::SetHold(bool on) {
    if (on == Hold_)
        return;
    if (on) {
        if (Journal_ && Journal_->Active())
            DatabaseError(msg::GeneralError);
        // What was written before reaches the file first: from here on nothing does.
        WriteBack();
        Journal_.reset();
        Hold_ = true;
        HeldSteps_ = 0;
        return;
    }
    // Held pages are marked dirty like others, so after leaving hold mode the next WriteBack would
    // send them to the file. Leaving is therefore refused while something is held or a step has
    // written. The journal is not set up again here; that takes a call to SetJournal.
    if (HeldPages_ > 0 || StepSize_ >= 0)
        DatabaseError(msg::GeneralError);
    Hold_ = false;
}

// Writes the content as callers see it, with buffered changes, to another descriptor. Clean pages
// are read into a buffer of its own rather than through GetPage, so the cache is not disturbed.
void TFileDbStream::WriteImage(int fd, const std::string& targetName) {
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(kPageSize)]);
    for (int64_t start = 0; start < Size_; start += kPageSize) {
        const auto n = static_cast<size_t>(std::min(kPageSize, Size_ - start));
        const uint8_t* bytes = buffer.get();
        auto it = Pages_.find(start / kPageSize);
        if (it != Pages_.end() && it->second.Dirty) {
            bytes = it->second.Bytes.get();
        } else {
            // Equal to the file up to its size on disk, zeros past it.
            const auto onDisk =
                static_cast<size_t>(std::clamp<int64_t>(DiskSize_ - start, 0, kPageSize));
            size_t got = 0;
            while (got < std::min(onDisk, n)) {
                ssize_t r = ::pread(Fd_, buffer.get() + got, std::min(onDisk, n) - got,
                                    static_cast<off_t>(start + static_cast<int64_t>(got)));
                if (r < 0 && errno == EINTR)
                    continue;
                if (r <= 0)
                    throw EDatabaseError(FormatMessage(msg::DamagedFile, FileName_) +
                                         "a read runs past the end of the file");
                got += static_cast<size_t>(r);
            }
            // The buffer still holds the page before, so the rest has to be cleared.
            if (got < n)
                std::memset(buffer.get() + got, 0, n - got);
        }
        PWriteAll(fd, start, bytes, n, targetName);
    }
}

// Replaces the whole content in hold mode and counts as a step of its own, with no undo. It is
// refused while a step has written, because the undo copies would no longer match the pages. All
// pages are marked dirty so that making room does not drop them.
void TFileDbStream::HoldImage(const std::vector<uint8_t>& image) {
    if (!Hold_ || StepSize_ >= 0 || static_cast<int64_t>(image.size()) > kMaxFileSize)
        DatabaseError(msg::GeneralError);
    DropPages();
    const auto size = static_cast<int64_t>(image.size());
    for (int64_t start = 0; start < size; start += kPageSize) {
        TPage& page = Pages_[start / kPageSize];
        page.Bytes.reset(new uint8_t[static_cast<size_t>(kPageSize)]);
        const auto n = static_cast<size_t>(std::min(kPageSize, size - start));
        std::memcpy(page.Bytes.get(), image.data() + start, n);
        std::memset(page.Bytes.get() + n, 0, static_cast<size_t>(kPageSize) - n);
        page.Dirty = true;
        ++HeldPages_;
    }
    Size_ = size;
    ++HeldSteps_;
    Flushed_ = false;
}

// Makes the step final. In hold mode that only means forgetting the undo copies, and a step that
// wrote nothing is not counted. Without a journal, the pages are written but not flushed.
void TFileDbStream::CommitStep() {
    if (Hold_) {
        if (StepSize_ >= 0)
            ++HeldSteps_;
        StepUndo_.clear();
        StepSize_ = -1;
        return;
    }
    if (!Journal_) {
        WriteBack();
        return;
    }
    try {
        WriteBack();
        if (Journal_->Active()) {
            // The file has to be on the disk before Finish removes the journal. In the other
            // order, a crash between the two could leave a half-written file with nothing to
            // restore it from.
            if (::fsync(Fd_) != 0)
                throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                                     std::strerror(errno));
            Journal_->Finish();
        }
    } catch (...) {
        // The step is undone before the error goes on, so the caller finds the state from before
        // the step if the undo succeeds.
        try {
            RollbackStep();
        } catch (...) {
            // The first error travels; the journal stays for the next open.
        }
        throw;
    }
    Flushed_ = true;
}

void TFileDbStream::RollbackStep() {
    if (Hold_) {
        // Every page the step wrote first gets its bytes back; one that was
        // equal to the file is read from the file again.
        for (auto& [no, before] : StepUndo_) {
            auto it = Pages_.find(no);
            if (it == Pages_.end())
                continue;
            // The page held bytes of an earlier step, so it stays dirty and HeldPages_ does not
            // change.
            if (before) {
                std::memcpy(it->second.Bytes.get(), before.get(), static_cast<size_t>(kPageSize));
                continue;
            }
            // This page was clean before the step, so it leaves the count as well as the cache.
            if (it->second.Dirty)
                --HeldPages_;
            if (it->second.Bytes && Spare_.size() < kMaxPages)
                Spare_.push_back(std::move(it->second.Bytes));
            Pages_.erase(it);
        }
        if (StepSize_ >= 0)
            Size_ = StepSize_;
        StepUndo_.clear();
        StepSize_ = -1;
        ForgetRecent();
        return;
    }
    if (!Journal_) {
        // With neither hold mode nor a journal there is nothing to go back to: changes stay, and
        // those still waiting are written.
        WriteBack();
        return;
    }
    // The cached pages may hold bytes of the step, and dirty ones must not reach the file later,
    // so all go before the file is restored.
    DropPages();
    if (Journal_->Active()) {
        try {
            Journal_->Rollback();
        } catch (...) {
            // The file may now be partly restored, so WriteAt refuses further changes to it.
            Broken_ = true;
            throw;
        }
    }
    // Takes the size from the file, since the rollback may have cut it. This also takes back
    // growth that had not reached the disk.
    struct stat st {};
    if (::fstat(Fd_, &st) == 0)
        Size_ = DiskSize_ = static_cast<int64_t>(st.st_size);
}

// In journal mode a step has written if pages already went out (the journal is active), the size
// differs from the file's, or a dirty page waits. Without a journal or hold mode the answer is
// false even after writes.
bool TFileDbStream::StepWrote() const {
    if (Hold_)
        return StepSize_ >= 0;
    if (!Journal_)
        return false;
    if (Journal_->Active() || Size_ != DiskSize_)
        return true;
    return std::any_of(Pages_.begin(), Pages_.end(), [](const auto& p) { return p.second.Dirty; });
}

void TFileDbStream::Renamed(const std::string& newName) {
    FileName_ = newName;
    if (Journal_)
        Journal_->Renamed(newName);
}

int64_t TFileDbStream::Size() {
    return Size_;
}

void TFileDbStream::Flush() {
    if (Hold_) {
        CommitStep(); // nothing goes to the file
        return;
    }
    // This also ends the current step, so it cannot be rolled back after a flush. The WriteBack
    // below then finds nothing left to write in journal mode.
    if (Journal_)
        CommitStep();
    WriteBack();
    if (::fsync(Fd_) != 0)
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                             std::strerror(errno));
    Flushed_ = true;
}

// Reaches only what was already written to the descriptor; dirty pages stay in the cache. The
// result is dropped and Flushed_ is not changed.
void TFileDbStream::SyncDescriptor() noexcept {
    if (Fd_ >= 0)
        ::fdatasync(Fd_);
}

// Does not wait: false means that the lock is held elsewhere or that the call failed. These locks
// belong to the open file description, not the process, so two separate opens in one process
// conflict too. An exclusive lock needs a descriptor open for writing, a shared one a descriptor
// open for reading.
bool TryLockFileByte(int fd, int64_t offset, bool exclusive) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    // Has to be 0 for locks of this kind, or fcntl refuses the call.
    fl.l_pid = 0;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        return false;
    }
}

// A new or removed name is an entry in the folder, so flushing the file alone need not put it on
// the disk. A plain name such as "a.db" means the current folder. Failures are not reported.
void FlushFolderOf(const std::string& fileName) {
    std::filesystem::path p(fileName);
    std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool TFileDbStream::TryLockByte(int64_t offset, bool exclusive) {
    return TryLockFileByte(Fd_, offset, exclusive);
}

void TFileDbStream::UnlockByte(int64_t offset) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    fl.l_pid = 0;
    ::fcntl(Fd_, F_OFD_SETLK, &fl);
}

TMemoryDbStream::TMemoryDbStream(std::shared_ptr<std::vector<uint8_t>> bytes)
    : Bytes_(std::move(bytes)) {
    // The vector may be shared with its supplier, who then sees each write; a null pointer gets an
    // empty vector, so the other methods need no check.
    if (!Bytes_)
        Bytes_ = std::make_shared<std::vector<uint8_t>>();
}

void TMemoryDbStream::ReadAt(int64_t pos, void* buffer, size_t count) {
    if (pos < 0 || static_cast<uint64_t>(pos) > Bytes_->size() ||
        count > Bytes_->size() - static_cast<size_t>(pos))
        throw EDatabaseError("a read runs past the end of the database");
    std::memcpy(buffer, Bytes_->data() + pos, count);
}

void TMemoryDbStream::WriteAt(int64_t pos, const void* buffer, size_t count) {
    if (pos < 0 || pos + static_cast<int64_t>(count) > kMaxFileSize)
        throw EDatabaseError("the database would grow beyond 2 GB");
    Flushed_ = false;
    size_t end = static_cast<size_t>(pos) + count;
    // Growing fills the gap with zeros: with 10 bytes stored, writing 4 at position 20 gives 24
    // bytes, of which 10 to 19 are zero. It may also move the data, so pointers into the vector do
    // not outlast a write.
    if (Bytes_->size() < end)
        Bytes_->resize(end);
    std::memcpy(Bytes_->data() + pos, buffer, count);
}

} // namespace tavix::tinydb
