/*
 * Sizes the widget on this object to the screen by a routine that runs from enable to disable. The
 * virtual height is chosen on each enable, before the routine starts, because every fit divides it
 * by the screen height.
 */
#include "ui/widgets/fitting/ApplyScreenSize.h"

#include <algorithm>
#include <cmath>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

Logger& Log() {
  return Logger::Factory::Create<ApplyScreenSize>();
}

}  // namespace

void ApplyScreenSize::OnEnable() {
  if (UIPanelManager::GetNGUIRoot()) {
    _uiRootManualHeight = platform::UIRoot::kManualHeight;
  } else {
    _uiRootManualHeight = kDefaultPresumedContentHeight;
    Log().Error("UIRootNotFound. Applying default presumed content height");
  }
  m_routine = StartRoutine(FitRoutine());
}

void ApplyScreenSize::OnDisable() {
  // The routine loops without end, so this stop is what ends the refitting.
  if (m_routine) StopRoutine(m_routine);
  m_routine = {};
}

platform::Routine ApplyScreenSize::FitRoutine() {
  while (true) {
    Fit();
    co_await platform::WaitForSeconds{1.0};
  }
}

void ApplyScreenSize::Fit() {
  platform::UIWidget* widget = gameObject().GetComponent<platform::UIWidget>();
  if (!widget) return;
  const platform::ApplicationInfo& app = engine().application();
  // At least 1, so the division below never meets a zero height.
  const float w = static_cast<float>(std::max(1, app.screenWidth));
  const float h = static_cast<float>(std::max(1, app.screenHeight));
  const float r = static_cast<float>(_uiRootManualHeight) / h;
  // Half sizes round up, so the rectangle never falls short of the screen: at ratio 1, a width of
  // 2561 gives a half of 1281 and a full 2562.
  const float halfWidth = std::ceil(w * r * 0.5f);
  const float halfHeight = std::ceil(r * h * 0.5f);
  widget->SetRect(-halfWidth * Scale.x, -halfHeight * Scale.y, 2.0f * halfWidth * Scale.x, 2.0f * halfHeight * Scale.y);
}

}  // namespace ashvale
