#pragma once

#include <string>
#include <string_view>

namespace kawira::security {

// A fresh random bearer token: prefix + 64 hex digits (256 bits).
std::string random_token(std::string_view prefix);

// SHA-256 of a token, hex. Tokens are stored only in this form; being long
// random values they need no slow hash.
std::string token_digest(std::string_view token);

// Constant-time comparison of two digests of equal length.
bool digests_equal(std::string_view a, std::string_view b);

// Argon2id (libsodium's crypto_pwhash_str, interactive limits).
std::string hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);

}  // namespace kawira::security
