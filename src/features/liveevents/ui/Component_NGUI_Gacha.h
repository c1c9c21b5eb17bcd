#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "features/liveevents/QVEventGacha.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// The event gacha's screen of the older toolkit: for each of the four spin sizes its container, its
// gem price, the event points it holds and two of the items it may give; the chances badge; the
// small price reading "0" while the free spin is due. Each size's button starts that spin; the
// screen leaves the popup queue when a paid spin is confirmed.
class Component_NGUI_Gacha : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalGachaShop";
  static constexpr const char* kCountdownTemplate = "GachaCountdown";
  static constexpr const char* kFreeMarkerTemplate = "GachaFreeMarker";
  static constexpr int kPreviewIcons = 2;

  Component_NGUI_Gacha() : NGUI_ModalDialog(platform::Ticks::Update) {}

  using IconRow = std::vector<platform::Handle<Component_NGUI_DrawnObjectIcon>>;

  // Widgets, set by the template.
  platform::Handle<platform::UILabel> TitlePopup;
  platform::Handle<platform::UILabel> resourceRewardCountLabel_Small;
  platform::Handle<platform::UILabel> resourceRewardCountLabel_Medium;
  platform::Handle<platform::UILabel> resourceRewardCountLabel_Large;
  platform::Handle<platform::UILabel> resourceRewardCountLabel_ExtraLarge;
  platform::Handle<platform::UILabel> costLabel_Small;
  platform::Handle<platform::UILabel> costLabel_Medium;
  platform::Handle<platform::UILabel> costLabel_Large;
  platform::Handle<platform::UILabel> costLabel_ExtraLarge;
  IconRow possibleRewardIcons_Small;
  IconRow possibleRewardIcons_Medium;
  IconRow possibleRewardIcons_Large;
  IconRow possibleRewardIcons_ExtraLarge;
  platform::Handle<Component_NGUI_DrawnObjectIcon> gachaItemIcon_Small;
  platform::Handle<Component_NGUI_DrawnObjectIcon> gachaItemIcon_Medium;
  platform::Handle<Component_NGUI_DrawnObjectIcon> gachaItemIcon_Large;
  platform::Handle<Component_NGUI_DrawnObjectIcon> gachaItemIcon_ExtraLarge;
  platform::Handle<platform::UILabel> ChanceLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Update() override;

  void OnSmallGachaClicked();
  void OnMediumGachaClicked();
  void OnLargeGachaClicked();
  void OnExtraLargeGachaClicked();
  void OnTryCompletePurchase();
  void OnPurchase(bool success);
  void OnCloseClicked();

  std::int32_t SmallGachaCost() const { return smallGachaCost; }

  // The screen's template and those of its two companions.
  static void RegisterTemplates(platform::Engine& engine);

 private:
  void ShowTiers();
  void Spin(QVGachaManager::GachaLevel level);
  static void LeaveQueue(const std::shared_ptr<ModalDialogDefinition>& definition);

  std::int32_t smallGachaCost = 0;
  double _nextUpdateTime = 0.0;
  std::shared_ptr<ModalDialogDefinition> _definition;
};

// The free spin's countdown text, refreshed about once a second.
class Component_NGUI_GachaCountdown : public platform::Component {
 public:
  Component_NGUI_GachaCountdown() : platform::Component(platform::Ticks::Update) {}
  platform::Handle<platform::UILabel> CountdownText;
  void Update() override;

 private:
  double _lastUpdateTime = -1.0;
};

// Shows its container exactly while the free spin is due.
class Component_NGUI_GachaFree : public platform::Component {
 public:
  Component_NGUI_GachaFree() : platform::Component(platform::Ticks::Update) {}
  platform::Handle<platform::GameObject> GachaFreeUIContainer;
  void Update() override;
};

}  // namespace ashvale
