/*
 * Pins down how a QVSyncObject, a map that keeps its keys in insertion order, turns into compact
 * JSON text and comes back from it. The first tests cover text: float forms, integer limits,
 * escapes, and how broken input is refused as a whole or confined to one member. The later ones
 * work on parsed objects: converting and strict reads, copies against shared nested maps, patches,
 * path insertion and list helpers. Many cases go through WriteToJson and parse the result again,
 * because a value's kind can change on that trip. Expected errors are checked through a
 * LogCapture, which has to exist before the call that logs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "save/ISyncObject.h"
#include "save/QVSyncJson.h"
#include "save/QVSyncObject.h"
#include "save/QVSyncUtils.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// Uses ReadFromJson on a default-built object, so a refused text comes back as an empty object
// that can be checked in one expression.
QVSyncObject Parse(std::string_view json) {
  QVSyncObject object;
  object.ReadFromJson(json);
  return object;
}

TEST(QVSyncObjectTest, ExampleRecordIsWrittenExactlyAndReadBackByteForByte) {
  constexpr std::string_view kText = R"({"0":3,"1":3.14159,"2":true,"3":{"0":345,"1":7.89,"2":true}})";
  // The nested object is filled before it is stored, because SetValue copies the first level of an
  // object and later changes to this variable would not reach the parent.
  QVSyncObject nested;
  nested.SetValue(0, 345);
  nested.SetValue(1, 7.89f);
  nested.SetValue(2, true);
  QVSyncObject object;
  object.SetValue(0, 3);
  object.SetValue(1, 3.14159f);
  object.SetValue(2, true);
  object.SetValue(3, nested);
  EXPECT_EQ(object.WriteToJson(), kText);
  EXPECT_EQ(object.ToString(), kText);

  // Capturing starts here so that the empty error list at the end speaks for the parsing and
  // reading below.
  LogCapture log;
  const QVSyncObject back(kText);
  EXPECT_EQ(back.WriteToJson(), kText);
  EXPECT_TRUE(back.GetValue(0).IsInt());
  EXPECT_TRUE(back.GetValue(1).IsFloat());
  // Exact equality is intended: the written digits are chosen so that they parse to the very same
  // float, so a tolerance would hide a lost bit.
  EXPECT_EQ(back.GetValue<float>(1), 3.14159f);
  EXPECT_EQ(back.GetSyncObject(3).GetInt(0), 345);
  EXPECT_EQ(back, object);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(QVSyncObjectTest, EmptyObjectIsTwoBracesAndReadsBackEmpty) {
  EXPECT_EQ(QVSyncObject().WriteToJson(), "{}");
  const QVSyncObject back("{}");
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_EQ(back.GetCount(), 0);
}

// A float's written text, and what that text reads back as: a float when it has a point, else the
// integer the text names, or 0 when it is not a plain integer (exponent forms).
struct FloatCase {
  float value;
  const char* text;
  // Selects which checks run for the row. When it is true, readsAsInt is not looked at.
  bool readsAsFloat;
  std::int32_t readsAsInt;
};

// The point in the text alone decides the kind on the way back, so some values change. 1e7f is
// written as 1E+07, which has no point and is no plain integer, so it returns as integer 0. 1e-45f
// is written as 1.401298E-45, which has a point and survives.
TEST(QVSyncObjectTest, FloatsAreWrittenInRoundTripFormAndReadBackByTheirText) {
  const FloatCase cases[] = {
      {0.1f, "0.1", true, 0},
      {3.14159f, "3.14159", true, 0},
      {-2.5f, "-2.5", true, 0},
      {123456.7f, "123456.7", true, 0},
      {1.0f / 3.0f, "0.333333343", true, 0},  // 7 digits do not read back the same: 9
      {2.7182818f, "2.71828175", true, 0},
      {0.1234567891f, "0.123456791", true, 0},
      {3.4028235e38f, "3.40282347E+38", true, 0},
      {0.0001f, "0.0001", true, 0},
      {3.0f, "3", false, 3},
      {100.0f, "100", false, 100},
      {16777216.0f, "16777216", false, 16777216},  // 1.677722E+07 would not read back: 9 digits
      {1234567.0f, "1234567", false, 1234567},
      {-0.0f, "-0", false, 0},
      {0.00001f, "1E-05", false, 0},
      {1e7f, "1E+07", false, 0},
      {1e-10f, "1E-10", false, 0},
      {1e-45f, "1.401298E-45", true, 0},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    QVSyncObject object;
    object.SetValue(0, c.value);
    const std::string json = object.WriteToJson();
    EXPECT_EQ(json, std::string("{\"0\":") + c.text + "}");
    const QVSyncObject back(json);
    if (c.readsAsFloat) {
      ASSERT_TRUE(back.GetValue(0).IsFloat());
      EXPECT_EQ(back.GetValue(0).Float(), c.value);
    } else {
      ASSERT_TRUE(back.GetValue(0).IsInt());
      EXPECT_EQ(back.GetValue(0).Int(), c.readsAsInt);
      // GetFloat converts the integer, so a caller that stored 3.0f still gets 3.0f although the
      // stored kind is now an integer. For the exponent forms it gets 0.
      EXPECT_EQ(back.GetFloat(0), static_cast<float>(c.readsAsInt));
    }
  }
}

// NaN and Infinity are unknown tokens and become None. -Infinity starts with a minus sign, so it
// is taken as a number, has no point and is no integer, and ends up as integer 0. Member 3 still
// reads, so the odd tokens cost no more than their own members.
TEST(QVSyncObjectTest, SpecialFloatsAreWrittenByNameButDoNotReadBackAsNumbers) {
  QVSyncObject object;
  object.SetValue(0, std::numeric_limits<float>::quiet_NaN());
  object.SetValue(1, std::numeric_limits<float>::infinity());
  object.SetValue(2, -std::numeric_limits<float>::infinity());
  object.SetValue(3, 0.5);  // a double is narrowed to a float
  const std::string json = object.WriteToJson();
  EXPECT_EQ(json, R"({"0":NaN,"1":Infinity,"2":-Infinity,"3":0.5})");
  const QVSyncObject back(json);
  EXPECT_EQ(back.GetCount(), 4);
  EXPECT_TRUE(back.GetValue(0).IsNone());
  EXPECT_TRUE(back.GetValue(1).IsNone());
  ASSERT_TRUE(back.GetValue(2).IsInt());
  EXPECT_EQ(back.GetValue(2).Int(), 0);
  EXPECT_TRUE(back.GetValue(3).IsFloat());
}

// An integer beyond 32 bits becomes 0 and is neither clamped nor wrapped: 2147483647 is kept and
// 2147483648 is lost. Trailing letters spoil the whole number, so 12abc gives 0 and not 12. A
// point makes the result a float even on failure, as with 1.5x.
TEST(QVSyncObjectTest, NumbersWithoutAPointAre32BitIntegersOrZero) {
  struct Case {
    const char* number;
    // Held as a QVSyncValue so that one table can expect integers and floats alike.
    QVSyncValue expected;
  };
  const Case cases[] = {
      {"2147483647", QVSyncValue(2147483647)},
      {"-2147483648", QVSyncValue(std::numeric_limits<std::int32_t>::min())},
      {"2147483648", QVSyncValue(0)},
      {"5000000000", QVSyncValue(0)},
      {"007", QVSyncValue(7)},
      {"12abc", QVSyncValue(0)},
      {"-", QVSyncValue(0)},
      {"1.5e3", QVSyncValue(1500.0f)},
      {"1.5x", QVSyncValue(0.0f)},
      {"-.5", QVSyncValue(-0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const QVSyncObject back(std::string("{\"0\":") + c.number + "}");
    EXPECT_EQ(back.GetValue(0), c.expected);
  }
}

// The second "a" replaces the value in the slot the first one made. A reader that appended it
// would write "b" first, or write "a" twice.
TEST(QVSyncObjectTest, RepeatedMemberKeepsItsFirstPositionAndLastValue) {
  const QVSyncObject back(R"({"a":1,"b":2,"a":{"x":true}})");
  EXPECT_EQ(back.GetKeys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(back.WriteToJson(), R"({"a":{"x":true},"b":2})");
}

// Order is that of first insertion, not numeric: 5 is written before 0. Replacing the integer
// under 5 with a text changes the kind but not the place. Clear forgets the places too, so 0 leads
// afterwards.
TEST(QVSyncObjectTest, SettingAnExistingKeyKeepsItsPlaceAndClearStartsANewOrder) {
  QVSyncObject object;
  object.SetValue(5, 1);
  object.SetValue("name", "x");
  object.SetValue(0, false);
  object.SetValue(5, "again");
  EXPECT_EQ(object.WriteToJson(), R"({"5":"again","name":"x","0":false})");
  object.Clear();
  object.SetValue(0, 1);
  object.SetValue(5, 2);
  EXPECT_EQ(object.WriteToJson(), R"({"0":1,"5":2})");
}

// Fills 25 by 20 cells, 500 keys, so that lookup is tried at a size where a mistake in finding
// keys would show.
TEST(QVSyncObjectTest, LargeObjectsFindEveryKeyWhateverTheirOrder) {
  const auto cellKey = [](int x, int y) { return std::to_string(x) + "_" + std::to_string(y); };
  QVSyncObject object;
  // Both loops count down, so insertion order differs from the order of the lookups below. The
  // value x * 100 + y is unique to its cell because y stays under 100: cell 7_3 first holds 703.
  for (int x = 24; x >= 0; --x)
    for (int y = 19; y >= 0; --y) object.SetValue(cellKey(x, y), x * 100 + y);
  object.SetValue("7_3", -1);  // replaced in place, not appended
  EXPECT_EQ(object.GetCount(), 500);
  EXPECT_EQ(object.GetKeys().front(), "24_19");
  for (int x = 0; x < 25; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_EQ(object.GetInt(cellKey(x, y)), x == 7 && y == 3 ? -1 : x * 100 + y);
  const QVSyncObject back(object.WriteToJson());
  EXPECT_EQ(back.GetKeys(), object.GetKeys());
  EXPECT_EQ(back.GetInt("7_3"), -1);
  // One column past the grid, to show that a key that was not stored is not mistaken for a
  // neighbour.
  EXPECT_FALSE(back.ContainsKey("25_0"));
}

TEST(QVSyncObjectTest, TextsEscapeEveryUnitOutsidePrintableAsciiInLowercaseHex) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"\xC3\xA9\n", R"("\u00e9\n")"},
      {"say \"hi\" \\ a/b", R"("say \"hi\" \\ a/b")"},
      {std::string("\b\t\f\r\x01\x0b\x7f", 7), R"("\b\t\f\r\u0001\u000b\u007f")"},
      {"\xE9\xBE\x99", R"("\u9f99")"},            // a Chinese character
      {"\xF0\x9F\x90\x89", R"("\ud83d\udc09")"},  // a surrogate pair, each half escaped
      {"bad \xFF byte", R"("bad \ufffd byte")"},  // malformed UTF-8 as the replacement unit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    QVSyncObject object;
    object.SetValue(0, c.text);
    const std::string json = object.WriteToJson();
    EXPECT_EQ(json, std::string(R"({"0":)") + c.json + "}");
    // The malformed byte has already been replaced by U+FFFD in the written text, so that row
    // cannot return its original and is left out of the comparison.
    if (c.text.find('\xFF') == std::string::npos) EXPECT_EQ(QVSyncObject(json).GetString(0), c.text);
  }
}

// The reader accepts more than the writer produces: uppercase hex digits, an escaped slash and
// unescaped UTF-8 bytes.
TEST(QVSyncObjectTest, ReadingUnderstandsEveryEscapeAndKeepsRawUtf8) {
  // Three adjacent literals form one text. A raw literal does not interpret \x, so the two bytes
  // of the accented letter come from an ordinary literal in the middle.
  const QVSyncObject back(R"({"0":"\/\u00C9\u00e9\ud83d\udc09","1":"caf)"
                          "\xC3\xA9"
                          R"(","2":"\ud83d."})");
  EXPECT_EQ(back.GetString(0), "/\xC3\x89\xC3\xA9\xF0\x9F\x90\x89");
  EXPECT_EQ(back.GetString(1), "caf\xC3\xA9");
  EXPECT_EQ(back.GetString(2), "\xEF\xBF\xBD.");  // a lone surrogate half
}

// Here the fault lies in the outermost object, so nothing of the text is kept, not even members
// that were read before it.
TEST(QVSyncObjectTest, TextThatHoldsNoObjectLeavesAnEmptyObjectAndOneErrorLineWithoutItsContent) {
  const char* cases[] = {
      "",
      "[1,2]",
      "42",
      R"("text")",
      "not json",
      R"({"token":"secret-abc123")",          // ends inside the object
      R"({"token":"secret-abc123)",           // unterminated string
      R"({"token" "secret-abc123"})",         // missing colon
      R"({token:"secret-abc123"})",           // unknown token where a member name is due
      R"({"token":"\u12G4 secret-abc123"})",  // bad escape
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    LogCapture log;
    QVSyncObject object;
    // A member is put in first, so that the empty result proves a failed read discards earlier
    // content instead of leaving old data in place.
    object.SetValue(0, 1);
    object.ReadFromJson(text);
    EXPECT_TRUE(object.IsEmpty());
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start position 0 can match just at the beginning, which makes this a prefix
    // check. The reason that follows the prefix may vary.
    EXPECT_EQ(errors[0].rfind("[QVSyncObject] Failed to read from json: ", 0), 0u) << errors[0];
    // The log line may describe the failure but must not quote the input, since saved data can
    // hold private values.
    EXPECT_EQ(errors[0].find("secret"), std::string::npos) << errors[0];
  }
}

// The counterpart of the test above: a fault inside a member's value costs that member alone. The
// reader skips to the end of the broken value and carries on with the next name.
TEST(QVSyncObjectTest, BrokenPartsInsideAnObjectReadAsNone) {
  LogCapture log;
  // Member 6 hides a closing brace inside a quoted text, so skipping has to respect strings, or
  // member 4 would be missed. Member 4 has no value at all before the final brace, and the word
  // after that brace is ignored.
  const QVSyncObject back(
      R"({"0":[1,"a",{"x":1}],"1":[1,bogus,[2]],"2":oops,"3":{"a":1},"5":{"a" 1},"6":{1:"}"},"4":}  trailing)");
  EXPECT_TRUE(log.Errors().empty());
  ASSERT_TRUE(back.GetValue(0).IsList());
  EXPECT_EQ(back.GetValue(0).List()->size(), 3u);
  EXPECT_TRUE(back.GetValue(1).IsNone());  // an unknown token inside an array
  EXPECT_TRUE(back.GetValue(2).IsNone());  // an unknown token as a member's value
  EXPECT_EQ(back.GetSyncObject(3).GetInt("a"), 1);
  EXPECT_TRUE(back.GetValue(5).IsNone());  // a missing colon
  EXPECT_TRUE(back.GetValue(6).IsNone());  // an unknown token where a member name is due
  EXPECT_TRUE(back.ContainsKey(4));
  EXPECT_TRUE(back.GetValue(4).IsNone());
  // None is written as null and the keys keep their places, so a broken member stays visible as
  // present but without a value.
  EXPECT_EQ(back.WriteToJson(), R"({"0":[1,"a",{"x":1}],"1":null,"2":null,"3":{"a":1},"5":null,"6":null,"4":null})");
}

// With 100000 nested arrays, a reader that called itself once per bracket with no limit could
// exhaust the stack. Unlike a broken member, excess depth refuses the whole text, so the result is
// empty and not an object with member 0 as None.
TEST(QVSyncObjectTest, NestingBeyondTheLimitIsRefusedWithoutOverflowingTheStack) {
  LogCapture log;
  const std::string deep = "{\"0\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_TRUE(Parse(deep).IsEmpty());
  EXPECT_EQ(log.Count("[QVSyncObject] Failed to read from json: "), 1);
}

// Floats round half to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Blanks
// around a number in a text are accepted. A missing key and a null both give 0, so 0 does not
// prove that a value was stored.
TEST(QVSyncObjectTest, GetIntConvertsEachKindOrFails) {
  const QVSyncObject object(
      R"({"f1":2.5,"f2":3.5,"f3":-2.5,"t":"12","tb":" -7 ","b":true,"n":null,"bad":"abc","big":"99999999999",)"
      R"("bigf":3000000000.0,"o":{},"l":[1]})");
  EXPECT_EQ(object.GetInt("missing"), 0);
  EXPECT_EQ(object.GetInt("f1"), 2);
  EXPECT_EQ(object.GetInt("f2"), 4);
  EXPECT_EQ(object.GetInt("f3"), -2);
  EXPECT_EQ(object.GetInt("t"), 12);
  EXPECT_EQ(object.GetInt("tb"), -7);
  EXPECT_EQ(object.GetInt("b"), 1);
  EXPECT_EQ(object.GetInt("n"), 0);
  // Checks the error's kind as well as the throw itself, because callers can tell a malformed text
  // from one that is merely too large. Returning normally is recorded as a failure.
  const auto failsWith = [&](const char* key, QVSyncReadErrorKind kind) {
    SCOPED_TRACE(key);
    try {
      (void)object.GetInt(key);
      ADD_FAILURE() << "no error";
    } catch (const QVSyncReadError& error) {
      EXPECT_EQ(error.Kind(), kind);
      EXPECT_EQ(error.Key(), key) << "the error names the key whose value failed";
    }
  };
  failsWith("bad", QVSyncReadErrorKind::Format);
  failsWith("big", QVSyncReadErrorKind::Overflow);
  // A bare number with a point is stored as a float, and 3000000000 exceeds 2147483647, so the
  // overflow shows up when GetInt converts it and not while parsing.
  failsWith("bigf", QVSyncReadErrorKind::Overflow);
  failsWith("o", QVSyncReadErrorKind::InvalidCast);
  failsWith("l", QVSyncReadErrorKind::InvalidCast);
  EXPECT_THROW((void)object.GetFloat("bad"), QVSyncReadError);
  EXPECT_EQ(object.GetFloat("t"), 12.0f);
  EXPECT_EQ(object.GetFloat("b"), 1.0f);
}

// GetLong parses the value's text and gives 0 where GetInt would convert or throw. 5.5 gives 0
// instead of a rounded number, 7.0 has the text 7 and gives 7, and true has the text True and
// gives 0.
TEST(QVSyncObjectTest, LongsAndStringsReadTheValueText) {
  const QVSyncObject object(R"({"big":"5000000000","i":7,"f":5.5,"w":7.0,"neg":"-5","b":true,"n":null})");
  // The number is kept as a text in the JSON because a bare 5000000000 does not fit 32 bits and
  // would already have been read as 0.
  EXPECT_EQ(object.GetLong("big"), 5000000000LL);
  EXPECT_EQ(object.GetLong("i"), 7);
  EXPECT_EQ(object.GetLong("f"), 0);
  EXPECT_EQ(object.GetLong("w"), 7);
  EXPECT_EQ(object.GetLong("b"), 0);
  EXPECT_EQ(object.GetLong("missing"), 0);
  EXPECT_EQ(object.GetLong("neg"), -5);
  // A negative text gives 0 and does not wrap round to a huge unsigned number.
  EXPECT_EQ(object.GetULong("neg"), 0u);
  EXPECT_EQ(object.GetULong("big"), 5000000000ULL);
  EXPECT_EQ(object.GetString("b"), "True");
  EXPECT_EQ(object.GetString("f"), "5.5");
  EXPECT_EQ(object.GetString("i"), "7");
  // Null and a missing key look the same here; ContainsKey is what tells them apart.
  EXPECT_EQ(object.GetString("n"), std::nullopt);
  EXPECT_EQ(object.GetString("missing"), std::nullopt);
}

// Records what the error reporting sends out. A message is stored for each report, but keys just
// when some are passed, so tests check both sizes before they pair entries by index.
class QVSyncBoolTest : public testing::Test {
 protected:
  void SetUp() override {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      reports.push_back(message);
      if (keys) reportKeys.push_back(*keys);
    };
    errorBackend.emplace(backend);
  }

  std::vector<std::string> reports;
  std::vector<ErrorKeys> reportKeys;
  // Declared last and so destroyed first, before the vectors that its callbacks push into.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// Case and surrounding blanks do not matter, and a missing key is a quiet false. The integer 1 is
// not accepted as true, although GetInt turns true into 1.
TEST_F(QVSyncBoolTest, TextsInAnyCaseReadAndOtherValuesReportAndGiveFalse) {
  const QVSyncObject object(R"({"t":"TRUE","f":" false ","i":1,"s":"yes","token":"secret-abc123"})");
  EXPECT_TRUE(object.GetBool("t"));
  EXPECT_FALSE(object.GetBool("f"));
  EXPECT_FALSE(object.GetBool("missing"));
  EXPECT_TRUE(reports.empty());
  LogCapture log;
  EXPECT_FALSE(object.GetBool("i"));
  EXPECT_FALSE(object.GetBool("s"));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "QVSyncBoolInvalid -- Invalid boolean cast. Saved data might be corrupted.");
  ASSERT_EQ(reportKeys.size(), 2u);
  // The value starts with the kind of the offending member, followed by the text of the whole
  // object. It therefore opens with "t" although "i" was read, and other members' texts must be
  // kept out of it.
  const std::string shown = reportKeys[0].at("qvsync_bool");
  EXPECT_EQ(shown.rfind("Int32: {\"t\":", 0), 0u) << shown;
  EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
  EXPECT_EQ(reportKeys[1].at("qvsync_bool").rfind("String: ", 0), 0u);
  EXPECT_EQ(log.Count("Invalid boolean cast. Saved data might be corrupted."), 2);
}

TEST_F(QVSyncBoolTest, TheReportedObjectTextIsCutTo255Characters) {
  QVSyncObject object;
  // As JSON these hundred members take 780 characters, well past the cut. The integer under "x"
  // then triggers the report.
  for (int i = 0; i < 100; ++i) object.SetValue(i, i);
  object.SetValue("x", 2);
  (void)object.GetBool("x");
  ASSERT_EQ(reportKeys.size(), 1u);
  // The limit applies to the object's text alone, so the kind prefix of 7 characters comes on top
  // and the total is 262.
  EXPECT_EQ(reportKeys[0].at("qvsync_bool").size(), std::string("Int32: ").size() + 255);
}

// GetValue with a type does no conversion, unlike GetInt and GetFloat: the float 2.0 is refused as
// an integer even though it is whole. A missing key still gives the type's default, and a null
// needs an optional type.
TEST(QVSyncObjectTest, TypedValuesMustBeOfTheirKind) {
  const QVSyncObject object(R"({"i":3,"f":2.0,"t":"x","n":null})");
  EXPECT_EQ(object.GetValue<std::int32_t>("i"), 3);
  EXPECT_EQ(object.GetValue<float>("f"), 2.0f);
  EXPECT_EQ(object.GetValue<std::string>("t"), "x");
  EXPECT_EQ(object.GetValue<std::optional<std::string>>("n"), std::nullopt);
  EXPECT_EQ(object.GetValue<std::int32_t>("missing"), 0);
  EXPECT_THROW((void)object.GetValue<std::int32_t>("f"), QVSyncReadError);
  EXPECT_THROW((void)object.GetValue<float>("i"), QVSyncReadError);
  EXPECT_THROW((void)object.GetValue<bool>("t"), QVSyncReadError);
}

// GetSyncObject hands out a copy whose own members can be changed freely. GetSyncObjectReference
// hands out an object on the same map, so writes through it show up in the parent.
TEST(QVSyncObjectTest, NestedReadsCopyAndReferencesShare) {
  QVSyncObject object(R"({"0":{"a":{"b":1}},"1":5,"2":"secret-abc123"})");
  QVSyncObject copy = object.GetSyncObject(0);
  copy.SetValue("a", 2);
  EXPECT_EQ(object.WriteToJson(), R"({"0":{"a":{"b":1}},"1":5,"2":"secret-abc123"})");

  QVSyncObject reference = object.GetSyncObjectReference(0);
  reference.SetValue("c", true);
  EXPECT_EQ(object.GetSyncObject(0).WriteToJson(), R"({"a":{"b":1},"c":true})");

  LogCapture log;
  EXPECT_TRUE(object.GetSyncObject(1).IsEmpty());
  EXPECT_TRUE(object.GetSyncObject(2).IsEmpty());
  // Member 1 is no object, so there is nothing to share. The reference is a fresh empty object,
  // and what is written to it does not replace the 5.
  QVSyncObject detached = object.GetSyncObjectReference(1);
  detached.SetValue(0, 1);
  EXPECT_EQ(object.GetInt(1), 5);
  const auto errors = log.Errors();
  // One line for each of the three failed reads: key 1, key 2, and key 1 again through the
  // reference. A number is quoted, but a text is described by its length alone.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "QVSyncObject tried to get an invalid nested object! key=1 type=Int32 value=5");
  EXPECT_EQ(errors[1],
            "QVSyncObject tried to get an invalid nested object! key=2 type=String value=<text of 13 characters>");
  EXPECT_TRUE(object.GetSyncObject(9).IsEmpty());  // missing: no error
  EXPECT_EQ(log.Errors().size(), 3u);

  QVSyncObject out;
  // Filled first to show that a failed TryGetSyncObject empties the output and does not leave the
  // caller with stale members.
  out.SetValue(0, 1);
  EXPECT_FALSE(object.TryGetSyncObject(9, out));
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_TRUE(object.TryGetSyncObject(0, out));
  // Members "a" and "c"; the second was added through the reference above.
  EXPECT_EQ(out.GetCount(), 2);
}

// Changes to the top level of value after storing it do not reach holder, but a nested map still
// has two owners. Code that needs full separation cannot rely on SetValue for it.
TEST(QVSyncObjectTest, StoringAnObjectCopiesItsFirstLevel) {
  QVSyncObject inner(R"({"x":1})");
  QVSyncObject value;
  value.SetValue(0, 1);
  value.SetValue(1, inner);
  QVSyncObject holder;
  holder.SetValue(0, value);
  value.SetValue(0, 2);
  value.SetValue(2, 3);
  EXPECT_EQ(holder.WriteToJson(), R"({"0":{"0":1,"1":{"x":1}}})");
  value.GetSyncObjectReference(1).SetValue("y", 2);  // maps below the first level are shared
  EXPECT_EQ(holder.WriteToJson(), R"({"0":{"0":1,"1":{"x":1,"y":2}}})");
}

// An empty object in a patch means clear, at exactly the level where it stands: {"3":{"x":{}}}
// empties "x" and leaves "3" holding it. Other objects merge member by member, so patching "1"
// keeps "a", replaces "b" and appends "c". A value that is no object replaces what was there.
TEST(QVSyncObjectTest, PatchMergesNestedObjectsAndAnEmptyPatchClearsAtItsDepth) {
  const std::string base = R"({"0":1,"1":{"a":1,"b":2},"3":{"x":{"y":1}},"4":"keep"})";
  struct Case {
    const char* patch;
    const char* result;
  };
  const Case cases[] = {
      {"{}", "{}"},
      {R"({"3":{}})", R"({"0":1,"1":{"a":1,"b":2},"3":{},"4":"keep"})"},
      {R"({"3":{"x":{}}})", R"({"0":1,"1":{"a":1,"b":2},"3":{"x":{}},"4":"keep"})"},
      {R"({"1":5})", R"({"0":1,"1":5,"3":{"x":{"y":1}},"4":"keep"})"},
      {R"({"1":{"b":3,"c":4},"9":{"n":null}})",
       R"({"0":1,"1":{"a":1,"b":3,"c":4},"3":{"x":{"y":1}},"4":"keep","9":{"n":null}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    QVSyncObject object(base);
    object.ApplyPatch(QVSyncObject(c.patch));
    EXPECT_EQ(object.WriteToJson(), c.result);
  }
  LogCapture log;
  QVSyncObject object(base);
  // The patch brings an object where the base has an integer. Looking for an object to merge into
  // logs one error, and the patch's object then takes the integer's place.
  object.ApplyPatch(QVSyncObject(R"({"0":{"z":1}})"));
  EXPECT_EQ(object.GetSyncObject(0).WriteToJson(), R"({"z":1})");
  EXPECT_EQ(log.Count("QVSyncObject tried to get an invalid nested object! key=0 type=Int32 value=1"), 1);

  QVSyncObject self(base);
  // Source and target are the same map here, so applying the patch must cope with reading what it
  // is writing.
  self.ApplyPatch(self);
  EXPECT_EQ(self.WriteToJson(), base);
}

// The keys are walked from the outermost level inwards. Level 1 exists and keeps its member 7,
// level 2 is created, and 3 receives the value.
TEST(QVSyncObjectTest, PathInsertionCreatesMissingLevelsAndKeepsSiblings) {
  QVSyncObject object(R"({"1":{"7":true}})");
  object.InsertValue(QVSyncValue(5), {1, 2, 3});
  object.InsertValue(QVSyncObject(R"({"q":1})"), {4});
  // An empty path names no place to store to, so the call changes nothing.
  object.InsertValue(QVSyncValue("x"), {});
  EXPECT_EQ(object.WriteToJson(), R"({"1":{"7":true,"2":{"3":5}},"4":{"q":1}})");
}

// GetInts is stricter than GetInt, which reads true as 1. GetStrings throws on a null, where
// GetString would return nullopt.
TEST(QVSyncObjectTest, WholeObjectReads) {
  const QVSyncObject object(R"({"a":1,"b":"2","c":3.0,"d":true})");
  EXPECT_EQ(object.GetStrings(), (std::vector<std::string>{"1", "2", "3", "True"}));
  EXPECT_THROW((void)object.GetInts(), QVSyncReadError);  // "True" is no integer
  EXPECT_EQ(QVSyncObject(R"({"a":1,"b":"2","c":-3})").GetInts(), (std::vector<std::int32_t>{1, 2, -3}));
  try {
    (void)QVSyncObject(R"({"a":1,"b":null})").GetStrings();
    ADD_FAILURE() << "no error";
  } catch (const QVSyncReadError& error) {
    EXPECT_EQ(error.Kind(), QVSyncReadErrorKind::NullReference);
  }
  LogCapture log;
  // Member 1 is skipped with one error, while the empty object under 2 is kept. List positions
  // therefore do not match the keys: list[1] comes from key 2.
  const auto list = QVSyncObject(R"({"0":{"a":1},"1":2,"2":{}})").GetUnorderedList<QVSyncObject>();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].GetInt("a"), 1);
  EXPECT_TRUE(list[1].IsEmpty());
  EXPECT_EQ(log.Count("QVSyncObject tried to get an invalid nested object!"), 1);
}

// Minimal element type for SerializeSyncObjectList: Export gives the object that represents it, so
// {7} becomes {"0":7}.
struct SmallRecord {
  int value = 0;
  QVSyncObject Export() const {
    QVSyncObject data;
    data.SetValue(0, value);
    return data;
  }
};

TEST(QVSyncUtilsTest, ListsAreStoredByPositionAndReadBackByPosition) {
  EXPECT_TRUE(QVSyncUtils::SerializeList(std::vector<int>{}).IsEmpty());
  // A null list is treated like an empty one, so a caller need not check before saving.
  EXPECT_TRUE(QVSyncUtils::SerializeList(static_cast<const std::vector<int>*>(nullptr)).IsEmpty());
  const QVSyncObject ints = QVSyncUtils::SerializeList(std::vector<int>{4, 5, 6});
  EXPECT_EQ(ints.WriteToJson(), R"({"0":4,"1":5,"2":6})");
  const QVSyncObject texts = QVSyncUtils::SerializeArray(std::vector<std::string>{"a", "b"});
  EXPECT_EQ(texts.WriteToJson(), R"({"0":"a","1":"b"})");

  QVSyncObject holder;
  holder.SetValue(0, ints);
  holder.SetValue(1, QVSyncUtils::SerializeSyncObjectList(std::vector<SmallRecord>{{7}, {8}}));
  // Goes through text so that the lists are read from parsed data and not from the maps just
  // built.
  const QVSyncObject back(holder.WriteToJson());
  EXPECT_EQ(QVSyncUtils::TryDeserializeList<std::int32_t>(back, 0), (std::vector<std::int32_t>{4, 5, 6}));
  const auto records = QVSyncUtils::TryDeserializeSyncObjectList<QVSyncObject>(back, 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].GetInt(0), 8);
  EXPECT_TRUE(QVSyncUtils::TryDeserializeList<std::int32_t>(back, 9).empty());
  EXPECT_TRUE(QVSyncUtils::TryDeserializeList<std::int32_t>(nullptr, 0).empty());

  // The list's length is the number of members, and positions count up from 0. The first gapped
  // list has two members, so 0 and 1 are read: 1 is missing and gives the default, and the 7 under
  // key 2 is dropped.
  const QVSyncObject gap(R"({"0":{"0":5,"2":7},"1":{"0":"a","5":"b"}})");
  EXPECT_EQ(QVSyncUtils::TryDeserializeList<std::int32_t>(gap, 0), (std::vector<std::int32_t>{5, 0}));
  EXPECT_EQ(QVSyncUtils::TryDeserializeList<std::optional<std::string>>(gap, 1),
            (std::vector<std::optional<std::string>>{"a", std::nullopt}));
}

}  // namespace
}  // namespace ashvale
