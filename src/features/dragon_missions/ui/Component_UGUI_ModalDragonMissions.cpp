/*
 * Shows one world's missions as a list of cards and turns taps on them into calls on the missions
 * manager. Show stores the world and the close callback, subscribes to the tip event and renders;
 * Render rebuilds the cards from the manager's data and may start a mastery celebration. Callbacks
 * given to cards, tweens and other screens hold a handle to the hub, or copies of what they need,
 * because they can run after it is gone. Hide destroys the hub and runs the close callback once;
 * OnDestroy then drops the subscription and the notice's tweens. A full mission queue instead
 * brings up a timed notice with the running missions' cards.
 */
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "features/dragon_missions/ui/ModalDragonMissions_ActiveMissionCard.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;
using Hub = Component_UGUI_ModalDragonMissions;

// Null both for an object that is gone and for one without a RectTransform, so callers test a
// single result.
platform::RectTransform* RectOf(const platform::Handle<platform::GameObject>& object) {
  platform::GameObject* shown = object.Get();
  return shown ? shown->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// Asked for anew at each use and not kept; the result can be null, which the callers check.
DragonMissionsManager* Hub::Manager() {
  return DragonMissionsBeacon::Services().manager();
}

// The list must be initialised before Render adds cards to it, and the subscription must stand
// before Render, which may show the tip whose end the hub listens for.
void Hub::Show(const std::string& worldId, std::function<void()> closeCallback) {
  _worldId = worldId;
  _closeCallback = std::move(closeCallback);
  gameObject().SetName(k_objectName);
  // The check lets Show run again on the same hub without initialising the list twice.
  if (QVScrollView* list = MissionsScrollView.Get(); list && !list->IsInitialized())
    list->Initialize(MissionCardPrefab);
  DragonMissionsManager* manager = Manager();
  // An unknown world gives null here, and the list then stays empty. With an empty id or no
  // manager the earlier selection is kept.
  if (!worldId.empty() && manager) _selectedWorld = manager->GetWorldById(worldId);
  Subscribe();
  Render();
  platform::EngineLog::Log("DragonMissions: the hub of " + worldId + " shows " + std::to_string(_missionCards.size()) +
                           " missions");
}

// The cards have to be rebuilt before the celebration is tried, since that walks _missionCards.
// Without a selected world the label and the badge fraction keep their old text.
void Hub::Render() {
  DragonMissionsManager* manager = Manager();
  if (_selectedWorld && manager) {
    UIUtils::SafeSetText(WorldLabel, DragonMissionsBeacon::Services().localise(_selectedWorld->NameLocKey));
    UIUtils::SafeSetLiteralText(BadgeFraction,
                                std::to_string(manager->GetEarnedMasteryBadgesForWorld(_selectedWorld->WorldId)) + "/" +
                                    std::to_string(manager->GetMaximumBadgesForWorld(_selectedWorld->WorldId)));
  }
  UIUtils::SafeSetState(StateSwitchRef, "Missions");
  RenderMissionsList(_selectedWorld);
  RenderFTUEState();
  RenderEnvironmentBackground();
  TryPlayMasteryAchievedAnimation();
}

// Clears the old cards before it looks at the world, so a null world or a missing manager leaves
// an empty list and not a stale one.
void Hub::RenderMissionsList(const DragonMissionWorld* world) {
  QVScrollView* list = MissionsScrollView.Get();
  if (!list) return;
  list->Clear();
  _missionCards.clear();
  DragonMissionsManager* manager = Manager();
  if (!world || !manager) return;
  const platform::Handle<Hub> self(this);
  for (const std::string& missionId : world->Missions) {
    const DragonMission* mission = manager->GetMissionById(missionId);
    // A mission id the manager does not know, or a mission without level configurations, gets no
    // card.
    if (!mission || mission->InstanceConfigs.empty()) continue;
    auto card = std::make_shared<ModalDragonMissions_MissionCardData>();
    card->Init(
        missionId,
        [self](const std::string& id) {
          if (Hub* hub = self.Get()) hub->OnMissionSelected(id);
        },
        nullptr, nullptr,
        [self](const std::string& id) {
          if (Hub* hub = self.Get()) hub->TrySkipMission(id);
        },
        [self](const std::string& id) {
          if (Hub* hub = self.Get()) hub->TryClaimMission(id);
        });
    _missionCards.push_back(std::move(card));
  }
  // Sorted before the cards are handed over, because the list receives them in the order of
  // _missionCards.
  SortMasteredMissionCards();
  for (const auto& card : _missionCards) list->AddElement(card);
}

// A mastered mission whose celebration is still to play keeps its place, so the player sees it
// there first; it moves on a later render. With A, B, C, D where B and D are mastered and
// celebrated, D is moved first (no change), then B, which gives A, C, D, B: the moved cards end up
// in reverse order.
void Hub::SortMasteredMissionCards() {
  DragonMissionsManager* manager = Manager();
  if (!manager || _missionCards.empty()) return;
  // From the last card to the first: each mastered card whose celebration has played goes to the end.
  for (std::size_t i = _missionCards.size(); i-- > 0;) {
    const std::string& id = _missionCards[i]->MissionId;
    if (!manager->HasMasteredMission(id) ||
        !manager->GetOrCreateMissionProgression(id).HasPlayedMasteryAchievedAnimation)
      continue;
    // Holds the card while its entry is erased. Erasing at i shifts just the entries behind it,
    // which this backward walk has already passed, so no card is skipped or moved twice.
    std::shared_ptr<ModalDragonMissions_MissionCardData> card = _missionCards[i];
    _missionCards.erase(_missionCards.begin() + static_cast<std::ptrdiff_t>(i));
    _missionCards.push_back(std::move(card));
  }
}

// The step is not completed here but in OnTomeTipFinishedShowing, when the tip has ended.
void Hub::RenderFTUEState() {
  const DragonMissionsManager* manager = Manager();
  if (manager && manager->IsFTUEStepActive(FTUE::SelectMission))
    DragonMissionsBeacon::Services().showTip(GameTipTypeID::Tip_DragonMissions_WorldMap_SelectMission);
}

void Hub::RenderEnvironmentBackground() {
  DragonMissionsEnvironmentBackground* background = EnvironmentBackground.Get();
  DragonMissionsManager* manager = Manager();
  if (background && manager) background->Render(manager->GetEnvironmentConfigFromWorldId(_worldId));
}

// Starts at most one celebration per render, for the first card that is mastered and not yet
// celebrated; others wait for a later render.
void Hub::TryPlayMasteryAchievedAnimation() {
  DragonMissionsManager* manager = Manager();
  if (!manager || !MissionsScrollView.Get()) return;
  for (const auto& card : _missionCards) {
    if (!manager->HasMasteredMission(card->MissionId)) continue;
    if (manager->GetOrCreateMissionProgression(card->MissionId).HasPlayedMasteryAchievedAnimation) continue;
    StartRoutine(PlayMasteryAchievedAnimation(card));
    return;
  }
}

// The card is taken by value so that the routine shares its ownership: a new render may clear
// _missionCards while this one is waiting.
platform::Routine Hub::PlayMasteryAchievedAnimation(std::shared_ptr<ModalDragonMissions_MissionCardData> card) {
  // The list lays its elements out after the frame's updates: the card is looked for from the next
  // frame on.
  ModalDragonMissions_MissionCard* shown = nullptr;
  // Bounded wait: if the card does not appear within these frames, the routine ends without
  // setting the played flag, and a later render tries again.
  for (int frame = 0; frame < k_celebrationWaitFrames && !shown; ++frame) {
    co_await platform::WaitForSeconds{0.0f};
    // Fetched again after each wait, as the list may have gone in the meantime.
    QVScrollView* list = MissionsScrollView.Get();
    if (!list) co_return;
    if (frame == 0) list->GoToElement(card, 0.0f);
    for (QVScrollViewElement* element : list->GetVisibleElements()) {
      // Elements are matched by their data. A visible element may have no data, hence the checks
      // before the comparison.
      if (!element || !element->Data() || !element->Data()->Equals(*card)) continue;
      shown = dynamic_cast<ModalDragonMissions_MissionCard*>(element);
      break;
    }
  }
  DragonMissionsManager* manager = Manager();
  if (!shown || !manager) co_return;
  // The whole hub ignores input while the animation plays; the callback below turns it on again,
  // provided the hub still exists.
  UIUtils::SafeSetInteractable(CanvasGroup, false);
  ServicesOf(UIServices).playSound(SoundClipId::SFX_MasterDragonMission);
  const platform::Handle<Hub> self(this);
  shown->PlayMasteryAchievedAnimation([self] {
    if (Hub* hub = self.Get()) UIUtils::SafeSetInteractable(hub->CanvasGroup, true);
  });
  // Recorded and saved when the animation starts, not when it ends, so closing the hub halfway
  // does not make it play again. From then on SortMasteredMissionCards moves this card to the end.
  manager->GetOrCreateMissionProgression(card->MissionId).HasPlayedMasteryAchievedAnimation = true;
  manager->Save();
  platform::EngineLog::Log("DragonMissions: the mastery of " + card->MissionId + " is celebrated in the hub");
}

// The flag makes the destruction and the close callback happen once, however many paths lead here.
// OnMissionSelected goes on using the hub's members after this call, so it relies on the object
// outliving Destroy for the rest of that handler.
void Hub::Hide() {
  if (_hidden) return;
  _hidden = true;
  engine().Destroy(&gameObject());
  // The callback is moved into a local first, so it runs from storage that does not belong to the
  // hub.
  if (std::function<void()> onClosed = std::move(_closeCallback)) onClosed();
}

void Hub::BT_OnCloseButtonClicked() {
  ServicesOf(UIServices).playSoundBundle(SoundBundleId::SFX_Bundle_PageFlipSound);
  Hide();
}

// m_events doubles as the subscribed mark: a repeated Show does not add a second listener, while a
// Show that found no bus leaves it null and the next one tries again.
void Hub::Subscribe() {
  if (m_events) return;
  DragonMissionsManager* manager = Manager();
  m_events = manager ? manager->EventBus() : nullptr;
  if (m_events)
    m_events->Subscribe(SystemEventType::TomeTipFinishedShowing, Listener::Bind<&Hub::OnTomeTipFinishedShowing>(this));
}

void Hub::Unsubscribe() {
  DragonMissionsManager* manager = Manager();
  SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr;
  // The kept pointer is just compared, never followed: if the manager or its bus has gone or been
  // replaced, there is nothing to unsubscribe from and the old address is not touched.
  if (events && events == m_events)
    events->Unsubscribe(SystemEventType::TomeTipFinishedShowing, Listener::Bind<&Hub::OnTomeTipFinishedShowing>(this));
  m_events = nullptr;
}

void Hub::OnDestroy() {
  _selectedWorld = nullptr;
  Unsubscribe();
  CancelPopupTweens();
}

// The event's content is not looked at: a tip that finishes while the hub listens completes the
// SelectMission step.
void Hub::OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent) {
  if (DragonMissionsManager* manager = Manager()) manager->MarkFTUEStateComplete(FTUE::SelectMission);
}

// The checks run from tutorial to known mission, energy and free queue place. The hub stays open
// when one of them stops the start and hides only when the prep screen is about to open.
void Hub::OnMissionSelected(const std::string& missionId) {
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (ui.anyTutorialShowing()) return;
  DragonMissionsManager* manager = Manager();
  const DragonMission* mission = manager ? manager->GetMissionById(missionId) : nullptr;
  if (!mission) return;
  // Energy is compared here, not spent. Exactly the cost is enough: with a cost of 5, an amount of
  // 5 goes on and 4 opens the refill offer.
  if (Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy) < mission->EnergyCost) {
    platform::EngineLog::Log("DragonMissions: too little energy for " + missionId + "; the refill offer opens");
    // The services are captured by value, so the spend can be reported even if the hub has gone by
    // then.
    ui.showEnergyRefill([services = UIServices](std::int32_t gems) { ServicesOf(services).sendRefillSpend(gems); });
    return;
  }
  if (manager->AtMaxActiveMissions()) {
    platform::EngineLog::Log("DragonMissions: the mission queue is full; " + missionId + " waits");
    PlayMaxActiveMissionsPopupTween();
    return;
  }
  Hide();
  // Hide does nothing on a second call but does not stop this method, so this flag is what keeps a
  // second tap from opening the prep screen twice.
  if (_isMissionPrepOpen) return;
  _isMissionPrepOpen = true;
  const platform::Handle<Hub> self(this);
  ui.openPrep(missionId, [self] {
    if (Hub* hub = self.Get()) hub->_isMissionPrepOpen = false;
  });
}

// Fades the notice in, keeps it for its time and fades it out, while the first container of
// running missions slides in beside it.
void Hub::PlayMaxActiveMissionsPopupTween() {
  platform::CanvasGroup* group = MaxActiveMissionsPopupContainerCG.Get();
  if (!group) return;
  // A tap during an earlier notice starts it afresh; otherwise the old fade-out would hide the new
  // one.
  CancelPopupTweens();
  UIUtils::SafeSetActive(MaxActiveMissionsPopupContainer, true);
  UIUtils::SafeSetText(MaxActiveMissionsPopupText,
                       DragonMissionsBeacon::Services().localise("Dialogs/DragonMissions_Mission_FullQueue"));
  const platform::Handle<platform::CanvasGroup> cg(group);
  const auto setAlpha = [cg](float alpha) { UIUtils::SafeSetAlpha(cg, alpha); };
  group->SetAlpha(0.0f);
  _tweenPopupOpen =
      platform::Tweening::Value(group->gameObject(), 0.0f, 1.0f, k_tweenSeconds, platform::Ease::Linear, setAlpha);
  // The delayed fade-out: a wait of the notice's time, then the fade and the hiding.
  const platform::Handle<Hub> self(this);
  // This tween changes nothing and serves as a timer; its completion starts the real fade.
  _tweenfadeOutActiveMissions = platform::Tweening::Value(
      group->gameObject(), 0.0f, 1.0f, PopupRemainTimeSeconds + k_fadeOutDelayExtraSeconds, platform::Ease::Linear,
      [](float) {},
      [self, setAlpha] {
        Hub* hub = self.Get();
        platform::CanvasGroup* live = hub ? hub->MaxActiveMissionsPopupContainerCG.Get() : nullptr;
        if (!live) return;
        // The fade takes over the member that held the wait, so CancelPopupTweens stops whichever
        // of the two is under way.
        hub->_tweenfadeOutActiveMissions = platform::Tweening::Value(
            live->gameObject(), 1.0f, 0.0f, k_tweenSeconds, platform::Ease::Linear, setAlpha, [self] {
              if (Hub* shown = self.Get()) UIUtils::SafeSetActive(shown->MaxActiveMissionsPopupContainer, false);
            });
      });
  UIUtils::SafeSetActive(ActiveMissionsContainers, true);
  if (platform::RectTransform* first =
          ActiveMissionsContainers.empty() ? nullptr : RectOf(ActiveMissionsContainers[0])) {
    // Put at the off-screen x first, so the slide starts from there wherever an earlier one left
    // the container; y is kept.
    first->SetAnchoredPosition({ActiveMissionsContainerOffScreenX, first->anchoredPosition().y});
    platform::Tweening::MoveAnchored(*first, {ActiveMissionsContainerOnScreenX, first->anchoredPosition().y, 0.0f},
                                     k_tweenSeconds, platform::Ease::OutBack);
  }
  SetActiveMissionCards();
}

// Resetting after the cancel makes further calls harmless, for instance from OnDestroy after a
// dismissal.
void Hub::CancelPopupTweens() {
  if (_tweenPopupOpen) platform::Tweening::Cancel(*_tweenPopupOpen);
  if (_tweenfadeOutActiveMissions) platform::Tweening::Cancel(*_tweenfadeOutActiveMissions);
  _tweenPopupOpen.reset();
  _tweenfadeOutActiveMissions.reset();
}

// The notice goes at once, while the running missions' cards slide out before they are switched
// off.
void Hub::BT_OnMaxActiveMissionsPopupDismissed() {
  UIUtils::SafeSetActive(MaxActiveMissionsPopupContainer, false);
  CancelPopupTweens();
  platform::RectTransform* first = ActiveMissionsContainers.empty() ? nullptr : RectOf(ActiveMissionsContainers[0]);
  // With nothing to slide there is no movement to wait for, so the containers are switched off
  // directly.
  if (!first) {
    UIUtils::SafeSetActive(ActiveMissionsContainers, false);
    return;
  }
  platform::Tweening::MoveAnchored(*first, {ActiveMissionsContainerOffScreenX, first->anchoredPosition().y, 0.0f},
                                   k_tweenSeconds, platform::Ease::InBack);
  const platform::Handle<Hub> self(this);
  // A timer as long as the slide: the containers are switched off when the movement is over, not
  // during it.
  platform::Tweening::Value(
      first->gameObject(), 0.0f, 1.0f, k_tweenSeconds, platform::Ease::Linear, [](float) {},
      [self] {
        if (Hub* hub = self.Get()) UIUtils::SafeSetActive(hub->ActiveMissionsContainers, false);
      });
}

// Fills the card places by index and clears the rest with null: with two missions running and
// three places, the first two get an instance and the third gets none.
void Hub::SetActiveMissionCards() {
  DragonMissionsManager* manager = Manager();
  if (!manager) return;
  // The cards are given addresses inside the manager's own vector. Adding or removing a mission
  // can invalidate them, so the cards need setting again after such a change.
  const std::vector<SaveData_DragonMissionInstance>& running = manager->GetActiveMissions();
  const platform::Handle<Hub> self(this);
  for (std::size_t i = 0; i < ActiveMissions.size(); ++i) {
    ModalDragonMissions_ActiveMissionCard* card = ActiveMissions[i].Get();
    if (!card) continue;
    card->Init(
        i < running.size() ? &running[i] : nullptr,
        [self](SaveData_DragonMissionInstance* instance) {
          if (Hub* hub = self.Get()) hub->OnClaimMissionFromActiveMissionCards(instance);
        },
        [self](SaveData_DragonMissionInstance* instance) {
          if (Hub* hub = self.Get()) hub->onSkipMissionFromActiveMissionCards(instance);
        });
  }
}

void Hub::OnClaimMissionFromActiveMissionCards(SaveData_DragonMissionInstance* instance) {
  DragonMissionsManager* manager = Manager();
  if (!manager || !instance) return;
  const DragonMission* mission = manager->GetMissionById(instance->MissionId.value_or(""));
  // The mission's own world can differ from the one shown, and it is the one reopened after the
  // claim. It is copied before Hide because the callback runs when this hub is gone.
  const std::string worldId = mission ? mission->WorldId : _worldId;
  Hide();
  manager->TryClaimDragonMission(instance,
                                 [worldId, services = UIServices] { ServicesOf(services).openHub(worldId, nullptr); });
}

// The hub stays open, and on success the cards are set again to show the changed instance. No
// dialog is passed, so the manager queues a refusal notice.
void Hub::onSkipMissionFromActiveMissionCards(SaveData_DragonMissionInstance* instance) {
  DragonMissionsManager* manager = Manager();
  if (!manager || !instance) return;
  const platform::Handle<Hub> self(this);
  manager->TrySkipMissionTimer(instance, [self] {
    if (Hub* hub = self.Get()) hub->SetActiveMissionCards();
  });
}

void Hub::TrySkipMission(const std::string& missionId) {
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = manager ? manager->GetActiveMission(missionId) : nullptr;
  if (!instance) return;
  // Left empty when the hub has no dialog of its own; the manager then queues the refusal instead
  // of showing it here.
  DragonMissionsManager::ShowInDialog inHub;
  if (ModalGeneric1Button.Get()) {
    inHub = [dialog = ModalGeneric1Button](const std::string& title, const std::string& body) {
      Component_UGUI_ModalDialog1ButtonPlain* shown = dialog.Get();
      // The dialog is looked up when the manager calls, since it may have gone since the capture.
      if (!shown) return;
      shown->InitFromDefinition(ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI(title, body));
      shown->Show();
    };
  }
  manager->TrySkipMissionTimer(instance, nullptr, inHub);
}

void Hub::TryClaimMission(const std::string& missionId) {
  if (missionId.empty()) return;
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = manager ? manager->GetActiveMission(missionId) : nullptr;
  // Claims wait for the full duration: with one second left nothing happens and the hub stays
  // open.
  if (!instance || manager->GetSecondsRemaining(instance) > 0) return;
  Hide();
  // The instance belongs to the manager's record, so it does not go with the hub. With a null
  // callback nothing here reopens the hub, unlike a claim from the running missions' cards.
  manager->TryClaimDragonMission(instance, nullptr);
}

// Registers the templates of the nested pieces too, because the builder below instantiates them by
// name whenever a hub is made. The hub's own template is registered once per engine.
void Hub::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  ModalDragonMissions_MissionCard::RegisterTemplate(engine, ui);
  ModalDragonMissions_ActiveMissionCard::RegisterTemplate(engine, ui);
  DragonMissionsEnvironmentBackground::RegisterTemplates(engine);
  PlainDialogTemplates::Register(engine);
  if (engine.HasTemplate(k_templateName)) return;
  // The builder keeps a reference to the engine, which therefore has to outlive the template, and
  // its own copy of the services.
  engine.RegisterTemplate(k_templateName, [&engine, ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* hub = root.AddComponent<Hub>();
    hub->UIServices = ui;
    hub->CanvasGroup = root.AddComponent<platform::CanvasGroup>();
    platform::GameObject* background =
        engine.InstantiateTemplate(DragonMissionsEnvironmentBackground::k_templateName, &root.transform());
    hub->EnvironmentBackground = background->GetComponent<DragonMissionsEnvironmentBackground>();
    // The state name must be the same here, in the lookup below, which is dereferenced unchecked,
    // and in Render, which selects it.
    StateSwitch* states = StateLooks(root, "StateSwitch", {"Missions"}, {0.0f, 0.0f}, {1080.0f, 1920.0f});
    hub->StateSwitchRef = states;
    platform::GameObject& missions = *LookOf(*states, "Missions");
    hub->WorldLabel = Label(missions, "WorldLabel", {0.0f, 860.0f}, {600.0f, 60.0f});
    hub->BadgeFraction = Label(missions, "BadgeFraction", {380.0f, 860.0f}, {160.0f, 60.0f});
    ButtonOn<&Hub::BT_OnCloseButtonClicked>(missions, "BT_Close", {470.0f, 860.0f}, {90.0f, 90.0f}, hub,
                                            "UI_Button_Close");

    // The column of cards: a vertical list grown from the top by its layout.
    platform::GameObject& view = Part(missions, "MissionsScrollView", {0.0f, -60.0f}, {1000.0f, 1560.0f});
    view.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    platform::GameObject* content = engine.CreateGameObject("Content", &view.transform());
    auto* contentRect = content->AddComponent<platform::RectTransform>();
    // Anchored along the view's top edge with the pivot at the top, so the content takes the
    // view's width and grows downwards as cards are added.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, 0.0f});
    content->AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* column = content->AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 24.0f;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    auto* list = view.AddComponent<QVScrollView>();
    list->content = contentRect;
    list->BufferElements = 1;
    hub->MissionsScrollView = list;
    // Show passes this name to the list's Initialize, so it has to be set before the hub is shown.
    hub->MissionCardPrefab = ModalDragonMissions_MissionCard::k_templateName;

    // The running missions' cards, slid in from the left with the full-queue notice.
    platform::GameObject& actives =
        Part(root, "ActiveMissionsContainer", {hub->ActiveMissionsContainerOffScreenX, 500.0f}, {320.0f, 520.0f});
    // The order matters: place i shows the i-th running mission. The cards stand 170 apart around
    // the middle, at y 170, 0 and -170.
    for (int i = 0; i < 3; ++i) {
      platform::GameObject* card =
          engine.InstantiateTemplate(ModalDragonMissions_ActiveMissionCard::k_templateName, &actives.transform());
      card->SetName("ActiveMission" + std::to_string(i));
      if (auto* rect = card->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({0.0f, 170.0f - 170.0f * static_cast<float>(i)});
      hub->ActiveMissions.emplace_back(card->GetComponent<ModalDragonMissions_ActiveMissionCard>());
    }
    // Inactive until PlayMaxActiveMissionsPopupTween switches it on; the notice below starts the
    // same way.
    actives.SetActive(false);
    hub->ActiveMissionsContainers.emplace_back(&actives);
    platform::GameObject& popup = Part(root, "MaxActiveMissionsPopupContainer", {0.0f, 0.0f}, {700.0f, 240.0f});
    hub->MaxActiveMissionsPopupContainerCG = popup.AddComponent<platform::CanvasGroup>();
    Picture(popup, "Background", {0.0f, 0.0f}, {700.0f, 240.0f}, "DM_Popup_Background");
    hub->MaxActiveMissionsPopupText = Label(popup, "MaxActiveMissionsPopupText", {0.0f, 30.0f}, {640.0f, 120.0f});
    ButtonOn<&Hub::BT_OnMaxActiveMissionsPopupDismissed>(popup, "BT_Dismiss", {0.0f, -80.0f}, {240.0f, 70.0f}, hub);
    popup.SetActive(false);
    hub->MaxActiveMissionsPopupContainer = &popup;
    platform::GameObject* message =
        engine.InstantiateTemplate(ModalDialog1ButtonDefinition_UGUI::kPrefabName, &root.transform());
    // Hidden until TrySkipMission's callback fills it in and shows it.
    message->SetActive(false);
    hub->ModalGeneric1Button = message->GetComponent<Component_UGUI_ModalDialog1ButtonPlain>();
  });
}

}  // namespace ashvale
