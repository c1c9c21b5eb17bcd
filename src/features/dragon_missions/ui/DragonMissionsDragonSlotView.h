/*
 * Declares what the prep dialog draws for a mission's dragons: the slot view, and two kinds of
 * list card, one for the player's own dragons and one for dragons on offer. The slot is set up
 * through Init and then changed through its setters, which record a pending or a committed dragon
 * of either kind beside the state that Render draws from. Each card keeps a shared data item
 * holding the dragon, the selection flags and the tap callback, and draws from it in Render. Taps
 * leave through callbacks, so neither the slot nor the cards know the dialog that owns them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "board/data/SaveData_DrawnObject.h"
#include "features/dragon_missions/DragonMissionsData.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DragonAttributeView;
class DragonAttributeViewSet;
class StateSwitch;

// One dragon slot of a mission in the prep dialog: the attribute it asks for, the dragon chosen for
// it (pending, shown faded) and the one committed to it, either the player's own or a hired one.
class DragonMissionsDragonSlotView final : public platform::Component {
 public:
  enum class State { Empty = 0, Selected = 1, Assigned = 2 };
  enum class Fade { No, Yes };
  static constexpr const char* k_templateName = "DragonMissionsDragonSlotView";
  static constexpr float k_selectedAlpha = 0.6f;
  static constexpr float k_lightRaysFadeSeconds = 0.5f;

  // Asks the engine for no ticks, so the view changes when one of its methods is called and not
  // frame by frame.
  DragonMissionsDragonSlotView() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);
  static const char* StateName(State state);

  // Handles rather than raw pointers, because the objects belong to the scene: test what Get()
  // returns before use.
  platform::Handle<StateSwitch> SlotStateSwitch, AssignedStateSwitch;
  platform::Handle<Component_UGUI_DrawnObjectIcon> SelectedDragonIcon, AssignedDragonIcon;
  platform::Handle<platform::TextLabel> AssignedDragonPowerLabel, HireDragonPowerLabel, HireGemCostLabel;
  platform::Handle<DragonAttributeView> AttributeView;
  platform::Handle<platform::CanvasGroup> SelectedDragonLightRaysCG;
  platform::Handle<platform::GameObject> TapArrow, AttributeGlowVFX;

  // Held by value, so the view doesn't depend on the caller's dragon staying alive. Own and hired
  // dragons have separate fields, and an empty optional means that there is none of that kind.
  std::optional<SaveData_DrawnObject> SelectedDragon, AssignedDragon;
  std::optional<DragonForHire> SelectedHiredDragon, AssignedHiredDragon;
  std::int32_t SlotIndex = 0;

  // The callback receives the view itself, so one handler can serve a whole row of slots and tell
  // them apart by SlotIndex.
  void Init(const DragonMissionDragonSlot* slotConfig, std::function<void(DragonMissionsDragonSlotView&)> onTap,
            std::int32_t index);
  void SetEmpty();
  // The pointer leaves room for having no pending dragon, whereas the two assigned setters take
  // references and so need a real one.
  void SetSelectedDragon(const SaveData_DrawnObject* dragon, Fade fade);
  void SetSelectedHiredDragon(const DragonForHire* dragon, Fade fade);
  // Only this setter takes the auto-fill flag; a hired dragon is assigned without one.
  void SetAssignedDragon(const SaveData_DrawnObject& dragon, bool isAutoFill);
  void SetAssignedHiredDragon(const DragonForHire& dragon);
  void HideDragons();
  void ShowDragons();
  void SetTapArrowVisible(bool visible);
  void BT_OnAddDragonTapped();

  DragonMissionDragonAttribute RequiredAttribute() const;
  State CurrentState() const { return _state; }
  bool IsHired() const { return _isHired; }
  bool IsAutoFill() const { return _isAutoFill; }

 private:
  void Render(Fade fade);
  // Draws a dragon's template in the icon; hidden without one.
  static void RenderDragonIcon(const platform::Handle<Component_UGUI_DrawnObjectIcon>& icon,
                               const std::string& prefabName, float alpha);

  std::function<void(DragonMissionsDragonSlotView&)> _onTapCallback;
  State _state = State::Empty;
  // A copy of the config given to Init by pointer, empty until one is set.
  std::optional<DragonMissionDragonSlot> _slotConfig;
  bool _isHired = false;
  bool _isAutoFill = false;
};

// One of the player's own dragons in the prep dialog's list.
class DragonMissionsDragonCardData final : public QVScrollViewElementData {
 public:
  std::optional<SaveData_DrawnObject> Dragon;
  std::function<void(const SaveData_DrawnObject&)> OnDragonCardTapped;
  bool IsCurrentlySelected = false;
  bool IsAlreadySelected = false;
  // The scroll view knows its items by the base type alone, so an implementation has to establish
  // the type of the other item before it compares fields.
  bool Equals(const QVScrollViewElementData& other) const override;
};

class DragonMissionsDragonCard final : public QVScrollViewElement {
 public:
  static constexpr const char* k_templateName = "DragonMissionsDragonCard";
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<Component_UGUI_DrawnObjectIcon> VideoBooth;
  platform::Handle<platform::TextLabel> DragonNameLabel, DragonTypeLabel, DragonLevelLabel, DragonPowerLabel;
  platform::Handle<StateSwitch> SelectedStateSwitch;
  platform::Handle<platform::GameObject> UnavailabilityScrim;
  platform::Handle<DragonAttributeViewSet> AttributeViews;

  // Answers true at every call, wherever the card stands. The hire card below doesn't override
  // this and keeps the answer of its base.
  bool CheckForViewportVisibility() const override { return true; }
  void Render() override;
  void BT_OnDragonCardTapped();

 private:
  // Shared ownership keeps the item, and the callback inside it, alive for as long as the card
  // shows it, even if the list is rebuilt meanwhile.
  std::shared_ptr<DragonMissionsDragonCardData> _data;
};

// A dragon for hire in the prep dialog's hire list. Items are equal only when they hold the very
// same offer, so the cards of an earlier list never match a rebuilt one.
class DragonMissionsDragonForHireCardData final : public QVScrollViewElementData {
 public:
  // The member has the same name as its type. Inside this class the bare name finds the member, so
  // the type must be written with its namespace.
  std::shared_ptr<const ashvale::DragonForHire> DragonForHire;
  std::function<void(const ashvale::DragonForHire&)> OnDragonCardTapped;
  bool IsCurrentlySelected = false;
  bool Equals(const QVScrollViewElementData& other) const override;
};

class DragonMissionsDragonForHireCard final : public QVScrollViewElement {
 public:
  static constexpr const char* k_templateName = "DragonMissionsDragonForHireCard";
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<Component_UGUI_DrawnObjectIcon> VideoBooth;
  platform::Handle<platform::TextLabel> DragonNameText, DragonDetailsText;
  platform::Handle<StateSwitch> SelectedStateSwitch;
  platform::Handle<DragonAttributeViewSet> AttributeViews;
  platform::Handle<platform::TextLabel> GemCostLabel, DragonPowerLabel;

  void Render() override;
  void BT_OnDragonCardTapped();

 private:
  std::shared_ptr<DragonMissionsDragonForHireCardData> _data;
};

}  // namespace ashvale
