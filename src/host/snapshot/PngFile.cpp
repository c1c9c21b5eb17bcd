/*
 * Hands the canvas's bytes to libpng's simplified write API and turns its outcome into a result;
 * an empty canvas is refused before libpng is called.
 */
#include "host/snapshot/PngFile.h"

#include <png.h>

namespace ashvale::host {

PngWriteResult WritePng(const RasterCanvas& canvas, const std::filesystem::path& file) {
  if (canvas.width() <= 0 || canvas.height() <= 0) return {false, "the picture is empty"};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_file(&image, file.c_str(), 0, canvas.Bytes().data(), canvas.width() * 4, nullptr) != 0;
  // libpng can leave a warning in the message even when the write succeeds, so the text is kept
  // only on failure.
  const std::string message = written ? std::string() : std::string(image.message);
  png_image_free(&image);
  return {written, message};
}

}  // namespace ashvale::host
