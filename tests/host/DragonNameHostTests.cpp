// A dragon renamed from the dragon book in the shipped camp: a name holding a fragment of the
// shipped word list is turned down with the not-allowed dialog and changes nothing; a clean name
// renames the dragon, and the saved dragons hold it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ABTestModule.h"
#include "SavedFiles.h"
#include "TermsAccepted.h"
#include "features/dragonbook/ModalDragonBook_UGUI.h"
#include "features/dragonbook/SetDragonNamePanel.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIInput.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/scroll/QVScrollView.h"

namespace {

class DragonNameHost : public ::testing::Test {
 protected:
  DragonNameHost() {
    options.dt = 0.1;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
  }
  ~DragonNameHost() override {
    m_abTest.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // The game registers into the content's A/B test, whose variant shows the newer book, as
  // scripts/run has it.
  void OfferTheContentsABTest() {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    m_abTest.SetOffer(offer);
    ASSERT_TRUE(m_abTest.Start("127.0.0.1", 0, &problem)) << problem;
    options.abTestServer = m_abTest.BaseUrl();
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dragon-name");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  loopback::ABTestModule m_abTest;
};

// The UI dump's path of the object: "[N]" marks the N-th of siblings sharing a name.
std::string PathOf(const platform::Transform& object) {
  const auto step = [](const platform::Transform& at) {
    std::string name = at.gameObject().Name();
    const platform::Transform* parent = at.parent();
    if (!parent) return name;
    std::size_t nth = 0, same = 0;
    for (const platform::Transform* child : parent->children()) {
      if (child->gameObject().Name() != name) continue;
      ++same;
      if (child == &at) nth = same;
    }
    return same > 1 ? name + "[" + std::to_string(nth) + "]" : name;
  };
  std::string path = step(object);
  for (const platform::Transform* up = object.parent(); up; up = up->parent()) path = step(*up) + "/" + path;
  return path;
}

// The player opens the book from the camp's HUD (the shipped touch script), taps the dragon card's
// rename button, types a name holding "darn" of the shipped word list and confirms: the not-allowed
// dialog shows over the book with the name as typed, and the dragon keeps having no name. The
// player closes it, renames the dragon "Sparky" the same way, and the saved dragon has that name.
TEST_F(DragonNameHost, AListedWordIsTurnedDownWithTheNotAllowedDialogAndACleanNameIsSaved) {
  options.frames = 400;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_book.touch";
  ASSERT_NO_FATAL_FAILURE(OfferTheContentsABTest());
  enum class Step { Book, Panel, Refused, BookAgain, PanelAgain, Renamed } step = Step::Book;
  std::string refusedBody, refusedTemplate, cardName;
  int waited = 0;
  const auto tap = [](platform::Engine& engine, const platform::Transform& object) {
    const std::optional<platform::Vector2> point = ashvale::host::ScreenPointOfUIPath(engine, PathOf(object));
    if (!point) return false;
    engine.input().PressAt(0, *point);
    engine.input().Release(0);
    return true;
  };
  // The dragon's card: the one whose rename control shows.
  const auto renameButton = []() -> platform::Transform* {
    auto* book = testing_support::ShownDialog<ashvale::ModalDragonBook_UGUI>();
    ashvale::QVScrollView* items = book ? book->widgets().itemQVScrollView.Get() : nullptr;
    if (!items) return nullptr;
    for (ashvale::QVScrollViewElement* element : items->GetVisibleElements())
      if (platform::Transform* button = element->transform().Find("renameContainer/renameButton"))
        if (button->gameObject().activeInHierarchy()) return button;
    return nullptr;
  };
  const auto panel = []() -> ashvale::SetDragonNamePanel* {
    auto* book = testing_support::ShownDialog<ashvale::ModalDragonBook_UGUI>();
    platform::Transform* found = book ? book->transform().Find(ashvale::SetDragonNamePanel::kObjectName) : nullptr;
    return found && found->gameObject().activeInHierarchy()
               ? found->gameObject().GetComponent<ashvale::SetDragonNamePanel>()
               : nullptr;
  };
  // Types the name into the panel's input (as the touch script's type step does) and confirms it.
  const auto name = [&tap](platform::Engine& engine, ashvale::SetDragonNamePanel& shown, const std::string& text) {
    platform::Transform* input = shown.transform().Find(ashvale::SetDragonNamePanel::kInputName);
    platform::Transform* okay = shown.transform().Find(ashvale::SetDragonNamePanel::kOkayButtonName);
    auto* field = input ? input->gameObject().GetComponent<platform::UIInput>() : nullptr;
    if (!field || !okay) return false;
    field->SetValue(text);
    return tap(engine, *okay);
  };
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    switch (step) {
      case Step::Book:
      case Step::BookAgain:
        if (platform::Transform* button = renameButton(); button && ++waited > 2) {
          ASSERT_TRUE(tap(*engine, *button));
          step = step == Step::Book ? Step::Panel : Step::PanelAgain;
          waited = 0;
        }
        return;
      case Step::Panel:
        if (ashvale::SetDragonNamePanel* shown = panel()) {
          ASSERT_TRUE(name(*engine, *shown, "Sir Darnalot"));
          step = Step::Refused;
        }
        return;
      case Step::Refused: {
        auto* dialog = dynamic_cast<platform::Component*>(ashvale::PopupManager::CurrentDialog());
        auto refused = std::dynamic_pointer_cast<ashvale::ModalGeneric1ButtonDefinition>(
            ashvale::PopupManager::CurrentDefinition());
        if (!dialog || !refused || !ashvale::PopupManager::CurrentDialog()->IsShowing()) return;
        refusedBody = refused->BodyText;
        refusedTemplate = refused->PrefabName;
        platform::Transform* okay = dialog->transform().Find(ashvale::PlainDialogTemplates::kConfirmButton);
        ASSERT_NE(okay, nullptr) << platform::UIDump::Text(*engine);
        ASSERT_TRUE(tap(*engine, *okay));
        step = Step::BookAgain;
        return;
      }
      case Step::PanelAgain:
        if (ashvale::SetDragonNamePanel* shown = panel()) {
          ASSERT_TRUE(name(*engine, *shown, "Sparky"));
          step = Step::Renamed;
        }
        return;
      case Step::Renamed:
        if (cardName.empty()) {
          if (platform::Transform* button = renameButton())
            if (platform::Transform* label = button->parent()->parent()->Find("nameLabel"))
              if (auto* text = label->gameObject().GetComponent<platform::TextLabel>()) cardName = text->text();
        }
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_EQ(step, Step::Renamed);
  EXPECT_EQ(refusedBody.rfind("\"Sir Darnalot\"\n\n", 0), 0u) << "the name as typed, quoted: " << refusedBody;
  EXPECT_TRUE(log.Contains("UI: dialog shown " + refusedTemplate + " (STACK)")) << refusedTemplate;
  EXPECT_EQ(cardName, "\"Sparky\"");
  // The camp's dragons are saved with their names in the owned dragons' file.
  const std::string owned = host_test::SavedFileText(m_dir / "data", m_dir, "_ownedMonsters");
  EXPECT_NE(owned.find(R"("4":"\"Sparky\"")"), std::string::npos) << owned.substr(0, 2000);
  EXPECT_EQ(owned.find("Darnalot"), std::string::npos);
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
