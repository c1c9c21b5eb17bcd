// The camp's den castle as scripts/run plays it: a fresh data folder, the shipped content (dens
// switched on, unlocked at a dragon power of 10) and every service scripts/run starts. A new player
// hatches the camp's eggs into a second dragon by touch script: the castle's meter counts the
// camp's dragon power up to the threshold, then the unlock's celebration plays and the castle takes
// its unlocked look. A player who leads a den on the loopback game server (left by an earlier run)
// sees the den's emblem on the castle.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/Component_ProgressMeter.h"
#include "features/dens/DensViewCastle.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

namespace fs = std::filesystem;
using ashvale::DensViewCastle;

constexpr std::int64_t kStart = 1'900'000'000;
constexpr const char* kDevice = "5d1c8e2a9b7f40e3a6c4d2b8e1f09a73";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

DensViewCastle* Castle() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->FindObjectOfType<DensViewCastle>() : nullptr;
}

bool Shown(const platform::Handle<platform::GameObject>& object) {
  return object.Get() && object.Get()->activeSelf();
}

class DenCastleHost : public ::testing::Test {
 protected:
  ~DenCastleHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options(int frames) {
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.utcStart = static_cast<double>(kStart);
    host_test::PointAtServices(options, m_services->GameArguments());
    return options;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-castle");
  const fs::path m_data = m_dir / "data";
  std::unique_ptr<host_test::ShippedServices> m_services;
};

TEST_F(DenCastleHost, TheCastlesMeterCountsUpToTheThresholdAndTheUnlockCelebrates) {
  fs::create_directories(m_data);
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options(420);
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_unlock.touch";
  std::set<std::string> meterTexts;
  bool lockedWithMeter = false;
  bool unlockedWithoutMeter = false;
  bool bannerShown = false;
  // The banner's text in the language the game plays in ("New discovery: Dens!").
  std::string banner;
  options.beforeFrame = [&](int) {
    DensViewCastle* castle = Castle();
    if (!castle) return;
    if (const platform::UILabel* label = castle->ProgressLabel()) {
      meterTexts.insert(label->text());
      lockedWithMeter = lockedWithMeter || (Shown(castle->_lockedParent) && !Shown(castle->_unlockedParent));
    }
    if (lockedWithMeter && !castle->ProgressMeter() && Shown(castle->_unlockedParent) && !Shown(castle->_lockedParent))
      unlockedWithoutMeter = true;
    if (banner.empty() && platform::LocalizationRuntime::IsInitialized()) {
      banner = ashvale::ScriptLocalization::Get("Script/Info_ObjectDiscovered");
      banner.replace(banner.find("{0}"), 3, ashvale::ScriptLocalization::Get("Script/Dens"));
    }
    if (unlockedWithoutMeter && !bannerShown && !banner.empty())
      bannerShown = platform::UIDump::Text(*platform::Engine::Current()).find(banner) != std::string::npos;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string played;
  for (const auto& entry : log.Entries()) played += entry.message + "\n";

  // Before the eggs hatch the meter shows the camp's power under the threshold.
  bool counting = false;
  for (const std::string& text : meterTexts) counting = counting || text.rfind("5/10", 0) == 0;
  EXPECT_TRUE(counting) << ::testing::PrintToString(meterTexts);
  EXPECT_TRUE(lockedWithMeter);
  EXPECT_TRUE(unlockedWithoutMeter) << "the meter goes with the lock";
  EXPECT_NE(played.find("Den castle: the dens are unlocked"), std::string::npos) << played;
  EXPECT_TRUE(bannerShown) << "the celebration's banner";
}

TEST_F(DenCastleHost, TheCastleOfADensLeaderShowsTheDensEmblem) {
  // The game server's state as an earlier run left it: this install's account, leading a den with
  // an emblem, and the dens unlocked on the server's side of the player (the saved flag comes with
  // the camp's power in this run).
  fs::create_directories(m_data / "services");
  fs::permissions(m_data / "services", fs::perms::owner_all, fs::perm_options::replace);
  host_test::StoreDeviceId(m_data, kDevice);
  {
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    const std::string userId = server.AddDeviceAccount(kDevice);
    (void)server.AddDen(userId, "Ember Watch",
                        R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})");
  }
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  ashvale::host::HostOptions options = Options(600);
  // The server's sessions run on the real clock.
  options.utcStart.reset();
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_unlock.touch";
  bool emblemShown = false;
  bool unlocked = false;
  options.beforeFrame = [&](int) {
    DensViewCastle* castle = Castle();
    if (!emblemShown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!castle || !Shown(castle->_unlockedParent)) return;
    unlocked = true;
    const ashvale::DensEmblemContainer* emblem = castle->_emblemContainer.Get();
    emblemShown = emblemShown || (emblem && emblem->Emblem() != nullptr);
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(unlocked);
  EXPECT_NE(ashvale::QVNakamaGroupService::MyGroup(), nullptr) << "the den loaded";
  EXPECT_TRUE(emblemShown) << "the den's emblem on the unlocked castle";
}

}  // namespace
