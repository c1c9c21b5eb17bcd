#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/tooltips/UGUITooltip.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;

// One reward column of the shrine's reward popup: the object's name, rarity, level (none for a
// decision egg), amount (shown above 1) and picture.
class DragonShrineRewardPopupItem final : public platform::Component {
 public:
  DragonShrineRewardPopupItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> LabelPrefabName;
  platform::Handle<platform::TextLabel> LabelRarity;
  platform::Handle<platform::TextLabel> LabelLevel;
  platform::Handle<platform::GameObject> AmountConatiner;
  platform::Handle<platform::TextLabel> LabelAmount;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImage;

  void Show(const std::shared_ptr<const MatchObjectDefinition>& definition, std::int32_t amount);
};

// The tooltip the shrine screen's slots open: a reward with, in the upgrade view, the next tier's
// reward beside it; or the completion bonus object with the objects it may hold.
class DragonShrineRewardPopup final : public UGUITooltip {
 public:
  static constexpr const char* kTemplateName = "DragonShrine_ItemInfoPopup";

  platform::Handle<DragonShrineRewardPopupItem> CurrentReward;
  platform::Handle<DragonShrineRewardPopupItem> PreviewReward;
  platform::Handle<platform::TextLabel> LabelDescription;
  platform::Handle<platform::GameObject> DeafultRewardInfoContainer;
  platform::Handle<platform::GameObject> CompletionBonusIfoContainer;
  std::vector<platform::Handle<Component_UGUI_DrawnObjectIcon>> CompletionBonusIcons;
  platform::Handle<Component_UGUI_DrawnObjectIcon> CompletionBonusEggIcon;

  using UGUITooltip::Show;
  void Show(const std::shared_ptr<const MatchObjectDefinition>& current, std::int32_t currentAmount,
            const std::shared_ptr<const MatchObjectDefinition>& preview, std::int32_t previewAmount, bool showPreview);
  void ShowCompletionBonus(const std::vector<std::string>& names, const std::shared_ptr<const MatchObjectDefinition>& bonus);
  void OnCloseClicked();
  // The names the bonus icons were last given, in icon order.
  const std::vector<std::string>& ShownBonusNames() const { return m_shownBonusNames; }

  // The short description, and for a dragon its dragon power.
  static std::string GetDefinitionDescription(const MatchObjectDefinition& definition);
  static void RegisterTemplate(platform::Engine& engine);

 private:
  std::vector<std::string> m_shownBonusNames;
};

}  // namespace ashvale
