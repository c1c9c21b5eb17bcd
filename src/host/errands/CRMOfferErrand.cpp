#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "game/crm/Modal_CRMOffer.h"
#include "host/errands/CampFeatures.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "CRM offer";
constexpr const char* kButton = "InLevel_UI/CRMOfferButton";
constexpr const char* kMenuFirstRow =
    "InLevel_UI/CRMOfferMenu/CRMOffer_Menu/Grid/NGUI_CRM_Shop_Menu_Scroll_Item(Clone)/Button";
constexpr const char* kDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)";
const std::string kClose = std::string(kDialog) + "/CloseButton";
const std::string kOneTimeClose = std::string(kDialog) + "/OneTimeClosePopup/CloseButton";
// Long enough to read the offer's name, price and items before closing it.
constexpr double kReadSeconds = 4.0;

ICRMOfferManagementService* OfferService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ICRMOfferManagementService>() ? &locator.GetService<ICRMOfferManagementService>() : nullptr;
}

// The offer on the dialog now; empty when no offer dialog is up.
std::string OfferOnScreen() {
  const std::shared_ptr<const AVCRMOffer>& offer = Modal_CRMOffer::ActiveCRMOffer();
  return offer ? offer->Id : std::string();
}

bool OneTimeOfferOnScreen() {
  const std::shared_ptr<const AVCRMOffer>& offer = Modal_CRMOffer::ActiveCRMOffer();
  return offer && offer->IsOneTime;
}

// Opens the offer from the HUD's offer button (through the offer menu's first row when more than
// one offer runs), reads it for a few seconds and closes it; a one-time offer's close asks once
// more, and that question's close button is the way out. The buy button is never touched.
class ReadTheOfferErrand final : public CampErrand {
 public:
  explicit ReadTheOfferErrand(bool throughTheMenu) : m_throughTheMenu(throughTheMenu) {}

  std::optional<std::string> NextTouches() override {
    switch (m_stage) {
      case Stage::Open:
        // With more than one offer the button opens the offer menu, whose first row opens its offer.
        m_stage = m_throughTheMenu ? Stage::Menu : Stage::Read;
        return errand::Tap(kButton, 0.0) + AwaitAt(m_throughTheMenu ? kMenuFirstRow : kClose, 0.2);
      case Stage::Menu:
        // The menu fades in before its rows answer.
        m_stage = Stage::Read;
        return errand::Tap(kMenuFirstRow, 1.0) + AwaitAt(kClose, 1.2);
      case Stage::Read:
        m_read = OfferOnScreen();
        if (m_read.empty()) return std::nullopt;
        m_oneTime = OneTimeOfferOnScreen();
        m_stage = Stage::Confirm;
        return errand::Tap(kClose, kReadSeconds);
      case Stage::Confirm:
        m_stage = Stage::Done;
        if (!m_oneTime) return std::nullopt;
        return errand::AwaitAndTap(kOneTimeClose, 0.0);
      case Stage::Done:
        return std::nullopt;
    }
    return std::nullopt;
  }

  std::string Outcome() const override {
    if (m_read.empty()) return {};
    // Closing it may bring the next offer not yet shown: the one read is gone from the screen.
    if (OfferOnScreen() == m_read) return "read the offer " + m_read + " (its dialog stayed up)";
    return "read the offer " + m_read + " and closed it";
  }

 private:
  enum class Stage { Open, Menu, Read, Confirm, Done };

  // A touch-script line that holds the piece, from `at` s, until the UI object at the path is there.
  static std::string AwaitAt(std::string_view path, double at) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", at);
    return std::string(time) + " await " + std::string(path) + "\n";
  }

  Stage m_stage = Stage::Open;
  bool m_throughTheMenu = false;
  std::string m_read;
  bool m_oneTime = false;
};

}  // namespace

CampFeatureOffer CRMOfferProbe() {
  ICRMOfferManagementService* service = OfferService();
  if (!service) return CampFeatureOffer::Skipped(kFeature, "no offer service");
  const std::vector<ICRMOfferManagementService::Offer> offers = service->GetOffers();
  if (offers.empty() || !offers.front()) return CampFeatureOffer::Skipped(kFeature, "no offer running");
  if (!errand::Shown(kButton)) return CampFeatureOffer::Skipped(kFeature, "its button is not on the screen");
  // The offer whose purchase is under way is not opened again.
  const ICRMOfferManagementService::Offer pending = service->GetPendingPurchaseOffer();
  if (pending && pending->Id == offers.front()->Id)
    return CampFeatureOffer::Skipped(kFeature, "its purchase is under way");
  return CampFeatureOffer::Errand(kFeature, "read the offer " + offers.front()->Id,
                                  std::make_unique<ReadTheOfferErrand>(offers.size() > 1), 30.0);
}

}  // namespace ashvale::host
