/*
 * Drives taps on linked text through the engine's input and checks which document the compliance
 * controller is asked to open. The first fixture builds a canvas, a fake dialog panel and, some
 * levels below it, a label with a TextClickHandler; each controller callback appends a line to one
 * event list. A test finds the screen point of a character, taps there, runs frames and compares
 * the list. The last test does the same on the notice dialog of ComplianceCanvasScene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComplianceCanvasScene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "services/compliance/ui/IComplianceControllerAware.h"
#include "services/compliance/ui/TextClickHandler.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_ui_test {
namespace {

// Tests count this exact log text. It separates a tap that found no dialog above the label from a
// tap that hit no link, since both leave the event list empty.
constexpr const char* kNoDialog = "TextClickHandler should be used with IComplianceControllerAware.";

// A missing point is a failed check that names the character index, but the test goes on with a
// default Vector2, so a wrong event after it may only follow from this first failure.
platform::Vector2 PointOfCharacter(const platform::TextLabel& label, int index) {
  const std::optional<platform::Vector2> point = platform::TextLayout::ScreenPointOfCharacter(label, index);
  EXPECT_TRUE(point.has_value()) << index;
  return point.value_or(platform::Vector2{});
}

// A dialog panel of the privacy settings' type that hands out the controller it was given.
class FakeDialog final : public platform::Component, public IComplianceControllerAware {
 public:
  FakeDialog() : platform::Component(platform::Ticks::None) {}
  void SetComplianceDialogController(ComplianceDialogController* controller) override { m_controller = controller; }
  ComplianceDialogController* GetComplianceDialogController() const override { return m_controller; }
  bool RequestShow(const ComplianceDialogController::OptionalOptions&) override { return true; }
  bool RequestHide() override { return true; }
  Type GetDialogType() const override { return Type::PrivacySettings; }

 private:
  ComplianceDialogController* m_controller = nullptr;
};

// A label some levels below a panel named "...Dialog", on a canvas of its own.
class TextClickHandlerTest : public ::testing::Test {
 protected:
  TextClickHandlerTest() {
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    platform::GameObject* controllerObject = engine.CreateGameObject("Controller");
    // Switched off before the component is added, so the controller, which gets empty Fields here,
    // is not on an active object when it is created.
    controllerObject->SetActive(false);
    controller = controllerObject->AddComponent<ComplianceDialogController>(ComplianceDialogController::Fields{});
    controller->AddOnTermsOfServiceOpenRequest(
        [this](Type type) { events.push_back(std::string("OpenTerms ") + Controller::NameOf(type)); });
    controller->AddOnLegalAdsOpenRequest(
        [this](Type type) { events.push_back(std::string("OpenLegalAds ") + Controller::NameOf(type)); });
    controller->AddOnPrivacyPolicyOpenRequest(
        [this](Type type) { events.push_back(std::string("OpenPrivacy ") + Controller::NameOf(type)); });
    controller->AddOnQuorPrivacyPolicyOpenRequest(
        [this](Type type) { events.push_back(std::string("OpenQuorPrivacy ") + Controller::NameOf(type)); });
  }

  // The label `levels` objects below the panel.
  platform::TextLabel* Build(int levels, const std::string& text) {
    platform::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::GraphicRaycaster>();
    platform::GameObject* at = engine.CreateGameObject("SettingsDialog", &canvas->transform());
    at->AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 800.0f});
    at->AddComponent<FakeDialog>()->SetComplianceDialogController(controller);
    for (int level = 1; level <= levels; ++level) {
      at = engine.CreateGameObject("Level" + std::to_string(level), &at->transform());
      at->AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 200.0f});
    }
    auto* label = at->AddComponent<platform::TextLabel>();
    label->SetFontSize(20.0f);
    label->SetText(text);
    at->AddComponent<TextClickHandler>();
    engine.RunFrames(1, 1.0 / 60.0);
    return label;
  }
  void TapAt(const platform::Vector2& point) {
    // Press and release both come before the first frame; the three frames after them give the
    // event system and the handler time to react.
    engine.input().PressAt(0, point);
    engine.input().Release(0);
    engine.RunFrames(3, 1.0 / 60.0);
  }

  platform::Engine engine;
  ComplianceDialogController* controller = nullptr;
  std::vector<std::string> events;
};

TEST_F(TextClickHandlerTest, ALinkTapAsksForItsDocumentAndATapBesideItDoesNothing) {
  testing_support::LogCapture log;
  platform::TextLabel* label =
      Build(1,
            "Read <b><link=\"tosLink\">terms</link></b>, <link=\"privacyPolicyLink\">policy</link>\n"
            "<link=\"quorPrivacyPolicyLink\">ours</link> <link=\"legalAds\">ads</link> <link=\"other\">x</link>");
  struct Case {
    int character;
    const char* event;
  };
  // "Read terms, policy" then "ours ads x" on the second line: characters counted across both.
  const Case cases[] = {{6, "OpenTerms PrivacySettings"},
                        {1, nullptr},
                        {13, "OpenPrivacy PrivacySettings"},
                        {19, "OpenQuorPrivacy PrivacySettings"},
                        {22, nullptr},
                        {24, "OpenLegalAds PrivacySettings"},
                        {27, nullptr}};
  // Tags and the line break take no index: "Read " is 0 to 4, "terms" 5 to 9, "policy" 12 to 17,
  // "ours" 18 to 21, the space after it 22 and "ads" 23 to 25. Character 27 is the x, which does
  // lie in a link, but one whose id names no document, so no event is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    events.clear();
    TapAt(PointOfCharacter(*label, c.character));
    EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
  }
  EXPECT_EQ(log.Count(kNoDialog), 0);
}

// The label's object and four parents are looked at: a panel four parents up is found, five up is not.
TEST_F(TextClickHandlerTest, ThePanelIsLookedForUpToFourParentsUp) {
  for (const int levels : {4, 5}) {
    SCOPED_TRACE(levels);
    testing_support::LogCapture log;
    events.clear();
    platform::TextLabel* label = Build(levels, "<link=\"tosLink\">terms</link>");
    TapAt(PointOfCharacter(*label, 1));
    // With 4 levels the panel is the fifth object counted from the label's own, with 5 the sixth,
    // so only the first pass may find it. The second must log the missing dialog once.
    const bool found = levels + 1 <= TextClickHandler::kSearchedObjects;
    EXPECT_EQ(events.size(), found ? 1u : 0u);
    EXPECT_EQ(log.Count(kNoDialog), found ? 0 : 1);
    // The engine lives through both passes, so the first canvas is switched off before the next
    // one is built in the same place.
    label->gameObject().transform().root().gameObject().SetActive(false);
  }
}

// On the canvas: the notice body's terms link, tapped where the player sees it.
class NoticeLinkTest : public ComplianceCanvasScene {};

TEST_F(NoticeLinkTest, TheNoticeBodysLinksOpenTheTermsAndThePolicy) {
  controller->ShowDialog(Type::Notice);
  auto* body = Object("NoticeDialog/Body")->GetComponent<platform::TextLabel>();
  const std::vector<platform::TextLayout::Link> links = platform::TextLayout::Links(*body);
  ASSERT_EQ(links.size(), 2u) << body->text();
  TakeEvents();
  TapAt(PointOfCharacter(*body, links[0].firstCharacter));
  // endCharacter is one past the link, so this taps its last character, while the tap before took
  // the first character of the other link.
  TapAt(PointOfCharacter(*body, links[1].endCharacter - 1));
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"OpenTerms Notice", "OpenPrivacy Notice"}));
  EXPECT_TRUE(Shown("NoticeDialog")) << "a link opens a document and leaves the dialog";
}

}  // namespace
}  // namespace ashvale::compliance_ui_test
