/*
 * Turns the command line into one HostOptions value and hands it to the host, whose result becomes
 * the exit code. Options are registered first, either bound straight to a field of `options` or to
 * a local that needs a conversion or a "was it given" test. Parsing then fills them all at once,
 * running each option's check, and only afterwards are the locals carried over into `options`. The
 * analytics URL, the profanity filter URL and the partner script go through setters instead, so
 * these must be called before RunHost starts.
 */
#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "host/HostPartner.h"
#include "platform/engine/SystemLanguage.h"
#include "services/analytics/sdk/SdkSettings.h"

#ifndef ASHVALE_CONTENT_DIR
// Used only when the build defines no folder of its own. Being a relative path, it is looked up
// from the working directory of the process.
#define ASHVALE_CONTENT_DIR "content"
#endif

namespace {

// A check of an option whose text must read through `parse`; `expected` says what it takes.
template <class Parse>
std::function<std::string(const std::string&)> ReadsThrough(Parse parse, const char* expected) {
  // CLI11 takes an empty string from a check as "accepted" and any other text as the error to
  // show. Only whether `parse` gives a value counts here; the value itself is dropped, and main
  // parses the same text again after the command line has been read. `expected` is kept as a bare
  // pointer, so it must outlive the option, as a string literal does.
  return [parse, expected](const std::string& value) { return parse(value) ? std::string() : std::string(expected); };
}

}  // namespace

// CLI11 keeps references to the variables given to add_option and add_flag and writes to them only
// during the parse. A new option's variable must therefore still be alive at CLI11_PARSE, and its
// value must not be used before that point.
int main(int argc, char** argv) {
  CLI::App cli{"ashvale: the merge game, headless"};
  ashvale::host::HostOptions options;
  options.dataDir = ashvale::host::DefaultDataDir();
  options.contentDir = ASHVALE_CONTENT_DIR;
  // Minus one means "not given": the check refuses negative numbers, so a user cannot enter it,
  // while `--frames 0` stays a real request.
  int frames = -1;
  // Zero can mean "not given" here because PositiveNumber refuses it on the command line.
  double dt = 0.0;
  // Every value, zero included, is a usable seed, so no number can mark it as absent; the option
  // object is kept and asked instead.
  std::uint32_t seed = 0;
  // The paths are edited as strings that start from the defaults, so a folder option left out
  // writes its default back unchanged after the parse.
  std::string dataDir = options.dataDir.string();
  std::string contentDir = options.contentDir.string();
  std::string packagedDir = options.packagedDir.string();
  bool quiet = false;
  bool selfTest = false;
  cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", dt, "Step every frame by this many seconds instead of real time")->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", dataDir, "Folder for saved data and preferences");
  // The check runs on a folder typed by the user, not on the default, so a missing default folder
  // is not reported by the parse.
  cli.add_option("--content", contentDir, "Folder of the built-in content")->check(CLI::ExistingDirectory);
  cli.add_option("--packaged", packagedDir, "Folder of the built-in content packed as bundles");
  cli.add_flag("--content-network", options.contentNetwork,
               "Fetch asset maps and bundles from the configured content network");
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the game's random generator");
  cli.add_flag("--quiet", quiet, "Do not echo the log to stderr");
  std::string touchScript;
  cli.add_option("--level", options.level, "Enter this level after start-up (default: the loader decides)");
  cli.add_option("--script", touchScript, "Play this file of timed touches once a level is entered")
      ->check(CLI::ExistingFile);
  std::string terms = "accept";
  cli.add_option("--terms", terms,
                 "How the terms dialog at start is answered: accept (the host taps OK, as a player who accepts them) "
                 "or ask (it is left to the touch script)")
      ->check(CLI::IsMember({"accept", "ask"}));
  double scriptTimeout = 0.0;
  auto* scriptTimeoutOption =
      cli.add_option("--script-timeout", scriptTimeout,
                     "End the run (saved, exit code 4) when a touch script's await has waited this many seconds "
                     "of play for its object")
          ->check(CLI::PositiveNumber);
  cli.add_flag("--auto-play", options.autoPlay,
               "Play by itself: enter the highest unlocked level from the world map and auto-merge in every level");
  cli.add_option("--game-server", options.gameServer,
                 "URL of the game server (http only to this machine), e.g. http://127.0.0.1:7350; the friend "
                 "service signs in to it at start");
  cli.add_option("--ab-test-server", options.abTestServer,
                 "Base URL of the A/B test server (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7360/v2");
  cli.add_option("--event-server", options.eventServer,
                 "Base URL of the live-event service (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7370");
  cli.add_option("--kv-store-server", options.kvStoreServer,
                 "Base URL of the key-value experiment store (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7380");
  cli.add_option("--account-server", options.accountServer,
                 "Base URL of the account service (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7400");
  cli.add_option("--report-server", options.reportServer,
                 "Base URL of the player-report service (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7410");
  cli.add_option("--crm-server", options.crmServer,
                 "Base URL of the CRM service of redeem codes and gifts (https, or http only to this machine), "
                 "e.g. http://127.0.0.1:7420");
  cli.add_option("--parent-company-server", options.parentCompanyServer,
                 "Base URL of the parent company's id mapping, offer assignments and push registration (https, or "
                 "http only to this machine); binds those services and the preference-backed offer service in "
                 "place of the local CRM services");
  cli.add_option("--compliance-server", options.complianceServer,
                 "Base URL of the compliance server (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7430; the shipped fixed-answer compliance service does not call it");
  cli.add_option("--china-backend", options.chinaBackend,
                 "Base URL of the China back end (https, or http only to this machine), e.g. http://127.0.0.1:7390");
  std::string analyticsServer;
  cli.add_option("--analytics-server", analyticsServer,
                 "Base URL of the analytics collector (https, or http only to this machine), e.g. http://127.0.0.1:7410/");
  std::string profanityFilter;
  cli.add_option("--profanity-filter", profanityFilter,
                 "Base URL of the profanity filter (https, or http only to this machine), e.g. http://127.0.0.1:7395");
  std::string partnerScript;
  cli.add_option("--partner", partnerScript, "Script the partner SDK answers from (JSON)")->check(CLI::ExistingFile);
  cli.add_option("--time-endpoint", options.timeEndpoint,
                 "URL the game asks for the server's clock (https, or http only to this machine), e.g. "
                 "http://127.0.0.1:7370/time");
  // Zero is allowed by the check, so the option object, not the number, tells whether a start time
  // was given.
  double utcStart = 0.0;
  auto* utcStartOption = cli.add_option("--utc-start", utcStart, "Set the device clock to these Unix seconds at start-up (default: no earlier than the last run on the data folder ended)")
                             ->check(CLI::NonNegativeNumber);
  std::string away;
  // Both this and --utc-start decide where the clock starts, so giving the two together is a parse
  // error.
  cli.add_option("--away", away,
                 "Come back this long after the last run on the data folder ended: its clock starts that far past "
                 "the last run's end (e.g. 90m, 8h, 1d)")
      ->check(ReadsThrough(ashvale::host::ParseAwayDuration, "expected a whole number and s, m, h or d, e.g. 8h"))
      ->excludes(utcStartOption);
  cli.add_option("--china-login", options.chinaLogin,
                 "Sign in with this China player id for the run (an account login, not a guest); cloud save links it");
  cli.add_option("--launch-notification-tag", options.launchNotificationTag,
                 "Start as if from a tapped local notification with this tag (e.g. \"local 2000 default_icon "
                 "icon_fix 86400 day1\")");
  cli.add_option("--deep-link", options.deepLink,
                 "The attribution SDK delivers an app-open attribution carrying this \"deep_link_value\" at its "
                 "start (e.g. DragonHome_Beacon)");
  std::vector<std::string> partnerNotices;
  cli.add_option("--china-partner-notice", partnerNotices,
                 "KIND@FRAME: the partner's SDK reports a login-state change at that frame: logout, login, "
                 "or fail:TEXT (a failed login; the text goes to the log) (repeatable)")
      ->check(ReadsThrough(ashvale::host::ParseChinaPartnerNotice, "expected logout@N, login@N or fail:TEXT@N"));
  // Left empty unless the option is given; `expected(2)` makes a lone width a parse error, and the
  // check applies to both numbers.
  std::vector<int> screenSize;
  cli.add_option("--screen-size", screenSize, "The device's screen in pixels: width height (default: 1080 1920)")
      ->expected(2)
      ->check(CLI::PositiveNumber);
  std::vector<float> safeArea;
  cli.add_option("--safe-area", safeArea,
                 "The device's safe area in screen pixels from the lower left: x y width height (default: the "
                 "whole screen)")
      ->expected(4);
  cli.add_option("--language", options.language,
                 "NAME: the device's system language, as the engine names it (e.g. English, German, "
                 "ChineseSimplified) (default: the locale's, from LC_ALL, LC_MESSAGES or LANG)")
      ->check([](const std::string& name) {
        // The comparison is exact, so "German" is accepted and "german" is refused.
        for (const auto& language : platform::kSystemLanguages)
          if (language.second == name) return std::string();
        return std::string("expected a system language name, e.g. English or ChineseSimplified");
      });
  std::vector<std::string> uiSnapshots;
  cli.add_option("--ui-snapshot", uiSnapshots,
                 "FRAME:FILE.png: at the start of that frame draw the UI dump and the board into a PNG picture of the "
                 "screen (repeatable)")
      ->check(ReadsThrough(ashvale::host::ParseUISnapshotRequest, "expected FRAME:FILE"));
  // Takes the same FRAME:FILE form as --ui-snapshot and shares its parser; the two kinds are told
  // apart only later, by the `dump` flag.
  std::vector<std::string> uiDumps;
  cli.add_option("--ui-dump", uiDumps,
                 "FRAME:FILE: at the start of that frame write the UI dump's text (the paths touch scripts tap) into "
                 "FILE (repeatable)")
      ->check(ReadsThrough(ashvale::host::ParseUISnapshotRequest, "expected FRAME:FILE"));
  cli.add_flag("--self-test", selfTest, "Run the sync-object self-test, print its lines and exit (0: all passed)");
  // On a bad option, and also for --help, the macro prints the message and returns from main. Code
  // below it can rely on each check having passed for the values given.
  CLI11_PARSE(cli, argc, argv);

  // Comes before any option is applied, so the others given beside --self-test are still checked
  // but otherwise have no effect.
  if (selfTest) return ashvale::host::RunSelfTest(std::cout);

  // Zero passes this test and is stored; only the untouched -1 leaves the host's own default.
  if (frames >= 0) options.frames = frames;
  if (dt > 0.0) options.dt = dt;
  // An option object converts to true when it appeared on the command line, so `--seed 0` sets a
  // seed and leaving the option out does not.
  if (*seedOption) options.seed = seed;
  if (*utcStartOption) options.utcStart = utcStart;
  // Dereferenced without a test because the option's check has already run this parser on the same
  // text. Changing the check's parser would break that.
  if (!away.empty()) options.awaySeconds = *ashvale::host::ParseAwayDuration(away);
  options.dataDir = dataDir;
  options.contentDir = contentDir;
  options.packagedDir = packagedDir;
  options.echoLog = !quiet;
  options.touchScript = touchScript;
  if (*scriptTimeoutOption) options.scriptTimeout = scriptTimeout;
  options.termsAsk = terms == "ask";
  // Each notice passed its check during the parse, so the result holds a value here too.
  for (const std::string& notice : partnerNotices)
    options.chinaPartnerNotices.push_back(*ashvale::host::ParseChinaPartnerNotice(notice));
  if (screenSize.size() == 2) options.screenSize = ashvale::host::HostOptions::ScreenSize{screenSize[0], screenSize[1]};
  for (const std::string& request : uiSnapshots)
    options.uiSnapshots.push_back(*ashvale::host::ParseUISnapshotRequest(request));
  // Dumps join the same list as the pictures, after all of them, whatever their order on the
  // command line. With `--ui-dump 5:b.txt --ui-snapshot 9:a.png` the list holds a.png first, then
  // b.txt with `dump` set. The flag goes on the entry just added, so nothing may be pushed between
  // these two statements.
  for (const std::string& request : uiDumps) {
    options.uiSnapshots.push_back(*ashvale::host::ParseUISnapshotRequest(request));
    options.uiSnapshots.back().dump = true;
  }
  // The four numbers keep the order typed: x, y, width, height. With the option absent the vector
  // is empty and the field stays as it was.
  if (safeArea.size() == 4) options.safeArea = platform::Rect{safeArea[0], safeArea[1], safeArea[2], safeArea[3]};
  std::string problem;
  // The URL itself is not repeated: what is refused may carry user info.
  if (!ashvale::SetAnalyticsServerUrl(analyticsServer, &problem)) {
    std::cerr << "ashvale: the --analytics-server URL cannot be used: " << problem << "\n";
    return 1;
  }
  // `problem` is shared with the call above, but is read only after a refusal, and a refusal there
  // has already ended the run.
  if (!ashvale::ProfanityFilterConnection::Current().SetServerUrl(profanityFilter, &problem)) {
    std::cerr << "ashvale: the --profanity-filter URL cannot be used: " << problem << "\n";
    return 1;
  }
  // Set ahead of RunHost so the script is in place when the host starts.
  ashvale::host::SetPartnerScript(partnerScript);
  return ashvale::host::RunHost(options);
}
