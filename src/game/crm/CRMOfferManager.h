#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "save/facade/SaveSet.h"

#include "app/AVCRMOffer.h"
#include "game/PlayedBoard.h"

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

  // What the grant tells features outside the game layer (the set of the game context in use, else
  // the process one, which the game's root adopts). Each is empty until its feature fills it:
  // - crmDragonAcquired: a dragon of an offer landed in the camp (the den chest counts its points once).
  struct Hooks {
    std::function<void(const SaveData_DrawnObject& dragon)> crmDragonAcquired;
  };

  // What a bought CRM pack granted, and the offer it was granted for (none without one).
  struct BundleGrant {
    bool granted = false;
    std::shared_ptr<AVCRMOffer> offer;
  };

  // While one is open, the grants keep their save set here instead of writing it: the caller adds
  // what belongs with the grant (the charge, the offer's record) and writes the set once.
  class GrantSaveHold {
   public:
    GrantSaveHold();
    ~GrantSaveHold();
    GrantSaveHold(const GrantSaveHold&) = delete;
    GrantSaveHold& operator=(const GrantSaveHold&) = delete;
    // The kept set, none when no grant saved; the hold stays open until destroyed.
    std::optional<SaveSet> Take();

   private:
    friend class CRMOfferManager;
    std::optional<SaveSet> m_set;
    GrantSaveHold* m_outer = nullptr;
  };

  static CRMOfferManager& Instance();

  // The board a grant off the camp makes its objects with (the game's board in play until the game
  // root binds its own).
  void UseBoard(PlayedBoard board) { m_board = std::move(board); }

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
  // Whether the offer dialog holds an offer (or sent the player to the gem shop for one), which
  // keeps further offers of the gated types from opening; installed with the dialog.
  static void SetOfferDialogShowing(std::function<bool()> showing);
  static const Hooks& CurrentHooks();

 private:
  CRMOfferManager();
  void PurchasePremiumLand(int land);

  Logger& logger;
  PlayedBoard m_board;
};

}  // namespace ashvale
