// The level HUD's currency bars and the chalice refill through the host's own start-up: a new player
// boots to the world map, the content's touch script enters the first level, and once it plays the
// chalices run low; the chalice bar's refill button opens the offer, the player buys it, and the
// bars count toward the new amounts frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "TipReader.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/widgets/Component_CurrencyBar.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::Component_CurrencyBar;
using ashvale::Currencies;
using ashvale::CurrencyID;
using ashvale::InLevel_UIEventHandler;

Component_CurrencyBar* BarOf(const platform::Handle<platform::Component>& handle) {
  return dynamic_cast<Component_CurrencyBar*>(handle.Get());
}

TEST(CurrencyHudHost, TheChaliceBarsRefillButtonBuysChalicesAndTheBarsCountTowardTheWallet) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-currency-hud-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 900;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_enter_first.touch";

  enum class Step { Boot, Offered, Bought, Done } step = Step::Boot;
  bool barsBound = false;
  bool barsShowWallet = false;
  std::int64_t cost = -1, chaliceCap = 0, gemsAfter = -1, chalicesAfter = -1;
  std::vector<std::string> gemLabels, chaliceLabels;
  bool burstOverIcon = false;
  options.beforeFrame = [&](int) {
    // The first level's tip (its fog can be opened) is read as it comes up.
    host_test::ConfirmShownTip();
    ashvale::Game* game = ashvale::Game::Instance();
    InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    if (!game || !hud) return;
    Component_CurrencyBar* gems = BarOf(hud->Bar_Premium);
    Component_CurrencyBar* chalices = BarOf(hud->Bar_Energy);
    switch (step) {
      case Step::Boot: {
        const ashvale::Level* level = game->CurrentLevel();
        if (!level || level->State() != ashvale::LevelStateID::Playing || host_test::TipOrDialogUp()) return;
        barsBound = gems && chalices && BarOf(hud->Bar_Emblems) && BarOf(hud->Bar_Stone) && hud->Obj_ChaliceIcon;
        if (!barsBound) {
          step = Step::Done;
          return;
        }
        barsShowWallet = gems->CurrentDisplayAmount() == Currencies::GetCurrencyAmount(CurrencyID::Premium) &&
                         chalices->CurrentDisplayAmount() == Currencies::GetCurrencyAmount(CurrencyID::Energy);
        // The chalices run low; the player holds 500 gems.
        chaliceCap = Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
        Currencies::SetCurrencyAmount(CurrencyID::Energy, 12, false);
        Currencies::SetCurrencyAmount(CurrencyID::Premium, 500, false);
        hud->OnChaliceRefillClicked();
        step = Step::Offered;
        return;
      }
      case Step::Offered: {
        // The bars have caught up with the low chalices before the purchase.
        if (chalices->CurrentDisplayAmount() != 12 || gems->CurrentDisplayAmount() != 500) return;
        auto* offer = testing_support::ShownDialog<ashvale::Component_NGUI_ModalConfirmPurchase>();
        if (!offer) {
          step = Step::Done;
          return;
        }
        cost = std::dynamic_pointer_cast<ashvale::ModalConfirmPurchaseDefinition>(offer->Definition())->Cost;
        offer->ConfirmButtonPressed();
        gemsAfter = Currencies::GetCurrencyAmount(CurrencyID::Premium);
        chalicesAfter = Currencies::GetCurrencyAmount(CurrencyID::Energy);
        for (const auto* child : hud->Obj_ChaliceIcon->transform().children())
          burstOverIcon |= child->gameObject().Name().starts_with(Currencies::k_chalicePurchaseParticles);
        step = Step::Bought;
        return;
      }
      case Step::Bought:
        // What the bars show at the start of each frame after the purchase.
        gemLabels.push_back(gems->widgets().m_valueLabel->text());
        chaliceLabels.push_back(chalices->widgets().m_valueLabel->text());
        if (gemLabels.size() == 3) step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(barsBound) << "the level HUD has its four currency bars and the chalice icon";
  EXPECT_TRUE(barsShowWallet);
  ASSERT_EQ(step, Step::Done);
  EXPECT_EQ(cost, (chaliceCap - 12) * Currencies::k_energyCostInPremium);
  EXPECT_EQ(chalicesAfter, chaliceCap);
  EXPECT_EQ(gemsAfter, 500 - cost);
  EXPECT_TRUE(burstOverIcon) << "the purchase burst plays over the HUD's chalice icon";
  // 60 chalices at 2 gems each in the content: 96 gems; the gem bar falls by halves, the chalice bar
  // rises by a 25th of the difference, at least one.
  ASSERT_EQ(cost, 96);
  EXPECT_EQ(gemLabels, (std::vector<std::string>{"452", "428", "416"}));
  EXPECT_EQ(chaliceLabels, (std::vector<std::string>{"13", "14", "15"}));
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
