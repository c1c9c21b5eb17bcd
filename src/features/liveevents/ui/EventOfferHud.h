#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "core/EventTimeSpanFormat.h"
#include "core/TermTable.h"
#include "game/hud/HudText.h"
#include "game/hud/HUD_ButtonBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Texture2D;
}

namespace ashvale {

// Where the player is, as the event HUD pieces read it: the game's current level for every answer
// left empty. It sits with the game context (a test holds its own answers with OwnSlot).
struct EventHudPlace {
  std::function<std::optional<std::string>()> levelId;
  std::function<bool()> levelComplete;
  std::function<bool()> inHomeCampArea;
  std::function<bool()> inHomeArea;
  std::function<bool()> inEventArea;
  // The current level's goal chains: completed and total.
  std::function<std::optional<std::pair<std::int32_t, std::int32_t>>()> goals;

  // The place of the context in use, its empty answers filled with the game's.
  static const EventHudPlace& Current();
};

// A HUD timer text ("Ends in 6d 5h") refreshed every second, written into kept strings: its format
// terms are translated once per language, so a refresh needs no new memory.
class HudTimerText {
 public:
  using Translate = std::string (*)(std::string_view term);
  explicit HudTimerText(Translate translate) : m_translate(translate) {}
  // The term's translation with the span's text in place of {0}; empty when a format cannot be used.
  const std::string& Write(std::string_view term, TimeSpan span);

 private:
  Translate m_translate;
  std::string m_language;
  std::optional<EventTimeSpanFormat::Writer> m_writer;
  std::vector<std::pair<std::string, std::string>> m_formats;  // each term with its translation
  std::string m_span;
  std::string m_text;
};

// The live event's side button in the camp and away levels: the event's icon and its timer (the
// offline text while the server's time is unknown away from the camp). Hidden in the playable event
// level, around the event and during a countdown whose teaser picture has not arrived.
class HUD_EventButton final : public HUD_ButtonBase {
 public:
  static constexpr const char* kTemplate = "HUD_EventButton";
  void UpdateState() override;

 private:
  HudTimerText m_timer{&TermTable::Translate};
};

// The countdown badge of a camp event: the time left and the event's countdown picture.
class HUD_EventCountdown final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "HUD_EventCountdown";
  HUD_EventCountdown() : platform::Component(platform::Ticks::None) {}
  // Shown while the player is in a camp event.
  platform::Handle<platform::GameObject> Badge;
  platform::Handle<platform::UILabel> Label;
  platform::Handle<platform::UITexture> Texture;

  void OnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine Refresh();
  std::shared_ptr<platform::Texture2D> _initialTexture;
  platform::RoutineHandle _routine;
  HudTimerText m_timer{&HudText};
};

// The event level's mission bar: completed goals of all, leading to the final mission reward,
// whose dialog it shows once the last goal is complete (the reward given once per event) and, until
// then, each time progress grows unless that dialog was already shown by itself.
class HUD_EventMissionProgressBar final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "HUD_EventMissionProgressBar";
  static constexpr const char* kDefaultIcon = "EventMission_DefaultIcon";
  static constexpr const char* kRewardDialog = "ModalFinalEventMissionReward_UGUI";
  HUD_EventMissionProgressBar() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::UISlider> ProgressBar;
  platform::Handle<platform::UILabel> Label;
  platform::Handle<platform::GameObject> ChestIcon;
  platform::Handle<platform::GameObject> CompleteIcon;
  // The object whose transform receives the icon.
  platform::Handle<platform::GameObject> chestIconParent;
  bool loadedIcon = false;

  void OnClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckLoadIcon();
  platform::Routine Progress();
  int _lastProgress = -1;
  platform::RoutineHandle _routine;
};

// The event offer button: shown while the live event has an offer not bought yet, in the event's
// level or in the camp once the event was started; a tap opens the offer dialog.
class HUD_EventOfferButton final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "HUD_EventOfferButton";
  HUD_EventOfferButton() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::GameObject> Button;
  platform::Handle<platform::UILabel> TimeLabel;

  static bool ShouldAppear();
  void SetActiveState(bool active);
  void OnClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine Refresh();
  void UpdateSprite();
  void UpdateTime();
  std::string _currentSpriteName;
  platform::RoutineHandle _routine;
};

// The templates of the four pieces (each its own toolkit root on the level HUD), the offer dialogs
// and the mission bar's default icon.
void RegisterEventOfferHudTemplates(platform::Engine& engine);

}  // namespace ashvale
