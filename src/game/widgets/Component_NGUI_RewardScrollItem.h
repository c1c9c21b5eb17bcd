#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class UIButton;
class UILabel;
}  // namespace platform

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class DragonAttributeViewSet;
class MatchObjectDefinition;

enum class RewardTierID { Free = 0, Elite = 1, Exalted = 2 };

// One row of an older-toolkit reward list: the object's icon, name, level, short description, rarity
// and dragon attributes, a green check when the player can get it (else a red cross, and grey texts),
// and the stars of its reward tier (with the tier-only label when it cannot be got). A row is filled
// once: what SetInfo shows is not hidden again.
class Component_NGUI_RewardScrollItem final : public platform::Component {
 public:
  static constexpr platform::Color k_unavailableGrey{0.5f, 0.5f, 0.5f, 1.0f};

  Component_NGUI_RewardScrollItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UIButton> m_button;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnRewardItemIcon;
  platform::Handle<platform::UILabel> m_itemName;
  platform::Handle<platform::UILabel> m_itemLevel;
  platform::Handle<platform::UILabel> m_itemDesc;
  platform::Handle<platform::UILabel> m_rarity;
  platform::Handle<platform::GameObject> m_redX;
  platform::Handle<platform::GameObject> m_greenCheck;
  platform::Handle<platform::UILabel> m_eliteOnly;
  platform::Handle<platform::UILabel> m_exaltedOnly;
  platform::Handle<platform::GameObject> m_eliteStars;
  platform::Handle<platform::GameObject> m_exaltedStars;
  platform::Handle<DragonAttributeViewSet> DragonAttributeViews;

  void SetInfo(const MatchObjectDefinition& definition, RewardTierID tier, bool available);
};

}  // namespace ashvale
