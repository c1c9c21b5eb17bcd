#pragma once

#include <string>

#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/HUD_ContainerItem.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The shrine's button in the camp HUD. Hidden until the camp's dragon power first reaches 75, which
// unlocks the shrine for good and, a second later in the home camp, queues the promo once. It counts
// the unlocked rewards (1 to 8, and 10 for the full track), shows the chest timer's countdown and a
// badge for an upgrade or a full track, punches when a spark's trail lands, starts a new track when
// the chest timer ran out unbought, and opens the shrine screen. Outside the camps it stays hidden.
class DragonShrineHUD final : public HUD_ContainerItem {
 public:
  static constexpr const char* kTemplateName = "DragonShrineHUD";
  static constexpr const char* kButtonName = "dragon_shrine_HUD_icon";

  DragonShrineHUD() : HUD_ContainerItem(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> ButtonContainer;
  platform::Handle<platform::GameObject> InfoContainer;
  platform::Handle<platform::TextLabel> InfoText;
  platform::Handle<platform::GameObject> AmountContainer;
  platform::Handle<platform::TextLabel> AmountText;
  platform::Handle<platform::GameObject> NotificationObject;
  platform::Handle<platform::GameObject> HighlightRay;

  // The HUD button's scene object, where the sparks' trails fly to.
  static platform::GameObject* HudInstance() { return s_hudObject.Get(); }

  void ShowHUD();
  void ShowShrineProgress();
  void ShowNotification();
  void PlayHUDPunchScaleAnim();
  void OnDragonShrineHUDPressed();
  int Punches() const { return m_punches; }
  bool Updating() const { return m_updating; }

  void Subscribe() override;
  void Unsubscribe() override;
  void OnLevelLoaded() override;

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  DragonShrineManager* Manager() const;
  void Unlock();
  void CheckChestExpirationTimer();
  void OnDragonPowerChanged(Events::SystemEvent event);
  void OnWishValueChanged(Events::SystemEvent event);
  void OnShrineUpgraded(Events::SystemEvent event);
  void OnSparkTweenFinished(Events::SystemEvent event);

  static inline platform::Handle<platform::GameObject> s_hudObject;
  bool m_started = false;
  bool m_updating = true;
  bool m_countdownRuns = false;
  double m_nextCountdown = 0.0;
  int m_punches = 0;
};

}  // namespace ashvale
