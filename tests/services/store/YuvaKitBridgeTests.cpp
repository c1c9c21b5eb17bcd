/*
 * Checks the C++ wrappers around the partner's Java API: enum conversion, billing, reward lists,
 * video ads, cached flags and login info. A test writes a script, starts the SDK with it, calls a
 * wrapper and waits with WaitIdle, after which a recorder holds what the SDK's callbacks
 * delivered. The recorders lock a mutex because those callbacks come on a different thread. The
 * SDK also logs its calls as text, which lets tests check what crossed the bridge and how often.
 * Files in the test's directory outlive a single SDK, and the restart test depends on that.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/ScriptedPartnerSdk.h"
#include "services/YuvaloBridge.h"
#include "services/store/YuvaKitAdvertising.h"
#include "services/store/YuvaKitBilling.h"
#include "services/store/YuvaKitFeatures.h"
#include "services/store/YuvaKitLogin.h"
#include "support/OwnSlot.h"

namespace ashvale::Yuvalo::YuvaKit::Api {
namespace {

using namespace std::chrono_literals;
using platform::JavaEnumConstant;
using platform::JavaObjectPtr;
using platform::JavaValue;
using platform::PartnerScript;
using platform::ScriptedPartnerSdk;

// Class name and last argument are the same for each constant, so a conversion can tell them apart
// only by name.
JavaValue Constant(const std::string& name) {
  return JavaValue(JavaObjectPtr(std::make_shared<JavaEnumConstant>("com.yuvalo.yuvakit.api.Enum", name, 0)));
}

class YuvaKitBridgeTest : public testing::Test {
 protected:
  // What the test's own SDK answered, not asked yet.
  testing_support::OwnSlot<Advertising::CachedFlags> adFlags;
  testing_support::OwnSlot<Features::CustomerSupport::CachedValues> supportValues;
  void SetUp() override {
    // The process id and the test name keep the call log and pending payments of one test out of
    // the reach of another, even when several processes run together.
    m_dir = std::filesystem::temp_directory_path() /
            ("ashvale_yuvakit_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    m_sdk.reset();
    std::filesystem::remove_all(m_dir);
  }
  // Ends the old SDK before building the new one but leaves the directory alone, so a second Start
  // within a test acts as a restart of the app over the same files. The returned reference is
  // valid only until the next Start.
  ScriptedPartnerSdk& Start(PartnerScript script = {}) {
    m_sdk.reset();
    m_sdk = std::make_unique<ScriptedPartnerSdk>(std::move(script), m_dir);
    return *m_sdk;
  }
  // Reads the log back from disk, one entry for each line. If the file cannot be opened, the first
  // getline fails and the result is empty.
  std::vector<std::string> FileLines() const {
    std::ifstream in(m_dir / ScriptedPartnerSdk::kCallLogFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path m_dir;
  std::unique_ptr<ScriptedPartnerSdk> m_sdk;
};

// Collects pay results on whatever thread they come.
class PayRecorder final : public Billing::IPayCallback {
 public:
  void OnBillingResult(const BillingResult& result) override {
    std::lock_guard lock(mutex);
    results.push_back(result);
  }
  // Returns a copy made under the lock, so a test can walk the results while another callback may
  // still add one.
  std::vector<BillingResult> Results() {
    std::lock_guard lock(mutex);
    return results;
  }
  std::mutex mutex;
  std::vector<BillingResult> results;
};

// The purchase used by the billing tests. OrderID and CreateTime get values that are easy to
// recognise, so a test can tell whether they leaked through to the SDK.
PayInfo GemPack() {
  PayInfo info;
  info.IapInfo = {600, "Gems", "60 gems"};
  info.CustomID = "gem_pack_1";
  info.ExtraInfo = std::nullopt;
  // Never sent: the SDK fills these.
  info.OrderID = "forged-order";
  info.CreateTime = 42;
  return info;
}

TEST_F(YuvaKitBridgeTest, EveryEnumMatchesByNameAndFallsBackOnAnUnknownOne) {
  struct Case {
    const char* kind;
    std::string name;
    int expected;
  };
  std::vector<Case> cases;
  // Adds two more cases than the table has names: each name must convert to its own position,
  // which ties the table's order to the enum's values, and an unknown name and the first name with
  // a trailing space must both give the fallback. A table of three names yields five cases.
  const auto all = [&cases](const char* kind, const auto& names, int fallback) {
    for (std::size_t i = 0; i < names.size(); ++i) cases.push_back({kind, std::string(names[i]), static_cast<int>(i)});
    cases.push_back({kind, "NOT_A_MEMBER", fallback});
    cases.push_back({kind, std::string(names[0]) + " ", fallback});
  };
  all("ResultCode", Billing::kResultCodeNames, static_cast<int>(Billing::ResultCode::UNKNOWN));
  all("PromoCode", Features::PromoCode::kResultCodeNames, static_cast<int>(Features::PromoCode::ResultCode::UNKNOWN));
  all("TextValidation", Features::TextValidation::kResultCodeNames,
      static_cast<int>(Features::TextValidation::ResultCode::CHECK_FAILED));
  all("ExitResult", App::kExitResultNames, static_cast<int>(App::ExitResult::EXITING));
  all("LoginState", Login::kLoginStateNames, static_cast<int>(Login::LoginState::LOGGED_OUT));
  // The default members themselves, spelled as the Part's tables give them.
  cases.push_back({"ResultCode", "CANCELLED", static_cast<int>(Billing::ResultCode::UNKNOWN)});
  // Matching is exact in spelling and case. CANCELLED with two Ls gives UNKNOWN although CANCELED
  // is a known result, and logged_in in lower case gives LOGGED_OUT.
  cases.push_back({"LoginState", "logged_in", static_cast<int>(Login::LoginState::LOGGED_OUT)});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.name);
    const JavaValue constant = Constant(c.name);
    // Table positions start at 0, so a kind that none of the branches below handles keeps -1 and
    // fails instead of passing unnoticed.
    int got = -1;
    const std::string kind = c.kind;
    if (kind == "ResultCode") got = static_cast<int>(Billing::ResultCodeFromJava(constant));
    if (kind == "PromoCode")
      got = static_cast<int>(platform::JavaEnumToEnum(constant, Features::PromoCode::kResultCodeNames,
                                                      Features::PromoCode::ResultCode::UNKNOWN));
    if (kind == "TextValidation")
      got = static_cast<int>(platform::JavaEnumToEnum(constant, Features::TextValidation::kResultCodeNames,
                                                      Features::TextValidation::ResultCode::CHECK_FAILED));
    if (kind == "ExitResult") got = static_cast<int>(App::ExitResultFromJava(constant));
    if (kind == "LoginState") got = static_cast<int>(Login::LoginStateFromJava(constant));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(YuvaKitBridgeTest, APaymentSendsOnlyWhatTheProgramSetsAndReadsBackTheSdksOrder) {
  PartnerScript script;
  script.pay = {{"SUCCESS", 0ms}};
  ScriptedPartnerSdk& sdk = Start(script);
  auto recorder = std::make_shared<PayRecorder>();
  Billing::SetPayCallback(recorder);
  // The callback has to be registered before this call, because the answer is scripted with no
  // delay and may come at once.
  Billing::DoBilling(GemPack());
  ASSERT_TRUE(sdk.WaitIdle());

  const std::vector<BillingResult> results = recorder->Results();
  ASSERT_EQ(results.size(), 1u);
  const BillingResult& result = results[0];
  EXPECT_EQ(result.ResultCode, Billing::ResultCode::SUCCESS);
  EXPECT_EQ(result.PayInfo.IapInfo.AmountFen, 600);
  EXPECT_EQ(result.PayInfo.IapInfo.Name, "Gems");
  EXPECT_EQ(result.PayInfo.IapInfo.Desc, "60 gems");
  EXPECT_EQ(result.PayInfo.CustomID, "gem_pack_1");
  EXPECT_EQ(result.PayInfo.ExtraInfo, std::nullopt);
  ASSERT_TRUE(result.PayInfo.OrderID.has_value());
  EXPECT_NE(*result.PayInfo.OrderID, "forged-order");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: an id such as "xYK1" would give npos, not 0.
  EXPECT_EQ(result.PayInfo.OrderID->rfind("YK", 0), 0u);
  EXPECT_GT(result.PayInfo.CreateTime, 1600000000);

  const std::string billing = "com.yuvalo.yuvakit.api.Billing";
  const std::string builder = "com.yuvalo.yuvakit.api.billing.PayInfo$Builder";
  // The exact list also proves what is absent: no builder call carries the order id or the
  // creation time. An unset ExtraInfo is still sent, as an explicit null, rather than skipped.
  const std::vector<std::string> expected = {
      billing + ".setPayCallback(com.yuvalo.yuvakit.api.billing.PayCallback)",
      "new com.yuvalo.yuvakit.api.billing.IAPInfo(600, \"Gems\", \"60 gems\")",
      "new " + builder + "(com.yuvalo.yuvakit.api.billing.IAPInfo)",
      builder + ".withCustomID(\"gem_pack_1\")",
      builder + ".withExtraInfo(null)",
      builder + ".build()",
      billing + ".doBilling(com.yuvalo.yuvakit.api.billing.PayInfo)",
      "callback com.yuvalo.yuvakit.api.billing.PayCallback.onBillingResult(com.yuvalo.yuvakit.api.billing.BillingResult)",
  };
  EXPECT_EQ(sdk.CallLog(), expected);
  // The log on disk must agree with the one in memory, line for line and in the same order.
  EXPECT_EQ(FileLines(), expected);

  // The result object is the SDK's own: delivery is confirmed on it.
  result.ConfirmGoodsGiven();
  // The confirmation is the newest entry, so the C++ result still holds the Java object it was
  // read from and passes the call on to it.
  EXPECT_EQ(sdk.CallLog().back(), "com.yuvalo.yuvakit.api.billing.BillingResult.confirmGoodsGiven()");
}

TEST_F(YuvaKitBridgeTest, PayAnswersArriveAsTheSdkGivesThem) {
  struct Case {
    PartnerScript::PayAnswer answer;
    std::vector<Billing::ResultCode> expected;
  };
  // After the result name and the delay come two flags, duplicate and dropped. With duplicate set
  // one purchase reports SUCCESS twice; with dropped set nothing arrives, so the expected list is
  // empty. REFUNDED is not a name the game knows and is read as UNKNOWN.
  const std::vector<Case> cases = {
      {{"CANCELED", 0ms}, {Billing::ResultCode::CANCELED}},
      {{"FAILED", 0ms}, {Billing::ResultCode::FAILED}},
      {{"REFUNDED", 0ms}, {Billing::ResultCode::UNKNOWN}},
      {{"SUCCESS", 0ms, true}, {Billing::ResultCode::SUCCESS, Billing::ResultCode::SUCCESS}},
      {{"SUCCESS", 0ms, false, true}, {}},
      // A late answer still comes, once.
      {{"SUCCESS", 300ms}, {Billing::ResultCode::SUCCESS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.result + (c.answer.duplicate ? " twice" : "") + (c.answer.dropped ? " dropped" : ""));
    // These cases never confirm delivery, so an earlier SUCCESS would be handed out again to the
    // next case's callback. The dropped case, which expects no result, would then receive the one
    // left over from the case before it.
    std::filesystem::remove(m_dir / ScriptedPartnerSdk::kPendingFile);
    PartnerScript script;
    script.pay = {c.answer};
    ScriptedPartnerSdk& sdk = Start(script);
    auto recorder = std::make_shared<PayRecorder>();
    Billing::SetPayCallback(recorder);
    Billing::DoBilling(GemPack());
    // Also waits out the 300 ms of the late answer, so no case needs a sleep of its own.
    ASSERT_TRUE(sdk.WaitIdle());
    std::vector<Billing::ResultCode> got;
    for (const BillingResult& result : recorder->Results()) got.push_back(result.ResultCode);
    EXPECT_EQ(got, c.expected);
  }
}

// Three SDKs run in turn over one directory: the first takes the payment and gets no confirmation,
// the second delivers it again and is confirmed, the third must have nothing left to deliver.
TEST_F(YuvaKitBridgeTest, AnUnconfirmedPaymentComesAgainAfterARestartUntilConfirmed) {
  PartnerScript script;
  script.pay = {{"SUCCESS", 0ms}};
  std::string orderId;
  {
    ScriptedPartnerSdk& sdk = Start(script);
    auto recorder = std::make_shared<PayRecorder>();
    Billing::SetPayCallback(recorder);
    Billing::DoBilling(GemPack());
    ASSERT_TRUE(sdk.WaitIdle());
    ASSERT_EQ(recorder->Results().size(), 1u);
    // Kept outside the block so that the next run can prove it was given the same order and not a
    // new one.
    orderId = recorder->Results()[0].PayInfo.OrderID.value_or("");
  }
  // The next run: the pay callback gets the result the game never confirmed.
  ScriptedPartnerSdk& again = Start(script);
  auto recorder = std::make_shared<PayRecorder>();
  // This run makes no purchase. Registering the callback is enough for the SDK to hand over the
  // unconfirmed result, so game code must be ready to deal with a payment as soon as it registers.
  Billing::SetPayCallback(recorder);
  ASSERT_TRUE(again.WaitIdle());
  const std::vector<BillingResult> results = recorder->Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].ResultCode, Billing::ResultCode::SUCCESS);
  EXPECT_EQ(results[0].PayInfo.OrderID, orderId);
  EXPECT_EQ(results[0].PayInfo.IapInfo.AmountFen, 600);
  EXPECT_EQ(results[0].PayInfo.CustomID, "gem_pack_1");
  // Confirming the result that came again settles the order just as confirming the first one would
  // have; the third run depends on it.
  results[0].ConfirmGoodsGiven();

  ScriptedPartnerSdk& third = Start(script);
  auto none = std::make_shared<PayRecorder>();
  Billing::SetPayCallback(none);
  ASSERT_TRUE(third.WaitIdle());
  EXPECT_TRUE(none->Results().empty());
}

TEST_F(YuvaKitBridgeTest, RewardListsConvertBothWays) {
  Start();
  // The two lists cover the edge cases: no rewards at all, and a reward whose name is null next to
  // one with a name. The null name must survive the round trip and not turn into an empty string.
  for (const std::vector<Advertising::Reward>& rewards :
       {std::vector<Advertising::Reward>{}, std::vector<Advertising::Reward>{{"gems", 5}, {std::nullopt, 2}}}) {
    SCOPED_TRACE(rewards.size());
    const JavaObjectPtr list = Advertising::RewardsToJava(rewards);
    EXPECT_EQ(platform::JavaBridge::Call(list, "size").AsInt(), static_cast<int>(rewards.size()));
    EXPECT_EQ(Advertising::RewardsFromJava(list), rewards);
  }
  // A null Java list is read as no rewards, so callers need no null check of their own.
  EXPECT_TRUE(Advertising::RewardsFromJava(nullptr).empty());
}

// Records what a rewarded video reports.
class VideoRecorder final : public Advertising::IRewardedVideoAdReadyListener,
                            public Advertising::IRewardedVideoAdListener {
 public:
  // The ad arrives on the SDK's thread and is only stored here; the test picks it up later under
  // the same mutex.
  void OnAdReady(std::shared_ptr<Advertising::IRewardedVideoAd> readyAd) override {
    std::lock_guard lock(mutex);
    ad = std::move(readyAd);
  }
  void OnStarted() override { Add("started"); }
  // Writes the event and the rewards under one lock, so a reader never sees one without the other.
  // It cannot call Add for the event, because Add takes the same mutex, which is not recursive.
  void OnComplete(const std::vector<Advertising::Reward>& rewards) override {
    std::lock_guard lock(mutex);
    events.push_back("complete " + std::to_string(rewards.size()));
    completed = rewards;
  }
  void OnCancel() override { Add("cancel"); }
  void OnError(std::int32_t code, const JavaString&) override { Add("error " + std::to_string(code)); }
  void Add(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
  std::mutex mutex;
  std::shared_ptr<Advertising::IRewardedVideoAd> ad;
  std::vector<std::string> events;
  std::vector<Advertising::Reward> completed;
};

TEST_F(YuvaKitBridgeTest, ARewardedVideoCompletesWithTheRewardsItWasGiven) {
  struct Case {
    std::vector<PartnerScript::Reward> scripted;
    std::optional<std::vector<Advertising::Reward>> set;
    std::vector<Advertising::Reward> expected;
  };
  // Rewards set by the game replace the scripted ones instead of adding to them: the SDK offers 5
  // gems, the game sets 100 coins and 2 gems, and the completion brings exactly those two. With
  // none scripted and none set, the video still completes, with an empty list.
  const std::vector<Case> cases = {
      {{}, std::nullopt, {}},
      {{{"gems", 5}}, std::vector<Advertising::Reward>{{"coins", 100}, {"gems", 2}}, {{"coins", 100}, {"gems", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.size());
    PartnerScript script;
    script.adRewards = c.scripted;
    ScriptedPartnerSdk& sdk = Start(script);
    auto recorder = std::make_shared<VideoRecorder>();
    Advertising::SetRewardedVideoAdStatusListener(recorder);
    ASSERT_TRUE(sdk.WaitIdle());
    std::shared_ptr<Advertising::IRewardedVideoAd> ad;
    {
      std::lock_guard lock(recorder->mutex);
      ad = recorder->ad;
    }
    ASSERT_NE(ad, nullptr);
    {
      std::lock_guard lock(recorder->mutex);
      // The recorder is about to become this ad's listener. If it kept the ad while the ad kept
      // it, the two shared pointers would hold each other alive, so the test's local pointer takes
      // over.
      recorder->ad.reset();
    }
    EXPECT_EQ(ad->MediationAdapterClassName(), "com.yuvalo.mediation.ScriptedAdapter");
    // The listener and the rewards have to be in place before Show, since the started and complete
    // events follow from it on the SDK's thread.
    ad->SetRewardedVideoAdListener(recorder);
    if (c.set) ad->SetRewards(*c.set);
    ad->Show();
    ASSERT_TRUE(sdk.WaitIdle());
    std::lock_guard lock(recorder->mutex);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"started", "complete " + std::to_string(c.expected.size())}));
    EXPECT_EQ(recorder->completed, c.expected);
  }
}

TEST_F(YuvaKitBridgeTest, FlagsAreAskedOfTheSdkOnce) {
  PartnerScript script;
  script.rewardedVideoAdsEnabled = false;
  script.interstitialAdsEnabled = true;
  script.customerSupportAllowed = false;
  script.customerSupportText = "call us";
  ScriptedPartnerSdk& sdk = Start(script);
  // The dot before and the parenthesis after make the whole method name match, so a longer name
  // that merely contains it is not counted.
  const auto count = [&sdk](const std::string& method) {
    const std::vector<std::string> log = sdk.CallLog();
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& line) { return line.find("." + method + "(") != std::string::npos; });
  };
  // The interstitial flag asked first fills the rewarded one too.
  EXPECT_TRUE(Advertising::AreInterstitialAdsEnabled());
  EXPECT_FALSE(Advertising::AreRewardedVideoAdsEnabled());
  EXPECT_TRUE(Advertising::AreInterstitialAdsEnabled());
  // Three reads of the two flags above cost one SDK call each. The values differ, false and true,
  // so a mix-up of the two cached flags would show.
  EXPECT_EQ(count("areRewardedVideoAdsEnabled"), 1);
  EXPECT_EQ(count("areInterstitialAdsEnabled"), 1);

  // Called before the test has read the permission. Support is scripted as not allowed, so the
  // request must end inside the wrapper: the log shows no dialog call further down, and the
  // permission is still asked for only once.
  Features::CustomerSupport::ShowCustomerSupporDialog();
  EXPECT_FALSE(Features::CustomerSupport::IsCustomerSupportAllowed());
  EXPECT_EQ(Features::CustomerSupport::GetCustomerSupportText(), "call us");
  EXPECT_EQ(count("isCustomerSupportAllowed"), 1);
  EXPECT_EQ(count("getCustomerSupportText"), 1);
  EXPECT_EQ(count("showCustomerSupporDialog"), 0);
}

// The script sets just the player id and the local vendor name; login state and vendor follow from
// whether there is a player. Without one the vendor stays null, while p-81 comes back as LOGGED_IN
// with yuvanet. The local vendor name reads "device" in both cases.
TEST_F(YuvaKitBridgeTest, LoginInfoPassesNullsOnAndKeepsTheLocalVendorName) {
  struct Case {
    std::optional<std::string> playerId;
    Login::LoginState state;
    JavaString vendor;
  };
  const std::vector<Case> cases = {
      {std::nullopt, Login::LoginState::LOGGED_OUT, std::nullopt},
      {"p-81", Login::LoginState::LOGGED_IN, "yuvanet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerId.value_or("null"));
    PartnerScript script;
    script.playerId = c.playerId;
    script.vendorLocal = "device";
    Start(script);
    const Login::LoginInfo info = Login::GetLoginInfo();
    EXPECT_EQ(info.PlayerID, c.playerId);
    EXPECT_EQ(info.State, c.state);
    EXPECT_EQ(info.VendorName, c.vendor);
    EXPECT_EQ(Login::LoginInfo::LOGIN_VENDOR_LOCAL(), "device");
    EXPECT_TRUE(Login::IsInGameLoginSupported());
  }
}

TEST_F(YuvaKitBridgeTest, CallsWithoutAnSdkFailWithTheJavaError) {
  m_sdk.reset();
  try {
    Billing::DoBilling(GemPack());
    // Reached only if DoBilling returns normally. An exception of another type is not caught here,
    // and the test framework reports it as a failure.
    ADD_FAILURE() << "no failure";
  } catch (const platform::AndroidJavaException& error) {
    EXPECT_EQ(error.JavaClass(), "java.lang.ClassNotFoundException");
  }
}

// The cases sit on both edges of the range that is kept: -10 and 0 pass through unchanged, while
// their outer neighbours -11 and 1 both become -1000.
TEST(YuvaloBridgeTest, SdkErrorKeepsOnlyTheSdksCodes) {
  const std::vector<std::pair<int, int>> cases = {{-10, -10}, {0, 0}, {-5, -5}, {-11, -1000}, {1, -1000}};
  for (const auto& [code, expected] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(YuvaloBridge::SdkError(code), expected);
  }
  // This test uses no fixture and starts no SDK, so the bridge has to answer with plain defaults:
  // the -1000 error, not an adult and an empty id, without throwing.
  EXPECT_EQ(YuvaloBridge::Initialize("cp", "auth", "url"), -1000);
  EXPECT_FALSE(YuvaloBridge::IsAdult());
  EXPECT_EQ(YuvaloBridge::getCurrentYuvaloId(), "");
}

}  // namespace
}  // namespace ashvale::Yuvalo::YuvaKit::Api
