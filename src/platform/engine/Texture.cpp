/*
 * Finds the size of a PNG or JPG from its header bytes, keeps the encoded picture for a texture,
 * and tracks the render targets in use. LoadImage takes format and size from ReadImageHeader and
 * stores the bytes; the encode methods later hand those same bytes back if the format matches.
 * Temporary targets and the active target live in one process-wide record reached through
 * Targets().
 */
#include "platform/engine/Texture.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {

// Reads four bytes without a bounds check, so the caller must first show that at + 3 is inside the
// span. The bytes 00 00 02 80 give 640.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

std::uint32_t BigEndian16(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 8) | std::uint32_t{b[at + 1]};
}

std::optional<ImageSize> PngSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, then the IHDR chunk: length, type, width, height.
  if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return std::nullopt;
  if (!(b[12] == 'I' && b[13] == 'H' && b[14] == 'D' && b[15] == 'R')) return std::nullopt;
  const std::uint32_t w = BigEndian32(b, 16);
  const std::uint32_t h = BigEndian32(b, 20);
  // Values above 0x7FFFFFFF would not fit the int they are cast to below.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// C4, C8 and CC lie inside the range but are not frame headers: C4 holds Huffman tables, C8 is
// reserved and CC holds arithmetic-coding settings.
bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> JpgSize(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone with no length field, so the walk moves on by the two marker
    // bytes.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan data before a frame
    const std::uint32_t length = BigEndian16(b, at + 2);
    if (length < 2) return std::nullopt;
    if (IsStartOfFrame(marker)) {
      // Length, precision, height, width.
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      const std::uint32_t h = BigEndian16(b, at + 5);
      const std::uint32_t w = BigEndian16(b, at + 7);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageSize{static_cast<int>(w), static_cast<int>(h)};
    }
    // The length counts its own two bytes but not the marker: after a segment at 2 with length 16,
    // the next marker is expected at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

struct RenderTargets {
  // Plain addresses used for counting; they keep no target alive, unlike the active pointer.
  std::set<const RenderTexture*> temporary;
  std::shared_ptr<RenderTexture> active;
};

RenderTargets& Targets() {
  static RenderTargets targets;
  return targets;
}

}  // namespace

std::optional<std::pair<ImageFormat, ImageSize>> ReadImageHeader(std::span<const std::uint8_t> bytes) {
  if (auto size = PngSize(bytes)) return std::make_pair(ImageFormat::Png, *size);
  if (auto size = JpgSize(bytes)) return std::make_pair(ImageFormat::Jpg, *size);
  return std::nullopt;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_format(format), m_mipChain(mipChain) {}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
  const auto header = ReadImageHeader(bytes);
  if (!header) {
    m_width = m_height = kUndecodedSize;
    m_decodedFormat = ImageFormat::None;
    // A failed load also drops the picture kept from an earlier one, so both encode methods then
    // answer nothing.
    m_encoded.clear();
    return false;
  }
  m_decodedFormat = header->first;
  m_width = header->second.width;
  m_height = header->second.height;
  m_encoded.assign(bytes.begin(), bytes.end());
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  return m_decodedFormat == ImageFormat::Png ? m_encoded : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG() const {
  return m_decodedFormat == ImageFormat::Jpg ? m_encoded : std::vector<std::uint8_t>{};
}

void Texture2D::ReadPixels(int, int, int, int, int, int) {
  ++m_readPixelsCount;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height) {
  auto texture = std::make_shared<RenderTexture>(std::max(1, width), std::max(1, height));
  Targets().temporary.insert(texture.get());
  return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  // Giving back a null target, or one already given back, changes nothing.
  if (texture) Targets().temporary.erase(texture.get());
}

int RenderTexture::TemporaryInUse() {
  return static_cast<int>(Targets().temporary.size());
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
  return Targets().active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
  Targets().active = std::move(texture);
}

}  // namespace platform
