/*
 * Runs the dialog in which a mission's dragon and booster slots are filled before it starts, and
 * builds that dialog's template. The choices live in the model: slot, card and booster taps are
 * passed to it, then Apply draws whatever render or first-time step it has pending, and Update
 * calls Apply again for changes that come from elsewhere. Render picks the details pane from the
 * model's state, redraws slots, meter and buttons, and remembers what it drew so the next pass can
 * tell a newly opened slot. Show has to run first, since it makes the model that the handlers and
 * drawing depend on; Hide ends the dialog and runs its close callback.
 */
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionPrep.h"

#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissionsInfo.h"
#include "features/dragon_missions/ui/DragonMissionsBoosterViews.h"
#include "features/dragon_missions/ui/DragonMissionsDragonSlotView.h"
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapHUD.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/UGUI_CurrencyWidget.h"
#include "game/tips/table/TomeTip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using Prep = Component_UGUI_ModalDragonMissions_MissionPrep;
using Model = DragonMissionPrepModel;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// MissionInfo leaves the switch and shares the last return with any value outside the enumeration.
// There is no default label, so a compiler that warns about unhandled enumerators will point here
// when a state is added.
const char* StateName(Model::State state) {
  switch (state) {
    case Model::State::DragonSelect:
      return "DragonSelect";
    case Model::State::BoosterSelect:
      return "BoosterSelect";
    case Model::State::DragonForHire:
      return "DragonForHire";
    case Model::State::MissionInfo:
      break;
  }
  return "MissionInfo";
}

// A scrolling list of the template: a viewport with its content laid out along the axis.
enum class ListAxis { Horizontal, Vertical };
// Builds the viewport, its content and the scroll component for one axis. The list still has to be
// given its element template through Initialize, which Show does, before the render methods add
// cards to it.
QVScrollView* MakeList(platform::Engine& engine, platform::GameObject& parent, const char* name, platform::Vector2 at,
                       platform::Vector2 size, ListAxis axis) {
  const bool across = axis == ListAxis::Horizontal;
  platform::GameObject& view = Part(parent, name, at, size);
  view.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  platform::GameObject* content = engine.CreateGameObject("Content", &view.transform());
  auto* contentRect = content->AddComponent<platform::RectTransform>();
  // Across, the anchors are (0,0) to (0,1): the content is pinned to the left edge and as tall as
  // the viewport. Down, they are (0,1) to (1,1): pinned to the top edge and as wide as the
  // viewport. The free axis is left to the size fitter.
  contentRect->SetAnchors(across ? platform::Vector2{0.0f, 0.0f} : platform::Vector2{0.0f, 1.0f}, {across ? 0.0f : 1.0f, 1.0f});
  // The pivot sits on the pinned edge, so content that gets longer grows to the right or downwards
  // and its first card stays where it was.
  contentRect->SetPivot(across ? platform::Vector2{0.0f, 0.5f} : platform::Vector2{0.5f, 1.0f});
  // With stretched anchors a zero size delta means exactly the viewport's size on that axis; on
  // the other axis the fitter below supplies the length.
  contentRect->SetSizeDelta({0.0f, 0.0f});
  auto* fitter = content->AddComponent<platform::ContentSizeFitter>();
  platform::HorizontalOrVerticalLayoutGroup* group = nullptr;
  if (across) {
    fitter->horizontalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    group = content->AddComponent<platform::HorizontalLayoutGroup>();
  } else {
    fitter->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    group = content->AddComponent<platform::VerticalLayoutGroup>();
  }
  group->spacing = 16.0f;
  // Without forced expansion the cards keep their own size instead of being spread out to fill the
  // list.
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  auto* list = view.AddComponent<QVScrollView>();
  list->horizontal = across;
  list->vertical = !across;
  list->BufferAxis = across ? QVScrollView::Axis::Horizontal : QVScrollView::Axis::Vertical;
  list->content = contentRect;
  list->BufferElements = 1;
  return list;
}

}  // namespace

// Null when the beacon has no manager function or the function returns none, so each caller has to
// test the result before using it.
DragonMissionsManager* Prep::Manager() {
  return DragonMissionsBeacon::Services().manager ? DragonMissionsBeacon::Services().manager() : nullptr;
}

// --- Opening and closing

void Prep::Show(const std::string& missionId, std::function<void()> closeCallback) {
  // Order matters from here on: the lists get their templates, the model is made and opened, the
  // card, slots and meter are initialised, and only then does Apply draw for the first time.
  m_missionId = missionId;
  _closeCallback = std::move(closeCallback);
  gameObject().SetName(k_objectName);
  Subscribe();
  // Initialised once at most, so a repeated Show leaves a working list alone. It has to happen
  // before Apply, because drawing a pane adds elements to its list.
  if (QVScrollView* list = DragonListScrollView.Get(); list && !list->IsInitialized()) list->Initialize(DragonCardPrefab);
  if (QVScrollView* list = BoosterListScrollView.Get(); list && !list->IsInitialized())
    list->Initialize(BoosterViewPrefab);
  if (QVScrollView* list = DragonForHireScrollView.Get(); list && !list->IsInitialized())
    list->Initialize(DragonForHireCardPrefab);
  DragonMissionsManager* manager = Manager();
  // Without a manager the dialog stays up but has no model: the handlers stop at their model
  // check, and BT_Back still closes it.
  if (!manager) return;
  // The map's overlay below this dialog, held back while the first-time walk runs.
  if (DragonMissionsWorldMapHUD* hud = engine().FindObjectOfType<DragonMissionsWorldMapHUD>())
    DragonMissionHUD = hud->CanvasGroup;
  // The model is told how many slot views this dialog really has, for dragons and for boosters, so
  // the counts come from the template and not from a second constant.
  m_model = std::make_unique<Model>(*manager, static_cast<int>(DragonSlots.size()),
                                    static_cast<int>(BoosterSlots.size()));
  m_model->UIServices = UIServices;
  // The callbacks below hold a handle and not a raw pointer. A purchase answer or a late tap may
  // arrive after the dialog has been destroyed, and then Get gives null and the callback does
  // nothing.
  const platform::Handle<Prep> self(this);
  // The counter is tweened to the balance handed in. Refresh leaves the widget alone while it is
  // tweening, so a redraw in the meantime does not cut the count short.
  m_model->onGemsCharged = [self](std::int64_t gemsLeft) {
    Prep* prep = self.Get();
    UGUI_CurrencyWidget* widget = prep ? prep->PremiumCurrencyWidget.Get() : nullptr;
    if (!widget) return;
    widget->TweenToValue(gemsLeft);
    widget->PlayParticles();
  };
  // The answer comes outside any tap handler, so the callback itself has to call Apply to draw
  // what the purchase changed.
  m_model->onPurchaseAnswered = [self] {
    if (Prep* prep = self.Get()) prep->Apply();
  };
  // The hook is set only when the template supplied a confirmation dialog; otherwise
  // confirmPurchase keeps the value the model gave it.
  if (ModalConfirmPurchase.Get()) {
    m_model->confirmPurchase = [self](const std::string& header, const std::string& body, std::int32_t cost,
                                      std::shared_ptr<const MatchObjectDefinition> focalObject,
                                      std::function<void()> onConfirm, std::function<void()> onCancel) {
      Prep* prep = self.Get();
      Component_UGUI_ModalConfirmPurchase* dialog = prep ? prep->ModalConfirmPurchase.Get() : nullptr;
      if (!dialog) return;
      // Being unable to pay is treated as a cancel. The copy has to be made first, because
      // onCancel is moved into the definition below and would be left without its target.
      std::function<void()> cantAfford = onCancel;
      dialog->InitFromDefinition(std::make_shared<Component_UGUI_ModalConfirmPurchase::ModalDefinition>(
          header, body, CurrencyID::Premium, cost, true, false, std::move(focalObject), false, std::move(onConfirm),
          std::move(onCancel), std::move(cantAfford)));
      dialog->Show();
    };
  }
  // Read before Open, so it tells whether choices for this same mission were already saved when
  // the dialog was asked for. A saved state of another mission does not count.
  const bool keptChoices = Model::SavedMissionPrepState() && Model::SavedMissionPrepState()->MissionId == missionId;
  // A mission the model cannot open closes the dialog at once. The model is dropped first, so
  // anything the close callback sets off finds no half-opened state, and the caller still gets its
  // callback through Hide.
  if (!m_model->Open(missionId)) {
    m_model.reset();
    Hide();
    return;
  }
  // The data is shared between this dialog and the card: RefreshSuccessMeter later changes a field
  // in it and then has the card render again.
  m_cardData = std::make_shared<ModalDragonMissions_MissionCardData>();
  m_cardData->Init(
      missionId, nullptr,
      [self] {
        if (Prep* prep = self.Get()) prep->StartMission();
      },
      [self] {
        if (Prep* prep = self.Get()) prep->StartMissionDisabled();
      },
      nullptr, nullptr);
  if (ModalDragonMissions_MissionCard* card = MissionInfoCard.Get()) card->SetData(m_cardData);
  InitializeSlots();
  // The hire candidates' templates are loaded ahead of their cards.
  if (!keptChoices && m_model->CanHireADragon()) {
    // Only candidates with a definition add a name, and the request is skipped when none do. The
    // empty completion handler means nobody waits for the result: the load is only a head start.
    std::vector<std::string> names;
    for (const auto& offers : Model::DragonsForHire())
      for (const DragonForHire& offer : offers)
        if (offer.DragonDefinition) names.push_back(offer.DragonDefinition->PrefabName);
    if (!names.empty()) PrefabDB::GetPrefabsAsync(names, [](const auto&) {});
  }
  if (ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get())
    meter->Init(m_model->Mission(), m_model->MissionConfig());
  // Each view is given its position in BoosterSlots. OnBoosterSlotTapped passes that same
  // SlotIndex to the model, so views and model slots have to stay in the same order.
  for (std::size_t i = 0; i < BoosterSlots.size(); ++i) {
    if (DragonMissionsBoosterSlotView* slot = BoosterSlots[i].Get()) {
      slot->Init(
          [self](DragonMissionsBoosterSlotView& tapped) {
            if (Prep* prep = self.Get()) prep->OnBoosterSlotTapped(tapped);
          },
          static_cast<std::int32_t>(i));
    }
  }
  // Drawing comes last, since the panes, slots and meter it touches were initialised just above.
  Apply();
  platform::EngineLog::Log("DragonMissions: the prep of " + missionId + " shows " +
                           std::to_string(m_model->DragonSlots().size()) + " dragon slots (" +
                           std::string(StateName(m_model->CurrentState())) + ")");
}

// Matches the template's fixed set of slot views to the number of slots this mission level has.
// With 5 views and 4 configured slots, views 0 to 3 are initialised and view 4 is switched off.
void Prep::InitializeSlots() {
  const DragonMissionMasteryLevelConfig* config = m_model ? m_model->MissionConfig() : nullptr;
  if (!config) return;
  const int n = static_cast<int>(config->DragonSlots.size());
  const platform::Handle<Prep> self(this);
  for (std::size_t i = 0; i < DragonSlots.size(); ++i) {
    DragonMissionsDragonSlotView* slot = DragonSlots[i].Get();
    if (!slot) continue;
    const bool used = static_cast<int>(i) < n;
    slot->gameObject().SetActive(used);
    if (!used) continue;
    // The view receives the address of the level's own slot entry, not a copy, together with its
    // index, which OnDragonSlotTapped hands back to the model.
    slot->Init(
        &config->DragonSlots[i],
        [self](DragonMissionsDragonSlotView& tapped) {
          if (Prep* prep = self.Get()) prep->OnDragonSlotTapped(tapped);
        },
        static_cast<std::int32_t>(i));
  }
  if (n <= 2) UIUtils::SafeSetActive(DragonSlotsBottomRow, false);
  // The first entry for exactly this slot count wins, and negative counts are passed over. The
  // template lists 4 and 5, so a mission with 3 slots matches nothing and keeps the spacing of 40
  // the rows were built with.
  for (const SlotViewSpacingOverride& spacing : SlotViewSpacingOverrides) {
    if (spacing.SlotCount < 0 || spacing.SlotCount != n) continue;
    if (platform::HorizontalLayoutGroup* row = TopRow.Get()) row->spacing = spacing.TopRowSpacing;
    if (platform::HorizontalLayoutGroup* row = BottomRow.Get()) row->spacing = spacing.BottomRowSpacing;
    break;
  }
}

// May be called more than once. The flag is set before anything else, so a close callback that
// calls Hide again returns at once, and the callback is moved into a local, so it runs a single
// time and no longer depends on the member.
void Prep::Hide() {
  if (_hidden) return;
  _hidden = true;
  engine().Destroy(&gameObject());
  if (std::function<void()> onClosed = std::move(_closeCallback)) onClosed();
}

void Prep::OnEnable() {
  IsVisible = true;
}

void Prep::OnDisable() {
  IsVisible = false;
}

void Prep::OnDestroy() {
  IsVisible = false;
  // The first-time walk held the map's overlay back; it is the player's again once the prep goes,
  // whichever way it went (the start, back, or the scene's end).
  UIUtils::SafeSetInteractable(DragonMissionHUD, true);
  // Tweens the meter still has running are stopped here, before the dialog's parts are gone.
  if (ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get()) meter->CancelTweens();
  Unsubscribe();
  DragonMissionsManager* manager = Manager();
  // Tells the hub that its island may look different now, however the prep ended. With no manager
  // or no bus, as can happen at shutdown, the event is simply not raised.
  if (SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr)
    events->RaiseEvent(SystemEventType::DragonMissionHubIslandRefresh);
}

void Prep::Update() {
  if (!m_model || _hidden) return;
  // The model decides when a booster slot should jiggle and which one. The index is checked
  // against the views after the cast to unsigned, where a negative number would become a huge one
  // and be rejected too.
  if (const std::optional<int> jiggle = m_model->UpdateJiggle(engine().clock().deltaTime())) {
    if (static_cast<std::size_t>(*jiggle) < BoosterSlots.size())
      if (DragonMissionsBoosterSlotView* slot = BoosterSlots[static_cast<std::size_t>(*jiggle)].Get())
        slot->PlayJiggleAnimation();
  }
  // Picks up renders and first-time steps that the model queued outside the tap handlers. When
  // nothing is pending this draws nothing.
  Apply();
}

void Prep::Subscribe() {
  // Any earlier registration is dropped first, so calling Show twice does not leave this dialog
  // subscribed twice and handling each closed tip two times.
  Unsubscribe();
  DragonMissionsManager* manager = Manager();
  m_events = manager ? manager->EventBus() : nullptr;
  if (m_events)
    m_events->Subscribe(SystemEventType::TomeTipFinishedShowing,
                        Listener::Bind<&Prep::OnTomeTipFinishedShowing>(this));
}

void Prep::Unsubscribe() {
  // The bus is asked for again: at shutdown the game (and its bus) may be gone before this dialog.
  DragonMissionsManager* manager = Manager();
  SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr;
  // Leaves only the bus it joined. The stored pointer is compared and not dereferenced, so it does
  // no harm if that bus has already gone; a different or missing bus is left alone.
  if (events && events == m_events)
    events->Unsubscribe(SystemEventType::TomeTipFinishedShowing, Listener::Bind<&Prep::OnTomeTipFinishedShowing>(this));
  m_events = nullptr;
}

void Prep::OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event) {
  // The event carries untyped data; anything that does not hold a tome tip is ignored, as is an
  // event that arrives when there is no model.
  if (!m_model || !event.Data.Is<std::shared_ptr<TomeTip>>()) return;
  // Undoes the hiding done by ShowTomeTip. The slots are redrawn before the model hears of the
  // closed tip, because Apply may open the next step's tip and hide the dragons again; the other
  // way round they would show beneath it.
  for (std::size_t i = 0; i < DragonSlots.size() && i < m_model->DragonSlots().size(); ++i)
    if (DragonMissionsDragonSlotView* view = DragonSlots[i].Get()) view->ShowDragons();
  RenderSlots();
  m_model->OnTutorialTipClosed();
  Apply();
}

// --- The first-time walk

void Prep::ShowTomeTip(GameTipTypeID tip) {
  if (const auto& show = DragonMissionsBeacon::Services().showTip) show(tip);
  // The dragons in the slots are hidden while the tip is up, and OnTomeTipFinishedShowing brings
  // them back. Both loops stop at the shorter of the view list and the model's slot list.
  for (std::size_t i = 0; m_model && i < DragonSlots.size() && i < m_model->DragonSlots().size(); ++i)
    if (DragonMissionsDragonSlotView* view = DragonSlots[i].Get()) view->HideDragons();
}

// Draws one step of the first-time walk from a clean start: each arrow is switched off and the
// map's overlay released before the early returns, so nothing from the previous step remains when
// the walk has ended or has nothing to point at.
void Prep::RenderFTUEState() {
  if (!m_model) return;
  UIUtils::SafeSetActive(DragonTapArrow, false);
  UIUtils::SafeSetActive(AddDragonButtonTapArrow, false);
  UIUtils::SafeSetActive(StartMissionTapArrow, false);
  DragonMissionsDragonSlotView* firstSlot = DragonSlots.empty() ? nullptr : DragonSlots[0].Get();
  if (firstSlot) firstSlot->SetTapArrowVisible(false);
  ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get();
  if (meter) meter->RenderTapArrow(false);
  UIUtils::SafeSetInteractable(DragonMissionHUD, true);
  DragonMissionsManager* manager = Manager();
  if (!manager || !manager->IsFTUEActive()) return;
  const Model::FTUEState state = m_model->CurrentFTUEState();
  // Without a dragon for the first slot there is nothing to point at.
  if (state == Model::FTUEState::SelectDragon &&
      (m_model->EligibleDragons().empty() || m_model->EligibleDragons()[0].empty()))
    return;
  switch (state) {
    case Model::FTUEState::Intro:
      ShowTomeTip(GameTipTypeID::Tip_DragonMissions_MissionPrep_Intro);
      if (firstSlot) firstSlot->SetTapArrowVisible(true);
      break;
    case Model::FTUEState::TapSlot:
      if (firstSlot) firstSlot->SetTapArrowVisible(true);
      break;
    case Model::FTUEState::SelectDragon:
      UIUtils::SafeSetActive(DragonTapArrow, true);
      break;
    case Model::FTUEState::SuccessMeter:
      ShowTomeTip(GameTipTypeID::Tip_DragonMissions_MissionPrep_SuccessMeter);
      if (meter) meter->RenderTapArrow(true);
      break;
    case Model::FTUEState::AddDragon:
      UIUtils::SafeSetActive(AddDragonButtonTapArrow, true);
      break;
    case Model::FTUEState::FillSlots:
      // Refresh ends by telling the model it has been refreshed, which can move the walk on to the
      // start step. The loop in Apply then calls this method again for the new step.
      Refresh(false);
      break;
    case Model::FTUEState::StartMission:
      UIUtils::SafeSetActive(StartMissionTapArrow, true);
      break;
    case Model::FTUEState::FTUEComplete:
      break;
  }
  // These two come after the switch on purpose. The fill step's Refresh sets the autofill button
  // from the model and frees the map's overlay, and both have to be locked again while the walk is
  // active.
  UIUtils::SafeSetState(AutofillButtonStateSwitch, "Disabled");
  UIUtils::SafeSetInteractable(DragonMissionHUD, false);
}

// --- Taps

void Prep::Apply() {
  if (!m_model) return;
  // The ordinary render goes before the walk step, since its Refresh would otherwise undo the
  // disabled autofill button and the locked overlay that the step sets.
  if (const std::optional<Model::RenderRequest> render = m_model->TakeRender()) Render(render->fade, render->sound);
  // A step's rendering may move the walk on again (the fill step once the mission can start).
  while (m_model && m_model->TakeFTUERender()) RenderFTUEState();
}

void Prep::OnDragonSlotTapped(DragonMissionsDragonSlotView& slot) {
  if (!m_model) return;
  m_model->OnDragonSlotTapped(slot.SlotIndex);
  Apply();
}

void Prep::OnDragonCardTapped(const SaveData_DrawnObject& dragon) {
  if (!m_model) return;
  m_model->OnDragonCardTapped(dragon);
  Apply();
}

void Prep::OnDragonForHireCardTapped(const DragonForHire& dragon) {
  if (!m_model) return;
  m_model->OnDragonForHireCardTapped(dragon);
  Apply();
}

void Prep::OnBoosterSlotTapped(DragonMissionsBoosterSlotView& slot) {
  if (!m_model) return;
  m_model->OnBoosterSlotTapped(slot.SlotIndex);
  Apply();
}

void Prep::OnBoosterCardTapped(const DragonMissionBooster& booster) {
  if (!m_model) return;
  m_model->OnBoosterCardTapped(booster.BoosterId);
  Apply();
}

void Prep::BT_OnAutofillClicked() {
  if (!m_model) return;
  m_model->BT_OnAutofillClicked();
  Apply();
}

void Prep::BT_OnAddDragonClicked() {
  if (!m_model) return;
  m_model->BT_OnAddDragonClicked();
  Apply();
  if (QVScrollView* list = DragonListScrollView.Get()) list->SetEnabled(true);
}

void Prep::BT_OnAddBoosterClicked() {
  if (!m_model) return;
  m_model->BT_OnAddBoosterClicked();
  UIUtils::SafeSetActive(ModalScrim, m_model->IsScrimShown());
  Apply();
}

void Prep::BT_ToggleDragonForHireSelect() {
  // The toggle is refused when there is no details pane to show the result, so the model does not
  // enter a state the dialog cannot draw.
  if (!m_model || !DetailsPaneStateSwitch.Get()) return;
  m_model->BT_ToggleDragonForHireSelect();
  Apply();
}

void Prep::BT_OnTapOutsideDragonBoosterSelectClicked() {
  if (!m_model) return;
  m_model->BT_OnTapOutsideDragonBoosterSelectClicked();
  Apply();
}

void Prep::BT_GemHudTap() {
  // No Apply here: if the model asks for a render, the next Update takes it.
  if (m_model) m_model->BT_GemHudTap();
}

void Prep::BT_InfoHudTap() {
  // The info dialog needs only the services and not the model, so it opens even when the prep has
  // no model. A template without that dialog makes the tap do nothing, with no event or sound.
  Component_UGUI_ModalDragonMissionsInfo* info = ModalDragonMissionsInfo.Get();
  if (!info) return;
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  ui.sendUIEvent("info");
  info->InitFromDefinition(Component_UGUI_ModalDragonMissionsInfo::Definition());
  ui.playSoundBundle(SoundBundleId::SFX_Bundle_PageFlipSound);
  info->Show();
}

void Prep::BT_Back() {
  if (!m_model) {
    Hide();
    return;
  }
  // The hub opens after this dialog has asked to go, and the close callback has run.
  std::unique_ptr<Model> model = std::move(m_model);
  Hide();
  // Only the local model is used after Hide, not the members of this dialog. Since m_model is
  // already empty by then, callbacks that reach the dialog while it closes stop at their model
  // check.
  model->BT_Back();
}

void Prep::StartMission() {
  if (!m_model) return;
  // True means the mission has started and the dialog can go. Otherwise it stays open, and the
  // silent Refresh below brings the gems, meter and start button up to date even if the model
  // asked for no render.
  if (m_model->StartMission()) {
    Hide();
    return;
  }
  Apply();
  Refresh(false);
}

// --- Rendering

void Prep::Render(bool fade, bool playSound) {
  if (!m_model) return;
  DragonMissionsManager* manager = Manager();
  // A model without a mission passes null to the background instead of looking up an environment.
  if (DragonMissionsEnvironmentBackground* background = EnvironmentBackground.Get(); background && manager)
    background->Render(m_model->Mission() ? manager->GetEnvironmentConfigById(m_model->Mission()->EnvironmentId)
                                          : nullptr);
  switch (m_model->CurrentState()) {
    case State::MissionInfo:
      RenderMissionInfo();
      break;
    case State::DragonSelect:
      RenderDragonSelect(fade, true);
      break;
    case State::BoosterSelect:
      RenderBoosterSelect();
      break;
    case State::DragonForHire:
      RenderDragonForHireList();
      break;
  }
  UIUtils::SafeSetActive(ModalScrim, m_model->IsScrimShown());
  RenderSlots();
  Refresh(playSound);
  // Stored only after the drawing. While a render runs, these two still describe the previous
  // picture, and that is how RenderDragonSelect and RenderSlots recognise a slot that has just
  // been opened.
  m_renderedState = m_model->CurrentState();
  m_renderedDragonSlot = m_model->OpenDragonSlot();
}

void Prep::RenderSlots() {
  if (!m_model) return;
  const auto& slots = m_model->DragonSlots();
  for (std::size_t i = 0; i < slots.size() && i < DragonSlots.size(); ++i) {
    DragonMissionsDragonSlotView* view = DragonSlots[i].Get();
    if (!view) continue;
    const Model::DragonSlot& slot = slots[i];
    // The assigned dragon is drawn first: an own dragon before a hired one, or else the empty
    // look. The pending choice of a selected slot is then laid on top below.
    if (slot.AssignedDragon) {
      view->SetAssignedDragon(*slot.AssignedDragon, slot.IsAutoFill);
    } else if (slot.AssignedHiredDragon) {
      view->SetAssignedHiredDragon(*slot.AssignedHiredDragon);
    } else {
      view->SetEmpty();
    }
    if (slot.state != Model::SlotState::Selected) continue;
    // The rays fade in on a slot opened now.
    const bool opened = m_model->OpenDragonSlot() == static_cast<int>(i) && m_renderedDragonSlot != m_model->OpenDragonSlot();
    const auto fade = opened ? DragonMissionsDragonSlotView::Fade::Yes : DragonMissionsDragonSlotView::Fade::No;
    if (slot.SelectedHiredDragon) {
      view->SetSelectedHiredDragon(&*slot.SelectedHiredDragon, fade);
    } else {
      // Null stands for a slot that is open with no dragon chosen yet.
      view->SetSelectedDragon(slot.SelectedDragon ? &*slot.SelectedDragon : nullptr, fade);
    }
  }
  DragonMissionsManager* manager = Manager();
  const auto& boosters = m_model->BoosterSlots();
  for (std::size_t i = 0; i < boosters.size() && i < BoosterSlots.size(); ++i) {
    DragonMissionsBoosterSlotView* view = BoosterSlots[i].Get();
    if (!view || !manager) continue;
    const Model::BoosterSlot& slot = boosters[i];
    // An empty id means no booster, so the manager is asked only for ids that are set.
    const DragonMissionBooster* selected = slot.SelectedBooster.empty() ? nullptr : manager->GetBoosterById(slot.SelectedBooster);
    const DragonMissionBooster* assigned = slot.AssignedBooster.empty() ? nullptr : manager->GetBoosterById(slot.AssignedBooster);
    // The model's slot state is converted to the view's by number. The two enumerations have to
    // keep the same values, and a state added to one needs its match in the other.
    view->Show(static_cast<DragonMissionsBoosterSlotView::State>(slot.state), selected, assigned);
  }
}

void Prep::RenderMissionInfo() {
  m_model->ShowMissionInfo();
  if (QVScrollView* list = DragonListScrollView.Get()) list->Clear();
  if (ModalDragonMissions_MissionCard* card = MissionInfoCard.Get()) card->Render();
  RenderAddDragonButton();
  UIUtils::SafeSetState(DetailsPaneStateSwitch, "MissionInfo");
}

void Prep::RenderAddDragonButton() {
  const std::optional<int> open = m_model ? m_model->OpenDragonSlot() : std::nullopt;
  // The button works only while a slot is open and an own dragon is chosen in it. A hired choice
  // does not count here; the hire pane has its own button. An open slot's index has to lie within
  // the model's slots.
  const bool active = open && m_model->DragonSlots()[static_cast<std::size_t>(*open)].SelectedDragon.has_value();
  UIUtils::SafeSetState(AddDragonButtonStateSwitch, active ? "Active" : "Disabled");
}

void Prep::RenderDragonSelect(bool fade, bool rebuild) {
  const std::optional<int> open = m_model->OpenDragonSlot();
  if (!open) return;
  const std::size_t index = static_cast<std::size_t>(*open);
  // True when the pane has just been opened or has moved to another slot. Scrolling and the funnel
  // event depend on it, so choosing another card in the same slot neither moves the list nor
  // reports again.
  const bool slotChanged = m_renderedDragonSlot != open || m_renderedState != State::DragonSelect;
  platform::CanvasGroup* group = DragonListCG.Get();
  // The pane is made invisible before its contents change, and the tween further down brings it
  // back from 0 to 1.
  if (fade && group) group->SetAlpha(0.0f);
  // One arm of the choice is a temporary, so the result is a copy of the slot's list that lives as
  // long as this reference. A slot without an entry gets an empty list and therefore the empty
  // look.
  const std::vector<SaveData_DrawnObject>& eligible =
      index < m_model->EligibleDragons().size() ? m_model->EligibleDragons()[index] : std::vector<SaveData_DrawnObject>{};
  if (!eligible.empty()) {
    UIUtils::SafeSetState(DragonSelectStateSwitch, "Filled");
  } else {
    UIUtils::SafeSetState(DragonSelectStateSwitch, "Empty");
    UIUtils::SafeSetState(HireADragonCTAStateSwitch_Empty,
                          m_model->CanHireADragon() ? "AllowHiredDragons" : "DontAllowHiredDragons");
    // Sent once per opening. Without the check each redraw of an empty slot would send another
    // event.
    if (slotChanged) m_model->SendDragonMissionFunnelEvent("cannot_fill_dragons");
  }
  // The list rebuilds inside its pane, which shows first: an inactive list cannot lay out its cards.
  UIUtils::SafeSetState(DetailsPaneStateSwitch, "DragonSelect");
  const Model::DragonSlot& slot = m_model->DragonSlots()[index];
  std::shared_ptr<DragonMissionsDragonCardData> target;
  std::shared_ptr<DragonMissionsDragonCardData> firstAvailable;
  if (QVScrollView* list = DragonListScrollView.Get(); list && rebuild) {
    // The cards are made anew each time because their selection marks are worked out here, at the
    // moment they are built.
    list->Clear();
    const platform::Handle<Prep> self(this);
    DragonMissionsManager* manager = Manager();
    for (const SaveData_DrawnObject& dragon : eligible) {
      auto card = std::make_shared<DragonMissionsDragonCardData>();
      card->Dragon = dragon;
      card->OnDragonCardTapped = [self](const SaveData_DrawnObject& tapped) {
        if (Prep* prep = self.Get()) prep->OnDragonCardTapped(tapped);
      };
      card->IsCurrentlySelected = slot.SelectedDragon && slot.SelectedDragon->m_guid == dragon.m_guid;
      // Marks a dragon that is taken elsewhere. The one chosen in this slot is left out, so a card
      // does not carry both marks.
      card->IsAlreadySelected = !card->IsCurrentlySelected && m_model->IsDragonAlreadySelected(dragon);
      // The pending choice beats the assigned dragon whatever the order. If the assigned dragon is
      // card 2 and the chosen one card 7, card 2 is the target until card 7 replaces it; if the
      // chosen one comes first, the test below keeps it.
      if (card->IsCurrentlySelected) target = card;
      if (!target && slot.AssignedDragon && slot.AssignedDragon->m_guid == dragon.m_guid) target = card;
      if (!firstAvailable && manager && manager->IsDragonAvailable(&dragon)) firstAvailable = card;
      list->AddElement(card);
    }
    // With neither a chosen nor an assigned dragon in the list, the first one the manager calls
    // available is scrolled to. If there is none, the list stays where it is.
    if (!target) target = firstAvailable;
    if (target && slotChanged && !list->IsAtEnd(0.05f)) list->GoToElement(target, k_scrollSeconds);
  }
  RenderAddDragonButton();
  if (fade && group) {
    // The tween outlives this call, so it holds a handle to the group and not the bare pointer.
    const platform::Handle<platform::CanvasGroup> handle(group);
    platform::Tweening::Value(group->gameObject(), 0.0f, 1.0f, k_listFadeSeconds, platform::Ease::Linear,
                              [handle](float alpha) { UIUtils::SafeSetAlpha(handle, alpha); });
  }
  const bool hires = index < Model::DragonsForHire().size() && !Model::DragonsForHire()[index].empty();
  // The template puts the tabs and the plain header in the same place, so exactly one of the two
  // is shown.
  UIUtils::SafeSetActive(DragonForHireTabsContainer, hires);
  UIUtils::SafeSetActive(YourDragonsHeader, !hires);
}

void Prep::RenderDragonForHireList() {
  QVScrollView* list = DragonForHireScrollView.Get();
  if (!list) return;
  UIUtils::SafeSetState(DetailsPaneStateSwitch, "DragonForHire");
  list->Clear();
  const std::optional<int> open = m_model->OpenDragonSlot();
  // The 0 is only a filler for when no slot is open: the test below checks that case first and
  // returns before the index is used.
  const std::size_t index = open ? static_cast<std::size_t>(*open) : 0;
  // Nothing is offered when the slot asks for no attribute or has no candidates. The pane then
  // stays on screen with an empty list and without the tabs.
  const bool none = !open || m_model->DragonSlots()[index].RequiredAttribute == DragonMissionDragonAttribute::Unset ||
                    index >= Model::DragonsForHire().size() || Model::DragonsForHire()[index].empty();
  if (none) {
    UIUtils::SafeSetActive(DragonForHireTabsContainer, false);
    return;
  }
  UIUtils::SafeSetActive(DragonForHireTabsContainer, true);
  const Model::DragonSlot& slot = m_model->DragonSlots()[index];
  const platform::Handle<Prep> self(this);
  for (const DragonForHire& offer : Model::DragonsForHire()[index]) {
    auto card = std::make_shared<DragonMissionsDragonForHireCardData>();
    // The card shares its own copy of the offer, so it does not depend on the candidate lists
    // staying unchanged while it is shown.
    card->DragonForHire = std::make_shared<const DragonForHire>(offer);
    card->OnDragonCardTapped = [self](const DragonForHire& tapped) {
      if (Prep* prep = self.Get()) prep->OnDragonForHireCardTapped(tapped);
    };
    // Offers are matched by the prefab name of their definitions, and both definitions have to
    // exist. Two offers with the same prefab would both be marked.
    card->IsCurrentlySelected = slot.SelectedHiredDragon && slot.SelectedHiredDragon->DragonDefinition &&
                                offer.DragonDefinition &&
                                slot.SelectedHiredDragon->DragonDefinition->PrefabName == offer.DragonDefinition->PrefabName;
    list->AddElement(card);
  }
  // The price serves as label and switch at once: a chosen dragon costing 300 shows "300" on an
  // active button, while no choice gives 0 and a disabled one.
  const std::int32_t cost = slot.SelectedHiredDragon ? slot.SelectedHiredDragon->GetPremiumCost() : 0;
  UIUtils::SafeSetLiteralText(DragonForHireButtonLabel, std::to_string(cost));
  UIUtils::SafeSetState(DragonForHireButtonStateSwitch, cost > 0 ? "Active" : "Disabled");
}

void Prep::RenderBoosterSelect() {
  QVScrollView* list = BoosterListScrollView.Get();
  DragonMissionsManager* manager = Manager();
  if (!list || !manager) return;
  UIUtils::SafeSetState(DetailsPaneStateSwitch, "BoosterSelect");
  list->Clear();
  const std::optional<int> open = m_model->OpenBoosterSlot();
  // The choice not yet confirmed for the open slot, or an empty id when no slot is open. Each row
  // gets it, so the matching booster can be marked in whichever row holds it.
  const std::string pending =
      open ? m_model->BoosterSlots()[static_cast<std::size_t>(*open)].SelectedBooster : std::string();
  const platform::Handle<Prep> self(this);
  for (DragonMissionBoosterType type : {DragonMissionBoosterType::Success, DragonMissionBoosterType::Mastery}) {
    const std::vector<DragonMissionBooster*> boosters = manager->GetAllBoostersForType(type);
    if (boosters.empty()) break;
    auto row = std::make_shared<DragonMissionsBoosterViewData>();
    row->BoosterType = type;
    row->OnBoosterCardTapped = [self](const DragonMissionBooster& booster) {
      if (Prep* prep = self.Get()) prep->OnBoosterCardTapped(booster);
    };
    for (const DragonMissionBooster* booster : boosters) {
      // The two lists run in parallel, count i belonging to booster i, so they have to be filled
      // together. The counts come from the model and not from the manager that lists the boosters.
      row->Boosters.push_back(booster);
      row->InventoryCounts.push_back(m_model->GetBoostersTempInventoryCount(booster->BoosterId));
    }
    row->SelectedBoosterId = pending;
    list->AddElement(row);
  }
  UIUtils::SafeSetState(AddBoosterButtonStateSwitch, m_model->AddBoosterButtonState());
}

void Prep::Refresh(bool playSound) {
  if (!m_model) return;
  // Released here for normal use; while the first-time walk is active, RenderFTUEState locks it
  // again afterwards.
  UIUtils::SafeSetInteractable(DragonMissionHUD, true);
  // A counter in the middle of its tween is left to finish; setting it here would jump straight to
  // the final amount.
  if (UGUI_CurrencyWidget* gems = PremiumCurrencyWidget.Get(); gems && !gems->Tweening()) gems->SetToCurrentAmount();
  RefreshSuccessMeter(playSound);
  UIUtils::SafeSetState(AutofillButtonStateSwitch, m_model->AutofillButtonState());
  UIUtils::SafeSetState(AddBoosterButtonStateSwitch, m_model->AddBoosterButtonState());
  const Model::StartButton start = m_model->StartButtonState();
  if (ModalDragonMissions_MissionCard* card = MissionInfoCard.Get()) card->SetStartButtonState(start.state, start.gemCost);
  // Last, once the meter and buttons show the current choices. The model may queue another
  // first-time step in response, which the caller's Apply or the next Update then draws.
  m_model->OnRefreshed();
}

void Prep::RefreshSuccessMeter(bool playSound) {
  ModalDragonMissions_SuccessMeter* meter = SuccessMeter.Get();
  if (!meter) return;
  const bool supercharged = m_model->IsSupercharged();
  // Asked apart from the supercharged state, so the sound and text effect play when the model has
  // a celebration to hand over and not on each refresh of a mission that is already supercharged.
  if (m_model->TakeSuperchargeCelebration()) {
    ServicesOf(UIServices).playSound(SoundClipId::SFX_Vavu_TapCollectReward);
    meter->PlaySuperchargedTextEffect();
  }
  // Set before the card renders below, because the card reads this shared data.
  if (m_cardData) m_cardData->ShowSuperchargedDuration = supercharged;
  if (ModalDragonMissions_MissionCard* card = MissionInfoCard.Get()) {
    card->SetSuperchargedState(supercharged);
    card->Render();
  }
  meter->Refresh(supercharged, m_model->AreAllDragonSlotsFilled(), m_model->GetNumSuccessTiersEarned() > 0);
  meter->SetProgress(m_model->BasePoints(), m_model->TotalPoints(), true, playSound);
}

// --- Template

void Prep::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  ModalDragonMissions_MissionCard::RegisterTemplate(engine, ui);
  ModalDragonMissions_SuccessMeter::RegisterTemplate(engine);
  DragonMissionsDragonSlotView::RegisterTemplate(engine);
  DragonMissionsDragonCard::RegisterTemplate(engine);
  DragonMissionsDragonForHireCard::RegisterTemplate(engine);
  DragonMissionsBoosterSlotView::RegisterTemplate(engine);
  DragonMissionsBoosterView::RegisterTemplate(engine);
  DragonMissionsEnvironmentBackground::RegisterTemplates(engine);
  Component_UGUI_ModalDragonMissionsInfo::RegisterTemplate(engine, ui);
  PlainDialogTemplates::Register(engine);
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [&engine, ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* prep = root.AddComponent<Prep>();
    prep->UIServices = ui;
    platform::GameObject* background =
        engine.InstantiateTemplate(DragonMissionsEnvironmentBackground::k_templateName, &root.transform());
    prep->EnvironmentBackground = background->GetComponent<DragonMissionsEnvironmentBackground>();
    // A tap beside the panes closes the open slot.
    ButtonOn<&Prep::BT_OnTapOutsideDragonBoosterSelectClicked>(root, "BT_TapOutside", {0.0f, 760.0f},
                                                               {1080.0f, 120.0f}, prep, "UI_Clear");
    ButtonOn<&Prep::BT_Back>(root, "BT_Back", {-470.0f, 880.0f}, {90.0f, 90.0f}, prep, "UI_Button_Back");
    ButtonOn<&Prep::BT_InfoHudTap>(root, "BT_Info", {470.0f, 880.0f}, {90.0f, 90.0f}, prep, "UI_Button_Info");
    platform::GameObject& gems = ButtonOn<&Prep::BT_GemHudTap>(root, "BT_GemHud", {250.0f, 880.0f}, {240.0f, 80.0f},
                                                              prep, "UI_GemCounter");
    platform::TextLabel* gemLabel = Label(gems, "GemLabel", {0.0f, 0.0f}, {200.0f, 60.0f});
    // The label lies over the counter's button, so it must not catch the tap itself.
    gemLabel->SetRaycastTarget(false);
    auto* gemWidget = gems.AddComponent<UGUI_CurrencyWidget>();
    gemWidget->Type = CurrencyID::Premium;
    gemWidget->Amount = gemLabel;
    prep->PremiumCurrencyWidget = gemWidget;

    // The dragon slots: three above, two below, each row laid out by its group.
    platform::GameObject& slots = Part(root, "DragonSlots", {0.0f, 420.0f}, {1000.0f, 560.0f});
    const auto row = [&](const char* name, float y) -> platform::GameObject& {
      platform::GameObject& holder = Part(slots, name, {0.0f, y}, {1000.0f, 260.0f});
      auto* group = holder.AddComponent<platform::HorizontalLayoutGroup>();
      group->spacing = 40.0f;
      group->childForceExpandWidth = group->childForceExpandHeight = false;
      group->childAlignment = platform::ChildAlignment::MiddleCenter;
      return holder;
    };
    platform::GameObject& top = row("TopRow", 140.0f);
    platform::GameObject& bottom = row("BottomRow", -140.0f);
    prep->TopRow = top.GetComponent<platform::HorizontalLayoutGroup>();
    prep->BottomRow = bottom.GetComponent<platform::HorizontalLayoutGroup>();
    prep->DragonSlotsBottomRow = &bottom;
    // The views are stored in slot order, the top row first and then the bottom one. That position
    // is the slot index used by InitializeSlots, RenderSlots and the tap handlers, so the order
    // must not change.
    for (int i = 0; i < k_dragonSlotViews; ++i) {
      platform::GameObject& parent = i < k_topRowSlots ? top : bottom;
      platform::GameObject* slot =
          engine.InstantiateTemplate(DragonMissionsDragonSlotView::k_templateName, &parent.transform());
      slot->SetName("DragonSlot" + std::to_string(i));
      prep->DragonSlots.emplace_back(slot->GetComponent<DragonMissionsDragonSlotView>());
    }
    // Read as slot count, top spacing, bottom spacing: 4 slots use 60 in both rows, and 5 use 40
    // above and 80 below.
    prep->SlotViewSpacingOverrides = {{4, 60.0f, 60.0f}, {5, 40.0f, 80.0f}};

    // The booster slots (the altar) and the success meter.
    platform::GameObject& altar = Part(root, "BoosterSlots", {0.0f, 60.0f}, {600.0f, 160.0f});
    // The slots stand 180 apart around the altar's middle: i = 0 gives x = -180, i = 1 gives 0 and
    // i = 2 gives 180. As with the dragons, the position in the list is the slot index.
    for (int i = 0; i < k_boosterSlotViews; ++i) {
      platform::GameObject* slot =
          engine.InstantiateTemplate(DragonMissionsBoosterSlotView::k_templateName, &altar.transform());
      slot->SetName("BoosterSlot" + std::to_string(i));
      if (auto* rect = slot->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({-180.0f + 180.0f * static_cast<float>(i), 0.0f});
      prep->BoosterSlots.emplace_back(slot->GetComponent<DragonMissionsBoosterSlotView>());
    }
    platform::GameObject* meter = engine.InstantiateTemplate(ModalDragonMissions_SuccessMeter::k_templateName,
                                                             &root.transform());
    meter->SetName("SuccessMeter");
    if (auto* rect = meter->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, -90.0f});
    prep->SuccessMeter = meter->GetComponent<ModalDragonMissions_SuccessMeter>();
    platform::GameObject& autofill =
        ButtonOn<&Prep::BT_OnAutofillClicked>(root, "BT_Autofill", {400.0f, 60.0f}, {200.0f, 80.0f}, prep);
    prep->AutofillButtonStateSwitch =
        StateLooks(autofill, "AutofillButtonStateSwitch", {"Active", "Disabled"}, {0.0f, 0.0f}, {200.0f, 80.0f});

    // The details pane: the mission card, the own dragons, the boosters, the dragons for hire.
    StateSwitch* pane = StateLooks(root, "DetailsPaneStateSwitch",
                                   {"MissionInfo", "DragonSelect", "BoosterSelect", "DragonForHire"},
                                   {0.0f, -560.0f}, {1040.0f, 620.0f});
    // The look names given above are the strings the render methods pass to this switch, so a
    // renamed look has to be changed in both places.
    prep->DetailsPaneStateSwitch = pane;
    platform::GameObject* info = LookOf(*pane, "MissionInfo");
    platform::GameObject* card =
        engine.InstantiateTemplate(ModalDragonMissions_MissionCard::k_templateName, &info->transform());
    card->SetName("MissionInfoCard");
    prep->MissionInfoCard = card->GetComponent<ModalDragonMissions_MissionCard>();

    platform::GameObject* select = LookOf(*pane, "DragonSelect");
    // The group sits on the whole own-dragon look, so the fade in RenderDragonSelect takes in the
    // list, the button and the header together.
    prep->DragonListCG = select->AddComponent<platform::CanvasGroup>();
    StateSwitch* filled = StateLooks(*select, "DragonSelectStateSwitch", {"Filled", "Empty"}, {0.0f, 0.0f},
                                     {1040.0f, 400.0f});
    prep->DragonSelectStateSwitch = filled;
    // The list lives inside the "Filled" look, so switching to "Empty" replaces it with the hire
    // prompt.
    prep->DragonListScrollView = MakeList(engine, *LookOf(*filled, "Filled"), "DragonListScrollView", {0.0f, 0.0f},
                                          {1000.0f, 340.0f}, ListAxis::Horizontal);
    prep->DragonCardPrefab = DragonMissionsDragonCard::k_templateName;
    prep->HireADragonCTAStateSwitch_Empty =
        StateLooks(*LookOf(*filled, "Empty"), "HireADragonCTAStateSwitch_Empty",
                   {"AllowHiredDragons", "DontAllowHiredDragons"}, {0.0f, 0.0f}, {800.0f, 200.0f});
    platform::GameObject& add =
        ButtonOn<&Prep::BT_OnAddDragonClicked>(*select, "BT_AddDragon", {0.0f, -250.0f}, {300.0f, 90.0f}, prep);
    prep->AddDragonButtonStateSwitch =
        StateLooks(add, "AddDragonButtonStateSwitch", {"Active", "Disabled"}, {0.0f, 0.0f}, {300.0f, 90.0f});
    platform::GameObject& tabs = Part(*select, "DragonForHireTabsContainer", {0.0f, 260.0f}, {600.0f, 80.0f});
    ButtonOn<&Prep::BT_ToggleDragonForHireSelect>(tabs, "BT_HireTab", {150.0f, 0.0f}, {280.0f, 80.0f}, prep);
    prep->DragonForHireTabsContainer.emplace_back(&tabs);
    prep->YourDragonsHeader = &Label(*select, "YourDragonsHeader", {0.0f, 260.0f}, {600.0f, 60.0f})->gameObject();

    platform::GameObject* boosterPane = LookOf(*pane, "BoosterSelect");
    prep->BoosterListScrollView = MakeList(engine, *boosterPane, "BoosterListScrollView", {0.0f, 70.0f},
                                           {1000.0f, 440.0f}, ListAxis::Vertical);
    prep->BoosterViewPrefab = DragonMissionsBoosterView::k_templateName;
    platform::GameObject& addBooster = ButtonOn<&Prep::BT_OnAddBoosterClicked>(*boosterPane, "BT_AddBooster",
                                                                              {0.0f, -250.0f}, {300.0f, 90.0f}, prep);
    // The model's AddBoosterButtonState is used directly as the look name, so these three names
    // have to match what it returns.
    prep->AddBoosterButtonStateSwitch =
        StateLooks(addBooster, "AddBoosterButtonStateSwitch", {"AddBooster", "UpdateBooster", "DisabledAddBooster"},
                   {0.0f, 0.0f}, {300.0f, 90.0f});

    platform::GameObject* hirePane = LookOf(*pane, "DragonForHire");
    prep->DragonForHireScrollView = MakeList(engine, *hirePane, "DragonForHireScrollView", {0.0f, 0.0f},
                                             {1000.0f, 340.0f}, ListAxis::Horizontal);
    prep->DragonForHireCardPrefab = DragonMissionsDragonForHireCard::k_templateName;
    // The same handler as the own-dragon button: it passes nothing about which button was tapped,
    // so the model has to tell the two cases apart from its own state.
    platform::GameObject& hire =
        ButtonOn<&Prep::BT_OnAddDragonClicked>(*hirePane, "BT_HireDragon", {0.0f, -250.0f}, {300.0f, 90.0f}, prep);
    prep->DragonForHireButtonStateSwitch =
        StateLooks(hire, "DragonForHireButtonStateSwitch", {"Active", "Disabled"}, {0.0f, 0.0f}, {300.0f, 90.0f});
    prep->DragonForHireButtonLabel = Label(hire, "DragonForHireButtonLabel", {60.0f, 0.0f}, {120.0f, 40.0f});
    prep->DragonForHireButtonLabel->SetRaycastTarget(false);
    // The way back to the own dragons. It calls the same toggle as the hire tab in the other pane,
    // so each pane carries one end of the switch.
    ButtonOn<&Prep::BT_ToggleDragonForHireSelect>(*hirePane, "BT_OwnTab", {-150.0f, 260.0f}, {280.0f, 80.0f}, prep);

    // The tutorial's arrows (hidden until a tutorial shows them), the scrim and the info dialog.
    const auto arrow = [&](const char* name, platform::Vector2 at) -> platform::GameObject* {
      platform::GameObject& made = Picture(root, name, at, {60.0f, 60.0f}, "UI_TapArrow").gameObject();
      made.SetActive(false);
      return &made;
    };
    prep->DragonTapArrow = arrow("DragonTapArrow", {-300.0f, -380.0f});
    prep->AddDragonButtonTapArrow = arrow("AddDragonButtonTapArrow", {0.0f, -720.0f});
    prep->StartMissionTapArrow = arrow("StartMissionTapArrow", {300.0f, -500.0f});
    platform::GameObject& scrim = Picture(root, "ModalScrim", {0.0f, 0.0f}, {1080.0f, 1920.0f}, "DM_Scrim").gameObject();
    // Hidden at first; Render shows or hides it by the model's IsScrimShown.
    scrim.SetActive(false);
    prep->ModalScrim = &scrim;
    platform::GameObject* infoDialog =
        engine.InstantiateTemplate(Component_UGUI_ModalDragonMissionsInfo::k_templateName, &root.transform());
    // Both dialogs below are made together with the prep but start inactive, and appear only when
    // their own Show is called.
    infoDialog->SetActive(false);
    prep->ModalDragonMissionsInfo = infoDialog->GetComponent<Component_UGUI_ModalDragonMissionsInfo>();
    platform::GameObject* confirm =
        engine.InstantiateTemplate(Component_UGUI_ModalConfirmPurchase::kPrefabName, &root.transform());
    confirm->SetName("ModalConfirmPurchase");
    confirm->SetActive(false);
    // Show looks at this handle to decide whether the model gets a confirmation step for
    // purchases, so it has to be set here, while the template is built.
    prep->ModalConfirmPurchase = confirm->GetComponent<Component_UGUI_ModalConfirmPurchase>();
  });
}

}  // namespace ashvale
