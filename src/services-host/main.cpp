// `ashvale-services`: the loopback services in one process, each module on a port of its own, on
// this machine's loopback address only. It prints the address of each module once it listens
// ("profanity http://127.0.0.1:PORT" when the settings hold the filter's app id and token pair,
// "kvstore ..." with --kv-store, "events ..." with --events, "accounts ..." with --accounts,
// "compliance ..." with --compliance, "reports ..." with --reports, "crm ..." with --crm,
// "parent ..." with --parent, "abtest ...", "china-backend ...", "analytics ...", then
// "game-server ..."), keeps their state in the state folder (the game server's accounts, the
// collection store's database), and runs
// until it gets SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <CLI/CLI.hpp>

#include <climits>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "ABTestModule.h"
#include "AccountModule.h"
#include "AnalyticsCollectorModule.h"
#include "CRMModule.h"
#include "ComplianceModule.h"
#include "ReportModule.h"
#include "ChinaBackendModule.h"
#include "EventServiceModule.h"
#include "WorldClock.h"
#include "GameServerModule.h"
#include "KVStoreModule.h"
#include "ParentCompanyModule.h"
#include "ProfanityFilterModule.h"
#include "StorageModule.h"
#include "platform/engine/JsonInteger.h"

namespace {

constexpr const char* kAddress = "127.0.0.1";
constexpr const char* kServerKeyPointer = "/nakama/serverKey";
constexpr const char* kStorageKeyPointer = "/cloudStorage/serverKey";

// The game server's key from a settings file (the game's own, so both sides present the same key).
bool ReadServerKey(const std::filesystem::path& settingsFile, std::string& key, std::string& problem) {
  std::ifstream in(settingsFile, std::ios::binary);
  if (!in) {
    problem = "the settings file " + settingsFile.string() + " cannot be read";
    return false;
  }
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json::json_pointer pointer(kServerKeyPointer);
  if (!settings.is_object() || !settings.contains(pointer) || !settings.at(pointer).is_string() ||
      settings.at(pointer).get<std::string>().empty()) {
    problem = std::string("the settings file ") + settingsFile.string() + " has no text at " + kServerKeyPointer;
    return false;
  }
  key = settings.at(pointer).get<std::string>();
  return true;
}

// A service's shared secret from the game's REST settings file, at /<entry>/sharedSecret.
bool ReadSecret(const std::filesystem::path& restFile, const std::string& entry, std::string& secret,
                std::string& problem) {
  std::ifstream in(restFile, std::ios::binary);
  if (!in) {
    problem = "the REST settings file " + restFile.string() + " cannot be read";
    return false;
  }
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json::json_pointer pointer("/" + entry + "/sharedSecret");
  if (!settings.is_object() || !settings.contains(pointer) || !settings.at(pointer).is_string()) {
    problem = "the REST settings file " + restFile.string() + " has no text at /" + entry + "/sharedSecret";
    return false;
  }
  secret = settings.at(pointer).get<std::string>();
  return true;
}

// The storage cluster's key from the same settings file, when it names one.
std::string ReadStorageKey(const std::filesystem::path& settingsFile) {
  std::ifstream in(settingsFile, std::ios::binary);
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json::json_pointer pointer(kStorageKeyPointer);
  if (!settings.is_object() || !settings.contains(pointer) || !settings.at(pointer).is_string()) return {};
  return settings.at(pointer).get<std::string>();
}

// The China back end's own daily caps from the same settings file, at /chinaBackend/dailyCaps
// (category -> purchases a day, each at least 1); none there: every category has the default cap.
bool ReadChinaBackendCaps(const std::filesystem::path& restFile, std::map<std::string, std::int32_t>& caps,
                          std::string& problem) {
  std::ifstream in(restFile, std::ios::binary);
  if (!in) {
    problem = "the REST settings file " + restFile.string() + " cannot be read";
    return false;
  }
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json::json_pointer pointer("/chinaBackend/dailyCaps");
  if (!settings.is_object() || !settings.contains(pointer)) return true;
  const nlohmann::json& read = settings.at(pointer);
  if (!read.is_object()) {
    problem = "the REST settings file " + restFile.string() + " has no object at /chinaBackend/dailyCaps";
    return false;
  }
  for (const auto& [category, cap] : read.items()) {
    const std::optional<std::int32_t> capValue = platform::JsonIntegerOf<std::int32_t>(cap, 1, INT32_MAX);
    if (!capValue) {
      problem = "the REST settings file " + restFile.string() +
                " has no cap of at least 1 at /chinaBackend/dailyCaps/" + category;
      return false;
    }
    caps[category] = *capValue;
  }
  return true;
}

// The profanity filter's app id and token pair from the game's settings file; false when one is
// missing (the filter is then not run).
bool ReadProfanityFilterOptions(const std::filesystem::path& settingsFile,
                                loopback::ProfanityFilterModule::Options& options) {
  std::ifstream in(settingsFile, std::ios::binary);
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  const auto text = [&settings](const char* at, std::string& out) {
    const nlohmann::json::json_pointer pointer(at);
    if (!settings.is_object() || !settings.contains(pointer) || !settings.at(pointer).is_string()) return false;
    out = settings.at(pointer).get<std::string>();
    return !out.empty();
  };
  return text("/crm/brellixAppId", options.appId) && text("/brellixViReq/seed", options.seed) &&
         text("/brellixViReq/sharedSecret", options.sharedSecret);
}

}  // namespace

int main(int argc, char** argv) {
  // The services' state and logs hold tokens and player data: private from the moment they are made.
  ::umask(S_IRWXG | S_IRWXO);
  // A stop signal is taken by the main thread's wait at the end, the moment it comes: blocked here,
  // before any thread starts, so that every thread inherits the block and none is interrupted.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  CLI::App cli{"ashvale-services: the loopback services the game talks to"};
  std::string stateDir;
  int gameServerPort = 0;
  std::string serverKey;
  std::string settingsFile;
  cli.add_option("--state-dir", stateDir, "Folder of the services' state and request records")->required();
  cli.add_option("--game-server-port", gameServerPort, "Port of the game server (0: any free port)")
      ->check(CLI::Range(0, 65535));
  std::int64_t tokenLifetime = 7200;
  cli.add_option("--token-lifetime", tokenLifetime,
                 "Seconds a session token of the game server is valid (its refresh token: a week)")
      ->check(CLI::Range(std::int64_t{5}, std::int64_t{30} * 24 * 3600));
  auto* keyOption = cli.add_option("--server-key", serverKey, "Key the game server expects from its clients");
  auto* settingsOption =
      cli.add_option("--settings", settingsFile, "Read the game server's key from this settings file of the game")
          ->check(CLI::ExistingFile)
          ->excludes(keyOption);
  int abTestPort = 0;
  std::string abTestFile;
  cli.add_option("--ab-test-port", abTestPort, "Port of the A/B test server (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--ab-test", abTestFile, "The test the A/B test server offers (JSON file)")->check(CLI::ExistingFile);
  int eventPort = 0;
  std::string eventsDir;
  std::string restFile;
  cli.add_option("--event-port", eventPort, "Port of the live-event service (0: any free port)")
      ->check(CLI::Range(0, 65535));
  auto* eventsOption =
      cli.add_option("--events", eventsDir, "Run the live-event service on this folder of event records")
          ->check(CLI::ExistingDirectory);
  auto* restOption =
      cli.add_option("--rest", restFile,
                     "Read the services' shared secrets and the China back end's daily caps from this REST "
                     "settings file")
          ->check(CLI::ExistingFile);
  eventsOption->needs(restOption);
  std::int64_t clockStart = 0;
  auto* clockOption =
      cli.add_option("--clock-start", clockStart,
                     "Start the live-event service's clock, its time endpoint's among them, and the key-value "
                     "store's at these Unix seconds (default: the system clock); with --game-clock, where the "
                     "clocks follow the game, only the live events' times count from them")
          ->check(CLI::NonNegativeNumber);
  std::string gameClockFile;
  cli.add_option("--game-clock", gameClockFile,
                 "Follow the game's clock kept in this file of its data folder (<data>/game-clock): every "
                 "module's clock reads the game's time, and the live-event service's origin is kept in the state "
                 "folder (events-origin.json)");
  int kvStorePort = 0;
  std::string kvStoreFile;
  cli.add_option("--kv-store-port", kvStorePort, "Port of the key-value experiment store (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--kv-store", kvStoreFile, "Run the key-value experiment store on this entries file")
      ->check(CLI::ExistingFile)
      ->needs(restOption);
  int chinaBackendPort = 0;
  cli.add_option("--china-backend-port", chinaBackendPort, "Port of the China back end (0: any free port)")
      ->check(CLI::Range(0, 65535));
  int profanityPort = 0;
  std::string profanityWordsFile;
  cli.add_option("--profanity-port", profanityPort, "Port of the profanity filter (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--profanity-words", profanityWordsFile, "The words the profanity filter finds (one a line)")
      ->check(CLI::ExistingFile);
  int parentPort = 0;
  std::string parentSampleFile;
  cli.add_option("--parent-port", parentPort,
                 "Port of the parent company's id mapping, offer assignments and push registration (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--parent", parentSampleFile,
                 "Run the parent company's services on this sample of experiments; the app id and token pair "
                 "come from the --settings file")
      ->check(CLI::ExistingFile)
      ->needs(settingsOption);
  int analyticsPort = 0;
  std::string analyticsAnswer = "ok";
  cli.add_option("--analytics-port", analyticsPort, "Port of the analytics collector (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--analytics-answer", analyticsAnswer,
                 "What the analytics collector answers: ok, error:STATUS, body:TEXT or silent");
  int accountPort = 0;
  bool accounts = false;
  cli.add_option("--account-port", accountPort, "Port of the account service (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_flag("--accounts", accounts,
               "Run the account service; its secret is the REST settings' /qvAccount/sharedSecret, or "
               "ASHVALE_QVACCOUNT_SECRET when set")
      ->needs(restOption);
  int compliancePort = 0;
  bool compliance = false;
  cli.add_option("--compliance-port", compliancePort, "Port of the compliance server (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_flag("--compliance", compliance,
               "Run the compliance server; its secret is the settings' /compliance/hashSecretCode, or "
               "ASHVALE_COMPLIANCE_SECRET when set")
      ->needs(settingsOption);
  int reportPort = 0;
  bool reports = false;
  std::string reportScriptFile;
  cli.add_option("--report-port", reportPort, "Port of the player-report service (0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_flag("--reports", reports,
               "Run the player-report service; with --accounts it refuses account tokens the account service "
               "did not sign");
  cli.add_option("--report-script", reportScriptFile,
                 "The states the player-report service answers: {\"users\": {id: {\"state\", \"incidentTag\", "
                 "\"reasonId\", \"isInformed\", \"expireTimestamp\"}}, \"groups\": {...}}")
      ->check(CLI::ExistingFile);
  int crmPort = 0;
  std::string crmSampleFile;
  cli.add_option("--crm-port", crmPort, "Port of the CRM service (0: any free port)")->check(CLI::Range(0, 65535));
  cli.add_option("--crm", crmSampleFile,
                 "Run the CRM service on this file of codes and gifts; its secret is the REST settings' "
                 "/crm/sharedSecret, or ASHVALE_CRM_SECRET when set")
      ->check(CLI::ExistingFile)
      ->needs(restOption);
  CLI11_PARSE(cli, argc, argv);
  if (clockOption->count() > 0 && eventsDir.empty() && kvStoreFile.empty()) {
    std::cerr << "ashvale-services: --clock-start sets the clock of the live-event service and the key-value store: "
                 "give --events or --kv-store\n";
    return 1;
  }

  std::string storageKey;
  if (!settingsFile.empty()) {
    std::string problem;
    if (!ReadServerKey(settingsFile, serverKey, problem)) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
    storageKey = ReadStorageKey(settingsFile);
  }
  if (serverKey.empty()) {
    std::cerr << "ashvale-services: give the game server's key with --server-key or --settings\n";
    return 1;
  }

  if (!gameClockFile.empty()) loopback::LinkGameClock(gameClockFile);

  std::error_code ec;
  std::filesystem::create_directories(stateDir, ec);
  if (ec) {
    std::cerr << "ashvale-services: cannot create the state folder " << stateDir << ": " << ec.message() << "\n";
    return 1;
  }
  const std::filesystem::path state(stateDir);

  loopback::GameServerModule::Options options;
  options.serverKey = serverKey;
  options.stateFile = state / "game-server.json";
  options.tokenLifetimeSeconds = tokenLifetime;
  loopback::GameServerModule gameServer(options);
  gameServer.AcceptServerKey(storageKey);
  if (!gameServer.StateProblem().empty()) {
    // Left as it is for whoever looks at it; a fresh state would lose the accounts it holds.
    std::cerr << "ashvale-services: " << gameServer.StateProblem() << "; move it away to start afresh\n";
    return 1;
  }
  gameServer.Record().SetLogFile((state / "game-server-requests.log").string());
  // The collection store's database opens on a thread of its own while the other modules read their
  // files: on a first start it is made, with the syncs of its first commit.
  std::future<std::unique_ptr<loopback::StorageModule>> storageOpened = std::async(std::launch::async, [&state] {
    return std::make_unique<loopback::StorageModule>(loopback::StorageModule::Options{state / "storage.sqlite"});
  });

  // The A/B test server, offering the test of the file (none: no test for anyone). It answers a
  // player only to a caller signed in as that player on this process's game server.
  loopback::ABTestModule abTests(
      state / "abtest.json", [&gameServer](const std::string& token) { return gameServer.NimbrelIdOfToken(token); });
  if (!abTests.StateProblem().empty()) {
    std::cerr << "ashvale-services: " << abTests.StateProblem() << "; move it away to start afresh\n";
    return 1;
  }
  if (!abTestFile.empty()) {
    std::string problem;
    std::optional<loopback::ABTestModule::Offer> offer = loopback::ABTestModule::ReadOffer(abTestFile, problem);
    if (!offer) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
    abTests.SetOffer(std::move(offer));
  }
  abTests.Record().SetLogFile((state / "abtest-requests.log").string());

  // The live-event service, answering from the records folder, when asked for.
  std::optional<loopback::EventServiceModule> events;
  if (!eventsDir.empty()) {
    std::string secret;
    std::string problem;
    if (!ReadSecret(restFile, "chinaEvent", secret, problem)) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
    // Following the game, the events' times count from the game's time at the first answer on this
    // state folder, kept there for every later start.
    events.emplace(loopback::EventServiceModule::Options{eventsDir, secret},
                   gameClockFile.empty() ? std::filesystem::path() : state / "events-origin.json");
    if (clockOption->count() > 0) events->StartClockAt(clockStart);
    if (!events->StateProblem().empty()) {
      std::cerr << "ashvale-services: " << events->StateProblem() << "\n";
      return 1;
    }
    events->Record().SetLogFile((state / "events-requests.log").string());
  }

  // The key-value experiment store, answering from the entries file, when asked for.
  std::optional<loopback::KVStoreModule> kvStore;
  if (!kvStoreFile.empty()) {
    std::string secret;
    std::string problem;
    if (!ReadSecret(restFile, "kvStore", secret, problem)) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
    kvStore.emplace(loopback::KVStoreModule::Options{kvStoreFile, secret});
    if (clockOption->count() > 0 && gameClockFile.empty()) kvStore->SetClock(clockStart);
    if (!kvStore->StateProblem().empty()) {
      std::cerr << "ashvale-services: " << kvStore->StateProblem() << "\n";
      return 1;
    }
    kvStore->Record().SetLogFile((state / "kvstore-requests.log").string());
  }

  // The account service, its accounts in the state folder, when asked for.
  std::optional<loopback::AccountModule> accountService;
  if (accounts) {
    std::string secret;
    std::string problem;
    if (const char* fromEnvironment = std::getenv("ASHVALE_QVACCOUNT_SECRET"); fromEnvironment && *fromEnvironment) {
      secret = fromEnvironment;
    } else if (!ReadSecret(restFile, "qvAccount", secret, problem)) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
    if (secret.empty()) {
      std::cerr << "ashvale-services: the account service has no shared secret\n";
      return 1;
    }
    // The tokens' signing key is the service's own, in the state folder (made at the first start).
    accountService.emplace(loopback::AccountModule::Options{state / "accounts.json", secret, state / "account-signing.key"});
    if (!accountService->StateProblem().empty()) {
      std::cerr << "ashvale-services: " << accountService->StateProblem() << "; move it away to start afresh\n";
      return 1;
    }
    accountService->Record().SetLogFile((state / "accounts-requests.log").string());
  }

  // The compliance server, its players' choices in the state folder, when asked for.
  std::optional<loopback::ComplianceModule> complianceServer;
  if (compliance) {
    std::string secret;
    if (const char* fromEnvironment = std::getenv("ASHVALE_COMPLIANCE_SECRET"); fromEnvironment && *fromEnvironment) {
      secret = fromEnvironment;
    } else {
      std::ifstream in(settingsFile, std::ios::binary);
      const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
      const nlohmann::json::json_pointer pointer("/compliance/hashSecretCode");
      if (settings.is_object() && settings.contains(pointer) && settings.at(pointer).is_string())
        secret = settings.at(pointer).get<std::string>();
    }
    if (secret.empty()) {
      std::cerr << "ashvale-services: the compliance server has no shared secret (/compliance/hashSecretCode)\n";
      return 1;
    }
    loopback::ComplianceModule::Options complianceOptions;
    complianceOptions.stateFile = state / "compliance.json";
    complianceOptions.sharedSecret = secret;
    complianceServer.emplace(complianceOptions);
    if (!complianceServer->StateProblem().empty()) {
      std::cerr << "ashvale-services: " << complianceServer->StateProblem() << "; move it away to start afresh\n";
      return 1;
    }
    complianceServer->Record().SetLogFile((state / "compliance-requests.log").string());
  }
  // The player-report service, its states from the script, when asked for.
  std::optional<loopback::ReportModule> reportService;
  if (reports) {
    // Every report call needs an account token the account service vouches for.
    if (!accountService) std::cerr << "ashvale-services: without --accounts the report service refuses every request\n";
    reportService.emplace(
        loopback::ReportModule::Options{accountService ? accountService->Verifier() : loopback::AccountTokenVerifier()});
    if (!reportScriptFile.empty()) {
      std::ifstream in(reportScriptFile, std::ios::binary);
      const nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
      std::string problem;
      if (!reportService->LoadScript(script, problem)) {
        std::cerr << "ashvale-services: " << problem << " (" << reportScriptFile << ")\n";
        return 1;
      }
    }
    reportService->Record().SetLogFile((state / "reports-requests.log").string());
  }

  // The CRM service, its codes and gifts from the sample file, when asked for.
  std::optional<loopback::CRMModule> crmService;
  if (!crmSampleFile.empty()) {
    std::string secret;
    std::string problem;
    if (const char* fromEnvironment = std::getenv("ASHVALE_CRM_SECRET"); fromEnvironment && *fromEnvironment) {
      secret = fromEnvironment;
    } else if (!ReadSecret(restFile, "crm", secret, problem)) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
    if (secret.empty()) {
      std::cerr << "ashvale-services: the CRM service has no shared secret\n";
      return 1;
    }
    // It acts only for the player an account token names; without the account service no caller
    // holds one.
    if (!accountService) std::cerr << "ashvale-services: without --accounts the CRM service refuses every request\n";
    loopback::AccountTokenVerifier tokens = [](const std::string&) { return std::optional<loopback::VerifiedToken>(); };
    if (accountService) tokens = accountService->Verifier();
    crmService.emplace(loopback::CRMModule::Options{state / "crm.json", crmSampleFile, secret, std::move(tokens)});
    if (!crmService->StateProblem().empty()) {
      std::cerr << "ashvale-services: " << crmService->StateProblem() << "\n";
      return 1;
    }
    crmService->Record().SetLogFile((state / "crm-requests.log").string());
  }

  // The China back end: login and the purchase-limit counters, its counts in the state folder.
  std::map<std::string, std::int32_t> chinaCaps;
  if (!restFile.empty()) {
    std::string problem;
    if (!ReadChinaBackendCaps(restFile, chinaCaps, problem)) {
      std::cerr << "ashvale-services: " << problem << "\n";
      return 1;
    }
  }
  loopback::ChinaBackendModule chinaBackend(
      loopback::ChinaBackendModule::Options{state / "china-backend.json", std::move(chinaCaps)});
  if (!chinaBackend.StateProblem().empty()) {
    std::cerr << "ashvale-services: " << chinaBackend.StateProblem() << "; move it away to start afresh\n";
    return 1;
  }
  chinaBackend.Record().SetLogFile((state / "china-backend-requests.log").string());

  // The profanity filter, checking the tokens under the settings' pair, when the settings hold it.
  std::optional<loopback::ProfanityFilterModule> profanity;
  {
    loopback::ProfanityFilterModule::Options profanityOptions;
    if (!settingsFile.empty() && ReadProfanityFilterOptions(settingsFile, profanityOptions)) {
      if (!profanityWordsFile.empty()) {
        std::string problem;
        if (!loopback::ProfanityFilterModule::ReadWords(profanityWordsFile, profanityOptions.words, problem)) {
          std::cerr << "ashvale-services: " << problem << "\n";
          return 1;
        }
      }
      profanity.emplace(std::move(profanityOptions));
      profanity->Record().SetLogFile((state / "profanity-requests.log").string());
    }
  }

  // The parent company's services, checking the tokens under the settings' pair.
  std::optional<loopback::ParentCompanyModule> parentCompany;
  if (!parentSampleFile.empty()) {
    loopback::ProfanityFilterModule::Options signing;
    if (!ReadProfanityFilterOptions(settingsFile, signing)) {
      std::cerr << "ashvale-services: the settings file has no /crm/brellixAppId, /brellixViReq/sharedSecret and "
                   "/brellixViReq/seed for the parent company's services\n";
      return 1;
    }
    parentCompany.emplace(loopback::ParentCompanyModule::Options{signing.appId, signing.seed, signing.sharedSecret,
                                                                 state / "parent.json", parentSampleFile});
    if (!parentCompany->StateProblem().empty()) {
      std::cerr << "ashvale-services: " << parentCompany->StateProblem() << "\n";
      return 1;
    }
    parentCompany->Record().SetLogFile((state / "parent-requests.log").string());
  }

  // The analytics collector, answering as --analytics-answer says.
  loopback::AnalyticsCollectorModule analytics;
  loopback::AnalyticsCollectorModule::State analyticsState;
  if (!loopback::AnalyticsCollectorModule::ParseState(analyticsAnswer, analyticsState)) {
    std::cerr << "ashvale-services: --analytics-answer must be ok, error:STATUS, body:TEXT or silent\n";
    return 1;
  }
  analytics.SetState(analyticsState);
  analytics.Record().SetLogFile((state / "analytics-requests.log").string());

  // The collection store's functions on the game server, its collections in the state folder, before
  // the game server listens.
  const std::unique_ptr<loopback::StorageModule> storageModule = storageOpened.get();
  loopback::StorageModule& storage = *storageModule;
  if (!storage.StateProblem().empty()) {
    std::cerr << "ashvale-services: " << storage.StateProblem() << "; move it away to start afresh\n";
    return 1;
  }
  storage.Attach(gameServer);

  // Stops every module; one not started (or not asked for) has nothing to stop.
  const auto stopAll = [&] {
    if (parentCompany) parentCompany->Stop();
    if (crmService) crmService->Stop();
    if (reportService) reportService->Stop();
    analytics.Stop();
    if (complianceServer) complianceServer->Stop();
    if (profanity) profanity->Stop();
    chinaBackend.Stop();
    if (accountService) accountService->Stop();
    if (kvStore) kvStore->Stop();
    if (events) events->Stop();
    abTests.Stop();
    gameServer.Stop();
  };

  std::string error;
  if (!gameServer.Start(kAddress, gameServerPort, &error)) {
    std::cerr << "ashvale-services: the game server cannot listen on " << kAddress << ":" << gameServerPort << ": "
              << error << "\n";
    return 1;
  }
  if (!abTests.Start(kAddress, abTestPort, &error)) {
    std::cerr << "ashvale-services: the A/B test server cannot listen on " << kAddress << ":" << abTestPort << ": "
              << error << "\n";
    stopAll();
    return 1;
  }
  if (events && !events->Start(kAddress, eventPort, &error)) {
    std::cerr << "ashvale-services: the live-event service cannot listen on " << kAddress << ":" << eventPort << ": "
              << error << "\n";
    stopAll();
    return 1;
  }
  if (kvStore && !kvStore->Start(kAddress, kvStorePort, &error)) {
    std::cerr << "ashvale-services: the key-value store cannot listen on " << kAddress << ":" << kvStorePort << ": "
              << error << "\n";
    stopAll();
    return 1;
  }
  if (accountService && !accountService->Start(kAddress, accountPort, &error)) {
    std::cerr << "ashvale-services: the account service cannot listen on " << kAddress << ":" << accountPort << ": "
              << error << "\n";
    stopAll();
    return 1;
  }
  if (!chinaBackend.Start(kAddress, chinaBackendPort, &error)) {
    std::cerr << "ashvale-services: the China back end cannot listen on " << kAddress << ":" << chinaBackendPort
              << ": " << error << "\n";
    stopAll();
    return 1;
  }
  if (profanity && !profanity->Start(kAddress, profanityPort, &error)) {
    std::cerr << "ashvale-services: the profanity filter cannot listen on " << kAddress << ":" << profanityPort << ": "
              << error << "\n";
    stopAll();
    return 1;
  }
  if (complianceServer && !complianceServer->Start(kAddress, compliancePort, &error)) {
    std::cerr << "ashvale-services: the compliance server cannot listen on " << kAddress << ":" << compliancePort
              << ": " << error << "\n";
    stopAll();
    return 1;
  }
  if (reportService && !reportService->Start(kAddress, reportPort, &error)) {
    std::cerr << "ashvale-services: the player-report service cannot listen on " << kAddress << ":" << reportPort
              << ": " << error << "\n";
    stopAll();
    return 1;
  }
  if (crmService && !crmService->Start(kAddress, crmPort, &error)) {
    std::cerr << "ashvale-services: the CRM service cannot listen on " << kAddress << ":" << crmPort << ": " << error
              << "\n";
    stopAll();
    return 1;
  }
  if (parentCompany && !parentCompany->Start(kAddress, parentPort, &error)) {
    std::cerr << "ashvale-services: the parent company's services cannot listen on " << kAddress << ":" << parentPort
              << ": " << error << "\n";
    stopAll();
    return 1;
  }
  if (!analytics.Start(kAddress, analyticsPort, &error)) {
    std::cerr << "ashvale-services: the analytics collector cannot listen on " << kAddress << ":" << analyticsPort
              << ": " << error << "\n";
    stopAll();
    return 1;
  }
  if (complianceServer) std::cout << "compliance " << complianceServer->BaseUrl() << std::endl;
  if (profanity) std::cout << "profanity " << profanity->BaseUrl() << std::endl;
  std::cout << "analytics " << analytics.BaseUrl() << std::endl;
  if (reportService) std::cout << "reports " << reportService->BaseUrl() << std::endl;
  if (crmService) std::cout << "crm " << crmService->BaseUrl() << std::endl;
  if (parentCompany) std::cout << "parent " << parentCompany->BaseUrl() << std::endl;
  // The game server's line last: a reader that waits for it then has every other.
  std::cout << "china-backend " << chinaBackend.BaseUrl() << std::endl;
  if (accountService) std::cout << "accounts " << accountService->BaseUrl() << std::endl;
  if (kvStore) std::cout << "kvstore " << kvStore->BaseUrl() << std::endl;
  if (events) std::cout << "events " << events->BaseUrl() << std::endl;
  std::cout << "abtest " << abTests.BaseUrl() << std::endl;
  std::cout << "game-server http://" << kAddress << ":" << gameServer.Port() << std::endl;

  int signal = 0;
  while (sigwait(&stopSignals, &signal) != 0) {
  }
  stopAll();
  std::cout << "stopped" << std::endl;
  return 0;
}
