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
class UILabel;
}  // namespace platform

namespace ashvale {

class BoardSite;
class Component_UGUI_DrawnObjectIcon;
class DrawnObject;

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
  // The template of the season's purchase picture; none outside a season.
  std::function<std::optional<std::string>()> purchaseTeaserImage;
  // "redeem_rewards" with the type and id -> amount.
  std::function<void(const std::string& type, const std::vector<std::pair<std::string, std::int32_t>>&)> report;
  // Where the older toolkit's rows make their object icons; none: off any board, with the defaults.
  std::function<BoardSite()> iconSite;
};

// A row of the older toolkit's gift dialog: the object's icon, its name and its count.
class CRMRedeemItemModalElement final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "ModalCRMRedeem_Item";
  // A name longer than this many characters is shown at kLongNameFontSize.
  static constexpr std::size_t kLongNameCharacters = 21;
  static constexpr int kLongNameFontSize = 35;
  CRMRedeemItemModalElement() : platform::Component(platform::Ticks::None) {}
  static void RegisterTemplate(platform::Engine& engine);

  void Init(const CRMRedeemPayloadData& payload, const CRMRedeemDialogServices* services);

  platform::Handle<platform::UILabel> ItemName;
  platform::Handle<platform::UILabel> ItemCount;
  // The icon's container.
  platform::Handle<platform::GameObject> ItemImage;
  platform::Handle<DrawnObject> m_itemDrawnObject;
  platform::Handle<platform::GameObject> itemIcon;
};

// The older toolkit's gift dialog: one row per payload whose id names an object definition ("x<amount>",
// or "x<amount> -> <level>" for a target level), three to a page that the arrows page through; its
// redeem and close buttons, and any other hiding, grant the items exactly once per showing and
// report them.
class CRMRedeemItemModal final : public NGUI_ModalDialog {
 public:
  enum class Direction { Left = 0, Right = 1 };
  static constexpr int kRowsPerPage = 3;
  static constexpr float kPageSeconds = 0.4f;

  CRMRedeemItemModal() : NGUI_ModalDialog(platform::Ticks::Update) {}
  static void RegisterTemplate(platform::Engine& engine, std::shared_ptr<const CRMRedeemDialogServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void RedeemItems(bool comesFromHide);
  void OnClick_Redeem() { RedeemItems(false); }
  void OnClick_Left() { NavigateItem(Direction::Left); }
  void OnClick_Right() { NavigateItem(Direction::Right); }
  // Moves every row a page along; refused while a move runs and past either end.
  void NavigateItem(Direction direction);
  // Every row's icon is drawn only inside the dialog's mask.
  void ActivateMask();
  // Whether a row at that grid x lies in the visible band.
  bool IsInViewport(float x) const { return x > _leftEdgePos && x < _rightEdgePos; }
  void RemoveAllItems();

  // The row texts as shown: name and count per row.
  static std::string ItemCountText(const CRMRedeemPayloadData& payload, const std::optional<std::string>& level);

  struct Elements {
    platform::Handle<platform::GameObject> leftButton, rightButton, redeemButton, closeButton, grid;
  };
  Elements _elements;
  std::vector<platform::Handle<CRMRedeemItemModalElement>> NGUI_MenuItems;
  int PageIndex() const { return _pageIndex; }
  bool IsTweening() const { return _isTweening; }

 protected:
  void Update() override;

 private:
  std::shared_ptr<const CRMRedeemDialogServices> m_services;
  std::shared_ptr<CRMRedeemModalDefintion> _definition;
  bool _isTweening = false;
  int _pageIndex = 0;
  float _leftEdgePos = 0.0f;
  float _rightEdgePos = 0.0f;
  float _cellWidth = 0.0f;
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

// The gold-pass confirmation: it shows the season's purchase picture and confirms a grant already
// made; its button hides it and reports "redeemed".
class CRMRedeemGoldPassModal final : public UGUI_ModalDialog {
 public:
  static void RegisterTemplate(platform::Engine& engine, std::shared_ptr<const CRMRedeemDialogServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void RedeemItems();

  platform::Handle<platform::GameObject> ContainerSeasonPurchaseImage;

 private:
  std::shared_ptr<const CRMRedeemDialogServices> m_services;
};

// The premium land confirmations: the redeemed land's picture; the button hides the dialog and
// reports "redeemed" with the land.
class CRMRedeemPremiumLandModal final : public NGUI_ModalDialog {
 public:
  static void RegisterTemplates(platform::Engine& engine, std::shared_ptr<const CRMRedeemDialogServices> services);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void RedeemItems();

  platform::Handle<platform::GameObject> premiumLand1Icon;
  platform::Handle<platform::GameObject> premiumLand2Icon;
  platform::Handle<platform::GameObject> premiumLand3Icon;
  std::string premiumLandId;

 private:
  std::shared_ptr<const CRMRedeemDialogServices> m_services;
};

}  // namespace ashvale
