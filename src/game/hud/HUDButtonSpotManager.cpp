/*
 * Decides which of three HUD buttons may take one shared screen spot, and runs the ad button that
 * competes for it. GetButtonThatShouldBeShowing asks the candidates in order of priority, and
 * UpdateButtonVisibility turns that single answer into active flags on the buttons' objects.
 * Answers and objects come from the installed Sources, from the daily pass's own code where a
 * source is unset, and from the registered ad button. Nothing here polls, so a changed condition
 * reaches the screen only with the next UpdateButtonVisibility call.
 */
#include "game/hud/HUDButtonSpotManager.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/QVDate.h"
#include "game/InnerMetrics.h"
#include "game/hud/Component_NGUI_DailyPassHudButton.h"
#include "game/hud/HudText.h"
#include "game/shop/DailyPassHooks.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "services/ads/AdManager.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

constexpr const char* k_adFocalObject = "Category_MysteryEggs_Root";

void SetShown(platform::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

const char* ToString(HUDButtonSharedSpotIDs id) {
  switch (id) {
    case HUDButtonSharedSpotIDs::Discovery:
      return "Discovery";
    case HUDButtonSharedSpotIDs::Ad:
      return "Ad";
    case HUDButtonSharedSpotIDs::DailyGems:
      return "DailyGems";
    case HUDButtonSharedSpotIDs::NONE:
      break;
  }
  return "NONE";
}

HUDButtonSpotManager::Sources& HUDButtonSpotManager::Installed() {
  return ContextSlot<Sources>::Current();
}

void HUDButtonSpotManager::Install(Sources sources) {
  // Replaces the whole set: a member left unset in the new one goes back to its default, even if
  // the old set had filled it.
  Installed() = std::move(sources);
}

bool HUDButtonSpotManager::DailyGemsWantsToShow() {
  const Sources& s = Installed();
  // An installed function decides alone: its false is final and the daily pass's hook is not
  // asked.
  return s.dailyPassHasGemsToCollectToday ? s.dailyPassHasGemsToCollectToday() : DailyPassHooks::HasGemsToCollectToday();
}

bool HUDButtonSpotManager::AdButtonWantsToShow() {
  // Without a registered ad button the spot passes on to discovery, even when the ad manager's
  // criteria are met.
  return AdButtonObj() != nullptr && HUD_Button_Ad::WantsToShow();
}

bool HUDButtonSpotManager::DiscoveryButtonWantsToShow() {
  const Sources& s = Installed();
  return s.discoveryButtonWantsToShow && s.discoveryButtonWantsToShow();
}

platform::GameObject* HUDButtonSpotManager::DailyGemsButtonObj() {
  const Sources& s = Installed();
  return s.dailyPassButtonObj ? s.dailyPassButtonObj() : Component_NGUI_DailyPassHudButton::DailyPassButtonObj();
}

platform::GameObject* HUDButtonSpotManager::AdButtonObj() {
  return HUD_Button_Ad::AdButtonObj();
}

platform::GameObject* HUDButtonSpotManager::DiscoveryButtonObj() {
  const Sources& s = Installed();
  return s.discoveryButtonObj ? s.discoveryButtonObj() : nullptr;
}

HUDButtonSharedSpotIDs HUDButtonSpotManager::GetButtonThatShouldBeShowing() {
  // The order of the tests is the priority. With no gems to collect, a willing ad button and a new
  // discovery, the second test returns Ad and discovery is not even asked.
  if (DailyGemsWantsToShow()) return HUDButtonSharedSpotIDs::DailyGems;
  if (AdButtonWantsToShow()) return HUDButtonSharedSpotIDs::Ad;
  if (DiscoveryButtonWantsToShow()) return HUDButtonSharedSpotIDs::Discovery;
  return HUDButtonSharedSpotIDs::NONE;
}

bool HUDButtonSpotManager::ShouldShow(std::string_view id) {
  for (HUDButtonSharedSpotIDs spot :
       {HUDButtonSharedSpotIDs::DailyGems, HUDButtonSharedSpotIDs::Ad, HUDButtonSharedSpotIDs::Discovery})
    if (id == ToString(spot)) return ShouldShow(spot);
  // "NONE" ends here too: the loop leaves that spot out, although ToString yields the name.
  return false;
}

void HUDButtonSpotManager::UpdateButtonVisibility() {
  // Chosen once, before any object changes, so the three calls below agree and at most one of the
  // buttons is switched on.
  const HUDButtonSharedSpotIDs chosen = GetButtonThatShouldBeShowing();
  SetShown(DailyGemsButtonObj(), chosen == HUDButtonSharedSpotIDs::DailyGems);
  SetShown(AdButtonObj(), chosen == HUDButtonSharedSpotIDs::Ad);
  SetShown(DiscoveryButtonObj(), chosen == HUDButtonSharedSpotIDs::Discovery);
}

void HUDButtonSpotManager::HideAll() {
  SetShown(DailyGemsButtonObj(), false);
  SetShown(AdButtonObj(), false);
  SetShown(DiscoveryButtonObj(), false);
}

// ---------------------------------------------------------------------------------------------
// The ad button

platform::GameObject* HUD_Button_Ad::AdButtonObj() {
  HUD_Button_Ad* button = Instance();
  return button ? &button->gameObject() : nullptr;
}

bool HUD_Button_Ad::WantsToShow() {
  return AdManager::MeetsCriteriaForShowingAd();
}

void HUD_Button_Ad::Start() {
  SetTemplateForReward();
  RefreshButtonRewardIcon();
}

void HUD_Button_Ad::OnDestroy() {
  // Another ad button may have registered itself since; clearing only its own entry keeps that one
  // reachable.
  if (s_instance.Get() == this) s_instance.Reset();
}

int HUD_Button_Ad::RandomIndex(int count) const {
  if (count <= 0) return -1;
  const int index = randomIndex ? randomIndex(count) : 0;
  // A result outside the range falls back to the first entry: with a count of 3, 2 stays 2, while
  // 3 or -1 becomes 0. An empty list has already returned -1, which callers must test before
  // indexing.
  return index < 0 || index >= count ? 0 : index;
}

void HUD_Button_Ad::SetTemplateForReward() {
  const int index = RandomIndex(static_cast<int>(PossibleRewardTemplates.size()));
  if (index >= 0) m_templateForCurrentReward = PossibleRewardTemplates[static_cast<std::size_t>(index)];
}

void HUD_Button_Ad::RefreshButtonRewardIcon() {
  platform::GameObject* icon = m_drawnButtonIcon.Get();
  // Relies on SetTemplateForReward having run; while no template is picked, the icon keeps its
  // name and visibility.
  if (!icon || m_templateForCurrentReward.empty()) return;
  icon->SetName(m_templateForCurrentReward);
  icon->SetActive(true);
}

void HUD_Button_Ad::Event_Pressed() {
  UiAnalytics::SendUIEvent("HUD", "Ad");
  InnerMetrics::SetMostRecentAdDialog(QVDate::CurrentUnixTimeInS_Synced());
  const auto& definitions = MatchObjectDefinition::Definitions;
  std::shared_ptr<const MatchObjectDefinition> focal =
      definitions.ContainsKey(k_adFocalObject) ? definitions[k_adFocalObject] : nullptr;
  // The dialog can outlive the button, so its callbacks hold a handle and do nothing once the
  // button is gone.
  const platform::Handle<HUD_Button_Ad> self(this);
  PopupManager::Show(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
                         HudText("Script/Dialog_WatchAdConfirm_Title"), HudText("Script/Dialog_WatchAdConfirm_Body"),
                         HudText("Script/Button_WatchForEgg"), HudText("Script/Button_HideThis"),
                         [self] {
                           if (HUD_Button_Ad* button = self.Get()) button->Event_TriggerAd();
                         },
                         nullptr,
                         [self] {
                           if (HUD_Button_Ad* button = self.Get()) button->Event_DialogClosed();
                         },
                         false, true, std::move(focal), true),
                     PopupAdditionMode::STACK);
  HUDButtonSpotManager::UpdateButtonVisibility();
}

void HUD_Button_Ad::Event_TriggerAd() {
  // A fresh draw, independent of the icon; the ad manager has no video to play it with.
  const int index = RandomIndex(static_cast<int>(PossibleRewardTemplates.size()));
  platform::EngineLog::Log(
      "HUD_Button_Ad: no rewarded video to show" +
      (index >= 0 ? " for " + PossibleRewardTemplates[static_cast<std::size_t>(index)] : std::string()));
}

}  // namespace ashvale
