/*
 * Explains how a den chest is earned and counts down to the end of the event. Setup decides
 * whether a timer is shown, works out its seconds and writes the text with the threshold. Update
 * then runs the countdown frame by frame and goes back to Setup when it reaches zero. An empty
 * _timer means there is no countdown.
 */
#include "features/denchest/ui/Modal_DenChestInfo.h"

#include "core/DateTimeUtils.h"
#include "core/EventTimeSpanFormat.h"
#include "core/QVUtils.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/dens/DensViewHelpers.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// Puts the threshold in place of each "{0}"; NO_THRESHOLD becomes an empty string, so no sentinel
// number reaches the player.
std::string Modal_DenChestInfo::InfoText(const std::string& format, std::int32_t eligibilityThreshold) {
  std::string text = format;
  const std::string value = eligibilityThreshold == DenChestConfigManager::NO_THRESHOLD
                                ? std::string()
                                : std::to_string(eligibilityThreshold);
  // The search goes on behind the inserted value: in "{0} of {0}" with 50, the first hit is at 0,
  // the next search starts at 2 and finds the second mark at 6. With an empty value the text still
  // shrinks by three characters a turn, so the loop ends.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

void Modal_DenChestInfo::Show() {
  Setup();
  gameObject().SetActive(true);
}

void Modal_DenChestInfo::Setup() {
  const bool timed = DenChestConfigManager::GetCurrentEventData() != nullptr && QVUtils::HasInternetConnection();
  if (platform::GameObject* parent = _timerParent.Get()) parent->SetActive(timed);
  // Dropped first, so an event that has ended or a lost connection leaves no old countdown for
  // Update to run.
  _timer.reset();
  if (timed) {
    // The configuration manager's clock is used when one is set, otherwise the current epoch
    // seconds. An end at 1000 and a clock at 940 give a timer of 60.
    const auto& now = DenChestConfigManager::Services().utcNow;
    const double utc = now ? now() : static_cast<double>(DateTimeUtils::GetCurrentEpochSeconds());
    _timer = static_cast<double>(DenChestConfigManager::GetDenChestEventEndDateTime()) - utc;
  }
  if (platform::TextLabel* text = _infoText1.Get())
    text->SetText(InfoText(ScriptLocalization::Get("Script/Den_Chest_Info_Body_1"),
                           DenChestConfigManager::GetEligibilityThreshold()));
}

void Modal_DenChestInfo::Update() {
  if (!_timer) return;
  *_timer -= engine().clock().unscaledDeltaTime();
  // At zero the event data and the connection are looked at again, which hides the timer if either
  // is missing; no zero or negative time is written.
  if (*_timer <= 0.0) {
    Setup();
    return;
  }
  if (platform::TextLabel* text = _timerText.Get())
    text->SetText(EventTimeSpanFormat::FormatTimeSpanWithUnits(DateTimeUtils::FromSeconds(*_timer)));
}

void Modal_DenChestInfo::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* popup = root.AddComponent<Modal_DenChestInfo>();
    platform::GameObject& canvasObject = dens_view::ViewCanvas(root, true);
    platform::GameObject& window = EngineChild(canvasObject, "Window", 0.0f, 0.0f, 800.0f, 900.0f);
    window.AddComponent<platform::Image>();
    popup->_infoText1 = EngineLabel(window, "InfoText1", 0.0f, 200.0f);
    platform::GameObject& timer = EngineChild(window, "Timer", 0.0f, 350.0f, 400.0f, 60.0f);
    popup->_timerParent = &timer;
    popup->_timerText = EngineLabel(timer, "TimerText", 0.0f, 0.0f);
    EngineButton(window, "CloseButton", 0.0f, -350.0f, 300.0f, 110.0f,
                 Bound<&Modal_DenChestInfo::Event_Button_Close>(popup));
    root.SetActive(false);
  });
}

}  // namespace ashvale
