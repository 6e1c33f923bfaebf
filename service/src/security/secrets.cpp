/*
 * Makes and checks secrets through libsodium: random bearer tokens, their SHA-256 digests and
 * password hashes. A token is compared through its digest, while a password hash carries its own
 * salt and limits and goes back to libsodium for checking. The public functions call ensure_sodium
 * first, so callers need no set-up.
 */
#include "security/secrets.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kawira::security {
namespace {

void ensure_sodium() {
    // Runs once, on first use, even with several threads. sodium_init returns 1 when it was
    // already initialised, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

std::string to_hex(const unsigned char* bytes, std::size_t size) {
    // One extra byte for the NUL that sodium_bin2hex writes, dropped again below.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

std::string random_token(std::string_view prefix) {
    ensure_sodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string token(prefix);
    token += to_hex(bytes.data(), bytes.size());
    sodium_memzero(bytes.data(), bytes.size());
    return token;
}

std::string token_digest(std::string_view token) {
    ensure_sodium();
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return to_hex(digest.data(), digest.size());
}

bool digests_equal(std::string_view a, std::string_view b) {
    ensure_sodium();
    // The length test comes first because sodium_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hash_password(std::string_view password) {
    ensure_sodium();
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return hash.data();
}

bool verify_password(const std::string& stored_hash, std::string_view password) {
    ensure_sodium();
    return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace kawira::security
