// The purchase confirmation in play through the host's own start-up: in the camp the content's touch
// script taps the sealed chest, whose tap costs gems; the confirmation comes up with the chest's
// picture and price, and the script's tap on its confirm button pays the gems once and unlocks it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

class PurchaseDialogHost : public ::testing::Test {
 protected:
  PurchaseDialogHost() {
    options.dt = 1.0 / 30.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_gem_chest.touch";
  }
  ~PurchaseDialogHost() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-purchase-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(PurchaseDialogHost, TheConfirmButtonOfAChestsGemPriceChargesTheGemsOnce) {
  options.frames = 400;  // start-up, then about 6 s of play
  std::vector<std::string> shown;  // the templates the queue put on screen, in order
  std::string dialogDump;
  std::vector<long long> gems;  // the wallet's gems each time they changed
  int shownFrames = 0;
  options.beforeFrame = [&](int) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->ID() != "Level_Home") return;
    const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    if (gems.empty() || gems.back() != held) gems.push_back(held);
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    if (!definition || !dialog || !dialog->IsShowing()) return;
    if (shown.empty() || shown.back() != definition->PrefabName) shown.push_back(definition->PrefabName);
    // The dialog once its fade-in is over and its pictures are set up.
    if (++shownFrames == 10) dialogDump = platform::UIDump::Text(*platform::Engine::Current());
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(log.Contains("Touch script: started (3 steps)"));
  EXPECT_EQ(shown, std::vector<std::string>{"ModalDialogConfirmPurchase"});
  // The chest's own picture in the dialog's focal view, and the price.
  EXPECT_NE(dialogDump.find("ModalDialogConfirmPurchase(Clone) UIPanel"), std::string::npos) << dialogDump;
  const std::size_t focal = dialogDump.find("FocalObject UISprite");
  ASSERT_NE(focal, std::string::npos) << dialogDump;
  EXPECT_NE(dialogDump.find("Gem_Chest_1", focal), std::string::npos) << dialogDump;
  EXPECT_NE(dialogDump.find("ConfirmButton UISprite+UIButton+BoxCollider alpha=1.00 interactable"), std::string::npos)
      << dialogDump;
  EXPECT_NE(dialogDump.find("Label UILabel \"25\""), std::string::npos) << dialogDump;
  // Paid once: one change of the gems, by the chest's price.
  ASSERT_EQ(gems.size(), 2u) << ::testing::PrintToString(gems);
  EXPECT_EQ(gems[0] - gems[1], 25);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
