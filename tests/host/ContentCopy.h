#pragma once

// What the host tests do to a copy of the built-in content before a start: copy it, put objects on
// a level map's entity cells, pack it into bundles as the build does; and counting lines in a log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FileText.h"

namespace host_test {

// The built-in content copied to dir/content (dir is made); its path.
inline std::filesystem::path CopyContent(const std::filesystem::path& dir) {
  const std::filesystem::path content = dir / "content";
  std::filesystem::create_directories(dir);
  std::filesystem::copy(ASHVALE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  return content;
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The tile `gid` on the first `count` free cells of the map's entity layer.
inline ::testing::AssertionResult PutOnFreeEntityCells(const std::filesystem::path& map, int gid, int count) {
  std::string text = testing_support::ReadFileText(map);
  std::size_t at = text.find("<layer name=\"Entities\"");
  if (at == std::string::npos) return ::testing::AssertionFailure() << map << " has no entity layer";
  for (int n = 0; n < count; ++n) {
    at = text.find("<tile/>", at + 1);
    if (at == std::string::npos) return ::testing::AssertionFailure() << map << " has " << n << " free entity cells";
    text.replace(at, 7, "<tile gid=\"" + std::to_string(gid) + "\"/>");
  }
  WriteText(map, text);
  return ::testing::AssertionSuccess();
}

// The tile `gid` on the entity cell of that index (row by row), which must be free.
inline ::testing::AssertionResult PutOnEntityCell(const std::filesystem::path& map, int gid, int cellIndex) {
  std::string text = testing_support::ReadFileText(map);
  std::size_t at = text.find("<layer name=\"Entities\"");
  if (at == std::string::npos) return ::testing::AssertionFailure() << map << " has no entity layer";
  for (int cell = 0; cell <= cellIndex; ++cell) {
    at = text.find("<tile", at + 1);
    if (at == std::string::npos) return ::testing::AssertionFailure() << map << " has no entity cell " << cellIndex;
  }
  if (text.compare(at, 7, "<tile/>") != 0) return ::testing::AssertionFailure() << "entity cell " << cellIndex << " is not free";
  text.replace(at, 7, "<tile gid=\"" + std::to_string(gid) + "\"/>");
  WriteText(map, text);
  return ::testing::AssertionSuccess();
}

// The content packed into dir/packaged by the build's packer (its output in dir/pack.log).
inline ::testing::AssertionResult PackContent(const std::filesystem::path& dir, const std::filesystem::path& content) {
  const std::string pack = std::string("'") + ASHVALE_PACK_EXECUTABLE + "' '" + content.string() + "' '" +
                           (content / "bundles.json").string() + "' '" + (dir / "packaged").string() + "' > '" +
                           (dir / "pack.log").string() + "' 2>&1";
  if (std::system(pack.c_str()) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << testing_support::ReadFileText(dir / "pack.log");
}

// How often `what` occurs in the text.
inline std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

}  // namespace host_test
