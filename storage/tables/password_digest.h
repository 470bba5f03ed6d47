// Passwords of a table's supervisor and of its user list live in 9-byte
// fields. This system writes them as a salted one-way digest: a mark byte,
// two salt bytes and six bytes of a SHA-256 over the salt and the password.
// Fields written by earlier versions hold the password as plain text; they
// are still compared, exactly and with case. An empty password is stored as
// nine zero bytes and matches only an empty given password.
#pragma once

#include <cstdint>

constexpr int PASSWORD_FIELD_SIZE = 9;

// Fills the 9-byte field for the password (null or "" gives zeros).
void passwordDigestWrite(unsigned char* field, const char* password);
// Whether the given password (null = "") matches the stored field.
bool passwordDigestMatches(const unsigned char* field, const char* password);
// Whether the field holds the digest form.
bool passwordIsDigest(const unsigned char* field);

// The SHA-256 of the bytes.
void sha256(const unsigned char* data, uint64_t length, unsigned char digest[32]);
