/*
 * Shows one of two stacked buttons according to the stored hints choice; a click on either flips
 * the choice through HintManager and redraws from what is then stored.
 */
#include "features/liveevents/hints/HintTogglePanel.h"

#include <string>

#include "features/liveevents/hints/HintManager.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// A term's text; empty before the texts are loaded.
std::string Text(const char* term) {
  return platform::LocalizationRuntime::IsInitialized() ? ScriptLocalization::Get(term) : std::string();
}

}  // namespace

void HintTogglePanel::ToggleDenHints() {
  HintManager::ToggleDenHints(engine());
  // Read back from the store rather than assumed: without a controller the toggle does nothing and
  // the same button stays.
  RefreshButtons();
}

void HintTogglePanel::RefreshButtons() {
  // The first read can itself store the choice as on.
  const bool on = HintManager::GetDenHintsActive(engine());
  if (platform::GameObject* active = toggleActiveButton.Get()) active->SetActive(on);
  if (platform::GameObject* inactive = toggleInactiveButton.Get()) inactive->SetActive(!on);
}

void HintTogglePanel::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({220.0f, 100.0f});
    auto* panel = root.AddComponent<HintTogglePanel>();
    // Both buttons share place, size and handler; RefreshButtons keeps one of them hidden, so they
    // do not cover each other.
    platform::GameObject& on =
        EngineButton(root, "HintsOnButton", 0.0f, 0.0f, 200.0f, 90.0f, Bound<&HintTogglePanel::ToggleDenHints>(panel));
    EngineLabel(on, "Label", 0.0f, 0.0f)->SetText(Text("Script/Den_Hints_On"));
    platform::GameObject& off =
        EngineButton(root, "HintsOffButton", 0.0f, 0.0f, 200.0f, 90.0f, Bound<&HintTogglePanel::ToggleDenHints>(panel));
    EngineLabel(off, "Label", 0.0f, 0.0f)->SetText(Text("Script/Den_Hints_Off"));
    // RefreshButtons works through these handles and skips an empty one.
    panel->toggleActiveButton = &on;
    panel->toggleInactiveButton = &off;
  });
}

}  // namespace ashvale
