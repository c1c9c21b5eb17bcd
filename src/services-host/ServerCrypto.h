#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace loopback {

struct HttpRequest;

// The byte and digest helpers the modules sign, hash and key with, in one place.

// Lower-case hex of the bytes, and back (none for an odd length or a character that is no lower-case
// hex digit).
std::string Hex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

// Bytes from the system's secure generator; throws std::runtime_error when it gives none.
std::string RandomBytes(std::size_t count);
// Hex of that many random bytes.
std::string RandomHex(std::size_t bytes);

// Standard Base64 with padding.
std::string Base64(std::string_view bytes);

// The raw HMAC-SHA256 of the data under the key, and its hex.
std::string HmacSha256(std::string_view key, std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);

std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

// Whether two secrets (MACs, signatures) are the same, in time that does not depend on where they
// differ.
bool SameSecret(std::string_view a, std::string_view b);

// The token of an "Authorization: Bearer <token>" header; empty when there is none.
std::string BearerToken(const HttpRequest& request);

// A server-only key of `bytes` random bytes, kept as hex in `file`: read when the file is there,
// else made by this start (created exclusively, readable by its owner alone, synced before use).
// A file others can read is tightened to its owner. Its hex text; none, with the reason in
// `problem`, when it cannot be made or read or holds no key of that size (never replaced then:
// what was signed with it would stop verifying).
std::optional<std::string> ReadOrMakeKeyFile(const std::filesystem::path& file, std::size_t bytes,
                                             const std::string& what, std::string& problem);

}  // namespace loopback
