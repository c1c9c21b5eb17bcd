#include <cstdio>
#include <memory>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/DrawnObject.h"
#include "features/social/PictovellReportManager.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"
#include "host/errands/DensScreen.h"
#include "host/errands/LookingSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDump.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "dens";
constexpr const char* kCastle = "DensCastle";
constexpr const char* kNameSave = "UIPanelManager/UI Root/NGUI_Modal/ModalEditCamp(Clone)/SaveButton";
constexpr const char* kNotice = "UIPanelManager/UI Root/NGUI_Modal/ModalDialogGeneric1Button(Clone)/ConfirmButton";
constexpr const char* kTab = errand::kDensTab;
constexpr const char* kClose = errand::kDensClose;
constexpr const char* kMembersTab = "DensUI(Clone)/RootContent/RootPanel/Tabs/TabMembers";
constexpr const char* kSearch = "DensUI(Clone)/Dens-Panel-Search(Clone)/Canvas/RootPanel/MainPanel";
constexpr const char* kDenInfo = "DensUI(Clone)/Dens-Popup-DenInfo(Clone)/Canvas/Window";
constexpr const char* kWelcomeClose = "DensUI(Clone)/Dens-Popup-OnJoin(Clone)/Canvas/Window/CloseButton";
constexpr const char* kErrorClose = "DensUI(Clone)/Dens-Popup-Error(Clone)/Canvas/Window/CloseButton";
// The search panel lists at most this many dens.
constexpr int kListed = 30;

using errand::At;
using errand::Wait;
bool CampNamed() {
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() &&
         QVServices::GetFriendService().HasCampProfileBeenSet();
}

bool InADen() {
  return QVNakamaGroupService::MyGroup() != nullptr;
}

using errand::DensOpen;

std::optional<std::pair<int, int>> CastleCell() {
  const DrawnObject* castle = errand::FindOnBoard(kCastle);
  return castle ? errand::CellOf(*castle) : std::nullopt;
}

// Opens the dens (naming the camp first where the castle asks for it), looks at them, joins the
// first den the search lists whose join the camp can take, and closes them again. Each step looks
// at the screen its touches made; a step whose screen does not come goes on to closing what is open.
class DensErrand final : public CampErrand {
 public:
  // `named`: the camp's profile is set, so the dens open at once.
  explicit DensErrand(bool named) : m_steps(named ? Step::Open : Step::Name, Step::Over, errand::kDensLooks) {}

  std::optional<std::string> NextTouches() override {
    for (;;) {
      switch (m_steps.Now()) {
        case Step::Name: {
          if (std::optional<std::string> drag = DragTowardTheCastle()) return drag;
          const std::optional<std::pair<int, int>> castle = CastleCellToTap();
          if (!castle) return m_steps.Over();
          m_steps.Go(Step::NameForm);
          return errand::TapCell(castle->first, castle->second, 0.0) + Wait(1.0);
        }
        case Step::NameForm:
          if (errand::Shown(kNameSave)) {
            m_steps.Go(Step::NameNotice);
            return errand::Tap(kNameSave, 0.0) + Wait(1.0);
          }
          if (auto wait = m_steps.Look(Step::Over)) return wait;
          break;
        case Step::NameNotice:
          // The confirmation of the saved name (or the notice of a refusal) takes a tap.
          if (errand::Shown(kNotice)) {
            m_named = CampNamed();
            m_steps.Go(Step::Open);
            return errand::Tap(kNotice, 0.0) + Wait(1.5);
          }
          if (auto wait = m_steps.Look(Step::Open)) return wait;
          break;
        case Step::Open:
          if (!CampNamed()) return m_steps.Over();
          if (DensOpen()) {
            m_opened = true;
            m_steps.Go(Step::Look);
            break;
          }
          if (errand::Shown(kTab)) {
            m_steps.Go(Step::Opening);
            return errand::Tap(kTab, 0.0) + Wait(1.0);
          }
          if (std::optional<std::string> drag = DragTowardTheCastle()) return drag;
          if (const std::optional<std::pair<int, int>> castle = CastleCellToTap()) {
            m_steps.Go(Step::Opening);
            return errand::TapCell(castle->first, castle->second, 0.0) + Wait(1.0);
          }
          return m_steps.Over();
        case Step::Opening:
          if (errand::Shown(kClose)) {
            m_opened = true;
            m_steps.Go(Step::Look);
            break;
          }
          if (std::optional<std::string> again = errand::TapTheDensTabAgain(m_steps.Looks())) {
            m_steps.CountLook();
            return again;
          }
          if (auto wait = m_steps.Look(Step::Close)) return wait;
          break;
        case Step::Look:
          if (InADen()) {
            // A member looks at the den's members; the chest panel it opened on is the den chest's.
            m_steps.Go(Step::Close);
            if (errand::Shown(kMembersTab)) return errand::Tap(kMembersTab, 0.0) + Wait(3.0);
            break;
          }
          if (const std::string search = std::string(kSearch) + "/SearchButton"; errand::Shown(search)) {
            m_steps.Go(Step::Results);
            return errand::Tap(search, 0.0) + Wait(2.0);
          }
          if (auto wait = m_steps.Look(Step::Close)) return wait;
          break;
        case Step::Results:
          // No den listed: the search says so in its error popup.
          if (errand::Shown(kErrorClose)) {
            m_steps.Go(Step::Close);
            break;
          }
          if (const std::string item = ListedDen(); !item.empty()) {
            m_steps.Go(Step::DenInfo);
            return errand::Tap(item, 0.0) + Wait(1.5);
          }
          if (auto wait = m_steps.Look(Step::Close)) return wait;
          break;
        case Step::DenInfo:
          // The join button answers only where the camp may join; a covered one is left alone.
          if (const std::string join = std::string(kDenInfo) + "/Join/JoinButton"; errand::Shown(join)) {
            m_steps.Go(Step::Joining);
            return errand::Tap(join, 0.0) + Wait(1.5);
          }
          if (const std::string close = std::string(kDenInfo) + "/CloseButton"; errand::Shown(close)) {
            m_steps.Go(Step::Close);
            return errand::Tap(close, 0.0) + Wait(1.0);
          }
          if (auto wait = m_steps.Look(Step::Close)) return wait;
          break;
        case Step::Joining:
          if (errand::Shown(kWelcomeClose)) {
            if (const auto den = QVNakamaGroupService::MyGroup()) m_joined = den->Name;
            m_steps.Go(Step::Close);
            return errand::Tap(kWelcomeClose, 0.0) + Wait(1.5);
          }
          if (errand::Shown(kErrorClose)) {
            m_steps.Go(Step::Close);
            break;
          }
          if (auto wait = m_steps.Look(Step::Close)) return wait;
          break;
        case Step::Close:
          if (errand::Shown(kErrorClose)) return errand::Tap(kErrorClose, 0.0) + Wait(1.0);
          if (!DensOpen()) return m_steps.Over();
          if (errand::Shown(kClose)) {
            m_steps.Go(Step::Closing);
            return errand::Tap(kClose, 0.0) + Wait(1.0);
          }
          if (auto wait = m_steps.Look(Step::Over)) return wait;
          break;
        case Step::Closing:
          if (!DensOpen()) return m_steps.Over();
          if (auto wait = m_steps.Look(Step::Close)) return wait;
          break;
        case Step::Over:
          // The view, dragged to the castle, goes back where it stood.
          return m_view.Back();
      }
    }
  }

  std::string Outcome() const override {
    std::string told;
    const auto add = [&told](const std::string& part) { told += (told.empty() ? "" : ", ") + part; };
    if (m_named) add("named the camp");
    if (m_opened) add("opened the dens");
    if (!m_joined.empty()) add("joined " + m_joined);
    // An errand given up midway may leave them over the camp: said, so the summary shows it.
    if (DensOpen()) add("left them open");
    return told;
  }

 private:
  enum class Step { Name, NameForm, NameNotice, Open, Opening, Look, Results, DenInfo, Joining, Close, Closing, Over };

  // The first listed den whose members have come (a den whose row shows them may be opened).
  static std::string ListedDen() {
    for (int i = 0; i < kListed; ++i) {
      const std::string item = std::string(kSearch) + "/List/Item_" + std::to_string(i);
      if (errand::Shown(item + "/Members")) return item;
    }
    return {};
  }

  // The castle's cell while a finger's tap there reaches it; none while it is out of the view.
  static std::optional<std::pair<int, int>> CastleCellToTap() {
    const std::optional<std::pair<int, int>> cell = CastleCell();
    return cell && errand::CellReachable(cell->first, cell->second) ? cell : std::nullopt;
  }
  // A drag that brings the castle into the view while no tap reaches it; none once one does, or
  // when nothing brings it nearer.
  std::optional<std::string> DragTowardTheCastle() {
    const std::optional<std::pair<int, int>> cell = CastleCell();
    return cell ? m_view.TowardCell(cell->first, cell->second) : std::nullopt;
  }

  errand::LookingSteps<Step> m_steps;
  errand::ViewMover m_view;
  bool m_named = false;
  bool m_opened = false;
  std::string m_joined;
};

}  // namespace

CampFeatureOffer DensProbe() {
  if (!AshvaleAppConfig::DEN_FEATURE_ENABLED()) return CampFeatureOffer::Skipped(kFeature, "switched off");
  if (!QVDenUtils::IsDensFeatureUnlocked()) {
    const auto& power = QVDenUtils::GetServices().campDragonPower;
    return CampFeatureOffer::Skipped(kFeature, "locked (dragon power " + std::to_string(power ? power() : 0) + " of " +
                                                   std::to_string(QVDenUtils::DensUnlockDragonPower()) + ")");
  }
  PictovellReportManager& moderation = PictovellReportManager::Instance();
  if (moderation.IsBanned() || moderation.ShouldWarnPlayer())
    return CampFeatureOffer::Skipped(kFeature, "a report notice stands before them");
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>())
    return CampFeatureOffer::Skipped(kFeature, "no friend service to name the camp");
  const bool named = CampNamed();
  if (named && !errand::Shown(kTab)) return CampFeatureOffer::Skipped(kFeature, "its tab is not on the screen");
  if (!named && !CastleCell()) return CampFeatureOffer::Skipped(kFeature, "its castle is not on the board");
  const std::string action = !named     ? "name the camp and open the dens"
                             : InADen() ? "open the dens and look at the den"
                                        : "open the dens and join a den";
  return CampFeatureOffer::Errand(kFeature, action, std::make_unique<DensErrand>(named), 120.0);
}

}  // namespace ashvale::host
