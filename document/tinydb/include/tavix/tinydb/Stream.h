#pragma once
// The byte store under a database: a disk file (positioned reads and writes on a
// file descriptor, open-file-description locks) or a memory buffer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix::tinydb {

class TDbStream {
public:
    virtual ~TDbStream() = default;
    // Reads exactly count bytes at pos; raises EDatabaseError when the store is
    // shorter or the read fails.
    virtual void ReadAt(int64_t pos, void* buffer, size_t count) = 0;
    virtual void WriteAt(int64_t pos, const void* buffer, size_t count) = 0;
    virtual int64_t Size() = 0;
    virtual void Flush() = 0;
    // Non-blocking lock of one byte; false when another holder has it.
    virtual bool TryLockByte(int64_t offset, bool exclusive) = 0;
    virtual void UnlockByte(int64_t offset) = 0;
    bool Flushed() const { return Flushed_; }

protected:
    bool Flushed_ = true;
};

// A disk file. Locks are open-file-description locks (F_OFD_SETLK): they belong
// to this open file only, so a second open of the same file (in this process or
// another) is refused them, and closing some other descriptor of the file does
// not release them.
class TFileDbStream : public TDbStream {
public:
    // Opens an existing file; raises "Cannot open file %s" when it cannot.
    TFileDbStream(const std::string& fileName, bool readOnly);
    ~TFileDbStream() override;
    TFileDbStream(const TFileDbStream&) = delete;
    TFileDbStream& operator=(const TFileDbStream&) = delete;

    void ReadAt(int64_t pos, void* buffer, size_t count) override;
    void WriteAt(int64_t pos, const void* buffer, size_t count) override;
    int64_t Size() override;
    void Flush() override;
    bool TryLockByte(int64_t offset, bool exclusive) override;
    void UnlockByte(int64_t offset) override;
    int Fd() const { return Fd_; }

private:
    std::string FileName_;
    int Fd_ = -1;
};

// A memory buffer; locks always succeed.
class TMemoryDbStream : public TDbStream {
public:
    explicit TMemoryDbStream(std::shared_ptr<std::vector<uint8_t>> bytes);
    void ReadAt(int64_t pos, void* buffer, size_t count) override;
    void WriteAt(int64_t pos, const void* buffer, size_t count) override;
    int64_t Size() override { return static_cast<int64_t>(Bytes_->size()); }
    void Flush() override { Flushed_ = true; }
    bool TryLockByte(int64_t, bool) override { return true; }
    void UnlockByte(int64_t) override {}
    const std::shared_ptr<std::vector<uint8_t>>& Bytes() const { return Bytes_; }

private:
    std::shared_ptr<std::vector<uint8_t>> Bytes_;
};

} // namespace tavix::tinydb
