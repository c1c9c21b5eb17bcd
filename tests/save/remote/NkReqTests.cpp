/*
 * Checks the JSON text of requests to the remote storage, together with the header they share. The
 * fixture builds one session header, the requests take a pointer to it, and the expected texts
 * insert it through CallText. Comparing whole texts pins member names, their order and the use of
 * null. Validation is checked apart from writing, because a request without a session can still be
 * turned into text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "save/remote/NkReq.h"

namespace {

using ashvale::NkError;
using ashvale::NkReqCall;
using ashvale::NkReqGet;
using ashvale::NkReqSimple;
using ashvale::NkReqUserStore;
using ashvale::NkReqWrite;
using ashvale::NkSessionHeader;

class NkReqTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each test gets its own header with its own
  // transaction id.
  NkSessionHeader header = NkReqCall("4.7.33", "com.ashvale.game", "1.2.0", "Linux", "suid-7");

  // The header's members as written, for golden texts.
  std::string CallText() const {
    // The transaction id is generated, so it is taken from the header; the other members are fixed
    // text and must match the arguments given to the header above.
    return R"({"apiVersion":"4.7.33","appId":"com.ashvale.game","appVersion":"1.2.0","platform":"Linux",)"
           R"("sdkVersion":"4.7.33","nimbrelUserId":"suid-7","clientTxId":")" +
           header->ClientTxId + R"(","nakamaId":""})";
  }
};

TEST_F(NkReqTest, TheHeaderCarriesTheSdkVersionAndAFreshTransactionId) {
  EXPECT_EQ(header->SdkVersion, "4.7.33");
  EXPECT_EQ(header->NakamaId, "");
  // regex_match must cover the whole id: the user id, a dash, then lower-case hex digits in groups
  // of 8, 4, 4, 4 and 12.
  EXPECT_TRUE(std::regex_match(header->ClientTxId,
                               std::regex("suid-7-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << header->ClientTxId;
  // Equal arguments must still give a different id, which shows that the id is not derived from
  // them.
  const NkReqCall again("4.7.33", "com.ashvale.game", "1.2.0", "Linux", "suid-7");
  EXPECT_NE(again.ClientTxId, header->ClientTxId);
}

TEST_F(NkReqTest, ValidationNamesTheFirstBlankFieldInOrder) {
  struct Case {
    NkReqCall call;
    const NkError& expected;
  };
  // Several cases leave more than one field blank to fix the order of the checks: with app version
  // and platform both empty, the app version is named. Blanks and tabs count as empty.
  const std::vector<Case> cases = {
      {NkReqCall("a", "b", "c", "d", "e"), NkError::ErrorOk},
      {NkReqCall("", "", "", "", ""), NkError::ErrorNullEmptyApiVersion},
      {NkReqCall("a", " \t", "c", "d", "e"), NkError::ErrorNullEmptyAppId},
      {NkReqCall("a", "b", "", "", "e"), NkError::ErrorNullEmptyAppVersion},
      {NkReqCall("a", "b", "c", "", "e"), NkError::ErrorNullEmptyPlatform},
      {NkReqCall("a", "b", "c", "d", "  "), NkError::ErrorNullEmptyNimbrelUserId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.Name);
    EXPECT_EQ(c.call.Validate(), c.expected);
  }
  // The SDK version is not a constructor argument, so it is blanked afterwards. The user id is
  // empty as well, yet the SDK version is named, which places its check before that of the user
  // id.
  NkReqCall noSdk("a", "b", "c", "d", "");
  noSdk.SdkVersion = " ";
  EXPECT_EQ(noSdk.Validate(), NkError::ErrorNullEmptySdkVersion);
}

TEST_F(NkReqTest, RequestsAreWrittenCompactlyWithEveryMemberInOrder) {
  struct Case {
    const char* name;
    std::string written;
    std::string expected;
  };
  // A missing key list is written as null and an empty one as [], so the two stay distinct in the
  // text. Records keep the order they were given in, "z" before "a". A value is a string even when
  // it holds JSON: "2" with its quotes is escaped once more.
  const std::vector<Case> cases = {
      {"simple", NkReqSimple(&header).ToJson(), R"({"call":)" + CallText() + "}"},
      {"read without a key list", NkReqGet(&header, std::nullopt, false, true, false, std::nullopt).ToJson(),
       R"({"call":)" + CallText() +
           R"(,"content":{"query_user_id":null,"keys":null,"metadata_only":false,"decompress":true,"user_data":false}})"},
      {"read with an empty key list", NkReqGet(&header, std::vector<std::string>{}, true, true, false, "u").ToJson(),
       R"({"call":)" + CallText() +
           R"(,"content":{"query_user_id":"u","keys":[],"metadata_only":true,"decompress":true,"user_data":false}})"},
      {"write without records", NkReqWrite(&header, false, {}).ToJson(),
       R"({"call":)" + CallText() + R"(,"content":{"user_data":false,"records":[]}})"},
      {"write of two records in order",
       NkReqWrite(&header, true, {NkReqWrite::Kv("z", "1", false, false), NkReqWrite::Kv("a", "\"2\"", true, true)})
           .ToJson(),
       R"({"call":)" + CallText() +
           R"(,"content":{"user_data":true,"records":[{"key":"z","value":"1","public":false,"compressed":false},)"
           R"({"key":"a","value":"\"2\"","public":true,"compressed":true}]}})"},
      {"user store", NkReqUserStore(&header, "tok", 3).ToJson(),
       R"({"call":)" + CallText() + R"(,"content":{"token":"tok","token_type":3}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.written, c.expected);
  }
}

TEST_F(NkReqTest, WithoutASessionOrItsHeaderCallAndContentAreNull) {
  // An empty header is a different case from a null session pointer, and the cases below try both.
  const NkSessionHeader noHeader;
  struct Case {
    const char* name;
    std::string written;
    const char* expected;
  };
  // The request types differ when the header is empty: a read still writes its content beside the
  // null call, while a write drops its content as well. With a null session, both members are
  // null.
  const std::vector<Case> cases = {
      {"simple, no session", NkReqSimple(nullptr).ToJson(), R"({"call":null})"},
      {"simple, no header", NkReqSimple(&noHeader).ToJson(), R"({"call":null})"},
      {"read, no session", NkReqGet(nullptr, {}, false, true, false, {}).ToJson(), R"({"call":null,"content":null})"},
      {"read, no header", NkReqGet(&noHeader, {}, false, true, false, {}).ToJson(),
       R"({"call":null,"content":{"query_user_id":null,"keys":null,"metadata_only":false,"decompress":true,"user_data":false}})"},
      {"write, no session", NkReqWrite(nullptr, false, {NkReqWrite::Kv()}).ToJson(), R"({"call":null,"content":null})"},
      {"write, no header", NkReqWrite(&noHeader, false, {NkReqWrite::Kv()}).ToJson(),
       R"({"call":null,"content":null})"},
      {"user store, no session", NkReqUserStore(nullptr, "t", 1).ToJson(), R"({"call":null,"content":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.written, c.expected);
  }
  // Validate accepts a request without a session, so ErrorOk does not mean that the written call
  // block is filled.
  EXPECT_EQ(NkReqSimple(nullptr).Validate(), NkError::ErrorOk);
}

}  // namespace
