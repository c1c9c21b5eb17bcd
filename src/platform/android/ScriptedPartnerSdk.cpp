#include "platform/android/ScriptedPartnerSdk.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "platform/engine/JsonInteger.h"
#include "platform/engine/SystemRandom.h"

namespace platform {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kApi = "com.yuvalo.yuvakit.api.";

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0x0F];
  }
  return out;
}

std::string RandomHex(std::size_t count) {
  std::string bytes(count, '\0');
  if (!platform::FillFromSystemRandom(bytes.data(), count)) {
    // Never a guessable key: without random bytes the login has no token the back end accepts.
    return {};
  }
  return Hex(bytes);
}

const std::string kAdvertising = std::string(kApi) + "Advertising";
const std::string kApp = std::string(kApi) + "App";
const std::string kBilling = std::string(kApi) + "Billing";
const std::string kIAPInfo = std::string(kApi) + "billing.IAPInfo";
const std::string kPayInfo = std::string(kApi) + "billing.PayInfo";
const std::string kPayInfoBuilder = std::string(kApi) + "billing.PayInfo$Builder";
const std::string kBillingResult = std::string(kApi) + "billing.BillingResult";
const std::string kResultCode = std::string(kApi) + "Billing$ResultCode";
const std::string kExitResult = std::string(kApi) + "App$ExitResult";
const std::string kLogin = std::string(kApi) + "Login";
const std::string kLoginInfo = std::string(kApi) + "login.LoginInfo";
const std::string kLoginState = std::string(kApi) + "Login$LoginState";
const std::string kReward = std::string(kApi) + "advertising.Reward";
const std::string kRewardedAd = std::string(kApi) + "advertising.RewardedVideoAd";
const std::string kInterstitialAd = std::string(kApi) + "advertising.InterstitialAd";
const std::string kCustomerSupport = std::string(kApi) + "Features$CustomerSupport";
const std::string kGameEvents = std::string(kApi) + "Features$GameEvents";
const std::string kPrivacyPolicy = std::string(kApi) + "Features$PrivacyPolicy";
const std::string kPromoCode = std::string(kApi) + "Features$PromoCode";
const std::string kPromoCodeDialog = std::string(kApi) + "features.promocode.PromoCodeDialog";
const std::string kPromoCodeHandler = std::string(kApi) + "features.promocode.PromoCodeHandler";
const std::string kPromoCodeResult = std::string(kApi) + "features.promocode.PromoCodeResult";
const std::string kPromoResultCode = std::string(kApi) + "Features$PromoCode$ResultCode";
const std::string kSocial = std::string(kApi) + "Features$Social";
const std::string kTextValidation = std::string(kApi) + "Features$TextValidation";
const std::string kTextValidationResult = std::string(kApi) + "features.textvalidation.TextValidationResult";
const std::string kTextResultCode = std::string(kApi) + "Features$TextValidation$ResultCode";

// The SDK's pay info, with the fields the program set and those the SDK fills.
class PayInfoObject final : public JavaTableObject {
 public:
  explicit PayInfoObject(const std::string& className = kPayInfo) : JavaTableObject(className) {}
  void CopyFields(const PayInfoObject& other) {
    amountFen = other.amountFen;
    name = other.name;
    desc = other.desc;
    customId = other.customId;
    extraInfo = other.extraInfo;
    orderId = other.orderId;
    createTime = other.createTime;
  }
  std::int32_t amountFen = 0;
  std::optional<std::string> name;
  std::optional<std::string> desc;
  std::optional<std::string> customId;
  std::optional<std::string> extraInfo;
  std::optional<std::string> orderId;
  std::int64_t createTime = 0;
};

template <typename T>
const T& Pick(const std::vector<T>& answers, std::size_t index, const T& fallback) {
  if (answers.empty()) return fallback;
  return answers[std::min(index, answers.size() - 1)];
}

// A checked read of one script field.
class ScriptReader {
 public:
  explicit ScriptReader(std::string& error) : m_error(error) {}
  bool Text(const Json& object, const char* field, std::string& out, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) return true;
    if (!found->is_string()) return Fail(where + field + " is not a string");
    out = found->get<std::string>();
    return true;
  }
  bool OptionalText(const Json& object, const char* field, std::optional<std::string>& out, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) return true;
    if (found->is_null()) {
      out.reset();
      return true;
    }
    if (!found->is_string()) return Fail(where + field + " is not a string or null");
    out = found->get<std::string>();
    return true;
  }
  bool Flag(const Json& object, const char* field, bool& out, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) return true;
    if (!found->is_boolean()) return Fail(where + field + " is not true or false");
    out = found->get<bool>();
    return true;
  }
  bool Millis(const Json& object, const char* field, std::chrono::milliseconds& out, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) return true;
    const std::optional<std::int64_t> millis =
        found->is_number_integer() ? JsonIntegerOf<std::int64_t>(*found, 0, 600000) : std::nullopt;
    if (!millis) return Fail(where + field + " is not a whole number of milliseconds from 0 to 600000");
    out = std::chrono::milliseconds(*millis);
    return true;
  }
  bool Texts(const Json& object, const char* field, std::vector<std::string>& out, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) return true;
    if (!found->is_array()) return Fail(where + field + " is not a list of strings");
    out.clear();
    for (const Json& item : *found) {
      if (!item.is_string()) return Fail(where + field + " is not a list of strings");
      out.push_back(item.get<std::string>());
    }
    return true;
  }
  bool Known(const Json& object, const std::set<std::string>& fields, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
      if (fields.count(key) == 0) return Fail(where + key + " is not a field of the partner script");
    }
    return true;
  }
  bool Fail(std::string message) {
    m_error = std::move(message);
    return false;
  }

 private:
  std::string& m_error;
};

}  // namespace

PartnerScriptResult ParsePartnerScript(const std::string& text) {
  PartnerScriptResult result;
  const Json root = Json::parse(text, nullptr, false);
  if (!root.is_object()) {
    result.error = "the partner script is not a JSON object";
    return result;
  }
  PartnerScript script;
  ScriptReader read(result.error);
  const std::set<std::string> fields = {"pay", "exit", "exitDelayMs", "playerId", "vendorName", "vendorLocal",
                                        "inGameLoginSupported", "loginAnswers", "loginPlayerId", "startupLoginStates",
                                        "loginDelayMs", "rewardedVideoAdsEnabled", "interstitialAdsEnabled",
                                        "adsFill", "adReadyReports", "adRewards", "adOutcomes",
                                        "customerSupportAllowed", "customerSupportText", "textValidation",
                                        "promoCodeResult"};
  if (!read.Known(root, fields, "/")) return result;
  if (const auto pay = root.find("pay"); pay != root.end()) {
    if (!pay->is_array()) {
      read.Fail("/pay is not a list of answers");
      return result;
    }
    for (std::size_t i = 0; i < pay->size(); ++i) {
      const Json& item = (*pay)[i];
      const std::string where = "/pay/" + std::to_string(i) + "/";
      if (!item.is_object()) {
        read.Fail("/pay/" + std::to_string(i) + " is not an object");
        return result;
      }
      PartnerScript::PayAnswer answer;
      if (!read.Known(item, {"result", "delayMs", "duplicate", "dropped", "amountFen", "extraInfo"}, where) ||
          !read.Text(item, "result", answer.result, where) || !read.Millis(item, "delayMs", answer.delay, where) ||
          !read.Flag(item, "duplicate", answer.duplicate, where) || !read.Flag(item, "dropped", answer.dropped, where))
        return result;
      if (const auto fen = item.find("amountFen"); fen != item.end()) {
        const std::optional<std::int32_t> fen32 =
            fen->is_number_integer() ? JsonIntegerOf<std::int32_t>(*fen) : std::nullopt;
        if (!fen32) {
          read.Fail(where + "amountFen is not a 32-bit whole number");
          return result;
        }
        answer.amountFen = *fen32;
      }
      std::string extra;
      if (item.contains("extraInfo")) {
        if (!read.Text(item, "extraInfo", extra, where)) return result;
        answer.extraInfo = extra;
      }
      script.pay.push_back(std::move(answer));
    }
  }
  if (const auto rewards = root.find("adRewards"); rewards != root.end()) {
    if (!rewards->is_array()) {
      read.Fail("/adRewards is not a list of rewards");
      return result;
    }
    script.adRewards.clear();
    for (std::size_t i = 0; i < rewards->size(); ++i) {
      const Json& item = (*rewards)[i];
      const std::string where = "/adRewards/" + std::to_string(i) + "/";
      PartnerScript::Reward reward;
      const std::optional<std::int32_t> amount =
          item.is_object() && item.contains("amount") && item["amount"].is_number_integer()
              ? JsonIntegerOf<std::int32_t>(item["amount"])
              : std::nullopt;
      if (!amount) {
        read.Fail(where + "amount is not a 32-bit whole number");
        return result;
      }
      reward.amount = *amount;
      if (!read.Known(item, {"type", "amount"}, where) || !read.Text(item, "type", reward.type, where)) return result;
      script.adRewards.push_back(std::move(reward));
    }
  }
  const std::string top = "/";
  if (const auto reports = root.find("adReadyReports"); reports != root.end()) {
    const std::optional<std::int32_t> count =
        reports->is_number_integer() ? JsonIntegerOf<std::int32_t>(*reports, 0, 100) : std::nullopt;
    if (!count) {
      read.Fail("/adReadyReports is not a whole number from 0 to 100");
      return result;
    }
    script.adReadyReports = *count;
  }
  if (!read.Texts(root, "exit", script.exit, top) || !read.Millis(root, "exitDelayMs", script.exitDelay, top) ||
      !read.OptionalText(root, "playerId", script.playerId, top) ||
      !read.Text(root, "vendorName", script.vendorName, top) ||
      !read.Text(root, "vendorLocal", script.vendorLocal, top) ||
      !read.Flag(root, "inGameLoginSupported", script.inGameLoginSupported, top) ||
      !read.Texts(root, "loginAnswers", script.loginAnswers, top) ||
      !read.OptionalText(root, "loginPlayerId", script.loginPlayerId, top) ||
      !read.Texts(root, "startupLoginStates", script.startupLoginStates, top) ||
      !read.Millis(root, "loginDelayMs", script.loginDelay, top) ||
      !read.Flag(root, "rewardedVideoAdsEnabled", script.rewardedVideoAdsEnabled, top) ||
      !read.Flag(root, "interstitialAdsEnabled", script.interstitialAdsEnabled, top) ||
      !read.Flag(root, "adsFill", script.adsFill, top) || !read.Texts(root, "adOutcomes", script.adOutcomes, top) ||
      !read.Flag(root, "customerSupportAllowed", script.customerSupportAllowed, top) ||
      !read.Text(root, "customerSupportText", script.customerSupportText, top) ||
      !read.Text(root, "textValidation", script.textValidation, top) ||
      !read.Text(root, "promoCodeResult", script.promoCodeResult, top))
    return result;
  for (const std::string& outcome : script.adOutcomes) {
    if (outcome != "complete" && outcome != "cancel" && outcome != "error" && outcome != "complete-twice") {
      read.Fail("/adOutcomes holds " + outcome + ", not complete, cancel, error or complete-twice");
      return result;
    }
  }
  if (script.exit.empty()) script.exit = {"EXITING"};
  result.script = std::move(script);
  return result;
}

std::string ScriptedPartnerSdk::LoginToken(const std::string& key, const std::string& playerId) {
  const std::string nonce = RandomHex(8);
  if (key.empty() || nonce.empty()) return {};
  const std::string message = "partner-login|" + playerId + "|" + nonce;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), mac, &length);
  return Hex(playerId) + "." + nonce + "." + Hex(std::string_view(reinterpret_cast<const char*>(mac), length));
}

ScriptedPartnerSdk::ScriptedPartnerSdk(PartnerScript script, std::filesystem::path dataDir)
    : m_script(std::move(script)), m_dataDir(std::move(dataDir)) {
  {
    std::ifstream in(m_dataDir / kLoginKeyFile, std::ios::binary);
    if (in) std::getline(in, m_loginKey);
    if (m_loginKey.empty()) m_loginKey = RandomHex(32);
  }
  m_playerId = m_script.playerId;
  m_loginState = m_playerId ? "LOGGED_IN" : "LOGGED_OUT";
  m_orderSeed = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  LoadPending();
  RegisterClasses();
  m_thread = std::thread([this] { Run(); });
}

ScriptedPartnerSdk::~ScriptedPartnerSdk() {
  for (const std::string* name :
       {&kAdvertising, &kApp, &kBilling, &kIAPInfo, &kPayInfoBuilder, &kLogin, &kLoginInfo, &kReward, &kCustomerSupport,
        &kGameEvents, &kPrivacyPolicy, &kPromoCode, &kSocial, &kTextValidation})
    JavaBridge::UnregisterClass(*name);
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void ScriptedPartnerSdk::SetExitAppHandler(std::function<void()> handler) {
  std::lock_guard lock(m_mutex);
  m_exitApp = std::move(handler);
}

std::vector<std::string> ScriptedPartnerSdk::CallLog() const {
  std::lock_guard lock(m_mutex);
  return m_callLog;
}

bool ScriptedPartnerSdk::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [this] { return m_gameMs ? !DueLocked() : m_queue.empty() && !m_running; });
}

namespace {

std::int64_t GameMilliseconds(double gameSeconds) {
  if (!std::isfinite(gameSeconds) || gameSeconds < 0.0) return 0;
  // Far past any run; the delays added to it stay far from overflowing.
  return gameSeconds >= 9.0e12 ? std::int64_t{9'000'000'000'000'000} : std::llround(gameSeconds * 1000.0);
}

}  // namespace

void ScriptedPartnerSdk::UseGameTime(double gameSeconds) {
  {
    std::lock_guard lock(m_mutex);
    if (m_gameMs) return;
    const std::int64_t steadyNow = NowLocked();
    const std::int64_t gameNow = GameMilliseconds(gameSeconds);
    for (Timed& timed : m_queue) timed.due = gameNow + std::max<std::int64_t>(0, timed.due - steadyNow);
    m_gameMs = gameNow;
  }
  m_changed.notify_all();
}

bool ScriptedPartnerSdk::AdvanceTo(double gameSeconds, std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  if (!m_gameMs) return true;
  m_gameMs = std::max(*m_gameMs, GameMilliseconds(gameSeconds));
  // Most frames make nothing due: the partner's thread, waiting for the clock, is then not woken
  // (waking it each frame costs the frame a thread switch).
  if (!DueLocked()) return true;
  m_changed.notify_all();
  return m_changed.wait_for(lock, timeout, [this] { return !DueLocked(); });
}

std::int64_t ScriptedPartnerSdk::NowLocked() const {
  if (m_gameMs) return *m_gameMs;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started).count();
}

bool ScriptedPartnerSdk::DueLocked() const {
  if (m_running) return true;
  const std::int64_t now = NowLocked();
  return std::any_of(m_queue.begin(), m_queue.end(), [now](const Timed& timed) { return timed.due <= now; });
}

void ScriptedPartnerSdk::Post(std::chrono::milliseconds delay, std::function<void()> run) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back({NowLocked() + std::max<std::int64_t>(0, delay.count()), m_order++, std::move(run)});
  }
  m_changed.notify_all();
}

void ScriptedPartnerSdk::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (m_queue.empty()) {
      m_changed.wait(lock);
      continue;
    }
    const auto next = std::min_element(m_queue.begin(), m_queue.end(), [](const Timed& a, const Timed& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next->due > NowLocked()) {
      // On the game's clock the next answer waits for AdvanceTo; on the steady clock, for its time.
      if (m_gameMs) {
        m_changed.wait(lock);
      } else {
        m_changed.wait_until(lock, m_started + std::chrono::milliseconds(next->due));
      }
      continue;
    }
    std::function<void()> run = std::move(next->run);
    m_queue.erase(next);
    m_running = true;
    lock.unlock();
    run();
    lock.lock();
    m_running = false;
    m_changed.notify_all();
  }
}

void ScriptedPartnerSdk::LogLine(const std::string& line) {
  std::lock_guard lock(m_mutex);
  m_callLog.push_back(line);
  // A line that could not be written leaves the stream to be opened again for the next one.
  if (!m_callLogFile.is_open() || !m_callLogFile) {
    m_callLogFile.close();
    m_callLogFile.clear();
    m_callLogFile.open(m_dataDir / kCallLogFile, std::ios::app | std::ios::binary);
  }
  m_callLogFile << line << '\n';
  m_callLogFile.flush();
}

void ScriptedPartnerSdk::LogCall(const std::string& target, const JavaArgs& args) {
  std::string line = target + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i].Describe();
  LogLine(line + ")");
}

void ScriptedPartnerSdk::Deliver(const JavaObjectPtr& target, const std::string& method, const JavaArgs& args) {
  std::string line = "callback " + target->ClassName() + "." + method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const JavaObjectPtr object = args[i].IsObject() ? args[i].AsObject() : nullptr;
    const bool isEnum = object && std::dynamic_pointer_cast<JavaEnumConstant>(object);
    line += (i ? ", " : "") + (isEnum ? *JavaBridge::EnumName(args[i]) : args[i].Describe());
  }
  LogLine(line + ")");
  try {
    target->Call(method, args);
  } catch (const std::exception& error) {
    EngineLog::LogError("[PartnerSDK] the callback " + method + " failed: " + error.what());
  }
}

JavaObjectPtr ScriptedPartnerSdk::NewEnum(const std::string& enumClass, const std::string& name) const {
  return std::make_shared<JavaEnumConstant>(enumClass, name, 0);
}

std::optional<std::string> ScriptedPartnerSdk::CurrentToken() {
  std::lock_guard lock(m_mutex);
  if (!m_playerId) return std::nullopt;
  if (m_tokenPlayer != m_playerId) {
    m_token = LoginToken(m_loginKey, *m_playerId);
    m_tokenPlayer = m_playerId;
  }
  return m_token;
}

JavaObjectPtr ScriptedPartnerSdk::NewLoginInfo() {
  std::optional<std::string> playerId;
  std::string state;
  {
    std::lock_guard lock(m_mutex);
    playerId = m_playerId;
    state = m_loginState;
  }
  auto info = std::make_shared<JavaTableObject>(kLoginInfo);
  info->Returns("getPlayerID", JavaValue(playerId))
      .Returns("getToken", JavaValue(CurrentToken()))
      .Returns("getLoginState", JavaValue(NewEnum(kLoginState, state)))
      .Returns("getVendorName", JavaValue(playerId ? std::optional<std::string>(m_script.vendorName) : std::nullopt));
  return info;
}

JavaObjectPtr ScriptedPartnerSdk::RewardList(const std::vector<PartnerScript::Reward>& rewards) const {
  auto list = std::make_shared<JavaArrayList>();
  for (const PartnerScript::Reward& reward : rewards) {
    auto item = std::make_shared<JavaTableObject>(kReward);
    item->Returns("getType", reward.type).Returns("getAmount", reward.amount);
    list->Call("add", {JavaValue(JavaObjectPtr(item))});
  }
  return list;
}

JavaObjectPtr ScriptedPartnerSdk::NewBillingResult(const std::string& result, const JavaObjectPtr& payInfo,
                                                   const std::string& orderId) {
  auto made = std::make_shared<JavaTableObject>(kBillingResult);
  made->Returns("getResultCode", JavaValue(NewEnum(kResultCode, result)))
      .Returns("getPayInfo", JavaValue(payInfo))
      .Define("confirmGoodsGiven", [this, orderId](JavaTableObject&, const JavaArgs& args) {
        LogCall(kBillingResult + ".confirmGoodsGiven", args);
        {
          std::lock_guard lock(m_mutex);
          m_pending.erase(orderId);
        }
        SavePending();
        return JavaValue{};
      });
  return made;
}

void ScriptedPartnerSdk::DoBilling(const JavaObjectPtr& payInfo) {
  const auto sent = std::dynamic_pointer_cast<PayInfoObject>(payInfo);
  if (!sent) throw AndroidJavaException("java.lang.IllegalArgumentException", "doBilling needs a " + kPayInfo);
  PartnerScript::PayAnswer answer;
  std::string orderId;
  {
    std::lock_guard lock(m_mutex);
    answer = Pick(m_script.pay, m_payCount++, PartnerScript::PayAnswer{});
    orderId = "YK" + std::to_string(m_orderSeed) + "-" + std::to_string(m_payCount);
  }
  if (answer.dropped) return;
  // The SDK's copy, with the order id and the time of creation filled in.
  auto filled = std::make_shared<PayInfoObject>();
  filled->amountFen = answer.amountFen.value_or(sent->amountFen);
  filled->name = sent->name;
  filled->desc = sent->desc;
  filled->customId = sent->customId;
  filled->extraInfo = answer.extraInfo ? answer.extraInfo : sent->extraInfo;
  filled->orderId = orderId;
  filled->createTime = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (answer.result == "SUCCESS") {
    {
      std::lock_guard lock(m_mutex);
      m_pending[orderId] = {answer.result, filled->amountFen, filled->name, filled->desc,
                            filled->customId, filled->extraInfo, filled->createTime};
    }
    SavePending();
  }
  const int times = answer.duplicate ? 2 : 1;
  Post(answer.delay, [this, filled, answer, orderId, times] {
    JavaObjectPtr callback;
    {
      std::lock_guard lock(m_mutex);
      callback = m_payCallback;
    }
    if (!callback) return;
    auto iap = std::make_shared<JavaTableObject>(kIAPInfo);
    iap->Returns("getAmountFen", filled->amountFen).Returns("getName", JavaValue(filled->name)).Returns("getDesc", JavaValue(filled->desc));
    filled->Returns("getIAPInfo", JavaValue(JavaObjectPtr(iap)))
        .Returns("getOrderID", JavaValue(filled->orderId))
        .Returns("getCustomID", JavaValue(filled->customId))
        .Returns("getExtraInfo", JavaValue(filled->extraInfo))
        .Returns("getCreateTime", JavaValue(filled->createTime));
    const JavaObjectPtr result = NewBillingResult(answer.result, filled, orderId);
    for (int i = 0; i < times; ++i) Deliver(callback, "onBillingResult", {JavaValue(result)});
  });
}

void ScriptedPartnerSdk::AnswerExit(const JavaObjectPtr& callback) {
  std::string answer;
  {
    std::lock_guard lock(m_mutex);
    answer = Pick(m_script.exit, m_exitCount++, std::string("EXITING"));
  }
  Post(m_script.exitDelay, [this, callback, answer] {
    Deliver(callback, "onExitResult", {JavaValue(NewEnum(kExitResult, answer))});
  });
}

void ScriptedPartnerSdk::ReportLoginState(const std::string& state) {
  std::vector<JavaObjectPtr> listeners;
  {
    std::lock_guard lock(m_mutex);
    listeners = m_loginListeners;
  }
  for (const JavaObjectPtr& listener : listeners)
    Deliver(listener, "onLoginStateChanged", {JavaValue(NewEnum(kLoginState, state))});
}

void ScriptedPartnerSdk::SendLoginState(const std::string& state) {
  Post(std::chrono::milliseconds(0), [this, state] {
    {
      std::lock_guard lock(m_mutex);
      if (state == "LOGGED_OUT" || state == "LOGOUT_RESTART") {
        m_playerId.reset();
        m_tokenPlayer.reset();
        m_loginState = "LOGGED_OUT";
      } else if (state == "LOGGED_IN") {
        m_tokenPlayer.reset();  // a new login, a new token
        m_playerId = m_script.loginPlayerId ? m_script.loginPlayerId
                                            : (m_playerId ? m_playerId : std::optional<std::string>("partner-player"));
        m_loginState = state;
      }
    }
    ReportLoginState(state);
  });
}

void ScriptedPartnerSdk::DoLogin() {
  std::string answer;
  {
    std::lock_guard lock(m_mutex);
    const std::string fallback = m_playerId ? "LOGGED_IN" : "LOGIN_FAILED";
    answer = Pick(m_script.loginAnswers, m_loginCount++, fallback);
  }
  Post(m_script.loginDelay, [this, answer] {
    {
      std::lock_guard lock(m_mutex);
      if (answer == "LOGGED_IN") {
        m_tokenPlayer.reset();  // a new login, a new token
        m_playerId = m_script.loginPlayerId ? m_script.loginPlayerId
                                            : (m_playerId ? m_playerId : std::optional<std::string>("partner-player"));
      }
      if (answer == "LOGGED_IN" || answer == "LOGGED_IN_AS_GUEST") m_loginState = answer;
    }
    ReportLoginState(answer);
  });
}

JavaObjectPtr ScriptedPartnerSdk::NewAd(const char* kind) {
  const bool rewarded = std::string_view(kind) == "rewarded";
  auto ad = std::make_shared<JavaTableObject>(rewarded ? kRewardedAd : kInterstitialAd);
  struct AdState {
    std::mutex mutex;
    JavaObjectPtr listener;
    std::optional<std::vector<PartnerScript::Reward>> rewards;
  };
  auto state = std::make_shared<AdState>();
  const std::string cls = ad->ClassName();
  ad->Define("getMediationAdapterClassName", [this, cls](JavaTableObject&, const JavaArgs& args) {
    LogCall(cls + ".getMediationAdapterClassName", args);
    return JavaValue("com.yuvalo.mediation.ScriptedAdapter");
  });
  const auto setListener = [this, cls, state](const char* method) {
    return [this, cls, state, method](JavaTableObject&, const JavaArgs& args) {
      LogCall(cls + "." + method, args);
      std::lock_guard lock(state->mutex);
      state->listener = args.at(0).AsObject();
      return JavaValue{};
    };
  };
  ad->Define("setRewardedVideoAdListener", setListener("setRewardedVideoAdListener"))
      .Define("setInterstitialAdListener", setListener("setInterstitialAdListener"))
      .Define("setRewards", [this, cls, state](JavaTableObject&, const JavaArgs& args) {
        LogCall(cls + ".setRewards", args);
        std::vector<PartnerScript::Reward> rewards;
        if (const auto list = std::dynamic_pointer_cast<JavaArrayList>(args.at(0).AsObject())) {
          for (const JavaValue& item : list->Items()) {
            const JavaObjectPtr reward = item.AsObject();
            rewards.push_back({reward->Call("getType", {}).AsString().value_or(""), reward->Call("getAmount", {}).AsInt()});
          }
        }
        std::lock_guard lock(state->mutex);
        state->rewards = std::move(rewards);
        return JavaValue{};
      })
      .Define("show", [this, cls, state, rewarded](JavaTableObject&, const JavaArgs& args) {
        LogCall(cls + ".show", args);
        std::string outcome = "complete";
        if (rewarded) {
          std::lock_guard lock(m_mutex);
          if (!m_script.adOutcomes.empty())
            outcome = m_script.adOutcomes[std::min(m_adShowCount, m_script.adOutcomes.size() - 1)];
          ++m_adShowCount;
        }
        Post(200ms, [this, state, rewarded, outcome] {
          JavaObjectPtr listener;
          std::vector<PartnerScript::Reward> rewards = m_script.adRewards;
          {
            std::lock_guard lock(state->mutex);
            listener = state->listener;
            if (state->rewards) rewards = *state->rewards;
          }
          if (!listener) return;
          if (rewarded) {
            Deliver(listener, "onStarted", {});
            if (outcome == "cancel") {
              Deliver(listener, "onCancel", {});
            } else if (outcome == "error") {
              Deliver(listener, "onError", {JavaValue(std::int32_t{3}), JavaValue(std::string("no fill"))});
            } else {
              Deliver(listener, "onComplete", {JavaValue(RewardList(rewards))});
              if (outcome == "complete-twice") Deliver(listener, "onComplete", {JavaValue(RewardList(rewards))});
            }
          } else {
            Deliver(listener, "onShown", {});
            Deliver(listener, "onClosed", {});
          }
        });
        return JavaValue{};
      });
  return ad;
}

void ScriptedPartnerSdk::RegisterClasses() {
  // Each static method logs the call, then answers.
  const auto logged = [this](const std::string& cls, const char* method, std::function<JavaValue(const JavaArgs&)> body) {
    return [this, target = cls + "." + method, body = std::move(body)](const JavaArgs& args) {
      LogCall(target, args);
      return body(args);
    };
  };
  const auto none = [](const JavaArgs&) { return JavaValue{}; };

  JavaClassDefinition billing;
  billing.staticMethods["setPayCallback"] = logged(kBilling, "setPayCallback", [this](const JavaArgs& args) {
    std::vector<Pending> due;
    std::vector<std::string> ids;
    {
      std::lock_guard lock(m_mutex);
      const bool first = !m_payCallback;
      m_payCallback = args.at(0).AsObject();
      if (first) {
        for (const auto& [id, pending] : m_pending) {
          ids.push_back(id);
          due.push_back(pending);
        }
      }
    }
    // Results of an earlier run the game never confirmed come again.
    for (std::size_t i = 0; i < due.size(); ++i) {
      auto info = std::make_shared<PayInfoObject>();
      const Pending pending = due[i];
      const std::string id = ids[i];
      Post(0ms, [this, info, pending, id] {
        JavaObjectPtr callback;
        {
          std::lock_guard lock(m_mutex);
          callback = m_payCallback;
        }
        auto iap = std::make_shared<JavaTableObject>(kIAPInfo);
        iap->Returns("getAmountFen", pending.amountFen).Returns("getName", JavaValue(pending.name)).Returns("getDesc", JavaValue(pending.desc));
        info->Returns("getIAPInfo", JavaValue(JavaObjectPtr(iap)))
            .Returns("getOrderID", id)
            .Returns("getCustomID", JavaValue(pending.customId))
            .Returns("getExtraInfo", JavaValue(pending.extraInfo))
            .Returns("getCreateTime", JavaValue(pending.createTime));
        Deliver(callback, "onBillingResult", {JavaValue(NewBillingResult(pending.result, info, id))});
      });
    }
    return JavaValue{};
  });
  billing.staticMethods["doBilling"] = logged(kBilling, "doBilling", [this](const JavaArgs& args) {
    DoBilling(args.at(0).AsObject());
    return JavaValue{};
  });
  JavaBridge::RegisterClass(kBilling, std::move(billing));

  JavaClassDefinition iapInfo;
  iapInfo.constructor = [this](const JavaArgs& args) -> JavaObjectPtr {
    LogCall("new " + kIAPInfo, args);
    auto made = std::make_shared<PayInfoObject>(kIAPInfo);
    made->amountFen = args.at(0).AsInt();
    made->name = args.at(1).AsString();
    made->desc = args.at(2).AsString();
    return made;
  };
  JavaBridge::RegisterClass(kIAPInfo, std::move(iapInfo));

  JavaClassDefinition builder;
  builder.constructor = [this](const JavaArgs& args) -> JavaObjectPtr {
    LogCall("new " + kPayInfoBuilder, args);
    const auto iap = std::dynamic_pointer_cast<PayInfoObject>(args.at(0).AsObject());
    if (!iap) throw AndroidJavaException("java.lang.IllegalArgumentException", "PayInfo$Builder needs an IAPInfo");
    auto info = std::make_shared<PayInfoObject>();
    info->amountFen = iap->amountFen;
    info->name = iap->name;
    info->desc = iap->desc;
    auto made = std::make_shared<JavaTableObject>(kPayInfoBuilder);
    made->Define("withCustomID", [this, info](JavaTableObject& self, const JavaArgs& a) {
          LogCall(kPayInfoBuilder + ".withCustomID", a);
          info->customId = a.at(0).AsString();
          return JavaValue(self.shared_from_this());
        })
        .Define("withExtraInfo", [this, info](JavaTableObject& self, const JavaArgs& a) {
          LogCall(kPayInfoBuilder + ".withExtraInfo", a);
          info->extraInfo = a.at(0).AsString();
          return JavaValue(self.shared_from_this());
        })
        .Define("withOrderID", [this, info](JavaTableObject& self, const JavaArgs& a) {
          LogCall(kPayInfoBuilder + ".withOrderID", a);
          info->orderId = a.at(0).AsString();
          return JavaValue(self.shared_from_this());
        })
        .Define("build", [this, info](JavaTableObject&, const JavaArgs& a) {
          LogCall(kPayInfoBuilder + ".build", a);
          auto built = std::make_shared<PayInfoObject>();
          built->CopyFields(*info);
          return JavaValue(JavaObjectPtr(built));
        });
    return made;
  };
  JavaBridge::RegisterClass(kPayInfoBuilder, std::move(builder));

  JavaClassDefinition app;
  app.staticMethods["exit"] = logged(kApp, "exit", [this](const JavaArgs& args) {
    AnswerExit(args.at(0).AsObject());
    return JavaValue{};
  });
  app.staticMethods["showDefaultExitDialog"] = logged(kApp, "showDefaultExitDialog", [this](const JavaArgs& args) {
    AnswerExit(args.at(0).AsObject());
    return JavaValue{};
  });
  app.staticMethods["exitApp"] = logged(kApp, "exitApp", [this](const JavaArgs&) {
    std::function<void()> handler;
    {
      std::lock_guard lock(m_mutex);
      handler = m_exitApp;
    }
    if (handler) handler();
    return JavaValue{};
  });
  JavaBridge::RegisterClass(kApp, std::move(app));

  JavaClassDefinition login;
  login.staticMethods["registerLoginStateListener"] =
      logged(kLogin, "registerLoginStateListener", [this](const JavaArgs& args) {
        const JavaObjectPtr listener = args.at(0).AsObject();
        {
          std::lock_guard lock(m_mutex);
          m_loginListeners.push_back(listener);
        }
        for (const std::string& state : m_script.startupLoginStates) {
          Post(m_script.loginDelay, [this, listener, state] {
            Deliver(listener, "onLoginStateChanged", {JavaValue(NewEnum(kLoginState, state))});
          });
        }
        return JavaValue{};
      });
  login.staticMethods["getLoginInfo"] =
      logged(kLogin, "getLoginInfo", [this](const JavaArgs&) { return JavaValue(NewLoginInfo()); });
  login.staticMethods["doLogin"] = logged(kLogin, "doLogin", [this](const JavaArgs&) {
    DoLogin();
    return JavaValue{};
  });
  login.staticMethods["doLogout"] = logged(kLogin, "doLogout", [this](const JavaArgs&) {
    Post(m_script.loginDelay, [this] {
      {
        std::lock_guard lock(m_mutex);
        m_playerId.reset();
        m_tokenPlayer.reset();
        m_loginState = "LOGGED_OUT";
      }
      ReportLoginState("LOGGED_OUT");
    });
    return JavaValue{};
  });
  login.staticMethods["isInGameLoginSupported"] = logged(
      kLogin, "isInGameLoginSupported", [this](const JavaArgs&) { return JavaValue(m_script.inGameLoginSupported); });
  JavaBridge::RegisterClass(kLogin, std::move(login));

  JavaClassDefinition loginInfo;
  loginInfo.staticFields["LOGIN_VENDOR_LOCAL"] = m_script.vendorLocal;
  JavaBridge::RegisterClass(kLoginInfo, std::move(loginInfo));

  JavaClassDefinition reward;
  reward.constructor = [this](const JavaArgs& args) -> JavaObjectPtr {
    LogCall("new " + kReward, args);
    auto made = std::make_shared<JavaTableObject>(kReward);
    made->Returns("getType", args.at(0)).Returns("getAmount", JavaValue(args.at(1).AsInt()));
    return made;
  };
  JavaBridge::RegisterClass(kReward, std::move(reward));

  JavaClassDefinition advertising;
  const auto adReady = [this](const char* kind) {
    return [this, kind](const JavaArgs& args) {
      if (!m_script.adsFill) return JavaValue{};
      const JavaObjectPtr listener = args.at(0).AsObject();
      for (std::int32_t report = 0; report < m_script.adReadyReports; ++report)
        Post(100ms, [this, listener, kind] { Deliver(listener, "onAdReady", {JavaValue(NewAd(kind))}); });
      return JavaValue{};
    };
  };
  advertising.staticMethods["setRewardedVideoAdStatusListener"] =
      logged(kAdvertising, "setRewardedVideoAdStatusListener", adReady("rewarded"));
  advertising.staticMethods["setInterstitialAdStatusListener"] =
      logged(kAdvertising, "setInterstitialAdStatusListener", adReady("interstitial"));
  advertising.staticMethods["areRewardedVideoAdsEnabled"] = logged(
      kAdvertising, "areRewardedVideoAdsEnabled", [this](const JavaArgs&) { return JavaValue(m_script.rewardedVideoAdsEnabled); });
  advertising.staticMethods["areInterstitialAdsEnabled"] = logged(
      kAdvertising, "areInterstitialAdsEnabled", [this](const JavaArgs&) { return JavaValue(m_script.interstitialAdsEnabled); });
  JavaBridge::RegisterClass(kAdvertising, std::move(advertising));

  JavaClassDefinition support;
  support.staticMethods["isCustomerSupportAllowed"] = logged(
      kCustomerSupport, "isCustomerSupportAllowed", [this](const JavaArgs&) { return JavaValue(m_script.customerSupportAllowed); });
  support.staticMethods["getCustomerSupportText"] = logged(
      kCustomerSupport, "getCustomerSupportText", [this](const JavaArgs&) { return JavaValue(m_script.customerSupportText); });
  support.staticMethods["showCustomerSupporDialog"] = logged(kCustomerSupport, "showCustomerSupporDialog", none);
  JavaBridge::RegisterClass(kCustomerSupport, std::move(support));

  JavaClassDefinition gameEvents;
  gameEvents.staticMethods["onGamePaused"] = logged(kGameEvents, "onGamePaused", none);
  JavaBridge::RegisterClass(kGameEvents, std::move(gameEvents));

  JavaClassDefinition privacy;
  privacy.staticMethods["showPrivacyPolicyDialog"] = logged(kPrivacyPolicy, "showPrivacyPolicyDialog", none);
  JavaBridge::RegisterClass(kPrivacyPolicy, std::move(privacy));

  const auto promoAnswer = [this](const JavaObjectPtr& callback, const std::optional<std::string>& code) {
    Post(100ms, [this, callback, code] {
      auto result = std::make_shared<JavaTableObject>(kPromoCodeResult);
      result->Returns("getPromoCode", JavaValue(code))
          .Returns("getRewards", JavaValue(RewardList({})))
          .Returns("getResultCode", JavaValue(NewEnum(kPromoResultCode, m_script.promoCodeResult)));
      Deliver(callback, "onResultReceived", {JavaValue(JavaObjectPtr(result))});
    });
  };
  JavaClassDefinition promo;
  promo.staticMethods["getDefaultPromoCodeDialog"] =
      logged(kPromoCode, "getDefaultPromoCodeDialog", [this, promoAnswer](const JavaArgs& args) {
        const JavaObjectPtr callback = args.at(0).AsObject();
        auto dialog = std::make_shared<JavaTableObject>(kPromoCodeDialog);
        dialog->Define("show", [this, callback, promoAnswer](JavaTableObject&, const JavaArgs& a) {
          LogCall(kPromoCodeDialog + ".show", a);
          promoAnswer(callback, std::nullopt);
          return JavaValue{};
        });
        return JavaValue(JavaObjectPtr(dialog));
      });
  promo.staticMethods["getPromoCodeHandler"] = logged(kPromoCode, "getPromoCodeHandler", [this, promoAnswer](const JavaArgs&) {
    auto handler = std::make_shared<JavaTableObject>(kPromoCodeHandler);
    handler->Define("checkPromoCode", [this, promoAnswer](JavaTableObject&, const JavaArgs& a) {
               LogCall(kPromoCodeHandler + ".checkPromoCode", a);
               promoAnswer(a.at(1).AsObject(), a.at(0).AsString());
               return JavaValue{};
             })
        .Define("setPromoCodeUsed", [this](JavaTableObject&, const JavaArgs& a) {
          LogCall(kPromoCodeHandler + ".setPromoCodeUsed", a);
          return JavaValue{};
        });
    return JavaValue(JavaObjectPtr(handler));
  });
  JavaBridge::RegisterClass(kPromoCode, std::move(promo));

  JavaClassDefinition social;
  social.staticMethods["shareTextAndPicture"] = logged(kSocial, "shareTextAndPicture", none);
  JavaBridge::RegisterClass(kSocial, std::move(social));

  JavaClassDefinition text;
  text.staticMethods["validateText"] = logged(kTextValidation, "validateText", [this](const JavaArgs& args) {
    const std::optional<std::string> checked = args.at(0).AsString();
    const JavaObjectPtr callback = args.at(1).AsObject();
    Post(100ms, [this, checked, callback] {
      auto result = std::make_shared<JavaTableObject>(kTextValidationResult);
      result->Returns("getText", JavaValue(checked))
          .Returns("getResultCode", JavaValue(NewEnum(kTextResultCode, m_script.textValidation)));
      Deliver(callback, "onTextValidation", {JavaValue(JavaObjectPtr(result))});
    });
    return JavaValue{};
  });
  JavaBridge::RegisterClass(kTextValidation, std::move(text));
}

void ScriptedPartnerSdk::SavePending() {
  Json pending = Json::object();
  {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, entry] : m_pending) {
      const auto text = [](const std::optional<std::string>& value) { return value ? Json(*value) : Json(); };
      pending[id] = {{"result", entry.result},       {"amountFen", entry.amountFen}, {"name", text(entry.name)},
                     {"desc", text(entry.desc)},     {"customId", text(entry.customId)},
                     {"extraInfo", text(entry.extraInfo)}, {"createTime", entry.createTime}};
    }
  }
  const std::filesystem::path file = m_dataDir / kPendingFile;
  const std::filesystem::path temp = m_dataDir / (std::string(kPendingFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << pending.dump();
    if (!out) {
      EngineLog::LogError("[PartnerSDK] cannot write " + temp.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) EngineLog::LogError("[PartnerSDK] cannot replace " + file.string() + ": " + ec.message());
}

void ScriptedPartnerSdk::LoadPending() {
  std::ifstream in(m_dataDir / kPendingFile, std::ios::binary);
  if (!in) return;
  const Json pending = Json::parse(in, nullptr, false);
  if (!pending.is_object()) {
    EngineLog::LogError("[PartnerSDK] " + (m_dataDir / kPendingFile).string() + " is not a JSON object; ignored");
    return;
  }
  const auto text = [](const Json& entry, const char* field) -> std::optional<std::string> {
    const auto found = entry.find(field);
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  };
  for (const auto& [id, entry] : pending.items()) {
    const std::optional<std::int32_t> fen = entry.is_object() && entry.contains("amountFen")
                                                ? JsonIntegerOf<std::int32_t>(entry["amountFen"])
                                                : std::nullopt;
    if (!fen || !entry["amountFen"].is_number_integer()) continue;
    Pending read;
    read.result = text(entry, "result").value_or("SUCCESS");
    read.amountFen = *fen;
    read.name = text(entry, "name");
    read.desc = text(entry, "desc");
    read.customId = text(entry, "customId");
    read.extraInfo = text(entry, "extraInfo");
    const auto created = entry.find("createTime");
    read.createTime = created == entry.end() ? 0 : JsonIntegerOf<std::int64_t>(*created).value_or(0);
    m_pending[id] = std::move(read);
  }
}

}  // namespace platform
