#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <ostream>
#include <vector>

#include "host/snapshot/UISnapshotSchedule.h"
#include "platform/engine/Math.h"

namespace platform {
class Engine;
}

namespace ashvale {
class GameContext;
class PromiseGameModuleLoader;
struct LoadGameDataParameters;
}

namespace ashvale::host {

// The packed built-in content made by the build (<build>/packaged).
std::filesystem::path DefaultPackagedDir();

struct HostOptions {
  std::optional<int> frames;  // a fixed count of frames; none: run until asked to quit
  std::optional<double> dt;   // a fixed step per frame; none: real time
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::filesystem::path packagedDir = DefaultPackagedDir();  // the built-in content as bundles
  // Whether bundles and asset maps may be fetched from the configured content network; off, the
  // built-in (or cached) asset map and bundles are used without any request.
  bool contentNetwork = false;
  std::optional<std::uint32_t> seed;
  bool echoLog = true;
  // The level entered after start-up; empty: the loader's level-or-world decision.
  std::string level;
  // A file of timed touches played by the touch device once play starts in a level or on the world
  // map; empty: none.
  std::filesystem::path touchScript;
  // The terms dialog at start is answered by the touch script (or left open), not by the host, which
  // otherwise taps its OK as a player who accepts the terms.
  bool termsAsk = false;
  // Seconds of play a touch script's await may wait for its object; past them the run ends (saved
  // as at its end) with kScriptTimeoutExitCode. None: an await waits as long as the run lasts.
  std::optional<double> scriptTimeout;
  // Auto-play: on the world map the highest unlocked level is entered as a player enters it (its
  // panel, then play, through level entry), and every level played is played by the auto-play.
  bool autoPlay = false;
  // The game server's URL ("http://127.0.0.1:7350"): the services reach it instead of the settings'
  // host, and the friend service signs in when it starts. Empty: the settings' host, no sign-in.
  std::string gameServer;
  // The A/B test server's base URL ("http://127.0.0.1:PORT/v2") for every environment; empty: the
  // addresses of content/config/rest.json.
  std::string abTestServer;
  // The live-event service's base URL ("http://127.0.0.1:PORT") for every environment; empty: the
  // addresses of content/config/rest.json.
  std::string eventServer;
  // The key-value experiment store's base URL ("http://127.0.0.1:PORT") for every environment;
  // empty: the addresses of content/config/rest.json.
  std::string kvStoreServer;
  // The account service's base URL ("http://127.0.0.1:PORT") for every environment; empty: the
  // addresses of content/config/rest.json.
  std::string accountServer;
  // The report service's base URL ("http://127.0.0.1:PORT") for every environment; empty: the
  // addresses of content/config/rest.json.
  std::string reportServer;
  // The CRM service (redeem codes and gifts), in place of the REST settings' addresses.
  std::string crmServer;
  // The parent company's services bound against this address in place of the local CRM services.
  std::string parentCompanyServer;
  // The compliance server's base URL ("http://127.0.0.1:PORT") for every environment, called by the
  // full compliance service only; empty: its production address.
  std::string complianceServer;
  // The time endpoint the timer service asks for the server's clock; empty: the settings' one.
  std::string timeEndpoint;
  // The China back end's base URL (purchase limits, the partner login's report); empty: the
  // address of content/config/rest.json.
  std::string chinaBackend;
  // The device clock at start-up (Unix seconds), set outright; none: the data folder's game clock
  // (its file "game-clock") decides: the run starts at the later of the system clock and the end of
  // the last run on the folder, so game time never goes back from one run to the next.
  std::optional<double> utcStart;
  // A player coming back later: the clock starts this many seconds past the last run's end (or the
  // system clock, when later). Not with utcStart.
  double awaySeconds = 0.0;
  // The China login of this run: a player id bound to an account, as the partner's login would give
  // it (cloud save links it). Empty: the partner holds a guest login of this install, which cloud save does not link.
  std::string chinaLogin;
  // The tag of a tapped local notification the app starts from (the launch intent's
  // "NotificationTag" extra); empty: an ordinary start.
  std::string launchNotificationTag;
  // The attribution SDK's app-open attribution at its start carries this deep-link value; empty:
  // none is delivered.
  std::string deepLink;
  // Notices the partner's SDK sends during the run, each at the start of its frame (from a thread of
  // the SDK's own): a logout, a login, or a failed login with its status.
  struct ChinaPartnerNotice {
    enum class Kind { Logout, Login, LoginFailed };
    int frame = 0;
    Kind kind = Kind::Logout;
    std::string status;  // a failed login's status name ("CONNECTION_ERROR")
  };
  std::vector<ChinaPartnerNotice> chinaPartnerNotices;
  // The device's screen in pixels (width, height); none: the engine's default, 1080 x 1920.
  struct ScreenSize {
    int width = 1080;
    int height = 1920;
  };
  std::optional<ScreenSize> screenSize;
  // The device's safe area (screen pixels, origin lower left); none: the whole screen.
  std::optional<platform::Rect> safeArea;
  // The device's system language, a SystemLanguage name ("English", "ChineseSimplified"); empty:
  // the host's locale's (LC_ALL, LC_MESSAGES, LANG).
  std::string language;
  // Pictures of the screen (the UI dump and the board) to write during the run.
  std::vector<UISnapshotRequest> uiSnapshots;
  // Called before every frame with the frame's number (a test steps the running game with it).
  std::function<void(int frame)> beforeFrame;
  // Starts the game-data load in place of the game's own start (a bench times the load with it);
  // empty: the game's own.
  std::function<std::unique_ptr<PromiseGameModuleLoader>(const LoadGameDataParameters& parameters)> startDataLoad;
};

// Where a touch script's tap on the UI object at that "/" path lands: the centre of its screen
// rectangle, when a finger could press it there. A path that names no active UI object, a centre off
// the screen and a centre where another UI object lies on top are logged ("Host: touch script: no UI
// object <path>", "... <path> is off the screen at x,y", "... <path> is under <other path>") and
// answer none, so the script skips the tap and goes on.
std::optional<platform::Vector2> ScreenPointOfUIPath(platform::Engine& engine, std::string_view path);

// Where a touch script's press on board cell x, y lands: the cell's centre on screen in a level,
// the map point on the world map; none off both.
std::optional<platform::Vector2> ScreenPointOfScriptPoint(int x, int y);

// Whether a touch script's await on that "/" path is over: the object is active and a tap on it
// would land (see above). While it is active but out of a finger's reach the script keeps waiting,
// and the reason is logged once ("Host: touch script: waiting for <path>: ...") and again when it
// changes; waitLogged keeps the reason last logged.
bool UIPathReadyForTap(platform::Engine& engine, std::string_view path, std::string& waitLogged);

// Reads a partner notice "logout@FRAME", "login@FRAME" or "fail:STATUS@FRAME" (STATUS an account
// status name); none when the text is not one.
std::optional<HostOptions::ChinaPartnerNotice> ParseChinaPartnerNotice(std::string_view text);

// Reads a duration of --away: a whole number with a unit, "90m", "8h", "1d", "45s" (a bare number is
// seconds), at most 10 years; none when the text is not one.
std::optional<double> ParseAwayDuration(std::string_view text);

// The per-user data folder: $XDG_DATA_HOME/ashvale, else ~/.local/share/ashvale.
std::filesystem::path DefaultDataDir();

// The exit code of a run that stopped because the save could not be used.
inline constexpr int kSaveFailureExitCode = 3;
// The exit code of a run ended because a touch script's await waited past --script-timeout.
inline constexpr int kScriptTimeoutExitCode = 4;

// Builds the engine, registers the scenes, loads the first scene and runs frames. A fatal save
// failure (the game in its error state) ends the frames at once, without the save before quitting.
// Returns the process exit code: 0, 1 for bad options, kSaveFailureExitCode after a save failure,
// kScriptTimeoutExitCode when a touch script's await ran out of time.
int RunHost(const HostOptions& options);

// The game went to its error state (a save it cannot read or write); it never leaves it.
bool StoppedOnSaveFailure();

// The end of a run, however it ends (its frames done, a stop signal): the auto-play stops and the
// engine quits, which runs the game's shutdown tasks (they save the place being played and the
// player data); frames of dt seconds run until that save is written (at most 10 s of them, paced
// in real time when asked). True when the save finished (its failures are the save engine's
// own reports).
enum class RealTime { No, Yes };
bool SaveAndQuit(platform::Engine& engine, double dt, RealTime realTime = RealTime::No);

// Developer option: runs the sync-object self-test (JSON reader and writer, SHA-256, the sync
// object's values and JSON text), writes its lines to out, and returns 0 when every check passed.
int RunSelfTest(std::ostream& out);

// The front doors of the features above the game, as the program's game root runs them on its
// context (the game's boot `features`); the benches boot the same game. The program adds the live
// events' door beside their process-wide start-up, which the benches leave out.
std::vector<std::function<void(GameContext&)>> FeatureFrontDoors();

// Name of the scene the program opens first (the start-up scene with AppLoader).
inline constexpr const char* kFirstScene = "Scene__AppLoader";

}  // namespace ashvale::host
