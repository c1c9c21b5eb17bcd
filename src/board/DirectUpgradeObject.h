#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;
class DirectUpgradeObject;

// What the upgrade confirmation shows: the object now, the object after the upgrade, what the
// upgraded object spawns and how many of it, and the price in gems.
class UpgradeConfirmationDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* k_dialogName = "ModalUpgradeConfirm";

  UpgradeConfirmationDefinition(std::shared_ptr<const MatchObjectDefinition> fromDefinition,
                                std::shared_ptr<const MatchObjectDefinition> toDefinition,
                                std::shared_ptr<const MatchObjectDefinition> bonusItem, int bonusQuantity,
                                int upgradeCost);

  std::shared_ptr<const MatchObjectDefinition> FromDefinition;
  std::shared_ptr<const MatchObjectDefinition> ToDefinition;
  std::shared_ptr<const MatchObjectDefinition> BonusItem;
  int BonusQuantity = 0;
  int UpgradeCost = 0;
};

// The upgrade confirmation: the from, to and bonus descriptions, "{0} x{1}" with the bonus item's
// name and count, the price (affordable or not); its buttons run the definition's actions.
class Component_NGUI_ModalUpgradeConfirm final : public NGUI_ModalDialog {
 public:
  static void RegisterTemplate(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnConfirmClicked();
  void OnCloseClicked();

  const std::string& Text(const char* label) const;
  bool CostAffordable() const { return m_costAffordable; }

 private:
  void SetLabel(const char* label, std::string text);

  std::shared_ptr<UpgradeConfirmationDefinition> m_upgrade;
  bool m_costAffordable = false;
};

// The in-world upgrade button of a temple: follows its target with an offset and shows the price;
// a click asks the temple to upgrade.
class Component_NGUI_DirectUpgrade final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "NGUI_InWorld_DirectUpgrade";
  static constexpr float k_worldScale = 0.006f;

  Component_NGUI_DirectUpgrade() : Component(platform::Ticks::LateUpdate) {}
  static void RegisterTemplate(platform::Engine& engine);

  void SetTarget(const platform::Vector3& offset, platform::GameObject& target);
  void Init(int upgradeCost);
  void OnUpgradeClicked();
  const std::string& CostText() const { return m_costText; }

 protected:
  void LateUpdate() override;

 private:
  platform::Handle<platform::GameObject> _target;
  platform::Vector3 _offset;
  std::string m_costText;
};

// A temple that the player upgrades in place, for gems, into the next object of its chain: a tap
// shows or hides its button, the button opens the confirmation, and 5 s after the confirmation the
// temple is replaced, when the player can still pay (else nothing is charged and the button works
// again).
class DirectUpgradeObject final : public platform::Component {
 public:
  static constexpr float k_upgradeDelaySeconds = 5.0f;

  DirectUpgradeObject() : Component(platform::Ticks::Update) {}

  Component_NGUI_DirectUpgrade* GetDirectUpgradeUI() const { return m_directUpgradeUI.Get(); }
  // The tap: shows the button with the temple's strength as its price, or hides it when shown.
  void ToggleButton(int strength);
  void OnUpgradeClicked();
  // Starts the wait after which `current` becomes `upgraded`.
  void UpgradeTempleAfterDelay(DrawnObject& current, std::shared_ptr<const MatchObjectDefinition> upgraded);
  bool IsTempleUpgrading() const { return _isTempleUpgrading; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HideButton();
  void FinishUpgrade();

  platform::Handle<Component_NGUI_DirectUpgrade> m_directUpgradeUI;
  bool _isTempleUpgrading = false;
  std::optional<float> m_upgradeSecondsLeft;
  platform::Handle<DrawnObject> m_upgradingObject;
  std::shared_ptr<const MatchObjectDefinition> m_upgradeTo;
};

}  // namespace ashvale
