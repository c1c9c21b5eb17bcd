// The parent company's services against the loopback module: the player-id mapping, the offer and
// assignment requests with their signed token and attribute merge, the answer's parsing, and the
// push registration.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ParentCompanyModule.h"
#include "game/experiments/BrellixCRMOfferService.h"
#include "game/experiments/BrellixMessagingAdapter.h"
#include "game/experiments/BrellixVireqAdapter.h"
#include "platform/engine/Engine.h"
#include "services/BXIDService.h"
#include "services/MessagingService.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// kAppId, kSeed and kSecret go both into the loopback module and into Settings(), so the two ends
// of a signed request agree by default. A test that needs them to disagree passes its own secret
// to Settings() or MakeVireq().
constexpr const char* kAppId = "5895959";
constexpr const char* kSecret = "1f6e9e378f8fc198b6cd5d6037472ac1";
constexpr const char* kSeed = "ad939ba4b53b39bb4e202ff3a25d496d";
// StaticUser returns this id, and the module's mapping answer is keyed by it, so the hand-written
// answers in the mapping test must use the same key to be accepted.
constexpr const char* kUser = "player-7";

class StaticUser final : public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return kUser; }
  bool IsFirstInstall() const override { return false; }
};

// Keeps the events in the order they were sent, so a test can check how many there were as well as
// their content.
class RecordingAnalytics final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    // The data is flattened to text, which lets a test compare it with a plain map of strings.
    events.emplace_back(name, data.TextMap());
  }
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

// HasKey and GetString read the same map that SetString writes. Two services given the same
// instance therefore share stored values, which is how the mapping test imitates a later start of
// the game.
class Preferences final : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    // The flush argument is ignored: a write is visible to the next read at once.
    strings[std::string(key)] = std::string(value);
  }
  bool HasKey(std::string_view key) const override { return strings.contains(std::string(key)); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = strings.find(std::string(key));
    // The fallback stands in for an absent key, not for an empty value: a stored empty string
    // comes back as an empty string.
    return it == strings.end() ? std::string(fallback) : it->second;
  }
  std::map<std::string, std::string> strings;
};

// The CRM service's server attributes, as a test sets them.
class AttributesCRM final : public AbstractService, public ICRMService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RedeemPromoCode(const std::string&, SuccessAction, ErrorAction onError) override { onError(); }
  void RedeemGift(SuccessAction, ErrorAction onError) override { onError(); }
  void ValidateRedeemGift(const std::vector<std::string>&) override {}
  void GetServerUserAttributes(AttributesAction onSuccess, ErrorAction onError) override {
    // Counted before the outcome is chosen, so a lookup that fails counts too.
    ++asked;
    // Either callback runs before this call returns, so a service under test must cope with an
    // answer that arrives inside its own call.
    if (fails)
      onError();
    else
      onSuccess(attributes);
  }
  void SetUserAttributesEnabled(bool on) override { enabled = on; }
  bool IsUserAttributesEnabled() const override { return enabled; }

  // Off unless a test turns it on, which the two tests about server attributes do before they send
  // their request.
  bool enabled = false;
  bool fails = false;
  int asked = 0;
  std::map<std::string, std::string> attributes;
};

// A player-id service that answers a fixed id and counts the calls.
class FixedBxid final : public AbstractService, public IBXIDService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Answers before returning, without the engine. An empty id selects the failure path, and either
  // callback may be null.
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override {
    // Counted for failures as well, so a count of zero shows that no lookup was even tried.
    ++calls;
    if (id.empty()) {
      if (onFail) onFail("none");
    } else if (onSuccess) {
      onSuccess(id);
    }
  }
  std::string id = "bx-fixed";
  int calls = 0;
};

// The three answers are plain fields, so a test can take away permission, availability or the
// token one at a time and leave the others in place.
class Push final : public AbstractService, public IPushNotificationService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void SetExternalUserId(const std::string&, const std::map<std::string, std::string>&,
                         ExternalUserIdCallback) override {}
  void Register() override {}
  bool HasPermission() override { return permission; }
  bool IsAvailable() override { return available; }
  std::optional<std::string> GetToken() override { return token; }
  bool permission = true;
  bool available = true;
  std::optional<std::string> token = "push-token-1";
};

// Runs the services over HTTP against a module in the test's own process. The services get
// references to the fixture's doubles; they are locals of the test bodies, so they are gone before
// the doubles are.
class ParentCompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Port 0 lets the system pick a free port, so parallel runs do not collide. A fatal failure
    // here keeps the test body from running against a server that is not there.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    // "items" and "data" are strings that contain JSON, not nested objects. The offer test reads
    // the id, bundle, price and duration of this entry back.
    server.SetExperiment("av_known", Json{{"variant", "Variant1"},
                                          {"variables",
                                           {{"id", "known_offer"},
                                            {"bundleId", "crm_offer_1"},
                                            {"name", "Known"},
                                            {"offerType", "level_offer"},
                                            {"duration", 3600},
                                            {"items", "[]"},
                                            {"price", 6},
                                            {"data", "{\"showCount\":1}"}}}});
    server.SetExperiment("av_assigned", Json{{"variant", "experiment"},
                                             {"variables", {{"id", "assigned"}, {"data", "{\"isControl\":false}"}}}});
  }
  void TearDown() override { server.Stop(); }

  // Reads the server's base URL, which depends on the port chosen at start, so call it after
  // SetUp. An empty secret is allowed and is how a test leaves the signing value out.
  VireqServiceSettings Settings(const std::string& secret = kSecret) const {
    return VireqServiceSettings{server.BaseUrl(), kAppId, secret, kSeed};
  }
  std::unique_ptr<BXIDService> MakeBxid() {
    auto service = std::make_unique<BXIDService>(server.BaseUrl());
    // The service lists the interfaces it needs and each is matched by its type key. A dependency
    // of another type is passed over without a failure here, so a new one needs its own line.
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IAnalyticsService>()) dependency.Inject(analytics);
      if (dependency.Dependency() == TypeKey::Of<IUserService>()) dependency.Inject(user);
      if (dependency.Dependency() == TypeKey::Of<IPersistencyService>()) dependency.Inject(preferences);
    }
    return service;
  }
  // Builds the offer or the assignment service over a new adapter, so two services with different
  // secrets can live side by side in one test while sharing the BXID and CRM doubles.
  template <class TService>
  std::unique_ptr<TService> MakeVireq(const std::string& secret = kSecret) {
    auto service = std::make_unique<TService>(std::make_shared<BrellixVireqAdapter>(Settings(secret), "development"));
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IBXIDService>()) dependency.Inject(bxid);
      if (dependency.Dependency() == TypeKey::Of<ICRMService>()) dependency.Inject(crm);
    }
    return service;
  }
  // Advances the engine until the condition holds. The condition is tested before the first frame,
  // so one that already holds costs no wait. Running into the deadline is not reported here: the
  // caller's next assertions have to notice that nothing came.
  void Pump(const std::function<bool()>& done) {
    // A steady clock is not moved by changes to the system time, so the limit stays 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      // Gives the server and other threads time to work between frames. Engine time moves by 0.02
      // a turn whatever the real time was.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Frames for a while: long enough for an answer that should not come.
  void Settle() {
    // Forty turns of 2 ms make at least 80 ms of real time, and 40 × 0.02 = 0.8 of engine time.
    // There is no condition to end early on, because the caller wants to see that nothing happens.
    for (int i = 0; i < 40; ++i) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // "success <bxid>" or "error" of one mapping.
  std::string Map(BXIDService& service) {
    // Empty means that neither callback has run. If Pump gives up, the empty string is returned
    // and matches neither "error" nor a success text, so a lost answer fails the caller's
    // comparison.
    std::string outcome;
    service.GetBXID([&](const std::string& id) { outcome = "success " + id; },
                    [&](const std::string&) { outcome = "error"; });
    Pump([&] { return !outcome.empty(); });
    return outcome;
  }

  platform::Engine engine;
  // The seed comes before the secret here, while VireqServiceSettings takes the secret before the
  // seed. Both are strings, so a swap compiles and shows up as refused tokens.
  loopback::ParentCompanyModule server{{kAppId, kSeed, kSecret, {}, {}}};
  StaticUser user;
  RecordingAnalytics analytics;
  Preferences preferences;
  AttributesCRM crm;
  FixedBxid bxid;
  testing_support::LogCapture log;
};

// The refusals have to come before the success: once an id is stored, the service answers from the
// preference and would not ask the module again. Using one service for all of them also shows that
// a failure does not stop a later mapping.
TEST_F(ParentCompanyTest, TheBxidIsMappedOnceFromTheAnswersEntry18AndAnsweredFromThePreferenceAfter) {
  struct Case {
    const char* why;
    int status;
    std::string body;
  };
  // An accepted answer has the form {"player-7": {"18": id}}. The first row has the right user but
  // entry "17", the second has entry "18" but under "player-8"; the other three carry no usable
  // mapping at all.
  const Case refused[] = {
      {"no entry 18", 200, Json{{kUser, {{"17", "bx-other-network"}}}}.dump()},
      {"another user's entry", 200, Json{{"player-8", {{"18", "bx-8"}}}}.dump()},
      {"no JSON", 200, "not json"},
      {"an empty body", 200, ""},
      {"an HTTP error", 500, Json{{"errorCode", 500}}.dump()},
  };
  std::unique_ptr<BXIDService> service = MakeBxid();
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    loopback::HttpResponse answer;
    answer.status = c.status;
    answer.body = c.body;
    // One answer is queued and one mapping made per case, so the queue is used up when the loop
    // ends and the module answers the next mapping itself.
    server.QueueAnswer(loopback::ParentCompanyModule::kMapPath, answer);
    EXPECT_EQ(Map(*service), "error");
    EXPECT_FALSE(preferences.HasKey(BXIDService::PERSISTENCY__BXID)) << "nothing stored";
  }
  // The failed mappings must not have reported a link either, or the count of one further down
  // would be wrong.
  EXPECT_TRUE(analytics.events.empty());

  // The refused cases have already sent requests to this path, so the checks below compare with
  // this count and not with zero.
  const int before = server.Record().Count(loopback::ParentCompanyModule::kMapPath);
  // Has to be read before the mapping: the module has no id for the user until it maps one, and
  // the queued answers did not create it.
  const std::string mapped = server.BxidOf(kUser).empty() ? std::string() : server.BxidOf(kUser);
  const std::string outcome = Map(*service);
  // BxidOf is asked again here because the module has assigned the id in the meantime. The check
  // is fatal since the stored value and the event below follow from this success.
  ASSERT_EQ(outcome, "success " + server.BxidOf(kUser));
  EXPECT_TRUE(mapped.empty());
  EXPECT_EQ(preferences.GetString(BXIDService::PERSISTENCY__BXID, ""), server.BxidOf(kUser));
  // Fatal, because the next lines index the first event.
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].first, "link_id");
  EXPECT_EQ(analytics.events[0].second,
            (std::map<std::string, std::string>{{"linked_id", server.BxidOf(kUser)}, {"type", "brellix_bxid"}}));
  // The request was the game's network and user id, without credentials.
  EXPECT_EQ(server.Record().Count(loopback::ParentCompanyModule::kMapPath), before + 1);

  // Stored: answered before GetBXID returns, with no request, also by a new service.
  std::unique_ptr<BXIDService> later = MakeBxid();
  std::string answered;
  // There is no Pump after this call, so an answer that came some frames later would leave the
  // string empty and fail the check. The new service has no state of its own from the first one;
  // what they share is the preference store.
  later->GetBXID([&](const std::string& id) { answered = id; }, nullptr);
  EXPECT_EQ(answered, server.BxidOf(kUser));
  EXPECT_EQ(server.Record().Count(loopback::ParentCompanyModule::kMapPath), before + 1);
  EXPECT_EQ(analytics.events.size(), 1u) << "one link_id";
}

// One request for two experiments ends in two events under the same request id: a fail for the
// entry that has an error and a success for the other.
TEST_F(ParentCompanyTest, ASignedSingleRequestRaisesOneEventPerEntryAndCarriesTheCallersAttributes) {
  std::unique_ptr<BrellixCRMOfferService> offers = MakeVireq<BrellixCRMOfferService>();
  std::vector<OfferRequestSuccessEventArgs> successes;
  std::vector<OfferRequestFailEventArgs> fails;
  // Kept in a named variable because the same action is handed to RemoveListener at the end.
  const QuorAction<const OfferRequestSuccessEventArgs&> onSuccess(
      [&](const OfferRequestSuccessEventArgs& args) { successes.push_back(args); });
  const QuorAction<const OfferRequestFailEventArgs&> onFail(
      [&](const OfferRequestFailEventArgs& args) { fails.push_back(args); });
  offers->OfferRequestSuccess.AddListener(onSuccess);
  offers->OfferRequestFail.AddListener(onFail);

  crm.enabled = true;
  // Server attributes come without a prefix and are sent with "request.custom." in front: "vip"
  // goes out as "request.custom.vip". With that prefix "completed_level" lands on the key the
  // caller sets below, which makes the clash this test is about.
  crm.attributes = {{"completed_level", "from_server"}, {"vip", "1"}};
  CRMAttributeMap attributes;
  attributes["request.custom.completed_level"] = "Level_Start_1";
  // The unknown experiment is asked for first, so its error is shown not to stop the entry after
  // it.
  offers->RequestOffer("request-1", attributes,
                       {CRMAssignment{{"experiment", "av_missing"}}, CRMAssignment{{"experiment", "av_known"}}});
  // Both lists are counted together, so the wait ends on two events of whatever kind and the
  // assertions decide whether the split is right.
  Pump([&] { return successes.size() + fails.size() >= 2; });

  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0].RequestId, "request-1");
  EXPECT_EQ(fails[0].ErrorCode, "EXPERIMENT_NOT_FOUND");
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].RequestId, "request-1");
  // Offers is optional, so its presence has to be established before it is dereferenced.
  ASSERT_TRUE(successes[0].Offers.has_value());
  ASSERT_EQ(successes[0].Offers->size(), 1u);
  const CRMOffer& offer = successes[0].Offers->front();
  EXPECT_EQ(offer.Id, "known_offer");
  EXPECT_EQ(offer.ExperimentId, "av_known");
  EXPECT_EQ(offer.BundleId, "crm_offer_1");
  EXPECT_EQ(offer.Price, 6);
  // The module sent 3600 as a plain number; it is read as seconds, so the offer lasts one hour.
  EXPECT_DOUBLE_EQ(DateTimeUtils::ToSeconds(offer.Duration), 3600.0);

  // The module checked the token: signed for the BXID and the app.
  const std::vector<loopback::RecordedRequest> entries = server.Record().Entries();
  ASSERT_FALSE(entries.empty());
  // The HTTP status is 200 although one experiment was not found: that error travels inside the
  // answer, as part of its own entry.
  EXPECT_EQ(entries.back().status, 200);
  EXPECT_EQ(entries.back().userId, bxid.id);
  // The caller's value wins over the server's; the server's other attribute is merged in.
  const Json sent = server.LastAttributesOf(bxid.id);
  EXPECT_EQ(sent["request.custom.completed_level"], "Level_Start_1");
  EXPECT_EQ(sent["request.custom.vip"], "1");
  // The attributes are looked up once for the request, not once for each of its two assignments.
  // Check this before the second service sends its request, which may ask again.
  EXPECT_EQ(crm.asked, 1);

  // Signed with another secret, the module refuses it: one fail without a code.
  std::unique_ptr<BrellixCRMOfferService> wrong = MakeVireq<BrellixCRMOfferService>("00000000000000000000000000000000");
  std::vector<OfferRequestFailEventArgs> refused;
  const QuorAction<const OfferRequestFailEventArgs&> onRefused(
      [&](const OfferRequestFailEventArgs& args) { refused.push_back(args); });
  wrong->OfferRequestFail.AddListener(onRefused);
  // Asks for the experiment that succeeded above under the same BXID, so the secret is what makes
  // the difference.
  wrong->RequestOffer("request-2", {}, {CRMAssignment{{"experiment", "av_known"}}});
  Pump([&] { return !refused.empty(); });
  ASSERT_EQ(refused.size(), 1u);
  // A refusal of the whole request has no entry to take a code from, so the code is empty, unlike
  // EXPERIMENT_NOT_FOUND above.
  EXPECT_EQ(refused[0].ErrorCode, "");
  EXPECT_EQ(server.Record().Entries().back().status, 401);
  // The listeners write to vectors declared after the services and therefore destroyed before
  // them, so they are detached while the vectors still exist.
  wrong->OfferRequestFail.RemoveListener(onRefused);
  offers->OfferRequestSuccess.RemoveListener(onSuccess);
  offers->OfferRequestFail.RemoveListener(onFail);
}

TEST_F(ParentCompanyTest, WithoutSigningValuesOrABxidNothingIsSentAndTheRequestFails) {
  struct Case {
    const char* why;
    std::string secret;
    std::string bxidAnswer;
  };
  // Each row takes away one of the two things a signed request needs and leaves the other valid,
  // so the failure can be traced to that one.
  const Case cases[] = {{"no shared secret", "", "bx-fixed"}, {"no BXID", kSecret, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An empty id makes FixedBxid call the failure callback, so the service gets no id to sign
    // for.
    bxid.id = c.bxidAnswer;
    // Taken anew for each case, since the module's record lasts for the whole test.
    const int before = static_cast<int>(server.Record().Entries().size());
    std::unique_ptr<BrellixCRMAssignmentService> service = MakeVireq<BrellixCRMAssignmentService>(c.secret);
    std::vector<AssignmentFailEventArgs> fails;
    const QuorAction<const AssignmentFailEventArgs&> onFail(
        [&](const AssignmentFailEventArgs& args) { fails.push_back(args); });
    service->AssignmentFail.AddListener(onFail);
    service->RequestAssignment("assign-1", {}, {CRMAssignment{{"experiment", "av_assigned"}}});
    Pump([&] { return !fails.empty(); });
    EXPECT_EQ(fails.size(), 1u);
    EXPECT_EQ(static_cast<int>(server.Record().Entries().size()), before) << "nothing reached the service";
    service->AssignmentFail.RemoveListener(onFail);
  }
  // The capture belongs to the fixture and so covers both cases; the second one runs with the real
  // kSecret in its settings.
  EXPECT_FALSE(log.Contains(kSecret)) << "the signing value is never logged";
}

// The attribute lookup is on but fails. That must cost the request its server attributes and
// nothing more: the assignment still arrives, and a log line tells why the attributes are absent.
TEST_F(ParentCompanyTest, AnAssignmentAnswerCarriesTheVariantAndTheVariablesAndFailedAttributesStillSend) {
  crm.enabled = true;
  crm.fails = true;
  std::unique_ptr<BrellixCRMAssignmentService> service = MakeVireq<BrellixCRMAssignmentService>();
  std::vector<AssignmentSuccessEventArgs> successes;
  const QuorAction<const AssignmentSuccessEventArgs&> onSuccess(
      [&](const AssignmentSuccessEventArgs& args) { successes.push_back(args); });
  service->AssignmentSuccess.AddListener(onSuccess);
  service->RequestAssignment("assign-2", {}, {CRMAssignment{{"experiment", "av_assigned"}}});
  Pump([&] { return !successes.empty(); });
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].RequestId, "assign-2");
  EXPECT_EQ(successes[0].Variant, "experiment");
  // The variable "id" becomes VariableId and "data" becomes VariableData. The data stays the text
  // the module sent, so the caller parses it.
  EXPECT_EQ(successes[0].VariableId, "assigned");
  EXPECT_EQ(successes[0].VariableData, "{\"isControl\":false}");
  EXPECT_TRUE(log.Contains(
      "Could not get server attributes response data from server. Will try assignment without server attributes."));
  service->AssignmentSuccess.RemoveListener(onSuccess);
}

TEST(BrellixVireqAdapterTest, AnAnswerIsParsedOrBecomesTheErrorTheHandlersGet) {
  struct Case {
    const char* why;
    HttpError type;
    std::string message;
    std::string body;
    bool parsed;
    std::int32_t code;
    std::string errorMessage;
  };
  // For an HTTP error the message decides. An empty message gives "UNKNOWN" even if there is a
  // body, here "gone". A message that is itself an error answer supplies its own code and text, 42
  // and "no". Other text is passed over and the body, "oops", becomes the message. Without a code
  // of its own the error gets 10000.
  const Case cases[] = {
      {"a JSON answer", HttpError::None, "", R"({"data": []})", true, 0, ""},
      {"an empty body", HttpError::None, "", "", false, 10000, "INVALID_JSON"},
      {"no JSON", HttpError::None, "", "<html>", false, 10000, "INVALID_JSON"},
      {"an HTTP error without a message", HttpError::Client, "", "gone", false, 10000, "UNKNOWN"},
      {"an error message that is an error answer", HttpError::Client, R"({"errorCode": 42, "errorMessage": "no"})", "",
       false, 42, "no"},
      {"an error message that is no JSON", HttpError::Client, "HTTP/1.1 500 Internal Server Error", "oops", false,
       10000, "oops"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ResponseData answer;
    answer.ErrorType = c.type;
    answer.ErrorMessage = c.message;
    answer.Body = c.body;
    // Parsing is static and needs no adapter, settings or server, so answers that are hard to
    // provoke over HTTP can be built by hand.
    const BrellixVireqAdapter::Parsed parsed = BrellixVireqAdapter::TryToParseResponse(answer);
    EXPECT_EQ(parsed.response.has_value(), c.parsed);
    // The error fields are not checked for an answer that was parsed.
    if (c.parsed) continue;
    EXPECT_EQ(parsed.error.errorCode, c.code);
    EXPECT_EQ(parsed.error.errorMessage, c.errorMessage);
  }
  // Only "production" is an environment of the service: an override of another goes out as it.
  const BrellixVireqAdapter adapter(VireqServiceSettings{"https://parent.invalid", kAppId, kSecret, kSeed},
                                    "development");
  EXPECT_EQ(adapter.GetCurrentEnvironment(), "production");
  EXPECT_EQ(BrellixVireqAdapter(VireqServiceSettings{}, "").GetCurrentEnvironment(), "production");
  EXPECT_EQ(adapter.GetGetAssignmentsUrl(), "https://parent.invalid/optimize/v3/assignments");
  VireqGetAssignmentsRequest request;
  request.assignments = {CRMAssignment{{"experiment", "av_known"}}};
  // Fills in the fields common to the requests and leaves the assignments set before it in place,
  // as the body shows below.
  adapter.SetRequestBase(request, "bx-9");
  const nlohmann::ordered_json body = request.ToJson();
  EXPECT_EQ(body["appId"], kAppId);
  EXPECT_EQ(body["environment"], "production");
  EXPECT_EQ(body["clientId"], "3");
  EXPECT_EQ(body["playerId"], "bx-9");
  EXPECT_EQ(body["brellixId"], "bx-9");
  // The key has to be in the body with a null value. The object is const, and indexing a const
  // JSON object with an absent key is not allowed.
  EXPECT_TRUE(body["requestKey"].is_null());
  EXPECT_EQ(body["requestTimestamp"], 0);
  EXPECT_EQ(body["assignments"][0]["experiment"], "av_known");
  EXPECT_EQ(body["includeGamewideExperiments"], false);
  const HttpHeaders headers = adapter.CreateHeaders("bx-9");
  EXPECT_EQ(headers.at("app-id"), kAppId);
  EXPECT_EQ(headers.at("auth-type"), "user");
  // rfind with position 0 tests whether the text starts with the prefix. The token after it is not
  // compared here.
  EXPECT_EQ(headers.at("Authorization").rfind("token ", 0), 0u);
}

// The handler is called directly with a built answer, so no request is sent and the adapter can do
// with empty settings.
TEST(BrellixCRMOfferServiceTest, AGameWideAnswerKeepsTheEntriesWhoseExperimentContainsTheFilter) {
  // The offer id is the experiment plus "_offer", so an entry without an experiment yields
  // "_offer". An error is attached when its code is not empty.
  const auto entry = [](const std::string& experiment, const std::string& variant, const std::string& error = {}) {
    VireqAssignmentsData data;
    data.experiment = experiment;
    data.variant = variant;
    data.variables = Json{{"id", experiment + "_offer"}};
    if (!error.empty()) data.error = VireqAssignmentsErrorEntry{error, "failed"};
    return data;
  };
  struct Case {
    const char* why;
    std::vector<VireqAssignmentsData> entries;
    std::vector<std::string> offers;  // empty: one fail
    std::string failCode;
  };
  // The filter is "av_camp_entry_offer". "av_camp_entry_offer_2" contains it and stays, "av_other"
  // does not and is dropped. In the error row "x" is dropped, so the failed entry is what remains
  // and its code is reported. With no entry left there is no code to report, and the one fail
  // carries an empty one.
  const Case cases[] = {
      {"a prefix of the experiment matches",
       {entry("av_camp_entry_offer_2", "A"), entry("av_other", "B")},
       {"av_camp_entry_offer_2_offer"},
       ""},
      {"an entry without an experiment is kept", {entry("", "A")}, {"_offer"}, ""},
      {"the only matching entry has an error",
       {entry("av_camp_entry_offer", "", "NO_OFFER"), entry("x", "A")},
       {},
       "NO_OFFER"},
      {"everything filtered out", {entry("av_other", "A"), entry("av_more", "B")}, {}, ""},
      {"several offers in answer order",
       {entry("av_camp_entry_offer_b", "B"), entry("av_camp_entry_offer_a", "A")},
       {"av_camp_entry_offer_b_offer", "av_camp_entry_offer_a_offer"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new service for each case, so its listeners and events start from nothing.
    BrellixCRMOfferService service(std::make_shared<BrellixVireqAdapter>(VireqServiceSettings{}, ""));
    std::vector<OfferRequestSuccessEventArgs> successes;
    std::vector<OfferRequestFailEventArgs> fails;
    const QuorAction<const OfferRequestSuccessEventArgs&> onSuccess(
        [&](const OfferRequestSuccessEventArgs& args) { successes.push_back(args); });
    const QuorAction<const OfferRequestFailEventArgs&> onFail(
        [&](const OfferRequestFailEventArgs& args) { fails.push_back(args); });
    service.OfferRequestSuccess.AddListener(onSuccess);
    service.OfferRequestFail.AddListener(onFail);
    VireqGetAssignmentsResponse response;
    response.data = c.entries;
    service.VireqGetGameWideAssignmentsSuccessHandler("wide-1", "av_camp_entry_offer", response, "{}");
    // A game-wide answer ends in a single event: one success that holds the kept offers, or one
    // fail. The request for named experiments tested above raises one event per entry instead.
    if (c.offers.empty()) {
      EXPECT_TRUE(successes.empty());
      ASSERT_EQ(fails.size(), 1u);
      EXPECT_EQ(fails[0].ErrorCode, c.failCode);
    } else {
      EXPECT_TRUE(fails.empty());
      ASSERT_EQ(successes.size(), 1u);
      // Comparing whole lists checks the order too: the "_b" offer came first in the answer and
      // must come first here, so the offers are not sorted.
      std::vector<std::string> ids;
      for (const CRMOffer& offer : *successes[0].Offers) ids.push_back(offer.Id);
      EXPECT_EQ(ids, c.offers);
    }
    service.OfferRequestSuccess.RemoveListener(onSuccess);
    service.OfferRequestFail.RemoveListener(onFail);
  }
}

TEST_F(ParentCompanyTest, ThePushContactIsRegisteredUnderTheBxidOnlyWithPermissionServiceAndToken) {
  Push push;
  // The sources are functions that read the doubles when they are called. They refer to the local
  // push object, so an adapter made here must not outlive it.
  const auto adapter = [&](const std::string& secret = kSecret) {
    BrellixMessagingAdapter::Sources sources;
    sources.push = [&push]() -> IPushNotificationService* { return &push; };
    sources.bxid = [this]() -> IBXIDService* { return &bxid; };
    sources.deviceId = [] { return std::optional<std::string>("device-1"); };
    sources.locale = [] { return std::string("zh"); };
    return std::make_shared<BrellixMessagingAdapter>(Settings(secret), "104729310558", std::move(sources), nullptr);
  };
  struct Case {
    const char* why;
    bool permission;
    bool available;
    std::optional<std::string> token;
  };
  // Each row breaks one of the three conditions and keeps the other two, so each is shown to stop
  // the registration by itself.
  const Case stops[] = {
      {"no permission", false, true, "t"},
      {"not available", true, false, "t"},
      {"no token", true, true, std::nullopt},
  };
  for (const Case& c : stops) {
    SCOPED_TRACE(c.why);
    push.permission = c.permission;
    push.available = c.available;
    push.token = c.token;
    adapter()->SavePushNotificationContact();
    // The count runs on over the loop and still has to be zero: the push conditions are checked
    // before the BXID is asked for.
    EXPECT_EQ(bxid.calls, 0) << "no BXID lookup";
  }
  // There is no event to wait for when nothing should be sent, so a fixed time passes before the
  // record is looked at.
  Settle();
  EXPECT_TRUE(server.Record().Entries().empty());

  push.permission = true;
  push.available = true;
  push.token = "push-token-1";
  // Held in a variable so that the adapter exists while its request is under way. The temporaries
  // in the loop end with their statement, which does for calls that stop early.
  std::shared_ptr<BrellixMessagingAdapter> registering = adapter();
  registering->SavePushNotificationContact();
  // The module stores the contact before it records the request: both are waited for.
  Pump([&] { return !server.ContactOf(bxid.id).is_null() && !server.Record().Entries().empty(); });
  const Json contact = server.ContactOf(bxid.id);
  ASSERT_TRUE(contact.is_object());
  ASSERT_FALSE(server.Record().Entries().empty());
  EXPECT_EQ(contact["platform"], "GCM");
  EXPECT_EQ(contact["client_id"], "3");
  EXPECT_EQ(contact["locale"], "zh");
  EXPECT_EQ(contact["product_id"], "104729310558");
  // The app id and the BXID are part of the path, so the contact's address is fixed by who the
  // player is, and the body holds the device's details.
  EXPECT_EQ(server.Record().Entries().back().path,
            std::string("/messaging/v1/app/") + kAppId + "/channel/pn/id/" + bxid.id);
  EXPECT_EQ(server.Record().Entries().back().method, "PUT");
  EXPECT_FALSE(log.Contains("push-token-1")) << "the push token is not logged";

  // The body in its order; a device id that may not be read goes as the all-zero id.
  BrellixMessagingAdapter::Sources unread;
  unread.deviceId = [] { return std::optional<std::string>(); };
  unread.locale = [] { return std::string("en"); };
  // The push and bxid sources stay unset, because CreateBody gets the token as an argument and
  // needs just the device id and the locale.
  const BrellixMessagingAdapter noDevice(Settings(), "104729310558", std::move(unread), nullptr);
  // Compared as text and not as parsed JSON, so a change in the order of the keys fails here.
  EXPECT_EQ(noDevice.CreateBody("t-1"),
            R"({"client_id":"3","device_id":"00000000-0000-0000-0000-000000000000","locale":"en",)"
            R"("platform":"GCM","product_id":"104729310558","token":"t-1"})");
}

// Two adapters behind the messaging service, each reached in list order.
class Ordered final : public AbstractMessagingAdapter {
 public:
  // The list is held by reference and shared between the adapters, which makes the order across
  // them visible. It has to outlive them.
  Ordered(std::string name, std::vector<std::string>& calls) : m_name(std::move(name)), m_calls(calls) {}
  void SavePushNotificationContact() override { m_calls.push_back(m_name); }
  void Start() override { m_calls.push_back(m_name + " start"); }

 private:
  std::string m_name;
  std::vector<std::string>& m_calls;
};

TEST(MessagingServiceTest, EveryAdapterIsAskedInListOrderAndNoneIsNoError) {
  // Without adapters both calls must simply return. There is no value to check: the test fails if
  // one of them throws or crashes.
  MessagingService empty;
  empty.Start();
  empty.SavePushNotificationContact();

  std::vector<std::string> calls;
  MessagingService service({std::make_shared<Ordered>("first", calls), std::make_shared<Ordered>("second", calls)});
  service.Start();
  service.SavePushNotificationContact();
  // Both starts come before both saves, so each call runs through the whole list before the next
  // call begins.
  EXPECT_EQ(calls, (std::vector<std::string>{"first start", "second start", "first", "second"}));
}

}  // namespace
}  // namespace ashvale
