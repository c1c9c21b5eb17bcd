#pragma once

#include <functional>
#include <memory>
#include <string>

#include "features/seasonal_offers/SeasonalOffersExperimentData.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "board/data/SaveData_DrawnObject.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;
class SeasonalOffersManager;

// What the seasonal dialogs ask of the game: the running game's offers (none without a game) and the
// save of the intro's reward orb together with the cleared intro.
struct SeasonalOfferDialogServices {
  std::function<SeasonalOffersManager*()> offers;
  std::function<void(const DrawnObject* orb)> saveWithOrb;
};
void InstallSeasonalOfferDialogServices(SeasonalOfferDialogServices services);

class Component_UGUI_ModalSeasonalOfferIntro_ModalDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kDialogName = "ModalSeasonalOffer_Intro";
  explicit Component_UGUI_ModalSeasonalOfferIntro_ModalDefinition(SaveData_DrawnObject rewardItem)
      : ModalDialogDefinition(kDialogName), RewardItem(std::move(rewardItem)) {}
  SaveData_DrawnObject RewardItem;
};

class Component_UGUI_ModalSeasonalOfferPromo_ModalDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kDialogName = "ModalSeasonalOffer_Promo";
  Component_UGUI_ModalSeasonalOfferPromo_ModalDefinition(SeasonalOffersExperimentData::SeasonalOffer offer,
                                                         std::string splashImagePrefab, std::string headerTextLabel,
                                                         std::string bodyTextLabel)
      : ModalDialogDefinition(kDialogName),
        SplashImagePrefab(std::move(splashImagePrefab)),
        HeaderTextLabel(std::move(headerTextLabel)),
        BodyTextLabel(std::move(bodyTextLabel)),
        m_offer(std::move(offer)) {}
  const SeasonalOffersExperimentData::SeasonalOffer& SeasonalOffer() const { return m_offer; }
  std::string SplashImagePrefab;
  std::string HeaderTextLabel;
  std::string BodyTextLabel;

 private:
  SeasonalOffersExperimentData::SeasonalOffer m_offer;
};

// The season's intro: its picture and texts, and a claim button that drops the free item in a loot
// orb on the board.
class Component_UGUI_ModalSeasonalOffer_Intro final : public UGUI_ModalDialog {
 public:
  using Definition_t = Component_UGUI_ModalSeasonalOfferIntro_ModalDefinition;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  void OnRewardAccepted();

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::Image> IntroImage;
  platform::Handle<platform::TextLabel> HeaderText;
  platform::Handle<platform::TextLabel> BodyText;

 private:
  std::shared_ptr<Definition_t> _definition;
};

// The promo of the offer that ends soonest: its picture, texts and a live countdown, and a button
// that takes the player to the shop (or to the camp first).
class Component_UGUI_ModalSeasonalOffer_Promo final : public UGUI_ModalDialog {
 public:
  using Definition_t = Component_UGUI_ModalSeasonalOfferPromo_ModalDefinition;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void SetButtonText();
  void RefreshTimer();
  void OnGoClicked();
  void OnCloseClicked();

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::Image> SplashImageContainer;
  platform::Handle<platform::TextLabel> HeaderTextLabel;
  platform::Handle<platform::TextLabel> BodyTextLabel;
  platform::Handle<platform::TextLabel> TimerText;
  platform::Handle<platform::TextLabel> CTAButtonLabel;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine DoUpdateTimer();

  platform::RoutineHandle m_timerRoutine;
  std::shared_ptr<Definition_t> _definition;
};

}  // namespace ashvale
