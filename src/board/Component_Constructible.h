#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/BuildMenu_ItemDefinition.h"
#include "platform/engine/Component.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class IProgressMeter;

// The build-site part of a board object. A build site always has a record of its progress, which
// travels inside the object's record (key ConstructibleData) and is handed back on load; a build
// site loaded without one cannot be restored and is destroyed. While dragons build, the site shows
// the build bar with its speed-up button; the bar goes 3 frames after the last progress.
class Component_Constructible : public platform::Component {
 public:
  Component_Constructible() : Component(platform::Ticks::Update) {}

  // The keys of the build site's record.
  enum class Keys : int { TargetPrefabName = 0, TimeLeft = 1, SpeedUpCost = 2 };
  // The gem price of a speed-up before the site is set up.
  static constexpr int k_defaultSpeedUpCost = 99;
  // Build-site templates are named with this prefix; their scene objects carry the build-site part.
  static constexpr std::string_view k_buildSitePrefix = "BuildSite_";
  static bool IsBuildSiteTemplate(std::string_view prefabName) { return prefabName.starts_with(k_buildSitePrefix); }

  // Sets up a new site from its build-menu row: the building it becomes, the full build time still
  // to go and the speed-up price.
  void Init(const BuildMenu_ItemDefinition& buildMenuData);

  // The build site's record; empty before the first set-up or load.
  const QVSyncObject& GetSaveDataObject() const { return m_saveData; }
  void InitFromSaveData(const QVSyncObject& saveData) { m_saveData = saveData; }

  static constexpr std::string_view k_buildMeterTemplate = "NGUI_InWorld_ProgressMeter_Build";
  // Frames without progress after which the build bar goes.
  static constexpr int k_framesToHideBar = 3;
  // Work on the site: the build bar shows (with its speed-up button) and the build timer counts
  // down by the seconds given (nothing once done); when it runs out the site is done and the board
  // object it stands for becomes its building in the same cells, shaking the camera when the site
  // was sped up. A site without a building to become is done and stays.
  void AddProgress(float seconds);
  // The build bar while dragons build, or none.
  IProgressMeter* ProgressMeter() const;
  bool Done() const { return m_done; }
  // The gem price of the speed-up (the default before the site is set up).
  std::int32_t SpeedUpCost() const;
  // The player has paid to speed the site up (not saved: a loaded site can be sped up again).
  bool SpedUp() const { return m_spedUp; }

  static constexpr const char* k_speedUpTitleTerm = "Script/Dialog_SpeedUpConstruction_Title";
  static constexpr const char* k_speedUpBodyTerm = "Script/Dialog_SpeedUpConstruction_Body";
  static constexpr const char* k_speedUpParticles = "ParticleRoot_SpeedUp";
  // The camera shake at the finish of a sped-up site.
  static constexpr float k_speedUpShakeStrength = 0.05f;
  static constexpr float k_speedUpShakeSeconds = 0.5f;
  // The speed-up offer: the gem purchase confirmation of the site's price; nothing once sped up.
  void Event_SpeedUpClicked();
  // Pays the speed-up: one second left, the effect and sound, the gems charged. Nothing when the
  // build is no longer running at this moment (finished, sped up already, one second or less left)
  // or the wallet cannot pay, so a confirmation answered late never charges for nothing.
  void Event_SpeedUpConfirmed();
  float TimeLeft() const;
  std::string TargetPrefabName() const;

 protected:
  // The bar follows the build's elapsed share while progress comes, and goes once it stops.
  void Update() override;

 private:
  void FinishBuilding();
  void DetachBar();

  QVSyncObject m_saveData;
  bool m_done = false;
  bool m_spedUp = false;
  // The bar is the foundation's meter (owned by the foundation, which may take it down itself).
  bool m_showingBar = false;
  int m_updatesSinceLastProgress = 0;
};

}  // namespace ashvale
