// The den chest as a den member plays it: the shipped game against every service scripts/run starts,
// whose A/B test runs a den chest event now and whose game server holds the den the player leads and
// the camp name the player gave (left by an earlier run). The start registers the den for the chest's
// tournament; in the camp the player hatches the eggs into a dragon, which floats its points and
// writes them as the player's record of the chest's tournament. Points made while the server is down
// are kept and go out as one write at the next start; once the tournament has ended, the start after
// reads the stored end notice and the player's own points make the den's chest claimable; the dens'
// chest panel then shows the chest to claim, and its claim puts the chest in the camp. The event's
// end comes by the game's own clock (a start days later), which the services follow. While the
// event runs, the chest panel's time left counts down as the player watches it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <regex>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "SavedFiles.h"
#include "SeasonIntro.h"
#include "TermsAccepted.h"
#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "board/Cell.h"
#include "game/GameBoardContext.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "CampPlaying.h"
#include "board/Component_ObjectLabel.h"
#include "board/LootOrb.h"
#include "economy/Currencies.h"
#include "ui/localisation/ScriptLocalization.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "game/Level.h"
#include "platform/ui/UIDump.h"
#include "ui/dialogs/PopupManager.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "features/dens/DensViewCastle.h"
#include "platform/ui/UILabel.h"
#include "game/effects/FloatingText.h"
#include "core/QuorHandler.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDevice = "d3c8e1f0a6b94c2e8f7a5d4c3b2a1908";
constexpr const char* kTournament = "den_chest_1-pvpg-301";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& mark) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(mark) != std::string::npos) lines.push_back(line);
  return lines;
}

long long WrittenScore(const std::string& line) {
  const std::string mark = "\"score\":\"";
  const std::size_t at = line.find(mark);
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + mark.size());
}

// The game server as an earlier run left it: this install's account with its camp's name, leading a
// den of its own.
struct EarlierRun {
  explicit EarlierRun(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(data, kDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    userId = server.AddDeviceAccount(kDevice);
    server.SetUserProfile(userId, "Ember Camp", "{}");
    denId = server.AddDen(userId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
  }
  std::string userId;
  std::string denId;
};

class DenChestHost : public ::testing::Test {
 protected:
  ~DenChestHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options() const {
    ashvale::host::HostOptions options;
    options.frames = 450;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_den_chest.touch";
    std::map<std::string, std::string> services;
    std::istringstream words(m_services->GameArguments());
    for (std::string flag, value; words >> flag >> value;) services[flag] = value;
    options.gameServer = services.at("--game-server");
    options.abTestServer = services.at("--ab-test-server");
    options.eventServer = services.at("--event-server");
    options.timeEndpoint = services.at("--time-endpoint");
    options.kvStoreServer = services.at("--kv-store-server");
    return options;
  }

  // One start of the program in the camp with every service, as its own process; its log.
  std::string RunProcess(const std::string& name, int frames, const std::string& extra = {}) {
    const fs::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --level Level_Home --frames " +
                                std::to_string(frames) + " --dt 0.1 --seed 5" + m_services->GameArguments() + extra + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << "\n" << testing_support::ReadFileText(logFile);
    return testing_support::ReadFileText(logFile);
  }

  std::string Requests() const { return testing_support::ReadFileText(m_data / "services" / "game-server-requests.log"); }

  // A start in the camp hatches a dragon for the den's chest, whose points are written.
  void HatchForTheChest();
  // A start of the program (its own process, with `extra` arguments) after the chest's tournament
  // ended: it reads and consumes the stored end notice, whose result makes the den's chest level
  // claimable in the saved player file. Its log.
  std::string ExpectAStartReadsTheEndNotice(const std::string& name, const std::string& extra = {}) {
    const std::size_t read = Requests().size();
    const std::string played = RunProcess(name, 1500, extra);
    const std::string last = Requests().substr(std::min(read, Requests().size()));
    EXPECT_THAT(last, ::testing::HasSubstr("DELETE /v2/notification")) << "the evaluated notice is consumed\n" << last;
    const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
    const std::string level = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
    const std::string board = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestLeaderBoardID));
    if (!player.is_object() || !player.contains(level)) {
      ADD_FAILURE() << "the chest is not claimable: " << player.dump() << "\n" << played;
      return played;
    }
    EXPECT_EQ(player.at(level).dump(), "1") << player.dump();
    EXPECT_EQ(player.at(board).get<std::string>(), kTournament);
    return played;
  }
  // The hatch, then a start four days later, past the chest's end on the game's clock: it reads the
  // end notice and the chest is claimable.
  void MakeTheChestClaimable();

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-chest-host");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
  // The A/B test the services offer at every start the fixture makes (empty: the shipped one).
  fs::path m_abTest;
  std::unique_ptr<host_test::ShippedServices> m_services = std::make_unique<host_test::ShippedServices>(m_data);
};

TEST_F(DenChestHost, TheDensChestIsRegisteredAndADragonHatchedInTheCampFloatsItsPointsAndWritesThem) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options();
  std::set<const platform::GameObject*> known;
  std::vector<std::string> pointTexts;
  bool onGoing = false;
  std::string status;
  options.beforeFrame = [&](int) {
    // Real time for the server's answers until the chest's event runs for the player.
    if (!onGoing) {
      onGoing = ashvale::DenChestEventManager::IsDenChestEventOnGoing();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    status = ashvale::DenChestConfigStatusName(ashvale::DenChestConfigManager::GetStatus());
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (ashvale::FloatingText* text : engine->FindObjectsOfType<ashvale::FloatingText>()) {
      platform::GameObject* object = &text->gameObject();
      if (!known.insert(object).second) continue;
      if (object->Name().find(ashvale::DenChestPointSystem::COLLECT_TEMPLATE) == std::string::npos) continue;
      if (const auto* label = object->GetComponent<platform::TextLabel>()) pointTexts.push_back(label->text());
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  std::string chestLines;
  for (const auto& entry : log.Entries())
    if (entry.message.find("DEN CHEST") != std::string::npos || entry.message.find("Competition") != std::string::npos)
      chestLines += entry.message + "\n";
  EXPECT_TRUE(onGoing) << status << "\n" << chestLines;
  const std::string requests = Requests();
  const std::vector<std::string> registrations = LinesWith(requests, "rpc=den_chest_reg");
  ASSERT_FALSE(registrations.empty()) << requests;
  EXPECT_THAT(registrations.front(), ::testing::HasSubstr("\"gid\":\"" + m_earlier.denId + "\""));
  EXPECT_THAT(registrations.front(), ::testing::HasSubstr("\"eid\":\"den_chest_1\""));
  const std::vector<std::string> writes = LinesWith(requests, std::string("POST /v2/tournament/") + kTournament + " 200");
  ASSERT_EQ(writes.size(), 1u) << requests;
  const long long score = WrittenScore(writes.front());
  EXPECT_GT(score, 0) << writes.front();
  EXPECT_THAT(writes.front(), ::testing::HasSubstr("\\\"gid\\\":\\\"" + m_earlier.denId + "\\\""));
  EXPECT_LT(requests.find(registrations.front()), requests.find(writes.front()));
  EXPECT_THAT(pointTexts, ::testing::ElementsAre("+" + std::to_string(score)));
}

// The player's preference of that key as the running game holds it; empty without the store.
std::string Preference(const char* key) {
  if (!ashvale::ServiceLocator::Instance().HasService<ashvale::IPersistencyService>()) return {};
  return ashvale::QVServices::GetDB().GetString(key, "");
}

TEST_F(DenChestHost, PointsMadeWhileTheServerIsDownGoOutAsOneWriteAfterARestartAndTheEndNoticeMakesTheChestClaimable) {
  using Keys = ashvale::AVConsts::DenChestEventKeys;
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  // The first run: the chest's board is listed, then the server goes down before the hatch.
  ashvale::host::HostOptions options = Options();
  bool listed = false;
  std::set<const platform::GameObject*> known;
  std::vector<std::string> pointTexts;
  int transient = 0;
  options.beforeFrame = [&](int) {
    if (!listed) {
      listed = ashvale::Game::IsLoaded() && ashvale::DenChestEventManager::IsDenChestEventOnGoing() &&
               !Preference(Keys::TRANSIENT_POINTS_EVENT_ID).empty();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (listed) m_services.reset();
    }
    if (ashvale::ServiceLocator::Instance().HasService<ashvale::IPersistencyService>())
      transient = ashvale::QVServices::GetDB().GetInt(Keys::TRANSIENT_POINTS, 0);
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (ashvale::FloatingText* text : engine->FindObjectsOfType<ashvale::FloatingText>()) {
      platform::GameObject* object = &text->gameObject();
      if (!known.insert(object).second) continue;
      if (object->Name().find(ashvale::DenChestPointSystem::COLLECT_TEMPLATE) == std::string::npos) continue;
      if (const auto* label = object->GetComponent<platform::TextLabel>()) pointTexts.push_back(label->text());
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(listed);
  ASSERT_EQ(pointTexts.size(), 1u);
  const int points = std::atoi(pointTexts.front().c_str() + 1);
  ASSERT_GT(points, 0) << pointTexts.front();
  EXPECT_EQ(transient, points) << "the refused write's points are kept";
  const std::string before = Requests();
  EXPECT_TRUE(LinesWith(before, std::string("POST /v2/tournament/") + kTournament + " 200").empty()) << before;

  // The second run, as its own process with the server back: the kept points go out as one write.
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  const std::string second = RunProcess("second", 3000);
  const std::string after = Requests().substr(std::min(before.size(), Requests().size()));
  const std::vector<std::string> writes = LinesWith(after, std::string("POST /v2/tournament/") + kTournament + " 200");
  ASSERT_EQ(writes.size(), 1u) << after;
  EXPECT_EQ(WrittenScore(writes.front()), points);

  // The player comes back four days later, past the chest's end: the start reads the stored end
  // notice, whose own result makes the den's chest claimable, and the player file keeps it.
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  (void)ExpectAStartReadsTheEndNotice("third", " --away 4d");
}

// The shipped den chest event ends three days of game time after the player's first start: a start
// four days after the hatch finds the chest's tournament ended on the server's clock, which is the
// game's, and the den's chest claimable, with nothing but time to end it.
TEST_F(DenChestHost, TheChestsEventEndsInPlayAndAStartDaysLaterFindsTheChestClaimable) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  HatchForTheChest();
  if (HasFatalFailure()) return;
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  const std::string later = ExpectAStartReadsTheEndNotice("later", " --away 4d");
  EXPECT_THAT(later, ::testing::HasSubstr("Host: game clock starts at")) << later;
}

// The cell of the delivered chest in the camp; none while it is not on the board.
std::optional<std::pair<int, int>> ChestCell() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return std::nullopt;
  for (ashvale::DrawnObject* object : engine->FindObjectsOfType<ashvale::DrawnObject>())
    if (object->PrefabName() == "DenChest_1" && object->GetMetaCell())
      if (const ashvale::Cell* cell = object->GetMetaCell()->Anchor()) return std::pair{cell->XIndex(), cell->YIndex()};
  return std::nullopt;
}

// Runs one start in a child process (the host starts once per process); what it saw comes back.
template <class Run>
nlohmann::json InChild(const fs::path& file, Run run) {
  const pid_t child = fork();
  if (child == 0) {
    nlohmann::json seen = run();
    std::ofstream(file) << seen.dump();
    std::_Exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string text = testing_support::ReadFileText(file);
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
}

// The part of the dump under the first line naming that object, to the next line as shallow.
std::string Subtree(const std::string& dump, const std::string& name) {
  const std::size_t at = dump.find(name);
  if (at == std::string::npos) return {};
  const std::size_t lineStart = dump.rfind('\n', at) == std::string::npos ? 0 : dump.rfind('\n', at) + 1;
  const std::size_t depth = at - lineStart;
  std::size_t end = dump.find('\n', at);
  while (end != std::string::npos && end + 1 < dump.size()) {
    const std::size_t next = end + 1;
    const std::size_t indent = dump.find_first_not_of(' ', next) - next;
    if (indent <= depth) break;
    end = dump.find('\n', next);
  }
  return dump.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
}

void DenChestHost::HatchForTheChest() {
  const nlohmann::json hatched = InChild(m_dir / "hatch.json", [&] {
    ashvale::host::HostOptions options = Options();
    bool onGoing = false;
    options.beforeFrame = [&](int) {
      if (onGoing) return;
      onGoing = ashvale::DenChestEventManager::IsDenChestEventOnGoing();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    nlohmann::json out;
    out["exit"] = host_test::RunHostTermsAccepted(options);
    return out;
  });
  ASSERT_EQ(hatched.value("exit", -1), 0) << hatched.dump();
  ASSERT_EQ(LinesWith(Requests(), std::string("POST /v2/tournament/") + kTournament + " 200").size(), 1u) << Requests();
}

void DenChestHost::MakeTheChestClaimable() {
  HatchForTheChest();
  if (::testing::Test::HasFatalFailure()) return;
  // Four days later the chest's event has ended by the game's clock: that start reads its end notice.
  m_services = std::make_unique<host_test::ShippedServices>(m_data, fs::path(), std::string(), m_abTest);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  (void)ExpectAStartReadsTheEndNotice("claimable", " --away 4d");
}

constexpr const char* kClaimedDialog = "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonCampObjectClaimed(Clone)";
constexpr const char* kRewardDialog = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDenChestPremium(Clone)";

// The gems in the wallet of the running game.
long long Gems() {
  return static_cast<long long>(ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium));
}

// The orb of the den chest's rewards (its items from "den_chest"): its items' template names and
// its label; none while there is no such orb.
std::optional<std::pair<std::vector<std::string>, std::string>> RewardOrb(platform::Engine& engine) {
  const ashvale::ItemSource source = ashvale::ItemSource::Custom(ashvale::ItemSource::CustomSourceDenChest);
  for (ashvale::LootOrb* orb : engine.FindObjectsOfType<ashvale::LootOrb>()) {
    if (orb->Items().empty() || !(orb->Items().front().Source == source)) continue;
    std::vector<std::string> names;
    for (const ashvale::LootOrb::Item& item : orb->Items()) names.push_back(item.PrefabName);
    const ashvale::DrawnObject* object = orb->Object();
    const ashvale::Component_ObjectLabel* label = object ? object->ObjectLabel() : nullptr;
    return std::pair{names, label ? label->Text() : std::string()};
  }
  return std::nullopt;
}

// The castle's chest pip as the camp shows it: whether the unlocked castle shows it, the level on it
// and its chest's sprite; null without a castle.
nlohmann::json CastlePip(platform::Engine& engine) {
  const ashvale::DensViewCastle* castle = engine.FindObjectOfType<ashvale::DensViewCastle>();
  const ashvale::DensCastleChestPip* pip = castle ? castle->_denChestNotificationPip.Get() : nullptr;
  if (!pip) return nullptr;
  const platform::GameObject* unlocked = castle->_unlockedParent.Get();
  const platform::UILabel* level = pip->_levelLabel.Get();
  const platform::SpriteRenderer* chest = pip->_denChestImage.Get();
  return {{"shown", unlocked && unlocked->activeInHierarchy() && pip->IsShown()},
          {"level", level ? level->text() : std::string()},
          {"chest", chest ? chest->sprite() : std::string()}};
}

// The player's taps, at most one a frame and each once its object shows: the camp's tip and the
// starter offer after it, the dens from the tab once the chest is claimable in the playing camp and
// Claim on the chest panel; with an opening asked for, on to the claimed dialog tapped away, the
// dens closed, the chest tapped in the camp and the opening's button of its reward dialog.
class ChestPlayer {
 public:
  enum class Opening { None, Normal, Premium };
  // The steps reached: Claimed once the chest stands in the camp, Opened once its orb does.
  enum Step { Greeting, InDens, Claiming, Claimed, DensClosed, ChestPressed, ChestTapped, Rewarding, Opened };

  explicit ChestPlayer(Opening opening) : m_opening(opening) {}

  void Frame() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !ashvale::Game::IsLoaded()) return;
    // The season's intro, where it comes up, is closed first.
    if (m_intro.Holding(*engine)) return;
    const std::string panel = "DensUI(Clone)/Dens-Panel-DenChest(Clone)/Canvas/RootPanel/MainPanel";
    const std::string dialog = kRewardDialog;
    switch (step) {
      case Greeting:
        if (ashvale::PopupManager::AnyDialogShowing()) {
          if (!m_tipRead)
            m_tipRead = Tap(*engine, "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton");
          else if (!m_offerClosed)
            m_offerClosed = Tap(*engine, "UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton");
          break;
        }
        // A chest claimable from the save is claimed once the camp plays, as a player sees it.
        if (ashvale::QVDenUtils::DoesUserHaveClaimableDenChest() && host_test::CampPlaying()) {
          seen["pipClaimable"] = CastlePip(*engine);
          if (Tap(*engine, "DensUI(Clone)/RootContent/HUDTab/MainTab")) step = InDens;
        } else if (m_opening != Opening::None && ChestCell()) {
          // A chest claimed at an earlier start stands in the camp.
          step = DensClosed;
        }
        break;
      case InDens:
        if (!Tap(*engine, panel + "/States/ClaimReward/ClaimButton")) break;
        seen["panel"] = Subtree(platform::UIDump::Text(*engine), "Dens-Panel-DenChest(Clone)");
        step = Claiming;
        break;
      case Claiming:
        // The chest lands in the camp and its dialog shows.
        if (!ChestCell() || !ashvale::PopupManager::IsShowing("ModalSeasonCampObjectClaimed") ||
            ashvale::QVDenUtils::DoesUserHaveClaimableDenChest())
          break;
        seen["claimed"] = Subtree(platform::UIDump::Text(*engine), "ModalSeasonCampObjectClaimed(Clone)");
        seen["level"] = ashvale::QVDenUtils::GetClaimableDenChestLevel().value_or(-1);
        step = Claimed;
        break;
      case Claimed:
        seen["pipClaimed"] = CastlePip(*engine);
        // The claimed dialog takes a tap once it has come in: tapped now and then until it goes.
        if (m_opening == Opening::None) break;
        if (ashvale::PopupManager::IsShowing("ModalSeasonCampObjectClaimed")) {
          if (++m_wait % 10 == 0) (void)Tap(*engine, std::string(kClaimedDialog) + "/TapArea");
          break;
        }
        // The dens closed, by the player where they are still open.
        if (!DensOpen(*engine) || Tap(*engine, "DensUI(Clone)/RootContent/RootPanel/CloseButton")) step = DensClosed;
        break;
      case DensClosed: {
        // The camp in play with nothing over it: the finger goes down on the chest's cell.
        if (ashvale::PopupManager::AnyDialogShowing()) {
          // A tip or the starter offer that came up first is read or closed.
          if (!Tap(*engine, "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton"))
            (void)Tap(*engine, "UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton");
          break;
        }
        if (DensOpen(*engine) || !host_test::CampPlaying()) break;
        const std::optional<std::pair<int, int>> cell = ChestCell();
        const std::optional<platform::Vector2> at =
            cell ? ashvale::Game::Instance()->CurrentLevel()->ScreenPointOfCell(cell->first, cell->second) : std::nullopt;
        if (!at) break;
        seen["chestCell"] = {cell->first, cell->second};
        engine->input().PressAt(0, *at);
        step = ChestPressed;
        break;
      }
      case ChestPressed:
        engine->input().Release(0);
        step = ChestTapped;
        break;
      case ChestTapped:
        if (!ashvale::PopupManager::IsShowing("ModalDenChestPremium")) {
          // A tap the camp did not take (a dialog came up over it) is made again.
          if (++m_wait % 20 == 0) step = DensClosed;
          break;
        }
        seen["reward"] = Subtree(platform::UIDump::Text(*engine), "ModalDenChestPremium(Clone)");
        seen["gemsBefore"] = Gems();
        step = Rewarding;
        break;
      case Rewarding:
        if (Tap(*engine, dialog + (m_opening == Opening::Premium ? "/Premium/OpenButton" : "/Normal/OpenButton")))
          step = Opened;
        break;
      case Opened:
        if (ashvale::PopupManager::IsShowing("ModalDenChestPremium") || ChestCell() || seen.contains("orb")) break;
        if (const auto orb = RewardOrb(*engine)) {
          seen["orb"] = orb->first;
          seen["orbLabel"] = orb->second;
          seen["rewardsLabel"] = ashvale::ScriptLocalization::Get("Script/Den_Chest_Rewards");
          seen["gemsAfter"] = Gems();
        }
        break;
      default:
        break;
    }
  }

  int step = Greeting;
  nlohmann::json seen = nlohmann::json::object();

 private:
  static bool DensOpen(platform::Engine& engine) {
    const platform::GameObject* dens = platform::UIDump::FindObject(engine, "DensUI(Clone)/RootContent/RootPanel");
    return dens && dens->activeInHierarchy();
  }

  bool Tap(platform::Engine& engine, const std::string& path) {
    if (!ashvale::host::UIPathReadyForTap(engine, path, m_waitLogged)) return false;
    const std::optional<platform::Vector2> at = ashvale::host::ScreenPointOfUIPath(engine, path);
    if (!at) return false;
    engine.input().PressAt(0, *at);
    engine.input().Release(0);
    return true;
  }

  Opening m_opening;
  std::string m_waitLogged;
  bool m_tipRead = false;
  bool m_offerClosed = false;
  int m_wait = 0;
  host_test::SeasonIntroCloser m_intro;
};

// One start that plays the chest as the player does, in its own process; what the player saw, the
// step reached and the log.
nlohmann::json PlayTheChest(const fs::path& file, ashvale::host::HostOptions options, ChestPlayer::Opening opening) {
  return InChild(file, [&] {
    testing_support::LogCapture log;
    options.frames = 1500;
    options.touchScript.clear();
    ChestPlayer player(opening);
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      player.Frame();
    };
    nlohmann::json out = player.seen;
    out["exit"] = host_test::RunHostTermsAccepted(options);
    out.update(player.seen);
    out["step"] = player.step;
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    out["log"] = text;
    return out;
  });
}

TEST_F(DenChestHost, TheClaimableChestShowsOnTheChestPanelAndItsClaimPutsTheChestInTheCampInOneSave) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  // The hatch, then the player comes back four days later, past the shipped event's end: nothing but
  // the game's clock ends the chest's tournament.
  HatchForTheChest();
  if (HasFatalFailure()) return;
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  ashvale::host::HostOptions later = Options();
  later.awaySeconds = 4 * 86400.0;
  // The next start reads the end notice. The player reads the camp's tip, opens the dens from the
  // tab once the chest is claimable and claims it on the chest panel.
  const nlohmann::json seen = PlayTheChest(m_dir / "claim.json", later, ChestPlayer::Opening::None);
  const std::string log = seen.value("log", "");
  ASSERT_EQ(seen.value("exit", -1), 0) << log;
  ASSERT_EQ(seen.value("step", 0), ChestPlayer::Claimed) << seen.dump(2);
  EXPECT_THAT(seen.value("panel", ""), ::testing::HasSubstr("State TextLabel \"ClaimReward\"")) << seen.value("panel", "");
  EXPECT_THAT(seen.value("panel", ""), ::testing::HasSubstr("ClaimOverlay TextLabel")) << seen.value("panel", "");
  EXPECT_EQ(seen.value("level", 0), -1) << "the claim is taken";
  EXPECT_THAT(log, ::testing::HasSubstr("Game: saving Level_Home after the den chest's claim"));
  // The panel's claim view shows the chest of the level; the rows show the den's members.
  EXPECT_THAT(seen.value("panel", ""), ::testing::HasSubstr("ChestIcon Image sprite=DenChest_1")) << seen.value("panel", "");
  EXPECT_THAT(seen.value("panel", ""), ::testing::HasSubstr("Name TextLabel \"Ember Camp\"")) << seen.value("panel", "");
  // The castle in the camp shows the claimable chest's pip until the claim takes it.
  EXPECT_EQ(seen.value("pipClaimable", nlohmann::json()), (nlohmann::json{{"shown", true}, {"level", "1"}, {"chest", "DenChest_1"}}));
  const nlohmann::json pipAfter = seen.value("pipClaimed", nlohmann::json());
  EXPECT_TRUE(pipAfter.is_object() && !pipAfter.value("shown", true)) << pipAfter.dump();

  // The save holds the chest on the camp's board and the claim taken.
  const nlohmann::json camp = host_test::SavedFile(m_data, m_dir, "Level_Home");
  EXPECT_EQ(host_test::ObjectRecords(camp, "DenChest_1"), 1u) << camp.dump();
  const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
  const std::string level = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  ASSERT_TRUE(player.is_object() && player.contains(level)) << player.dump();
  EXPECT_EQ(player.at(level).dump(), "-1") << player.dump();
}

// The seconds of a time-left text under an hour, minutes then seconds in the device's language
// ("29m 13s"); -1 for another text.
long long SecondsOf(const std::string& text) {
  static const std::regex number(R"(\d+)");
  std::vector<long long> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoll(it->str()));
  return numbers.size() == 2 ? numbers[0] * 60 + numbers[1] : -1;
}

// The text of the label of that name in a dump's part ("Name TextLabel \"text\""); none without it.
std::optional<std::string> LabelText(const std::string& dump, const std::string& name) {
  const std::string mark = " " + name + " TextLabel \"";
  const std::size_t at = dump.find(mark);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + mark.size();
  const std::size_t to = dump.find('"', from);
  return to == std::string::npos ? std::nullopt : std::optional<std::string>(dump.substr(from, to - from));
}

// The player's taps while the chest's event runs: the dialogs that greet the camp closed, the dens
// opened from the tab; once the chest panel shows its time left, the panel as it shows then and
// ten seconds of play (100 frames) later.
class CountdownWatcher {
 public:
  void Frame() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !ashvale::Game::IsLoaded()) return;
    ++frame;
    if (!second.empty()) return;
    const std::string dump = platform::UIDump::Text(*engine);
    const std::string panel = Subtree(dump, "Dens-Panel-DenChest(Clone)");
    if (!first.empty()) {
      // The dens closed under the watch: it starts again once they are open again.
      if (panel.empty()) {
        first.clear();
        ++interrupted;
      } else if (frame - firstFrame >= 100) {
        second = panel;
      }
      return;
    }
    // The panel counts down under a dialog as well: the watch begins once it shows its time left.
    const std::string state = LabelText(panel, "State").value_or("");
    if ((state == "Eligibility" || state == "InProgress") && SecondsOf(LabelText(panel, "Timer").value_or("")) > 0) {
      first = panel;
      firstFrame = frame;
      timeLeft = ashvale::ScriptLocalization::Get("Script/StarterPack_TimeLeft");
      return;
    }
    if (m_intro.Holding(*engine)) return;
    if (ashvale::PopupManager::AnyDialogShowing()) {
      m_quiet = 0;
      bool closed = false;
      for (const char* close :
           {"UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton",
            "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton",
            "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton",
            "DensUI(Clone)/RootContent/TometipContainer/TomeTipContainer_Dens_UGUI(Clone)/ContinueButton",
            "UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton"})
        if ((closed = Tap(*engine, close))) break;
      if (!closed && frame - m_lastTap > 50) unknownDialog = dump;
      return;
    }
    // The camp's celebrations come first: the dens are opened once it has been quiet a while.
    if (panel.empty() && ++m_quiet >= 50 && m_quiet % 30 == 20)
      (void)Tap(*engine, "DensUI(Clone)/RootContent/HUDTab/MainTab");
  }

  // unknownDialog: the last dump with a dialog up that none of the taps closes.
  std::string first, second, unknownDialog, timeLeft;
  int frame = 0, firstFrame = 0, interrupted = 0;

 private:
  bool Tap(platform::Engine& engine, const std::string& path) {
    if (!ashvale::host::UIPathReadyForTap(engine, path, m_waitLogged)) return false;
    // A dialog takes a moment to go: no second tap lands through it on what lies under it.
    if (frame - m_lastTap < 15) return false;
    const std::optional<platform::Vector2> at = ashvale::host::ScreenPointOfUIPath(engine, path);
    if (!at) return false;
    engine.input().PressAt(0, *at);
    engine.input().Release(0);
    m_lastTap = frame;
    return true;
  }

  int m_lastTap = -100;
  int m_quiet = 0;
  std::string m_waitLogged;
  host_test::SeasonIntroCloser m_intro;
};

TEST_F(DenChestHost, TheChestPanelsTimeLeftCountsDownWhileThePlayerWatches) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  HatchForTheChest();
  if (HasFatalFailure()) return;
  // The player comes back 71.5 hours later, half an hour before the chest's event ends three days
  // after the registration: the time left shows minutes and seconds.
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  ashvale::host::HostOptions later = Options();
  later.awaySeconds = 71.5 * 3600.0;
  later.touchScript.clear();
  const nlohmann::json seen = InChild(m_dir / "countdown.json", [&] {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options = later;
    options.frames = 1200;
    CountdownWatcher watcher;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      watcher.Frame();
    };
    nlohmann::json out;
    out["exit"] = host_test::RunHostTermsAccepted(options);
    out["first"] = watcher.first;
    out["second"] = watcher.second;
    out["frames"] = {watcher.firstFrame, watcher.frame, watcher.interrupted};
    out["unknownDialog"] = watcher.unknownDialog;
    out["timeLeft"] = watcher.timeLeft;
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    out["log"] = text;
    return out;
  });
  ASSERT_EQ(seen.value("exit", -1), 0) << seen.value("log", "");
  const std::string first = seen.value("first", "");
  const std::string second = seen.value("second", "");
  ASSERT_FALSE(first.empty()) << "the chest panel shows its time left " << seen["frames"].dump() << "\n"
                              << seen.value("unknownDialog", "") << seen.value("log", "");
  ASSERT_FALSE(second.empty()) << seen["frames"].dump() << "\n" << first;
  EXPECT_EQ(LabelText(first, "TimerTitle"), seen.value("timeLeft", "?")) << first;
  const long long before = SecondsOf(LabelText(first, "Timer").value_or(""));
  const long long after = SecondsOf(LabelText(second, "Timer").value_or(""));
  std::printf("[den chest countdown] %s: \"%s\" then, 100 frames later, \"%s\"\n",
              LabelText(first, "State").value_or("").c_str(), LabelText(first, "Timer").value_or("").c_str(),
              LabelText(second, "Timer").value_or("").c_str());
  EXPECT_GT(before, 20 * 60) << first;
  EXPECT_LT(before, 3600) << first;
  EXPECT_GE(before - after, 9) << "ten seconds of play\n" << first << "\n" << second;
  EXPECT_LE(before - after, 11) << first << "\n" << second;
  EXPECT_EQ(LabelText(second, "State"), LabelText(first, "State")) << second;
}

// What the save holds of the chest's opening: the gems, the chest on the camp's board and the
// orbs of its rewards (loot orbs whose source is the den chest) with their items.
struct SavedOpening {
  long long gems = -1;
  std::size_t chests = 0;
  std::vector<std::vector<std::string>> rewardOrbs;
};

void FindRewardOrbs(const nlohmann::json& node, std::vector<std::vector<std::string>>& orbs) {
  if (node.is_object()) {
    const auto text = [&](const char* key) {
      const auto found = node.find(key);
      return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    if (text("1") == "Loot_Orb_1_Root" && text("29") == "den_chest") {
      std::vector<std::string> items;
      if (node.contains("11") && node["11"].contains("0"))
        for (const auto& [key, name] : node["11"]["0"].items())
          if (name.is_string()) items.push_back(name.get<std::string>());
      orbs.push_back(items);
      return;
    }
    for (const auto& [key, child] : node.items()) FindRewardOrbs(child, orbs);
  } else if (node.is_array()) {
    for (const nlohmann::json& child : node) FindRewardOrbs(child, orbs);
  }
}

SavedOpening ReadSavedOpening(const fs::path& data, const fs::path& scratch) {
  SavedOpening held;
  const nlohmann::json player = host_test::SavedFile(data, scratch, ashvale::SaveData_PlayerData::ID);
  const std::string gems = std::to_string(static_cast<int>(ashvale::SyncData_Player::Premium));
  if (player.is_object() && player.contains(gems)) held.gems = player.at(gems).get<long long>();
  const nlohmann::json camp = host_test::SavedFile(data, scratch, "Level_Home");
  held.chests = host_test::ObjectRecords(camp, "DenChest_1");
  FindRewardOrbs(camp, held.rewardOrbs);
  return held;
}

TEST_F(DenChestHost, TheClaimedChestsTapOpensItsDialogWhereTheNormalOpenDropsOneOrbAndThePremiumOneChargesItsGemsOnce) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  MakeTheChestClaimable();
  // A second camp with its own chest to claim: the data folder as it stands, copied while the
  // services are down.
  const fs::path premiumData = m_dir / "premium-data";
  m_services.reset();
  fs::copy(m_data, premiumData, fs::copy_options::recursive);

  // The claimed chest, tapped in the camp, shows its reward dialog; the normal open is free and
  // drops one orb of the rewards in the chest's place.
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  const nlohmann::json normal = PlayTheChest(m_dir / "normal.json", Options(), ChestPlayer::Opening::Normal);
  ASSERT_EQ(normal.value("exit", -1), 0) << normal.value("log", "");
  ASSERT_EQ(normal.value("step", 0), ChestPlayer::Opened) << normal.dump(2);
  const std::string dialog = normal.value("reward", "");
  EXPECT_THAT(dialog, ::testing::HasSubstr("GemCost TextLabel \"25\"")) << dialog;
  ASSERT_TRUE(normal.contains("orb")) << normal.dump(2);
  // Level 1's normal contents: the fixed reward twice and one random chain item.
  EXPECT_EQ(normal.at("orb").size(), 3u) << normal.at("orb").dump();
  EXPECT_EQ(normal.value("orbLabel", "?"), normal.value("rewardsLabel", "")) << "the orb is labelled as the chest's rewards";
  EXPECT_EQ(normal.value("gemsAfter", -1LL), normal.value("gemsBefore", -2LL)) << "the normal open is free";
  EXPECT_THAT(normal.value("log", ""), ::testing::HasSubstr("DEN CHEST LEVEL: 1 / GEM COST: 0"));
  const SavedOpening afterNormal = ReadSavedOpening(m_data, m_dir);
  EXPECT_EQ(afterNormal.chests, 0u) << "the opened chest is gone from the save";
  ASSERT_EQ(afterNormal.rewardOrbs.size(), 1u);
  EXPECT_EQ(nlohmann::json(afterNormal.rewardOrbs.front()), normal.at("orb")) << "the orb is saved as it dropped";
  EXPECT_EQ(afterNormal.gems, normal.value("gemsBefore", -2LL));

  // The other camp's chest opened as the premium chest: its gems are charged once, in the save
  // that holds its orb.
  m_services.reset();
  m_services = std::make_unique<host_test::ShippedServices>(premiumData);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  ashvale::host::HostOptions options = Options();
  options.dataDir = premiumData;
  const nlohmann::json premium = PlayTheChest(m_dir / "premium.json", options, ChestPlayer::Opening::Premium);
  ASSERT_EQ(premium.value("exit", -1), 0) << premium.value("log", "");
  ASSERT_EQ(premium.value("step", 0), ChestPlayer::Opened) << premium.dump(2);
  ASSERT_TRUE(premium.contains("orb")) << premium.dump(2);
  // Level 1's premium contents: the fixed reward twice, a random egg and two random chain items.
  EXPECT_EQ(premium.at("orb").size(), 5u) << premium.at("orb").dump();
  EXPECT_THAT(premium.at("orb").get<std::vector<std::string>>(), ::testing::Contains("Dragon_Crimson_0"))
      << "the random egg comes from the camp's egg shop";
  const long long before = premium.value("gemsBefore", -1LL);
  EXPECT_EQ(premium.value("gemsAfter", -1LL), before - 25) << "the premium open charges its gem cost once";
  EXPECT_THAT(premium.value("log", ""), ::testing::HasSubstr("DEN CHEST LEVEL: 1 / GEM COST: 25"));
  const SavedOpening afterPremium = ReadSavedOpening(premiumData, m_dir);
  EXPECT_EQ(afterPremium.chests, 0u);
  ASSERT_EQ(afterPremium.rewardOrbs.size(), 1u);
  EXPECT_EQ(nlohmann::json(afterPremium.rewardOrbs.front()), premium.at("orb"));
  EXPECT_EQ(afterPremium.gems, before - 25);
}

// The shipped A/B test with the den chest's draw numbers changed as a hostile server might send them:
// a premium chain count past any chest, or an egg weight that is no weight. Written to `file`.
fs::path HostileDrawTest(const fs::path& file, bool hugeChainCount, bool hugeEggWeight) {
  std::ifstream shipped(fs::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json");
  nlohmann::json test = nlohmann::json::parse(shipped);
  int changed = 0;
  for (const char* section : {"av_den_chest", "av_dens"})
    for (auto& [name, part] : test["variantData"][section].items()) {
      if (!part.is_object()) continue;
      if (hugeEggWeight && part.contains("PremiumEggWeightMap"))
        part["PremiumEggWeightMap"] = {{"0", 1e10}, {"1", 2}, {"2", 1}}, ++changed;
      if (hugeChainCount && part.contains("PremiumDenChestContents") && part["PremiumDenChestContents"].is_array())
        for (auto& entry : part["PremiumDenChestContents"])
          if (entry.is_object() && entry.contains("RandomChainItemCount"))
            entry["RandomChainItemCount"] = 2147483647, ++changed;
    }
  EXPECT_GT(changed, 0) << "the shipped test sets the den chest's draws up";
  std::ofstream(file) << test.dump(2);
  return file;
}

// A claimed chest opened while the A/B server has sent hostile draw numbers from the player's first
// start: a premium chain count past what a chest holds draws the most a chest holds, with an error
// line, and the gems are charged once with that orb.
TEST_F(DenChestHost, AChainCountPastAnyChestDrawsTheMostAChestHoldsAndChargesOnce) {
  m_abTest = HostileDrawTest(m_dir / "chain-count.json", true, false);
  m_services = std::make_unique<host_test::ShippedServices>(m_data, fs::path(), std::string(), m_abTest);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  MakeTheChestClaimable();
  const nlohmann::json chain = PlayTheChest(m_dir / "chain.json", Options(), ChestPlayer::Opening::Premium);
  ASSERT_EQ(chain.value("exit", -1), 0) << chain.value("log", "");
  ASSERT_EQ(chain.value("step", 0), ChestPlayer::Opened) << chain.dump(2);
  const std::string log = chain.value("log", "");
  EXPECT_THAT(log, ::testing::HasSubstr("[DEN CHEST] RandomChainItemCount of 2147483647 is more than a chest holds; "
                                        "drawing 100"));
  EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("runtime error")));
  ASSERT_TRUE(chain.contains("orb")) << chain.dump(2);
  // The fixed reward twice, a random egg and the capped chain items.
  EXPECT_EQ(chain.at("orb").size(), 103u) << chain.at("orb").dump();
  const SavedOpening saved = ReadSavedOpening(m_data, m_dir);
  EXPECT_EQ(saved.chests, 0u);
  ASSERT_EQ(saved.rewardOrbs.size(), 1u);
  EXPECT_EQ(saved.rewardOrbs.front().size(), 103u);
  EXPECT_EQ(saved.gems, chain.value("gemsBefore", -1LL) - 25) << "charged once, with the orb";
}

// An egg weight that is no weight leaves the chest's set-up unread, with an error line: the premium
// opening draws nothing and charges nothing, and the claimed chest stays in the camp for an opening
// with sound data.
TEST_F(DenChestHost, AnEggWeightThatIsNoWeightOpensNothingAndKeepsTheChestAndTheGems) {
  m_abTest = HostileDrawTest(m_dir / "egg-weight.json", false, true);
  m_services = std::make_unique<host_test::ShippedServices>(m_data, fs::path(), std::string(), m_abTest);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  MakeTheChestClaimable();
  const long long gemsBefore = ReadSavedOpening(m_data, m_dir).gems;
  const nlohmann::json egg = PlayTheChest(m_dir / "egg.json", Options(), ChestPlayer::Opening::Premium);
  ASSERT_EQ(egg.value("exit", -1), 0) << egg.value("log", "");
  const std::string log = egg.value("log", "");
  EXPECT_THAT(log, ::testing::HasSubstr("PremiumEggWeightMap does not read: a weight is no whole number from 0 to"));
  EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("runtime error")));
  const SavedOpening saved = ReadSavedOpening(m_data, m_dir);
  EXPECT_TRUE(saved.rewardOrbs.empty()) << "nothing drawn from data that does not read";
  EXPECT_EQ(saved.chests, 1u) << "the claimed chest is kept: " << egg.dump(2);
  EXPECT_EQ(saved.gems, gemsBefore) << "no gems charged for nothing";
}

// The claim's kill points: after the chest was delivered, after its save set was handed over.
constexpr const char* kClaimKillPoints[] = {"den_chest.delivered", "den_chest.claim_saved"};

// A start that plays the chest as the player does, in a child process that kills itself at the
// kill point; its wait status. A run that ends unkilled leaves the step it reached and its log in
// the file.
int PlayKilledAt(const ashvale::host::HostOptions& base, const std::string& killPoint, ChestPlayer::Opening opening,
                 const fs::path& file) {
  const pid_t child = fork();
  if (child == 0) {
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
    testing_support::LogCapture log;
    ashvale::host::HostOptions options = base;
    options.frames = 1200;
    options.touchScript.clear();
    ChestPlayer player(opening);
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      player.Frame();
    };
    (void)host_test::RunHostTermsAccepted(options);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    std::ofstream(file) << "step " << player.step << "\n" << text;
    std::_Exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  return status;
}

TEST_F(DenChestHost, KilledWhileClaimingTheSaveHoldsEitherTheClaimOrTheDeliveredChestNeverBothOrNeither) {
  constexpr int kKills = 4;
  constexpr unsigned kSeed = 20270101;
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  // The den's chest becomes claimable as in the claim's play: a dragon's points, then the end.
  MakeTheChestClaimable();

  const std::string claimKey = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kClaimKillPoints) - 1);
  int claimed = 0, kept = 0;
  for (int kill = 0; kill < kKills && claimed == 0; ++kill) {
    const std::string point = kClaimKillPoints[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const fs::path unkilled = m_dir / "unkilled.log";
    const int status = PlayKilledAt(Options(), point, ChestPlayer::Opening::None, unkilled);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run reached " << point << " (status " << status << ")\n" << testing_support::ReadFileText(unkilled);
    // The chest on the camp's board, or waiting among its bring-home rewards (a claim the game
    // took for one made away from the camp).
    const nlohmann::json camp = host_test::SavedFile(m_data, m_dir, "Level_Home");
    const std::string bringHome =
        host_test::SavedFileText(m_data, m_dir, ashvale::QVSaveLoad::GetBringItemsFilename("Level_Home"));
    const std::size_t chests = host_test::ObjectRecords(camp, "DenChest_1") + host_test::Count(bringHome, "\"DenChest_1\"");
    const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
    const int claim = player.is_object() && player.contains(claimKey) ? player.at(claimKey).get<int>() : 0;
    EXPECT_LE(chests, 1u) << "never delivered twice";
    if (chests == 1) {
      EXPECT_EQ(claim, -1) << "a delivered chest is saved with the claim taken";
      ++claimed;
    } else {
      EXPECT_EQ(claim, 1) << "a chest not delivered stays claimable";
      ++kept;
    }
  }
  std::printf("[den chest kill test] claims_saved=%d claims_kept=%d\n", claimed, kept);
}

// The premium opening's kill points: after the charge, after the chest went, after the save set
// holding the orb was handed over.
constexpr const char* kOpenKillPoints[] = {"den_chest.charged", "den_chest.opened", "den_chest.open_saved"};

TEST_F(DenChestHost, KilledWhileOpeningThePremiumChestTheSaveHoldsTheChargeExactlyWithTheRewardOrb) {
  constexpr unsigned kSeed = 20270102;
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  MakeTheChestClaimable();
  // The chest claimed into the camp and saved there.
  const nlohmann::json claimed = PlayTheChest(m_dir / "claim.json", Options(), ChestPlayer::Opening::None);
  ASSERT_EQ(claimed.value("step", 0), ChestPlayer::Claimed) << claimed.dump(2);
  const SavedOpening first = ReadSavedOpening(m_data, m_dir);
  ASSERT_EQ(first.chests, 1u);
  ASSERT_GE(first.gems, 25);

  // Every kill point once, in a seeded order, until the opening is saved.
  std::vector<std::string> points(std::begin(kOpenKillPoints), std::end(kOpenKillPoints));
  std::shuffle(points.begin(), points.end(), std::mt19937(kSeed));
  int opened = 0, kept = 0;
  for (const std::string& point : points) {
    if (opened > 0) break;
    SCOPED_TRACE("kill at " + point);
    const SavedOpening before = ReadSavedOpening(m_data, m_dir);
    const fs::path unkilled = m_dir / "unkilled.log";
    const int status = PlayKilledAt(Options(), point, ChestPlayer::Opening::Premium, unkilled);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run reached " << point << " (status " << status << ")\n" << testing_support::ReadFileText(unkilled);
    const SavedOpening after = ReadSavedOpening(m_data, m_dir);
    EXPECT_EQ(after.chests + after.rewardOrbs.size(), 1u) << "the chest or its orb, never both nor neither";
    if (after.rewardOrbs.size() == 1) {
      EXPECT_EQ(after.gems, before.gems - 25) << "the orb is saved with its charge";
      ++opened;
    } else {
      EXPECT_EQ(after.gems, before.gems) << "no charge without the orb";
      ++kept;
    }
  }
  EXPECT_EQ(opened, 1) << "the save set's kill point is reached within the kills";
  std::printf("[den chest open kill test] opens_saved=%d opens_kept=%d\n", opened, kept);
}

}  // namespace
