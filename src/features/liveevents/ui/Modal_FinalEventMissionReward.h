/*
 * Declares the dialog for an event's final rewards twice, once per UI toolkit, each form with its
 * own item component. A dialog holds its item components in a vector, and SetItem fills one of
 * them from a single QVEventRewardItem. The dialogs are set up through InitFromDefinition, and
 * RegisterFinalEventMissionRewardTemplates makes both forms known to the engine, so it has to run
 * before either is created by its kTemplate name.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/liveevents/QVLiveEventResponse.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/ProgressBar.h"

namespace ashvale {

// Forward declarations are enough here because the items only hold handles to these components;
// code that calls into them has to include their headers.
class Component_NGUI_DrawnObjectIcon;
class Component_UGUI_DrawnObjectIcon;

// One final-mission reward of the older toolkit (also drawn by the event offer screens).
class Modal_FinalEventMissionReward_Item final : public platform::Component {
 public:
  // Ticks::None is passed because an item declares no update method; its content changes through
  // SetItem.
  Modal_FinalEventMissionReward_Item() : platform::Component(platform::Ticks::None) {}
  platform::Handle<Component_NGUI_DrawnObjectIcon> DrawnObjectIcon;
  platform::Handle<platform::UISprite> SpriteIcon;
  platform::Handle<platform::GameObject> LevelContainer;
  platform::Handle<platform::UILabel> Level;
  platform::Handle<platform::UILabel> ItemName;
  platform::Handle<platform::UILabel> ItemAmount;
  platform::Handle<platform::GameObject> UniqueBadge;
  platform::Handle<platform::GameObject> DoubleBadge;
  platform::Handle<platform::GameObject> CampBadge;
  platform::Handle<platform::GameObject> EventLevelBadge;

  void SetItem(const QVEventRewardItem& item);
};

// One final-mission reward of the engine UI.
class Modal_FinalEventMissionReward_Item_UGUI final : public platform::Component {
 public:
  // Template names are plain string constants, so a renamed template has to be changed here as
  // well.
  static constexpr const char* kCoinsTemplate = "Category_Coins_Root";
  static constexpr const char* kGemsTemplate = "Premium_1_Root";

  Modal_FinalEventMissionReward_Item_UGUI() : platform::Component(platform::Ticks::None) {}
  platform::Handle<Component_UGUI_DrawnObjectIcon> _rewardDrawnObjectIcon;
  platform::Handle<platform::Image> _eventCurrencySprite;
  platform::Handle<platform::GameObject> _rewardLevelContainer;
  platform::Handle<platform::TextLabel> _levelText;
  platform::Handle<platform::TextLabel> _itemName;
  platform::Handle<platform::TextLabel> _itemAmount;
  platform::Handle<platform::GameObject> _uniqueBadge;
  platform::Handle<platform::GameObject> _doubleBadge;
  platform::Handle<platform::GameObject> _campBadge;
  platform::Handle<platform::GameObject> _eventLevelBadge;

  // Takes the same QVEventRewardItem as the older toolkit's item, so a new kind of reward has to
  // be handled in both.
  void SetItem(const QVEventRewardItem& item);
};

// The rewards of the current event's final mission and the player's way through the event level's
// goal chains; opening it marks the final reward as shown.
class Modal_FinalEventMissionReward_UGUI final : public UGUI_ModalDialog {
 public:
  // Differs from the older dialog's name by its suffix, which lets both templates be registered in
  // one engine.
  static constexpr const char* kTemplate = "ModalFinalEventMissionReward_UGUI";
  platform::Handle<platform::GameObject> _rewardsCollectedContainer;
  platform::Handle<platform::GameObject> _animatedChestIcon;
  platform::Handle<ProgressBar> _progressFill;
  // Holds handles, not the items themselves; its length follows from what the template put in, so
  // loop over the vector's size.
  std::vector<platform::Handle<Modal_FinalEventMissionReward_Item_UGUI>> _items;

  // Overrides the base dialog's hook, which takes the definition the dialog is opened with.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

// Its older-toolkit twin.
class Modal_FinalEventMissionReward final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalFinalEventMissionReward";
  Modal_FinalEventMissionReward() : NGUI_ModalDialog(platform::Ticks::None) {}
  platform::Handle<platform::UIWidget> ProgressContainer;
  platform::Handle<platform::UISlider> ProgressFill;
  platform::Handle<platform::UILabel> ProgressLabel;
  platform::Handle<platform::GameObject> RewardsCollectedContainer;
  // The counterpart of _items in the other form; keep the two equally long so that both show the
  // same number of rewards.
  std::vector<platform::Handle<Modal_FinalEventMissionReward_Item>> items;
  platform::Handle<platform::GameObject> rewardIcon;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

// The templates of both dialogs, with four items each.
void RegisterFinalEventMissionRewardTemplates(platform::Engine& engine);

}  // namespace ashvale
