#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace ashvale {

class DragonMissionsManager;
class StateSwitch;

// One island of the missions map: its world's name, whether it is locked (and how many badges the
// unlock still needs), mastered, new or has missions running, and the first-time arrow. Its body
// bobs to a vertical offset the map computes once, the first time it renders. A tap hands the world
// id to the map's handler.
class DragonMissionsWorldMap_Island final : public platform::Component {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  using TapCallback = std::function<void(const std::string& worldId)>;
  static constexpr platform::Color kLockedScrimColor{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr const char* kUnlockTextTerm = "Dialogs/DragonMissions_Map_UnlockText";
  static constexpr const char* kUnlockTextToken = "{# Scrolls}";

  DragonMissionsWorldMap_Island() : platform::Component(platform::Ticks::Update) {}

  // Set on the template.
  platform::Handle<platform::GameObject> Content;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::TextLabel> WorldNameLabel;
  platform::Handle<platform::GameObject> LockedContainer;
  platform::Handle<platform::TextLabel> LockedLabel;
  platform::Handle<platform::TextLabel> UnlockText;
  std::vector<platform::Handle<platform::Image>> Images;
  platform::Handle<platform::GameObject> TapArrow;
  platform::Handle<platform::GameObject> MasteredContainer;
  platform::Handle<platform::GameObject> NewBadgeContainer;
  platform::Handle<platform::GameObject> ActiveMissionContainer;
  platform::Handle<platform::TextLabel> ActiveMissionsLabel;

  // What the island reads of the map it is on (left empty: no offset is drawn, none re-applied).
  struct MapHooks {
    // The vertical offset of the island at x (its index); none while there is no map.
    std::function<std::optional<float>(float x)> yOffset;
    // Whether the map re-applies the offset every frame.
    std::function<bool()> liveUpdate;
  };

  // Stores the four, renders and listens for earned badges.
  void Init(const std::string& worldId, TapCallback onTap, int index, MapHooks map = {});
  void Render();
  // The first-time arrow only.
  void Refresh();
  // The running missions' count and the island's state only.
  void RenderActiveMissions();
  void BT_OnTapIsland();

  const std::string& WorldId() const { return _worldId; }
  int Index() const { return _index; }
  // The vertical offset, once computed.
  std::optional<float> YOffset() const { return _didCalculateYOffset ? std::optional<float>(_yOffset) : std::nullopt; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static DragonMissionsManager* Manager();
  void Subscribe();
  void Unsubscribe();
  void OnBadgeEarned(SystemEventManager<SystemEventType>::SystemEvent event);
  void ApplyYOffset();

  std::string _worldId;
  TapCallback _onTap;
  MapHooks _map;
  int _index = 0;
  float _yOffset = 0.0f;
  bool _didCalculateYOffset = false;
  SystemEventManager<SystemEventType>* m_events = nullptr;
};

}  // namespace ashvale
