#pragma once
// The data processing modules through which field data passes on its way to and
// from the file: compression of blobs and encryption of field values. Modules
// are registered by name in two process-wide lists; a database file names the
// modules it was written with (its options block) and the file layer selects
// them by that name when the file is opened.
//
// Registered in this build: compression "ZLIB" (zlib's deflate format);
// encryption "Blowfish", "Twofish" and "Gost" (GOST 28147-89), all three from
// libgcrypt. The ciphers run in a length-keeping mode (CFB in mode 0, OFB in
// mode 1), because a field slot is stored enciphered in exactly its own size.
// The key and the starting vector are derived from the password with PBKDF2
// (SHA-256). Each buffer is enciphered from the same starting vector: the file
// format leaves no room beside a value for a per-value one, so equal values
// encipher alike; the cipher keeps the values unreadable without the password,
// which is what the format asks of it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::tinydb {

using TAlgoProgress = std::function<void(int percent)>;

class TDataProcessAlgo {
public:
    virtual ~TDataProcessAlgo() = default;
    // The whole of source processed into destination (which is replaced).
    virtual void EncodeStream(const std::vector<uint8_t>& source,
                              std::vector<uint8_t>& destination) = 0;
    virtual void DecodeStream(const std::vector<uint8_t>& source,
                              std::vector<uint8_t>& destination) = 0;

    TAlgoProgress OnEncodeProgress;
    TAlgoProgress OnDecodeProgress;

protected:
    void EncodeProgress(int percent) const {
        if (OnEncodeProgress)
            OnEncodeProgress(percent);
    }
    void DecodeProgress(int percent) const {
        if (OnDecodeProgress)
            OnDecodeProgress(percent);
    }
};

class TCompressAlgo : public TDataProcessAlgo {
public:
    virtual void SetLevel(int /*level*/) {}
    virtual int GetLevel() const { return 1; }
};

class TEncryptAlgo : public TDataProcessAlgo {
public:
    // Streams go through EncodeBuffer/DecodeBuffer in chunks of 4,096 bytes, with
    // a progress after each chunk and a final progress of 0.
    void EncodeStream(const std::vector<uint8_t>& source,
                      std::vector<uint8_t>& destination) override;
    void DecodeStream(const std::vector<uint8_t>& source,
                      std::vector<uint8_t>& destination) override;

    virtual void SetMode(int /*mode*/) {}
    virtual int GetMode() const { return 0; }
    virtual void InitKey(const std::string& password) = 0;
    // Ends a buffer or stream: the next one starts afresh from the starting vector.
    virtual void Done() {}
    virtual void EncodeBuffer(const uint8_t* source, uint8_t* destination, size_t count) = 0;
    virtual void DecodeBuffer(const uint8_t* source, uint8_t* destination, size_t count) = 0;

    static constexpr size_t kChunkSize = 4096;

private:
    void RunChunks(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination,
                   bool encode);
};

using TCompressFactory = std::unique_ptr<TCompressAlgo> (*)();
using TEncryptFactory = std::unique_ptr<TEncryptAlgo> (*)();

// Adds the pair, or gives an already listed factory its new name. Names are
// looked up without regard to letter case.
void RegisterCompressAlgo(TCompressFactory factory, const std::string& name);
void RegisterEncryptAlgo(TEncryptFactory factory, const std::string& name);
// Registered names in order of registration.
std::vector<std::string> CompressAlgoNames();
std::vector<std::string> EncryptAlgoNames();
// Position of the name in the list, -1 when absent.
int IndexOfCompressAlgo(std::string_view name);
int IndexOfEncryptAlgo(std::string_view name);

// The current module of a database, chosen by name; forwards to it.
class TCompressMgr {
public:
    // "Compression algorithm module '%s' not found" for a name not registered.
    int IndexOfModule(std::string_view name) const;
    void SelectModule(std::string_view name);
    bool HasModule() const { return Module_ != nullptr; }
    // "General error" without a module.
    void EncodeStream(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination);
    void DecodeStream(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination);

    TAlgoProgress OnCompressProgress;
    TAlgoProgress OnUncompressProgress;

private:
    std::unique_ptr<TCompressAlgo> Module_;
    TCompressFactory Factory_ = nullptr;
};

class TEncryptMgr {
public:
    // "Encryption algorithm module '%s' not found" for a name not registered.
    int IndexOfModule(std::string_view name) const;
    void SelectModule(std::string_view name);
    bool HasModule() const { return Module_ != nullptr; }
    bool Keyed() const { return Keyed_; }
    // Each of these ends with the module's Done. "General error" without a
    // module; "Access denied" before the module has its key.
    void EncodeStream(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination);
    void DecodeStream(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination);
    void EncodeBuffer(const uint8_t* source, uint8_t* destination, size_t count);
    void DecodeBuffer(const uint8_t* source, uint8_t* destination, size_t count);
    void SetMode(int mode);
    void InitKey(const std::string& password);
    void DoneModule();
    // The key is forgotten (the module stays selected).
    void ForgetKey();

    // A module chosen, keyed and run once over a buffer in place, for the comment.
    static void EncryptBufferWith(uint8_t* buffer, size_t count, std::string_view moduleName,
                                  const std::string& password, int mode);
    static void DecryptBufferWith(uint8_t* buffer, size_t count, std::string_view moduleName,
                                  const std::string& password, int mode);

    TAlgoProgress OnEncryptProgress;
    TAlgoProgress OnDecryptProgress;

private:
    void CheckReady() const;
    void Install(TEncryptFactory factory);
    template <class F>
    void WithModule(F&& f);
    std::unique_ptr<TEncryptAlgo> Module_;
    TEncryptFactory Factory_ = nullptr;
    int Mode_ = 0;
    bool Keyed_ = false;
};

} // namespace tavix::tinydb
