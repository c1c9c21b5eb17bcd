#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BundleData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_UGUI_DrawnObjectIcon;

// The timed bundle dialog of a bundle, older toolkit and engine UI.
class ModalTimedBundleDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_TimedBundle";
  explicit ModalTimedBundleDefinition(BundleData bundle)
      : ModalDialogDefinition(kPrefabName), bundleData(std::move(bundle)) {}
  BundleData bundleData;
};

class ModalTimedBundleDefinition_UGUI final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_TimedBundle_UGUI";
  explicit ModalTimedBundleDefinition_UGUI(BundleData bundle)
      : ModalDialogDefinition(kPrefabName), bundleData(std::move(bundle)) {}
  BundleData bundleData;
};

// What both forms of the dialog do with their own widgets: the item layout with one name and icon
// per distinct object (" x" and the count above one), the price in gems or the store pack's price,
// the countdown of the bundle's timer, and the purchase.
template <class Base, class Label, class Icon, class Definition>
class TimedBundleDialog : public Base {
 public:
  platform::Handle<platform::GameObject> GenericOfferContainer;
  platform::Handle<platform::GameObject> CustomOfferContainer;
  std::vector<platform::Handle<Icon>> drawnObjectIcons;
  platform::Handle<Icon> m_drawnCurrencyIcon;
  std::vector<platform::Handle<Label>> names;
  platform::Handle<Label> extraDescription;
  platform::Handle<Label> timerLabel;
  platform::Handle<Label> timer;
  platform::Handle<Label> buttonLabel;
  platform::Handle<Label> timerLabelCustom;
  platform::Handle<Label> buttonLabelCustom;
  platform::Handle<Icon> m_drawnCurrencyIcon_Custom;
  platform::Handle<Label> Discount;

  const std::optional<BundleData>& Bundle() const { return _bundleData; }
  bool IsGenericOffer() const { return _isGenericOffer; }

 protected:
  TimedBundleDialog() : Base(platform::Ticks::Update) {}
  void Awake() override;
  void Update() override;
  void Fill(const std::shared_ptr<ModalDialogDefinition>& definition, const char* logTag);
  void Purchase(const char* logTag);
  virtual void ShowIcon(Icon& icon, const std::string& prefab) = 0;

  std::optional<BundleData> _bundleData;
  bool _isGenericOffer = false;
  bool _hidePending = false;
};

class Modal_TimedBundle final
    : public TimedBundleDialog<NGUI_ModalDialog, platform::UILabel, Component_NGUI_DrawnObjectIcon,
                               ModalTimedBundleDefinition> {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnPurchase();

 protected:
  void ShowIcon(Component_NGUI_DrawnObjectIcon& icon, const std::string& prefab) override;
};

class Modal_TimedBundle_UGUI final
    : public TimedBundleDialog<UGUI_ModalDialog, platform::TextLabel, Component_UGUI_DrawnObjectIcon,
                               ModalTimedBundleDefinition_UGUI> {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnPurchase();

 protected:
  void ShowIcon(Component_UGUI_DrawnObjectIcon& icon, const std::string& prefab) override;
};

// The dialogs' templates: a list of four items, the countdown and the purchase button.
class TimedBundleDialogs {
 public:
  static constexpr int k_itemSlots = 4;
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
