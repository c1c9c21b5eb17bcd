#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;

// The in-world widget above the daily quest's ship (older toolkit): the requested object's icon or a
// check mark, "collected/requested" with a fill, and the give button with the number of objects it
// would hand over. The cloud isle beacon reuses it for its rewards (collect state).
class Component_NGUI_DailyQuest_Progress final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "NGUI_InWorld_DailyQuest_Progress";

  // What the widget asks of the quest: whether it is completed, the objects the give button would
  // hand over, the hand-over itself, the localised text of a term, and the sound of the button.
  struct Services {
    std::function<bool()> questCompleted;
    std::function<std::int32_t()> giveCount;
    std::function<void()> giveNow;
    std::function<std::string(const std::string& term)> localise;
    std::function<void(const std::string& sound)> playSound;
    std::function<DrawnObject*(const std::string& templateName, platform::GameObject& container)> createIcon;
  };

  Component_NGUI_DailyQuest_Progress() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> giveNowButton;
  platform::Handle<platform::UILabel> progressLabel;
  platform::Handle<platform::UISprite> progressSprite;
  platform::Handle<platform::GameObject> itemIcon;
  platform::Handle<platform::GameObject> doneCheckmark;
  platform::Handle<platform::UILabel> pipCount;
  std::int32_t initialProgressFillWidth = 200;
  platform::Handle<DrawnObject> requestedItemIcon;

  void SetItemIcon(const std::string& itemId);
  void ShowCheckmarkIcon();
  void SetProgress(std::int32_t current, std::int32_t requested);
  void ToggleGiveButton(bool isShown);
  void OnClickGiveNow();
  void ShowCompletedState();
  void ShowCollectState();

  // The services of every widget of the game context in use (ContextSlot); set by the daily quest
  // when it is installed.
  static void InstallServices(Services services);
  static const Services& InstalledServices();
  static void RegisterTemplate(platform::Engine& engine);

 private:
  std::string Text(const std::string& term) const;
};

}  // namespace ashvale
