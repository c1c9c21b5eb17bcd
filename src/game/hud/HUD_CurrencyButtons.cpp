/*
 * Handles presses on the HUD's currency buttons and runs the dragon pause toggle. A currency
 * button reports the press and stacks the dialog that DialogToOpen names, which a subclass can
 * choose at that moment. The pause button flips the shared flag GameRoot::CampAutonomyOn, where
 * true means not paused, and UpdateState makes its two icons follow it.
 */
#include "game/hud/HUD_CurrencyButtons.h"

#include <algorithm>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/hud/HudSound.h"
#include "game/hud/HudText.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/UiAnalytics.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

void HUD_CurrencyButton::Event_ButtonPressed() {
  UiAnalytics::SendUIEvent(QVAnalyticsHelper::GetCurrentScreenId(), m_eventType);
  PopupManager::Show(DialogToOpen(), PopupAdditionMode::STACK);
}

void Component_NGUI_Button_MoodPoints::Event_ButtonPressed() {
  HUD_CurrencyButton::Event_ButtonPressed();
  // Without a source for the count, the event reports 0 claimed rewards.
  const int claimed = CampConnectionRewardsClaimed ? CampConnectionRewardsClaimed() : 0;
  QVAnalyticsHelper::SendDragonHouseCCEvent("open", std::to_string(claimed), "none");
}

std::string Component_NGUI_Button_MoodPoints::DialogToOpen() const {
  return CampConnectionRewardsActive && CampConnectionRewardsActive() ? kCampConnectionDialog : kDialog;
}

// ---------------------------------------------------------------------------------------------
// Dragon pause

bool Component_NGUI_Button_DragonPause::Enabled() {
  return AshvaleAppConfig::DRAGON_PAUSE_ENABLED();
}

void Component_NGUI_Button_DragonPause::Start() {
  int count = 0;
  // An installed counter takes precedence over the game's own count; with neither a counter nor a
  // game, the count stays 0.
  if (ownedDragonCount) {
    count = ownedDragonCount();
  } else if (GameRoot* game = Root.Get()) {
    const OwnedMonsterManager* owned = game->OwnedMonsters();
    count = owned ? owned->GetOwnedMonstersCount().value_or(0) : 0;
  }
  if (platform::GameObject* button = Button.Get()) button->SetActive(Enabled() && count >= DragonCountThreshold);
  if (Enabled()) UpdateState();
}

void Component_NGUI_Button_DragonPause::UpdateState() {
  if (platform::GameObject* paused = PausedObject.Get()) paused->SetActive(!GameRoot::CampAutonomyOn);
  if (platform::GameObject* unpaused = UnpausedObject.Get()) unpaused->SetActive(GameRoot::CampAutonomyOn);
}

void Component_NGUI_Button_DragonPause::ClickHandler() {
  if (!Enabled()) return;
  // The first press only shows the tip.
  if (TomeTipManager::ShowGameTip(GameTipTypeID::Tip_Pause)) return;
  GameRoot::CampAutonomyOn = !GameRoot::CampAutonomyOn;
  // Sound and event describe the pause, not the autonomy, so they are the reverse of the flag:
  // autonomy true plays the OFF clip and sends "off".
  const bool autonomy = GameRoot::CampAutonomyOn;
  HudSound::Play(autonomy ? SoundClipId::SFX_PauseToggle_OFF : SoundClipId::SFX_PauseToggle_ON);
  UpdateState();
  UiAnalytics::SendUIEvent("dragon_pause", autonomy ? "off" : "on");
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance())
    hud->ShowBanner(HudText(autonomy ? "Script/Pause_Headline_Resumed" : "Script/Pause_Headline_Paused"));
  // Only pausing acts on the dragons; resuming changes nothing but the flag and its feedback.
  if (!autonomy) PauseDragons();
}

void Component_NGUI_Button_DragonPause::PauseDragons() {
  // Stopped dragons are gathered first because the cap is read from the first one's board and
  // applies to the whole group. If none stopped, the cap is 0 and front() is not called.
  std::vector<Monster*> stopped;
  for (const platform::Handle<Monster>& handle : Monster::Monsters()) {
    Monster* dragon = handle.Get();
    if (dragon && dragon->SetToIdleIfInterruptible(false)) stopped.push_back(dragon);
  }
  // The cap of the board the stopped dragons are on.
  const std::size_t wandering =
      stopped.empty() ? 0
                      : static_cast<std::size_t>(std::max(0, Monster::MaxActiveMonsters(stopped.front()->Creatures())));
  // With a cap of 3 and five stopped dragons, indices 0 to 2 travel off the grid and 3 and 4 are
  // sent to relax. A negative cap was raised to 0 before the unsigned cast, which would otherwise
  // make it huge.
  for (std::size_t i = 0; i < stopped.size(); ++i) {
    if (i < wandering) {
      stopped[i]->TravelOffGrid();
    } else {
      (void)stopped[i]->TrySendToRelax();
    }
  }
}

}  // namespace ashvale
