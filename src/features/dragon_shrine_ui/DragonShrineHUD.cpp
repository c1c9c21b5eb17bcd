/*
 * Runs the camp HUD's shrine button, from its hidden state through unlocking to the chest
 * countdown. Start hides the button, checks the feature and sets the started flag, which the
 * shrine's event subscriptions, level changes and Update depend on. Enough dragon power leads
 * through Unlock to ShowHUD, which also lets Update begin its work. From then on events refresh
 * the level, badge and highlight, while Update polls the chest timer. Outside services come from
 * the installed DragonShrineUI, whose callbacks may be unset and are tested before use.
 */
#include "features/dragon_shrine_ui/DragonShrineHUD.h"

#include <cstdint>
#include <string>

#include "features/daily/DragonShrineManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Listener = DragonShrineHUD::Events::SystemEventListener;
// Above the camp's other toolkit widgets, like the tower's button above it.
constexpr int kButtonDepth = 20;

}  // namespace

DragonShrineManager* DragonShrineHUD::Manager() const {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return ui.manager ? ui.manager() : nullptr;
}

// With the feature off, the whole object is deactivated and m_started stays false, so Subscribe,
// OnLevelLoaded and Update do no shrine work even if called later.
void DragonShrineHUD::Start() {
  s_hudObject = &gameObject();
  UIUtils::SafeSetActive(ButtonContainer, false);
  DragonShrineManager* manager = Manager();
  if (!manager || !manager->DragonShrineFeatureEnabled()) {
    gameObject().SetActive(false);
    return;
  }
  m_started = true;
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  const std::int32_t power = ui.campDragonPower ? ui.campDragonPower() : 0;
  // An earlier unlock counts as well as power, so the button still comes up when the camp's power
  // is below the threshold.
  if (power >= DragonShrineManager::DRAGON_SHRINE_UNLOCK_DP || manager->Unlocked()) {
    Unlock();
  } else {
    m_updating = false;
    if (ui.log)
      ui.log("Dragon Shrine: the HUD button waits for " + std::to_string(DragonShrineManager::DRAGON_SHRINE_UNLOCK_DP) +
             " camp dragon power (now " + std::to_string(power) + ")");
  }
  Subscribe();
  ShowShrineProgress();
  ShowNotification();
  OnLevelLoaded();
}

// The button belongs to the camps: another level's HUD keeps it hidden.
void DragonShrineHUD::OnLevelLoaded() {
  // Without an inCamp callback the level counts as a camp. In a camp before the unlock neither
  // branch applies, and the container keeps the hidden state from Start.
  DragonShrineManager* manager = Manager();
  if (!m_started || !manager) return;
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.inCamp && !ui.inCamp())
    UIUtils::SafeSetActive(ButtonContainer, false);
  else if (manager->Unlocked())
    UIUtils::SafeSetActive(ButtonContainer, true);
}

void DragonShrineHUD::OnDestroy() {
  Unsubscribe();
  // Another HUD may have registered itself since; its entry must survive the destruction of this
  // one.
  if (s_hudObject.Get() == &gameObject()) s_hudObject = nullptr;
}

void DragonShrineHUD::Subscribe() {
  HUD_ContainerItem::Subscribe();
  Events* events = Queue();
  if (!events || !m_started) return;
  // Drops the listeners of an earlier call so that events do not arrive twice. Unsubscribe also
  // runs the base class's Unsubscribe, which is why the base Subscribe is called again right after
  // it.
  Unsubscribe();
  HUD_ContainerItem::Subscribe();
  events->Subscribe(SystemEventType::DragonPowerIncreased, Listener::Bind<&DragonShrineHUD::OnDragonPowerChanged>(this));
  events->Subscribe(SystemEventType::DragonShrineWishValueChange, Listener::Bind<&DragonShrineHUD::OnWishValueChanged>(this));
  events->Subscribe(SystemEventType::DragonShrineUpgraded, Listener::Bind<&DragonShrineHUD::OnShrineUpgraded>(this));
  events->Subscribe(SystemEventType::DragonShrineHudTweenFinished, Listener::Bind<&DragonShrineHUD::OnSparkTweenFinished>(this));
}

// Listeners are removed by binding the same methods again, so this list must match the one in
// Subscribe.
void DragonShrineHUD::Unsubscribe() {
  HUD_ContainerItem::Unsubscribe();
  Events* events = Queue();
  if (!events) return;
  events->Unsubscribe(SystemEventType::DragonPowerIncreased, Listener::Bind<&DragonShrineHUD::OnDragonPowerChanged>(this));
  events->Unsubscribe(SystemEventType::DragonShrineWishValueChange, Listener::Bind<&DragonShrineHUD::OnWishValueChanged>(this));
  events->Unsubscribe(SystemEventType::DragonShrineUpgraded, Listener::Bind<&DragonShrineHUD::OnShrineUpgraded>(this));
  events->Unsubscribe(SystemEventType::DragonShrineHudTweenFinished, Listener::Bind<&DragonShrineHUD::OnSparkTweenFinished>(this));
}

// May run many times, since each power increase that ends at or above the threshold leads here.
// The funnel event belongs to the first pass; ShowHUD follows each time.
void DragonShrineHUD::Unlock() {
  DragonShrineManager* manager = Manager();
  if (!manager) return;
  if (!manager->Unlocked()) {
    manager->SendFunnelEvent("unlocked", 0);
    manager->SetUnlocked(true);
  }
  ShowHUD();
}

void DragonShrineHUD::ShowHUD() {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  const bool here = !ui.inCamp || ui.inCamp();
  if (ui.log && here && ButtonContainer.Get() && !ButtonContainer.Get()->activeSelf()) ui.log("Dragon Shrine: the HUD button shows");
  UIUtils::SafeSetActive(ButtonContainer, here);
  m_updating = true;
  if (gameObject().activeInHierarchy() && !m_countdownRuns) {
    m_countdownRuns = true;
    // Zero is never later than the current time, so the next Update refreshes the countdown
    // without waiting.
    m_nextCountdown = 0.0;
  }
  if (!ui.later) return;
  const platform::Handle<DragonShrineHUD> self(this);
  // The conditions are read when the callback runs, as the HUD may be gone or the camp left by
  // then. Repeated ShowHUD calls can queue several; the first to show the teaser sets the flag
  // that stops the rest. An early return leaves the flag unset, so a later ShowHUD tries again.
  ui.later(1.0, [self] {
    DragonShrineHUD* hud = self.Get();
    DragonShrineManager* manager = hud ? hud->Manager() : nullptr;
    const DragonShrineUI& services = DragonShrineUI::Installed();
    if (!manager || !services.inHomeCamp || !services.inHomeCamp() || manager->HasSeenDragonShrineIntroTutorial()) return;
    manager->ShowEventTeaserPopup();
    manager->SetHasSeenDragonShrineIntroTutorial(true);
  });
}

void DragonShrineHUD::ShowShrineProgress() {
  DragonShrineManager* manager = Manager();
  if (!manager) return;
  UIUtils::SafeSetActive(InfoContainer, manager->IsWaitingForChestToExpire());
  const auto progress = manager->GetCurrentDragonShrineProgress();
  const std::int32_t level = progress ? progress->Level : 0;
  UIUtils::SafeSetActive(AmountContainer, level > 0);
  // Level 9 is written as 10 and other levels as they are, so 8 gives 8. Without progress the
  // level is 0 and the container is hidden.
  UIUtils::SafeSetText(AmountText, std::to_string(level == 9 ? 10 : level));
}

void DragonShrineHUD::ShowNotification() {
  DragonShrineManager* manager = Manager();
  if (!manager) return;
  const bool upgrade = !manager->IsMaxTier() && manager->ReachedDragonPowerForNextLevel() && manager->IsUpgradeAvailable();
  UIUtils::SafeSetActive(NotificationObject, upgrade || manager->ShowHUDFullNotification());
}

// An earlier tween on the button is killed first, or it could go on writing the scale against the
// new one. The button jumps to 1.2 and settles at 1 within 0.3 seconds, dipping slightly below 1
// on the way because of OutBack.
void DragonShrineHUD::PlayHUDPunchScaleAnim() {
  ++m_punches;
  platform::GameObject* button = ButtonContainer.Get();
  if (!button) return;
  (void)platform::Tweening::Kill(*button);
  button->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
  (void)platform::Tweening::Scale(*button, {1.0f, 1.0f, 1.0f}, 0.3f, platform::Ease::OutBack);
}

void DragonShrineHUD::OnDragonShrineHUDPressed() {
  PlayHUDPunchScaleAnim();
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.uiEvent) ui.uiEvent("HUD", kButtonName);
  if (ui.showDialog) {
    auto definition = ModalDialogDefinition::Create(DragonShrineManager::MODAL_PREFAB_NAME);
    definition->SetExternalTapClose(false);
    ui.showDialog(std::move(definition));
  }
  UIUtils::SafeSetActive(HighlightRay, false);
}

void DragonShrineHUD::OnDragonPowerChanged(Events::SystemEvent) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (Manager() && ui.campDragonPower && ui.campDragonPower() >= DragonShrineManager::DRAGON_SHRINE_UNLOCK_DP) Unlock();
  ShowNotification();
}

void DragonShrineHUD::OnWishValueChanged(Events::SystemEvent) {
  ShowShrineProgress();
  ShowNotification();
  if (!m_countdownRuns && gameObject().activeInHierarchy()) {
    m_countdownRuns = true;
    m_nextCountdown = 0.0;
  }
  DragonShrineManager* manager = Manager();
  // The flag is tested before it is set, so the ray comes on for the first wish change and not for
  // later ones. OnDragonShrineHUDPressed turns it off.
  if (manager && !manager->HasSeenDragonShrineWishTutorial()) UIUtils::SafeSetActive(HighlightRay, true);
  if (manager) manager->SetHasSeenDragonShrineWishTutorial(true);
}

void DragonShrineHUD::OnShrineUpgraded(Events::SystemEvent) { ShowNotification(); }

void DragonShrineHUD::OnSparkTweenFinished(Events::SystemEvent) { PlayHUDPunchScaleAnim(); }

// Once a second while the chest timer runs: the time left until the chest goes.
void DragonShrineHUD::CheckChestExpirationTimer() {
  const double now = engine().clock().realtimeSinceStartup();
  if (now < m_nextCountdown) return;
  // Moved on before the chest check, so that check too runs about once a second rather than each
  // frame.
  m_nextCountdown = now + 1.0;
  DragonShrineManager* manager = Manager();
  if (!manager || !manager->IsWaitingForChestToExpire()) return;
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  const std::int64_t left = manager->TimeOfChestExpiring() - (ui.now ? ui.now() : 0);
  UIUtils::SafeSetText(InfoText, ui.formatRemaining ? ui.formatRemaining(left) : std::to_string(left));
}

void DragonShrineHUD::Update() {
  if (!m_started || !m_updating) return;
  if (m_countdownRuns) CheckChestExpirationTimer();
  DragonShrineManager* manager = Manager();
  // Polled every frame, not at the countdown's pace. The restart has to end the expired condition,
  // or the event would be sent again on the next frame.
  if (manager && manager->HasChestExpire()) {
    manager->RestartDragonShrineChestSaveData();
    manager->SendFunnelEvent("expired", 0);
  }
}

void DragonShrineHUD::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    // A toolkit button of its own panel in the safe area's second column from the right, beside the
    // tower's: below the tower's it would lie on the realm's shop button, and on a short screen on
    // the screen-drag lock's.
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, kButtonDepth);
    platform::GameObject* button = &sprite->gameObject();
    button->SetName("ButtonContainer");
    sprite->SetSpriteName("HUD_DragonShrine");
    // The offsets count from the safe area's right and top edges, which makes the button 110 wide
    // and 90 high.
    sprite->SetCornerAnchors(&safeArea, 1.0f, -250.0f, -140.0f, 1.0f, -610.0f, -520.0f);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*button);
    auto* click = button->AddComponent<platform::UIButton>();
    button->SetActive(false);
    const auto child = [&engine, button](const char* name) {
      platform::GameObject* made = engine.CreateGameObject(name, &button->transform());
      made->SetActive(false);
      return made;
    };
    // The component sits on the root, not on the button, so Update and events go on while the
    // button is hidden.
    auto* hud = root.AddComponent<DragonShrineHUD>();
    hud->ButtonContainer = button;
    hud->InfoContainer = child("InfoContainer");
    hud->InfoText = engine.CreateGameObject("InfoText", &hud->InfoContainer.Get()->transform())->AddComponent<platform::TextLabel>();
    hud->AmountContainer = child("AmountContainer");
    hud->AmountText =
        engine.CreateGameObject("AmountText", &hud->AmountContainer.Get()->transform())->AddComponent<platform::TextLabel>();
    hud->NotificationObject = child("NotificationObject");
    hud->HighlightRay = child("HighlightRay");
    click->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&DragonShrineHUD::OnDragonShrineHUDPressed>(hud));
  });
}

}  // namespace ashvale
