/*
 * Checks how answers from the remote storage are read into envelopes. An envelope starts out as an
 * unknown failure with default blocks, and FromJson lays the members found in the text over it.
 * For the call, the content and the records, a missing member keeps the default while null removes
 * it, and the tests keep these two cases apart. Values of the wrong type and broken texts raise
 * NkJsonError instead of being converted or skipped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save/remote/NkJson.h"
#include "save/remote/NkResp.h"

namespace {

using ashvale::NkError;
using ashvale::NkJsonError;
using ashvale::NkResp;
using ashvale::NkRespGet;
using ashvale::NkRespGetInfo;
using ashvale::NkRespMyOwners;
using ashvale::NkRespSimple;
using ashvale::NkRespUserStore;
using ashvale::NkRespWrite;

TEST(NkRespDefaults, AFreshEnvelopeIsAnUnknownFailureStartedNow) {
  // The time is taken before the envelope is built, so StartTicks must be equal or later.
  const std::int64_t before = NkResp::UtcNowTicks();
  const NkRespGet answer;
  EXPECT_EQ(answer.Error, NkError::ErrorUnknown);
  EXPECT_FALSE(answer.Success());
  EXPECT_EQ(answer.CallbackResult, 0);
  EXPECT_EQ(answer.RpcJson, "");
  EXPECT_GE(answer.StartTicks, before);
  // 2020-01-01 in ticks since year 1, as a floor for a clock that counts from the right epoch.
  EXPECT_GT(answer.StartTicks, 637134336000000000LL);
  ASSERT_TRUE(answer.Call);
  // The default call block carries the id of ErrorUnknown, so an answer that brings no code of its
  // own still reads as a failure.
  EXPECT_EQ(answer.Call->ErrorCode, 12000001);
  EXPECT_TRUE(NkResp("{}", NkError::ErrorOk).Success());
}

TEST(NkRespReading, AnswersOverlayTheirDefaults) {
  struct Case {
    const char* name;
    const char* text;
    // The checks are void functions, as the ASSERT macros need. A failed ASSERT leaves just that
    // check, and the loop goes on with the next case.
    std::function<void(const NkRespGet&)> check;
  };
  const std::vector<Case> cases = {
      {"no errorCode keeps ErrorUnknown's", R"({"call":{"status":"ok"}})",
       [](const NkRespGet& r) {
         ASSERT_TRUE(r.Call);
         // A status of "ok" does not touch the code: it stays 12000001 until the text brings an
         // errorCode.
         EXPECT_EQ(r.Call->ErrorCode, 12000001);
         EXPECT_EQ(r.Call->Status, "ok");
         // A member that is not in the text has no value, which differs from an empty string.
         EXPECT_FALSE(r.Call->TransactionId);
       }},
      {"no call keeps the whole default call block", R"({"content":{}})",
       [](const NkRespGet& r) {
         ASSERT_TRUE(r.Call);
         EXPECT_EQ(r.Call->ErrorCode, 12000001);
       }},
      {"call null leaves no call block", R"({"call":null})", [](const NkRespGet& r) { EXPECT_FALSE(r.Call); }},
      {"every call member",
       R"({"call":{"transactionId":"t","nakamaId":"n","errorCode":12000000,"status":"s",)"
       R"("timestamp":1700000000000,"clientTxId":"c"}})",
       [](const NkRespGet& r) {
         ASSERT_TRUE(r.Call);
         EXPECT_EQ(r.Call->TransactionId, "t");
         EXPECT_EQ(r.Call->NakamaId, "n");
         EXPECT_EQ(r.Call->ErrorCode, 12000000);
         EXPECT_EQ(r.Call->Timestamp, 1700000000000);
         EXPECT_EQ(r.Call->ClientTxId, "c");
       }},
      {"a key twice keeps the later record",
       R"({"content":{"records":{"a":{"value":"first","hash":"h1"},"a":{"value":"second"}}}})",
       [](const NkRespGet& r) {
         // Both levels are tested before the records are used, because either can be missing:
         // {"content":null} removes the first and {"records":null} the second.
         ASSERT_TRUE(r.Content && r.Content->Records);
         ASSERT_EQ(r.Content->Records->size(), 1u);
         const auto& record = r.Content->Records->at("a");
         ASSERT_TRUE(record);
         EXPECT_EQ(record->Value, "second");
         EXPECT_FALSE(record->Hash);  // the later one replaces the whole record
       }},
      {"no content keeps the empty default", R"({"call":{"errorCode":12000000}})",
       [](const NkRespGet& r) {
         // Here the content block and its record map exist and are empty, so a caller can loop
         // over the records without meeting a null.
         ASSERT_TRUE(r.Content && r.Content->Records);
         EXPECT_TRUE(r.Content->Records->empty());
         EXPECT_EQ(r.Content->Updated, 0);
         EXPECT_FALSE(r.Content->NimbrelUserId);
       }},
      {"content null leaves none", R"({"content":null})", [](const NkRespGet& r) { EXPECT_FALSE(r.Content); }},
      {"records null sets null", R"({"content":{"records":null}})",
       [](const NkRespGet& r) {
         ASSERT_TRUE(r.Content);
         EXPECT_FALSE(r.Content->Records);
       }},
      {"a record's members",
       R"({"content":{"nimbrel_user_id":"o","updated":5,"records":{"k":{"value":"v",)"
       R"("hash":"h","public_flag":true,"compressed":true,"app_version":"1.0",)"
       R"("writing_nimbrel_user_id":"w","updated":7,"write_size":9},"n":null}}})",
       [](const NkRespGet& r) {
         ASSERT_TRUE(r.Content && r.Content->Records);
         EXPECT_EQ(r.Content->NimbrelUserId, "o");
         EXPECT_EQ(r.Content->Updated, 5);
         const auto& k = r.Content->Records->at("k");
         ASSERT_TRUE(k);
         EXPECT_EQ(k->Value, "v");
         EXPECT_EQ(k->Hash, "h");
         // Some members have other names in the text: public_flag fills PublicField and write_size
         // fills Size.
         EXPECT_TRUE(k->PublicField);
         EXPECT_TRUE(k->Compressed);
         EXPECT_EQ(k->AppVersion, "1.0");
         EXPECT_EQ(k->WritingNimbrelUserId, "w");
         EXPECT_EQ(k->Updated, 7);
         EXPECT_EQ(k->Size, 9);
         // A record given as null keeps its key with nothing behind it. If the key were dropped,
         // at() would throw here.
         EXPECT_FALSE(r.Content->Records->at("n"));
       }},
      {"unknown members are ignored", R"({"extra":[1,2],"call":{"errorCode":12000069,"more":{}},"content":{"x":1}})",
       [](const NkRespGet& r) {
         // The code after the unknown "extra" member and beside the unknown "more" is still read,
         // so additions to an answer do not get in the way of the known members.
         ASSERT_TRUE(r.Call);
         EXPECT_EQ(r.Call->ErrorCode, 12000069);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = NkRespGet::FromJson(c.text);
    ASSERT_TRUE(read);
    c.check(*read);
  }
  // The text null is a valid answer that yields no envelope. The other non-object roots, such as 5
  // and [], raise an error in the test of bad texts further down.
  EXPECT_FALSE(NkRespGet::FromJson("null"));
}

TEST(NkRespReading, ListsAreReplacedAndEachRecordTypeReadsItsMembers) {
  const auto owners = NkRespMyOwners::FromJson(
      R"({"content":{"events":[{"nimbrel_user_id":"a","ts":"t1","set_count":2},{"nimbrel_user_id":"b"}]}})");
  ASSERT_TRUE(owners && owners->Content && owners->Content->Events);
  ASSERT_EQ(owners->Content->Events->size(), 2u);
  EXPECT_EQ((*owners->Content->Events)[0]->Suid, "a");
  EXPECT_EQ((*owners->Content->Events)[0]->Stamp, "t1");
  EXPECT_EQ((*owners->Content->Events)[0]->Count, 2);
  // The second event has no set_count and reads as 0.
  EXPECT_EQ((*owners->Content->Events)[1]->Count, 0);
  // An answer without content still has an empty event list, so the chain of dereferences here is
  // valid for "{}".
  EXPECT_TRUE(NkRespMyOwners::FromJson("{}")->Content->Events->empty());

  const auto info = NkRespGetInfo::FromJson(
      R"({"content":{"record_count":3,"last_read":4,"read_count":5,"updated":6,"nimbrel_user_id":"o",)"
      R"("last_owner":"p","owned_count":7,"admin_lock":true}})");
  ASSERT_TRUE(info && info->Content);
  // The member names differ from the text here too: record_count fills KeyCount.
  EXPECT_EQ(info->Content->KeyCount, 3);
  EXPECT_EQ(info->Content->LastRead, 4);
  EXPECT_EQ(info->Content->ReadCount, 5);
  EXPECT_EQ(info->Content->Updated, 6);
  EXPECT_EQ(info->Content->NimbrelUserId, "o");
  EXPECT_EQ(info->Content->LastOwner, "p");
  EXPECT_EQ(info->Content->OwnedCount, 7);
  EXPECT_TRUE(info->Content->AdminLock);

  const auto write = NkRespWrite::FromJson(R"({"content":{"field_hashes":{"a":"h1","b":null}}})");
  ASSERT_TRUE(write && write->Content && write->Content->Records);
  // The hashes arrive as field_hashes and are kept in Records. The null hash of "b" keeps its key
  // without a value, like a null record in a read.
  EXPECT_EQ(write->Content->Records->at("a"), "h1");
  EXPECT_FALSE(write->Content->Records->at("b"));

  const auto store = NkRespUserStore::FromJson(
      R"({"content":{"redirection":1,"disposition":10,"gamesparks_stamp":4294967295,"nakama_stamp":2}})");
  ASSERT_TRUE(store && store->Content);
  // The destination is kept as a plain number, so the enum value has to be cast before the two can
  // be compared.
  EXPECT_EQ(store->Content->Destination,
            static_cast<std::uint32_t>(NkRespUserStore::RedirectionReturn::NakamaProduction));
  // The disposition is a set of flags: 10 is 8 + 2, so two bits are set. Throttled and NakamaStamp
  // must each meet one of them, and MigrationComplete must meet neither.
  EXPECT_TRUE(store->Content->Disposition & NkRespUserStore::Throttled);
  EXPECT_TRUE(store->Content->Disposition & NkRespUserStore::NakamaStamp);
  EXPECT_FALSE(store->Content->Disposition & NkRespUserStore::MigrationComplete);
  // 4294967295 is the largest unsigned 32-bit value and would not fit a signed 32-bit member.
  EXPECT_EQ(store->Content->GamesparksStamp, 4294967295u);

  const auto simple = NkRespSimple::FromJson(R"({"call":{"errorCode":12000084},"content":{"x":1}})");
  ASSERT_TRUE(simple && simple->Call);
  EXPECT_EQ(simple->Call->ErrorCode, 12000084);
}

TEST(NkRespReading, TextsThatAreNotAnswersRaiseTheReadersError) {
  // Seventy nested arrays are well-formed JSON, so this text is refused for its depth and not for
  // its syntax, even though it sits in a member the reader would otherwise ignore.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  // An errorCode must be a whole number in 32-bit range: a string, null, 1.5 and 4294967296, which
  // is 2^32, are each refused and none is rounded or wrapped.
  const std::vector<std::string> texts = {
      "",
      "not json",
      "{\"call\":",
      "[]",
      "5",
      R"({"call":5})",
      R"({"call":{"errorCode":"12000000"}})",
      R"({"call":{"errorCode":null}})",
      R"({"call":{"errorCode":1.5}})",
      R"({"call":{"errorCode":4294967296}})",
      R"({"content":{"records":[]}})",
      R"({"content":{"records":{"a":"v"}}})",
      R"({"content":{"updated":true}})",
      R"({"x":)" + deep + "}",
      std::string(ashvale::nk_json::kMaxBytes + 1, ' '),
  };
  for (const std::string& text : texts) {
    // The trace is cut to 60 characters because the last text is longer than kMaxBytes.
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_THROW(NkRespGet::FromJson(text), NkJsonError);
  }
  // A negative disposition is refused instead of being turned into flag bits.
  EXPECT_THROW(NkRespUserStore::FromJson(R"({"content":{"disposition":-1}})"), NkJsonError);
}

// A number too large for a double fails every storage reader with the reader's own error, naming the
// offset and never quoting the number.
TEST(NkRespReading, ANumberPastADoubleIsTheReadersErrorWithItsOffset) {
  const std::string text = R"({"call":{"timestamp":1e400}})";  // the number ends at byte 26
  // Takes the read as a callable, so that readers with different result types share the same
  // checks. Just NkJsonError is caught; another exception type would escape and fail the test.
  const auto expectReadersError = [](auto&& read, const char* what, const char* place) {
    SCOPED_TRACE(what);
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const NkJsonError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("number out of range ") + place), std::string::npos) << message;
      // The message may give the position but not the input, so the number itself must not appear
      // in it.
      EXPECT_EQ(message.find("1e400"), std::string::npos) << message;
    }
  };
  expectReadersError([&] { (void)NkRespSimple::FromJson(text); }, "simple", "(at byte 26)");
  expectReadersError([&] { (void)NkRespGet::FromJson(text); }, "get", "(at byte 26)");
  expectReadersError([&] { (void)NkRespUserStore::FromJson(text); }, "user store", "(at byte 26)");
  expectReadersError([&] { (void)ashvale::nk_json::Parse(text, "the answer"); }, "parse", "(at byte 26)");
  // With the last argument true, single quotes are accepted. The offset is counted in the text as
  // given: {'a': takes 5 bytes and 1e400 another 5, which makes 10.
  expectReadersError([&] { (void)ashvale::nk_json::Parse("{'a':1e400}", "the answer", true); }, "single quotes",
                     "(at byte 10)");
}

}  // namespace
