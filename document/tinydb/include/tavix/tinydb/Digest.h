#pragma once
// The password digest of a database file: SHA-0 (the first Secure Hash Standard,
// whose message schedule has no rotation) written in the engine's own Base64
// variant. The same core with the rotate flag set is SHA-1, which lets the core
// be checked against any SHA-1 implementation. Also the CRC-32 of blob writes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix::tinydb {

class THashSha {
public:
    static constexpr int DigestKeySize = 20;

    explicit THashSha(bool rotate = false) : Rotate_(rotate) { Init(); }
    ~THashSha(); // wipes the digest

    void Init();
    void Calc(const void* data, size_t count);
    void Done();
    const std::array<uint8_t, DigestKeySize>& DigestKey() const { return Digest_; }

private:
    void Transform(const uint8_t* block);

    bool Rotate_;
    uint32_t Count_ = 0; // bytes fed since Init, modulo 2^32
    std::array<uint8_t, 64> Buffer_{};
    std::array<uint32_t, 5> H_{};
    std::array<uint8_t, DigestKeySize> Digest_{};
};

// Digest bytes of a byte string; rotate = false gives SHA-0, true SHA-1.
std::array<uint8_t, 20> ShaDigest(std::string_view bytes, bool rotate = false);

// The engine's Base64 variant: per group of three bytes the 6-bit units from the
// most significant on, stopping when the rest of the group is zero; "==" or "="
// after the last group as in RFC 4648.
std::string DigestBase64(std::string_view bytes);
// Upper-case hexadecimal, two characters per byte.
std::string DigestHex(std::string_view bytes);

// The text stored in a database file for a password (UTF-8 in memory, hashed in
// its stored GB18030 form): SHA-0 in the Base64 variant.
std::string DigestText(std::string_view password);

// CRC-32 (the common reflected polynomial 0xEDB88320).
uint32_t BufferCRC32(const void* data, size_t count);

} // namespace tavix::tinydb
