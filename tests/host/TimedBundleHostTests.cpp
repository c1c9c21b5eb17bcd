// The timed bundle chest and the progression duplicates through the host's own start-up, in a copy of
// the content whose camp chains hold four goals each (select a second flower) and whose second flower
// always dupes, against the loopback A/B server offering the content's test with the premium timed
// bundle state set.
// - Four runs of the camp: a chain's next goal comes up when the camp is entered again, so each run's
//   tap on a second flower completes three goals. The first run's two flower merges each drop a glass
//   case. In the fourth, the tenth star drops the first timed bundle chest with its 1200 s countdown;
//   a tap on the chest opens its dialog. One case is bought for gems in its dialog, which cracks it,
//   and a tap on the cracked case releases the flower. The other case is left.
// - The next run, the clock 1300 s later: the bundle's countdown ran out while the game was closed;
//   it is reported "expired" once and is no longer on offer; the unbought case still stands.
// - The last run, an hour later again: the unbought case's countdown is over and it crumbles as the
//   camp loads; "expired" is not sent again.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "host/HostAnalyticsCapture.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "SeasonIntro.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "core/ITimerService.h"
#include "economy/Currencies.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/offers/Modal_ProgressionDupeOffer.h"
#include "game/offers/Modal_TimedBundle.h"
#include "game/GameStateID.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "services/GameStatsService.h"
#include "services/QVAnalyticsHelper.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

namespace fs = std::filesystem;
using ashvale::DrawnObject;

constexpr double kStart = 1'800'000'000.0;
constexpr int kFinger = 4;

// --- The content copy: sheets read and written in their text form.

struct Sheet {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;

  static Sheet Read(const fs::path& file) {
    Sheet sheet;
    std::istringstream in(testing_support::ReadFileText(file));
    std::string line;
    std::getline(in, line);
    const int count = std::stoi(line.substr(line.find(':') + 1));
    for (int i = 0; i < count && std::getline(in, line); ++i) sheet.columns.push_back(line);
    while (std::getline(in, line)) {
      if (line.starts_with("ROW:")) {
        sheet.rows.emplace_back();
      } else if (!sheet.rows.empty() && line.starts_with("e:")) {
        sheet.rows.back().resize(sheet.rows.back().size() + std::stoul(line.substr(2)));
      } else if (!sheet.rows.empty() && line.starts_with("d:")) {
        sheet.rows.back().push_back(line.substr(2));
      }
    }
    for (auto& row : sheet.rows) row.resize(sheet.columns.size());
    return sheet;
  }
  std::size_t Column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  void Write(const fs::path& file) const {
    std::string text = "Num Columns: " + std::to_string(columns.size()) + "\n";
    for (const std::string& column : columns) text += column + "\n";
    int number = 0;
    for (const auto& row : rows) {
      text += "ROW:" + std::to_string(++number) + "\n";
      int empty = 0;
      for (const std::string& cell : row) {
        if (cell.empty()) {
          ++empty;
          continue;
        }
        if (empty) text += "e:" + std::to_string(empty) + "\n";
        empty = 0;
        text += "d:" + cell + "\n";
      }
      if (empty) text += "e:" + std::to_string(empty) + "\n";
    }
    host_test::WriteText(file, text);
  }
};

// The camp's star goals become four selections of a second flower in each chain; the second flower always
// drops a glass case costing 5 gems; three more first flowers stand west of the camp's three.
void PrepareContent(const fs::path& content) {
  Sheet goals = Sheet::Read(content / "Data/_Data_Goals.txt");
  const std::size_t level = goals.Column("Level_ID"), chain = goals.Column("Chain");
  std::erase_if(goals.rows, [&](const auto& row) { return row[level] == "Level_Home" && !row[chain].empty(); });
  for (const char* name : {"A", "B", "C"}) {
    for (int i = 1; i <= 4; ++i) {
      std::vector<std::string> row(goals.columns.size());
      row[level] = "Level_Home";
      row[chain] = name;
      row[goals.Column("Local_ID")] = std::string("Home_") + name + std::to_string(i);
      row[goals.Column("Goal_Type")] = "Select";
      row[goals.Column("Target_Prefab")] = "Dreamflower_2";
      row[goals.Column("Times_To_Complete")] = "1";
      row[goals.Column("Skip_Cost_Gems")] = "6";
      row[goals.Column("Key___Goal_Text")] = "Goals/Select";
      goals.rows.push_back(row);
    }
  }
  goals.Write(content / "Data/_Data_Goals.txt");

  Sheet objects = Sheet::Read(content / "Data/_Data_Object_Definitions.txt");
  for (auto& row : objects.rows) {
    if (row[objects.Column("Prefab")] != "Dreamflower_2") continue;
    row[objects.Column("Dupe_Chance")] = "1";
    row[objects.Column("Dupe_Cost")] = "5";
  }
  objects.Write(content / "Data/_Data_Object_Definitions.txt");

  // The camp's third- and fourth-level flowers (gids 19 and 20), set out for a visit's merges, are taken
  // off: the drops this play taps (the cases, the chest) land on the free cells nearest them, as in a
  // camp without those flowers.
  {
    const fs::path map = content / "Levels/Level_Home.xml";
    std::string text = testing_support::ReadFileText(map);
    for (const char* tile : {"<tile gid=\"19\"/>", "<tile gid=\"20\"/>"})
      for (std::size_t at = text.find(tile); at != std::string::npos; at = text.find(tile, at))
        text.replace(at, std::string(tile).size(), "<tile/>");
    host_test::WriteText(map, text);
  }
  // (2,6), (3,7) and (2,5): entity cells row by row from the top of the 14 by 12 camp.
  for (const int cell : {5 * 14 + 2, 4 * 14 + 3, 6 * 14 + 2})
    ASSERT_TRUE(host_test::PutOnEntityCell(content / "Levels/Level_Home.xml", 17, cell));

  // The discovery script's merge, then the same one west of it, once the season's intro that the
  // camp's first entry shows with the season's button is closed.
  host_test::WriteText(content / "Scripts/camp_dupes.touch",
                       host_test::ClosingSeasonIntro(
                           "0.50 press 0 8 6\n0.60 move 0 8 6\n0.70 move 0 7 6\n0.80 move 0 7 6\n1.00 release 0\n"
                           "1.50 press 0 2 5\n1.60 move 0 2 5\n1.70 move 0 3 6\n1.80 move 0 3 6\n2.00 release 0\n"));
}

// --- What a run saw.

using host_test::CampPlaying;

std::vector<DrawnObject*> Live(const std::string& prefab) {
  std::vector<DrawnObject*> found;
  for (DrawnObject* object : platform::Engine::Current()->FindObjectsOfType<DrawnObject>())
    if (object->PrefabName() == prefab && object->GetMetaCell() && !object->IsIcon) found.push_back(object);
  return found;
}

std::string PathOf(const platform::GameObject& object) {
  std::string path = object.Name();
  for (const platform::Transform* up = object.transform().parent(); up; up = up->parent())
    path = up->gameObject().Name() + "/" + path;
  return path;
}

// "offers" events with that step, as "type chest".
std::vector<std::string> OfferEvents(const ashvale::host_tests::HostAnalyticsCapture& sentAnalytics,
                                     const std::string& step) {
  std::vector<std::string> found;
  for (const ashvale::AnalyticsEvent& event : sentAnalytics.Events()) {
    if (event.name != "offers") continue;
    const auto field = [&event](const char* key) {
      const auto* at = event.data.Find(key);
      return at && *at ? **at : std::string();
    };
    if (field("step") == step) found.push_back(field("offer_type") + " " + field("chest_id"));
  }
  return found;
}

std::size_t DupeSteps(const ashvale::host_tests::HostAnalyticsCapture& sentAnalytics, const std::string& step) {
  std::size_t count = 0;
  for (const ashvale::AnalyticsEvent& event : sentAnalytics.Events()) {
    const auto* at = event.data.Find("step");
    if (event.name == "progression_dupe_funnel" && at && *at == step) ++count;
  }
  return count;
}

// The player: taps a board object or a UI object where it is seen, one press and release at a time.
class Player {
 public:
  bool Busy() const { return m_pressed || m_wait > 0.0; }
  bool Pressed() const { return m_pressed; }
  void Wait(double seconds) { m_wait = seconds; }
  void Frame(double dt) {
    platform::Engine* engine = platform::Engine::Current();
    if (m_pressed) {
      engine->input().Release(kFinger);
      m_pressed = false;
      return;
    }
    if (m_wait > 0.0) m_wait -= dt;
  }
  void Tap(const DrawnObject& object, double waitAfter) {
    const platform::Camera* camera = ashvale::CameraManager::Camera();
    if (!camera) return;
    const platform::Vector3 at = camera->WorldToScreenPoint(object.Root().transform().position());
    Press({at.x, at.y}, waitAfter);
  }
  bool TapUI(const platform::GameObject& object, double waitAfter) {
    const std::optional<platform::Vector2> at = ashvale::host::ScreenPointOfUIPath(*platform::Engine::Current(), PathOf(object));
    if (!at) return false;
    Press(*at, waitAfter);
    return true;
  }

 private:
  void Press(platform::Vector2 at, double waitAfter) {
    platform::Engine::Current()->input().PressAt(kFinger, at);
    m_pressed = true;
    m_wait = waitAfter;
  }
  bool m_pressed = false;
  double m_wait = 0.0;
};

platform::GameObject* Child(const platform::Component* dialog, const char* name) {
  if (!dialog) return nullptr;
  platform::Transform* child = dialog->gameObject().transform().Find(name);
  return child ? &child->gameObject() : nullptr;
}

// Error lines: none, the A/B test's experiment members included (the settings reader passes them
// over).
std::vector<std::string> UnexpectedErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors()) errors.push_back(line);
  return errors;
}

class TimedBundleHost : public ::testing::Test {
 protected:
  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    PrepareContent(m_content);
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
    // The content's test, with the gem-priced timed bundle chests switched on.
    nlohmann::json test = nlohmann::json::parse(testing_support::ReadFileText(m_content / "config/abtest/shop-v2.json"));
    test["variantData"]["premium_timed_bundle_chests_state"] = 1;
    host_test::WriteText(m_dir / "abtest.json", test.dump());
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(m_dir / "abtest.json", problem);
    ASSERT_TRUE(offer) << problem;
    m_server.SetOffer(offer);
  }
  ~TimedBundleHost() override {
    m_server.Stop();
    fs::remove_all(m_dir);
  }

  ashvale::host::HostOptions Options(double utc, int frames) const {
    ashvale::host::HostOptions options;
    options.dt = 1.0 / 30.0;
    options.frames = frames;
    options.dataDir = m_dir / "data";
    options.contentDir = m_content;
    options.packagedDir = m_dir / "packaged";
    options.echoLog = std::getenv("TB_ECHO") != nullptr;
    options.level = "Level_Home";
    options.seed = 11;
    options.utcStart = utc;
    options.abTestServer = m_server.BaseUrl();
    return options;
  }

  // What the save holds of the two paid flows: the gems, the bought chests and duplicates of the shop
  // record, and the bought cases on the camp's board.
  struct Held {
    long long gems = -1;
    bool chestBought = false;
    std::size_t dupesBought = 0;
    std::size_t crackedCases = 0;
  };
  Held Read() const {
    Held held;
    const nlohmann::json player = host_test::SavedFile(m_dir / "data", m_dir, "_playerData");
    if (player.is_object()) {
      held.gems = player.value("10", -1LL);
      const std::string shop = player.contains("55") ? player["55"].dump() : std::string();
      held.chestBought = shop.find("timedbundlechest_1") != std::string::npos;
      held.dupesBought = host_test::Count(shop, "ProgressionDupe_Case_1x1");
    }
    held.crackedCases =
        host_test::Count(host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home"), "ProgressionDupe_Case_Purchased_1x1");
    return held;
  }

  // Runs the function in a child process (the host starts once per process); what it writes to
  // the map comes back.
  std::map<std::string, std::string> InChild(const std::function<void(std::map<std::string, std::string>&)>& run) {
    // The parent keeps no thread of its own at the fork: the child starts the A/B server it plays
    // against.
    const pid_t child = fork();
    if (child == 0) {
      std::map<std::string, std::string> out;
      std::string problem;
      if (!m_server.Start("127.0.0.1", 0, &problem)) out["server"] = problem;
      run(out);
      m_server.Stop();
      nlohmann::json json(out);
      std::ofstream(m_dir / "child.json") << json.dump();
      std::_Exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return {{"killed", "yes"}};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = testing_support::ReadFileText(m_dir / "child.json");
    fs::remove(m_dir / "child.json");
    return text.empty() ? std::map<std::string, std::string>{} : nlohmann::json::parse(text).get<std::map<std::string, std::string>>();
  }

  // The players of the camp runs: Look opens the chest's dialog and closes it, then buys a case and
  // releases its flower; Buy buys the chest in its dialog and then a case; BuyCase only buys a case.
  enum class Mode { Look, Buy, BuyCase };
  // One run of the camp in a child process, killed at the kill point when it is reached.
  std::map<std::string, std::string> CampRun(int run, Mode mode, const std::string& killPoint = {}) {
    return InChild([this, run, mode, killPoint](std::map<std::string, std::string>& out) {
      testing_support::LogCapture log;
      if (!killPoint.empty()) ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
      enum class Step { Merging, Stars, OpenChest, ChestDialog, OpenCase, CaseDialog, Cracked, Released, Done };
      Step step = run == 1 ? Step::Merging : Step::Stars;
      Player player;
      bool tapped = false;
      long long gemsBefore = -1;
      std::size_t caseTried = 0;  // the cases tapped so far, one after another until one opens
      int caseWait = 0;           // frames since the last case's tap
      ashvale::host::HostOptions options = Options(kStart + 10.0 * run, run >= 4 ? 1200 : run == 1 ? 600 : 300);
      if (run == 1) options.touchScript = m_content / "Scripts/camp_dupes.touch";
      options.beforeFrame = [&](int) {
        platform::Engine* engine = platform::Engine::Current();
        if (!CampPlaying()) return;
        if (auto* stats = dynamic_cast<ashvale::GameStatsService*>(&ashvale::ServiceLocator::Instance().GetService<ashvale::IGameStatsService>()))
          out["stars"] = std::to_string(stats->Value("hometotalstar").value_or(0));
        if (!player.Pressed() && (engine->input().PendingSteps() > 0 || engine->input().touchCount() > 0)) return;
        player.Frame(1.0 / 30.0);
        if (player.Busy()) return;
        switch (step) {
          case Step::Merging:
            if (out["flowers"].empty()) {
              for (DrawnObject* flower : Live("Dreamflower_1"))
                if (const ashvale::Cell* cell = flower->GetMetaCell()->Anchor())
                  out["flowers"] += std::to_string(cell->XIndex()) + "," + std::to_string(cell->YIndex()) + " ";
            }
            if (Live("ProgressionDupe_Case_1x1").size() == 2 || engine->clock().timeSinceLevelLoad() > 10.0) {
              out["cases"] = std::to_string(Live("ProgressionDupe_Case_1x1").size());
              step = Step::Stars;
            }
            break;
          case Step::Stars: {
            if (mode == Mode::BuyCase && tapped) {
              step = Step::OpenCase;
              break;
            }
            if (!Live("TimedBundleChest_1").empty() && mode != Mode::BuyCase) {
              step = Step::OpenChest;
              player.Wait(2.0);  // the chest lands first
              break;
            }
            const std::vector<DrawnObject*> flowers = Live("Dreamflower_2");
            if (tapped || flowers.empty()) break;
            player.Tap(*flowers.front(), 3.0);
            tapped = true;
            break;
          }
          case Step::OpenChest: {
            ashvale::ServiceLocator& locator = ashvale::ServiceLocator::Instance();
            const auto timer = locator.GetService<ashvale::ITimerService>().GetTimer("timedbundlechest_1");
            out["countdown"] = timer ? std::to_string(static_cast<int>(timer->Duration)) : "none";
            player.Tap(*Live("TimedBundleChest_1").front(), 1.0);
            step = Step::ChestDialog;
            break;
          }
          case Step::ChestDialog:
            if (!ashvale::PopupManager::IsShowing("ModalDialog_TimedBundle_UGUI")) break;
            out["chest dialog"] = platform::UIDump::Text(*engine);
            if (const auto* dialog = engine->FindObjectOfType<ashvale::Modal_TimedBundle_UGUI>())
              if (platform::GameObject* button = Child(dialog, mode == Mode::Buy ? "PurchaseButton" : "CloseButton"))
                player.TapUI(*button, 1.0);
            step = Step::OpenCase;
            break;
          case Step::OpenCase: {
            const std::vector<DrawnObject*> cases = Live("ProgressionDupe_Case_1x1");
            if (ashvale::PopupManager::AnyDialogShowing() || cases.empty()) break;
            gemsBefore = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
            // A case the drops put under a taller neighbour's sprite takes no tap there: the player
            // tries the next one.
            player.Tap(*cases[caseTried % cases.size()], 1.0);
            ++caseTried;
            caseWait = 0;
            step = Step::CaseDialog;
            break;
          }
          case Step::CaseDialog: {
            if (!ashvale::PopupManager::IsShowing("Modal_ProgressionDupe")) {
              if (++caseWait > 90 && caseTried < Live("ProgressionDupe_Case_1x1").size()) step = Step::OpenCase;
              break;
            }
            out["case dialog"] = platform::UIDump::Text(*engine);
            const auto* dialog = engine->FindObjectOfType<ashvale::Modal_ProgressionDupeOffer>();
            if (platform::GameObject* buy = Child(dialog, "PurchaseButton")) player.TapUI(*buy, 1.5);
            step = Step::Cracked;
            break;
          }
          case Step::Cracked:
            if (Live("ProgressionDupe_Case_Purchased_1x1").empty()) break;
            if (mode != Mode::Look) {
              step = Step::Done;
              break;
            }
            out["gems spent"] =
                std::to_string(gemsBefore - ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium));
            player.Tap(*Live("ProgressionDupe_Case_Purchased_1x1").front(), 3.0);
            step = Step::Released;
            break;
          case Step::Released:
            out["released"] = Live("ProgressionDupe_Case_Purchased_1x1").empty() ? "yes" : "no";
            out["open cases"] = std::to_string(Live("ProgressionDupe_Case_1x1").size());
            step = Step::Done;
            break;
          case Step::Done:
            break;
        }
      };
      out["exit"] = std::to_string(host_test::RunHostTermsAccepted(options));
      out["enabled"] = log.Contains("---- ENABLE ----- timedbundlechest_1 [hometotalstar =  10]") ? "yes" : "no";
      out["errors"] = std::to_string(UnexpectedErrors(log).size());
    });
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-timed-bundle-host");
  fs::path m_content;
  loopback::ABTestModule m_server;
};

TEST_F(TimedBundleHost, TheTenthStarDropsTheChestACaseIsBoughtAndReleasedAndTheCountdownsEndAcrossRestarts) {
  // --- The camp played four times: a chain's next goal comes up when the camp is entered again, so
  // each run's tap on a second flower completes the three current goals (stars 3, 6, 9 and 12).
  // The first run also merges the flowers twice; the fourth, where the tenth star falls, opens the
  // chest and buys and releases one case.
  std::map<std::string, std::string> fourth;
  for (int run = 1; run <= 4; ++run) {
    SCOPED_TRACE(run);
    std::map<std::string, std::string> out = CampRun(run, Mode::Look);
    EXPECT_EQ(out["exit"], "0");
    EXPECT_EQ(out["stars"], std::to_string(3 * run)) << "the tap completed the three current goals";
    EXPECT_EQ(out["errors"], "0");
    if (run == 1) EXPECT_EQ(out["cases"], "2") << "each merge of the first flowers dropped a case " << out["flowers"];
    if (run < 4) EXPECT_EQ(out["enabled"], "no") << "no chest before the tenth star";
    if (run == 4) fourth = out;
  }
  EXPECT_EQ(fourth["enabled"], "yes") << "the tenth star enabled the first chest";
  EXPECT_EQ(fourth["countdown"], "1200");
  EXPECT_NE(fourth["chest dialog"].find("ModalDialog_TimedBundle_UGUI"), std::string::npos) << fourth["chest dialog"];
  EXPECT_NE(fourth["chest dialog"].find("Timer"), std::string::npos);
  EXPECT_NE(fourth["case dialog"].find("Modal_ProgressionDupe"), std::string::npos) << fourth["case dialog"];
  EXPECT_EQ(fourth["gems spent"], "5");
  EXPECT_EQ(fourth["released"], "yes") << "the tap on the cracked case released the flower";
  EXPECT_EQ(fourth["open cases"], "1");

  // --- Second run, 1300 s later: the bundle's countdown is over.
  std::map<std::string, std::string> second = InChild([this](std::map<std::string, std::string>& out) {
    ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
    bool seen = false;
    ashvale::host::HostOptions options = Options(kStart + 40.0 + 1300.0, 300);
    options.beforeFrame = [&](int) {
      if (!CampPlaying() || seen) return;
      seen = true;
      out["open cases"] = std::to_string(Live("ProgressionDupe_Case_1x1").size());
      ashvale::ServiceLocator& locator = ashvale::ServiceLocator::Instance();
      if (locator.HasService<ashvale::IPersistencyService>())
        out["offer state"] =
            std::to_string(locator.GetService<ashvale::IPersistencyService>().GetInt("timedbundlechest_1", 0));
    };
    out["exit"] = std::to_string(host_test::RunHostTermsAccepted(options));
    out["expired"] = ::testing::PrintToString(OfferEvents(sentAnalytics, "expired"));
  });
  EXPECT_EQ(second["exit"], "0");
  EXPECT_EQ(second["expired"], "{ \"timed_bundle timedbundlechest_1\" }") << "reported once";
  EXPECT_EQ(second["open cases"], "1") << "the case's hour is not over";
  EXPECT_EQ(second["offer state"], "3") << "expired: no longer on offer";

  // --- The last run, an hour later: the unbought case crumbles as the camp loads. (Every run is a
  // child: a process that has run the host once cannot start it again.)
  std::map<std::string, std::string> last = InChild([this](std::map<std::string, std::string>& out) {
    ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
    int playing = 0;
    ashvale::host::HostOptions options = Options(kStart + 40.0 + 1300.0 + 3700.0, 300);
    options.beforeFrame = [&](int) {
      // A second after the camp is up: the crumbling case has gone.
      if (CampPlaying() && ++playing == 30) out["cases"] = std::to_string(Live("ProgressionDupe_Case_1x1").size());
    };
    out["exit"] = std::to_string(host_test::RunHostTermsAccepted(options));
    out["expire"] = std::to_string(DupeSteps(sentAnalytics, "expire"));
    out["expired"] = std::to_string(OfferEvents(sentAnalytics, "expired").size());
  });
  EXPECT_EQ(last["exit"], "0");
  EXPECT_EQ(last["cases"], "0");
  EXPECT_EQ(last["expire"], "1") << "the case's expiry was reported";
  EXPECT_EQ(last["expired"], "0") << "the bundle was reported expired before";
}

// The gem bundle and the gem-bought case against a kill between paying and granting: a run killed
// after the charge saved neither the charge nor the purchase; a run killed once the save set was
// handed over, and one that was not killed, saved the charge exactly with the bought chest (the offer
// state, the unlocked chest) and the bought record with the cracked case.
TEST_F(TimedBundleHost, KilledBetweenPayingAndGrantingTheSaveHoldsTheChargeExactlyWithTheChestAndTheCase) {
  for (int run = 1; run <= 3; ++run) ASSERT_EQ(CampRun(run, Mode::Look)["exit"], "0") << run;
  struct Kill {
    Mode mode;
    const char* point;
  };
  int run = 4;
  for (const Kill& kill : {Kill{Mode::Buy, "timed_bundle_charged"}, Kill{Mode::BuyCase, "progression_dupe_charged"},
                           Kill{Mode::Buy, "timed_bundle_saved"}, Kill{Mode::BuyCase, "progression_dupe_saved"},
                           Kill{Mode::Buy, ""}}) {
    SCOPED_TRACE(std::string("killed at ") + kill.point);
    const Held before = Read();
    const std::map<std::string, std::string> out = CampRun(run++, kill.mode, kill.point);
    if (*kill.point) EXPECT_EQ(out.count("killed"), 1u) << "the run reached the kill point";
    const Held after = Read();
    const long long chests = (after.chestBought ? 1 : 0) - (before.chestBought ? 1 : 0);
    const long long dupes = static_cast<long long>(after.dupesBought) - static_cast<long long>(before.dupesBought);
    EXPECT_EQ(before.gems - after.gems, 100 * chests + 5 * dupes) << "the charge is saved exactly with what it bought";
    EXPECT_EQ(after.crackedCases - before.crackedCases, static_cast<std::size_t>(dupes)) << "and the case with its record";
    if (std::string(kill.point).ends_with("_charged")) EXPECT_EQ(before.gems, after.gems) << "nothing before the set";
  }
  const Held last = Read();
  EXPECT_TRUE(last.chestBought) << "the unkilled run bought the chest";
}

}  // namespace
