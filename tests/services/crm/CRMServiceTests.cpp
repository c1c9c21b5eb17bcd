/*
 * Runs CRMService and ChinaCRMService against a loopback server and recording handlers, and checks
 * who gets a grant, what is sent and which action answers the caller. The base fixture starts the
 * server, puts the handlers into the shared Context and fills the settings, after which a test
 * makes its service. A redeem goes to the server and back, then to the handler registered for the
 * product, whose bool decides between success and error. Answers arrive while frames run, so tests
 * pump the engine until a callback has fired. ChinaCRMService gets its results from the test, in a
 * scripted partner's place.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CRMModule.h"
#include "app/CRMRedeemData.h"
#include "app/Context.h"
#include "core/QVException.h"
#include "core/RunInMainThread.h"
#include "platform/engine/Engine.h"
#include "services/CRMService.h"
#include "services/ChinaCRMService.h"

namespace ashvale {
namespace {

constexpr const char* kSecret = "crmTestSecret0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM";

class StaticUser final : public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "player-7"; }
  bool IsFirstInstall() const override { return false; }
};

// A code handler that records what it got and answers as told.
class RecordingCode final : public ICRMServiceRedeemCode {
 public:
  RecordingCode(std::string product, bool grants) : m_product(std::move(product)), m_grants(grants) {}
  std::string GetProductType() const override { return m_product; }
  // Records before answering, so a refused grant still shows in got; tests use this to tell a
  // handler that said no from one that was not asked.
  bool CompleteRedeem(const RedeemedCodeData& data) override {
    got.push_back(data);
    return m_grants;
  }
  std::vector<RedeemedCodeData> got;

 private:
  std::string m_product;
  bool m_grants;
};

class RecordingGifts final : public ICRMServiceRedeemGift {
 public:
  // Adds one entry per call even for an empty list, which lets a test see that a fetch with
  // nothing waiting still reaches the handler.
  bool CompleteRedeem(const std::vector<RedeemGiftData>& gifts) override {
    calls.push_back(gifts);
    return true;
  }
  std::vector<std::vector<RedeemGiftData>> calls;
};

class CRMServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Port 0 lets the system pick a free port, so BaseUrl can go into the settings only after
    // Start has succeeded.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    server.AddCode("STONES-500", "ashvale_stone", 500);
    server.AddCode("PACK-1", "ashvale_coin", 7);
    server.AddGift(nlohmann::json{{"id", "gift-1"},
                                  {"product", "ashvale_item"},
                                  {"amount", 1},
                                  {"redeemNotifyType", 1},
                                  {"payloads", {{{"id", "Flower_1"}, {"amount", 2}, {"target", ""}}}}});
    Context::GetInstance().CreateContext("ctx/crmservice", ForceOverride::Yes);
    RedeemCodeImplMap handlers("redeemcodeimpl", "test");
    handlers.Add("ashvale_stone", stones);
    handlers.Add("ashvale_coin", refusing);
    handlers.Add("IAP", iap);
    // The Context is a singleton, so the handlers are put there before a service is made, and
    // TearDown destroys it to keep one test's handlers out of the next.
    Context::GetInstance().PutData("ctx/crmservice", "redeemcodeimpl", handlers, IfExists::Update);
    Context::GetInstance().PutData("ctx/crmservice", "redeemgiftimpl", RedeemGiftImpl(gifts), IfExists::Update);
    settings.sharedSecret = kSecret;
    settings.urlMappings[Environment::Production] = server.BaseUrl();
    settings.appId = "ashvalecna";
    settings.appVersion = "1.4.2";
    settings.platform = "android";
    settings.accountToken = [] { return std::string("token-of-player-7"); };
  }
  void TearDown() override {
    server.Stop();
    Context::Destroy();
  }

  // Works on a copy of the settings, so another secret affects this one service and not the
  // server. A test that changes settings must do so before calling this. Every dependency the
  // service lists is given the same StaticUser, which lives in the fixture and so outlasts a
  // service held by the test body.
  std::unique_ptr<CRMService> MakeService(const std::string& secret = kSecret) {
    CRMServiceSettings used = settings;
    used.sharedSecret = secret;
    auto service = std::make_unique<CRMService>(used);
    for (const ServiceDependency& dependency : service->Dependencies()) dependency.Inject(user);
    return service;
  }

  // Runs frames until the call has answered.
  void Pump(const std::function<bool()>& done) {
    // Gives up after 30 seconds of real time without failing the test itself; the caller's next
    // check must notice the missing answer. Each round moves engine time by 0.02 seconds and
    // sleeps a millisecond, so that work outside the frame loop can go on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // "success" or "error" of one redeem, after the answer.
  std::string Redeem(CRMService& service, const std::string& code) {
    std::string outcome;
    service.RedeemPromoCode(
        code, [&] { outcome = "success"; }, [&] { outcome = "error"; });
    // After a timeout the outcome stays empty, which equals neither "success" nor "error", so the
    // comparison in the test fails.
    Pump([&] { return !outcome.empty(); });
    return outcome;
  }

  platform::Engine engine;
  // The account service's word on the one token the test player holds.
  loopback::CRMModule server{{{}, {}, kSecret, [](const std::string& token) -> std::optional<loopback::VerifiedToken> {
                                // Any other token, an empty one included, has no player; the
                                // server then answers 401, as the token test checks.
                                if (token != "token-of-player-7") return std::nullopt;
                                return loopback::VerifiedToken{"acc-7", "player-7"};
                              }}};
  StaticUser user;
  CRMServiceSettings settings;
  std::shared_ptr<RecordingCode> stones = std::make_shared<RecordingCode>("ashvale_stone", true);
  std::shared_ptr<RecordingCode> refusing = std::make_shared<RecordingCode>("ashvale_coin", false);
  std::shared_ptr<RecordingCode> iap = std::make_shared<RecordingCode>("IAP", true);
  std::shared_ptr<RecordingGifts> gifts = std::make_shared<RecordingGifts>();
};

TEST_F(CRMServiceTest, ACodeReachesTheHandlerOfItsProductOnceAndItsAnswerDecides) {
  struct Case {
    const char* code;
    const char* secret;
    const char* outcome;
    // A running total over the rows, not a count for one row, because the handlers are shared by
    // all of them: 1, 2, 2, 2.
    std::size_t stonesGot;
  };
  const Case cases[] = {
      {"STONES-500", kSecret, "success", 1},  // the stone handler grants it
      // A repeat: the server answers the first grant again and the handler decides (the game's
      // ledger refuses a code it granted).
      {"STONES-500", kSecret, "success", 2},
      {"PACK-1", kSecret, "error", 2},        // the coin handler refuses it
      {"NO-SUCH-CODE", kSecret, "error", 2},  // unknown to the server
  };
  std::unique_ptr<CRMService> service = MakeService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Redeem(*service, c.code), c.outcome);
    EXPECT_EQ(stones->got.size(), c.stonesGot);
  }
  ASSERT_EQ(stones->got.size(), 2u);
  EXPECT_EQ(stones->got[0].amount, 500);
  EXPECT_EQ(stones->got[0].code, "STONES-500");
  EXPECT_EQ(stones->got[1].amount, 500);
  EXPECT_EQ(refusing->got.size(), 1u);
  EXPECT_TRUE(iap->got.empty());
  // The codes reach the record only as hashes.
  for (const auto& entry : server.Record().Entries()) EXPECT_EQ(entry.rpcPayload.find("STONES"), std::string::npos);
}

// A journal that writes at once (or fails to) and records what it was told.
class RecordingJournal final : public ICRMRedeemCodeJournal {
 public:
  // Answers inside the call, so the service learns whether the code was written before Begin
  // returns. With writes set to false it stands for a failed write, after which the code must not
  // be sent.
  void Begin(const std::string& code, std::function<void(bool written)> written) override {
    begun.push_back(code);
    written(writes);
  }
  void Refused(const std::string& code) override { refused.push_back(code); }
  bool writes = true;
  std::vector<std::string> begun;
  std::vector<std::string> refused;
};

class CRMServiceJournalTest : public CRMServiceTest {
 protected:
  void SetUp() override {
    CRMServiceTest::SetUp();
    CRMService::SetCodeJournal(journal);
  }
  void TearDown() override {
    // The journal is set on the class, not on one service, so it has to be taken away again or
    // later tests would run with it.
    CRMService::SetCodeJournal(nullptr);
    CRMServiceTest::TearDown();
  }
  std::shared_ptr<RecordingJournal> journal = std::make_shared<RecordingJournal>();
};

TEST_F(CRMServiceJournalTest, ACodeIsWrittenBeforeItGoesAndOnlyTheServicesNoEndsIt) {
  struct Case {
    const char* code;
    bool written;        // the journal could write the pending code
    bool reachable;      // the service answers
    const char* outcome;
    bool sent;
    bool refused;        // the pending code is dropped by the service (a grant drops it itself)
  };
  const Case cases[] = {
      {"STONES-500", true, true, "success", true, false},
      {"NO-SUCH-CODE", true, true, "error", true, true},   // unknown to the service
      {"PACK-1", true, true, "error", true, true},         // its handler refuses the grant
      {"STONES-500", false, true, "error", false, false},  // not written: not sent
      {"STONES-500", true, false, "error", true, false},   // no answer: pending for a retry
  };
  std::unique_ptr<CRMService> service = MakeService();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.written ? "" : " unwritten") + (c.reachable ? "" : " unreachable"));
    journal->begun.clear();
    journal->refused.clear();
    journal->writes = c.written;
    // The server is not started again, so the unreachable row has to stay last.
    if (!c.reachable) server.Stop();
    const int before = server.Record().Count("/redeem/code");
    EXPECT_EQ(Redeem(*service, c.code), c.outcome);
    EXPECT_EQ(journal->begun, std::vector<std::string>{c.code});
    // Counts only this row's requests: the first row expects 1, the unwritten one 0, and the
    // unreachable one 0 as well, because its request is sent but a stopped server records nothing.
    EXPECT_EQ(server.Record().Count("/redeem/code") - before, c.sent && c.reachable ? 1 : 0);
    EXPECT_EQ(journal->refused, c.refused ? std::vector<std::string>{c.code} : std::vector<std::string>{});
  }
  EXPECT_EQ(stones->got.size(), 1u);
}

TEST_F(CRMServiceJournalTest, AResumedCodeGetsItsFirstGrantWithoutBeingWrittenAgain) {
  std::unique_ptr<CRMService> service = MakeService();
  ASSERT_EQ(Redeem(*service, "STONES-500"), "success");
  // The answer was lost to the game: a later start sends the pending code again.
  std::string outcome;
  // Resuming skips Begin, so begun keeps the single entry from the first redeem. The server
  // answers a repeated code with the first grant, which is why amount and product must match.
  service->ResumeRedeemPromoCode("STONES-500", [&] { outcome = "success"; }, [&] { outcome = "error"; });
  Pump([&] { return !outcome.empty(); });
  EXPECT_EQ(outcome, "success");
  EXPECT_EQ(journal->begun.size(), 1u);
  ASSERT_EQ(stones->got.size(), 2u);
  EXPECT_EQ(stones->got[1].amount, stones->got[0].amount);
  EXPECT_EQ(stones->got[1].product, stones->got[0].product);
  EXPECT_TRUE(journal->refused.empty());
}

TEST_F(CRMServiceTest, ACallWithoutThePlayersTokenIsRefusedAndChangesNothing) {
  for (const char* token : {"", "token-of-player-8"}) {
    SCOPED_TRACE(token);
    settings.accountToken = [token] { return std::string(token); };
    std::unique_ptr<CRMService> service = MakeService();
    EXPECT_EQ(Redeem(*service, "STONES-500"), "error");
    std::optional<bool> accepted;
    service->ValidateRedeemGift({"gift-1"}, [&](bool answered) { accepted = answered; });
    Pump([&] { return accepted.has_value(); });
    // An empty optional does not equal false, so a call that was never answered fails here too.
    EXPECT_EQ(accepted, false);
  }
  EXPECT_TRUE(stones->got.empty());
  EXPECT_EQ(server.RedeemedCount("player-7"), 0u);
  EXPECT_TRUE(server.Delivered("player-7").empty());
  for (const auto& entry : server.Record().Entries()) EXPECT_EQ(entry.status, 401);
}

TEST_F(CRMServiceTest, AnAnswerSignedWithAnotherSecretGrantsNothing) {
  // The server still uses kSecret while the service holds another one, so a signature made by one
  // does not hold for the other. The code itself is valid; nothing but the secret stands in the
  // way.
  std::unique_ptr<CRMService> service = MakeService("anotherSecret");
  EXPECT_EQ(Redeem(*service, "STONES-500"), "error");
  EXPECT_TRUE(stones->got.empty());
}

TEST_F(CRMServiceTest, AnEmptyCodeOrAMissingSuccessActionSendsNothing) {
  std::unique_ptr<CRMService> service = MakeService();
  int errors = 0;
  service->RedeemPromoCode(
      "", [] {}, [&] { ++errors; });
  service->RedeemPromoCode("STONES-500", nullptr, [&] { ++errors; });
  // Checked without running a frame, so both error actions must have been called inside
  // RedeemPromoCode.
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(server.Record().Count("/redeem/code"), 0);
}

TEST_F(CRMServiceTest, EachCallWithoutItsErrorActionThrowsTheFrameworkError) {
  std::unique_ptr<CRMService> service = MakeService();
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"CRMService.RedeemPromoCode",
       [&] {
         service->RedeemPromoCode(
             "STONES-500", [] {}, nullptr);
       }},
      {"CRMService.RedeemGift", [&] { service->RedeemGift([] {}, nullptr); }},
      {"CRMService.GetServerUserAttributes",
       [&] { service->GetServerUserAttributes([](const std::map<std::string, std::string>&) {}, nullptr); }},
  };
  for (const auto& [method, call] : calls) {
    SCOPED_TRACE(method);
    try {
      // The exception has to leave the call itself, as no frame is run; a normal return reaches
      // ADD_FAILURE.
      call();
      ADD_FAILURE() << "no exception";
    } catch (const QVException& error) {
      EXPECT_EQ(error.ErrorCode(), 60400001);
      const std::string text = error.what();
      EXPECT_NE(text.find(method + " method cannot be executed! errorCallback cannot be found! [source:"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("CRMService]"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(server.Record().Entries().size(), 0u);
}

TEST_F(CRMServiceTest, AConfirmedGiftIsNotHandedOutAgain) {
  std::unique_ptr<CRMService> service = MakeService();
  bool done = false;
  // Both actions set the same flag, so done says only that an answer came; what was handed out is
  // read from the recorded calls.
  service->RedeemGift([&] { done = true; }, [&] { done = true; });
  Pump([&] { return done; });
  ASSERT_EQ(gifts->calls.size(), 1u);
  ASSERT_EQ(gifts->calls[0].size(), 1u);
  const RedeemGiftData& gift = gifts->calls[0][0];
  EXPECT_EQ(gift.id, "gift-1");
  EXPECT_EQ(gift.status, "WAITING");
  EXPECT_EQ(gift.redeemNotifyType, RedeemNotifyType::Manual);
  ASSERT_TRUE(gift.payloads && gift.payloads->size() == 1u);
  EXPECT_EQ((*gift.payloads)[0].amount, 2);

  std::optional<bool> accepted;
  // Confirming is a call of its own that names the gift id. Until here the gift was handed out
  // with status WAITING; afterwards the server lists it as delivered and the next fetch brings an
  // empty list.
  service->ValidateRedeemGift({"gift-1"}, [&](bool answered) { accepted = answered; });
  Pump([&] { return accepted.has_value(); });
  EXPECT_EQ(accepted, true);
  EXPECT_EQ(server.Delivered("player-7"), std::set<std::string>{"gift-1"});

  done = false;
  service->RedeemGift([&] { done = true; }, [&] { done = true; });
  Pump([&] { return done; });
  ASSERT_EQ(gifts->calls.size(), 2u);
  EXPECT_TRUE(gifts->calls[1].empty());
}

TEST_F(CRMServiceTest, NoIdsToConfirmSendsNothing) {
  std::unique_ptr<CRMService> service = MakeService();
  std::optional<bool> accepted;
  service->ValidateRedeemGift({}, [&](bool answered) { accepted = answered; });
  // Read straight after the call without frames: with no ids the callback must be called with
  // false at once.
  EXPECT_EQ(accepted, false);
  EXPECT_EQ(server.Record().Count("/redeem/gift/status"), 0);
}

TEST(CRMServiceContextDefTest, TheContextMustHoldACodeHandlerMap) {
  CRMServiceContextDef definition;
  std::string message;
  // Three states in turn: no context, a context whose key holds an empty std::any, and one with a
  // map. The empty value counts as missing, while a map without any handler is enough.
  Context::Destroy();
  EXPECT_FALSE(definition.Validate(message));
  EXPECT_EQ(message, "Context ctx/crmserviceis missing.");
  Context::GetInstance().CreateContext("ctx/crmservice", ForceOverride::Yes);
  Context::GetInstance().PutData("ctx/crmservice", "redeemcodeimpl", std::any(), IfExists::Update);
  EXPECT_FALSE(definition.Validate(message));
  EXPECT_EQ(message, "Problem on context parameters : [ctx/crmservice]: [Missing:redeemcodeimpl],");
  Context::GetInstance().PutData("ctx/crmservice", "redeemcodeimpl", RedeemCodeImplMap(), IfExists::Update);
  EXPECT_TRUE(definition.Validate(message));
  Context::Destroy();
}

// The partner's promo-code side, answering what the test tells it.
class ScriptedPartner final : public ChinaCRMService::PromoCode::IPromoCodeHandler {
 public:
  // Keeps the callback and does not answer. A test supplies the result itself through
  // GrantValidResult or OnResultReceived, so it controls when the answer comes and with which
  // result code.
  void CheckPromoCode(const std::string& code,
                      std::shared_ptr<ChinaCRMService::PromoCode::IPromoCodeCallback> callback) override {
    checked.push_back(code);
    last = std::move(callback);
  }
  void SetPromoCodeUsed(const std::string& code) override { used.push_back(code); }
  std::vector<std::string> checked;
  std::vector<std::string> used;
  std::shared_ptr<ChinaCRMService::PromoCode::IPromoCodeCallback> last;
};

class ChinaCRMServiceTest : public CRMServiceTest {
 protected:
  using PromoCode = ChinaCRMService::PromoCode;
  void SetUp() override {
    CRMServiceTest::SetUp();
    china = std::make_shared<ChinaCRMService>(settings, std::make_unique<QuorCRMServiceApiAdapter>(settings),
                                              [this] { return partner; });
    china->Start();
  }
  static PromoCode::PromoCodeResult Result(const std::string& code, PromoCode::ResultCode resultCode,
                                           std::vector<std::pair<std::string, std::int32_t>> rewards) {
    PromoCode::PromoCodeResult result;
    result.PromoCode = code;
    result.ResultCode = resultCode;
    for (auto& [type, amount] : rewards) result.Rewards.push_back({type, amount});
    return result;
  }
  std::shared_ptr<ScriptedPartner> partner = std::make_shared<ScriptedPartner>();
  std::shared_ptr<ChinaCRMService> china;
};

TEST_F(ChinaCRMServiceTest, AValidResultGrantsEachRewardThroughItsHandlerOrTheStorePackOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> rewards;
    const char* outcome;
  };
  const Case cases[] = {
      {"one registered, one not", {{"ashvale_stone", 40}, {"shop_pack_7", 1}}, "success"},
      {"all refused", {{"ashvale_coin", 3}}, "error"},
      {"no rewards", {}, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = std::string("CODE-") + c.name;
    std::string outcome;
    int calls = 0;
    china->RedeemPromoCode(
        code, [&] { outcome = "success", ++calls; }, [&] { outcome = "error", ++calls; });
    ASSERT_EQ(partner->checked.back(), code);
    china->GrantValidResult(Result(code, PromoCode::ResultCode::VALID, c.rewards));
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(calls, 1);
    // The partner is told that the code was used in every row, also when the handler refused or
    // there was nothing to grant.
    EXPECT_EQ(partner->used.back(), code);
    EXPECT_FALSE(china->IsPending(code));
  }
  ASSERT_EQ(stones->got.size(), 1u);
  EXPECT_EQ(stones->got[0].amount, 40);
  // shop_pack_7 has no handler of its own, so it goes to the one registered as IAP, with the
  // reward's type kept as the product.
  ASSERT_EQ(iap->got.size(), 1u);
  EXPECT_EQ(iap->got[0].product, "shop_pack_7");
  // Nothing went to the CRM web service.
  EXPECT_EQ(server.Record().Count("/redeem/code"), 0);
}

TEST_F(ChinaCRMServiceTest, AResultForACodeNobodyAskedForGrantsNothing) {
  try {
    // Without a RedeemPromoCode for this code no callbacks are pending, so the result is refused
    // by an exception, with no handler asked and the partner not told of a use.
    china->GrantValidResult(Result("NEVER-ASKED", PromoCode::ResultCode::VALID, {{"ashvale_stone", 40}}));
    ADD_FAILURE() << "no exception";
  } catch (const QVException& error) {
    EXPECT_NE(std::string(error.what()).find("[Redeem] Missing callbacks for Code Validation"), std::string::npos);
  }
  EXPECT_TRUE(stones->got.empty());
  EXPECT_TRUE(partner->used.empty());
}

TEST_F(ChinaCRMServiceTest, ARejectedCodeStaysPendingAndALaterValidResultAnswersIt) {
  // RunInMainThread carries work from other threads into the frame loop, so it is created and
  // given a frame before the first result comes in.
  engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
  engine.Advance(0.02);
  int successes = 0;
  int errors = 0;
  china->RedeemPromoCode(
      "LATER", [&] { ++successes; }, [&] { ++errors; });
  // ALREADY_USED calls neither action and leaves the code pending, which is what lets the later
  // VALID result still find its callbacks.
  china->OnResultReceived(Result("LATER", PromoCode::ResultCode::ALREADY_USED, {{"ashvale_stone", 5}}));
  engine.Advance(0.02);
  EXPECT_EQ(successes + errors, 0);
  EXPECT_TRUE(china->IsPending("LATER"));
  // A valid one from the partner's thread is granted on the main thread's next frame.
  std::thread partnerThread([&] {
    china->OnResultReceived(Result("LATER", PromoCode::ResultCode::VALID, {{"ashvale_stone", 5}}));
  });
  // After the join OnResultReceived has returned, yet nothing is granted: the work waits for a
  // frame.
  partnerThread.join();
  EXPECT_TRUE(stones->got.empty());
  engine.Advance(0.02);
  engine.Advance(0.02);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(stones->got.size(), 1u);
}

}  // namespace
}  // namespace ashvale
