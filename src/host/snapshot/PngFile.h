#pragma once

#include <filesystem>
#include <string>

#include "host/snapshot/RasterCanvas.h"

namespace ashvale::host {

struct [[nodiscard]] PngWriteResult {
  bool ok = false;
  std::string message;  // why the file was not written
};

// Writes the canvas as an 8-bit RGBA PNG file (through libpng), replacing the file.
PngWriteResult WritePng(const RasterCanvas& canvas, const std::filesystem::path& file);

}  // namespace ashvale::host
