#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "save/records/SaveData_Event.h"

namespace ashvale {

class EventUpsellPopupDefinition;

// The ended event's upsell: the track as the event left it, a preview of the tier in progress
// completed, and the price in gems of its missing points. Buying grants that tier's reward (with
// the points and the seen flag, in one save set); closing after buying away from the camp loads it.
class Component_NGUI_ModalLiveEvent_Upsell final : public Component_NGUI_ModalLiveEvent {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_Upsell";

  platform::Handle<platform::UISprite> ProgressFillPreviewImage;
  platform::Handle<platform::UILabel> EventOverItemDescription;
  platform::Handle<platform::UILabel> ButtonDescription;
  std::pair<std::string, std::int32_t> reward;
  std::int32_t purchaseCost = 0;
  bool hasItemBeenAwarded = false;
  std::int32_t pointsToNextItem = 0;
  SaveData_Event eventSaveData;
  std::int32_t fractionalProgressInTier = 0;
  // Set by the template: shown in the title and sent with the spend.
  std::string eventName;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Init(const QVEventDefinition&) override {}
  void UpdatePopup() override {}

  void OnPurchaseClicked();
  void OnCloseClicked();
  void AwardExtraReward();
  void HidePopup();
  // The close works on the definition: the dialog is hidden (and made again later) while the
  // reward's notice or the close question is stacked over it.
  static void HidePopup(const std::shared_ptr<EventUpsellPopupDefinition>& definition);

 private:
  std::shared_ptr<EventUpsellPopupDefinition> _definition;
};

}  // namespace ashvale
