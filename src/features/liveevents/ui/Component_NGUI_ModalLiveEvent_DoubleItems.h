#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "platform/engine/Math.h"

namespace ashvale {

class Component_NGUI_LiveEvent_RewardDisc_Slot;
class Event_DoubleItemsPopupDefinition;

// The ended event's reward doubler: the reached tiers on the live event dialog's track, each disc
// with a slot wheel. The player pays gems to spin; two tiers (a quick event) or three come up
// doubled, and collecting grants each doubled tier's reward once more. Each spin is saved with its
// charge in the event's record, so a restart reopens the doubler where it was; closing after a
// spin collects.
class Component_NGUI_ModalLiveEvent_DoubleItems final : public Component_NGUI_ModalLiveEvent {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_DoubleItems";

  platform::Handle<platform::UILabel> ButtonDescription;
  platform::Handle<platform::GameObject> CollectButton;
  platform::Handle<platform::GameObject> LeftButtonPosition;
  platform::Handle<platform::GameObject> PurchaseButtonTransform;
  platform::Handle<platform::GameObject> RespinText;
  platform::Handle<platform::GameObject> CTAText;
  platform::Handle<platform::UILabel> CTATextLabel;
  platform::Handle<platform::UILabel> Description;
  std::vector<platform::Handle<Component_NGUI_LiveEvent_RewardDisc_Slot>> rewardSlots;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Init(const QVEventDefinition&) override {}
  void InitRewards(const RewardList& rewards, bool addCallbacks) override;
  void UpdatePopup() override {}

  std::int32_t PurchaseCost() const;
  void CheckToShowCollectButton();
  void SpinWheel();
  void SlotFinishedSpinning();
  bool AreSlotsSpinning() const { return _numSlotsSpinning > 0; }
  std::vector<std::int32_t> GetCurrentObjectIndices() const;
  // The one-button notice of a granted reward, queued.
  static void EnqueueRewardConfirmationPopup(const std::string& templateName, std::int32_t count, bool sentToArcadia);
  void HidePopup();
  void OnPopupCloseConfirm();
  // Collect and the close question's answer work on the definition: the dialog is hidden (and made
  // again later) while the question is stacked over it.
  static void Collect(const std::shared_ptr<Event_DoubleItemsPopupDefinition>& definition);
  static void OnPopupCloseConfirm(const std::shared_ptr<Event_DoubleItemsPopupDefinition>& definition);

  void OnPurchaseClicked();
  void OnCollectClicked();
  void OnCloseClicked();

  const std::shared_ptr<Event_DoubleItemsPopupDefinition>& DialogDefinition() const { return _definition; }
  std::int32_t LevelReached() const { return _levelReached; }
  std::int32_t NumberOfDoubledRewards() const { return _numberOfDoubledRewards; }

 private:
  std::shared_ptr<Event_DoubleItemsPopupDefinition> _definition;
  platform::Vector3 _originalPurchaseButtonPosition{};
  std::int32_t _numSlotsSpinning = 0;
  std::int32_t _levelReached = 0;
  std::int32_t _numberOfDoubledRewards = 3;
};

}  // namespace ashvale
