/*
 * Runs the realm's entry dialog, from its outside services to the template that builds its
 * objects. InitFromDefinition picks the locked or unlocked half, and Show then sets the enter
 * button's state, starts the bundle load if needed and listens for its end. That end, or a
 * timeout, moves the button on through SetEnterState. The dialog reaches the event bus, bundles,
 * level load and shop through GetServices, so replacing a service changes what it talks to without
 * touching its logic. The bus taken in Show is remembered, because Unsubscribe has to know which
 * one to leave.
 */
#include "features/arcadia/Modal_ArcadiaEntry.h"

#include <utility>
#include <vector>

#include "board/Board.h"
#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaBundleManager.h"
#include "features/arcadia/ArcadiaEntryModalDefinition.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/Component_ArcadiaCallToActionTooltip.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "game/Game.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/UberShop.h"
#include "ui/anim/StateAnimation.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The function-local static creates the logger on the first call and reuses it afterwards.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Modal_ArcadiaEntry");
  return logger;
}

// The set of the game context in use, else the process one.
Modal_ArcadiaEntry::Services& InstalledServices() {
  return ContextSlot<Modal_ArcadiaEntry::Services>::Current();
}

// Fills just the empty members, so a set that supplies its own loadLevel keeps it and gets the
// game's functions for the rest. The defaults look up the game or system when they are called, not
// here, so the set can be completed before a game exists.
Modal_ArcadiaEntry::Services Completed(Modal_ArcadiaEntry::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> Modal_ArcadiaEntry::Bus* {
      // Without a game the bus is null, so callers of eventBus must check the result.
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.bundlesReady) services.bundlesReady = [] { return ArcadiaUtils::DidLoadArcadiaBundles(); };
  if (!services.loadBundles)
    services.loadBundles = [] {
      if (ArcadiaBundleManager* bundles = QuorHandler::GetSystem<ArcadiaBundleManager>()) bundles->LoadAssetBundles();
    };
  if (!services.loadLevel)
    services.loadLevel = [](const std::string& levelId) {
      if (Game* game = Game::Instance()) game->LoadLevel(levelId);
    };
  if (!services.openEggShop) services.openEggShop = [] { UberShop::OpenTab(ShopTabType::Egg, "arcadia_entry"); };
  return services;
}

// Text without the placeholder comes back unchanged. With "{0}" and "30/100", "a {0} b {0}"
// becomes "a 30/100 b {0}".
std::string ReplaceFirst(std::string text, std::string_view what, const std::string& with) {
  if (const std::size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

// Subscribe and Unsubscribe both build their listener here, so the two calls name the same method
// and the same dialog.
Modal_ArcadiaEntry::Bus::SystemEventListener DownloadEndListener(Modal_ArcadiaEntry* dialog) {
  return Modal_ArcadiaEntry::Bus::SystemEventListener::Bind<&Modal_ArcadiaEntry::OnAssetBundleDownloadEnd>(dialog);
}

}  // namespace

const Modal_ArcadiaEntry::Services& Modal_ArcadiaEntry::GetServices() {
  Services& services = InstalledServices();
  // The completed set is written back into the slot, so the check passes on later calls until a
  // member is empty again. A new service needs a test here as well as a default in Completed.
  if (!services.eventBus || !services.bundlesReady || !services.loadBundles || !services.loadLevel ||
      !services.openEggShop)
    services = Completed(std::move(services));
  return services;
}

void Modal_ArcadiaEntry::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The cast yields null for a null definition as well as for one of another type. Both end in the
  // error path, which drops the earlier definition and leaves the two roots as they were.
  auto entry = std::dynamic_pointer_cast<const ArcadiaEntryModalDefinition>(definition);
  if (!entry) {
    _arcadiaEntryModalDefinition = nullptr;
    Log().Error("Invalid modal definition type");
    return;
  }
  _arcadiaEntryModalDefinition = entry;
  SetShown(_unlockStateUIRoot, entry->IsFeatureUnlocked);
  SetShown(_lockStateUIRoot, !entry->IsFeatureUnlocked);
  if (DragonPowerProgressBar* bar = _unlockProgressBar.Get()) {
    // A power of 30 against a threshold of 100 gives "30/100", which takes the place of "{0}" in
    // the localized text. The fill comes separately from ProgressAmount.
    const std::string fraction =
        std::to_string(entry->CurrentDragonPower) + "/" + std::to_string(entry->UnlockDragonPowerThreshold);
    bar->SetProgress(ReplaceFirst(ScriptLocalization::Get("Script/Den_DP_ToUnlock_Short"), "{0}", fraction),
                     entry->ProgressAmount());
  }
  if (Component_ArcadiaCallToActionTooltip* badge = _callToActionTooltip.Get()) badge->Init();
}

void Modal_ArcadiaEntry::Show() {
  UGUI_ModalDialog::Show();
  InitEnterButtonState();
  // Drops what an earlier Show subscribed, in case no OnDisable came between, before the
  // remembered bus is overwritten below.
  Unsubscribe();
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::OnArcadiaBundlesDownloadEnd, DownloadEndListener(this));
  if (Component_ArcadiaCallToActionTooltip* badge = _callToActionTooltip.Get()) badge->SubscribeEvents(nullptr);
  // Raised last, when the dialog's and the badge's own subscriptions are already in place.
  if (m_subscribedBus) m_subscribedBus->RaiseEvent(SystemEventType::OnArcadiaEntryPopupOpened);
}

void Modal_ArcadiaEntry::Hide() {
  UGUI_ModalDialog::Hide();
  // Asks for the bus afresh, since OnDisable clears m_subscribedBus and may already have run by
  // the time the closing event is due.
  if (Bus* bus = GetServices().eventBus()) bus->RaiseEvent(SystemEventType::OnArcadiaEntryPopupClosed);
}

// Stopping the timeout here keeps a disabled dialog from turning to "Failed" later.
void Modal_ArcadiaEntry::OnDisable() {
  Unsubscribe();
  StopTimeout();
}

void Modal_ArcadiaEntry::OnDestroy() {
  Unsubscribe();
}

void Modal_ArcadiaEntry::Unsubscribe() {
  // The remembered pointer is compared with the current bus before it is used, because its game
  // may be gone by now. If they differ, it is just forgotten. Clearing it makes a second call,
  // such as OnDestroy after OnDisable, skip this step.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcadiaBundlesDownloadEnd, DownloadEndListener(this));
  m_subscribedBus = nullptr;
  if (Component_ArcadiaCallToActionTooltip* badge = _callToActionTooltip.Get()) badge->UnsubsribeEvents();
}

void Modal_ArcadiaEntry::SetEnterState(const char* state) {
  // The state is recorded even when there is no animation to play it, so EnterButtonState answers
  // either way.
  m_enterState = state;
  if (StateAnimation* animation = _enterButtonStateAnimation.Get()) animation->PlayState(state, false, true, nullptr);
  platform::EngineLog::Log(std::string("Arcadia: the entry dialog shows ") + state);
}

void Modal_ArcadiaEntry::StopTimeout() {
  if (m_timeout) StopRoutine(m_timeout);
  // An empty handle means that no timeout is pending.
  m_timeout = {};
}

void Modal_ArcadiaEntry::InitEnterButtonState() {
  // Bundles that are already there need neither a load nor a timeout.
  if (GetServices().bundlesReady()) {
    SetEnterState(k_stateLoaded);
    return;
  }
  SetEnterState(k_stateLoading);
  GetServices().loadBundles();
  // One timeout at a time: overwriting the handle of a running one would leave it impossible to
  // stop, and it could still set "Failed" during the new wait.
  StopTimeout();
  m_timeout = StartRoutine(Timeout());
}

platform::Routine Modal_ArcadiaEntry::Timeout() {
  co_await platform::WaitForSecondsRealtime{ASSET_BUNDLE_TIMEOUT};
  // The routine is past its wait, so it gives up its own handle first; a later StopTimeout then
  // has nothing to stop.
  m_timeout = {};
  SetEnterState(k_stateFailed);
}

void Modal_ArcadiaEntry::OnAssetBundleDownloadEnd(Bus::SystemEvent) {
  // The event tells that the batch ended, not that it succeeded, so the bundles are asked for
  // again. If the batch ends after 20 s, the button shows "Failed" from 15 s on and can still
  // change to "Loaded" here.
  SetEnterState(GetServices().bundlesReady() ? k_stateLoaded : k_stateFailed);
  StopTimeout();
}

void Modal_ArcadiaEntry::OnEnterArcadiaClick() {
  platform::EngineLog::Log("Arcadia: entering the realm from its entry dialog");
  GetServices().loadLevel(Board::k_arcadiaLevelId);
  // The callback is optional and runs after the level load has been requested.
  if (_arcadiaEntryModalDefinition && _arcadiaEntryModalDefinition->OnEnteredArcadia)
    _arcadiaEntryModalDefinition->OnEnteredArcadia();
}

void Modal_ArcadiaEntry::OnGetDragonsClick() {
  // The dialog closes first, so its closing event is raised before the shop is asked to open.
  Hide();
  GetServices().openEggShop();
}

// --- Template

namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;

StateActionModel ShowAction(platform::GameObject* part, bool active) {
  StateActionModel action;
  action.uiAction = UiAction::SetActive;
  action.setActiveActionData = std::make_shared<SetActiveActionData>(SetActiveActionData{part, active});
  return action;
}

// One state per part: each shows its own part and hides the others.
std::vector<StateModel> ShowOneOf(const std::vector<std::pair<const char*, platform::GameObject*>>& parts) {
  // Three parts give three states of three actions each. "Loaded", for example, turns loading off,
  // loaded on and failed off, so the result doesn't depend on the state before it.
  std::vector<StateModel> states;
  for (const auto& [name, shown] : parts) {
    StateModel model;
    model.State = name;
    // The action list is optional and has to be created before anything is pushed into it.
    model.StateActionModels.emplace();
    for (const auto& [other, part] : parts) model.StateActionModels->push_back(ShowAction(part, part == shown));
    states.push_back(std::move(model));
  }
  return states;
}

}  // namespace

void RegisterArcadiaEntryTemplate(platform::Engine& engine) {
  // A repeated call keeps the template that is already registered.
  if (engine.HasTemplate(ArcadiaEntryModalDefinition::kTemplate)) return;
  engine.RegisterTemplate(ArcadiaEntryModalDefinition::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    auto* dialog = root.AddComponent<Modal_ArcadiaEntry>();
    EngineChild(root, "Title", 0.0f, 420.0f, 600.0f, 80.0f).AddComponent<platform::TextLabel>()->SetText("Arcadia");

    // Unlocked: the enter button waits for the bundles; it stands under "Loaded" alone.
    platform::GameObject& unlocked = EngineChild(root, "Unlocked", 0.0f, 0.0f, 800.0f, 1000.0f);
    platform::GameObject& states = EngineChild(unlocked, "EnterButtonStates", 0.0f, -350.0f, 400.0f, 120.0f);
    platform::GameObject& loading = EngineChild(states, Modal_ArcadiaEntry::k_stateLoading, 0.0f, 0.0f, 400.0f, 120.0f);
    loading.AddComponent<platform::TextLabel>()->SetText(ScriptLocalization::Get("Script/Arcadia_Entry_Loading"));
    platform::GameObject& loaded = EngineChild(states, Modal_ArcadiaEntry::k_stateLoaded, 0.0f, 0.0f, 400.0f, 120.0f);
    EngineButton(loaded, "EnterButton", 0.0f, 0.0f, 300.0f, 100.0f, Bound<&Modal_ArcadiaEntry::OnEnterArcadiaClick>(dialog));
    platform::GameObject& failed = EngineChild(states, Modal_ArcadiaEntry::k_stateFailed, 0.0f, 0.0f, 400.0f, 120.0f);
    failed.AddComponent<platform::TextLabel>()->SetText(ScriptLocalization::Get("Script/Arcadia_Entry_Failed"));
    // All three start hidden; the first SetEnterState, reached from Show, turns one of them on.
    for (platform::GameObject* part : {&loading, &loaded, &failed}) part->SetActive(false);
    // The state names are the same constants that SetEnterState plays, and they must stay equal
    // for a state to be found.
    dialog->_enterButtonStateAnimation = states.AddComponent<StateAnimation>(ShowOneOf(
        {{Modal_ArcadiaEntry::k_stateLoading, &loading}, {Modal_ArcadiaEntry::k_stateLoaded, &loaded},
         {Modal_ArcadiaEntry::k_stateFailed, &failed}}));
    // The dialog's handles are set here while the objects are built; InitFromDefinition later
    // toggles this root against the locked one.
    dialog->_unlockStateUIRoot = &unlocked;

    // Locked: the camp's dragon power against the threshold, and the way to more dragons.
    platform::GameObject& locked = EngineChild(root, "Locked", 0.0f, 0.0f, 800.0f, 1000.0f);
    platform::GameObject& bar = EngineChild(locked, "DragonPowerProgressBar", 0.0f, 0.0f, 500.0f, 60.0f);
    auto* progress = bar.AddComponent<DragonPowerProgressBar>();
    progress->ProgressText = EngineChild(bar, "ProgressText", 0.0f, 0.0f, 500.0f, 50.0f).AddComponent<platform::TextLabel>();
    progress->ProgressImage = EngineChild(bar, "ProgressFill", 0.0f, 0.0f, 500.0f, 40.0f).AddComponent<platform::Image>();
    dialog->_unlockProgressBar = progress;
    EngineButton(locked, "GetDragonsButton", 0.0f, -350.0f, 300.0f, 100.0f, Bound<&Modal_ArcadiaEntry::OnGetDragonsClick>(dialog));
    dialog->_lockStateUIRoot = &locked;

    // The badge and the close box hang from the root itself, so they don't depend on which half is
    // shown.
    platform::GameObject& badge = EngineChild(root, "CallToActionTooltip", 300.0f, 420.0f, 80.0f, 80.0f);
    auto* tooltip = badge.AddComponent<Component_ArcadiaCallToActionTooltip>();
    tooltip->_notificationCountText =
        EngineChild(badge, "NotificationCount", 0.0f, 0.0f, 80.0f, 80.0f).AddComponent<platform::TextLabel>();
    dialog->_callToActionTooltip = tooltip;
    EngineButton(root, "CloseBox", 370.0f, 470.0f, 80.0f, 80.0f, Bound<&Modal_ArcadiaEntry::Hide>(dialog));
  });
}

}  // namespace ashvale
