/*
 * Runs the popup manager on an engine with small dialog templates and checks which dialogs are
 * open, which wait in the queue, and what the popup counter and full-screen mode make of them. A
 * definition names a template, Show opens it or queues it, and a queued dialog gets its turn when
 * the engine advances a frame, so the tests step a frame between closing one dialog and expecting
 * the next. The counter and the full-screen controller are static state shared between tests and
 * have to be reset around them. A separate test covers the progress bar's clamping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/ProgressBar.h"
#include "support/LogCapture.h"
#include "ui/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/ModalSimpleDialog.h"
#include "ui/PopupFactory.h"
#include "ui/PopupManager.h"
#include "ui/UGUI_ModalDialog.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// A dialog that only counts itself open.
class PlainDialog final : public UGUI_ModalDialog {};

class UiStandInTest : public testing::Test {
 protected:
  void SetUp() override {
    // The counter is static, so a count left by another test would otherwise shift the numbers
    // expected here.
    ModalDialogCounter::Reset();
    m_engine = std::make_unique<platform::Engine>();
    // The three templates build the same dialog, so the tests tell them apart by the definition's
    // PrefabName alone.
    for (const char* name : {"DialogA", "DialogB", "DialogC"})
      m_engine->RegisterTemplate(name, [](platform::GameObject& root) { root.AddComponent<PlainDialog>(); });
    // Builds an object with no dialog on it, for the test of refused templates.
    m_engine->RegisterTemplate("NotADialog", [](platform::GameObject&) {});
  }
  void TearDown() override {
    // The engine goes before the counter is reset, so whatever its teardown does to the count is
    // wiped as well.
    m_engine.reset();
    ModalDialogCounter::Reset();
  }

  // A new definition per call, so a flag changed on one dialog does not reach another of the same
  // template.
  static std::shared_ptr<ModalDialogDefinition> Definition(const char* name) {
    return std::make_shared<ModalDialogDefinition>(name);
  }
  // The template names of the open dialogs, bottom first.
  static std::vector<std::string> Open() {
    std::vector<std::string> names;
    // The cast below is not checked, so every open dialog has to derive from UGUI_ModalDialog.
    for (IModalDialog* dialog : PopupManager::Instance()->OpenDialogs())
      names.push_back(dynamic_cast<UGUI_ModalDialog*>(dialog)->Definition()->PrefabName);
    return names;
  }
  // The list runs bottom first, so its last entry is the top dialog. At least one dialog must be
  // open.
  void CloseTop() { PopupManager::Instance()->OpenDialogs().back()->Close(); }
  void Frame() { m_engine->Advance(1.0 / 60.0); }

  std::unique_ptr<platform::Engine> m_engine;
};

TEST(ProgressBarTest, ClampsItsFillToTheBarAndReadsANonNumberAsEmpty) {
  platform::Engine engine;
  auto* bar = engine.CreateGameObject("Bar")->AddComponent<platform::ProgressBar>();
  // A NaN compares false with both bounds, so a clamp made of plain comparisons would let it
  // through. It therefore has a row of its own and must come out as 0.
  const struct {
    float in;
    float out;
  } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    bar->SetValue(c.in);
    EXPECT_EQ(bar->value(), c.out);
  }
}

TEST_F(UiStandInTest, EnqueuedDialogsOpenOneAtATimeAndTheCounterFollowsThem) {
  // With nothing open, ENQUEUE opens DialogA at once, without waiting for a frame. DialogB finds
  // it open and has to wait.
  PopupManager::Show(Definition("DialogA"), PopupAdditionMode::ENQUEUE);
  PopupManager::Show(Definition("DialogB"), PopupAdditionMode::ENQUEUE);
  EXPECT_EQ(Open(), (std::vector<std::string>{"DialogA"}));
  EXPECT_EQ(PopupManager::Instance()->QueuedCount(), 1u);
  EXPECT_EQ(ModalDialogCounter::Count(), 1);

  CloseTop();
  EXPECT_EQ(PopupManager::Instance()->QueuedCount(), 1u);  // opened by the next frame's poll
  Frame();
  EXPECT_EQ(Open(), (std::vector<std::string>{"DialogB"}));
  EXPECT_EQ(PopupManager::Instance()->QueuedCount(), 0u);
  // Still 1 and not 2: DialogA left the counter when it closed, and a queued dialog does not count
  // until it opens.
  EXPECT_EQ(ModalDialogCounter::Count(), 1);

  CloseTop();
  Frame();
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
}

TEST_F(UiStandInTest, AFullScreenDialogHoldsFullScreenModeWhileItIsOpen) {
  // The fixture resets just the counter, so this test clears the controller at both its ends.
  FullscreenController::Reset();
  auto windowed = Definition("DialogA");
  // A definition is full screen unless told otherwise, as DialogB shows below by switching the
  // mode on with its flag untouched.
  windowed->IsFullScreen = false;
  PopupManager::Show(windowed, PopupAdditionMode::ENQUEUE);
  EXPECT_FALSE(FullscreenController::IsFullscreenEnabled());
  PopupManager::Show(Definition("DialogB"), PopupAdditionMode::STACK);
  EXPECT_TRUE(FullscreenController::IsFullscreenEnabled());
  // Two dialogs are open but one requests the mode, so the windowed DialogA underneath adds
  // nothing.
  EXPECT_EQ(FullscreenController::ActiveRequesterCount(), 1);

  CloseTop();
  Frame();
  EXPECT_FALSE(FullscreenController::IsFullscreenEnabled()) << "the mode ends with the full-screen dialog";
  CloseTop();
  Frame();
  FullscreenController::Reset();
}

TEST_F(UiStandInTest, StackOpensOnTopAndReplaceClosesTheOpenDialogsButKeepsTheQueue) {
  PopupManager::Show(Definition("DialogA"), PopupAdditionMode::ENQUEUE);
  PopupManager::Show(Definition("DialogB"), PopupAdditionMode::ENQUEUE);
  // STACK passes the queue: DialogC opens over DialogA while DialogB is still waiting.
  PopupManager::Show(Definition("DialogC"), PopupAdditionMode::STACK);
  EXPECT_EQ(Open(), (std::vector<std::string>{"DialogA", "DialogC"}));

  // Two definitions named DialogB are in play now. This one opens at once in place of DialogA and
  // DialogC, while the one queued earlier keeps waiting.
  PopupManager::Show(Definition("DialogB"), PopupAdditionMode::REPLACE);
  EXPECT_EQ(Open(), (std::vector<std::string>{"DialogB"}));
  // Gives the queue's poll a chance to run. It must leave the queued dialog alone as long as
  // another one is open.
  Frame();
  EXPECT_EQ(ModalDialogCounter::Count(), 1);
  EXPECT_EQ(PopupManager::Instance()->QueuedCount(), 1u);
}

TEST_F(UiStandInTest, BackButtonClosesTheTopDialogOnlyWhenItsDefinitionAllowsIt) {
  auto fixed = Definition("DialogA");
  fixed->CloseWithBackButton = false;
  PopupManager::Show(fixed, PopupAdditionMode::ENQUEUE);
  PopupManager::Show(Definition("DialogB"), PopupAdditionMode::STACK);

  // True means that a dialog was closed. The second press meets DialogA, which refuses, so it
  // returns false and the dialog stays.
  EXPECT_TRUE(PopupManager::HandleBackButton());
  EXPECT_EQ(Open(), (std::vector<std::string>{"DialogA"}));
  EXPECT_FALSE(PopupManager::HandleBackButton());
  EXPECT_EQ(Open(), (std::vector<std::string>{"DialogA"}));
}

TEST_F(UiStandInTest, AnUnknownTemplateOrOneWithoutADialogIsLoggedAndDropped) {
  LogCapture log;
  // Three ways to fail: no such template, a template without a dialog, and no definition at all.
  // Each logs one error, which makes the 3 counted below, and none may stay in the queue and block
  // later dialogs.
  PopupManager::Show(Definition("NoSuchTemplate"), PopupAdditionMode::ENQUEUE);
  PopupManager::Show(Definition("NotADialog"), PopupAdditionMode::ENQUEUE);
  PopupManager::Show(nullptr, PopupAdditionMode::ENQUEUE);
  Frame();
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(PopupManager::Instance()->QueuedCount(), 0u);
  EXPECT_EQ(log.Errors().size(), 3u);
  EXPECT_TRUE(log.Contains("'NotADialog' has no dialog component"));
}

TEST_F(UiStandInTest, AContentDialogRunsItsConfirmActionOnceAndItsCloseActionOnceWhicheverWayItGoes) {
  ModalSimpleDialog::RegisterTemplate(*m_engine, "ModalBuyTime");
  std::vector<std::string> calls;
  PopupFactory::ShowBuyTimePopup([&] { calls.push_back("confirm"); }, [&] { calls.push_back("close"); });
  ASSERT_EQ(Open(), (std::vector<std::string>{"ModalBuyTime"}));
  auto* dialog = dynamic_cast<ModalSimpleDialog*>(PopupManager::Instance()->OpenDialogs().back());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->Definition()->CloseWithExternalTap);
  dialog->Confirm();
  dialog->Confirm();  // closing already: ignored
  Frame();
  // The close action follows the confirm action, because confirming also closes the dialog.
  EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "close"}));
  EXPECT_TRUE(Open().empty());

  // Closed with every dialog (a scene change): only the close action.
  calls.clear();
  PopupFactory::ShowBuyTimePopup([&] { calls.push_back("confirm"); }, [&] { calls.push_back("close"); });
  PopupManager::CloseAll();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"close"}));

  // Without a running challenge there is nothing to buy: only the error line.
  LogCapture log;
  // Null actions are what sets this call apart from the two above, which did open a dialog.
  PopupFactory::ShowBuyTimePopup(nullptr, nullptr);
  EXPECT_TRUE(log.Contains("Tried to show 'ModalBuyTime' while not in a challenge level!"));
  EXPECT_TRUE(Open().empty());
  log.Clear();
}

}  // namespace
}  // namespace ashvale
