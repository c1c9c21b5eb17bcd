/*
 * Start freezes time and hides two HUD objects; Update then waits while the screenshot package is
 * busy. The first idle frame starts the shots, and a later idle frame restores time and HUD and
 * destroys the component.
 */
#include "core/ScreenshotSetCapture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/support/ScreenshotPackage.h"

namespace ashvale {
namespace {

platform::GameObject* Get(const std::function<platform::GameObject*()>& source) {
  return source ? source() : nullptr;
}

}  // namespace

void ScreenshotSetCapture::Start() {
  engine().clock().SetTimeScale(0.0f);
  if (!InLevelOrHome()) return;
  if (platform::GameObject* discovery = Get(s_hooks.discoveryButton)) {
    // Remembers whether the button was showing, so that one already hidden stays hidden after the
    // restore.
    m_unhideDiscovery = discovery->activeSelf();
    discovery->SetActive(false);
  }
  if (platform::GameObject* score = Get(s_hooks.scoreLabel)) {
    m_unhideScore = score->activeSelf();
    score->SetActive(false);
  }
}

void ScreenshotSetCapture::Update() {
  if (platform::ScreenshotPackage::IsTakingShots()) return;
  if (step == 0) {
    platform::ScreenshotPackage::StartShotSequence();
    step = 1;
    return;
  }
  engine().clock().SetTimeScale(1.0f);
  if (InLevelOrHome()) {
    // Asks the hook again, so a null answer now skips the restore.
    if (platform::GameObject* discovery = Get(s_hooks.discoveryButton); discovery && m_unhideDiscovery) {
      discovery->SetActive(true);
    }
    if (platform::GameObject* score = Get(s_hooks.scoreLabel); score && m_unhideScore) score->SetActive(true);
  }
  engine().Destroy(this);
}

}  // namespace ashvale
