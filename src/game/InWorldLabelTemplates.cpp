/*
 * Registers the engine templates for two in-world labels, under the names
 * Component_FilledWithDeath holds. Each template is a function that fits out a bare object with
 * components, so no label exists until the engine makes one by name.
 */
#include "game/InWorldLabelTemplates.h"

#include <string>

#include "board/AnimationStateHooks.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_SmallVisuals.h"
#include "game/Component_MaintainScale.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void InWorldLabelTemplates::RegisterFor(platform::Engine& engine) {
  // Each name is checked on its own, so a repeated call registers nothing twice and a template
  // already under that name is kept.
  if (!engine.HasTemplate(Component_FilledWithDeath::k_immuneLabelTemplate))
    engine.RegisterTemplate(Component_FilledWithDeath::k_immuneLabelTemplate,
                            [](platform::GameObject& go) { go.AddComponent<Component_MaintainScale>(); });
  if (!engine.HasTemplate(Component_FilledWithDeath::k_immunePopupTemplate))
    engine.RegisterTemplate(Component_FilledWithDeath::k_immunePopupTemplate, [](platform::GameObject& go) {
      auto* scale = go.AddComponent<Component_TweenScale>();
      scale->fullScale = Component_FilledWithDeath::k_inWorldInterfaceScale;
      scale->scaleTime = k_popupScaleInSeconds;
      auto* animator = go.AddComponent<platform::Animator>();
      // The popup state runs 1 s and then passes to the done state; the 0.2 s scale-in must stay
      // shorter, or the label would go before reaching full size.
      animator->AddState(k_popupState, k_popupSeconds, k_popupDoneState);
      animator->AddState(k_popupDoneState);
      animator->AddStateBehaviour<AnimationBehaviorMessage>(k_popupState, std::vector<std::string>{"ScaleIn"},
                                                            std::vector<std::string>{});
      animator->AddStateBehaviour<DestroyOnAnimationEnd>(k_popupState);
    });
}

}  // namespace ashvale
