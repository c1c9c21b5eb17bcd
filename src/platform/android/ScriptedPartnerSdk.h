#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/JavaBridge.h"

namespace platform {

// What the scripted partner SDK answers. Enum answers are Java constant names, passed on as they
// stand (a name the program does not know reaches it as such).
struct PartnerScript {
  struct PayAnswer {
    std::string result = "SUCCESS";
    std::chrono::milliseconds delay{1000};
    // The same result is delivered a second time right after the first.
    bool duplicate = false;
    // No answer at all.
    bool dropped = false;
    // The result reports this amount (fen) or extra info in place of what the program sent.
    std::optional<std::int32_t> amountFen = std::nullopt;
    std::optional<std::string> extraInfo = std::nullopt;
  };
  struct Reward {
    std::string type;
    std::int32_t amount = 0;
  };

  // One answer per "doBilling", in order; past the end the last one repeats (none: success a second
  // later).
  std::vector<PayAnswer> pay;
  // One answer per "exit" or "showDefaultExitDialog", in order; past the end the last one repeats.
  std::vector<std::string> exit = {"EXITING"};
  std::chrono::milliseconds exitDelay{0};

  // The account the SDK holds at start-up (none: nobody logged in).
  std::optional<std::string> playerId;
  std::string vendorName = "yuvanet";
  std::string vendorLocal = "local";
  bool inGameLoginSupported = true;
  // The state each "doLogin" reports, in order; past the end the last one repeats (none:
  // LOGGED_IN with an account, else LOGIN_FAILED). A LOGGED_IN answer logs in `loginPlayerId` (none:
  // `playerId`, else "partner-player").
  std::vector<std::string> loginAnswers;
  std::optional<std::string> loginPlayerId;
  // States reported to each login-state listener as soon as it registers.
  std::vector<std::string> startupLoginStates;
  std::chrono::milliseconds loginDelay{50};

  bool rewardedVideoAdsEnabled = true;
  bool interstitialAdsEnabled = true;
  // Whether ads load: each ready listener is handed `adReadyReports` ads, one after the other
  // (each a new ad object).
  bool adsFill = true;
  std::int32_t adReadyReports = 1;
  std::vector<Reward> adRewards = {{"gems", 5}};
  // How each "show" of a rewarded video ends, in order; past the end the last one repeats (none:
  // completed). "complete", "cancel", "error", or "complete-twice" (the completion reported twice).
  std::vector<std::string> adOutcomes;

  bool customerSupportAllowed = false;
  std::string customerSupportText;
  std::string textValidation = "VALID";
  std::string promoCodeResult = "INVALID";
};

struct PartnerScriptResult {
  std::optional<PartnerScript> script;
  std::string error;  // what is wrong and where, when there is no script
};

// Reads a script (JSON, fields as in PartnerScript; "delayMs"/"exitDelayMs"/"loginDelayMs" in
// milliseconds). An unknown field or a value of the wrong kind is an error naming it.
[[nodiscard]] PartnerScriptResult ParsePartnerScript(const std::string& text);

// The partner SDK's Java side, played from a script: it registers the SDK's classes with the Java
// bridge and answers the program's calls on a thread of its own, as the real SDK does. Every call it
// gets is appended to "partner-calls.log" in the data folder, one line each, in the order received;
// what it calls back is logged as "callback ..." lines. Pay results that the program has not
// confirmed ("confirmGoodsGiven") are kept in "partner-pending.json" there and delivered again to the
// first pay callback of the next run. One instance at a time; destroying it unregisters the classes
// and stops the thread (answers still queued are dropped).
// Each login's info carries a login token ("getToken"), as the real SDK's does, which the China back
// end checks: "<hex of the player id>.<nonce>.<HMAC-SHA256 hex of "partner-login|<player id>|<nonce>">"
// under the partner's login key that the loopback services keep in their state folder
// (kLoginKeyFile in the data folder). Without that file the key is made for the run alone, and no
// back end accepts its tokens.
class ScriptedPartnerSdk {
 public:
  static constexpr const char* kCallLogFile = "partner-calls.log";
  static constexpr const char* kPendingFile = "partner-pending.json";
  static constexpr const char* kLoginKeyFile = "services/partner-login.key";

  // A login token for that player under that key.
  static std::string LoginToken(const std::string& key, const std::string& playerId);

  ScriptedPartnerSdk(PartnerScript script, std::filesystem::path dataDir);
  ~ScriptedPartnerSdk();
  ScriptedPartnerSdk(const ScriptedPartnerSdk&) = delete;
  ScriptedPartnerSdk& operator=(const ScriptedPartnerSdk&) = delete;

  // What "exitApp" does (on the SDK's thread): the host ends the app with its shutdown save.
  void SetExitAppHandler(std::function<void()> handler);

  // The SDK reports a login-state change of its own (the player logged out or in on the partner's
  // screens, a login of its own failed) to every login-state listener, from its thread: LOGGED_OUT
  // and LOGOUT_RESTART end the current login; LOGGED_IN logs in the account a "doLogin" answered
  // LOGGED_IN would.
  void SendLoginState(const std::string& state);

  // The lines of the call log so far.
  std::vector<std::string> CallLog() const;
  // Blocks until every answer queued so far has been delivered (or the time passed); true when the
  // queue ran empty. On the game's clock (UseGameTime), every answer due by its current reading.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(30));

  // Plays the answers' delays on the game's clock from now on, which reads `gameSeconds`: an answer
  // is due its delay after the game time it was asked at, and comes once AdvanceTo reaches it. A
  // fixed-step run plays minutes of game time in seconds of wall time; so its answers come at the
  // same point of play on any machine, never played past. Answers already queued keep what is left
  // of their delay.
  void UseGameTime(double gameSeconds);
  // Moves the game's clock on (never back) and returns once every answer due by then has been
  // delivered, including those their callbacks ask for at once (or the time passed: false).
  bool AdvanceTo(double gameSeconds, std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  struct Timed {
    // Milliseconds on the steady clock since the SDK's start, or on the game's clock once it is
    // used.
    std::int64_t due = 0;
    std::uint64_t order = 0;
    std::function<void()> run;
  };

  void RegisterClasses();
  void Post(std::chrono::milliseconds delay, std::function<void()> run);
  void Run();
  // The current reading of the clock answers are timed on (the lock held).
  std::int64_t NowLocked() const;
  // Whether an answer due by now is queued or being run (the lock held).
  bool DueLocked() const;
  void LogLine(const std::string& line);
  void LogCall(const std::string& target, const JavaArgs& args);
  // Java callbacks run on the SDK's thread; a failure in the program's handler is logged, as the
  // Java side would print an uncaught exception, and the thread goes on.
  void Deliver(const JavaObjectPtr& target, const std::string& method, const JavaArgs& args);

  JavaObjectPtr NewEnum(const std::string& enumClass, const std::string& name) const;
  JavaObjectPtr NewLoginInfo();
  // The current login's token (made once per login); empty while nobody is logged in.
  std::optional<std::string> CurrentToken();
  JavaObjectPtr NewBillingResult(const std::string& result, const JavaObjectPtr& payInfo, const std::string& orderId);
  JavaObjectPtr NewAd(const char* className);
  JavaObjectPtr RewardList(const std::vector<PartnerScript::Reward>& rewards) const;
  void DoBilling(const JavaObjectPtr& payInfo);
  void AnswerExit(const JavaObjectPtr& callback);
  void DoLogin();
  void ReportLoginState(const std::string& state);
  void SavePending();
  void LoadPending();

  PartnerScript m_script;
  std::filesystem::path m_dataDir;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Timed> m_queue;
  std::uint64_t m_order = 0;
  const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
  std::optional<std::int64_t> m_gameMs;  // the game's clock, once answers are timed on it
  bool m_running = false;  // a task is being run right now
  bool m_stop = false;
  std::vector<std::string> m_callLog;
  std::ofstream m_callLogFile;  // kCallLogFile, opened at the first line and flushed after each
  JavaObjectPtr m_payCallback;
  std::vector<JavaObjectPtr> m_loginListeners;
  std::optional<std::string> m_playerId;
  std::string m_loginKey;
  std::optional<std::string> m_tokenPlayer;  // whom m_token was made for
  std::string m_token;
  std::string m_loginState = "LOGGED_OUT";
  std::size_t m_payCount = 0;
  std::size_t m_exitCount = 0;
  std::size_t m_loginCount = 0;
  std::size_t m_adShowCount = 0;
  std::uint64_t m_orderSeed = 0;
  // Order id -> the pay info's fields, for results not confirmed yet.
  struct Pending {
    std::string result;
    std::int32_t amountFen = 0;
    std::optional<std::string> name;
    std::optional<std::string> desc;
    std::optional<std::string> customId;
    std::optional<std::string> extraInfo;
    std::int64_t createTime = 0;
  };
  std::map<std::string, Pending> m_pending;
  std::function<void()> m_exitApp;
  std::thread m_thread;
};

}  // namespace platform
