/*
 * Builds and runs the wishing well's screens: an information dialog, a goal chooser, and a HUD
 * piece that an anchor places in the level. Install registers the templates and hooks both dialogs
 * to the well, handing each a close callback that its Hide runs. The dialogs read the config, goal
 * and score from the event classes when they are set up, while the HUD piece is driven by the
 * well's state and goal callbacks. The template builders create the child objects and fill the
 * handles the components use later, so names and handles must agree on both sides.
 */
#include "features/liveevents/ui/WishingWellScreens.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "core/DateTimeUtils.h"
#include "core/TermTable.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/hints/DenEventHintcontroller.h"
#include "features/liveevents/hints/HintTogglePanel.h"
#include "game/LevelHudScene.h"
#include "game/widgets/TemplatePieces.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using GoalConfig = QVEventWishingWell::GoalConfig;
using FullscreenHandler = FullscreenController::Handler;

// The template puts the goal on the first page, the den slider on page 1 and the goals grid on the
// last. Fewer than two pages would leave the slider without a page.
constexpr std::int32_t kCarouselPages = 3;

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

// Looks at direct children and returns the first match, or null when none has the name.
platform::GameObject* Child(platform::GameObject& parent, std::string_view name) {
  for (platform::Transform* child : parent.transform().children())
    if (child->gameObject().Name() == name) return &child->gameObject();
  return nullptr;
}

platform::TextLabel& Label(platform::GameObject& parent, const char* name, float x, float y, float width, float height) {
  return *EngineChild(parent, name, x, y, width, height).AddComponent<platform::TextLabel>();
}

// Gives 0 without a record and a negative number once the end time has passed, so callers must
// test for more than 0.
std::int64_t SecondsLeft(const std::optional<LeaderboardRecordMetadata>& record) {
  if (!record) return 0;
  return record->WishingWellGoalEndTimestamp - DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
}

}  // namespace

std::string WishingWellGoalText(const GoalConfig& goal) {
  // An empty LocId skips the lookup. A term that exists but is translated to an empty string also
  // falls back to the GoalId, so the text is blank only if the id itself is.
  const std::optional<std::string> text = goal.LocId.empty() ? std::nullopt : TermTable::TryGet(goal.LocId);
  return text && !text->empty() ? *text : goal.GoalId;
}

// ---------------------------------------------------------------------------------------------
// Information dialog

void Component_WishingWell_Modal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  // A definition of another type leaves _callback as it was, and the dialog still sets itself up.
  if (const auto* own = dynamic_cast<const Component_WishingWell_ModalDefinition*>(definition.get()))
    _callback = own->Callback;
  // The den points must be read before the grid is built, because the grid compares _myDenScore
  // with each group's points to lock its goals and also puts it on the slider.
  SetUpCarousel();
  SetUpDenPoints();
  SetUpGoalsGrid();
}

void Component_WishingWell_Modal::Hide() {
  UGUI_UpgradedModalDialog::Hide();
  // The member is emptied before the callback runs, so a second Hide, even one made from inside
  // the callback, does not run it again.
  if (auto callback = std::exchange(_callback, nullptr)) callback();
}

void Component_WishingWell_Modal::SetUpCarousel() {
  const GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  // Without an active goal the pointer stays null and the two labels keep what the template gave
  // them; the carousel is set up either way.
  QVEventWishingWell::TryGetActiveGoalConfig(goal, record);
  if (goal) {
    SetText(_goalText, WishingWellGoalText(*goal));
    SetText(_imageGoalIcon, goal->ActionIcon);
  }
  for (std::size_t i = 0; i < _carouselPages.size(); ++i) {
    _carouselPages[i].Index = static_cast<std::int32_t>(i);
    // The dialog opens on page 0; the later pages are hidden here until MovePage reaches them.
    _carouselPages[i].IsActive = i == 0;
    Restyle(_carouselPages[i]);
  }
  _currentActivePageIndex = 0;
  SetArrows();
}

// Applies page.IsActive to the page and its dot, so the flag has to be set before the call. The
// dot's state is carried in its object name, which replaces the name the template gave it; find a
// dot through its handle and not by Dot_0.
void Component_WishingWell_Modal::Restyle(CarouselPage& page) {
  SetActive(page.Page, page.IsActive);
  // The page's dot: the enabled colour marks the page shown.
  if (platform::GameObject* dot = page.Image.Get()) dot->SetName(page.IsActive ? "Dot_Enabled" : "Dot_Disabled");
}

void Component_WishingWell_Modal::SetArrows() {
  // The size is made signed before the subtraction, so an empty carousel gives -1 and both arrows
  // are hidden. With three pages last is 2: page 0 shows the right arrow, page 1 both, page 2 the
  // left.
  const auto last = static_cast<std::int32_t>(_carouselPages.size()) - 1;
  SetActive(_leftPageArrow, _currentActivePageIndex > 0);
  SetActive(_rightPageArrow, _currentActivePageIndex < last);
}

void Component_WishingWell_Modal::MovePage(std::int32_t step) {
  const std::int32_t next = _currentActivePageIndex + step;
  // The carousel does not wrap: from page 2 of three a step of +1 gives 3, and nothing changes.
  if (next < 0 || next >= static_cast<std::int32_t>(_carouselPages.size())) return;
  // The old page is switched off before the index moves, so one page is active once the call ends.
  // SetArrows comes last because it reads the new index.
  _carouselPages[static_cast<std::size_t>(_currentActivePageIndex)].IsActive = false;
  Restyle(_carouselPages[static_cast<std::size_t>(_currentActivePageIndex)]);
  _currentActivePageIndex = next;
  _carouselPages[static_cast<std::size_t>(next)].IsActive = true;
  Restyle(_carouselPages[static_cast<std::size_t>(next)]);
  SetArrows();
}

void Component_WishingWell_Modal::SetUpDenPoints() {
  // Zero stands when there is no event, no tournament or no score yet, which locks the goals that
  // need more than 0 points.
  _myDenScore = 0;
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return;
  if (const auto tournament = QVEventWishingWell::TryGetTournamentId(*event))
    if (const auto mine = QVEventWishingWell::TryGetMyScore(*tournament)) _myDenScore = mine->Score;
}

void Component_WishingWell_Modal::SetUpGoalsGrid() {
  platform::GameObject* grid = _goalsGridRoot.Get();
  const auto config = QVEventWishingWell::GetConfig();
  if (!grid || !config) return;
  // The map keeps its keys sorted, so the groups appear from the lowest points to the highest,
  // whatever the order in the config. Goals at 50, 0 and 50 give a header 0 with one goal, then a
  // header 50 with two. The pointers refer to the config's own goals, so that list must not change
  // while the grid is built.
  std::map<std::int32_t, std::vector<const GoalConfig*>> groups;
  std::int32_t largest = 0;
  for (const GoalConfig& goal : config->Goals) {
    groups[goal.MinEventPoints].push_back(&goal);
    largest = std::max(largest, goal.MinEventPoints);
  }
  int counter = 0;
  for (const auto& [points, goals] : groups) {
    const std::string group = std::to_string(points);
    platform::GameObject& header = EngineChild(*grid, ("Header_" + group).c_str(), 0.0f, 0.0f, 700.0f, 60.0f);
    header.AddComponent<platform::TextLabel>()->SetText(group);
    platform::GameObject& shade = EngineChild(header, "Shade", 0.0f, 0.0f, 700.0f, 60.0f);
    shade.AddComponent<platform::Image>();
    // Shades every second header: with counter starting at 0, the second and fourth groups get the
    // shade.
    shade.SetActive(counter % 2 == 1);
    for (const GoalConfig* goal : goals) {
      platform::GameObject& row = EngineChild(*grid, ("Goal_" + goal->GoalId).c_str(), 0.0f, 0.0f, 340.0f, 80.0f);
      // Reaching the points exactly unlocks the group: a score of 50 opens the goals at 50 and
      // leaves those at 51 locked. Both pieces are created in every row and one of them is shown.
      const bool locked = _myDenScore < points;
      EngineChild(row, "UnlockedGoal", 0.0f, 0.0f, 340.0f, 80.0f).SetActive(!locked);
      EngineChild(row, "LockedGoal", 0.0f, 0.0f, 340.0f, 80.0f).SetActive(locked);
      Label(row, "GoalText", 0.0f, 0.0f, 300.0f, 60.0f).SetText(WishingWellGoalText(*goal));
    }
    // A lone goal gets an empty cell of the same size as its partner, since two cells of 340 fit
    // the header's width of 700.
    if (goals.size() == 1) EngineChild(*grid, ("Empty_" + group).c_str(), 0.0f, 0.0f, 340.0f, 80.0f);
    ++counter;
  }
  if (platform::Slider* slider = _slider.Get()) {
    // The slider spans from 0 to the highest points any goal asks for. With goals at 0, 50 and 120
    // it runs to 120; a score of 200 still appears in full in the text beside it.
    slider->SetRange(0.0f, static_cast<float>(largest));
    slider->SetValue(static_cast<float>(_myDenScore));
  }
  SetText(_sliderText, std::to_string(_myDenScore));
}

void Component_WishingWell_Modal::Update() {
  const double now = engine().clock().time();
  // Refreshes the timer at most about once a second. _lastUpdateTime starts at -10, so the first
  // Update does not have to wait.
  if (now - _lastUpdateTime <= 1.0) return;
  _lastUpdateTime = now;
  const GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  // The goal is asked for again at each refresh, so the timer follows a goal that changes while
  // the dialog is open.
  QVEventWishingWell::TryGetActiveGoalConfig(goal, record);
  // With no record or no time left the label is not touched and keeps its last text.
  if (const std::int64_t left = SecondsLeft(record); record && left > 0)
    SetText(_goalTimerText, QVEventDefinition::FormatTimeSpanWithUnits(std::chrono::seconds(left)));
}

// ---------------------------------------------------------------------------------------------
// Goal chooser

std::function<void(const std::string&, const platform::Vector3&)>& Component_MergeGoals_Modal::ReturnChooser() {
  // One hook shared by all choosers, created at the first call and empty until somebody assigns
  // it.
  static std::function<void(const std::string&, const platform::Vector3&)> give;
  return give;
}

void Component_MergeGoals_Modal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  if (const auto* own = dynamic_cast<const Component_MergeGoals_ModalDefinition*>(definition.get()))
    _callback = own->Callback;
  // The choices are drawn when the dialog is set up. Calling this again draws anew and overwrites
  // the goal ids behind the buttons.
  HandleFrogReachesTarget();
}

void Component_MergeGoals_Modal::Hide() {
  UGUI_UpgradedModalDialog::Hide();
  if (auto callback = std::exchange(_callback, nullptr)) callback();
}

void Component_MergeGoals_Modal::HandleFrogReachesTarget() {
  const auto config = QVEventWishingWell::GetConfig();
  const auto& services = QVEventManager::GetServices();
  // Without the hook the count passed to the choice is 0.
  const std::int32_t healed = services.healedCellCount ? services.healedCellCount() : 0;
  const GoalConfig* current = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  QVEventWishingWell::TryGetActiveGoalConfig(current, record);
  // Stays empty without a config, in which case the loop below hides all three slots. The running
  // goal's id goes into the draw so that it is not offered again.
  std::vector<const GoalConfig*> choices;
  if (config)
    choices = config->GetRandomGoalChoices(healed, QVEventManager::GetCurrentEventCurrency(),
                                           current ? std::optional<std::string>(current->GoalId) : std::nullopt);
  // Two choices fill slots 0 and 1 and hide slot 2. The unused slot's id is cleared too, so a
  // click cannot pick a goal left from an earlier draw.
  for (std::size_t i = 0; i < 3; ++i) {
    ItemSelection& slot = SelectionItems[i];
    if (i < choices.size()) {
      SetActive(slot.Root, true);
      SetText(slot.TextGoalInfo, WishingWellGoalText(*choices[i]));
      SetText(slot.ImageGoalIcon, choices[i]->ActionIcon);
      slot.GoalId = choices[i]->GoalId;
    } else {
      SetActive(slot.Root, false);
      slot.GoalId.clear();
    }
  }
}

void Component_MergeGoals_Modal::OnClick_SelectOkay(std::int32_t buttonIndex) {
  // Buttons count from 1 and slots from 0: button 2 reads SelectionItems[1].
  if (buttonIndex < 1 || buttonIndex > 3) return;
  // A copy, so the id stays intact even if the slots are refilled while the well is activated.
  const std::string goalId = SelectionItems[buttonIndex - 1].GoalId;
  // With no well on the board or an empty slot nothing is wished for, but the dialog still closes.
  if (Component_WishingWell* well = Component_WishingWell::GetWishingWellWithDrawnObject(); well && !goalId.empty())
    well->ActivateWishingWell(0, 0, goalId, false);
  Hide();
}

void Component_MergeGoals_Modal::OnClick_CancelButton() {
  // The dialog closes first, so its close callback has run before the chooser object is handed
  // back. Unlike the choice buttons, this path activates no goal.
  Hide();
  const auto config = QVEventWishingWell::GetConfig();
  if (!config || !ReturnChooser()) return;
  platform::Vector3 at{};
  if (Component_WishingWell* well = Component_WishingWell::GetWishingWellWithDrawnObject())
    at = well->gameObject().transform().position();
  ReturnChooser()(config->WishChooseItemId, at);
}

// ---------------------------------------------------------------------------------------------
// HUD piece and its anchor

void Component_WishingWell_HUD::Awake() {
  SetState("Off");
  // Bound from Awake to OnDestroy and not to enabling, so the root follows full-screen changes
  // even while the component is disabled.
  FullscreenController::ListenForFullscreen(FullscreenHandler::Bind<&Component_WishingWell_HUD::OnFullscreenEnabled>(this),
                                            FullscreenHandler::Bind<&Component_WishingWell_HUD::OnFullscreenDisabled>(this));
}

void Component_WishingWell_HUD::OnDestroy() {
  // These bindings must name the same methods and object as those in Awake, since they are what
  // identifies the listeners to remove.
  FullscreenController::StopListeningForFullscreen(
      FullscreenHandler::Bind<&Component_WishingWell_HUD::OnFullscreenEnabled>(this),
      FullscreenHandler::Bind<&Component_WishingWell_HUD::OnFullscreenDisabled>(this));
}

void Component_WishingWell_HUD::OnFullscreenEnabled() { SetActive(_root, false); }

// Leaving full screen brings the root back unless the state is Off; the state may have changed
// while the root was hidden.
void Component_WishingWell_HUD::OnFullscreenDisabled() { SetActive(_root, _state != "Off"); }

void Component_WishingWell_HUD::OnEnable() {
  if (_listening) return;
  _listening = true;
  // Reapplies the current state, so the pieces and the root match it and the present full-screen
  // setting.
  SetState(_state);
  // The callback lists belong to the well and can outlast this piece, so the handlers hold a
  // handle and check it at each call in place of keeping a raw pointer.
  platform::Handle<Component_WishingWell_HUD> self(this);
  Component_WishingWell::OnWWStateChange().push_back([self](Component_WishingWell::WWState state, const GoalConfig* goal) {
    if (Component_WishingWell_HUD* hud = self.Get(); hud && hud->_listening) hud->HandleState(state, goal);
  });
  Component_WishingWell::OnGoalUpdated().push_back([self](const GoalConfig* goal) {
    if (Component_WishingWell_HUD* hud = self.Get(); hud && hud->_listening) hud->HandleGoalUpdated(goal);
  });
}

// The handlers stay in the well's lists; with the flag down they ignore what they receive.
void Component_WishingWell_HUD::OnDisable() { _listening = false; }

void Component_WishingWell_HUD::HandleState(Component_WishingWell::WWState state, const GoalConfig* goal) {
  using State = Component_WishingWell::WWState;
  switch (state) {
    case State::OFF: SetState("Off"); break;
    // The coin prompt borrows the MergeGoal piece. It has no goal, so its text comes from the term
    // itself.
    case State::THROW: ShowInfo("Event_WW_Coin_5", "Script/Den_Event_WW_HUD_ThrowCoin", false, nullptr); break;
    case State::NO_COIN: SetState("NoCoin"); break;
    case State::GOAL_ACTIVE:
      if (goal) {
        ShowInfo(goal->ActionSmallIcon, goal->LocId, true, goal);
      } else {
        // An active goal whose config has not arrived shows as loading; HandleGoalUpdated replaces
        // that once it is given the goal.
        SetState("Loading");
      }
      break;
    case State::WAITING_FOR_TRANSACTION:
    case State::ANIMATING: SetState("Loading"); break;
  }
}

void Component_WishingWell_HUD::HandleGoalUpdated(const GoalConfig* goal) {
  if (goal) {
    ShowInfo(goal->ActionSmallIcon, goal->LocId, true, goal);
  } else {
    SetState("Loading");
  }
}

void Component_WishingWell_HUD::ShowInfo(const std::string& iconTemplate, const std::string& term, bool localizeGoal,
                                         const GoalConfig* goal) {
  // The state goes first because it switches on the piece that holds both labels.
  SetState("MergeGoal");
  SetText(_iconGoal, iconTemplate);
  // A goal's text goes through WishingWellGoalText for its fallback to the GoalId, which makes the
  // term passed along with it unused. The term is looked up directly for the coin prompt.
  SetText(_textGoal, localizeGoal && goal ? WishingWellGoalText(*goal) : TermTable::Get(term));
}

void Component_WishingWell_HUD::SetState(const std::string& state) {
  // OnEnable passes _state itself, and assigning a string to itself leaves it unchanged.
  _state = state;
  // Shows the child whose name equals the state and hides the other three. The names must match
  // the children made in the HUD template; a state outside this list would show an empty root.
  if (platform::GameObject* root = _root.Get())
    for (const char* name : {"Off", "NoCoin", "Loading", "MergeGoal"})
      if (platform::GameObject* piece = Child(*root, name)) piece->SetActive(state == name);
  // The state is recorded even under a full-screen dialog, but the root stays hidden until
  // OnFullscreenDisabled reads it.
  SetActive(_root, state != "Off" && !FullscreenController::IsFullscreenEnabled());
}

std::function<bool()>& Component_WishingWell_Anchor::InLevel() {
  static std::function<bool()> inLevel;
  return inLevel;
}

void Component_WishingWell_Anchor::Update() {
  // Keeps waiting, frame after frame, until the hook is set and reports that the level is being
  // played.
  if (!InLevel() || !InLevel()()) return;
  const auto& event = QVEventManager::GetCurrentEvent();
  // Decided once, at the first Update in the level: if a condition fails then, this anchor adds no
  // HUD piece later.
  if (QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() && event && event->HasWishingWell() &&
      engine().HasTemplate(Component_WishingWell_HUD::kResourceName)) {
    platform::GameObject* hud = engine().InstantiateTemplate(Component_WishingWell_HUD::kResourceName, &gameObject().transform());
    if (hud) hud->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  // Removes the component and not its game object, which is the parent of the HUD piece just
  // created.
  engine().Destroy(this);
}

// ---------------------------------------------------------------------------------------------
// Visual-effect settings

const WishingWellVFXDataAsset::WWRangeData* WishingWellVFXDataAsset::GetData(std::int32_t score, bool isBonus) const {
  // The fallback below takes the front entry, which an empty list does not have.
  if (_dataItems.empty()) return nullptr;
  for (const WWRangeData& item : _dataItems)
    if (item.minScore <= score && score < item.maxScore && item.isBonus == isBonus) return &item;
  return &_dataItems.front();
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

platform::Handle<platform::GameObject> Part(platform::GameObject& parent, const char* name, bool active = true) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->SetActive(active);
  return child;
}

platform::TextLabel* PartLabel(platform::GameObject& parent, const char* name) {
  return parent.engine().CreateGameObject(name, &parent.transform())->AddComponent<platform::TextLabel>();
}

// The well's board object: its drawn object, a hit box, and the panels and markers the well
// switches.
void BuildWell(platform::GameObject& go) {
  auto* drawn = go.AddComponent<DrawnObject>();
  // An unknown prefab name leaves the drawn object without a definition, and the rest of the well
  // is still built.
  if (const auto* definition = MatchObjectDefinition::Definitions.Find(Component_WishingWell::kPrefabName);
      definition && *definition)
    drawn->SetDefinition(*definition);
  go.AddComponent<platform::BoxCollider2D>();
  auto* well = go.AddComponent<Component_WishingWell>();
  well->_owner = platform::Handle<platform::GameObject>(&go);
  // The starting look is the idle well; the lit well, the icons and both wish panels start hidden.
  well->_wwSpriteRenderer = Part(go, "IdleWell");
  well->_activeWellObject = Part(go, "LitWell", false);
  well->_loadingIcon = Part(go, "LoadingIcon", false);
  well->_exclamationSymbol = Part(go, "ExclamationSymbol", false);
  well->_tutorialAnimation = Part(go, "TutorialAnimation", false);
  well->_coinFxTarget = Part(go, "CoinFxTarget");
  well->_coinFxTarget.Get()->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
  well->_parentActiveWish = Part(go, "ActiveWish", false);
  well->_parentInactiveWish = Part(go, "InactiveWish", false);
  // The labels are children of the wish panels and so appear and vanish with them. The panels must
  // exist first, as their handles are dereferenced here.
  well->_textTimer = PartLabel(*well->_parentActiveWish.Get(), "Timer");
  well->_textGoalInfo = PartLabel(*well->_parentActiveWish.Get(), "GoalInfo");
  well->_textCostProgress = PartLabel(*well->_parentInactiveWish.Get(), "CostProgress");
  well->_playUnlockAnimation = true;
}

}  // namespace

void WishingWellScreens::RegisterTemplates(platform::Engine& engine) {
  // The hint toggle is registered along with the dialogs because the information dialog's template
  // instantiates it. The HasTemplate checks below let this method run again without registering a
  // name twice.
  RegisterDenHintTemplates(engine);
  HintTogglePanel::RegisterTemplate(engine);
  if (!engine.HasTemplate(Component_WishingWell::kPrefabName)) engine.RegisterTemplate(Component_WishingWell::kPrefabName, BuildWell);
  if (!engine.HasTemplate("ModalDialog_WishingWell")) {
    engine.RegisterTemplate("ModalDialog_WishingWell", [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1200.0f});
      auto* dialog = root.AddComponent<Component_WishingWell_Modal>();
      // The pages have to be in the vector before the code below takes the first, the second and
      // the last of them as parents.
      for (std::int32_t i = 0; i < kCarouselPages; ++i) {
        const std::string name = "Page_" + std::to_string(i);
        Component_WishingWell_Modal::CarouselPage page;
        platform::GameObject& body = EngineChild(root, name.c_str(), 0.0f, 200.0f, 800.0f, 600.0f);
        page.Page = platform::Handle<platform::GameObject>(&body);
        // The dots stand 60 apart around the centre: x is -60, 0 and 60 for the three pages.
        platform::GameObject& dot = EngineChild(root, ("Dot_" + std::to_string(i)).c_str(), -60.0f + 60.0f * i, -120.0f, 30.0f, 30.0f);
        dot.AddComponent<platform::Image>();
        page.Image = platform::Handle<platform::GameObject>(&dot);
        dialog->_carouselPages.push_back(page);
      }
      platform::GameObject& first = *dialog->_carouselPages.front().Page.Get();
      dialog->_goalText = &Label(first, "GoalText", 0.0f, 100.0f, 700.0f, 80.0f);
      dialog->_imageGoalIcon = &Label(first, "GoalIcon", 0.0f, 0.0f, 160.0f, 160.0f);
      dialog->_goalTimerText = &Label(first, "GoalTimer", 0.0f, -100.0f, 400.0f, 60.0f);
      platform::GameObject& grid = EngineChild(*dialog->_carouselPages.back().Page.Get(), "GoalsGrid", 0.0f, 0.0f, 700.0f, 500.0f);
      dialog->_goalsGridRoot = platform::Handle<platform::GameObject>(&grid);
      platform::GameObject& slider = EngineChild(*dialog->_carouselPages[1].Page.Get(), "DenSlider", 0.0f, 0.0f, 600.0f, 40.0f);
      dialog->_slider = slider.AddComponent<platform::Slider>();
      dialog->_sliderText = &Label(slider, "DenScore", 0.0f, 60.0f, 200.0f, 50.0f);
      platform::GameObject& left = EngineChild(root, "LeftArrow", -400.0f, 200.0f, 80.0f, 80.0f);
      left.AddComponent<platform::Image>();
      left.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&Component_WishingWell_Modal::OnClick_PreviousCarouselPage>(dialog));
      dialog->_leftPageArrow = platform::Handle<platform::GameObject>(&left);
      platform::GameObject& right = EngineChild(root, "RightArrow", 400.0f, 200.0f, 80.0f, 80.0f);
      right.AddComponent<platform::Image>();
      right.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&Component_WishingWell_Modal::OnClick_NextCarouselPage>(dialog));
      dialog->_rightPageArrow = platform::Handle<platform::GameObject>(&right);
      platform::GameObject& close = EngineChild(root, "CloseBox", 400.0f, 560.0f, 80.0f, 80.0f);
      close.AddComponent<platform::Image>();
      close.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Component_WishingWell_Modal::Hide>(dialog));
      // The den-event hints' switch, under the pages.
      if (platform::GameObject* toggle = root.engine().InstantiateTemplate(HintTogglePanel::kTemplateName, &root.transform()))
        if (auto* rect = toggle->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, -480.0f});
    });
  }
  if (!engine.HasTemplate("ModalDialog_MergeGoals")) {
    engine.RegisterTemplate("ModalDialog_MergeGoals", [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 900.0f});
      auto* dialog = root.AddComponent<Component_MergeGoals_Modal>();
      for (int i = 0; i < 3; ++i) {
        // The names count from 1 like the buttons, and the slots stand at x -280, 0 and 280.
        platform::GameObject& slot =
            EngineChild(root, ("Choice_" + std::to_string(i + 1)).c_str(), -280.0f + 280.0f * i, 0.0f, 260.0f, 400.0f);
        slot.AddComponent<platform::Image>();
        auto* button = slot.AddComponent<platform::Button>();
        // The click handlers take no argument, so each slot is bound to its own method, which
        // supplies the button number.
        if (i == 0) button->onClick().AddListener(Bound<&Component_MergeGoals_Modal::OnClick_SelectOne>(dialog));
        if (i == 1) button->onClick().AddListener(Bound<&Component_MergeGoals_Modal::OnClick_SelectTwo>(dialog));
        if (i == 2) button->onClick().AddListener(Bound<&Component_MergeGoals_Modal::OnClick_SelectThree>(dialog));
        auto& selection = dialog->SelectionItems[i];
        selection.Root = platform::Handle<platform::GameObject>(&slot);
        selection.TextGoalInfo = &Label(slot, "GoalText", 0.0f, -120.0f, 240.0f, 80.0f);
        selection.ImageGoalIcon = &Label(slot, "GoalIcon", 0.0f, 60.0f, 160.0f, 160.0f);
      }
      platform::GameObject& cancel = EngineChild(root, "CancelButton", 0.0f, -380.0f, 300.0f, 100.0f);
      cancel.AddComponent<platform::Image>();
      cancel.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&Component_MergeGoals_Modal::OnClick_CancelButton>(dialog));
    });
  }
  if (!engine.HasTemplate(LevelHudScene::k_wishingWellAnchorTemplate)) {
    engine.RegisterTemplate(LevelHudScene::k_wishingWellAnchorTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetAnchoredPosition({-380.0f, 300.0f});
      root.AddComponent<Component_WishingWell_Anchor>();
    });
  }
  if (!engine.HasTemplate(Component_WishingWell_HUD::kResourceName)) {
    engine.RegisterTemplate(Component_WishingWell_HUD::kResourceName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({300.0f, 120.0f});
      platform::GameObject& shown = EngineChild(root, "Root", 0.0f, 0.0f, 300.0f, 120.0f);
      // The names have to stay the same as those SetState switches between.
      for (const char* state : {"Off", "NoCoin", "Loading", "MergeGoal"}) EngineChild(shown, state, 0.0f, 0.0f, 300.0f, 120.0f);
      // The loop above has just created this child, so the lookup finds it.
      platform::GameObject& info = *Child(shown, "MergeGoal");
      auto* hud = root.AddComponent<Component_WishingWell_HUD>();
      hud->_root = platform::Handle<platform::GameObject>(&shown);
      hud->_textGoal = &Label(info, "GoalText", 40.0f, 0.0f, 220.0f, 80.0f);
      hud->_iconGoal = &Label(info, "GoalIcon", -110.0f, 0.0f, 80.0f, 80.0f);
    });
  }
}

void WishingWellScreens::Install(platform::Engine& engine) {
  // The templates come first, so that both dialogs can be built as soon as the hooks below can
  // open them.
  RegisterTemplates(engine);
  Component_WishingWell::Scene& scene = Component_WishingWell::Hooks();
  scene.openGoalChooser = [](std::function<void()> onClose) {
    PopupManager::Show(std::make_shared<Component_MergeGoals_ModalDefinition>(std::move(onClose)), PopupAdditionMode::STACK);
  };
  scene.openInfoDialog = [](std::function<void()> onClose) {
    auto definition = std::make_shared<Component_WishingWell_ModalDefinition>(std::move(onClose));
    // Lets a tap outside close the information dialog. The chooser's definition does not set this
    // and keeps its default.
    definition->SetExternalTapClose(true);
    PopupManager::Show(definition, PopupAdditionMode::STACK);
  };
}

}  // namespace ashvale
