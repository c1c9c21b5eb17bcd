/*
 * Builds the daily gems button hidden under the HUD, remembers the most recently built one for
 * lookups, and passes a press to the installed collect hook after recording it.
 */
#include "game/hud/Component_NGUI_DailyPassHudButton.h"

#include "game/hud/SharedSpotButton.h"
#include "game/shop/DailyPassHooks.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"

namespace ashvale {

platform::GameObject* Component_NGUI_DailyPassHudButton::DailyPassButtonObj() {
  Component_NGUI_DailyPassHudButton* button = s_instance.Get();
  return button ? &button->gameObject() : nullptr;
}

void Component_NGUI_DailyPassHudButton::OnDestroy() {
  // Build overwrites the handle, so a newer button may already be registered when this one is
  // destroyed; clearing without the test would drop the newer registration.
  if (s_instance.Get() == this) s_instance.Reset();
}

void Component_NGUI_DailyPassHudButton::Pressed() {
  UiAnalytics::SendUIEvent("", "DailyGem");
  // The hook is optional: with none installed, a press is recorded and nothing else happens.
  if (const auto& collect = DailyPassHooks::Installed().collect) collect();
}

Component_NGUI_DailyPassHudButton* Component_NGUI_DailyPassHudButton::Build(platform::Engine& engine,
                                                                            platform::GameObject& hud) {
  platform::GameObject* holder = engine.CreateGameObject(kObjectName, &hud.transform());
  auto* button = holder->AddComponent<Component_NGUI_DailyPassHudButton>();
  s_instance = button;
  AddSharedSpotButton(*holder, kButtonName)
      .onClick()
      .AddListener(template_pieces::Bound<&Component_NGUI_DailyPassHudButton::Pressed>(button));
  holder->SetActive(false);
  return button;
}

}  // namespace ashvale
