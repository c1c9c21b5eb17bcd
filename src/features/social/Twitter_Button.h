#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// The button that opens the social network's search page for the game's hashtag. It hides its
// container when it starts, so it stays hidden unless something shows the container again. The
// search address and the hashtag are build settings ("/links/twitterSearchUrl",
// "/links/twitterHashtag").
class Twitter_Button final : public Singleton<Twitter_Button> {
 public:
  static constexpr const char* kSearchUrlSetting = "/links/twitterSearchUrl";
  static constexpr const char* kHashtagSetting = "/links/twitterHashtag";

  Twitter_Button() : Singleton<Twitter_Button>(platform::Ticks::None) {}

  void Start() override;
  // The button's handler: the UI event, then the confirmation dialog.
  void Event_Pressed();
  // Opens the search page, when both settings are there.
  void Twitter_Confirmed();

  // The scene object holding the button.
  platform::Handle<platform::GameObject> ButtonContainerObj;
};

}  // namespace ashvale
