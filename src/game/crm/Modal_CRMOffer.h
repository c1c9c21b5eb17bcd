#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AVCRMOffer.h"
#include "core/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// What both generations of the personalised offer dialog do with their own widgets: the offer's
// name, price, discount, description, countdown or one-time text, its picture or the grid of its
// items; Buy for gems or real money, the one-time close confirmation, and the clean-up on hide that
// asks the offer service for the next offer. Class-wide state is per generation.
template <class Base, class Label, class Picture>
class CRMOfferDialog : public Base {
 public:
  static constexpr const char* kOneTimeTerm = "Script/CRM_Offer_One_Time";
  static constexpr const char* kScreen = "CRMOfferPopup";

  platform::Handle<Label> packNameLabel;
  platform::Handle<Label> remainingTimeLabel;
  platform::Handle<Label> buyLabel;
  platform::Handle<Label> savingsLabel;
  platform::Handle<platform::GameObject> savingsContainer;
  platform::Handle<Label> descriptionLabel;
  platform::Handle<Picture> offerImage;
  platform::Handle<platform::GameObject> offerGrid;
  platform::Handle<platform::GameObject> gemIcon;
  platform::Handle<platform::GameObject> modal;
  std::vector<platform::Handle<platform::GameObject>> offeredItemObjects;

  // The offer on screen (none once hidden), and whether a failed gem purchase sent the player to
  // the gem shop since the last initialisation of this generation.
  static const std::shared_ptr<const AVCRMOffer>& ActiveCRMOffer() { return activeCRMOffer; }
  static bool IsOnShop() { return isOnShop; }
  static bool IsShowingOffer() { return isOnShop || activeCRMOffer != nullptr; }
  // "-" and the whole percent of the savings, rounded down ("-25%" for 0.255).
  static std::string SavingsText(float savings);

  void OnClickBuyButton();
  void OnClickCloseButton();
  void OneTimeClosePopup_OnCloseButton();
  void OneTimeClosePopup_OnCancelButton();
  void OneTimeClosePopup_Show();
  void OneTimeClosePopup_Hide();
  void Hide() override;

 protected:
  CRMOfferDialog() : Base(platform::Ticks::None) {}
  void Fill(const std::shared_ptr<ModalDialogDefinition>& definition);
  void OnDestroy() override;
  virtual void ClearPicture() = 0;
  virtual void ShowPicture(std::shared_ptr<platform::Texture2D> texture) = 0;
  // One item row under the grid, filled; none when the row cannot be made.
  virtual platform::GameObject* AddItemRow(platform::GameObject& grid, const std::string& itemId, std::int32_t count) = 0;

  static inline std::shared_ptr<const AVCRMOffer> activeCRMOffer;
  static inline bool isOnShop = false;

 private:
  void OnCRMOfferUpdated(const std::string& eventType, const EventDispatcher::Payload& payload);
  void OnCRMOfferEnded(const std::string& eventType, const EventDispatcher::Payload& payload);
  void AddListeners();
  void RemoveListeners();
  void DestroyRows();
  void BuyWithGems(const AVCRMOffer& offer);
  bool BuyWithMoney(const AVCRMOffer& offer);

  bool m_listening = false;
  // The clean-up of this showing has run: a later Hide (the queue's and the service's both follow a
  // purchase) only hides, so one next offer follows.
  bool m_cleanedUp = true;
  // Answers to the picture request of an earlier showing are dropped.
  std::shared_ptr<int> m_pictureToken;
};

class Modal_CRMOffer final : public CRMOfferDialog<NGUI_ModalDialog, platform::UILabel, platform::UITexture> {
 public:
  bool isFromShop = false;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

 protected:
  void ClearPicture() override;
  void ShowPicture(std::shared_ptr<platform::Texture2D> texture) override;
  platform::GameObject* AddItemRow(platform::GameObject& grid, const std::string& itemId, std::int32_t count) override;
};

class Modal_CRMOffer_UGUI final : public CRMOfferDialog<UGUI_ModalDialog, platform::TextLabel, platform::RawImage> {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

 protected:
  void ClearPicture() override;
  void ShowPicture(std::shared_ptr<platform::Texture2D> texture) override;
  platform::GameObject* AddItemRow(platform::GameObject& grid, const std::string& itemId, std::int32_t count) override;
};

// The dialog's templates: "ModalDialog_CRMOffer" (older toolkit), its engine-UI twin and the item row.
class CRMOfferDialogs {
 public:
  static constexpr const char* kTemplate_UGUI = "ModalDialog_CRMOffer_UGUI";
  // A gem purchase between its grant and charge and the save set's hand-over, and after it.
  static constexpr const char* k_gemPurchaseGrantedKillPoint = "crm_offer_gems_granted";
  static constexpr const char* k_gemPurchaseSavedKillPoint = "crm_offer_gems_saved";
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
