#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DrawnObject;
struct QVDenChestContent;

// The reward dialog of a den chest in the camp: the normal chest (free) and the premium chest (for
// gems) of the chest's level, each with its fixed reward and its counts of random eggs and items;
// either opening drops the contents in one loot orb and takes the chest away.
class Modal_DenChestReward final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalDenChestPremium";
  static constexpr std::int32_t VALUE_FACTOR = 2;

  class DenChestRewardDefiniton final : public ModalDialogDefinition {
   public:
    DenChestRewardDefiniton(std::int32_t level, DrawnObject* chest);
    std::int32_t DenChestLevel = 0;
    platform::Handle<DrawnObject> OwnerChestObject;
  };

  static std::shared_ptr<DenChestRewardDefiniton> GetDenChestRewardDefinition(std::int32_t level, DrawnObject* chest);
  // The chest's tap: the dialog stacked for the chest's level (its chain position).
  static void ShowForChest(DrawnObject& chest);
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::TextLabel> _valueIndicatorText;
  platform::Handle<platform::TextLabel> _normalRewardName, _normalRewardCount, _normalEggCount, _normalItemCount;
  platform::Handle<platform::TextLabel> _premiumRewardName, _premiumRewardCount, _premiumEggCount, _premiumItemCount;
  platform::Handle<platform::TextLabel> _premiumGemCostText;
  // Icons of the chest templates of the level and of the fixed rewards' templates.
  platform::Handle<Component_UGUI_DrawnObjectIcon> _normalChestIcon, _premiumChestIcon;
  platform::Handle<Component_UGUI_DrawnObjectIcon> _normalRewardIcon, _premiumRewardIcon;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnOpenNormal();
  void OnOpenPremium();
  void Hide() override;

 private:
  enum class Opening { Normal, Premium };
  void Setup();
  void SetTexts(const QVDenChestContent& normal, const QVDenChestContent& premium);
  void SetImages(const QVDenChestContent& normal, const QVDenChestContent& premium);
  void Open(Opening opening);
  DrawnObject* Chest() const;

  static inline std::shared_ptr<DenChestRewardDefiniton> _denChestRewardDefiniton;
  std::int32_t m_level = 0;
};

}  // namespace ashvale
