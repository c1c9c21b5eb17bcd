/*
 * Drives the profanity filter client against a loopback HTTP module that checks its tokens and
 * records each request it receives. The fixture gives client and module matching credentials and
 * supplies the player id through a counting service. A test asks a question, steps engine frames
 * until the callback has stored a result, then compares that result with the module's record and
 * the captured log. Failure tests queue ready-made answers for a path before asking. The last two
 * suites need no server: they check the language codes and the parsing of the settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProfanityFilterModule.h"
#include "app/IBXIDService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "features/friends/ProfanityFilter.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// These three values go both to the module and to the client's settings. They have to match for a
// signed token to be accepted, which the 401 test shows by changing just one of them.
constexpr const char* kAppId = "5895959";
constexpr const char* kSeed = "ad939ba4b53b39bb4e202ff3a25d496d";
constexpr const char* kSecret = "1f6e9e378f8fc198b6cd5d6037472ac1";

// The player-id service: answers "bx-7" at once, or fails; counts the asks.
class CountingBxid final : public AbstractService, public IBXIDService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Runs its callback before returning and counts the ask even when it fails, so zero asks means
  // that the client stopped before it wanted an id.
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override {
    ++asks;
    if (fails) {
      if (onFail) onFail("no id");
    } else if (onSuccess) {
      onSuccess("bx-7");
    }
  }
  int asks = 0;
  bool fails = false;
};

class ProfanityFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A device in Simplified Chinese, whose filter language codes are "all".
    engine.application().systemLanguage = "ChineseSimplified";
    ServiceBatch batch;
    batch.Add<IBXIDService>(bxid);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    std::string problem;
    // Port 0 lets the system pick a free port. The address is known only once the module is
    // running, so the connection is configured after this.
    ASSERT_TRUE(module.Start("127.0.0.1", 0, &problem)) << problem;
    connection.Configure(Settings());
  }
  void TearDown() override {
    module.Stop();
    ServiceLocator::Instance().Destroy();
  }

  // The last value is the time-out in seconds, kept short so that the silent-server test does not
  // take long.
  ProfanityFilterSettings Settings() const { return {module.BaseUrl(), kAppId, kSeed, kSecret, 1.0f}; }

  // Steps frames until the condition holds (or a minute has passed).
  template <class Condition>
  void StepUntil(Condition done) {
    // The limit is real time and not engine time. Running out of it is not reported here; the
    // callers notice because their list of answers is empty.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      // Gives the server real time to answer between frames, as the frames themselves use almost
      // none.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Returns every result heard up to the first answer, not just one value, so callers can assert
  // that there was exactly one. The list is empty if nothing came in time.
  std::vector<ProfaneIdResult> AskId(const std::string& id) {
    std::vector<ProfaneIdResult> answers;
    filter.IsProfaneID(id, [&answers](const ProfaneIdResult& result) { answers.push_back(result); });
    StepUntil([&answers] { return !answers.empty(); });
    return answers;
  }
  std::vector<FilterResult> AskFilter(const std::string& text) {
    std::vector<FilterResult> answers;
    filter.Filter(text, [&answers](const FilterResult& result) { answers.push_back(result); });
    StepUntil([&answers] { return !answers.empty(); });
    return answers;
  }
  // The newest request as the module recorded it, or a null value when none has arrived.
  Json LastSeen() {
    const auto entries = module.Record().Entries();
    return entries.empty() ? Json() : Json::parse(entries.back().rpcPayload);
  }

  platform::Engine engine;
  std::shared_ptr<CountingBxid> bxid = std::make_shared<CountingBxid>();
  // The last entry is the module's word list; a request is profane when its text contains one of
  // these words.
  loopback::ProfanityFilterModule module{{kAppId, kSeed, kSecret, {"darn", "grum"}}};
  testing_support::LogCapture log;
  ProfanityFilterConnection connection;  // the filter's settings and transport, the test's
  // Takes the connection declared just above, so that one must stay ahead of it in the class.
  ProfanityFilter filter{connection};
};

TEST_F(ProfanityFilterTest, TheIdCheckSendsTheIdAndLanguageEncodedWithTheSignedHeaders) {
  // The id mixes spaces, "&", "/", "%" and a character outside ASCII, each of which would change
  // or break the query if sent unescaped.
  const std::vector<ProfaneIdResult> clean = AskId("Ember & Co/100% \u9F99");
  ASSERT_EQ(clean.size(), 1u);
  EXPECT_TRUE(clean[0].Success);
  EXPECT_FALSE(clean[0].IsProfane);
  ASSERT_TRUE(clean[0].ProfaneWords);
  EXPECT_TRUE(clean[0].ProfaneWords->empty());

  const auto entries = module.Record().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].method, "GET");
  EXPECT_EQ(entries[0].path, "/profanityfilter/isProfaneID");
  EXPECT_EQ(entries[0].status, 200);
  EXPECT_EQ(entries[0].userId, "bx-7") << "the token was signed for the player's id under the settings' pair";
  // The record holds a hash and a length instead of the id itself, so equal hashes prove that the
  // server decoded the very same bytes. The length is in UTF-8 bytes: 16 for the ASCII part and 3
  // for the last character, 19 in all.
  EXPECT_EQ(
      LastSeen(),
      (Json{{"app-id", kAppId},
            {"auth-type", "user"},
            {"languageCodes", "all"},
            {"idHash", loopback::SecretHash("Ember & Co/100% \u9F99")},
            {"idLength", std::string("Ember & Co/100% \u9F99").size()}}))
      << "decoded by the server exactly as given: every reserved character was escaped";
  // A space becomes %20 and not "+", and a character outside ASCII is escaped byte by byte, so one
  // accented letter gives %C3%A9. The marks "~._-" pass through unchanged.
  EXPECT_EQ(ProfanityFilter::EscapeQueryValue("a b&c=d/\u00E9~._-"), "a%20b%26c%3Dd%2F%C3%A9~._-");

  const std::vector<ProfaneIdResult> rude = AskId("Darn Grumps");
  ASSERT_EQ(rude.size(), 1u);
  EXPECT_TRUE(rude[0].Success);
  EXPECT_TRUE(rude[0].IsProfane);
  // Matching ignores case and also finds a word inside a longer one: "Grumps" is reported as
  // "grum", in the spelling of the list.
  EXPECT_THAT(*rude[0].ProfaneWords, ElementsAre("darn", "grum"));
  EXPECT_EQ(rude[0].ToString(), "Success: True, IsProfane: True, ProfaneWords: darn, grum");
  EXPECT_EQ(bxid->asks, 2) << "the id is asked for on every call";
}

TEST_F(ProfanityFilterTest, TheFilterMasksAddressesBeforeSendingAndAnswersTheCleanedText) {
  // Two parties change this text. The client turns "foo.com" into "***" and drops the trailing
  // space before sending, and the server then masks "darn" with four stars.
  const std::vector<FilterResult> answers = AskFilter("visit foo.com now, darn it ");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].Success);
  EXPECT_EQ(answers[0].FilteredText, "visit *** now, **** it");
  EXPECT_EQ(answers[0].ToString(), "Success: True, FilteredText: visit *** now, **** it");
  const auto entries = module.Record().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].method, "POST");
  EXPECT_EQ(entries[0].path, "/profanityfilter/filterOut");
  EXPECT_EQ(entries[0].userId, "bx-7");
  // The hash is that of the text with the address already masked but "darn" still in it, which
  // shows which side did what. That text is 22 characters long.
  EXPECT_EQ(
      LastSeen(),
      (Json{{"app-id", kAppId},
            {"auth-type", "user"},
            {"languageCode", "all"},
            {"textHash", loopback::SecretHash("visit *** now, darn it")},
            {"textLength", 22}}));
}

TEST_F(ProfanityFilterTest, AnAddressLikeIdIsRefusedUnsentAndSoIsAnyCallWithoutAPlayerId) {
  const std::vector<ProfaneIdResult> address = AskId("Best Den.com");
  ASSERT_EQ(address.size(), 1u);
  EXPECT_FALSE(address[0].Success);
  // A refused check has no word list at all, whereas a successful check without hits has an empty
  // one; ToString prints the missing list as "null".
  EXPECT_FALSE(address[0].ProfaneWords);
  EXPECT_EQ(address[0].ToString(), "Success: False, IsProfane: False, ProfaneWords: null");
  EXPECT_EQ(bxid->asks, 0) << "no player id is fetched";

  // From here on the id service fails, so both calls must end before any request is sent.
  bxid->fails = true;
  const std::vector<ProfaneIdResult> noId = AskId("Ember");
  ASSERT_EQ(noId.size(), 1u);
  EXPECT_FALSE(noId[0].Success);
  const std::vector<FilterResult> noIdFilter = AskFilter("hello");
  ASSERT_EQ(noIdFilter.size(), 1u);
  EXPECT_FALSE(noIdFilter[0].Success);
  EXPECT_FALSE(noIdFilter[0].FilteredText);
  EXPECT_TRUE(module.Record().Entries().empty()) << "nothing was sent";
  EXPECT_TRUE(log.Errors().empty()) << "a missing player id is no error";
}

// Whatever goes wrong, each call hears exactly one unsuccessful result and the log names the call.
TEST_F(ProfanityFilterTest, FailuresAndAnswersThatAreNotTheRecordEndInOneUnsuccessfulResult) {
  struct Case {
    const char* name;
    loopback::HttpResponse answer;
  };
  const auto raw = [](int status, std::string body) {
    loopback::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
  };
  // The first case fails by its HTTP status. The others arrive with status 200 and fail on their
  // body: not JSON, not an object, or a field of the wrong type.
  const std::vector<Case> cases{
      {"server error", raw(500, R"({"status_code": 500})")},
      {"not JSON", raw(200, "<html>")},
      {"an array", raw(200, "[]")},
      {"data of another type", raw(200, R"({"status_code": 200, "data": 7})")},
      {"a status code that is text", raw(200, R"({"status_code": "ok", "data": {}})")},
      {"tokens that are not text", raw(200, R"({"data": {"profaneTokens": [1], "profane": true}})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each call, so that the check for exactly one error counts this call alone.
    log.Clear();
    module.QueueAnswer("/profanityfilter/isProfaneID", c.answer);
    const std::vector<ProfaneIdResult> answers = AskId("Ember");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Success);
    // The last case says "profane": true beside its unreadable tokens, yet the result stays false:
    // a failed answer is dropped whole and not used in part.
    EXPECT_FALSE(answers[0].IsProfane);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], testing::StartsWith("[Profanity][IsProfaneId] "));

    log.Clear();
    // The same answer is queued for the other path, so both calls are held to the same rule.
    module.QueueAnswer("/profanityfilter/filterOut", c.answer);
    const std::vector<FilterResult> filtered = AskFilter("hello");
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_FALSE(filtered[0].Success);
    EXPECT_FALSE(filtered[0].FilteredText);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], testing::StartsWith("[Profanity][Filter] "));
  }

  // A success status with no data: a successful, empty answer.
  module.QueueAnswer("/profanityfilter/isProfaneID", raw(200, R"({"status_code": 3})"));
  const std::vector<ProfaneIdResult> empty = AskId("Ember");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_TRUE(empty[0].Success);
  EXPECT_FALSE(empty[0].IsProfane);
  module.QueueAnswer("/profanityfilter/filterOut", raw(200, R"({"status_code": 3})"));
  const std::vector<FilterResult> emptyText = AskFilter("hello");
  ASSERT_EQ(emptyText.size(), 1u);
  EXPECT_TRUE(emptyText[0].Success);
  // Success does not promise a text: an answer without data succeeds while FilteredText is absent,
  // so a caller has to check both.
  EXPECT_FALSE(emptyText[0].FilteredText);
}

TEST_F(ProfanityFilterTest, ATokenTheServiceCannotCheckIsRefused) {
  // Only the client's secret changes; the module keeps the one it was built with, so the signature
  // no longer fits.
  connection.Configure({module.BaseUrl(), kAppId, kSeed, "0000000000000000000000000000000f", 1.0f});
  const std::vector<ProfaneIdResult> answers = AskId("Ember");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].Success);
  ASSERT_EQ(module.Record().Entries().size(), 1u);
  EXPECT_EQ(module.Record().Entries()[0].status, 401);
  // The request did reach the server, but no player could be read from its token, so the recorded
  // id is empty.
  EXPECT_EQ(module.Record().Entries()[0].userId, "");
  EXPECT_FALSE(loopback::ProfanityFilterModule::PlayerOfToken("bm90IGEgdG9rZW4=", "k", kAppId));
}

TEST_F(ProfanityFilterTest, ASilentServerEndsInOneFailureAfterTheTimeOut) {
  loopback::HttpResponse late;
  // Three seconds against the one-second time-out from Settings(). The body is a valid, clean
  // answer, so a client that waited for it would report success.
  late.delay = std::chrono::milliseconds(3000);
  late.body = R"({"status_code": 200, "data": {"profane": false}})";
  module.QueueAnswer("/profanityfilter/isProfaneID", late);
  const auto start = std::chrono::steady_clock::now();
  // The call is made here and not through AskId, because the list has to outlive the first answer
  // in order to catch a second one.
  std::vector<ProfaneIdResult> answers;
  filter.IsProfaneID("Ember", [&answers](const ProfaneIdResult& result) { answers.push_back(result); });
  StepUntil([&answers] { return !answers.empty(); });
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].Success);
  EXPECT_LT(waited, std::chrono::milliseconds(2900)) << "the time-out, not the late answer, ended it";
  // The late answer changes nothing.
  StepUntil([&start] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(3300); });
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ProfanityFilterTest, AFilterSendsOverItsOwnConnectionWhicheverIsInUse) {
  // Another game's connection in use, at an address no request may go to.
  testing_support::OwnSlot<ProfanityFilterConnection> inUse{
      ProfanityFilterSettings{"http://filter.example", kAppId, kSeed, kSecret, 1.0f}};
  std::vector<ProfaneIdResult> refused;
  const ProfanityFilter filterInUse(*inUse);
  filterInUse.IsProfaneID("Ember", [&refused](const ProfaneIdResult& result) { refused.push_back(result); });
  // No frame is stepped before this check, so the refusal of the plain http address came before
  // the call returned.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0].Success);
  EXPECT_TRUE(module.Record().Entries().empty());

  // The fixture's filter still reaches the module while the other connection is the one in use,
  // and the single recorded request is its own.
  const std::vector<ProfaneIdResult> answered = AskId("Ember");
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_TRUE(answered[0].Success);
  EXPECT_EQ(module.Record().Entries().size(), 1u);
}

TEST_F(ProfanityFilterTest, ARequestWithoutACallbackStillRuns) {
  // With no callback there is no result to wait for, so the test watches the module's record
  // instead.
  filter.IsProfaneID("Ember", nullptr);
  StepUntil([this] { return !module.Record().Entries().empty(); });
  EXPECT_EQ(module.Record().Entries().size(), 1u);
}

TEST(ProfanityFilterLanguageTest, TheSystemLanguageGivesTheFiltersCode) {
  struct Case {
    const char* language;
    const char* code;
  };
  // "Chinese" has a code of its own, but its simplified and traditional variants give "all", as do
  // unlisted names, "Unknown" and an empty name.
  const std::vector<Case> cases{{"Chinese", "zh"},        {"ChineseSimplified", "all"}, {"ChineseTraditional", "all"},
                                {"English", "en"},        {"Norwegian", "no"},          {"Portuguese", "pt"},
                                {"Turkish", "tr"},        {"Indonesian", "id"},         {"Afrikaans", "all"},
                                {"SerboCroatian", "all"}, {"Unknown", "all"},           {"", "all"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(ProfanityFilter::LanguageCodeOf(c.language), c.code);
  }
  // GetLanguageCode takes no argument and reads the system language from the engine, so one has to
  // exist with its language set before the call.
  platform::Engine engine;
  engine.application().systemLanguage = "Chinese";
  EXPECT_EQ(ProfanityFilter::GetLanguageCode(), "zh");
}

TEST(ProfanityFilterSettingsTest, TheShippedSettingsNameTheFilterAndMissingFieldsAreNamed) {
  const std::string settings =
      testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/config/settings.json");
  const std::string rest = testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/config/rest.json");
  const ProfanityFilterSettingsResult shipped = ParseProfanityFilterSettings(settings, rest);
  ASSERT_TRUE(shipped.settings) << shipped.error;
  // Lengths are checked and not the values, so the shipped values can be replaced by others of the
  // same form without touching the test.
  EXPECT_EQ(shipped.settings->appId.size(), 7u);
  EXPECT_EQ(shipped.settings->seed.size(), 32u);
  EXPECT_EQ(shipped.settings->sharedSecret.size(), 32u);
  EXPECT_EQ(shipped.settings->timeoutSeconds, 15.0f);
  EXPECT_THAT(shipped.settings->baseUrl, testing::StartsWith("https://"));

  // The seed is the one field left out, and the error must give its full path so that the gap can
  // be found in the settings.
  const ProfanityFilterSettingsResult noSeed =
      ParseProfanityFilterSettings(R"({"crm": {"brellixAppId": "1"}, "brellixViReq": {"sharedSecret": "s"}})", rest);
  EXPECT_FALSE(noSeed.settings);
  EXPECT_THAT(noSeed.error, HasSubstr("/brellixViReq/seed"));
  // Here the field exists but holds a plain http address; it is refused under its own path just
  // like a missing field.
  const ProfanityFilterSettingsResult plain =
      ParseProfanityFilterSettings(settings, R"({"profanityFilter": {"url": "http://filter.example"}})");
  EXPECT_FALSE(plain.settings);
  EXPECT_THAT(plain.error, HasSubstr("/profanityFilter/url"));
  std::string problem;
  ProfanityFilterConnection connection;
  // The same https rule holds when the address is set directly, with the reason returned through
  // the second argument.
  EXPECT_FALSE(connection.SetServerUrl("http://filter.example", &problem));
  EXPECT_THAT(problem, HasSubstr("https"));
}

}  // namespace
}  // namespace ashvale
