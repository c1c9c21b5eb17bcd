#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PlayedBoard.h"
#include "game/eggbank/QVEggBankExperiment.h"
#include "game/eggbank/QVEggBankManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;

class Component_NGUI_DrawnObjectIcon;
class Component_UGUI_DrawnObjectIcon;

// The decision between three eggs; the confirm callback reads the chosen slot.
class ModalDecisionEggDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_DecisionEgg";
  explicit ModalDecisionEggDefinition(std::string headerIcon)
      : ModalDialogDefinition(kPrefabName), HeaderIcon(std::move(headerIcon)) {}
  std::string HeaderIcon;
};

// One of the three tiles: its slot's egg, selected by a tap.
class Component_DecisionEggSelection final : public platform::Component {
 public:
  Component_DecisionEggSelection() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> SpinningRays;
  platform::Handle<platform::GameObject> SelectionBackground;
  platform::Handle<platform::UILabel> Title;
  platform::Handle<Component_NGUI_DrawnObjectIcon> ItemIcon;
  platform::Handle<platform::UILabel> Rarity;
  QVEggBankExperiment::EggContentSlot Slot = QVEggBankExperiment::EggContentSlot::None;

  void UpdateItem();
  void OnSelectionUpdated();
  void OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::optional<platform::Vector3> m_restScale;
  int m_punchTween = -1;
};

class Modal_DecisionEgg final : public NGUI_ModalDialog {
 public:
  Modal_DecisionEgg() : NGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> OkayButton;
  platform::Handle<Component_NGUI_DrawnObjectIcon> HeaderIcon;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnConfirmClick();

 protected:
  void Update() override;

 private:
  std::shared_ptr<ModalDecisionEggDefinition> m_definition;
};

// The engine-UI decision between three eggs (the shrine's and the season egg's); the confirm
// callback reads the chosen slot.
class ModalDecisionEggDefinition_UGUI final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_DecisionEgg_UGUI";
  explicit ModalDecisionEggDefinition_UGUI(std::string icon)
      : ModalDialogDefinition(kPrefabName), headerIcon(std::move(icon)) {}
  std::string headerIcon;
};

// One engine-UI tile: as the older one, with its select button shown with the selection.
class Component_DecisionEggSelection_UGUI final : public platform::Component {
 public:
  Component_DecisionEggSelection_UGUI() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> spinningRays;
  platform::Handle<platform::GameObject> selectionBackground;
  platform::Handle<platform::GameObject> selectButton;
  platform::Handle<platform::TextLabel> title;
  platform::Handle<Component_UGUI_DrawnObjectIcon> itemIcon;
  platform::Handle<platform::TextLabel> rarity;
  QVEggBankExperiment::EggContentSlot slot = QVEggBankExperiment::EggContentSlot::None;

  void UpdateItem();
  void OnSelectionUpdated();
  void BT_OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::optional<platform::Vector3> m_restScale;
  int m_punchTween = -1;
};

class Modal_DecisionEgg_UGUI final : public UGUI_UpgradedModalDialog {
 public:
  Modal_DecisionEgg_UGUI() : UGUI_UpgradedModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> okayButton;
  platform::Handle<Component_UGUI_DrawnObjectIcon> headerIcon;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void BT_OnConfirmClick();

 protected:
  void Update() override;

 private:
  std::shared_ptr<ModalDecisionEggDefinition_UGUI> m_definition;
};

// One position of the bank dialog: its egg's icon and the tap that opens it.
class Component_EggBankItem final : public platform::Component {
 public:
  Component_EggBankItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> TapLabel;
  platform::Handle<Component_NGUI_DrawnObjectIcon> ItemIcon;

  void SetData(QVEggBankManager::Egg egg);
  void UpdateTapLabelState();
  void OnClick();
  // A revealed egg's object: its name, short description and rarity in a one-button dialog.
  static void ShowRevealedEggInfo(const std::string& name);
  const std::string& IconName() const { return _iconName; }

 private:
  QVEggBankManager::Egg _data;
  std::string _iconName;
};

// "ModalEggBank": six egg positions, the fill marks, the mystery egg's line and the buy button.
class Modal_EggBank final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalEggBank";
  static constexpr const char* kChestTemplate = "EggBank";
  static constexpr const char* kMysteryEggTemplate = "EggBankMystery";

  platform::Handle<platform::UILabel> mysteryEggLabel;
  platform::Handle<platform::UILabel> openBankCostLabel;
  platform::Handle<platform::UIButton> openBankButton;
  platform::Handle<platform::GameObject> mysteryEggContainer;
  std::array<platform::Handle<Component_EggBankItem>, QVEggBankManager::MaxEggs> EggList;
  std::array<platform::Handle<platform::GameObject>, QVEggBankManager::MaxEggs> ProgressBarList;
  platform::Handle<Component_NGUI_DrawnObjectIcon> MysteryEggIcon;
  platform::Handle<platform::GameObject> MysteryEggFx;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnEggBankUpdated();
  void OnOpenBank();
  // Charges the gems and lands the bank's chest on the board, saved as one set; without the gems
  // the not-enough-gems flow and no change. The confirmation has replaced the dialog by then.
  static void CompletePurchase();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The HUD button: hidden until the bank holds an egg while the feature is on outside away levels.
class Component_NGUI_EggBankButton final : public platform::Component {
 public:
  Component_NGUI_EggBankButton() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> StatusLabel;
  platform::Handle<platform::GameObject> UnopenedEggsIndicator;
  platform::Handle<platform::GameObject> BounceOffMarker;
  platform::Handle<platform::GameObject> TapToOpenTip;
  float FullStatusShowTime = 3.0f;

  // The HUD's level-ready hook: the button follows the bank from now on, hidden while an away level
  // is played (as inAwayLevel answers; none: never).
  void OnLevelReady(std::function<bool()> inAwayLevel);
  void OnEggBankUpdated();
  void UpdateStatusLabel();
  void OnPressed();
  // A collected egg found the bank full: "Full" and the tap tip for FullStatusShowTime seconds.
  void ShowFullStatus();
  void HideFullStatus();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<bool()> m_inAwayLevel;
};

namespace EggBankScreens {
// What the screens ask of the game: the save of the purchase (the essential files with the current
// level's board and the objects the purchase just made, which join the board's lists only when they
// start), the current level's id and the board the chest goes on. The set read is the game context's
// in use, else the process one (which the game's root adopts).
struct Hooks {
  std::function<void(const std::string& reason, const std::vector<const DrawnObject*>& newObjects)> saveNow;
  std::function<std::string()> currentLevelId;
  // The board the bought chest is placed on [the game's board in play].
  PlayedBoard board;
};
void Install(Hooks hooks);
const Hooks& Current();
// "royal_egg_bank" of a step in the current level, with the item fields of the egg's object (none:
// the empty fields) and its instance id.
void SendEggBankEvent(const std::string& step, const MatchObjectDefinition* definition, std::int64_t instanceId);
// The bank and decision dialogs' templates (names already registered are left as they are).
void RegisterTemplates(platform::Engine& engine);
// The HUD button under the HUD root, hidden; the HUD's level-ready hook calls its OnLevelReady.
platform::GameObject* BuildHudButton(platform::Engine& engine, platform::GameObject& hud);
}  // namespace EggBankScreens

}  // namespace ashvale
