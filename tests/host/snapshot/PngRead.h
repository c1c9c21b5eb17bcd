#pragma once

// Reads a PNG file back through libpng, for tests of the pictures the host writes.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace snapshot_test {

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top

  std::uint32_t At(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(rgba[at]) << 24 | static_cast<std::uint32_t>(rgba[at + 1]) << 16 |
           static_cast<std::uint32_t>(rgba[at + 2]) << 8 | rgba[at + 3];
  }
};

// The colour as At answers it.
constexpr std::uint32_t Packed(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
         static_cast<std::uint32_t>(b) << 8 | a;
}

// None when libpng does not read the file as a PNG picture.
inline std::optional<PngPicture> ReadPng(const std::filesystem::path& file, std::string* message = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    if (message) *message = image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  PngPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
  if (!read && message) *message = image.message;
  png_image_free(&image);
  if (!read) return std::nullopt;
  return picture;
}

}  // namespace snapshot_test
