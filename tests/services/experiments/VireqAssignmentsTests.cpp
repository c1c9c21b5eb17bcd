// The assignment service's token, its two requests against a loopback service, and how an answer
// becomes the saved experiment state and the recorded assignments.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "LoopbackServer.h"
#include "core/Base64.h"
#include "core/EncodeUtils.h"
#include "game/experiments/VireqAssignmentsClient.h"
#include "game/experiments/VireqManager.h"
#include "game/experiments/VireqToken.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_Experiment.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OversizedAnswers.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using testing_support::LogCapture;

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold. The token test uses this so that its comparison does not depend on the
// letter case ToHexString produces.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Text that does not decode gives an empty string, so a bad token fails the caller's comparison
// instead of reading bytes that are not there.
std::string DecodeBase64(const std::string& text) {
  const auto bytes = Base64::Decode(text);
  return bytes ? std::string(bytes.Value().begin(), bytes.Value().end()) : std::string();
}

// Rebuilds the token by hand from its parts and compares, so a change to the order, the separator
// or the hash shows up. Decoded, the token reads signature, then "|", then the message.
TEST(VireqTokenTest, TheTokenIsTheSignatureAndTheMessageOfFixedInputs) {
  const VireqToken token{"player-42", "5895959", "ad939ba4b53b39bb4e202ff3a25d496d",
                         "1f8a8d6fd7c614dce53e4f1b54dddf85"};
  // Larger than 2147483647, the end of a signed 32-bit number, so an expiry narrowed on its way
  // would change the message text.
  const std::int64_t expiry = 4'102'444'800;  // 2100-01-01: past the 32-bit end
  const std::string decoded = DecodeBase64(token.Generate(expiry));
  const std::string message = "quor|player-42|5895959|4102444800";
  // The key is the secret, the separator and the seed, in that order: 32 + 1 + 32 = 65 characters.
  const std::string key = token.SharedSecret + "|" + token.Seed;
  ASSERT_EQ(key.size(), 65u);
  const auto digest =
      EncodeUtils::ComputeHMACSHA256Hash({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()},
                                         {reinterpret_cast<const std::uint8_t*>(message.data()), message.size()});
  const std::string signature = Lower(EncodeUtils::ToHexString(digest));
  EXPECT_EQ(decoded, signature + "|" + message);
  // SHA-256 gives 32 bytes, written as two hex digits each.
  EXPECT_EQ(signature.size(), 64u);

  // The default expiry is UTC now plus a day.
  const std::string fresh = DecodeBase64(token.Generate());
  // The expiry is the last field, so the text after the final separator is the number.
  const std::int64_t stamped = std::stoll(fresh.substr(fresh.rfind('|') + 1));
  // The clock is read again after the token was made, so the two may lie on different sides of a
  // second; 86400 is a day in seconds.
  EXPECT_NEAR(static_cast<double>(stamped), static_cast<double>(VireqToken::NowUnixSeconds() + 86400), 2.0);
}

// Two entries sharing "a", an error entry, a silent platform error, a duplicate and typed values.
TEST(VireqAnswerTest, TheAnswerBecomesOneExperimentPerBaseIdInSortedOrder) {
  VireqManager manager;
  // The id and the attributes are set on the manager, not passed with the entries, and have to
  // reappear in the built state.
  manager.SetBXID("bx-1");
  manager.SetAttributes({{"request.custom.gem_count", 5}});
  std::vector<ExperimentDataResponse> entries;
  // The base id is the part before the dot, so "a.y" and "a.x" both go into "a". They are given in
  // reverse on purpose: sorted, "a.x" comes first and "a.y" second, which makes "v2" the variant
  // that remains.
  entries.push_back({std::nullopt, "a.y", "v2", Json{{"shared", Json{{"b", 2}}}, {"flag", true}, {"n", 3}}});
  entries.push_back({std::nullopt, "a.x", "v1", Json{{"shared", Json{{"a", 1}}}, {"none", nullptr}}});
  // Neither error entry becomes an experiment. They differ in the log: this code is passed over in
  // silence, while the "BAD" entry below is reported.
  entries.push_back({VireqAssignmentsError{"PLATFORM_NOT_FOUND", "no platform"}, "c", std::nullopt, Json::object()});
  entries.push_back({VireqAssignmentsError{"BAD", "broken"}, "d", std::nullopt, Json::object()});
  entries.push_back({std::nullopt, "b", "only", Json::object()});
  // The same full name a second time does not replace the first: "only" stays, and the repetition
  // is logged.
  entries.push_back({std::nullopt, "b", "again", Json::object()});
  // Created just before the call, so that what it holds comes from building the state.
  LogCapture log;
  const SaveData_ExperimentState state = manager.BuildExperimentState(entries);

  // Six entries leave two experiments: "a" from two of them and "b" from the first of its pair,
  // while "c" and "d" fall out with their errors.
  ASSERT_EQ(state.Experiments.size(), 2u);
  const SaveData_Experiment& a = state.Experiments.at("a");
  EXPECT_EQ(a.FullNameToVariant, (std::map<std::string, std::string>{{"a.x", "v1"}, {"a.y", "v2"}}));
  EXPECT_EQ(a.Variant, "v2") << "the later entry's variant wins";
  // Values are saved as text. Parsing this one before comparing keeps the check independent of
  // spacing and key order. The other types follow below: true becomes "True", 3 becomes "3" and
  // null becomes an empty string.
  EXPECT_EQ(Json::parse(a.Variables.at("shared")), (Json{{"a", 1}, {"b", 2}})) << "objects merge";
  EXPECT_EQ(a.Variables.at("flag"), "True");
  EXPECT_EQ(a.Variables.at("n"), "3");
  EXPECT_EQ(a.Variables.at("none"), "");
  EXPECT_EQ(state.Experiments.at("b").Variant, "only");
  EXPECT_EQ(state.BXID, "bx-1");
  EXPECT_EQ(state.Attributes, (Json{{"request.custom.gem_count", 5}}));

  EXPECT_TRUE(log.Contains("Variant mismatch when merging in experiment a.y:v2 into a:v1"));
  EXPECT_TRUE(log.Contains("VireqManager assignment for d failed with error: BAD: broken"));
  EXPECT_TRUE(log.Contains("Loaded experiment b twice"));
  EXPECT_FALSE(log.Contains("PLATFORM_NOT_FOUND")) << "a missing platform leaves no trace";
}

// An empty variant means the player is in the experiment without a variant. The three names cover
// a changed variant, a holdout, and an offer without a variant, which raises no holdout event.
TEST(VireqAnswerTest, SavingAssignmentsRecordsChangesAndReportsEnteredAndHoldouts) {
  SaveData_ExperimentState state;
  SaveData_Experiment a;
  a.Id = "a";
  a.FullNameToVariant = {{"a.x", "v1"}, {"a.y", ""}};
  state.Experiments["a"] = a;
  SaveData_Experiment offer;
  offer.Id = "crm_offer";
  offer.FullNameToVariant = {{"crm_offer", ""}};
  state.Experiments["crm_offer"] = offer;
  SaveData_Assignment record;
  // An older variant is on record, so "a.x" counts as changed from "v0" to "v1" and the event can
  // name the previous one.
  record.SetEntry("a.x", "v0");
  // The recorder is shared by the whole process, so events from earlier tests have to be cleared
  // first.
  AnalyticsRecorder::Clear();

  EXPECT_TRUE(VireqManager::SaveAssignments(state, record));
  EXPECT_EQ(record.GetEntry("a.x"), "v1");
  // An empty variant is reported but not written to the record.
  EXPECT_EQ(record.GetEntry("a.y"), std::nullopt);
  std::vector<Json> sent;
  for (const auto& event : AnalyticsRecorder::Events())
    if (event.name == "vireq_users") sent.push_back(Json(event.data.TextMap()));
  ASSERT_EQ(sent.size(), 2u) << "no holdout event for an offer";
  EXPECT_EQ(sent[0].at("type"), "entered");
  EXPECT_EQ(sent[0].at("vireq_event_prev_variant"), "v0");
  EXPECT_EQ(sent[0].at("vireq_source"), "vireq_manager");
  EXPECT_EQ(sent[1].at("type"), "no_data_holdout");
  EXPECT_EQ(sent[1].at("vireq_event_experiment"), "a.y");
  // The record now holds "v1", and the entries without a variant do not count as a change, so the
  // caller learns that there is nothing new to save.
  EXPECT_FALSE(VireqManager::SaveAssignments(state, record)) << "nothing changes a second time";
}

// The loopback assignment service: records what it got and answers with the next scripted body.
class AssignmentServer {
 public:
  AssignmentServer()
      : m_server(
            [this](const loopback::HttpRequest& request) {
              // The handler runs on the server's side while the test reads the requests, so both
              // take the lock. An answer is repeated until the test sets another body or status,
              // which it does before it starts a request.
              std::lock_guard lock(m_mutex);
              requests.push_back(request);
              loopback::HttpResponse response;
              response.status = status;
              response.body = body;
              return response;
            },
            std::string(), nullptr) {
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(m_server.Start("127.0.0.1", 0, &error)) << error;
  }
  ~AssignmentServer() { m_server.Stop(); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()); }
  // Returns a copy, which stays valid after the lock is released and when later requests make the
  // vector grow. At least one request must have arrived.
  loopback::HttpRequest Last() {
    std::lock_guard lock(m_mutex);
    return requests.back();
  }

  std::vector<loopback::HttpRequest> requests;
  std::string body;
  int status = 200;

 private:
  std::mutex m_mutex;
  // Declared last, so it is built after and destroyed before the fields its handler uses.
  loopback::LoopbackServer m_server;
};

class VireqRequestTest : public ::testing::Test {
 protected:
  // Advances the engine until the task has finished or a minute has passed, then takes the result.
  // The tests that expect an exception wrap this whole call, so one raised when the request starts
  // counts as well as one delivered by the result.
  template <class T>
  T Await(platform::Task<T> task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.Result();
  }
  // The last two values are the halves of the signing key, and the request test signs with them
  // joined by "|".
  VireqServiceSettings Settings() const { return {server.Url(), "5895959", "first-half", "second-half"}; }

  platform::Engine engine;
  AssignmentServer server;
};

TEST_F(VireqRequestTest, TheManagersRequestCarriesTheBodyAndTheSignedHeaders) {
  server.body = R"({"data": [{"experiment": "a.x", "variant": "v1", "variables": {"k": 1}}], "error": ""})";
  VireqAssignmentsClient client(Settings());
  // Named arguments would read: the player's id, the experiments, the attributes, the environment,
  // and whether game-wide experiments are included. The body checked below shows where each one
  // ends up.
  const auto answer = Await(client.GetAssignments("bx-9", std::vector<std::string>{"a", "b"},
                                                  Json{{"request.custom.gem_count", 7}}, "production", true));
  ASSERT_TRUE(answer.data);
  ASSERT_EQ(answer.data->size(), 1u);
  EXPECT_EQ(answer.data->front().ExperimentId, "a.x");
  EXPECT_EQ(answer.error, "");

  const loopback::HttpRequest request = server.Last();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/optimize/v3/assignments");
  // Compared as parsed JSON, so key order does not matter but an extra or absent field fails. The
  // one id is sent twice, as "playerId" and as "bxid", and each experiment name is wrapped in an
  // object of its own.
  EXPECT_EQ(Json::parse(request.body),
            (Json{{"appId", "5895959"},
                  {"environment", "production"},
                  {"clientId", "3"},
                  {"playerId", "bx-9"},
                  {"bxid", "bx-9"},
                  {"attributes", {{"request.custom.gem_count", 7}}},
                  {"assignments", Json::array({{{"experiment", "a"}}, {{"experiment", "b"}}})},
                  {"includeGamewideExperiments", true}}));
  EXPECT_EQ(request.Header("app-id"), "5895959");
  EXPECT_EQ(request.Header("auth-type"), "user");
  EXPECT_EQ(request.Header("x-vireq-source"), "vireq_manager");
  const std::string authorization = request.Header("authorization");
  ASSERT_TRUE(authorization.starts_with("token "));
  // Skips "token ", which is six characters long.
  const std::string decoded = DecodeBase64(authorization.substr(6));
  // The separator in front of "quor" shows that something, the signature, precedes the message;
  // the one at the end leaves room for the expiry.
  EXPECT_NE(decoded.find("|quor|bx-9|5895959|"), std::string::npos) << decoded;
  // Signed with the two halves joined.
  const std::int64_t expiry = std::stoll(decoded.substr(decoded.rfind('|') + 1));
  // The expiry depends on the clock, so it is read from the token and used to sign again. That
  // makes an exact comparison possible without fixing the time.
  EXPECT_EQ(authorization.substr(6), VireqToken::Sign("first-half|second-half", "bx-9", "5895959", expiry));
}

// The two requests meet the same failures and report them differently: GetAssignments returns an
// answer with an error text or without data, while GetAdapterAssignments throws. A caller has to
// handle the form it gets.
TEST_F(VireqRequestTest, TheManagersFailuresAreAnswersAndTheAdaptersAreExceptions) {
  VireqAssignmentsClient client(Settings());
  server.status = 500;
  server.body = "{}";
  EXPECT_TRUE(Await(client.GetAssignments("bx", std::nullopt, Json::object(), "production", false)).error.size() > 0);
  // at() throws when the key is absent, so the field itself has to be sent, with null as its
  // value.
  EXPECT_EQ(Json::parse(server.Last().body).at("assignments"), nullptr) << "no list: null";
  EXPECT_THROW(Await(client.GetAdapterAssignments("bx", {"a"}, Json::object(), false)), std::exception);

  server.status = 200;
  // A status of 200 does not make an answer: an empty body still fails both requests.
  server.body = "";
  EXPECT_FALSE(Await(client.GetAssignments("bx", std::nullopt, Json::object(), "production", false)).data);
  EXPECT_THROW(Await(client.GetAdapterAssignments("bx", {"a"}, Json::object(), false)), std::exception);

  // This entry has no "variables" and the answer has no "error" field, and it is read all the
  // same.
  server.body = R"({"data": [{"experiment": "z", "variant": "v"}]})";
  const auto entries = Await(client.GetAdapterAssignments("bx", {"z"}, Json::object(), false));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Variant, "v");
  // The header tells the service which of the two requests it is dealing with; the manager's sends
  // "vireq_manager". The adapter's request takes no environment argument and goes out as
  // "production".
  EXPECT_EQ(server.Last().Header("x-vireq-source"), "old_adapter");
  EXPECT_EQ(Json::parse(server.Last().body).at("environment"), "production");

  // An address in the clear to another host is never used.
  VireqAssignmentsClient plain({"http://example.invalid", "5895959", "a", "b"});
  // The loopback server's address is plain http as well and is accepted in the tests above, so it
  // is the host that decides here.
  EXPECT_FALSE(Await(plain.GetAssignments("bx", std::nullopt, Json::object(), "production", false)).data);
}

// Both requests cap the answer by what it inflates to: a long one fails like any failed answer and
// is logged as refused; a normal one is still read.
TEST_F(VireqRequestTest, AnAnswerPastTheCapFailsBothRequests) {
  web_test::LoopbackServer capped;
  testing_support::CappedAnswerCase answer;
  std::mutex answerMutex;
  // The handler answers on the server's side and reads the case the loop has put into "answer",
  // hence the mutex around both.
  capped.server().Post(VireqAssignmentsClient::kPath, [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(answerMutex);
    // The header is set for encoded cases only, and the body goes out exactly as the case holds
    // it.
    if (!answer.contentEncoding.empty()) res.set_header("Content-Encoding", answer.contentEncoding);
    res.set_content(answer.body, "application/octet-stream");
  });
  // Built from the constant, so a new cap needs no change here.
  const std::string refused = "The assignments answer was refused: Response body larger than " +
                              std::to_string(VireqAssignmentsClient::kMaxAnswerBytes) + " bytes";
  VireqAssignmentsClient client({capped.Url(""), "5895959", "first-half", "second-half"});
  // The filler goes between these two pieces, inside the "pad" string, so a long answer remains
  // well-formed JSON around one valid entry. What separates the cases is then size and encoding,
  // not whether the answer can be parsed.
  for (const auto& c : testing_support::CappedAnswerCases(
           R"({"data": [{"experiment": "z", "variant": "v"}], "error": "", "pad": ")", R"("})")) {
    SCOPED_TRACE(c.name);
    {
      // The lock has to be released before the requests start: the handler takes the same mutex,
      // and holding it here would keep the answer from being sent.
      std::lock_guard lock(answerMutex);
      answer = c;
    }
    // One capture per case, so a refusal logged for an earlier case is not counted again.
    LogCapture log;
    const auto managers = Await(client.GetAssignments("bx", std::nullopt, Json::object(), "production", false));
    EXPECT_EQ(managers.data.has_value(), c.accepted) << managers.error;
    if (c.accepted) {
      EXPECT_EQ(Await(client.GetAdapterAssignments("bx", {"z"}, Json::object(), false)).size(), 1u);
      EXPECT_EQ(log.Count(refused), 0);
    } else {
      EXPECT_EQ(managers.error,
                "Response body larger than " + std::to_string(VireqAssignmentsClient::kMaxAnswerBytes) + " bytes");
      EXPECT_THROW(Await(client.GetAdapterAssignments("bx", {"z"}, Json::object(), false)), std::exception);
      // One line for the manager's request and one for the adapter's.
      EXPECT_EQ(log.Count(refused), 2);
    }
  }
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// Live values where the game has them; the saved attributes, else the defaults, where it has not.
TEST(VireqAttributesTest, LiveValuesWinAndSavedAttributesFillTheGaps) {
  SaveData_ExperimentState state;
  // The three saved values each serve a check below: dragon_power and total_purchases stand in
  // when there is no live value, and user_age competes with one. camp_score is not saved, so it
  // falls back to its default of 0.
  state.Attributes =
      Json{{"request.custom.dragon_power", 77}, {"request.custom.total_purchases", 4}, {"request.custom.user_age", 30}};
  SaveData_Experiment a;
  a.FullNameToVariant = {{"a.x", "v1"}};
  state.Experiments["a"] = a;

  VireqAttributeSources away;  // no camp, no purchase metrics
  away.appVersion = "1.4.2";
  away.platform = "android";
  away.gemCount = [] { return 12; };
  away.userAge = [] { return 3; };
  // A read that throws must not spoil the others: gem_count still comes out as 12 and this
  // attribute keeps false.
  away.isPayerUser = []() -> bool { throw std::runtime_error("metrics gone"); };
  const VireqAttributes::Map fromSave = VireqAttributes::Build(away, state);
  EXPECT_EQ(fromSave.at("request.custom.dragon_power"), 77);
  EXPECT_EQ(fromSave.at("request.custom.camp_score"), 0);
  EXPECT_EQ(fromSave.at("request.custom.total_purchases"), 4);
  EXPECT_EQ(fromSave.at("request.custom.last_paid"), "1970-01-01");
  EXPECT_EQ(fromSave.at("request.custom.gem_count"), 12);
  // The order is reversed for this attribute: the saved 30 beats the live 3, whereas for
  // dragon_power further down the live 5 beats the saved 77.
  EXPECT_EQ(fromSave.at("request.custom.user_age"), 30) << "a saved value wins over the read one";
  EXPECT_EQ(fromSave.at("request.custom.is_payer_user"), false) << "the throwing read keeps its initial value";
  EXPECT_EQ(fromSave.at("request.custom.most_recent_spend"), -1);
  EXPECT_EQ(fromSave.at("request.custom.nimbrel-id"), "");
  // The key is the prefix plus the full name "a.x" and not the base id "a", so several entries of
  // one experiment stay apart.
  EXPECT_EQ(fromSave.at("request.custom.assignments.a.x"), "v1");

  // A copy, so the gem count, the age and the throwing read stay as they were and what changes
  // below is due to the added sources.
  VireqAttributeSources home = away;
  home.dragonPower = [] { return std::optional<std::int32_t>(5); };
  home.campScore = [] { return std::optional<std::int32_t>(900); };
  home.purchaseMetrics = [] {
    // The first number is a time in Unix seconds: 1,700,000,000 falls on 2023-11-14, the date
    // expected for last_paid. The second is the purchase count, and 2 replaces the saved 4.
    return std::optional<VireqAttributeSources::PurchaseMetrics>({1'700'000'000, 2, 50, 10});
  };
  home.userId = [] { return std::string("user-1"); };
  const VireqAttributes::Map live = VireqAttributes::Build(home, state);
  EXPECT_EQ(live.at("request.custom.dragon_power"), 5);
  EXPECT_EQ(live.at("request.custom.camp_score"), 900);
  EXPECT_EQ(live.at("request.custom.total_purchases"), 2);
  EXPECT_EQ(live.at("request.custom.last_paid"), "2023-11-14");
  EXPECT_EQ(live.at("request.custom.nimbrel-id"), "user-1");

  SaveData_Assignment record;
  record.SetEntry("b.z", "v9");
  // Takes the assignment record instead of the saved state, so the assignment keys come from "b.z"
  // and the saved attributes play no part: dragon_power is 0 here, not 77.
  const VireqAttributes::Map adapter = VireqAttributes::GetAttributes(away, record);
  EXPECT_EQ(adapter.at("request.custom.dragon_power"), 0) << "live values only";
  EXPECT_EQ(adapter.at("request.custom.assignments.b.z"), "v9");
  // An attribute without a live value can be left out here, whereas Build fills camp_score with 0.
  EXPECT_EQ(adapter.count("request.custom.camp_score"), 0u);
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text and no error, so it shows up when the caller parses it.
std::string ContentText(const char* relative) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the content files themselves, so an edit to either of them that breaks the service's
// settings fails here.
TEST(VireqSettingsTest, TheContentConfiguresTheServiceAndRefusesPlainAddresses) {
  const VireqSettingsResult parsed =
      ParseVireqServiceSettings(ContentText("config/settings.json"), ContentText("config/rest.json"));
  // Fatal, because the settings are dereferenced next; the parser's own error text is printed with
  // the failure.
  ASSERT_TRUE(parsed.settings) << parsed.error;
  EXPECT_EQ(parsed.settings->appId.size(), 7u);
  EXPECT_TRUE(parsed.settings->baseUrl.starts_with("https://"));
  // Checks the length and not the value: 65 matches two halves of 32 characters and the separator,
  // as in the token test.
  EXPECT_EQ(parsed.settings->GetSecret().size(), 65u);

  // Keeps the real settings and swaps the address file, so the address alone can be the cause of
  // the refusal.
  const VireqSettingsResult plain =
      ParseVireqServiceSettings(ContentText("config/settings.json"), R"({"vireq": {"url": "http://example.invalid"}})");
  EXPECT_FALSE(plain.settings);
  // The error names the place of the bad value as a path into the JSON, which tells the reader
  // which field to correct.
  EXPECT_NE(plain.error.find("/vireq/url"), std::string::npos);
}

}  // namespace
}  // namespace ashvale
