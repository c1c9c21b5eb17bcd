#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CRMRedeemData.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;

// The redeem-item dialog's definition: the gift whose items it lists and grants.
class CRMRedeemModalDefintion final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalCRMRedeemItems";
  explicit CRMRedeemModalDefintion(RedeemGiftData item) : ModalDialogDefinition(kPrefabName), Item(std::move(item)) {}
  RedeemGiftData Item;
};

// The engine-UI gift dialog's definition, the one a gift's redeem queues.
class CRMRedeemModalDefintion_UGUI final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalCRMRedeemItems_UGUI";
  explicit CRMRedeemModalDefintion_UGUI(RedeemGiftData item)
      : ModalDialogDefinition(kPrefabName), Item(std::move(item)) {}
  RedeemGiftData Item;
};

// The gold-pass confirmation.
class CRMRedeemModalGoldPassDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalCRMRedeemGoldPass";
  CRMRedeemModalGoldPassDefinition() : ModalDialogDefinition(kPrefabName) {}
};

// The premium land confirmations, one template per land.
class CRMRedeemModalPremiumLandDefinition final : public ModalDialogDefinition {
 public:
  static const char* PrefabNameOf(int land);
  CRMRedeemModalPremiumLandDefinition(int land, std::string item)
      : ModalDialogDefinition(PrefabNameOf(land)), Land(land), redeemItem(std::move(item)) {}
  int Land;
  std::string redeemItem;
};

// What the redeem dialogs need of the game.
struct CRMRedeemDialogServices {
  // The object definition's shown name; none for an id that names no definition.
  std::function<std::optional<std::string>(const std::string& id)> objectName;
  // The label of a level target (the live event's name for its level, else the banner, else the
  // id); none for an empty target or one that names no level.
  std::function<std::optional<std::string>(const std::string& levelId)> levelLabel;
  // Grants the gift's items (once per showing) and confirms the gift once saved.
  std::function<void(const RedeemGiftData& gift)> grantItems;
  // The dialog of the gift closed (granted or not).
  std::function<void(const std::string& giftId)> itemDialogClosed;
  // "redeem_rewards" with the type and id -> amount.
  std::function<void(const std::string& type, const std::vector<std::pair<std::string, std::int32_t>>&)> report;
};

// The gift item dialog: one row per payload whose id names an object definition ("x<amount>", or
// "x<amount> -> <level>" for a target level); its redeem and close buttons, and any other hiding,
// grant the items exactly once per showing and report them.
class CRMRedeemItemModal final : public NGUI_ModalDialog {
 public:
  static void RegisterTemplate(platform::Engine& engine, std::shared_ptr<const CRMRedeemDialogServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void RedeemItems(bool comesFromHide);
  void OnClick_Redeem() { RedeemItems(false); }

  // The row texts as shown: name and count per row.
  static std::string ItemCountText(const CRMRedeemPayloadData& payload, const std::optional<std::string>& level);

  platform::Handle<platform::GameObject> grid;

 private:
  std::shared_ptr<const CRMRedeemDialogServices> m_services;
  std::shared_ptr<CRMRedeemModalDefintion> _definition;
  bool _isRedeemed = false;
};

// A row of the engine-UI gift dialog: the object's icon, its name and its count.
class CRMRedeemItemModalElement_UGUI final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "ModalCRMRedeem_Item_UGUI";
  CRMRedeemItemModalElement_UGUI() : platform::Component(platform::Ticks::None) {}
  static void RegisterTemplate(platform::Engine& engine);

  void Init(const CRMRedeemPayloadData& payload, const CRMRedeemDialogServices* services);

  platform::Handle<Component_UGUI_DrawnObjectIcon> _itemIcon;
  platform::Handle<platform::TextLabel> _itemName;
  platform::Handle<platform::TextLabel> _itemCount;
};

// The engine-UI gift dialog, the one a gift's redeem opens: a row per payload whose id names an
// object definition, laid out in a grid of three columns; its redeem and close buttons, and any
// other hiding, grant the items exactly once per showing and report them.
class CRMRedeemItemModal_UGUI final : public UGUI_ModalDialog {
 public:
  static constexpr int kColumns = 3;
  static void RegisterTemplate(platform::Engine& engine, std::shared_ptr<const CRMRedeemDialogServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void RedeemItems(bool comesFromHide);
  void OnClick_Redeem() { RedeemItems(false); }

  platform::Handle<platform::GameObject> _grid;

 private:
  std::shared_ptr<const CRMRedeemDialogServices> m_services;
  std::shared_ptr<CRMRedeemModalDefintion_UGUI> _definition;
  bool _isRedeemed = false;
};

// The gold-pass and premium land dialogs: they confirm a grant already made; the button hides the
// dialog and reports "redeemed".
class CRMRedeemConfirmModal final : public NGUI_ModalDialog {
 public:
  static void RegisterTemplates(platform::Engine& engine, std::shared_ptr<const CRMRedeemDialogServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void RedeemItems();

  std::string premiumLandId;

 private:
  std::shared_ptr<const CRMRedeemDialogServices> m_services;
  bool m_goldPass = false;
};

}  // namespace ashvale
