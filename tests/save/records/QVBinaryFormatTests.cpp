/*
 * Fixes the binary format of the legacy records and the way its reader and writer fail. Texts and
 * numbers are compared with literal bytes, not just written and read back, so the same mistake on
 * both sides cannot cancel out. Two tables drive most cases: texts with their exact bytes, and
 * malformed inputs with the error code they must give. A failed read has to leave the position
 * where it was. The last tests cover use after Dispose and the way through a real file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "save/records/QVBinaryReader.h"
#include "save/records/QVBinaryWriter.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in order, so a case can give a short prefix byte by byte and generate the long
// rest.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Filled(std::size_t count, std::uint8_t byte) {
  // Parentheses are needed here: with braces the two arguments would be taken as elements and not
  // as count and value.
  return Bytes(count, byte);
}

// A text and its exact bytes: the 7-bit length prefix (least significant group first, top bit set
// while another byte follows), then the UTF-8 bytes.
struct TextCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
  // to be unique in the table.
  const char* name;
  std::string text;
  Bytes bytes;
};

// Empty, because it serves only to tie the table to the test.
class TextEncodingTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextEncodingTest, WritesTheBytesAndReadsThemBack) {
  const TextCase& c = GetParam();
  QVBinaryWriter writer;
  writer.Write(c.text);
  EXPECT_EQ(writer.Bytes(), c.bytes);

  // Reads from the expected bytes and not from the writer's, so the reader is still tested on its
  // own if the writer is wrong.
  QVBinaryReader reader(c.bytes);
  EXPECT_EQ(reader.Read<std::string>(), c.text);
  EXPECT_EQ(reader.Remaining(), 0u);
}

// A length of 127 is the last to fit one prefix byte. 128 has seven zero bits at the bottom,
// giving 0x80, then 0x01. 200 is 128 + 72, so the first byte is 72 with the top bit set, 0xC8, and
// the second is 0x01. 16384 is 128 * 128 and is the first to need three bytes. The last text has
// three characters but five bytes, so its prefix is 5.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextEncodingTest,
    testing::Values(TextCase{"abc", "abc", {0x03, 0x61, 0x62, 0x63}}, TextCase{"empty", "", {0x00}},
                    TextCase{"bytes127", std::string(127, 'a'), Concat({{0x7F}, Filled(127, 'a')})},
                    TextCase{"bytes128", std::string(128, 'a'), Concat({{0x80, 0x01}, Filled(128, 'a')})},
                    TextCase{"bytes200", std::string(200, 'z'), Concat({{0xC8, 0x01}, Filled(200, 'z')})},
                    TextCase{"bytes16384", std::string(16384, 'q'), Concat({{0x80, 0x80, 0x01}, Filled(16384, 'q')})},
                    // Two-byte characters: the prefix counts bytes, not characters.
                    TextCase{"utf8", "\xC3\xA9t\xC3\xA9", {0x05, 0xC3, 0xA9, 0x74, 0xC3, 0xA9}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Writes one value of each supported kind in a row. A padding byte anywhere would shift the bytes
// that follow and fail the comparison.
TEST(QVBinaryFormatTest, NumbersAreLittleEndianWithoutPadding) {
  QVBinaryWriter writer;
  writer.Write(std::int32_t{-2});
  // The eight bytes all differ, so any wrong order shows.
  writer.Write(std::int64_t{0x0102030405060708});
  // Read as a signed number this would be -2, so it also checks that the value stays unsigned.
  writer.Write(std::uint64_t{0xFFFFFFFFFFFFFFFE});
  writer.Write(1.0f);
  writer.Write(true);
  writer.Write(false);
  writer.Write(std::int8_t{-1});
  writer.Write(platform::Vector3{1.0f, -2.0f, 0.5f});
  const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF,                          // int32 -2
                          0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // int64
                          0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // uint64
                          0x00, 0x00, 0x80, 0x3F,                          // float 1
                          0x01, 0x00,                                      // bools
                          0xFF,                                            // int8 -1
                          0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F};
  ASSERT_EQ(writer.Bytes(), expected);

  QVBinaryReader reader(expected);
  EXPECT_EQ(reader.Read<std::int32_t>(), -2);
  EXPECT_EQ(reader.Read<std::int64_t>(), 0x0102030405060708);
  EXPECT_EQ(reader.Read<std::uint64_t>(), 0xFFFFFFFFFFFFFFFEu);
  EXPECT_EQ(reader.Read<float>(), 1.0f);
  EXPECT_TRUE(reader.Read<bool>());
  EXPECT_FALSE(reader.Read<bool>());
  // Read as a raw byte because the reader has no reading for int8, although the writer can write
  // one. That is why the result is 0xFF and not -1.
  EXPECT_EQ(reader.ReadByte(), 0xFF);
  const platform::Vector3 v = reader.Read<platform::Vector3>();
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 0.5f);
  EXPECT_EQ(reader.Remaining(), 0u);
}

// The four values need different checks: -0.0 compares equal to 0.0, so its sign bit is tested,
// and NaN is not equal even to itself, so isnan is used.
TEST(QVBinaryFormatTest, FloatsKeepTheirBitsIncludingNanAndInfinity) {
  const float values[] = {std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::quiet_NaN()};
  QVBinaryWriter writer;
  for (float value : values) writer.Write(value);
  QVBinaryReader reader(writer.Bytes());
  EXPECT_EQ(reader.Read<float>(), values[0]);
  EXPECT_TRUE(std::signbit(reader.Read<float>()));
  EXPECT_EQ(reader.Read<float>(), values[2]);
  EXPECT_TRUE(std::isnan(reader.Read<float>()));
}

// The writer stores true as 1, but the reader must accept 2 and 255 as well.
TEST(QVBinaryFormatTest, AnyNonzeroBoolByteIsTrue) {
  QVBinaryReader reader(Bytes{0x02, 0xFF, 0x00});
  EXPECT_TRUE(reader.Read<bool>());
  EXPECT_TRUE(reader.Read<bool>());
  EXPECT_FALSE(reader.Read<bool>());
}

TEST(QVBinaryFormatTest, ReadListIgnoresItsFirstByteWhateverItHolds) {
  for (std::uint8_t marker : {std::uint8_t{0x00}, std::uint8_t{0x7A}, std::uint8_t{0xFF}}) {
    SCOPED_TRACE(static_cast<int>(marker));
    // After the marker come the count 2 and two int32 values, 7 and 0xFFFFFFF6, which is -10.
    QVBinaryReader reader(Bytes{marker, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xF6, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(reader.ReadList<std::int32_t>(), (std::vector<std::int32_t>{7, -10}));
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(QVBinaryFormatTest, TextListWrittenInTheListFormReadsBack) {
  const std::vector<std::string> texts = {"one", "", std::string(300, 'w')};
  QVBinaryWriter writer;
  writer.Write(texts);
  // The parts are the marker (1), the count (4), "one" with its prefix (4), the empty text (1),
  // and 300 characters with a two-byte prefix: 312 bytes in all.
  ASSERT_EQ(writer.Bytes().size(), 1u + 4u + 4u + 1u + 2u + 300u);
  EXPECT_EQ(writer.Bytes()[0], 0x00);
  QVBinaryReader reader(writer.Bytes());
  EXPECT_EQ(reader.ReadList<std::string>(), texts);
}

TEST(QVBinaryFormatTest, KindsWithoutAReadingFailWithTheirName) {
  struct Case {
    const char* name;
    // A plain function pointer, which works because the lambdas in the table capture nothing.
    std::string (*read)(QVBinaryReader&);
  };
  const Case cases[] = {
      {"Double", [](QVBinaryReader& r) { return std::to_string(r.Read<double>()); }},
      {"SByte", [](QVBinaryReader& r) { return std::to_string(r.Read<std::int8_t>()); }},
      {"UInt32", [](QVBinaryReader& r) { return std::to_string(r.Read<std::uint32_t>()); }},
      {"Int16", [](QVBinaryReader& r) { return std::to_string(r.Read<std::int16_t>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sixteen bytes are enough for each of the four kinds, so the failure cannot come from running
    // out of input.
    QVBinaryReader reader(Bytes(16, 0));
    try {
      c.read(reader);
      // Records the failure without leaving the test, so the remaining kinds are still tried.
      ADD_FAILURE() << "read succeeded";
    } catch (const QVBinaryException& error) {
      EXPECT_EQ(error.Code(), QVBinaryErrorCode::UnsupportedType);
      EXPECT_EQ(std::string(error.what()), std::string("Cannot read type ") + c.name + ". It's not yet implemented.");
    }
    EXPECT_EQ(reader.Position(), 0u);
  }
}

// Malformed input: each read fails with its code and leaves the position where it was.
struct MalformedCase {
  const char* name;
  Bytes bytes;
  QVBinaryErrorCode code;
  // The read to attempt. Its result is dropped, since only the exception and the position matter.
  void (*read)(QVBinaryReader&);
};

class MalformedInputTest : public testing::TestWithParam<MalformedCase> {};

// The position has to be back at 0 even if the reader had already gone through a prefix, a count
// or some elements before it met the fault.
TEST_P(MalformedInputTest, FailsWithItsCodeAndConsumesNothing) {
  const MalformedCase& c = GetParam();
  QVBinaryReader reader(c.bytes);
  try {
    c.read(reader);
    FAIL() << "read succeeded";
  } catch (const QVBinaryException& error) {
    EXPECT_EQ(error.Code(), c.code) << error.what();
    EXPECT_FALSE(std::string(error.what()).empty());
  }
  EXPECT_EQ(reader.Position(), 0u);
  EXPECT_EQ(reader.Remaining(), c.bytes.size());
}

void ReadText(QVBinaryReader& r) {
  (void)r.Read<std::string>();
}
void ReadTexts(QVBinaryReader& r) {
  (void)r.ReadList<std::string>();
}
void ReadInts(QVBinaryReader& r) {
  (void)r.ReadList<std::int32_t>();
}

// FF FF FF FF 07 decodes to 0x7FFFFFFF, far more than the one byte left. With 0F as the last byte,
// bit 31 is set too and the length becomes -1. A fifth byte of 0x10 would set bit 32, and a fifth
// byte with its top bit set asks for a sixth; both are bad prefixes. In the cut list the first
// text is read in full, then the second claims 5 bytes with 1 left, and the whole list is undone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInputTest,
    testing::Values(
        MalformedCase{
            "EmptyInt32", {}, QVBinaryErrorCode::EndOfStream, [](QVBinaryReader& r) { (void)r.Read<std::int32_t>(); }},
        MalformedCase{"ShortInt64",
                      {1, 2, 3, 4, 5, 6, 7},
                      QVBinaryErrorCode::EndOfStream,
                      [](QVBinaryReader& r) { (void)r.Read<std::int64_t>(); }},
        MalformedCase{"ShortVector", Bytes(11, 0), QVBinaryErrorCode::EndOfStream,
                      [](QVBinaryReader& r) { (void)r.Read<platform::Vector3>(); }},
        MalformedCase{"EmptyText", {}, QVBinaryErrorCode::EndOfStream, ReadText},
        MalformedCase{"PrefixEndsEarly", {0x80, 0x80}, QVBinaryErrorCode::EndOfStream, ReadText},
        MalformedCase{"TextShorterThanItsLength", {0x05, 'a', 'b'}, QVBinaryErrorCode::LengthTooLarge, ReadText},
        MalformedCase{
            "LengthNearTwoGigabytes", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}, QVBinaryErrorCode::LengthTooLarge, ReadText},
        MalformedCase{
            "NegativeLength", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}, QVBinaryErrorCode::NegativeLength, ReadText},
        MalformedCase{
            "SixBytePrefix", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, QVBinaryErrorCode::BadLengthPrefix, ReadText},
        MalformedCase{
            "FifthByteOver32Bits", {0x80, 0x80, 0x80, 0x80, 0x10}, QVBinaryErrorCode::BadLengthPrefix, ReadText},
        MalformedCase{
            "HugeListCount", {0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, QVBinaryErrorCode::LengthTooLarge, ReadInts},
        MalformedCase{
            "HugeTextListCount", {0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}, QVBinaryErrorCode::LengthTooLarge, ReadTexts},
        MalformedCase{"NegativeListCount", {0x00, 0xFF, 0xFF, 0xFF, 0xFF}, QVBinaryErrorCode::NegativeLength, ReadInts},
        MalformedCase{"ListElementCut",
                      {0x00, 0x02, 0, 0, 0, 0x01, 'a', 0x05, 'b'},
                      QVBinaryErrorCode::LengthTooLarge,
                      ReadTexts},
        MalformedCase{"ListMarkerOnly", {0x00}, QVBinaryErrorCode::EndOfStream, ReadInts}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(QVBinaryFormatTest, RecordCountsAreBoundedByTheirSmallestElement) {
  // 3 elements of at least 4 bytes need 12 bytes; 11 are left.
  const Bytes bytes = Concat({{0x03, 0x00, 0x00, 0x00}, Bytes(11, 0)});
  QVBinaryReader reader(bytes);
  EXPECT_THROW((void)reader.ReadCount(4), QVBinaryException);
  EXPECT_EQ(reader.Position(), 0u);
  // The failed call consumed nothing, so the same count can be read again: 3 elements of 3 bytes
  // need 9, and 11 are left.
  EXPECT_EQ(reader.ReadCount(3), 3);
}

// Bad bytes do not fail the read; U+FFFD takes their place. The table fixes how many are put in: a
// character that breaks off, such as E2 82, gives one, while bytes that cannot begin or continue a
// valid character give one each.
TEST(QVBinaryFormatTest, InvalidUtf8IsReadWithReplacementCharacters) {
  struct Case {
    Bytes utf8;
    std::string text;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {{'a', 0xFF, 'b'}, "a" + r + "b"},
      {{0xC3}, r},                                     // cut two-byte character
      {{0xE2, 0x82, 'x'}, r + "x"},                    // one replacement for the maximal bad part
      {{0xED, 0xA0, 0x80}, r + r + r},                 // a surrogate is no character
      {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},  // a four-byte character is kept
      {{0xC0, 0xAF}, r + r},                           // overlong form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One byte is enough for the prefix because the samples are far shorter than 128 bytes.
    Bytes bytes = {static_cast<std::uint8_t>(c.utf8.size())};
    bytes.insert(bytes.end(), c.utf8.begin(), c.utf8.end());
    QVBinaryReader reader(bytes);
    EXPECT_EQ(reader.Read<std::string>(), c.text);
  }
}

TEST(QVBinaryFormatTest, NoneTextCannotBeWritten) {
  QVBinaryWriter writer;
  const char* none = nullptr;
  try {
    writer.Write(none);
    FAIL() << "write succeeded";
  } catch (const QVBinaryException& error) {
    EXPECT_EQ(error.Code(), QVBinaryErrorCode::NullText);
  }
  EXPECT_THROW(writer.Write(std::optional<std::string>()), QVBinaryException);
  // The refusal has to come before anything is written, or a stray prefix would be left in the
  // output.
  EXPECT_TRUE(writer.Bytes().empty());
}

// After Dispose, both sides answer with an exception. The reader still had four unread bytes, so
// its failure is due to being closed and not to the end of the input.
TEST(QVBinaryFormatTest, DisposedReaderAndWriterRefuseFurtherUse) {
  QVBinaryReader reader(Bytes{1, 0, 0, 0});
  reader.Dispose();
  EXPECT_FALSE(reader.IsOpen());
  try {
    (void)reader.Read<std::int32_t>();
    FAIL() << "read succeeded";
  } catch (const QVBinaryException& error) {
    EXPECT_EQ(error.Code(), QVBinaryErrorCode::NotOpen);
  }
  QVBinaryWriter writer;
  EXPECT_TRUE(writer.Dispose().Ok());
  EXPECT_THROW(writer.Write(std::int32_t{1}), QVBinaryException);
}

TEST(QVBinaryFormatTest, FileWriterCreatesTheFileAndTheReaderOpensIt) {
  const std::filesystem::path folder = testing_support::UniqueTempPath("binary-records");
  // Creates the folder first, since the writer is then asked for a file inside it.
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "legacy.bin";
  {
    // The writer lives in its own block and is disposed at the end of it, so the file is finished
    // before the reader opens it.
    QVBinaryResult<QVBinaryWriter> writer = QVBinaryWriter::Create(path);
    ASSERT_TRUE(writer.Ok()) << writer.Error().message;
    EXPECT_TRUE(std::filesystem::exists(path));
    writer.Value().Write(std::int32_t{42});
    writer.Value().Write("saved");
    ASSERT_TRUE(writer.Value().Save(true).Ok());
    ASSERT_TRUE(writer.Value().Dispose().Ok());
  }
  QVBinaryResult<QVBinaryReader> reader = QVBinaryReader::Open(path);
  ASSERT_TRUE(reader.Ok()) << reader.Error().message;
  EXPECT_EQ(reader.Value().Read<std::int32_t>(), 42);
  EXPECT_EQ(reader.Value().Read<std::string>(), "saved");

  // A missing file is reported through the result and not by an exception, so callers have to
  // check Ok() before they take the value.
  const QVBinaryResult<QVBinaryReader> missing = QVBinaryReader::Open(folder / "absent.bin");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().code, QVBinaryErrorCode::FileError);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ashvale
