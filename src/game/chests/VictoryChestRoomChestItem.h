#pragma once

#include <cstdint>
#include <string>

#include "core/DateTimeUtils.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class VictoryChestVO;

// The shown state of a chest item of the chest room.
enum class VictoryChestStateID : std::int32_t { NONE = 0, CannotUnlock = 1, OpenNow = 2, Ready = 3, Empty = 4, StartUnlock = 5 };

// The widgets of one chest item.
struct VictoryChestItemWidgets {
  platform::Handle<platform::TextLabel> labelName, labelEmpty, labelProgressBar, labelOtherUnlockInProgress,
      labelFindChestsInLevelsToUnlock, labelOpenNow, labelGemCost, w2eLabel, labelCollectButton;
  platform::Handle<platform::GameObject> buttonBuy, buttonCantUnlock, buttonCollect, buttonStartUnlocking;
  platform::Handle<platform::GameObject> progressBarFrame, progressBarBGDark, progressBarBGLight, progressBarUnlocking,
      progressBarReady, gem, drawnObjectIcon, w2eContainer;
  platform::Handle<platform::ProgressBar> slider;

  // Builds the widgets under the parent (the item templates of the chest rooms).
  static VictoryChestItemWidgets Create(platform::Engine& engine, platform::GameObject& parent);
};

// The time a video would remove, as the live events show spans: the two largest units.
std::string FormatTimeSpanLargestTwoUnits(TimeSpan span);

// One chest item of the chest room: shows slot chestIndex in one of its states and acts on the
// presses (start unlocking, open the purchase confirmation, collect a ready chest, watch a video).
// Every change goes through the victory chest manager and comes back through UpdatedChests or the
// per-frame update. The two generations share this behaviour and differ in how a ready chest is
// collected and how the chest is drawn.
class VictoryChestRoomChestItem : public platform::Component {
 public:
  // The amount added to every elapsed share before a progress bar shows it.
  static constexpr float k_TimerSliderPrefillValue = 0.01f;

  explicit VictoryChestRoomChestItem(VictoryChestItemWidgets widgets);

  std::int32_t chestIndex = 0;

  void SetChest();
  void RefreshW2E();
  // The video offer of the slot: the gem price it stands for and whether a video is available.
  void GetChestW2EState(std::int32_t& gemPrice, bool& available) const;
  void OnW2EPressed();
  void ChestPressed();
  void ShowPurchaseConfirmation() const;

  void SetCantUnlockState();
  void SetUnlockingBuyToOpenNowState();
  void SetReadyState();
  void SetEmptyState();
  void SetStartUnlockState();

  VictoryChestStateID State() const { return _state; }
  const VictoryChestItemWidgets& Widgets() const { return m_widgets; }
  // The chest template the icon shows ("" for none).
  const std::string& ShownChest() const { return m_shownChest; }
  // The widget the slider fills with (engine-UI items only).
  platform::GameObject* SliderFillArea() const { return m_sliderFillArea.Get(); }
  bool WasW2EVisible() const { return _wasW2EVisible; }

 protected:
  void Update() override;
  // A press on a ready chest.
  virtual void CollectReadyChest() = 0;
  // Draws the chest in the icon container.
  virtual void ShowChestIcon(const VictoryChestVO& chest) = 0;
  virtual void OnSliderUnlocking() {}
  virtual void OnSliderReady() {}

  void SetShownState(VictoryChestStateID state, bool frame, bool gem, bool name, bool empty, bool otherUnlock,
                     bool openNow, bool findChests, bool dark, bool light, bool unlocking, bool ready, bool timeLabel,
                     bool buy, bool cantUnlock, bool startUnlocking, bool collect, bool icon);

  VictoryChestItemWidgets m_widgets;
  std::string m_shownChest;
  platform::Handle<platform::GameObject> m_sliderFillArea;
  TimeSpan _w2eTimeSpan{};
  bool _wasW2EVisible = false;
  VictoryChestStateID _state = VictoryChestStateID::NONE;
};

// The items of the engine-UI chest room: a ready chest is delivered at once.
class Component_UGUI_VictoryChestRoom_ChestItem final : public VictoryChestRoomChestItem {
 public:
  using VictoryChestStateID = ashvale::VictoryChestStateID;
  using VictoryChestRoomChestItem::VictoryChestRoomChestItem;

 protected:
  void CollectReadyChest() override;
  void ShowChestIcon(const VictoryChestVO& chest) override;
  void OnSliderUnlocking() override;
  void OnSliderReady() override;
};

// The items of the older room template: a ready chest is counted against the daily purchase limit
// before it is delivered.
class Component_NGUI_VictoryChestRoom_ChestItem final : public VictoryChestRoomChestItem {
 public:
  using VictoryChestStateID = ashvale::VictoryChestStateID;
  using VictoryChestRoomChestItem::VictoryChestRoomChestItem;

  // Delivers the chest of the slot and empties it (when the player may have it).
  static void GiveChest(std::int32_t slotIndex);

 protected:
  void OnEnable() override;
  void CollectReadyChest() override;
  void ShowChestIcon(const VictoryChestVO& chest) override;
};

}  // namespace ashvale
