/*
 * Polls the bundle service to decide whether the offer element is visible, and ends the offer when
 * its timer reports expiry. Init starts two routines on the HUD's handler: one follows whether the
 * bundle can be bought, the other keeps the element hidden until a bundle is marked active. Both
 * write the same active flag of this element's object. A tap and a timer report act on
 * currentBundle, which may be empty.
 */
#include "game/hud/Component_NGUI_ManualTimedOffer.h"

#include <memory>
#include <utility>

#include "app/IBundleService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "core/DateTimeUtils.h"
#include "core/EventTimeSpanFormat.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/QVCinematicController.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Component_NGUI_ManualTimedOffer");
  return logger;
}

IBundleService* Bundles() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IBundleService>() ? &locator.GetService<IBundleService>() : nullptr;
}

}  // namespace

void Component_NGUI_ManualTimedOffer::Awake() {
  s_instance = this;
  gameObject().SetActive(false);
}

void Component_NGUI_ManualTimedOffer::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

// Stops the earlier pair first, so that calling this again doesn't leave two polls of each kind
// running. The routines receive a handle instead of this because they run on another component and
// can outlast the element.
void Component_NGUI_ManualTimedOffer::Init(platform::Component& handler) {
  platform::Engine& engine = handler.engine();
  if (_toggleRoutine) engine.StopRoutine(_toggleRoutine);
  if (_bundleRoutine) engine.StopRoutine(_bundleRoutine);
  platform::Handle<Component_NGUI_ManualTimedOffer> self(this);
  _toggleRoutine = handler.StartRoutine(ToggleCheck(self));
  _bundleRoutine = handler.StartRoutine(BundleCheck(self));
}

bool Component_NGUI_ManualTimedOffer::IsPurchasable() const {
  const IBundleService* bundles = Bundles();
  return bundles && bundles->IsBundlePurchasable(currentBundle);
}

// Looks the element up again after each wait, since it may have been destroyed meanwhile. The
// first negative answer hides the element and ends the routine; showing it later takes another
// Init.
platform::Routine Component_NGUI_ManualTimedOffer::ToggleCheck(platform::Handle<Component_NGUI_ManualTimedOffer> self) {
  for (;;) {
    Component_NGUI_ManualTimedOffer* offer = self.Get();
    if (!offer) co_return;
    const bool purchasable = offer->IsPurchasable();
    offer->gameObject().SetActive(purchasable);
    if (!purchasable) co_return;
    co_await platform::WaitForSeconds{k_toggleCheckSeconds};
  }
}

// Hides the element every two seconds until _bundleActive is set or the element is gone, then ends
// without changing visibility.
platform::Routine Component_NGUI_ManualTimedOffer::BundleCheck(platform::Handle<Component_NGUI_ManualTimedOffer> self) {
  for (;;) {
    Component_NGUI_ManualTimedOffer* offer = self.Get();
    if (!offer || offer->_bundleActive) co_return;
    offer->gameObject().SetActive(false);  // no active bundle yet
    co_await platform::WaitForSeconds{k_bundleCheckSeconds};
  }
}

void Component_NGUI_ManualTimedOffer::OnButtonClicked() {
  // The last poll may be half a second old, so the service is asked again. The empty test also
  // guards the dereference below.
  if (!currentBundle || !IsPurchasable()) return;
  PopupManager::Show(std::make_shared<ModalTimedBundleDefinition>(*currentBundle), PopupAdditionMode::STACK);
}

// The timer id is not compared, so a report arriving here is taken to be about currentBundle.
void Component_NGUI_ManualTimedOffer::TimerListener(const std::string& /*timerId*/, double /*duration*/,
                                                    double remainingSeconds, std::int32_t status) {
  if (status == k_timerExpired) {
    StopTimerForCurrentBundle();
    return;
  }
  if (platform::UILabel* label = CountdownLabel.Get())
    label->SetText(EventTimeSpanFormat::FormatTimeSpanWithUnits(
        std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(remainingSeconds))));
}

// Saves the expired status (3) under the bundle's ID, stops the service's timer and hides the
// element. currentBundle keeps its value; missing services are skipped, and the element is still
// hidden.
void Component_NGUI_ManualTimedOffer::StopTimerForCurrentBundle() {
  if (!currentBundle) return;
  ServiceLocator& locator = ServiceLocator::Instance();
  if (locator.HasService<IPersistencyService>())
    locator.GetService<IPersistencyService>().SetInt(currentBundle->ID, k_timerExpired, PreferenceFlush::Later);
  if (IBundleService* bundles = Bundles()) bundles->StopBundleTimer(currentBundle->ID);
  gameObject().SetActive(false);
}

bool Component_NGUI_ManualTimedOffer::IsReadyToShowTimedBundlePopup() {
  if (!PopupManager::AnyDialogShowing() && !QVCinematicController::IsInCinematic()) return true;
  Log().Info("Not showing popup timed offer popup because popups or cinematics are blocking it.");
  return false;
}

// An unknown level counts as not completed. The date test uses the device's clock and includes the
// boundary: 1527717599 gives false, 1527717600 gives true.
bool Component_NGUI_ManualTimedOffer::IsTimedBundleAvailable(const std::string& bundleId,
                                                             const std::string& unlockLevelId) {
  const LevelData* level = LevelDataManager::Item(unlockLevelId);
  if (!level || !level->EverCompleted() || ShopSaveManager::HasPurchasedTimedBundleChest(bundleId)) return false;
  return DateTimeExtensions::ToEpochSeconds(DateTimeUtils::DeviceUtcNow()) >= k_availableFromUnixSeconds;
}

void Component_NGUI_ManualTimedOffer::Build(platform::GameObject& hud) {
  platform::GameObject& object = template_pieces::ToolkitChild(hud, kObjectName, -500.0f, -300.0f);
  auto* sprite = object.AddComponent<platform::UISprite>();
  sprite->SetSpriteName(kObjectName);
  sprite->SetDimensions(140, 140);
  platform::UIToolkit::AddWidgetCollider(object);
  auto* offer = object.AddComponent<Component_NGUI_ManualTimedOffer>();
  object.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&Component_NGUI_ManualTimedOffer::OnButtonClicked>(offer));
  offer->CountdownLabel = template_pieces::ToolkitChild(object, "CountdownLabel", 0.0f, -90.0f).AddComponent<platform::UILabel>();
}

}  // namespace ashvale
