// The small event components: the retired competition shells report themselves and do nothing,
// the debug component removes itself, the currency image takes a portrait sprite's aspect, and the
// competition time-out dialog reports the time-out and closes itself within a second once the
// player is no longer in the playable event level.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/AnalyticsRecorder.h"
#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventRetiredComponents.h"
#include "features/liveevents/ui/Component_NGUI_ModalDialogCompetitionTimeout.h"
#include "features/liveevents/ui/Component_RenderEventCurrency.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

// Puts each small component or dialog into an engine of its own, advances it by frames of 1/60 s
// and checks what shows from outside: logged errors, the component's presence, the image's state,
// the shown dialog. The tests share no objects. The event manager, where a test makes one, is
// given no event, and the currency and time-out tests both rest on that.
TEST(SmallEventComponents, TheRetiredCompetitionShellsOnlyReportThatTheyAreDeprecated) {
  platform::Engine engine;
  // Capturing starts before the components are added, so an error logged while adding one counts
  // as well as one logged in the first frame.
  testing_support::LogCapture log;
  platform::GameObject* object = engine.CreateGameObject("Shells");
  object->AddComponent<PuzzleEventMagicButton>();
  object->AddComponent<QVBoostersController>();
  auto* puzzle = object->AddComponent<QVScorePuzzleLevelController>();
  object->AddComponent<Component_Competition_ScoreThreshold>();
  engine.Advance(1.0 / 60.0);
  const auto errors = log.Errors();
  // One error for each of the four components; a component that reported twice would fail here.
  ASSERT_EQ(errors.size(), 4u);
  for (const std::string& error : errors) EXPECT_NE(error.find("Competition events are deprecated!"), std::string::npos);
  EXPECT_FALSE(puzzle->FinishedTheLevel());
  puzzle->PuzzleState = QVScorePuzzleLevelController::PuzzleStateID::GameOver;
  EXPECT_TRUE(puzzle->FinishedTheLevel());
  EXPECT_EQ(QVScorePuzzleLevelController::LifeCostPerPlay, 1);
}

TEST(SmallEventComponents, TheEventEngineDebugRemovesItself) {
  platform::Engine engine;
  platform::GameObject* object = engine.CreateGameObject("Debug");
  object->AddComponent<QVEventEngineDebug>();
  engine.Advance(1.0 / 60.0);
  // Asks the object again instead of keeping the pointer from AddComponent, which would dangle
  // once the component is gone.
  EXPECT_EQ(object->GetComponent<QVEventEngineDebug>(), nullptr);
}

TEST(SmallEventComponents, WithoutAnEventTheCurrencyRenderersLeaveTheirTargetsAlone) {
  OwnEventManager eventManager;
  platform::Engine engine;
  platform::GameObject* object = engine.CreateGameObject("Icon");
  auto* image = object->AddComponent<platform::Image>();
  // Aspect on and a scale of 2 are set beforehand, so a renderer that wrote to its target would
  // show as a change.
  image->SetPreserveAspect(true);
  object->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  object->AddComponent<Component_RenderEventCurrencyImage>()->Renderer = image;
  engine.Advance(1.0 / 60.0);
  EXPECT_TRUE(image->sprite().empty());
  EXPECT_TRUE(image->preserveAspect());
  EXPECT_FLOAT_EQ(object->transform().localScale().y, 2.0f);
}

TEST(SmallEventComponents, TheTimeoutDialogReportsTheTimeoutAndClosesOnceThePlayerIsOutOfTheEventLevel) {
  testing_support::OwnTerms ownTerms;
  OwnEventManager eventManager;
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  platform::LocalizationRuntime::MarkInitialized();
  Component_NGUI_ModalDialogCompetitionTimeout::RegisterTemplate(engine);
  // The recorder is shared by the whole process, so a time-out event left by an earlier test could
  // satisfy the search below.
  AnalyticsRecorder::Clear();
  auto definition = ModalDialogDefinition::Create(Component_NGUI_ModalDialogCompetitionTimeout::kPrefabName);
  definition->SetExternalTapClose(false);
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  ASSERT_NE(testing_support::SettledDialog<Component_NGUI_ModalDialogCompetitionTimeout>(), nullptr);
  // Looks through all events, so others may be recorded too. The name is compared first because
  // at("type") throws on an event without that key.
  bool reported = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    reported |= event.name == "den_event_server_error" && event.data.at("type") == "timeout";
  EXPECT_TRUE(reported);
  EXPECT_TRUE(Component_NGUI_ModalDialogCompetitionTimeout::CheckIfShouldHide()) << "no playable event level";
  // 30 frames are 0.5 s, short of the one-second check; the 60 further down bring it to 1.5 s,
  // past it.
  for (int i = 0; i < 30; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialogName(), Component_NGUI_ModalDialogCompetitionTimeout::kPrefabName)
      << "the check waits for its second";
  for (int i = 0; i < 60; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialogName(), "");
}

}  // namespace
}  // namespace ashvale::liveevents_test
