/*
 * Switches the game between two target frame rates through a dialog with one toggle.
 * IsHighPerformance is the choice in force, while the toggle holds the pending one. Opening the
 * dialog copies the first into the second; Okay copies it back and applies it. Flipping the toggle
 * only redraws the gauges, and X puts the toggle back, so a cancelled change leaves the mode
 * alone.
 */
#include "game/settings/Modal_Battery.h"

#include <string>

#include "assets/audio/AudioManager.h"
#include "game/settings/SettingsTemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using settings_pieces::EngineButton;
using settings_pieces::EngineLabel;
using settings_pieces::EngineToggle;
using Listener = platform::SerialEvent<>::Listener;

void Modal_Battery::SetApplicationFrameRate() {
  const int fps = IsHighPerformance ? kHighPerformanceFps : kBatterySavingFps;
  // Logged before the engine is looked up, so the line appears even when there is no current
  // engine to take the rate.
  platform::EngineLog::Log("Setting Target FPS to: " + std::to_string(fps));
  if (platform::Engine* engine = platform::Engine::Current()) engine->application().targetFrameRate = fps;
}

void Modal_Battery::RegisterTemplates(platform::Engine& engine) {
  // A repeated call for the same engine ends here and keeps the template already registered.
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    auto* rect = root.AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({700.0f, 900.0f});
    root.AddComponent<platform::Image>();
    // The dialog sits on the same root as the controls bound to it; the handles set below are what
    // InitFromDefinition and the events read later.
    auto* dialog = root.AddComponent<Modal_Battery>();
    EngineLabel(root, "Title", 0.0f, 380.0f);
    dialog->Battery_Label = EngineLabel(root, "Battery_Label", 0.0f, 200.0f);
    dialog->FPS_Label = EngineLabel(root, "FPS_Label", 0.0f, 80.0f);
    dialog->m_performanceToggle = EngineToggle(root, "PerformanceToggle", 0.0f, -100.0f, "Script/Settings_Active",
                                               "Script/Settings_Closed", Listener::Bind<&Modal_Battery::Event_PerformanceToggled>(dialog));
    EngineButton(root, "OkayButton", 0.0f, -330.0f, Listener::Bind<&Modal_Battery::Event_OkayPressed>(dialog))
        ->SetText(ScriptLocalization::Get("Script/Button_Okay"));
    EngineButton(root, "XButton", 300.0f, 400.0f, Listener::Bind<&Modal_Battery::Event_XPressed>(dialog))->SetText("X");
  });
}

void Modal_Battery::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  if (ToggleButton* toggle = m_performanceToggle.Get()) toggle->Turn(IsHighPerformance);
  RefreshGauges(IsHighPerformance);
}

void Modal_Battery::RefreshGauges(bool highPerformance) {
  // The gauges are opposites: high performance shows a low battery fill and a high frame rate
  // fill, battery saving the reverse.
  if (platform::TextLabel* battery = Battery_Label.Get()) battery->SetText(highPerformance ? FillLow : FillHigh);
  if (platform::TextLabel* fps = FPS_Label.Get()) fps->SetText(highPerformance ? FillHigh : FillLow);
}

void Modal_Battery::Event_PerformanceToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "Performance");
  const ToggleButton* toggle = m_performanceToggle.Get();
  // This is the pending state. The mode is not written here, so the frame rate stays as it is
  // until Okay.
  const bool on = toggle ? toggle->isOn() : IsHighPerformance;
  RefreshGauges(on);
  AudioManager::Play(on ? SoundClipId::SFX_OptionToggleOn : SoundClipId::SFX_OptionToggleOff);
}

void Modal_Battery::Event_OkayPressed() {
  UiAnalytics::SendUIEvent(kScreenName, "Okay");
  // The mode has to be stored before the next call, which reads it: with the toggle just turned
  // off, 30 is applied, where the other order would apply the old 60.
  if (const ToggleButton* toggle = m_performanceToggle.Get()) IsHighPerformance = toggle->isOn();
  SetApplicationFrameRate();
  Hide();
}

void Modal_Battery::Event_XPressed() {
  UiAnalytics::SendUIEvent(kScreenName, "X");
  if (ToggleButton* toggle = m_performanceToggle.Get()) toggle->Turn(IsHighPerformance);
  RefreshGauges(IsHighPerformance);
  Hide();
}

}  // namespace ashvale
