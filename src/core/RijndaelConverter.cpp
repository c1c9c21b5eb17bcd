/*
 * Encrypts text to Base64 and back with AES in CBC mode, under a key and initialisation vector
 * fixed when the converter is created. Encrypt pads the text to whole blocks, runs the cipher and
 * encodes the result; Decrypt undoes these steps in reverse order. Create checks the key and
 * vector sizes first, because the cipher step relies on them. The failures checked here come back
 * as a CodecError inside the result, and each step stops at the first one.
 */
#include "core/RijndaelConverter.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "core/Base64.h"
#include "platform/engine/SystemRandom.h"

namespace ashvale {
namespace {

bool IsBlank(std::string_view text) {
  // Empty text counts as blank too, since the search then finds nothing.
  return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The key length in bytes picks the AES variant. Null means an unsupported length, which Create
// uses as its key check.
const EVP_CIPHER* CipherForKey(std::size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

CodecError CipherFailed(const char* what) {
  return {CodecErrorCode::CipherFailure, what};
}

// Runs whole blocks through the cipher without the library's own padding (which is PKCS#7).
CodecResult<Bytes> RunCipher(const Bytes& key, const std::array<std::uint8_t, 16>& iv,
                             std::span<const std::uint8_t> input, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return CipherFailed("unable to create the cipher context");
  // Padding is switched off after the context is set up and before any data goes in. Left on, the
  // library would add its own block when encrypting and would check for PKCS#7 bytes when
  // decrypting, which the random filler doesn't satisfy.
  if (EVP_CipherInit_ex(context.get(), CipherForKey(key.size()), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
          1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
    return CipherFailed("unable to set up the cipher");
  }
  // One spare block leaves room for what the update and final calls may write; the resize below
  // cuts the buffer to the bytes produced.
  Bytes output(input.size() + RijndaelConverter::kBlockSize);
  int written = 0;
  int finished = 0;
  if (!input.empty() &&
      EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return CipherFailed("cipher update failed");
  }
  // With padding off, this call fails if the input wasn't a whole number of blocks.
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finished) != 1) {
    return CipherFailed("cipher final block failed");
  }
  output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finished));
  return output;
}

}  // namespace

RijndaelConverter::RijndaelConverter(Bytes key, std::array<std::uint8_t, kBlockSize> iv)
    : m_key(std::move(key)), m_iv(iv) {}

RijndaelConverter::~RijndaelConverter() {
  // Wipes the key bytes before the memory is released, with a call the compiler won't drop as a
  // dead store. The check skips a key that holds no bytes, for example after a move.
  if (!m_key.empty()) OPENSSL_cleanse(m_key.data(), m_key.size());
}

CodecResult<RijndaelConverter> RijndaelConverter::Create(std::string_view keyHex, std::span<const std::uint8_t> iv) {
  auto key = FromHexString(keyHex);
  if (!key) return key.Error();
  // Blank key text decodes to zero bytes without an error and is turned down here. RunCipher
  // depends on this check, as it passes CipherForKey's answer on without looking at it.
  if (CipherForKey(key.Value().size()) == nullptr) {
    return CodecError{CodecErrorCode::InvalidKey, "cipher key must be 16, 24 or 32 bytes (32, 48 or 64 hex digits)"};
  }
  if (iv.size() != kBlockSize) {
    return CodecError{CodecErrorCode::InvalidKey, "initialisation vector must be 16 bytes"};
  }
  std::array<std::uint8_t, kBlockSize> ivCopy{};
  std::copy(iv.begin(), iv.end(), ivCopy.begin());
  return RijndaelConverter(std::move(key).Value(), ivCopy);
}

CodecResult<Bytes> RijndaelConverter::FromHexString(std::string_view hexString) {
  const auto first = hexString.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return Bytes{};
  const auto last = hexString.find_last_not_of(" \t\n\v\f\r");
  // Only the outer whitespace is trimmed; a space between digits fails below as a character that
  // isn't hex.
  const std::string_view digits = hexString.substr(first, last - first + 1);
  if (digits.size() % 2 != 0) return CodecError{CodecErrorCode::InvalidHex, "hex text has an odd number of digits"};
  Bytes bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexValue(digits[i]);
    const int low = HexValue(digits[i + 1]);
    if (high < 0 || low < 0)
      return CodecError{CodecErrorCode::InvalidHex, "hex text holds a character that is not a hex digit"};
    // "2F" gives 2 * 16 + 15 = 47.
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

CodecResult<Bytes> RijndaelConverter::PadIso10126(std::span<const std::uint8_t> plain) {
  // At least one byte is added even when the text already fills its blocks, so the last byte can
  // always be read as the count: 5 bytes get 11 more, and 16 bytes get 16 more.
  const std::size_t count = kBlockSize - plain.size() % kBlockSize;  // 1..16
  Bytes padded(plain.begin(), plain.end());
  padded.resize(plain.size() + count);
  // The filler bytes come from the kernel's generator: the crypto library's own would be set up for
  // them alone.
  if (count > 1 && !platform::FillFromSystemRandom(padded.data() + plain.size(), count - 1)) {
    return CipherFailed("random source failed while padding");
  }
  padded.back() = static_cast<std::uint8_t>(count);
  return padded;
}

CodecResult<Bytes> RijndaelConverter::UnpadIso10126(Bytes padded) {
  if (padded.empty() || padded.size() % kBlockSize != 0) {
    return CodecError{CodecErrorCode::BadPadding, "padded data is not a whole number of blocks"};
  }
  // Only the count can be checked, since the filler bytes are random. For 32 bytes ending in 3,
  // the last 3 are cut and 29 remain.
  const std::size_t count = padded.back();
  if (count < 1 || count > kBlockSize) return CodecError{CodecErrorCode::BadPadding, "padding is invalid"};
  padded.resize(padded.size() - count);
  return padded;
}

CodecResult<std::string> RijndaelConverter::Encrypt(std::string_view value) const {
  // Whitespace-only text is treated like empty text, so it comes back from a round trip as an
  // empty string.
  if (IsBlank(value)) return std::string();
  auto padded = PadIso10126(std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
  if (!padded) return padded.Error();
  auto cipherText = RunCipher(m_key, m_iv, padded.Value(), true);
  // The padded copy holds the plain text, so it is wiped before the result is looked at; that way
  // it is also wiped when the cipher failed.
  OPENSSL_cleanse(padded.Value().data(), padded.Value().size());
  if (!cipherText) return cipherText.Error();
  return Base64::Encode(cipherText.Value());
}

CodecResult<std::string> RijndaelConverter::Decrypt(std::string_view value) const {
  if (IsBlank(value)) return std::string();
  auto cipherText = Base64::Decode(value);
  if (!cipherText) return cipherText.Error();
  // Checked before the cipher runs, so a cut-off text of, say, 20 bytes is reported as
  // InvalidLength and not as a general cipher failure.
  if (cipherText.Value().empty() || cipherText.Value().size() % kBlockSize != 0) {
    return CodecError{CodecErrorCode::InvalidLength, "ciphertext is not a whole number of blocks"};
  }
  auto padded = RunCipher(m_key, m_iv, cipherText.Value(), false);
  if (!padded) return padded.Error();
  // A wrong key usually shows up here as BadPadding, but a last byte that happens to fall within 1
  // to 16 passes and yields garbled text.
  auto plain = UnpadIso10126(std::move(padded).Value());
  if (!plain) return plain.Error();
  return std::string(plain.Value().begin(), plain.Value().end());
}

}  // namespace ashvale
