#pragma once

#include <string>

#include "board/DrawnObject.h"
#include "core/LazySingleton.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

class LootOrb;

// The scene's dust-bunny listener in the camp (the bunny mayhem): a destroyed holder lets its
// bunnies out; a new batch sends dust trails from the dragon-house beacon to the holders; finding
// every visible bunny wins the mayhem: a stamp, and every third stamp a crate in a loot orb, then the
// dragon-house entry dialog (after a short camera visit to the last bunny).
class DustBunnyInCampHandler : public LazySingleton<DustBunnyInCampHandler> {
 public:
  static constexpr float k_cinematicTransition = 1.0f;
  static constexpr float k_cinematicZoom = 2.3f;
  static constexpr float k_cinematicSeconds = 2.2f;
  static constexpr float k_crateScale = 1.5f;

  DustBunnyInCampHandler() : LazySingleton(platform::Ticks::None) {}

  void OnEnable() override;
  void OnDisable() override;

  void OnNewBatch(SystemEventManager<SystemEventType>::SystemEvent event);
  void OnAllVisibleFound(SystemEventManager<SystemEventType>::SystemEvent event);
  // The crate orb of the last won mayhem (tests and the camera read it).
  LootOrb* LastCrate() const;

 private:
  void OnObjectDestroyed(DrawnObject& object);
  void Listen(bool on);

  bool m_listening = false;
  platform::Handle<DrawnObject> m_lastCrateObject;
};

// The scene's dust-bunny listener in the dragon house: a destroyed holder lets its bunnies out;
// finding every visible bunny restarts the waiting time, shows when the next batch comes and may
// start a bunny mayhem in the camp.
class DustBunnyInHouseHandler : public LazySingleton<DustBunnyInHouseHandler> {
 public:
  static constexpr const char* k_mayhemTip = "DH_BM_Tutorial_InHouse";
  static constexpr const char* k_exitArrow = "ExitLevel";

  DustBunnyInHouseHandler() : LazySingleton(platform::Ticks::None) {}

  void OnEnable() override;
  void OnDisable() override;

  void OnAllVisibleFound(SystemEventManager<SystemEventType>::SystemEvent event);
  // The headline of the last found batch (tests read it).
  const std::string& LastBanner() const { return m_lastBanner; }
  // The term's text with "{0}" replaced by the hours.
  static std::string FormatHours(std::string text, long long hours);

 private:
  void OnObjectDestroyed(DrawnObject& object);
  void Listen(bool on);

  bool m_listening = false;
  std::string m_lastBanner;
};

}  // namespace ashvale
