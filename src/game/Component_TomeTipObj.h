#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/tips/table/TomeTip.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// What a level says of its tome object: its tip and whether the pointer arrow shows.
struct LevelTomeTip {
  std::string TomeTipID;
  bool ShowArrowOnTomeTip = false;
};

// The board object that carries its level's tip: until the tip is read it shows its question mark
// and effects (and, when the tip locks input, its input blocker); a tap opens the tip even with
// tutorials off. Completed, the object is deselected, and removed when the tip says so.
class Component_TomeTipObj final : public platform::Component, public ITomeTipInitiator {
 public:
  Component_TomeTipObj() : platform::Component(platform::Ticks::None) {}

  // Template fields.
  platform::Handle<platform::GameObject> m_bouncingArrow;
  platform::Handle<DrawnObject> m_drawnObject;
  platform::Handle<platform::GameObject> m_blockAllInputObject;

  // Where the object finds the current level's data (installed by the game root; without one there
  // is no level and the object stays without a tip).
  static void SetLevelDataSource(std::function<std::optional<LevelTomeTip>()> source);

  void UpdateQuestionMarkAndEffectsState() override;
  void DrawnObjectTapped();
  void CompletedTheTip() override;
  const std::shared_ptr<TomeTip>& Tip() const { return m_tomeTip; }

 protected:
  void Start() override;

 private:
  bool Waiting() const;

  std::shared_ptr<TomeTip> m_tomeTip;
};

}  // namespace ashvale
