/*
 * Exercises records that convert themselves to and from JSON through a common base class. Each
 * record type passes itself to QVRecord, and optionally the record it extends, so the conversion
 * works on the full type even when called through a QVObj reference. Reading fills the existing
 * object in place, or throws and leaves it as it was. Validation is a separate step that the
 * caller runs afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/JsonExtensions.h"
#include "core/QVCoreErrors.h"
#include "core/QVException.h"
#include "core/QVObj.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// An envelope and a record extending it, as the REST records are built.
class Envelope : public QVRecord<Envelope> {
 public:
  std::int64_t responseTimestamp = 0;
  std::string header;
  std::optional<int> responseCode;
  std::string rawResponse;  // never in the JSON

  // An override that checks content, not syntax; a text can parse well and still give an invalid
  // record.
  bool Validate() const override { return !header.empty(); }

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"responseTimestamp", &Envelope::responseTimestamp},
                      JsonField{"header", &Envelope::header}, JsonField{"responseCode", &Envelope::responseCode}};
  }
};

// The second template argument is the record being extended; it makes Envelope a base while the
// JSON conversion is still built for PlayerReply.
class PlayerReply : public QVRecord<PlayerReply, Envelope> {
 public:
  std::string userId;
  int level = 1;

  bool Validate() const override { return Envelope::Validate() && !userId.empty(); }

  static constexpr auto JsonFields() {
    // Base members come first, so the envelope's keys lead the text.
    return std::tuple_cat(Envelope::JsonFields(), std::tuple{JsonField{"userId", &PlayerReply::userId},
                                                             JsonField{"level", &PlayerReply::level}});
  }
};

TEST(QVObjTest, ToJsonWritesTheWholeRecordEvenThroughTheBase) {
  PlayerReply reply;
  reply.responseTimestamp = 1700000000;
  reply.header = "sig";
  reply.userId = "u-1";
  reply.rawResponse = "not written";
  // The static type knows nothing of header or userId; their appearance in the text shows that the
  // call dispatches to the real record.
  const QVObj& asBase = reply;
  EXPECT_EQ(asBase.ToJson(),
            R"({"responseTimestamp":1700000000,"header":"sig","responseCode":null,"userId":"u-1","level":1})");
  EXPECT_EQ(JsonExtensions::Serialize(reply), asBase.ToJson());
}

TEST(QVObjTest, FromJsonFillsMembersByNameAndReturnsTheSameObject) {
  PlayerReply reply;
  reply.rawResponse = "kept";
  QVObj& filled = reply.FromJson(R"({"header":"h","responseCode":7,"USERID":"u-2","unknown":true})");
  EXPECT_EQ(&filled, &reply);
  EXPECT_EQ(reply.header, "h");
  EXPECT_EQ(reply.responseCode, 7);
  EXPECT_EQ(reply.userId, "u-2");
  // Keys missing from the text leave members alone: level keeps its default, and rawResponse,
  // which has no key, keeps what was set.
  EXPECT_EQ(reply.level, 1);
  EXPECT_EQ(reply.rawResponse, "kept");
  EXPECT_TRUE(reply.Validate());

  const auto parsed = JsonExtensions::Deserialize<std::optional<PlayerReply>>(R"({"userId":"u-3","level":4})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->level, 4);
  // Parsing succeeded, but the text had no header, so the envelope's check fails.
  EXPECT_FALSE(parsed->Validate());
}

TEST(QVObjTest, FromJsonFailureThrowsJsonParseErrorAndLeavesTheRecordUnchanged) {
  // The first text has a good header before the bad level. If members were written straight into
  // the record, header would already be "new" when the error came.
  const char* cases[] = {R"({"header":"new","level":"high"})", R"({"header":"new")", "[]", ""};
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    PlayerReply reply;
    reply.header = "old";
    try {
      reply.FromJson(json);
      ADD_FAILURE() << "no exception";
    } catch (const QVException& error) {
      EXPECT_EQ(error.ErrorCode(), QVCoreErrors::JsonParseError);
      EXPECT_EQ(std::string(error.what()).rfind("[60400017] Error trying to parse JSON data [source:", 0), 0u)
          << error.what();
      // The source names the concrete record, not its base; the closing bracket ends the search
      // right after the type name.
      EXPECT_NE(std::string(error.what()).find("PlayerReply]"), std::string::npos) << error.what();
      EXPECT_TRUE(error.RootException());
    }
    EXPECT_EQ(reply.header, "old");
  }
}

}  // namespace
}  // namespace ashvale
