/*
 * Grants the rewards of a finished den competition and shows a thank-you dialog for them. Opening
 * the dialog is itself the claim: InitFromDefinition calls the static ClaimRewardsFromServer
 * before it sets any text, then builds the subtitles, analytics and claimed-object popups from the
 * list that returns. Rewards and claim flag share one save, and the server's notification is
 * consumed after it. Closing therefore only hides the dialog.
 */
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_EndOfCompetition.h"

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QVTaskExtensions.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/ui/EndOfEventOffers.h"
#include "game/GameBoardAnalytics.h"
#include "game/hud/HudText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/UITextHelper.h"

namespace ashvale {
namespace {

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

// The player's den name; empty without a den.
std::string DenName() {
  const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
  return den ? den->Name : std::string();
}

}  // namespace

// Grants from the results already held by the definition and returns the reward names. The claim
// flag is written but not read here, so the caller must open the dialog only for an unclaimed
// event. Without results the list is empty, yet the flag is still set and saved.
std::vector<std::string> Component_NGUI_ModalLiveEvent_EndOfCompetition::ClaimRewardsFromServer(
    const Event_EndOfCompetitionPopupDefinition& definition) {
  std::vector<std::string> rewards;
  if (definition.Results) {
    // Score rewards come first, then rank rewards, with repeats kept: A, B and then A gives three
    // rewards. The analytics number them in this order.
    rewards = definition.Results->Results.ScoreRewards;
    rewards.insert(rewards.end(), definition.Results->Results.RankRewards.begin(),
                   definition.Results->Results.RankRewards.end());
  }
  const std::optional<std::string>& eventId = definition.EventSave.m_eventId;
  std::vector<SaveData_DrawnObject> carriedHome;
  if (!rewards.empty()) {
    std::vector<SaveData_DrawnObject> objects = EndOfEventOffers::MakeObjects(rewards, eventId.value_or(""));
    const auto& drop = EndOfEventOffers::GetServices().dropLootOrb;
    // An orb is dropped only in the home area and with a drop service set; otherwise the objects
    // go to SaveGrant below. An empty object list is not dropped, so it logs no error.
    if (EndOfEventOffers::InHomeArea() && drop) {
      if (!objects.empty() && !drop(objects, LootOrbSourceID::EventReward))
        platform::EngineLog::LogError("[EndOfEvent] The competition's reward orb could not be made");
    } else {
      carriedHome = std::move(objects);
    }
  }
  // The claim flag with the rewards, in one save set: a restart neither grants them again nor loses them.
  if (SaveData_Event* record = EndOfEventOffers::LiveRecord(eventId))
    record->m_hasUserClaimedEndOfCompetitionNotification = true;
  // Runs with an empty list too, since the claim flag needs saving even when nothing was won or
  // the orb was already dropped.
  EndOfEventOffers::SaveGrant(std::move(carriedHome), LootOrbSourceID::EventReward);
  platform::EngineLog::Log("[EndOfEvent] Competition of " + eventId.value_or("") +
                           " claimed: " + std::to_string(rewards.size()) + " rewards");
  // Comes after the save, so the server's notice is not used up before the rewards are recorded.
  // The call is not awaited and the dialog does not depend on its outcome.
  if (definition.Results && ServiceLocator::Instance().HasService<ISocialModuleFriendService>())
    QVTaskExtensions::DoNotAwait(
        QVServices::GetFriendService().ConsumeNotifications(std::vector<std::string>{definition.Results->RequestKey}));
  return rewards;
}

void Component_NGUI_ModalLiveEvent_EndOfCompetition::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto competition = std::dynamic_pointer_cast<Event_EndOfCompetitionPopupDefinition>(definition);
  if (!competition) {
    platform::EngineLog::LogWarning("[EndOfEvent] The competition's end was opened without its definition");
    if (IsShowing()) Hide();
    return;
  }
  // Only a definition of the right type gets this far, so a wrong one hides the dialog without
  // claiming anything.
  const std::vector<std::string> rewards = ClaimRewardsFromServer(*competition);
  const SaveData_Event& save = competition->EventSave;
  // The image may arrive after the dialog has gone, so the callback holds a handle and checks it.
  // A failed download leaves the texture as it was.
  platform::Handle<platform::UITexture> teaser = _imageTeaser;
  QVEventManager::GetImage(
      save.m_eventTeaserUrl.value_or(""),
      [teaser](ImageDownloader::Texture texture) {
        if (platform::UITexture* image = teaser.Get()) image->SetMainTexture(std::move(texture));
      },
      [](const std::string&) {});
  const std::string name = save.m_eventLocalizedName.value_or("");
  // A missing level id does not equal the home level, so such an event gets the general title.
  if (save.m_eventLevelId == std::optional<std::string>(QVEventManager::kHomeLevelId))
    SetText(_textEventName, HudText("Script/CampEventPrefix") + " " + name);
  else
    SetText(_textEventName, TextFormat::Format(HudText("Script/Event_Title"), name));
  if (!rewards.empty()) {
    SetText(_textBigSubtitle,
            TextFormat::Format(HudText("Script/Den_Event_Thanks_Popup_Subtitle1_Rewards"), DenName(), rewards.size()));
    SetText(_textSmallSubtitle, HudText("Dialogs/Den_Event_Thanks_Popup_Subtitle2_Rewards"));
    for (std::size_t i = 0; i < rewards.size(); ++i) {
      const std::string& reward = rewards[i];
      // Positions count from 1, so three rewards are sent as 1, 2 and 3. A name without an item
      // definition is still reported, with a null item.
      const std::optional<AnalyticsItemDefinition> item = GameBoardAnalytics::ItemNamed(reward);
      QVAnalyticsHelper::SendEventRewardEvent(
          save.m_eventId.value_or(""), std::to_string(i + 1), item ? &*item : nullptr,
          QVEventManager::GetCurrentLevelPlayedDuration(save.m_eventLevelId.value_or("")), "den", 1);
      std::shared_ptr<MatchObjectDefinition> object;
      // The reward has already been granted and reported; only its popup is skipped when it has no
      // definition.
      if (!MatchObjectDefinition::Definitions.TryGetValue(reward, object) || !object) continue;
      // The claimed-object dialog is the season pass's; without its template the reward is only logged.
      if (!engine().HasTemplate(CampObjectClaimedDefinition::kTemplateName)) {
        platform::EngineLog::Log("[EndOfEvent] Competition reward claimed: " + reward);
        continue;
      }
      // One queued dialog per list entry with a count of 1, so a repeated reward shows twice. An
      // object without rarity gets an empty rarity name and white text.
      PopupManager::Show(
          std::make_shared<CampObjectClaimedDefinition>(
              object->Name(), object->Rarity ? HudText(object->Rarity->m_locKey_Name) : std::string(),
              object->Rarity ? object->Rarity->TextColor : platform::Color::White(),
              UITextHelper::ConvertColorCodesFromNguiToUgui(object->DescriptionShort_Base()), 1, reward, false),
          PopupAdditionMode::ENQUEUE);
    }
  } else {
    SetText(_textBigSubtitle, HudText("Dialogs/Den_Event_Thanks_Popup_Subtitle1_NoRewards"));
    SetText(_textSmallSubtitle, HudText("Dialogs/Den_Event_Thanks_Popup_Subtitle2_NoRewards"));
  }
  // The rank is reported with or without rewards, but needs the server's results.
  if (competition->Results)
    QVAnalyticsHelper::SendEventLeaderboard(competition->Results->Results.EventId, "end",
                                            competition->Results->Results.Rank, 0);
}

void Component_NGUI_ModalLiveEvent_EndOfCompetition::OnCloseClicked() {
  if (IsShowing()) Hide();
}

}  // namespace ashvale
