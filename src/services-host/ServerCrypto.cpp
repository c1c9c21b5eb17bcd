/*
 * Turns raw bytes into the text forms the modules use, and keeps a server key on disk. Digests go
 * through OpenSSL into a fixed buffer and come out as lower-case hex, and FromHex reads that same
 * form back. Random bytes come from the system, and RandomHex feeds them to ReadOrMakeKeyFile when
 * a key has to be made. The functions share no state, so they can be called in any order; key file
 * trouble is reported through the `problem` argument, while a failing random source throws.
 */
#include "ServerCrypto.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "LoopbackServer.h"
#include "platform/engine/SystemRandom.h"

namespace loopback {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

// EVP_MAX_MD_SIZE has room for the longest digest, and `length` tells how much was filled: 16
// bytes for MD5, so 32 hex digits, and 32 for SHA-256, so 64.
std::string Digest(std::string_view bytes, const EVP_MD* kind) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr);
  return Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace

std::string Hex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Made unsigned first, since a char may be signed and a negative one would index before
    // kDigits. Byte 0xAF gives 10 and 15, so "af".
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

std::string RandomBytes(std::size_t count) {
  // The kernel's generator, asked directly: the crypto library's own generator would be set up on
  // the first call (a millisecond of the services' start) only to be seeded from it.
  std::string bytes(count, '\0');
  if (!platform::FillFromSystemRandom(bytes.data(), count))
    throw std::runtime_error("the system's random generator gave no bytes");
  return bytes;
}

std::string RandomHex(std::size_t bytes) {
  return Hex(RandomBytes(bytes));
}

std::string Base64(std::string_view bytes) {
  // Four characters for every started group of three bytes: 1 byte gives 4, 4 bytes give 8.
  // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
  std::string encoded(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  encoded.resize(static_cast<std::size_t>(std::max(written, 0)));
  return encoded;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), mac, &length);
  // Built with its length, as the raw MAC may hold zero bytes.
  return std::string(reinterpret_cast<const char*>(mac), length);
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  return Hex(HmacSha256(key, data));
}

std::string Md5Hex(std::string_view bytes) {
  return Digest(bytes, EVP_md5());
}

std::string Sha256Hex(std::string_view bytes) {
  return Digest(bytes, EVP_sha256());
}

bool SameSecret(std::string_view a, std::string_view b) {
  // The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both sides.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string BearerToken(const HttpRequest& request) {
  const std::string authorization = request.Header("authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorization.starts_with(kScheme)) return {};
  return authorization.substr(kScheme.size());
}

std::optional<std::string> ReadOrMakeKeyFile(const std::filesystem::path& file, std::size_t bytes,
                                             const std::string& what, std::string& problem) {
  const std::string place = what + " " + file.string();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    const std::string text = RandomHex(bytes) + "\n";
    // O_EXCL makes the open fail if another start created the file since the check above, so its
    // key is not overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written) {
      // Removed only when this call created it. A half-written key left behind would be refused by
      // the size check at every later start.
      if (fd >= 0) std::filesystem::remove(file, ec);
      problem = place + " could not be created";
      return std::nullopt;
    }
    return text.substr(0, text.size() - 1);
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    problem = place + " does not read";
    return std::nullopt;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::optional<std::string> key = FromHex(text);
  // Decoded just to check it: a 32-byte key must be 64 hex digits. The hex text is what is
  // returned, the same form a newly made key has.
  if (!key || key->size() != bytes) {
    problem = place + " does not hold a key of " + std::to_string(bytes) + " bytes";
    return std::nullopt;
  }
  return text;
}

}  // namespace loopback
