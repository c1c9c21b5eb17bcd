#pragma once

#include <functional>
#include <string>

#include "game/GameRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The HUD's currency buttons of the older toolkit: each sends its UI event and stacks its dialog.
class HUD_CurrencyButton : public platform::Component {
 public:
  virtual void Event_ButtonPressed();

 protected:
  HUD_CurrencyButton(const char* eventType, const char* dialog)
      : platform::Component(platform::Ticks::None), m_eventType(eventType), m_dialog(dialog) {}
  virtual std::string DialogToOpen() const { return m_dialog; }

 private:
  const char* m_eventType;
  const char* m_dialog;
};

class Component_NGUI_Button_Coins final : public HUD_CurrencyButton {
 public:
  static constexpr const char* kDialog = "ModalCoins_UGUI";
  Component_NGUI_Button_Coins() : HUD_CurrencyButton("Coins", kDialog) {}
};

class Component_NGUI_Button_Stones final : public HUD_CurrencyButton {
 public:
  static constexpr const char* kDialog = "ModalStone_UGUI";
  Component_NGUI_Button_Stones() : HUD_CurrencyButton("Stones", kDialog) {}
};

class Component_NGUI_Button_Energy final : public HUD_CurrencyButton {
 public:
  static constexpr const char* kDialog = "ModalEnergy_UGUI";
  Component_NGUI_Button_Energy() : HUD_CurrencyButton("Chalice", kDialog) {}
};

class Component_NGUI_Button_Dust final : public HUD_CurrencyButton {
 public:
  static constexpr const char* kDialog = "ModalDust_UGUI";
  Component_NGUI_Button_Dust() : HUD_CurrencyButton("dust_amount_gauge", kDialog) {}
};

// The mood points open the camp-connection rewards while they are active, else the mood points.
class Component_NGUI_Button_MoodPoints final : public HUD_CurrencyButton {
 public:
  static constexpr const char* kDialog = "ModalMoodPoint";
  static constexpr const char* kCampConnectionDialog = "ModalDialog_CampConnectionRewards_UGUI";
  // The dragon house's camp-connection rewards are active. Unset: no.
  static inline std::function<bool()> CampConnectionRewardsActive;
  // The camp-connection rewards claimed so far. Unset: 0.
  static inline std::function<int()> CampConnectionRewardsClaimed;
  Component_NGUI_Button_MoodPoints() : HUD_CurrencyButton("mood_point_gauge", kDialog) {}
  // Also reports the camp-reward funnel's "open" step.
  void Event_ButtonPressed() override;

 protected:
  std::string DialogToOpen() const override;
};

// The camp's dragon pause: shown (with the application switch on) once the player owns 6 dragons;
// a press stops the camp dragons' own actions or lets them act again.
class Component_NGUI_Button_DragonPause final : public platform::Component {
 public:
  static constexpr int DragonCountThreshold = 6;

  Component_NGUI_Button_DragonPause() : platform::Component(platform::Ticks::None) {}

  GameRootLink Root;
  platform::Handle<platform::GameObject> Button;
  platform::Handle<platform::GameObject> PausedObject;
  platform::Handle<platform::GameObject> UnpausedObject;
  // The dragons the player owns. Unset: the root's owned dragons (0 without a record).
  std::function<int()> ownedDragonCount;

  void UpdateState();
  void ClickHandler();

 protected:
  void Start() override;

 private:
  static bool Enabled();
  static void PauseDragons();
};

}  // namespace ashvale
