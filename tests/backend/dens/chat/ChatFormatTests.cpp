// The den chat's message format: the content a sent message carries, what a received channel
// message converts to by its code, the history's order and the emoji table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/dens/QVDenUtils.h"
#include "backend/dens/chat/ChatMessage.h"
#include "backend/dens/chat/EmojiConverter.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using ::testing::ElementsAre;
using Rights = ChatMessage::Rights;

// Den warnings and recorded reports, kept per test.
class ChatFormat : public ::testing::Test {
 protected:
  // Three separate outputs are caught here: warnings through the den log sink, crash reports
  // through the error backend, and plain log lines through the capture held as a member. A test
  // can therefore tell a silent refusal from a warned one and from a reported one.
  void SetUp() override {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    errorBackend.emplace(backend);
    QVDenUtils::SetLogSink([this](const std::string& line) { warnings.push_back(line); });
  }
  void TearDown() override {
    // The sink's lambda holds this fixture's pointer, so it is replaced with an empty one before
    // the fixture goes. Otherwise a den warning from a later test would be written into a
    // destroyed vector.
    QVDenUtils::SetLogSink({});
  }

  // Id and sender are fixed, which is why the tests can expect "m-1" and "u-1" on a converted
  // record. Code, content and creation time are what a case varies.
  static platform::nakama::ChannelMessage Received(std::int32_t code, std::string content,
                                                   std::string createTime = "2026-03-04T10:00:00Z") {
    platform::nakama::ChannelMessage message;
    message.MessageId = "m-1";
    message.SenderId = "u-1";
    message.Code = code;
    message.Content = std::move(content);
    message.CreateTime = std::move(createTime);
    return message;
  }

  testing_support::LogCapture log;
  std::vector<std::string> warnings;
  std::vector<std::string> reports;
  // Declared last so that it is destroyed first: the backend's callback pushes into reports, which
  // must outlive it. It is optional because the callbacks are put together in SetUp.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(ChatFormat, AComposedMessageWritesItsFiveKeysInOrderAsStringsAndNullsForWhatItLacks) {
  ChatMessage message = ChatMessage::Create();
  message.text = "Hello den";
  message.username = "Ann";
  message.profileImage = "avatar_3";
  // Member is written as the string "1", its number, and not as its name. Reading takes both
  // forms, as the conversion cases below show for Admin.
  message.role = Rights::Member;
  EXPECT_EQ(ChatMessage::ContentJson(message.content()), R"({"v":"0","m":"Hello den","u":"Ann","p":"avatar_3","r":"1"})");
  // The kept map is the one sending uses: built once.
  EXPECT_EQ(&message.content(), &message.content());

  // With no field set, text, username and picture are written as null, but the role is still
  // written, as "0". The message is const, so its content comes from ToContent() and not from the
  // kept map.
  const ChatMessage empty = ChatMessage::Create();
  EXPECT_EQ(ChatMessage::ContentJson(empty.ToContent()), R"({"v":"0","m":null,"u":null,"p":null,"r":"0"})");
}

// One received message and what should become of it. When converts is false the loop stops before
// the field checks, so version, text, username and role are then placeholders.
struct ConversionCase {
  const char* name;
  std::int32_t code;
  const char* content;
  bool converts;
  std::int32_t version;
  std::optional<std::string> text;
  std::optional<std::string> username;
  Rights role;
  // Counts the warnings that name the version x1, so it is 1 for the case that sends "x1" and 0
  // elsewhere.
  int versionWarnings;
  // Separates the two ways of not converting: true for content that cannot be read, which is
  // logged and reported, false for a code outside the format, which is dropped silently.
  bool reported;
};

TEST_F(ChatFormat, AReceivedMessageConvertsByItsCodeAndItsContent) {
  // The code is judged as well as the content: {"u":"Cy"} converts under -3 and -5 but not under
  // 999. An unreadable version falls back to 0 and the message survives, while "4" is kept as 4
  // without a warning. Role names are case-sensitive, so "admin" gives Undefined, yet a number
  // with no member, such as "7", is carried through as it is. A nested value under a key fails the
  // whole message, not just that key.
  const ConversionCase cases[] = {
      {"a member's message", 0, R"({"v":"0","m":"hi","u":"Ann","p":"a1","r":"3"})", true, 0, "hi", "Ann",
       Rights::SuperAdmin, 0, false},
      {"a version that is no number", 0, R"({"v":"x1","m":"only text"})", true, 0, "only text", std::nullopt,
       Rights::Undefined, 1, false},
      {"a later version", 0, R"({"v":"4","m":"new"})", true, 4, "new", std::nullopt, Rights::Undefined, 0, false},
      {"the role by its member name", 0, R"({"r":"Admin"})", true, 0, std::nullopt, std::nullopt, Rights::Admin, 0, false},
      {"the role by its number", 0, R"({"r":"2"})", true, 0, std::nullopt, std::nullopt, Rights::Admin, 0, false},
      {"the role's name in lower case", 0, R"({"r":"admin"})", true, 0, std::nullopt, std::nullopt, Rights::Undefined,
       0, false},
      {"a role number outside the members", 0, R"({"r":"7"})", true, 0, std::nullopt, std::nullopt,
       static_cast<Rights>(7), 0, false},
      {"nulls read as absent", 0, R"({"v":null,"m":null,"u":"Bo","r":null})", true, 0, std::nullopt, "Bo",
       Rights::Undefined, 0, false},
      {"a join notice", -3, R"({"u":"Cy"})", true, 0, std::nullopt, "Cy", Rights::Undefined, 0, false},
      {"a leave notice", -5, R"({"u":"Cy"})", true, 0, std::nullopt, "Cy", Rights::Undefined, 0, false},
      {"the kick code", 999, R"({"u":"Cy"})", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, false},
      {"code 1", 1, R"({"m":"hi"})", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, false},
      {"code 1006", 1006, R"({"o":"u-1"})", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, false},
      {"JSON null content", 0, "null", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, true},
      {"content that is no JSON", 0, "hello", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, true},
      {"no content at all", -3, "", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, true},
      {"a nested value", 0, R"({"m":{"x":"y"}})", false, 0, std::nullopt, std::nullopt, Rights::Undefined, 0, true},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one fixture, so what the previous case left behind is cleared first.
    // Without this, one reported case would make reports non-empty for those after it.
    warnings.clear();
    reports.clear();
    log.Clear();
    const std::optional<ChatMessage> record = ChatMessage::FromContent(Received(c.code, c.content));
    // An ASSERT leaves the whole test, not just this case, so a wrong outcome here also keeps the
    // remaining cases from running.
    ASSERT_EQ(record.has_value(), c.converts);
    EXPECT_EQ(!reports.empty(), c.reported);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) {
                              return line.find("Unknown chat message version: x1") != std::string::npos;
                            }),
              c.versionWarnings);
    if (c.reported) {
      EXPECT_TRUE(log.Contains("Failed to convert from IApiChannelMessage to ChatMessage"));
    } else if (!c.converts) {
      // A code outside the format is dropped without a word.
      EXPECT_TRUE(warnings.empty());
      EXPECT_TRUE(log.Errors().empty());
    }
    if (!record) continue;
    EXPECT_EQ(record->type, c.code);
    EXPECT_EQ(record->id, "m-1");
    EXPECT_EQ(record->version, c.version);
    EXPECT_EQ(record->text, c.text);
    EXPECT_EQ(record->username, c.username);
    EXPECT_EQ(record->role, c.role);
    // The record also keeps the channel message it was made from, which is where the sender's id
    // is read.
    ASSERT_TRUE(record->data.has_value());
    EXPECT_EQ(record->data->SenderId, "u-1");
  }
}

TEST_F(ChatFormat, NoticesCarryTheirPayloadAndAnInvalidOneIsLoggedButStillConverts) {
  const std::optional<ChatMessage> score = ChatMessage::FromContent(Received(1001, R"({"e":"ev1","o":"u-7","s":5,"t":40})"));
  ASSERT_TRUE(score.has_value());
  // get_if gives null when the variant holds another alternative, so the next line checks that
  // code 1001 chose the score payload. The values then show that "o" fills OwnerId and "t" fills
  // Total.
  const auto* metadata = std::get_if<QVNakamaCompetitionApi::ScoreNotificationMetadata>(&score->payload);
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->OwnerId, "u-7");
  EXPECT_EQ(metadata->Total, 40);

  // The same kind of content without its "o". The record keeps its type 1005 but has an empty
  // payload, and the raw content goes to the log. No crash report is made, unlike for content that
  // is not JSON, so code that handles a notice must be ready for std::monostate.
  const std::optional<ChatMessage> ownerless = ChatMessage::FromContent(Received(1005, R"({"e":"ev1","s":5,"t":40})"));
  ASSERT_TRUE(ownerless.has_value());
  EXPECT_EQ(ownerless->type, 1005);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ownerless->payload));
  EXPECT_TRUE(log.Contains(R"(invalid notification: '{"e":"ev1","s":5,"t":40}')"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ChatFormat, AnUnreadableCreateTimeLeavesTheZeroDateAndTheMessageConverts) {
  const std::optional<ChatMessage> record = ChatMessage::FromContent(Received(0, R"({"m":"hi"})", "yesterday-ish"));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->createTime, UtcDateTime{JsonDate::kMin});
  EXPECT_EQ(record->text, "hi");
  // The offset has to be applied: 10:00 at +02:00 is 08:00 UTC, or 1772611200. Dropping the offset
  // would give 1772618400, two hours later.
  const std::optional<ChatMessage> dated =
      ChatMessage::FromContent(Received(0, R"({"m":"hi"})", "2026-03-04T10:00:00+02:00"));
  ASSERT_TRUE(dated.has_value());
  EXPECT_EQ(DateTimeExtensions::ToEpochSeconds(dated->createTime), 1772611200);
}

TEST_F(ChatFormat, TheHistorySortsNewestFirst) {
  ChatMessageHistory history;
  // The times go in as oldest, newest, middle, so neither leaving the list alone nor reversing it
  // would pass. Each message's text is its own time, which lets the order be read from the texts.
  for (const char* time : {"2026-03-04T10:00:00Z", "2026-03-04T10:05:00Z", "2026-03-04T10:02:00Z"}) {
    std::optional<ChatMessage> record = ChatMessage::FromContent(Received(0, std::string(R"({"m":")") + time + "\"}", time));
    ASSERT_TRUE(record.has_value());
    history.Messages.push_back(*record);
  }
  history.Sort();
  std::vector<std::string> order;
  for (const ChatMessage& message : history.Messages) order.push_back(message.text.value_or(""));
  EXPECT_THAT(order, ElementsAre("2026-03-04T10:05:00Z", "2026-03-04T10:02:00Z", "2026-03-04T10:00:00Z"));
}

// The emoji table of each case is given in place of the resource.
class EmojiTable : public ::testing::Test {
 protected:
  // The converter loads its table from this engine's resources, so a test decides what it finds by
  // setting the root or adding text under kResourceKey.
  platform::Engine engine;
  // The test's own table, given in place of the resource.
  testing_support::OwnSlot<EmojiConverter::Table> emojiTable;
  testing_support::LogCapture log;
};

TEST_F(EmojiTable, EmojiBecomeSpriteTagsInTableOrder) {
  // Entries are tried in table order, so a longer sequence must come before one it starts with.
  // With 31 ahead of 30, the bare heart would match first and leave the variation selector behind
  // its tag.
  EmojiDefinitionObject table;
  // The heart with its variation selector stands before the bare heart it contains.
  table.emojis = {{12, "\U0001F600"}, {30, "\u2764\uFE0F"}, {31, "\u2764"}, {7, "\U0001F409"}};
  emojiTable->definition = table;
  struct Case {
    const char* text;
    const char* replaced;
    bool contains;
  };
  // The entry's index becomes the end of the tag, so 12 gives e16_12, and adjacent repeats are
  // each replaced. Text without emoji comes back unchanged.
  const Case cases[] = {
      {"ab\U0001F600\U0001F600", "ab<sprite name=e16_12><sprite name=e16_12>", true},
      {"\u2764\uFE0F and \u2764", "<sprite name=e16_30> and <sprite name=e16_31>", true},
      {"a \U0001F409 den", "a <sprite name=e16_7> den", true},
      {"plain text", "plain text", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmojiConverter::ReplaceEmojis(c.text), c.replaced);
    EXPECT_EQ(EmojiConverter::ContainsEmoji(std::string(c.text)), c.contains);
  }
  EXPECT_TRUE(EmojiConverter::ContainsEmoji(std::u32string(U"Hi \u2764")));
  EXPECT_FALSE(EmojiConverter::ContainsEmoji(std::u32string(U"Hi")));
}

TEST_F(EmojiTable, AMissingTableFailsEachCallUntilTheResourceIsThereAndEmptyTextNeedsNone) {
  // A root that does not exist makes the table's load fail. Empty text is still answered, so it
  // must be handled before the table is asked for.
  engine.resources().SetRoot("/nonexistent-ashvale-content");
  EXPECT_EQ(EmojiConverter::ReplaceEmojis(""), "");
  EXPECT_FALSE(EmojiConverter::ContainsEmoji(std::string()));
  // The second attempt shows that a failed load is not remembered as a result: it looks again and
  // throws the same message. That is what lets the call further down succeed once the resource has
  // been added.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      EmojiConverter::ContainsEmoji(std::string("x"));
      ADD_FAILURE() << "no table, no answer";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Missing EmojiDefinition from Resources!");
    }
  }
  engine.resources().AddText(EmojiConverter::kResourceKey, R"({"emojis":[{"index":3,"unicode":"\u263A"}]})");
  EXPECT_EQ(EmojiConverter::ReplaceEmojis("\u263A!"), "<sprite name=e16_3>!");
}

TEST_F(EmojiTable, BadEntriesAreLeftOutAndATableThatIsNoObjectIsMissing) {
  // Of the four entries one is kept. An empty emoji, an index given as a string and a bare number
  // are each logged and skipped, hence the count of 3 below. SpriteSheetWidth is not in the JSON,
  // so 43 is its default.
  const std::optional<EmojiDefinitionObject> read = EmojiConverter::ReadDefinition(
      R"({"emojis":[{"index":1,"unicode":""},{"index":"2","unicode":"x"},{"index":4,"unicode":"\u263A"},7]})");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->emojis.size(), 1u);
  EXPECT_EQ(read->emojis[0].index, 4);
  EXPECT_EQ(read->SpriteSheetWidth, 43);
  EXPECT_EQ(log.Count("EmojiDefinition: entry"), 3);
  EXPECT_FALSE(EmojiConverter::ReadDefinition("[1,2]").has_value());
  // An array is valid JSON but not a table. ReadDefinition answers that with nullopt, whereas
  // LoadDefinition logs the resource's name and throws.
  engine.resources().AddText(EmojiConverter::kResourceKey, "[]");
  EXPECT_THROW(EmojiConverter::LoadDefinition(), std::runtime_error);
  EXPECT_TRUE(log.Contains("Dens/EmojiDefinition is not a JSON object of emoji"));
}

// The shipped table loads whole: every entry is found and turned into its tag.
TEST_F(EmojiTable, TheShippedTableLoadsAndEachEntryIsReplaced) {
  engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
  // Throws if the shipped resource is missing or is not an object, which ends the test before the
  // text is loaded again below to list its entries.
  EmojiConverter::LoadDefinition();
  std::string all;
  const auto definition = EmojiConverter::ReadDefinition(engine.resources().LoadText(EmojiConverter::kResourceKey)->text);
  ASSERT_TRUE(definition.has_value());
  ASSERT_GE(definition->emojis.size(), 10u);
  for (const EmojiChar& emoji : definition->emojis) {
    SCOPED_TRACE(emoji.unicode);
    EXPECT_TRUE(EmojiConverter::ContainsEmoji(emoji.unicode));
    // Checks that the emoji itself is gone from the result, not which tag replaced it. An entry
    // whose parts were matched by earlier entries would pass as well.
    EXPECT_EQ(EmojiConverter::ReplaceEmojis(emoji.unicode).find(emoji.unicode), std::string::npos);
  }
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace ashvale
