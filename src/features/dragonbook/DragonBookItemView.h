#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "features/dragonbook/DragonBook.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"

namespace platform {
class Engine;
}

namespace ashvale {

// One egg or dragon card of the older book screen. Its controller decides what it shows; the card
// renders it, forwards its info and merge taps, and each frame shows its icon only while the card
// lies inside the horizontal extent of the camera (cards scroll sideways). It never offers renaming.
class DragonBookItemView final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "DragonBookItemView";
  static constexpr float k_LEVEL_1_SCALE = 0.6f;
  static constexpr float k_LEVEL_2_SCALE = 0.8f;
  static constexpr float k_LEVEL_3_SCALE = 1.0f;
  static constexpr float k_LEVEL_4_SCALE = 1.2f;

  struct Widgets {
    platform::Handle<platform::GameObject> frameGold, frameSilver;
    platform::Handle<platform::TextLabel> nameLabel, levelLabel, dragonPowerLabel;
    platform::Handle<platform::GameObject> mergeButton;
    platform::Handle<platform::TextLabel> mergeButtonLabel;
    platform::Handle<platform::GameObject> levelContainer, renameContainer, dragonPowerContainer;
    platform::Handle<Component_NGUI_DrawnObjectIcon> icon;
    platform::Handle<platform::GameObject> OnDragonMissionBadge;
    platform::Handle<DragonAttributeViewSet> DragonAttributeViews;
  };
  using Callback = std::function<void(DragonBookItemView&)>;

  explicit DragonBookItemView(Widgets widgets)
      : platform::Component(platform::Ticks::Update), m_widgets(std::move(widgets)) {}
  static void RegisterTemplate(platform::Engine& engine);

  // The icon's scale by the template's visible level: 2 or 8, 3 or 9, 4 or 10, else the smallest.
  static float ScaleForLevel(std::int32_t visibleLevel);

  void Init(std::uint64_t guid, Callback info, Callback merge, Callback rename);
  void SetRarityFrame(RarityID rarity);
  void SetIcon(const std::string& prefabName, DragonBookItem::Type type);
  void LoadIcon(const std::string& prefabName, DragonBookItem::Type type);
  void SetTexts(const std::string& name, const std::string& levelText, std::int32_t dragonPower,
                const std::string& mergeLabel);
  void SetName(const std::string& name);
  void SetMergeButtonVisibility(bool on);
  void SetLevelVisibility(bool on);
  void SetDragonPowerVisibility(bool on);
  // Hides the rename control whatever the flag: this screen never offers renaming.
  void SetRenameVisibility(bool on);
  void SetOnDragonMissionBadgeVisibility(bool on);
  // The breed's attributes; hidden while the dragon missions are off or when there are none.
  void RenderDragonAttributeViews(const std::vector<DragonMissionDragonAttribute>& attributes);
  void OnInfo();
  void OnMerge();
  void OnRename();

  std::uint64_t Id() const { return id; }
  RarityID BreedRarity() const { return breedRarity; }
  const Widgets& widgets() const { return m_widgets; }
  float LeftEdge() const { return _leftEdge; }
  float RightEdge() const { return _rightEdge; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Widgets m_widgets;
  std::uint64_t id = 0;
  RarityID breedRarity = RarityID::NONE;
  Callback infoCallback, mergeCallback, renameCallback;
  std::string iconName;
  bool _iconLoaded = false;
  float _leftEdge = -std::numeric_limits<float>::infinity();
  float _rightEdge = std::numeric_limits<float>::infinity();
};

}  // namespace ashvale
