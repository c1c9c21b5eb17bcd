#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AVCRMOffer.h"

namespace ashvale {

class Logger;
class SaveData_DrawnObject;

// Decides whether a personalised offer suits this player, whether its dialog may open now, and
// grants a bought offer: currencies, board objects dropped into the camp or sent home in one orb,
// and premium lands.
class CRMOfferManager {
 public:
  static constexpr const char* k_orbLabelTerm = "Script/Offer_OrbLootLabel";
  static constexpr const char* k_dropParticles = "ParticleRoot_ShopBuyImpact";
  static constexpr const char* k_offerDialog = "ModalDialog_CRMOffer";

  // What the grant tells features outside the game layer. Each is empty until its feature fills it:
  // - crmDragonAcquired: a dragon of an offer landed in the camp (the den chest counts its points once).
  struct Hooks {
    std::function<void(const SaveData_DrawnObject& dragon)> crmDragonAcquired;
  };

  // What a bought CRM pack granted, and the offer it was granted for (none without one).
  struct BundleGrant {
    bool granted = false;
    std::shared_ptr<AVCRMOffer> offer;
  };

  static CRMOfferManager& Instance();

  // The pack exists and fits: its objects are all defined, or its premium lands can still be bought.
  bool IsValidOffer(const AVCRMOffer& offer);
  // The offer dialog of that type may open now (where the player is, the HUD, the store's state).
  bool CanShowPopup(const std::string& offerType);
  // Grants the offer's items in list order; true when objects were dropped into the camp or sent
  // home, or when it granted currencies only.
  bool OnPurchaseCRMOffer(const AVCRMOffer& offer);
  // Grants the lands of a premium-land pack.
  void OnPurchasePremiumLandOffer(const std::string& productId);
  void PurchasePL1();
  void PurchasePL2();
  void PurchasePL3();

  // The grant of a bought CRM pack, for the real-money store: a premium-land pack grants its lands;
  // a CRM or baby-dragon pack grants the pending purchase offer of the offer service (else the one
  // last kept), only when that offer's bundle is the pack. The service's purchase count and expiry
  // stay with the caller.
  BundleGrant OnPurchaseCRMBundle(const std::string& bundleId);

  static void InstallHooks(Hooks hooks);
  static const Hooks& CurrentHooks();

 private:
  CRMOfferManager();
  void PurchasePremiumLand(int land);

  Logger& logger;
};

}  // namespace ashvale
