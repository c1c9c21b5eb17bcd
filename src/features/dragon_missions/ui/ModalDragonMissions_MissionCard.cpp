/*
 * Shows one mission as a card: reward, required attributes, duration, costs, mastery meter and a
 * status look that follows the running timer. Render looks the mission up by the id in the card's
 * data, keeps the manager's pointers and redraws the parts; Update then asks for the running
 * mission again to move the countdown and status. Taps reach the BT_ methods, which call the
 * callbacks stored in the data. RegisterTemplate builds the object tree, and its look names have
 * to match the strings the render methods pass.
 */
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Timer.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapManager.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MasteryMeter.h"
#include "game/creatures/DragonBreed.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeView.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;

// The logger is created on first use and then shared by the cards.
Logger& CardLog() {
  static Logger& logger = Logger::Factory::Create("ModalDragonMissions_MissionCard");
  return logger;
}

std::string Localise(const std::string& term) {
  return DragonMissionsBeacon::Services().localise(term);
}

// Text without the token comes back unchanged, and a second occurrence stays as it is. "A {Breed}
// egg" with "Fire" gives "A Fire egg".
std::string ReplaceFirst(std::string text, const std::string& token, const std::string& with) {
  if (const std::size_t at = text.find(token); at != std::string::npos) text.replace(at, token.size(), with);
  return text;
}

// Null for an empty name and for an unknown prefab alike. The returned copy of the shared pointer
// keeps the definition alive while the caller draws from it.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& prefab) {
  if (prefab.empty()) return nullptr;
  const auto* found = MatchObjectDefinition::Definitions.Find(prefab);
  return found ? *found : nullptr;
}

// The first attribute of the egg's breed; Unset without one.
DragonMissionDragonAttribute FirstBreedAttribute(const MatchObjectDefinition& definition) {
  const auto& breeds = DragonBreedTable::ChainIdToBreed;
  // Unset covers three misses: no table, no breed for the egg's chain key, and a breed without
  // attributes, where front() would be undefined.
  if (!breeds) return DragonMissionDragonAttribute::Unset;
  const auto breed = breeds->find(definition.m_locKey_Chain);
  if (breed == breeds->end() || breed->second.attributes.empty()) return DragonMissionDragonAttribute::Unset;
  return breed->second.attributes.front();
}

}  // namespace

// --- Data

void ModalDragonMissions_MissionCardData::Init(std::string missionId, MissionAction onOpen,
                                               std::function<void()> onStart, std::function<void()> onStartDisabled,
                                               MissionAction onSkip, MissionAction onClaim) {
  // Callbacks may be left empty, as the BT_ methods test them before calling. An empty onOpen also
  // changes what the select button does.
  MissionId = std::move(missionId);
  OnOpenMissionCallback = std::move(onOpen);
  OnStartMissionCallback = std::move(onStart);
  OnStartMissionDisabledCallback = std::move(onStartDisabled);
  OnSkipMissionCallback = std::move(onSkip);
  OnClaimMissionCallback = std::move(onClaim);
}

bool ModalDragonMissions_MissionCardData::Equals(const QVScrollViewElementData& other) const {
  // Two elements are equal when they carry the same mission id; callbacks and flags do not count.
  // Data of another type gives a null cast and so compares unequal.
  const auto* card = dynamic_cast<const ModalDragonMissions_MissionCardData*>(&other);
  return card && card->MissionId == MissionId;
}

// --- Card

DragonMissionsManager* ModalDragonMissions_MissionCard::Manager() {
  // The manager callback is called untested, so it has to be set before a card renders. Its result
  // may still be null, which Render checks before it calls its helpers.
  return DragonMissionsBeacon::Services().manager();
}

ModalDragonMissions_MissionCardData* ModalDragonMissions_MissionCard::CardData() const {
  return _data.get();
}

void ModalDragonMissions_MissionCard::Awake() {
  QVScrollViewElement::Awake();
  // The countdown in Update depends on these ticks.
  SetTicks(platform::Ticks::Update);
}

void ModalDragonMissions_MissionCard::Render() {
  _data = std::dynamic_pointer_cast<ModalDragonMissions_MissionCardData>(Data());
  // Cleared before the first return, so a card given an unknown mission keeps no pointer to the
  // previous one. While _mission is null, Update does nothing.
  _mission = nullptr;
  _activeMission = nullptr;
  _currentConfig = nullptr;
  DragonMissionsManager* manager = Manager();
  if (!_data || !manager) {
    _data = nullptr;
    return;
  }
  _mission = manager->GetMissionById(_data->MissionId);
  if (!_mission) return;
  _activeMission = manager->GetActiveMission(_data->MissionId);
  _currentConfig = manager->GetCurrentMasteryMissionConfig(_data->MissionId);
  _hasMastered = manager->HasMasteredMission(_mission);
  // The helpers read _mission, _activeMission, _currentConfig and _hasMastered, so they have to
  // come after the lookups above.
  RenderReward();
  RenderDragonAttributes();
  RenderBorder();
  RenderDuration();
  UIUtils::SafeSetLiteralText(EnergyCostLabelActive, std::to_string(_mission->EnergyCost));
  UIUtils::SafeSetText(MissionName, Localise(_mission->NameLocKey));
  UIUtils::SafeSetText(MissionDescription, Localise(_mission->DescriptionLocKey));
  // Each render puts the start button back to Active; a state set through SetStartButtonState has
  // to be applied again afterwards.
  UIUtils::SafeSetState(StartButtonStateSwitch, "Active");
  if (ModalDragonMissions_MasteryMeter* meter = MasteryProgressMeter.Get()) {
    // Init comes first because it loads the thresholds that SetProgress measures the score
    // against.
    meter->Init(_mission);
    meter->SetProgress(manager->GetOrCreateMissionProgression(_data->MissionId).MasteryScore);
  }
  RenderStatusState();
}

void ModalDragonMissions_MissionCard::RenderReward() {
  // Relies on Render having found both the manager and the mission, as neither is tested here.
  DragonMissionsManager* manager = Manager();
  std::string reward = _mission->GrandPrize;
  bool repeatableLook = false;
  const bool finalGranted = manager->GetOrCreateMissionProgression(_mission->MissionId).DidGrantFinalMasteryReward;
  if (_hasMastered && finalGranted) {
    reward = manager->GetGrindableRewardToShow(_mission);
    // Once the final reward is granted, exactly one repeatable entry keeps the grand prize look
    // and shows that item's plain name. Another count, say 3, takes the Grindable look with its
    // own wording.
    repeatableLook = manager->GetGrindableRewardEntryCount(_mission) != 1;
  }
  const std::shared_ptr<MatchObjectDefinition> definition = DefinitionOf(reward);
  if (repeatableLook) {
    // The wording needs the definition's breed or chain name, so without one the method logs and
    // stops before it switches a look.
    if (!definition) {
      CardLog().Error("{0}", "Found invalid grindable reward prefab " + reward + "!");
      return;
    }
    UIUtils::SafeSetState(RewardStateSwitch, "Grindable");
    std::string text;
    if (definition->IsEgg) {
      text = ReplaceFirst(Localise("Dialogs/DragonMissions_Mission_ReplayReward_Egg"), "{Breed}",
                          manager->GetDragonAttributeLoc(FirstBreedAttribute(*definition)));
    } else {
      std::string chain = definition->ChainName();
      // Drops one trailing s so the text names a single item: "Flowers" becomes "Flower".
      if (!chain.empty() && chain.back() == 's') chain.pop_back();
      text = ReplaceFirst(Localise("Dialogs/DragonMissions_Mission_ReplayReward_Item"), "{Chain Name}", chain);
    }
    UIUtils::SafeSetText(RewardLabel, text);
    UIUtils::SafeSetSpriteFromGameObjectAsync(reward, GrindableRewardIcon);
    if (DragonAttributeViewSet* views = RewardAttributeViews.Get())
      views->TryRenderMatchObjectDragonAttributes(definition.get());
    return;
  }
  UIUtils::SafeSetState(RewardStateSwitch, "GrandPrize");
  if (Component_UGUI_DrawnObjectIcon* icon = GrandPrizeIcon.Get()) {
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.sortingLayer = "Screen UI";
    options.scale = DragonMissionsWorldMapManager::DrawnObjectIconScale();
    icon->CreateLayeredObject(reward, options);
  }
  // Unlike the repeatable look, this one carries on after logging: the label falls back to the
  // prefab name and the icon is not mirrored.
  if (!definition) CardLog().Error("{0}", "Found invalid reward prefab " + reward + "!");
  if (platform::GameObject* iconObject = GrandPrizeIconGO.Get()) {
    // A negative x scale mirrors the icon, so dragons face the other way from other rewards.
    const float x = definition && definition->IsADragon() ? -1.0f : 1.0f;
    iconObject->transform().SetLocalScale({x, 1.0f, 1.0f});
  }
  const std::string name = definition ? definition->Name() : reward;
  UIUtils::SafeSetText(RewardLabel,
                       finalGranted && _hasMastered
                           ? name
                           : ReplaceFirst(Localise("Dialogs/DragonMissions_Mission_GrandPrize"), "{Item Name}", name));
  if (DragonAttributeViewSet* views = RewardAttributeViews.Get())
    views->TryRenderMatchObjectDragonAttributes(definition.get());
}

void ModalDragonMissions_MissionCard::RenderDragonAttributes() {
  const std::size_t views = RequiredAttributeViews.size();
  // Without a config the slot count is 0, which keeps the loop and the index tests below from
  // reaching a null _currentConfig.
  const std::size_t slots = _currentConfig ? _currentConfig->DragonSlots.size() : 0;
  bool hasRequired = slots < views;
  for (std::size_t i = 0; i < views && i < slots; ++i)
    hasRequired = hasRequired || _currentConfig->DragonSlots[i].DragonAttribute != DragonMissionDragonAttribute::Any;
  UIUtils::SafeSetState(RequiredAttributesStateSwitch, hasRequired ? "HasRequiredAttributes" : "NoRequiredAttributes");
  for (std::size_t i = 0; i < views; ++i) {
    DragonAttributeView* view = RequiredAttributeViews[i].Get();
    if (!view) continue;
    // Badges keep their slot's position and are not packed to the left. If the first slot is Any
    // and the second names an attribute, the first badge is hidden and the second shows.
    const bool shown = i < slots && _currentConfig->DragonSlots[i].DragonAttribute != DragonMissionDragonAttribute::Any;
    view->gameObject().SetActive(shown);
    if (shown) view->Render(_currentConfig->DragonSlots[i].DragonAttribute);
  }
}

void ModalDragonMissions_MissionCard::RenderBorder() {
  // Supercharged wins over the difficulty. The Difficulty text is itself the look name, so it has
  // to be one the template builds: Easy, Medium or Hard.
  UIUtils::SafeSetState(BorderStateSwitch, _isSupercharged
                                               ? std::string("Supercharged")
                                               : (_currentConfig ? _currentConfig->Difficulty : std::string()));
}

void ModalDragonMissions_MissionCard::RenderDuration() {
  DragonMissionsManager* manager = Manager();
  UIUtils::SafeSetState(DurationStateSwitch, _isSupercharged ? "Supercharged" : "NotSupercharged");
  // The seconds follow the data's ShowSuperchargedDuration, while the look and the choice of label
  // follow _isSupercharged. Code that changes one has to keep the other in step if number and look
  // are to agree.
  const std::int64_t seconds =
      manager->GetModifiedDurationSeconds(_currentConfig, _data && _data->ShowSuperchargedDuration);
  const std::string text = Timer::GetDisplayString(static_cast<double>(seconds), LeadingZeros::No);
  if (_isSupercharged) {
    UIUtils::SafeSetLiteralText(DurationLabelSC, text);
    // A deduction of 25 shows as "-25%".
    UIUtils::SafeSetLiteralText(
        PercentageDeductionSC,
        "-" + std::to_string(manager->GetSuperchargeDurationDeductionPercentage(_currentConfig)) + "%");
  } else {
    UIUtils::SafeSetLiteralText(DurationLabel, text);
  }
}

void ModalDragonMissions_MissionCard::RenderStatusState() {
  const char* state = "Available";
  std::int64_t left = 0;
  // Without a running mission the card is Available. A running one with 45 seconds left is
  // InProgress, and with 0 left it is Ready to claim.
  if (_activeMission) {
    DragonMissionsManager* manager = Manager();
    left = manager ? manager->GetSecondsRemaining(_activeMission) : 0;
    state = left > 0 ? "InProgress" : "Ready";
  }
  // Update brings control here again and again, so a line is written just when the state differs
  // from the last one logged.
  if (_data && m_loggedStatus != state) {
    m_loggedStatus = state;
    platform::EngineLog::Log("DragonMissions: the card of " + _data->MissionId + " is " + state +
                             (left > 0 ? ", " + std::to_string(left) + " s left" : std::string()));
  }
  UIUtils::SafeSetState(StatusStateSwitch, state);
}

void ModalDragonMissions_MissionCard::RenderInProgress() {
  DragonMissionsManager* manager = Manager();
  if (!manager || !_data) return;
  // The instance is looked up again: a claim or a skip elsewhere changes the running list.
  _activeMission = manager->GetActiveMission(_data->MissionId);
  // When the mission is not running, the two labels keep their last text; the status look chosen
  // below hides them.
  if (_activeMission) {
    const std::int64_t left = manager->GetSecondsRemaining(_activeMission);
    // Below 20 minutes the seconds show; from 20 minutes on the two largest units.
    const std::string text =
        left < k_longTimerSeconds
            ? Timer::GetDisplayString(static_cast<double>(left), LeadingZeros::No)
            : Timer::GetDisplayString(static_cast<double>(left), LeadingZeros::No, 2, ZeroValues::Keep);
    UIUtils::SafeSetLiteralText(InProgressDurationLabel, text);
    UIUtils::SafeSetLiteralText(InProgressSkipCostLabel,
                                std::to_string(manager->GetGemCostForMissionTimerSkip(_activeMission)));
  }
  // Runs without a running mission too. That is how a card moves to Ready when the time is up and
  // back to Available after a claim.
  RenderStatusState();
}

void ModalDragonMissions_MissionCard::Update() {
  // A mission started or claimed while the card shows is followed too.
  if (_mission && _data) RenderInProgress();
}

void ModalDragonMissions_MissionCard::SetSuperchargedState(bool supercharged) {
  _isSupercharged = supercharged;
  // A full render, since border and duration both depend on the flag. It also resets the start
  // button, so call SetStartButtonState after this method, not before.
  Render();
}

void ModalDragonMissions_MissionCard::SetStartButtonState(const std::string& state, std::int32_t gemCost) {
  UIUtils::SafeSetState(StartButtonStateSwitch, state);
  // A cost of zero or less leaves the gem labels as they were. Otherwise both are written,
  // whichever look is showing.
  if (gemCost > 0) {
    UIUtils::SafeSetLiteralText(StartButtonGemCostLabelActive, std::to_string(gemCost));
    UIUtils::SafeSetLiteralText(StartButtonGemCostLabelDisabled, std::to_string(gemCost));
  }
  // Empty until Render has found a mission. Each of the four looks has its own energy label, and
  // the one belonging to the given state is updated.
  const std::string energy = _mission ? std::to_string(_mission->EnergyCost) : std::string();
  if (state == "Active")
    UIUtils::SafeSetLiteralText(EnergyCostLabelActive, energy);
  else if (state == "Disabled")
    UIUtils::SafeSetLiteralText(EnergyCostLabelDisabled, energy);
  else if (state == "Premium")
    UIUtils::SafeSetLiteralText(EnergyCostLabelActivePremium, energy);
  else if (state == "DisabledPremium")
    UIUtils::SafeSetLiteralText(EnergyCostLabelDisabledPremium, energy);
}

void ModalDragonMissions_MissionCard::PlayMasteryAchievedAnimation(std::function<void()> onComplete) {
  platform::Animation* animation = MasteryAchievedAnimation.Get();
  if (!animation) {
    // Nothing to play: the hub is made interactive again at once.
    if (onComplete) onComplete();
    return;
  }
  // The template builds this object inactive, so it is switched on before it plays.
  animation->gameObject().SetActive(true);
  animation->Play();
  const platform::AnimationState* clip = animation->State(k_masteryClip);
  // Rounds up to whole milliseconds so the wait does not end before the clip: 1.2341 s becomes
  // 1.235 s. If the clip is not found the wait is 0 s, and onComplete still comes through the
  // routine.
  const float seconds = clip ? std::ceil(clip->length * 1000.0f) / 1000.0f : 0.0f;
  StartRoutine(MasteryAnimationRoutine(seconds, std::move(onComplete)));
}

platform::Routine ModalDragonMissions_MissionCard::MasteryAnimationRoutine(float seconds,
                                                                           std::function<void()> onComplete) {
  // The parameters are taken by value, so the coroutine frame owns the callback during the wait,
  // when the caller's arguments are gone.
  co_await platform::WaitForSeconds{seconds};
  if (onComplete) onComplete();
}

void ModalDragonMissions_MissionCard::BT_OnSelectMission() {
  // The prep dialog's card has no opener: its active button starts the mission.
  if (_data && !_data->OnOpenMissionCallback && _data->OnStartMissionCallback) {
    // This path returns before the select event and the funnel event, which belong to opening a
    // mission.
    _data->OnStartMissionCallback();
    return;
  }
  if (!_data || !_data->OnOpenMissionCallback) return;
  // The tap is reported before the callback runs. The funnel event gets the mission from a fresh
  // lookup by id, not from the cached _mission.
  ServicesOf(UIServices).sendUIEvent("mission_select");
  if (DragonMissionsManager* manager = Manager())
    manager->SendMissionFunnelEvent("choose", manager->GetMissionById(_data->MissionId));
  _data->OnOpenMissionCallback(_data->MissionId);
}

void ModalDragonMissions_MissionCard::BT_OnStartMission() {
  // Reached from the Premium look's button; without a callback the tap does nothing.
  if (_data && _data->OnStartMissionCallback) _data->OnStartMissionCallback();
}

void ModalDragonMissions_MissionCard::BT_OnStartMissionDisabled() {
  if (_data && _data->OnStartMissionDisabledCallback) _data->OnStartMissionDisabledCallback();
}

void ModalDragonMissions_MissionCard::BT_OnSkipMissionTapped() {
  // Returns ahead of the event, so a tap that has no callback is not reported either.
  if (!_data || !_data->OnSkipMissionCallback) return;
  ServicesOf(UIServices).sendUIEvent("skip_mission");
  _data->OnSkipMissionCallback(_data->MissionId);
}

void ModalDragonMissions_MissionCard::BT_OnClaimMissionTapped() {
  // Same order as for skipping: test the callback, send the event, then pass on the mission id.
  if (!_data || !_data->OnClaimMissionCallback) return;
  ServicesOf(UIServices).sendUIEvent("claim");
  _data->OnClaimMissionCallback(_data->MissionId);
}

void ModalDragonMissions_MissionCard::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  // Has to be registered ahead of the card, whose builder instantiates the meter by name and uses
  // the result without a null test.
  ModalDragonMissions_MasteryMeter::RegisterTemplate(engine);
  if (engine.HasTemplate(k_templateName)) return;
  // The UI services are copied into the builder, while the engine is held by reference and has to
  // be valid whenever the builder runs.
  engine.RegisterTemplate(k_templateName, [&engine, ui](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{960.0f, 360.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* layout = root.AddComponent<platform::LayoutElement>();
    // Equal minimum and preferred sizes ask a layout group for exactly 960 by 360, so the card is
    // not squeezed in a list.
    layout->minWidth = layout->preferredWidth = kSize.x;
    layout->minHeight = layout->preferredHeight = kSize.y;
    auto* card = root.AddComponent<ModalDragonMissions_MissionCard>();
    card->UIServices = ui;
    Picture(root, "CardBackground", {0.0f, 0.0f}, kSize, "DM_MissionCard_Background");
    card->BorderStateSwitch =
        StateLooks(root, "BorderStateSwitch", {"Easy", "Medium", "Hard", "Supercharged"}, {0.0f, 0.0f}, kSize);
    card->MissionName = Label(root, "MissionName", {-200.0f, 140.0f}, {500.0f, 50.0f});
    card->MissionDescription = Label(root, "MissionDescription", {-200.0f, 90.0f}, {500.0f, 40.0f});

    // The reward on the card's left.
    StateSwitch* reward =
        StateLooks(root, "RewardStateSwitch", {"GrandPrize", "Grindable"}, {-360.0f, -20.0f}, {220.0f, 220.0f});
    card->RewardStateSwitch = reward;
    // The icon has an object of its own, so the mirroring in RenderReward flips the icon without
    // touching the reward's text.
    platform::GameObject& grandPrize =
        Part(*LookOf(*reward, "GrandPrize"), "GrandPrizeIcon", {0.0f, 0.0f}, {200.0f, 200.0f});
    card->GrandPrizeIconGO = &grandPrize;
    card->GrandPrizeIcon = grandPrize.AddComponent<Component_UGUI_DrawnObjectIcon>();
    card->GrindableRewardIcon =
        &Picture(*LookOf(*reward, "Grindable"), "GrindableRewardIcon", {0.0f, 0.0f}, {200.0f, 200.0f}, "");
    card->RewardLabel = Label(root, "RewardLabel", {-360.0f, -150.0f}, {220.0f, 40.0f});
    platform::GameObject& rewardAttributes = Part(root, "RewardAttributeViews", {-360.0f, 100.0f}, {200.0f, 40.0f});
    card->RewardAttributeViews = DragonAttributeViewSet::AddTo(rewardAttributes, AttributeBadgeToolkit::EngineUI);

    // What the mission asks and how long it takes.
    StateSwitch* required =
        StateLooks(root, "RequiredAttributesStateSwitch", {"HasRequiredAttributes", "NoRequiredAttributes"},
                   {-60.0f, 20.0f}, {300.0f, 60.0f});
    card->RequiredAttributesStateSwitch = required;
    platform::GameObject* requiredLook = LookOf(*required, "HasRequiredAttributes");
    // Puts three badges at x = -90, 0 and 90. RenderDragonAttributes takes its view count from the
    // list filled here, so it follows a change to this number.
    for (int i = 0; i < 3; ++i) {
      platform::GameObject& badge = Part(*requiredLook, ("RequiredAttribute" + std::to_string(i)).c_str(),
                                         {-90.0f + 90.0f * static_cast<float>(i), 0.0f}, {80.0f, 60.0f});
      card->RequiredAttributeViews.emplace_back(DragonAttributeView::AddTo(badge, AttributeBadgeToolkit::EngineUI));
    }
    StateSwitch* duration =
        StateLooks(root, "DurationStateSwitch", {"NotSupercharged", "Supercharged"}, {-60.0f, -50.0f}, {300.0f, 50.0f});
    card->DurationStateSwitch = duration;
    card->DurationLabel = Label(*LookOf(*duration, "NotSupercharged"), "DurationLabel", {0.0f, 0.0f});
    platform::GameObject* superLook = LookOf(*duration, "Supercharged");
    card->DurationLabelSC = Label(*superLook, "DurationLabelSC", {-50.0f, 0.0f});
    card->PercentageDeductionSC = Label(*superLook, "PercentageDeductionSC", {100.0f, 0.0f}, {100.0f, 40.0f});

    // The state: available (select and the energy cost), running (time and skip), ready (claim).
    StateSwitch* status =
        StateLooks(root, "StatusStateSwitch", {"Available", "InProgress", "Ready"}, {300.0f, -40.0f}, {300.0f, 200.0f});
    card->StatusStateSwitch = status;
    // The start button's switch sits inside the Available look. It disappears with that look when
    // the mission runs, yet keeps its own state.
    platform::GameObject* available = LookOf(*status, "Available");
    StateSwitch* start =
        StateLooks(*available, "StartButtonStateSwitch", {"Active", "Disabled", "Premium", "DisabledPremium"},
                   {0.0f, -40.0f}, {260.0f, 90.0f});
    card->StartButtonStateSwitch = start;
    // The Active button goes to BT_OnSelectMission, not BT_OnStartMission: that method opens the
    // mission when the data has an opener and starts it when there is none.
    platform::GameObject& select = ButtonOn<&ModalDragonMissions_MissionCard::BT_OnSelectMission>(
        *LookOf(*start, "Active"), "BT_SelectMission", {0.0f, 0.0f}, {260.0f, 90.0f}, card);
    card->EnergyCostLabelActive = Label(select, "EnergyCostLabelActive", {0.0f, 0.0f}, {120.0f, 40.0f});
    platform::GameObject& disabled = ButtonOn<&ModalDragonMissions_MissionCard::BT_OnStartMissionDisabled>(
        *LookOf(*start, "Disabled"), "BT_StartMissionDisabled", {0.0f, 0.0f}, {260.0f, 90.0f}, card);
    card->EnergyCostLabelDisabled = Label(disabled, "EnergyCostLabelDisabled", {0.0f, 0.0f}, {120.0f, 40.0f});
    platform::GameObject& premium = ButtonOn<&ModalDragonMissions_MissionCard::BT_OnStartMission>(
        *LookOf(*start, "Premium"), "BT_StartMission", {0.0f, 0.0f}, {260.0f, 90.0f}, card);
    card->EnergyCostLabelActivePremium =
        Label(premium, "EnergyCostLabelActivePremium", {-60.0f, 0.0f}, {100.0f, 40.0f});
    card->StartButtonGemCostLabelActive =
        Label(premium, "StartButtonGemCostLabelActive", {60.0f, 0.0f}, {100.0f, 40.0f});
    // This look gets labels but no button, so tapping it calls no method of the card.
    platform::GameObject* disabledPremium = LookOf(*start, "DisabledPremium");
    card->EnergyCostLabelDisabledPremium =
        Label(*disabledPremium, "EnergyCostLabelDisabledPremium", {-60.0f, 0.0f}, {100.0f, 40.0f});
    card->StartButtonGemCostLabelDisabled =
        Label(*disabledPremium, "StartButtonGemCostLabelDisabled", {60.0f, 0.0f}, {100.0f, 40.0f});
    platform::GameObject* running = LookOf(*status, "InProgress");
    card->InProgressDurationLabel = Label(*running, "InProgressDurationLabel", {0.0f, 40.0f});
    platform::GameObject& skip = ButtonOn<&ModalDragonMissions_MissionCard::BT_OnSkipMissionTapped>(
        *running, "BT_SkipMission", {0.0f, -40.0f}, {260.0f, 90.0f}, card);
    card->InProgressSkipCostLabel = Label(skip, "InProgressSkipCostLabel", {0.0f, 0.0f}, {120.0f, 40.0f});
    ButtonOn<&ModalDragonMissions_MissionCard::BT_OnClaimMissionTapped>(*LookOf(*status, "Ready"), "BT_ClaimMission",
                                                                        {0.0f, -40.0f}, {260.0f, 90.0f}, card);

    platform::GameObject* meter =
        engine.InstantiateTemplate(ModalDragonMissions_MasteryMeter::k_templateName, &root.transform());
    if (auto* rect = meter->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({-60.0f, -140.0f});
    card->MasteryProgressMeter = meter->GetComponent<ModalDragonMissions_MasteryMeter>();
    platform::GameObject& celebration = Part(root, "MasteryAchievedAnimation", {0.0f, 0.0f}, kSize);
    auto* animation = celebration.AddComponent<platform::Animation>();
    // The name has to be the one PlayMasteryAchievedAnimation looks up; with another it would find
    // no clip and wait 0 s.
    animation->AddClip(k_masteryClip, 1.0f);
    // Stays hidden until PlayMasteryAchievedAnimation switches it on.
    celebration.SetActive(false);
    card->MasteryAchievedAnimation = animation;
  });
}

}  // namespace ashvale
