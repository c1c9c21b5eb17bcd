// The host's part of the UI in play: where a touch script's tap on a UI path lands and what it logs
// for a path that names nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"

namespace {

TEST(HostTouchScript, AUIPathNamesWhereATapLandsAndAPathThatNamesNothingIsLogged) {
  testing_support::LogCapture log;
  platform::Engine engine;
  platform::GameObject* canvas = engine.CreateGameObject("Dialog");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  platform::GameObject* ok = engine.CreateGameObject("OK", &canvas->transform());
  auto* rect = ok->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({100, -200});
  ok->AddComponent<platform::Image>();

  const std::optional<platform::Vector2> centre = ashvale::host::ScreenPointOfUIPath(engine, "Dialog/OK");
  ASSERT_TRUE(centre);
  EXPECT_EQ(*centre, (platform::Vector2{640, 760}));
  EXPECT_TRUE(log.Messages(platform::LogType::Warning).empty());

  ok->SetActive(false);
  EXPECT_FALSE(ashvale::host::ScreenPointOfUIPath(engine, "Dialog/OK"));
  EXPECT_FALSE(ashvale::host::ScreenPointOfUIPath(engine, "Dialog/Nope"));
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            (std::vector<std::string>{"Host: touch script: no UI object Dialog/OK",
                                      "Host: touch script: no UI object Dialog/Nope"}));
}

}  // namespace
