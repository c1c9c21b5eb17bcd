#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/EncryptedLocalFile.h"
#include "core/LocalFile.h"
#include "core/RijndaelConverter.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff";
const Bytes kIv = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

class LocalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("ashvale-localfile-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path PathOf(const std::string& name) const { return m_dir / name; }

  void WriteRaw(const fs::path& path, const std::string& content) const {
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  template <class Reader>
  static std::vector<std::string> ReadAllLines(Reader& reader) {
    std::vector<std::string> lines;
    while (true) {
      auto line = reader.ReadLine();
      EXPECT_TRUE(line) << (line ? "" : line.Error().message);
      if (!line || !line.Value()) break;
      lines.push_back(*line.Value());
    }
    return lines;
  }

  fs::path m_dir;
};

TEST_F(LocalFileTest, WrittenLinesReadBackAndEndInNewline) {
  const fs::path path = PathOf("plain.txt");
  {
    auto writer = LocalFileWriter::Open(path).Value();
    for (const char* line : {"first", "", "dritte Zeile: ü", "last"}) ASSERT_TRUE(writer.WriteLine(line));
    // Flushed at once: visible before the writer is closed.
    EXPECT_EQ(ReadRaw(path), "first\n\ndritte Zeile: ü\nlast\n");
  }
  auto reader = LocalFileReader::Open(path).Value();
  EXPECT_EQ(ReadAllLines(reader), (std::vector<std::string>{"first", "", "dritte Zeile: ü", "last"}));
  EXPECT_FALSE(reader.ReadLine().Value().has_value());
  EXPECT_FALSE(reader.ReadToEnd().Value().has_value());
}

TEST_F(LocalFileTest, ReaderSplitsEveryLineEndAndSkipsAByteOrderMark) {
  const fs::path path = PathOf("mixed.txt");
  WriteRaw(path,
           "\xEF\xBB\xBF"
           "a\r\nb\rc\n\nd");
  auto reader = LocalFileReader::Open(path).Value();
  EXPECT_EQ(ReadAllLines(reader), (std::vector<std::string>{"a", "b", "c", "", "d"}));

  auto rest = LocalFileReader::Open(path).Value();
  EXPECT_EQ(*rest.ReadLine().Value(), "a");
  EXPECT_EQ(*rest.ReadToEnd().Value(), "b\rc\n\nd");
}

TEST_F(LocalFileTest, WriterEmptiesAnExistingFile) {
  const fs::path path = PathOf("existing.txt");
  WriteRaw(path, "old content that is longer\n");
  auto writer = LocalFileWriter::Open(path).Value();
  ASSERT_TRUE(writer.WriteLine("new"));
  writer.Close();
  EXPECT_EQ(ReadRaw(path), "new\n");
}

TEST_F(LocalFileTest, OpeningFailuresAreFileErrors) {
  const auto missing = LocalFileReader::Open(PathOf("missing.txt"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Error().code, CodecErrorCode::FileError);
  EXPECT_NE(missing.Error().message.find("missing.txt"), std::string::npos);

  const auto unwritable = LocalFileWriter::Open(PathOf("no-such-dir") / "file.txt");
  ASSERT_FALSE(unwritable);
  EXPECT_EQ(unwritable.Error().code, CodecErrorCode::FileError);

  const auto encryptedMissing = EncryptedLocalReader::Open(PathOf("missing.txt"), kKeyHex, kIv);
  ASSERT_FALSE(encryptedMissing);
  EXPECT_EQ(encryptedMissing.Error().code, CodecErrorCode::FileError);
}

TEST_F(LocalFileTest, AfterCloseReadsGiveNoneAndWritesFail) {
  const fs::path path = PathOf("closed.txt");
  WriteRaw(path, "line\n");
  testing_support::LogCapture log;

  auto reader = LocalFileReader::Open(path).Value();
  reader.Close();
  reader.Close();
  EXPECT_FALSE(reader.ReadLine().Value().has_value());
  EXPECT_FALSE(reader.ReadToEnd().Value().has_value());

  auto writer = LocalFileWriter::Open(PathOf("closed-out.txt")).Value();
  writer.Close();
  writer.Close();
  const auto written = writer.WriteLine("late");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.Error().code, CodecErrorCode::NotOpen);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalFileTest, WriteAndCloseFailuresAreReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
  testing_support::LogCapture log;
  auto writer = LocalFileWriter::Open("/dev/full").Value();
  const auto written = writer.WriteLine("does not fit");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.Error().code, CodecErrorCode::FileError);
  // The unwritten line is still buffered, so closing fails too: logged, never raised.
  writer.Close();
  EXPECT_EQ(log.Messages(platform::LogType::Error), std::vector<std::string>{"unable to close file: /dev/full"});
  EXPECT_EQ(log.Count("No space left on device"), 1);
}

TEST_F(LocalFileTest, EncipheredLinesRoundTripAndHideThePlainText) {
  const fs::path path = PathOf("events.log");
  const std::vector<std::string> lines = {R"({"name":"level_start","level":3})", "", "Ünïcödé ✓", "same", "same"};
  {
    auto writer = EncryptedLocalWriter::Open(path, kKeyHex, kIv).Value();
    for (const auto& line : lines) ASSERT_TRUE(writer.WriteLine(line));
  }

  const std::string raw = ReadRaw(path);
  EXPECT_EQ(raw.find("level_start"), std::string::npos);
  std::vector<std::string> rawLines;
  std::istringstream split(raw);
  for (std::string rawLine; std::getline(split, rawLine);) rawLines.push_back(rawLine);
  ASSERT_EQ(rawLines.size(), lines.size());
  EXPECT_EQ(rawLines[1], "");           // a blank plain line is an empty line
  EXPECT_NE(rawLines[3], rawLines[4]);  // random padding: equal lines encipher differently
  const auto converter = RijndaelConverter::Create(kKeyHex, kIv).Value();
  EXPECT_EQ(converter.Decrypt(rawLines[0]).Value(), lines[0]);  // one Base64 ciphertext per line

  auto reader = EncryptedLocalReader::Open(path, kKeyHex, kIv).Value();
  EXPECT_EQ(ReadAllLines(reader), lines);

  auto whole = EncryptedLocalReader::Open(path, kKeyHex, kIv).Value();
  EXPECT_EQ(*whole.ReadToEnd().Value(), R"({"name":"level_start","level":3})"
                                        "\n\nÜnïcödé ✓\nsame\nsame");
}

TEST_F(LocalFileTest, EncipheredReadToEndOfEmptyAndSingleLineFiles) {
  const fs::path empty = PathOf("empty.log");
  WriteRaw(empty, "");
  auto emptyReader = EncryptedLocalReader::Open(empty, kKeyHex, kIv).Value();
  EXPECT_FALSE(emptyReader.ReadToEnd().Value().has_value());

  const fs::path single = PathOf("single.log");
  {
    auto writer = EncryptedLocalWriter::Open(single, kKeyHex, kIv).Value();
    ASSERT_TRUE(writer.WriteLine("only line"));
  }
  auto singleReader = EncryptedLocalReader::Open(single, kKeyHex, kIv).Value();
  EXPECT_EQ(*singleReader.ReadToEnd().Value(), "only line");
}

TEST_F(LocalFileTest, DamagedEncipheredLineIsAnErrorForThatRead) {
  const fs::path path = PathOf("damaged.log");
  const auto converter = RijndaelConverter::Create(kKeyHex, kIv).Value();
  WriteRaw(path, converter.Encrypt("good").Value() + "\nnot*base64\n" + converter.Encrypt("after").Value() + "\n");

  auto reader = EncryptedLocalReader::Open(path, kKeyHex, kIv).Value();
  EXPECT_EQ(*reader.ReadLine().Value(), "good");
  const auto bad = reader.ReadLine();
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.Error().code, CodecErrorCode::InvalidBase64);
  EXPECT_EQ(*reader.ReadLine().Value(), "after");

  auto whole = EncryptedLocalReader::Open(path, kKeyHex, kIv).Value();
  EXPECT_FALSE(whole.ReadToEnd());
}

TEST_F(LocalFileTest, BadKeyLeavesAnExistingFileUntouched) {
  const fs::path path = PathOf("buffer.log");
  WriteRaw(path, "kept\n");
  const auto writer = EncryptedLocalWriter::Open(path, "not hex", kIv);
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.Error().code, CodecErrorCode::InvalidHex);
  EXPECT_EQ(ReadRaw(path), "kept\n");
}

}  // namespace
}  // namespace ashvale
