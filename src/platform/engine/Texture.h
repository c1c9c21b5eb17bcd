#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The encoded picture formats the engine reads and writes.
enum class ImageFormat : std::uint8_t { None, Png, Jpg };

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The format and size a PNG or JPG file states in its header; none for other data or a header that
// is cut short. Only the header is read.
std::optional<std::pair<ImageFormat, ImageSize>> ReadImageHeader(std::span<const std::uint8_t> bytes);

// Texels in the order the engine keeps them.
enum class TextureFormat : std::uint8_t { ARGB32, RGBA32 };

// A picture in memory. Headless, a texture holds no texels: it records its size and format, the
// encoded picture it was decoded from, and the reads and applies done on it.
class Texture2D {
 public:
  // The size the engine gives a texture whose data did not decode (its stand-in picture).
  static constexpr int kUndecodedSize = 8;

  Texture2D(int width, int height, TextureFormat format, bool mipChain);

  int width() const { return m_width; }
  int height() const { return m_height; }
  TextureFormat format() const { return m_format; }
  bool mipChain() const { return m_mipChain; }
  std::string name;

  // Decodes a PNG or JPG picture into the texture, which takes its size. Data that does not decode
  // leaves the texture at kUndecodedSize x kUndecodedSize and answers false.
  bool LoadImage(std::span<const std::uint8_t> bytes);
  // The picture encoded again. Headless there are no texels to encode: a texture decoded from a
  // picture of that format answers the picture's bytes, any other texture answers nothing.
  std::vector<std::uint8_t> EncodeToPNG() const;
  std::vector<std::uint8_t> EncodeToJPG() const;
  ImageFormat decodedFormat() const { return m_decodedFormat; }

  // Copies the rectangle of the active render texture into the texture at (x, y); recorded only.
  void ReadPixels(int x, int y, int width, int height, int destX, int destY);
  void Apply() { ++m_applyCount; }
  int readPixelsCount() const { return m_readPixelsCount; }
  int applyCount() const { return m_applyCount; }

  // A destroyed texture is no longer live; whatever still holds it must not show it.
  void Destroy() { m_destroyed = true; }
  bool IsLive() const { return !m_destroyed; }

 private:
  int m_width;
  int m_height;
  TextureFormat m_format;
  bool m_mipChain;
  ImageFormat m_decodedFormat = ImageFormat::None;
  std::vector<std::uint8_t> m_encoded;
  int m_readPixelsCount = 0;
  int m_applyCount = 0;
  bool m_destroyed = false;
};

// A render target. Temporary targets come from a pool that counts what is taken and given back;
// one target at a time is the active one that pixel reads copy from.
class RenderTexture {
 public:
  enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };

  RenderTexture(int width, int height) : m_width(width), m_height(height) {}
  RenderTexture(int width, int height, int depthBits, TextureFormat textureFormat) : m_width(width), m_height(height) {
    depth = depthBits;
    format = textureFormat;
  }

  int width() const { return m_width; }
  int height() const { return m_height; }
  std::string name;
  int depth = 0;  // depth-buffer bits
  TextureFormat format = TextureFormat::ARGB32;
  bool useMipMap = false;
  bool autoGenerateMips = false;
  FilterMode filterMode = FilterMode::Bilinear;
  int antiAliasing = 1;

  // Frees the texture's memory on the device (headless: counted); it can still be rendered into.
  void Release() { ++m_releaseCount; }
  int releaseCount() const { return m_releaseCount; }
  // A destroyed target is no longer live; whatever still holds it must not show it.
  void Destroy() { m_destroyed = true; }
  bool IsLive() const { return !m_destroyed; }
  // How many times a camera rendered into it.
  int renderCount() const { return m_renderCount; }
  void RecordRender() { ++m_renderCount; }

  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Temporary targets taken and not given back.
  static int TemporaryInUse();

  static const std::shared_ptr<RenderTexture>& active();
  static void SetActive(std::shared_ptr<RenderTexture> texture);

 private:
  int m_width;
  int m_height;
  int m_renderCount = 0;
  int m_releaseCount = 0;
  bool m_destroyed = false;
};

}  // namespace platform
