#include "tavix/tinydb/Digest.h"

#include "tavix/core/Encoding.h"

#include <cstring>

namespace tavix::tinydb {

namespace {
uint32_t Rol(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
} // namespace

THashSha::~THashSha() {
    volatile uint8_t* p = Digest_.data();
    for (size_t i = 0; i < Digest_.size(); ++i)
        p[i] = 0;
}

void THashSha::Init() {
    Count_ = 0;
    Buffer_.fill(0);
    H_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    Digest_.fill(0);
}

void THashSha::Transform(const uint8_t* block) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = (uint32_t(block[4 * t]) << 24) | (uint32_t(block[4 * t + 1]) << 16) |
               (uint32_t(block[4 * t + 2]) << 8) | uint32_t(block[4 * t + 3]);
    for (int t = 16; t < 80; ++t) {
        uint32_t x = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];
        w[t] = Rotate_ ? Rol(x, 1) : x;
    }
    uint32_t a = H_[0], b = H_[1], c = H_[2], d = H_[3], e = H_[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        uint32_t tmp = Rol(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = Rol(b, 30);
        b = a;
        a = tmp;
    }
    H_[0] += a;
    H_[1] += b;
    H_[2] += c;
    H_[3] += d;
    H_[4] += e;
}

void THashSha::Calc(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t used = Count_ % 64;
    Count_ += static_cast<uint32_t>(count);
    while (count > 0) {
        size_t take = std::min(count, 64 - used);
        std::memcpy(Buffer_.data() + used, p, take);
        used += take;
        p += take;
        count -= take;
        if (used == 64) {
            Transform(Buffer_.data());
            used = 0;
        }
    }
}

void THashSha::Done() {
    size_t used = Count_ % 64;
    Buffer_[used++] = 0x80;
    if (used > 56) {
        std::memset(Buffer_.data() + used, 0, 64 - used);
        Transform(Buffer_.data());
        used = 0;
    }
    std::memset(Buffer_.data() + used, 0, 56 - used);
    uint32_t bits = Count_ * 8u; // the high 32 bits of the length stay 0
    Buffer_[56] = Buffer_[57] = Buffer_[58] = Buffer_[59] = 0;
    Buffer_[60] = static_cast<uint8_t>(bits >> 24);
    Buffer_[61] = static_cast<uint8_t>(bits >> 16);
    Buffer_[62] = static_cast<uint8_t>(bits >> 8);
    Buffer_[63] = static_cast<uint8_t>(bits);
    Transform(Buffer_.data());
    Buffer_.fill(0);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            Digest_[4 * i + j] = static_cast<uint8_t>(H_[i] >> (24 - 8 * j));
}

std::array<uint8_t, 20> ShaDigest(std::string_view bytes, bool rotate) {
    THashSha h(rotate);
    h.Calc(bytes.data(), bytes.size());
    h.Done();
    return h.DigestKey();
}

std::string DigestBase64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = 0;
        for (size_t j = 0; j < 3; ++j)
            if (i + j < bytes.size())
                v |= uint32_t(static_cast<uint8_t>(bytes[i + j])) << (24 - 8 * j);
        // At most five rotations can be needed before v is zero (four units of
        // data and the zero byte below them); the bound guards the loop.
        for (int n = 0; v != 0 && n < 6; ++n) {
            v = Rol(v, 6);
            out += kAlphabet[v % 64];
            v &= ~uint32_t(63);
        }
    }
    if (bytes.size() % 3 == 1)
        out += "==";
    else if (bytes.size() % 3 == 2)
        out += "=";
    return out;
}

std::string DigestHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string DigestText(std::string_view password) {
    std::string gb = Utf8ToGb18030(password);
    auto d = ShaDigest(gb, false);
    std::string text =
        DigestBase64(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
    return text.substr(0, 128);
}

uint32_t BufferCRC32(const void* data, size_t count) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace tavix::tinydb
