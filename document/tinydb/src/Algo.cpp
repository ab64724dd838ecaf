#include "tavix/tinydb/Algo.h"

#include "tavix/tinydb/Errors.h"

#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

namespace tavix::tinydb {

namespace {

bool SameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <class Factory>
struct TRegistry {
    std::mutex Mutex;
    std::vector<std::pair<std::string, Factory>> Items;

    void Add(Factory factory, const std::string& name) {
        std::lock_guard g(Mutex);
        for (auto& item : Items)
            if (item.second == factory) {
                item.first = name;
                return;
            }
        Items.emplace_back(name, factory);
    }
    int IndexOf(std::string_view name) {
        std::lock_guard g(Mutex);
        for (size_t i = 0; i < Items.size(); ++i)
            if (SameNameNoCase(Items[i].first, name))
                return static_cast<int>(i);
        return -1;
    }
    Factory At(int i) {
        std::lock_guard g(Mutex);
        return Items.at(static_cast<size_t>(i)).second;
    }
    std::vector<std::string> Names() {
        std::lock_guard g(Mutex);
        std::vector<std::string> out;
        for (const auto& item : Items)
            out.push_back(item.first);
        return out;
    }
};

// ---- zlib ----------------------------------------------------------------------------------

// A blob can never be larger than a database file can be.
constexpr size_t kMaxInflated = 2147483647u;

class TZlibAlgo : public TCompressAlgo {
public:
    void SetLevel(int level) override { Level_ = std::clamp(level, 0, 9); }
    int GetLevel() const override { return Level_; }

    void EncodeStream(const std::vector<uint8_t>& source,
                      std::vector<uint8_t>& destination) override {
        uLongf size = compressBound(static_cast<uLong>(source.size()));
        std::vector<uint8_t> out(size);
        if (compress2(out.data(), &size, source.data(), static_cast<uLong>(source.size()),
                      Level_) != Z_OK)
            DatabaseError(msg::GeneralError);
        out.resize(size);
        destination = std::move(out);
        EncodeProgress(100);
    }

    void DecodeStream(const std::vector<uint8_t>& source,
                      std::vector<uint8_t>& destination) override {
        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            DatabaseError(msg::GeneralError);
        std::vector<uint8_t> out;
        zs.next_in = const_cast<Bytef*>(source.data());
        zs.avail_in = static_cast<uInt>(source.size());
        int rc = Z_OK;
        uint8_t chunk[65536];
        while (rc != Z_STREAM_END) {
            zs.next_out = chunk;
            zs.avail_out = sizeof chunk;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                inflateEnd(&zs);
                DatabaseError(msg::DamagedData, "ZLIB");
            }
            size_t got = sizeof chunk - zs.avail_out;
            if (out.size() + got > kMaxInflated) {
                inflateEnd(&zs);
                DatabaseError(msg::DamagedData, "ZLIB");
            }
            out.insert(out.end(), chunk, chunk + got);
            if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
                // The data end before the compressed stream does.
                inflateEnd(&zs);
                DatabaseError(msg::DamagedData, "ZLIB");
            }
        }
        inflateEnd(&zs);
        destination = std::move(out);
        DecodeProgress(100);
    }

    static std::unique_ptr<TCompressAlgo> Make() { return std::make_unique<TZlibAlgo>(); }

private:
    int Level_ = Z_DEFAULT_COMPRESSION;
};

// ---- libgcrypt ciphers -----------------------------------------------------------------------

void InitGcrypt() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
    });
}

[[noreturn]] void CipherFailed(gcry_error_t err) {
    throw EDatabaseError(std::string("Encryption failed: ") + gcry_strerror(err));
}

class TGcryptAlgo : public TEncryptAlgo {
public:
    TGcryptAlgo(int algo, size_t keySize, const char* saltName)
        : Algo_(algo), KeySize_(keySize), Salt_(std::string("tinydb-key:") + saltName) {
        InitGcrypt();
        BlockSize_ = gcry_cipher_get_algo_blklen(Algo_);
    }
    ~TGcryptAlgo() override {
        Close();
        std::fill(Key_.begin(), Key_.end(), uint8_t{0});
    }

    void SetMode(int mode) override {
        if (mode != 0 && mode != 1)
            throw EDatabaseError("Encryption mode " + std::to_string(mode) + " is not supported");
        if (mode != Mode_) {
            Mode_ = mode;
            Close();
        }
    }
    int GetMode() const override { return Mode_; }

    void InitKey(const std::string& password) override {
        // PBKDF2 gets a marker byte in front, so that the empty password is a
        // passphrase too.
        std::string phrase = "\x01" + password;
        std::vector<uint8_t> material(KeySize_ + BlockSize_);
        gcry_error_t err = gcry_kdf_derive(phrase.data(), phrase.size(), GCRY_KDF_PBKDF2,
                                           GCRY_MD_SHA256, Salt_.data(), Salt_.size(), kIterations,
                                           material.size(), material.data());
        std::fill(phrase.begin(), phrase.end(), '\0');
        if (err)
            CipherFailed(err);
        Close();
        Key_.assign(material.begin(), material.begin() + static_cast<ptrdiff_t>(KeySize_));
        Iv_.assign(material.begin() + static_cast<ptrdiff_t>(KeySize_), material.end());
        std::fill(material.begin(), material.end(), uint8_t{0});
    }

    void Done() override { Fresh_ = true; }

    void EncodeBuffer(const uint8_t* source, uint8_t* destination, size_t count) override {
        Run(source, destination, count, true);
    }
    void DecodeBuffer(const uint8_t* source, uint8_t* destination, size_t count) override {
        Run(source, destination, count, false);
    }

private:
    static constexpr unsigned long kIterations = 10000;

    void Close() {
        if (Handle_) {
            gcry_cipher_close(Handle_);
            Handle_ = nullptr;
        }
        Fresh_ = true;
    }

    void Run(const uint8_t* source, uint8_t* destination, size_t count, bool encrypt) {
        if (Key_.empty())
            DatabaseError(msg::AccessDenied);
        gcry_error_t err = 0;
        if (!Handle_) {
            err = gcry_cipher_open(&Handle_, Algo_,
                                   Mode_ == 1 ? GCRY_CIPHER_MODE_OFB : GCRY_CIPHER_MODE_CFB, 0);
            if (!err)
                err = gcry_cipher_setkey(Handle_, Key_.data(), Key_.size());
            if (err) {
                Close();
                CipherFailed(err);
            }
            Fresh_ = true;
        }
        if (Fresh_) {
            if ((err = gcry_cipher_setiv(Handle_, Iv_.data(), Iv_.size())))
                CipherFailed(err);
            Fresh_ = false;
        }
        if (count == 0)
            return;
        if (source != destination)
            std::memmove(destination, source, count);
        err = encrypt ? gcry_cipher_encrypt(Handle_, destination, count, nullptr, 0)
                      : gcry_cipher_decrypt(Handle_, destination, count, nullptr, 0);
        if (err)
            CipherFailed(err);
    }

    int Algo_;
    size_t KeySize_;
    size_t BlockSize_ = 8;
    std::string Salt_;
    int Mode_ = 0;
    std::vector<uint8_t> Key_;
    std::vector<uint8_t> Iv_;
    gcry_cipher_hd_t Handle_ = nullptr;
    bool Fresh_ = true;
};

std::unique_ptr<TEncryptAlgo> MakeBlowfish() {
    return std::make_unique<TGcryptAlgo>(GCRY_CIPHER_BLOWFISH, 16, "Blowfish");
}
std::unique_ptr<TEncryptAlgo> MakeTwofish() {
    return std::make_unique<TGcryptAlgo>(GCRY_CIPHER_TWOFISH, 32, "Twofish");
}
std::unique_ptr<TEncryptAlgo> MakeGost() {
    return std::make_unique<TGcryptAlgo>(GCRY_CIPHER_GOST28147, 32, "Gost");
}

TRegistry<TCompressFactory>& Compressors() {
    static TRegistry<TCompressFactory> r;
    static std::once_flag once;
    std::call_once(once, [] { r.Add(&TZlibAlgo::Make, "ZLIB"); });
    return r;
}

TRegistry<TEncryptFactory>& Encryptors() {
    static TRegistry<TEncryptFactory> r;
    static std::once_flag once;
    std::call_once(once, [] {
        r.Add(&MakeBlowfish, "Blowfish");
        r.Add(&MakeTwofish, "Twofish");
        r.Add(&MakeGost, "Gost");
    });
    return r;
}

int Percent(size_t done, size_t total) {
    return total == 0 ? 0 : static_cast<int>(std::nearbyint(100.0 * double(done) / double(total)));
}

} // namespace

// ---- registry ------------------------------------------------------------------------------

void RegisterCompressAlgo(TCompressFactory factory, const std::string& name) {
    Compressors().Add(factory, name);
}
void RegisterEncryptAlgo(TEncryptFactory factory, const std::string& name) {
    Encryptors().Add(factory, name);
}
std::vector<std::string> CompressAlgoNames() {
    return Compressors().Names();
}
std::vector<std::string> EncryptAlgoNames() {
    return Encryptors().Names();
}
int IndexOfCompressAlgo(std::string_view name) {
    return Compressors().IndexOf(name);
}
int IndexOfEncryptAlgo(std::string_view name) {
    return Encryptors().IndexOf(name);
}

// ---- stream form of the ciphers --------------------------------------------------------------

void TEncryptAlgo::RunChunks(const std::vector<uint8_t>& source, std::vector<uint8_t>& destination,
                             bool encode) {
    std::vector<uint8_t> out(source.size());
    auto progress = [&](int percent) {
        encode ? EncodeProgress(percent) : DecodeProgress(percent);
    };
    // The final progress of 0 comes also after an error.
    struct TFinal {
        decltype(progress)& Report;
        ~TFinal() { Report(0); }
    } final{progress};
    for (size_t at = 0; at < source.size(); at += kChunkSize) {
        size_t n = std::min(kChunkSize, source.size() - at);
        if (encode)
            EncodeBuffer(source.data() + at, out.data() + at, n);
        else
            DecodeBuffer(source.data() + at, out.data() + at, n);
        progress(Percent(at + n, source.size()));
    }
    destination = std::move(out);
}

void TEncryptAlgo::EncodeStream(const std::vector<uint8_t>& source,
                                std::vector<uint8_t>& destination) {
    RunChunks(source, destination, true);
}

void TEncryptAlgo::DecodeStream(const std::vector<uint8_t>& source,
                                std::vector<uint8_t>& destination) {
    RunChunks(source, destination, false);
}

// ---- managers ------------------------------------------------------------------------------

int TCompressMgr::IndexOfModule(std::string_view name) const {
    int i = IndexOfCompressAlgo(name);
    if (i < 0)
        DatabaseError(msg::CompressModuleNotFound, name);
    return i;
}

void TCompressMgr::SelectModule(std::string_view name) {
    TCompressFactory f = Compressors().At(IndexOfModule(name));
    if (Module_ && f == Factory_)
        return;
    Module_ = f();
    Factory_ = f;
    Module_->OnEncodeProgress = [this](int p) {
        if (OnCompressProgress)
            OnCompressProgress(p);
    };
    Module_->OnDecodeProgress = [this](int p) {
        if (OnUncompressProgress)
            OnUncompressProgress(p);
    };
}

void TCompressMgr::EncodeStream(const std::vector<uint8_t>& source,
                                std::vector<uint8_t>& destination) {
    if (!Module_)
        DatabaseError(msg::GeneralError);
    Module_->EncodeStream(source, destination);
}

void TCompressMgr::DecodeStream(const std::vector<uint8_t>& source,
                                std::vector<uint8_t>& destination) {
    if (!Module_)
        DatabaseError(msg::GeneralError);
    Module_->DecodeStream(source, destination);
}

int TEncryptMgr::IndexOfModule(std::string_view name) const {
    int i = IndexOfEncryptAlgo(name);
    if (i < 0)
        DatabaseError(msg::EncryptModuleNotFound, name);
    return i;
}

void TEncryptMgr::SelectModule(std::string_view name) {
    TEncryptFactory f = Encryptors().At(IndexOfModule(name));
    if (Module_ && f == Factory_)
        return;
    Install(f);
}

void TEncryptMgr::Install(TEncryptFactory factory) {
    Module_ = factory();
    Factory_ = factory;
    Keyed_ = false;
    Module_->SetMode(Mode_);
    Module_->OnEncodeProgress = [this](int p) {
        if (OnEncryptProgress)
            OnEncryptProgress(p);
    };
    Module_->OnDecodeProgress = [this](int p) {
        if (OnDecryptProgress)
            OnDecryptProgress(p);
    };
}

void TEncryptMgr::CheckReady() const {
    if (!Module_)
        DatabaseError(msg::GeneralError);
    if (!Keyed_)
        DatabaseError(msg::AccessDenied);
}

template <class F>
void TEncryptMgr::WithModule(F&& f) {
    CheckReady();
    // Every buffer and stream ends with the module's Done, also after an error.
    struct TDone {
        TEncryptAlgo& M;
        ~TDone() { M.Done(); }
    } done{*Module_};
    f(*Module_);
}

void TEncryptMgr::EncodeStream(const std::vector<uint8_t>& source,
                               std::vector<uint8_t>& destination) {
    WithModule([&](TEncryptAlgo& m) { m.EncodeStream(source, destination); });
}

void TEncryptMgr::DecodeStream(const std::vector<uint8_t>& source,
                               std::vector<uint8_t>& destination) {
    WithModule([&](TEncryptAlgo& m) { m.DecodeStream(source, destination); });
}

void TEncryptMgr::EncodeBuffer(const uint8_t* source, uint8_t* destination, size_t count) {
    WithModule([&](TEncryptAlgo& m) { m.EncodeBuffer(source, destination, count); });
}

void TEncryptMgr::DecodeBuffer(const uint8_t* source, uint8_t* destination, size_t count) {
    WithModule([&](TEncryptAlgo& m) { m.DecodeBuffer(source, destination, count); });
}

void TEncryptMgr::SetMode(int mode) {
    if (Module_)
        Module_->SetMode(mode);
    Mode_ = mode;
}

void TEncryptMgr::InitKey(const std::string& password) {
    if (!Module_)
        DatabaseError(msg::GeneralError);
    Module_->InitKey(password);
    Keyed_ = true;
}

void TEncryptMgr::DoneModule() {
    if (Module_)
        Module_->Done();
}

void TEncryptMgr::ForgetKey() {
    // A fresh module of the same kind holds no key.
    if (Module_)
        Install(Factory_);
    Keyed_ = false;
}

void TEncryptMgr::EncryptBufferWith(uint8_t* buffer, size_t count, std::string_view moduleName,
                                    const std::string& password, int mode) {
    TEncryptMgr mgr;
    mgr.SelectModule(moduleName);
    mgr.SetMode(mode);
    mgr.InitKey(password);
    mgr.EncodeBuffer(buffer, buffer, count);
}

void TEncryptMgr::DecryptBufferWith(uint8_t* buffer, size_t count, std::string_view moduleName,
                                    const std::string& password, int mode) {
    TEncryptMgr mgr;
    mgr.SelectModule(moduleName);
    mgr.SetMode(mode);
    mgr.InitKey(password);
    mgr.DecodeBuffer(buffer, buffer, count);
}

} // namespace tavix::tinydb
