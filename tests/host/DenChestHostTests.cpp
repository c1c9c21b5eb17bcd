// The den chest as a den member plays it: the shipped game against every service scripts/run starts,
// whose A/B test runs a den chest event now and whose game server holds the den the player leads and
// the camp name the player gave (left by an earlier run). The start registers the den for the chest's
// tournament; in the camp the player hatches the eggs into a dragon, which floats its points and
// writes them as the player's record of the chest's tournament. Points made while the server is down
// are kept and go out as one write at the next start; once the tournament has ended, the start after
// reads the stored end notice and the player's own points make the den's chest claimable; the dens'
// chest panel then shows the chest to claim, and its claim puts the chest in the camp.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <random>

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
#include "platform/ui/UIDump.h"
#include "ui/dialogs/PopupManager.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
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
  std::string RunProcess(const std::string& name, int frames) {
    const fs::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --level Level_Home --frames " +
                                std::to_string(frames) + " --dt 0.1 --seed 5" + m_services->GameArguments() + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << "\n" << testing_support::ReadFileText(logFile);
    return testing_support::ReadFileText(logFile);
  }

  std::string Requests() const { return testing_support::ReadFileText(m_data / "services" / "game-server-requests.log"); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-chest-host");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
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

  // The chest's tournament ends while the game is closed; the next start reads the stored end
  // notice, whose own result makes the den's chest claimable, and the player file keeps it.
  m_services.reset();
  {
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    ASSERT_TRUE(server.EndTournament(kTournament));
  }
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  const std::size_t read = Requests().size();
  const std::string third = RunProcess("third", 1500);
  const std::string last = Requests().substr(std::min(read, Requests().size()));
  EXPECT_THAT(last, ::testing::HasSubstr("DELETE /v2/notification")) << "the evaluated notice is consumed\n" << last;
  const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
  const std::string level = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  const std::string board = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestLeaderBoardID));
  ASSERT_TRUE(player.is_object() && player.contains(level)) << player.dump() << "\n" << third;
  EXPECT_EQ(player.at(level).dump(), "1") << player.dump();
  EXPECT_EQ(player.at(board).get<std::string>(), kTournament);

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

TEST_F(DenChestHost, TheClaimableChestShowsOnTheChestPanelAndItsClaimPutsTheChestInTheCampInOneSave) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  // A start in the camp hatches a dragon for the den's chest, whose tournament then ends while the
  // game is closed.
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
  m_services.reset();
  {
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    ASSERT_TRUE(server.EndTournament(kTournament));
  }
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();

  // The next start reads the end notice. The player reads the camp's tip, opens the dens from the
  // tab once the chest is claimable and claims it on the chest panel.
  const nlohmann::json seen = InChild(m_dir / "claim.json", [&] {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options = Options();
    options.frames = 1500;
    options.touchScript.clear();
    nlohmann::json out;
    int step = 0;
    std::string waitLogged;
    bool tipRead = false;
    bool offerClosed = false;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine || !ashvale::Game::IsLoaded()) return;
      const auto tap = [&](const std::string& path) {
        if (!ashvale::host::UIPathReadyForTap(*engine, path, waitLogged)) return false;
        const std::optional<platform::Vector2> at = ashvale::host::ScreenPointOfUIPath(*engine, path);
        if (!at) return false;
        engine->input().PressAt(0, *at);
        engine->input().Release(0);
        return true;
      };
      const std::string panel = "DensUI(Clone)/Dens-Panel-DenChest(Clone)/Canvas/RootPanel/MainPanel";
      switch (step) {
        case 0:
          if (ashvale::PopupManager::AnyDialogShowing()) {
            // The camp's tip once, then the starter offer that follows it.
            if (!tipRead)
              tipRead = tap("UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton");
            else if (!offerClosed)
              offerClosed = tap("UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton");
            break;
          }
          if (ashvale::QVDenUtils::DoesUserHaveClaimableDenChest() && tap("DensUI(Clone)/RootContent/HUDTab/MainTab"))
            ++step;
          break;
        case 1:
          if (!tap(panel + "/States/ClaimReward/ClaimButton")) break;
          out["panel"] = Subtree(platform::UIDump::Text(*engine), "Dens-Panel-DenChest(Clone)");
          ++step;
          break;
        case 2:
          // The chest lands in the camp and its dialog shows.
          if (!ChestCell() || !ashvale::PopupManager::IsShowing("ModalSeasonCampObjectClaimed") ||
              ashvale::QVDenUtils::DoesUserHaveClaimableDenChest())
            break;
          out["claimed"] = Subtree(platform::UIDump::Text(*engine), "ModalSeasonCampObjectClaimed(Clone)");
          out["level"] = ashvale::QVDenUtils::GetClaimableDenChestLevel().value_or(-1);
          ++step;
          break;
        default:
          break;
      }
    };
    out["exit"] = host_test::RunHostTermsAccepted(options);
    out["step"] = step;
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    out["log"] = text;
    return out;
  });
  const std::string log = seen.value("log", "");
  ASSERT_EQ(seen.value("exit", -1), 0) << log;
  ASSERT_EQ(seen.value("step", 0), 3) << seen.dump(2);
  EXPECT_THAT(seen.value("panel", ""), ::testing::HasSubstr("State TextLabel \"ClaimReward\"")) << seen.value("panel", "");
  EXPECT_THAT(seen.value("panel", ""), ::testing::HasSubstr("ClaimOverlay TextLabel")) << seen.value("panel", "");
  EXPECT_EQ(seen.value("level", 0), -1) << "the claim is taken";
  EXPECT_THAT(log, ::testing::HasSubstr("Game: saving Level_Home after the den chest's claim"));

  // The save holds the chest on the camp's board and the claim taken.
  const nlohmann::json camp = host_test::SavedFile(m_data, m_dir, "Level_Home");
  EXPECT_EQ(host_test::ObjectRecords(camp, "DenChest_1"), 1u) << camp.dump();
  const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
  const std::string level = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  ASSERT_TRUE(player.is_object() && player.contains(level)) << player.dump();
  EXPECT_EQ(player.at(level).dump(), "-1") << player.dump();
}


// The claim's kill points: after the chest was delivered, after its save set was handed over.
constexpr const char* kClaimKillPoints[] = {"den_chest.delivered", "den_chest.claim_saved"};

// A start that claims the chest as the player does (the camp's tip read, the dens opened from the
// tab once the chest is claimable, Claim on the chest panel), in a child process that kills itself
// at the kill point; its wait status.
int ClaimKilledAt(const ashvale::host::HostOptions& base, const std::string& killPoint) {
  const pid_t child = fork();
  if (child == 0) {
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
    ashvale::host::HostOptions options = base;
    options.frames = 1200;
    options.touchScript.clear();
    int step = 0;
    std::string waitLogged;
    bool tipRead = false;
    bool offerClosed = false;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine || !ashvale::Game::IsLoaded()) return;
      const auto tap = [&](const std::string& path) {
        if (!ashvale::host::UIPathReadyForTap(*engine, path, waitLogged)) return false;
        const std::optional<platform::Vector2> at = ashvale::host::ScreenPointOfUIPath(*engine, path);
        if (!at) return false;
        engine->input().PressAt(0, *at);
        engine->input().Release(0);
        return true;
      };
      if (step == 0) {
        if (ashvale::PopupManager::AnyDialogShowing()) {
          // The camp's tip once, then the starter offer that follows it.
          if (!tipRead)
            tipRead = tap("UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton");
          else if (!offerClosed)
            offerClosed = tap("UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton");
        } else if (ashvale::QVDenUtils::DoesUserHaveClaimableDenChest() && tap("DensUI(Clone)/RootContent/HUDTab/MainTab")) {
          step = 1;
        }
      } else if (step == 1 &&
                 tap("DensUI(Clone)/Dens-Panel-DenChest(Clone)/Canvas/RootPanel/MainPanel/States/ClaimReward/ClaimButton")) {
        step = 2;
      }
    };
    (void)host_test::RunHostTermsAccepted(options);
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
  m_services.reset();
  {
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    ASSERT_TRUE(server.EndTournament(kTournament));
  }
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();

  const std::string claimKey = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kClaimKillPoints) - 1);
  int claimed = 0, kept = 0;
  for (int kill = 0; kill < kKills && claimed == 0; ++kill) {
    const std::string point = kClaimKillPoints[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const int status = ClaimKilledAt(Options(), point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run reached " << point << " (status " << status << ")";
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

}  // namespace
