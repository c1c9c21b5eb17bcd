/*
 * Shows the earned star total in home areas and keeps it current. A change of the total refreshes
 * the tally at once with feedback, while a completed star quest only stores a due time in
 * _updateTime, which Update compares with the game clock. Loading a level cancels that pending
 * refresh and redraws the tally quietly. The paths meet in TryUpdateHomeStarTally, which decides
 * between hiding the tally and showing the number. A click opens a popup with the earned and the
 * possible stars.
 */
#include "game/HUD_StarQuestTotal.h"

#include <string>

#include "board/Tween.h"
#include "assets/PrefabNames.h"
#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SystemEventsDataModels.h"
#include "game/GamePlace.h"
#include "game/LevelDataManager.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// The search resumes behind the inserted value, so a value that contains the mark is not replaced
// again. The mark must not be empty: an empty one is found at every position and the loop would
// not end.
std::string ReplaceAll(std::string text, const std::string& mark, const std::string& value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace

void HUD_StarQuestTotal::Subscribe() {
  HUD_ContainerItem::Subscribe();
  GameRoot* game = Root.Get();
  if (!game) return;
  game->SystemEventManager().Subscribe(SystemEventType::TotalStarsChanged,
                                       Listener::Bind<&HUD_StarQuestTotal::OnTotalStarsChanged>(this));
  game->SystemEventManager().Subscribe(SystemEventType::StarQuestComplete,
                                       Listener::Bind<&HUD_StarQuestTotal::OnStarQuestComplete>(this));
}

void HUD_StarQuestTotal::Unsubscribe() {
  HUD_ContainerItem::Unsubscribe();
  GameRoot* game = Root.Get();
  if (!game) return;
  // The listener is bound again from the same method and object to name the one Subscribe added,
  // so the two lists have to stay in step.
  game->SystemEventManager().Unsubscribe(SystemEventType::TotalStarsChanged,
                                         Listener::Bind<&HUD_StarQuestTotal::OnTotalStarsChanged>(this));
  game->SystemEventManager().Unsubscribe(SystemEventType::StarQuestComplete,
                                         Listener::Bind<&HUD_StarQuestTotal::OnStarQuestComplete>(this));
}

void HUD_StarQuestTotal::OnLevelLoaded() {
  // A refresh still due from the level before would otherwise play its feedback in the new one.
  _updateTime = 0.0;
  TryUpdateHomeStarTally(false);
}

// The first counter rises before the place is checked and the second after it: a refresh with
// feedback in an away level, or with no stars earned, raises only m_feedbackRefreshes.
void HUD_StarQuestTotal::TryUpdateHomeStarTally(bool playFeedback) {
  if (playFeedback) ++m_feedbackRefreshes;
  platform::GameObject* tally = m_widgets.StarTally_Obj.Get();
  const std::int32_t earned = LevelDataManager::TotalStarsEarned();
  if (!GamePlace(Root.Get()).InAHomeArea() || earned == 0) {
    if (tally) tally->SetActive(false);
    return;
  }
  if (tally) tally->SetActive(true);
  if (platform::TextLabel* label = m_widgets.StarTally_Label.Get()) label->SetText(std::to_string(earned));
  if (!playFeedback) return;
  ++m_feedbackCount;
  if (Component_NGUI_UITransition* rays = m_widgets.StarTally_RaysTransitioner.Get()) rays->Show();
  if (tally) AudioManager::PlayAtGui(SoundClipId::SFX_HomeStarCountIncreased, *tally);
  if (platform::TextLabel* label = m_widgets.StarTally_Label.Get()) Tween::PunchScale(label->gameObject(), k_punchAnimationName);
}

void HUD_StarQuestTotal::OnTotalStarsChanged(SystemEvent /*event*/) {
  TryUpdateHomeStarTally(true);
}

void HUD_StarQuestTotal::OnStarQuestComplete(SystemEvent event) {
  const auto* payload = event.Data.As<SystemEventsDataModels::StarQuestComplete>();
  if (!payload) return;
  // At clock time 10 with a feedback delay of 2 the refresh is due at 13.5. There is one slot, so
  // a second completion before then replaces the time and both share a single refresh.
  _updateTime = engine().clock().time() + payload->feedbackDelay + k_refreshAfterFeedback;
}

void HUD_StarQuestTotal::Update() {
  if (_updateTime > 0.0 && engine().clock().time() >= _updateTime) {
    // Cleared before the refresh, so the feedback plays once and not on every later frame.
    _updateTime = 0.0;
    TryUpdateHomeStarTally(true);
  }
}

void HUD_StarQuestTotal::OnClick_StarQuestTotal() {
  UiAnalytics::SendUIEvent("HUD", "StarTally");
  std::string body = ScriptLocalization::Get("Script/Dialog_LevelStarsEarned_Body");
  body = ReplaceAll(std::move(body), "{0}", std::to_string(LevelDataManager::TotalStarsEarned()));
  body = ReplaceAll(std::move(body), "{1}", std::to_string(LevelDataManager::TotalStarsPossible()));
  // The goal star is shown when the object sheet has it.
  const auto* star = MatchObjectDefinition::Definitions.Find(PrefabNames::kPrefabName_Tutorial_GoalStar);
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(
          ScriptLocalization::Get("Script/Dialog_LevelStarsEarned_Title"), std::move(body),
          ScriptLocalization::Script::Button_Okay(), true, star ? *star : nullptr, true, nullptr, nullptr),
      PopupAdditionMode::STACK);
}

}  // namespace ashvale
