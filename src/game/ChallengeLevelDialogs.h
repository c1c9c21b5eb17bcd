#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Timer.h"
#include "game/GameRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Level;
class StateSwitch;

// The dialogs around a challenge level: the intro, the three-second countdown, the exit choice and
// the extra-time offer. They read the level being played through the game root installed here.
// Main thread only.
class ChallengeLevelDialogs {
 public:
  // The root whose current level the dialogs describe.
  static void Install(const GameRootLink& root);
  static Level* CurrentLevel();
  // Registers the templates of the intro, countdown, exit and buy-time dialogs.
  static void RegisterTemplates(platform::Engine& engine);

  // The newer shop is the one the shop opens. Unset: the tabbed shop is.
  static void SetNewShopEnabled(std::function<bool()> enabled);
  static bool NewShopEnabled();

  // The price shown struck through while the extra time is free.
  static constexpr int k_firstPaidTimeBoostCost = 50;
  // The extra-time text of a number of whole seconds.
  static std::string TimeAddedText(int seconds);
  // The price text: the cost, or the first paid price struck through while it is free.
  static std::string GemCostText(int cost);
};

// The intro: the target object and its count, and the time limit. Its close action (the countdown)
// runs once, however the dialog closes.
class Component_NGUI_ModalChallengeIntro final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalChallengeIntro";
  static constexpr const char* kStartButton = "StartButton";

  platform::Handle<platform::UILabel> Title;
  platform::Handle<platform::UILabel> Make;
  platform::Handle<platform::UILabel> TimeLimit;
  platform::Handle<platform::UILabel> ItemTargetCount;
  platform::Handle<Component_NGUI_DrawnObjectIcon> ItemTarget;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void NotifyClose();

 private:
  std::shared_ptr<ModalDialogDefinition> _definition;
  bool m_closeSent = false;
};

// The countdown: 3!, 2!, 1!, then the go text as it closes, one step per second of frame time.
class Component_NGUI_ModalChallengeCountdown final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalChallengeCountdown";

  Component_NGUI_ModalChallengeCountdown() : NGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> CountdownText;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void UpdateCountdownText();
  int Count() const { return _count; }

 protected:
  void Update() override;

 private:
  Timer _timer{1.0f};
  int _count = 3;
  bool m_closeSent = false;
};

// The exit choice of a challenge level: the shop, more time, or leaving; every button hides the
// dialog first.
class Modal_ChallengeExit final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kShopButton = "ShopButton";
  static constexpr const char* kBuyTimeButton = "BuyTimeButton";
  static constexpr const char* kExitButton = "ExitButton";
  static constexpr const char* kCancelButton = "CancelButton";

  void OnShopClicked();
  void OnBuyTimeClicked();
  void OnExitAnywayClicked();
  void OnCancelClicked();

 private:
  void HideThen(const std::function<void()>& action);
};

// The tip that points at the shop when a challenge's time runs low: its button (and the back
// button) closes it and opens the shop.
class Modal_ChallengeShopTutorial final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalChallengeLevelsShopTutorial";
  static constexpr const char* kShopButton = "ShopButton";

  platform::Handle<StateSwitch> ShopIconSwitch;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnShopTutorialButtonPressed();
};

// The extra-time offer: the seconds it adds and its price (the first one free, shown with the
// first paid price struck through).
class Component_UGUI_ModalBuyTime final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalBuyTime";
  static constexpr const char* kConfirmButton = "ConfirmButton";
  static constexpr const char* kCancelButton = "CancelButton";

  platform::Handle<platform::TextLabel> TimeAddedLabel;
  platform::Handle<platform::TextLabel> GemCostLabel;
  platform::Handle<platform::GameObject> SpecialFreeBadge;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  // The controller's purchase, then the dialog hides.
  void OnConfirm();
  // The controller's cancel (which resets the level when time is up), then the dialog hides.
  void OnCancel();

 private:
  std::shared_ptr<ModalDialogDefinition> _definition;
  bool m_answered = false;
};

}  // namespace ashvale
