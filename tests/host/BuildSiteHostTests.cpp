// A build site in the camp the host starts, built over two starts on one data folder. The first
// start (this process) buys the building catalogue's watchtower as the build menu does: its build site appears
// on a free cell with 30 s of building, and the camp's dragon is dropped on it. The quit comes
// halfway through the build and saves the site with the time it has left. The second start (the
// program itself) loads the site with that time and the camp's dragon finishes it into the
// watchtower.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "MerchantTip.h"
#include "SavedFiles.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/Component_Constructible.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/Monster.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using host_test::Count;

constexpr float kBuildSeconds = 30.0f;

ashvale::DrawnObject* LiveOne(const char* prefab) {
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    ashvale::DrawnObject* object = handle.Get();
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab) return object;
  }
  return nullptr;
}

// Once the camp's dragon is there: the build menu's purchase of the catalogue's watchtower (a site
// on a free cell near the dragon, set up from its row), and the player's drop of the dragon on it.
ashvale::Component_Constructible* PlaceWatchtowerSiteForTheDragon() {
  auto* dragon = platform::Engine::Current()->FindObjectOfType<ashvale::Monster>();
  if (dragon == nullptr || !dragon->IsInitialized()) return nullptr;
  std::shared_ptr<const ashvale::BuildMenu_ItemDefinition> found;
  for (const auto& building : ashvale::BuildMenu_ItemDefinition::MenuItemDefinitions())
    if (building->SaveID == "build_watchtower") found = building;
  if (!found || !found->ObjectDef) {
    ADD_FAILURE() << "the content's building catalogue lists the watchtower";
    return nullptr;
  }
  const ashvale::BuildMenu_ItemDefinition& row = *found;
  ashvale::DrawnObject* placed = ashvale::DrawnObject::CreateInFreeCell(*ashvale::GameBoardContext::CurrentBoard(),
      row.BuildSitePrefabName, ashvale::ItemSource::Untracked, "ParticleRoot_ShopBuyImpact",
      ashvale::DrawnObject::ShakeCamera::Yes, ashvale::DrawnObject::AllowLootOrb::No, dragon->DrawnObjectPosition());
  if (placed == nullptr) {
    ADD_FAILURE() << "no free cell for the build site";
    return nullptr;
  }
  auto* constructible = placed->gameObject().GetComponent<ashvale::Component_Constructible>();
  if (constructible == nullptr) {
    ADD_FAILURE() << "the content's build site carries its build";
    return nullptr;
  }
  constructible->Init(row);
  dragon->DroppedOnPotentialActionObject(placed, ashvale::ShowFeedback::No);
  return constructible;
}

class BuildSiteHost : public ::testing::Test {
 protected:
  ~BuildSiteHost() override { std::filesystem::remove_all(m_dir); }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  // The saved objects of the camp of that template.
  std::vector<nlohmann::json> SavedObjects(const std::string& prefab) {
    std::vector<nlohmann::json> found;
    const nlohmann::json camp = SavedFile("Level_Home");
    if (!camp.is_object() || !camp.contains("2")) return found;
    for (const auto& [key, object] : camp["2"].items())
      if (object.value("1", "") == prefab) found.push_back(object);
    return found;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-buildsite");
};

TEST_F(BuildSiteHost, ADragonsBuildStoppedHalfwayIsFinishedAfterTheRestart) {
  std::filesystem::create_directories(m_dir);
  float leftAtQuit = -1.0f;
  bool built = false;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = 300;
    options.seed = 8;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    platform::Handle<ashvale::Component_Constructible> site;
    options.beforeFrame = [&](int /*frame*/) {
      if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
      if (ashvale::Component_Constructible* live = site.Get()) {
        leftAtQuit = live->TimeLeft();
        return;
      }
      if (leftAtQuit >= 0.0f) {
        built = built || LiveOne("Watchtower_1") != nullptr;
        return;
      }
      ashvale::Component_Constructible* constructible = PlaceWatchtowerSiteForTheDragon();
      if (constructible == nullptr) return;
      site = platform::Handle<ashvale::Component_Constructible>(constructible);
      leftAtQuit = constructible->TimeLeft();
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  ASSERT_GT(leftAtQuit, 0.0f) << "the quit came before the build was done";
  ASSERT_LT(leftAtQuit, kBuildSeconds - 1.0f) << "the dragon built for a while before the quit";
  EXPECT_FALSE(built);

  const std::vector<nlohmann::json> sites = SavedObjects("BuildSite_1");
  ASSERT_EQ(sites.size(), 1u) << SavedFile("Level_Home").dump();
  ASSERT_TRUE(sites[0].contains("10")) << "the site's build is saved: " << sites[0].dump();
  const nlohmann::json& build = sites[0]["10"];
  EXPECT_EQ(build.value("0", ""), "Watchtower_1");
  EXPECT_NEAR(build["1"].value("0", -1.0f), leftAtQuit, 0.2f) << "the time left: " << build.dump();
  EXPECT_FLOAT_EQ(build["1"].value("1", -1.0f), kBuildSeconds) << "the full time: " << build.dump();
  EXPECT_EQ(build.value("2", -1), 10);

  host_test::StoreTermsAccepted(m_dir / "data");
  // The camp's dragon is no builder: at each of its choices it takes up a build only by a chance, so
  // the second start plays for a few minutes of camp time. The merchant's tip that this second camp
  // entry brings up is read.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                              "' --frames 4000 --dt 0.1 --seed 8 --level Level_Home --data-dir '" +
                              (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --script '" +
                              host_test::MerchantTipReadingScript(m_dir).string() + "' > '" +
                              (m_dir / "second.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "second.log");
  const std::string second = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
  EXPECT_TRUE(SavedObjects("BuildSite_1").empty()) << "the site was built after the restart: " << second;
  EXPECT_EQ(SavedObjects("Watchtower_1").size(), 1u) << SavedFile("Level_Home").dump();
}

// The speed-up button over a site being built in a camp played before (a new camp, never saved,
// shows none), tapped as the player taps it (the content's touch script): the purchase confirmation
// comes up with the speed-up's gem price, and its confirm button pays it once and finishes the build.
TEST_F(BuildSiteHost, TheSpeedUpButtonOverASiteOpensThePurchaseConfirmationAndItsConfirmFinishesTheBuild) {
  std::filesystem::create_directories(m_dir);
  host_test::StoreTermsAccepted(m_dir / "data");
  // The camp played once before, by the program itself.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                              "' --frames 200 --dt 0.1 --seed 8 --level Level_Home --data-dir '" +
                              (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                              (m_dir / "first.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "first.log");
  ASSERT_EQ(SavedObjects("Flower_1").empty() && SavedFile("Level_Home").is_null(), false) << "the camp is saved";
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 300;
  options.seed = 8;
  options.dataDir = m_dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  // The merchant's tip that this second camp entry brings up once the confirmation has closed is read.
  options.touchScript = m_dir / "camp_build_speed_up.touch";
  host_test::WriteText(options.touchScript, host_test::ReadingMerchantTip(testing_support::ReadFileText(
      std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_build_speed_up.touch"), 5.10));
  platform::Handle<ashvale::Component_Constructible> site;
  bool placed = false;
  std::int32_t cost = 0;
  std::vector<long long> gems;  // the wallet's gems each time they changed
  std::vector<std::string> shown;
  std::string dialogDump;
  int shownFrames = 0;
  bool built = false;
  options.beforeFrame = [&](int) {
    if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    if (gems.empty() || gems.back() != held) gems.push_back(held);
    if (!placed) {
      ashvale::Component_Constructible* constructible = PlaceWatchtowerSiteForTheDragon();
      if (constructible == nullptr) return;
      placed = true;
      site = platform::Handle<ashvale::Component_Constructible>(constructible);
      cost = constructible->SpeedUpCost();
      return;
    }
    built = built || LiveOne("Watchtower_1") != nullptr;
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    if (!definition || !dialog || !dialog->IsShowing()) return;
    if (shown.empty() || shown.back() != definition->PrefabName) shown.push_back(definition->PrefabName);
    if (++shownFrames == 5) dialogDump = platform::UIDump::Text(*platform::Engine::Current());
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_TRUE(placed);
  EXPECT_TRUE(log.Contains("Touch script: started (4 steps)"));
  EXPECT_FALSE(log.Contains("Host: touch script: no UI object"));
  EXPECT_EQ(shown, (std::vector<std::string>{"ModalDialogConfirmPurchase", "TomeTipContainer"}));
  EXPECT_NE(dialogDump.find("Label UILabel \"" + std::to_string(cost) + "\""), std::string::npos) << dialogDump;
  ASSERT_EQ(gems.size(), 2u) << ::testing::PrintToString(gems);
  EXPECT_EQ(gems[0] - gems[1], cost);
  EXPECT_TRUE(built) << "the sped-up site finished within the run";
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

}  // namespace
