/*
 * Builds a compliance canvas from its registered templates and subscribes to the controller's
 * events with lambdas that each append one line of text to a shared log. A test drives the
 * controller directly or taps objects by path, lets frames run, then drains the log and compares
 * it with an expected list. One comparison therefore checks which events came, their arguments and
 * their order. Object paths are given relative to the canvas root, and an object that cannot be
 * found counts as not shown.
 */
#pragma once

// The compliance canvas on an engine of the default 1080 x 1920 screen, its controller's events
// written to one log in the order they came, and taps on the UI dump's paths as a finger makes them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "services/compliance/OwnTranslator.h"
#include "services/compliance/Translator.h"
#include "services/compliance/ui/ComplianceCanvas.h"
#include "services/compliance/ui/ComplianceDialogController.h"

namespace ashvale::compliance_ui_test {

using Controller = ComplianceDialogController;
using Type = ComplianceDialogController::DialogType;
using Option = ComplianceDialogController::DialogOptions;

// The switch has no default label, so a compiler can warn when an enumerator is added. NoResponse,
// and a value outside the enumerators, falls through to the last return.
inline const char* StatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Accept:
      return "Accept";
    case ConsentStatus::Deny:
      return "Deny";
    case ConsentStatus::NoResponse:
      break;
  }
  return "NoResponse";
}

// Expected texts come from the same translator singleton by phrase key, so tests check which
// phrase is used and not its wording.
inline std::string Text(const std::string& key) {
  return Translator::Instance().GetPhrase(key);
}
inline std::string Text(const std::string& key, const std::vector<std::string>& arguments) {
  return Translator::Instance().GetPhrase(key, arguments);
}

class ComplianceCanvasScene : public ::testing::Test {
 protected:
  // Seconds per frame: Frames(30) advances the engine by half a second.
  static constexpr double kFrame = 1.0 / 60.0;
  // Path() puts this in front, so "NoticeDialog" becomes "ComplianceCanvas/Root/NoticeDialog".
  static constexpr const char* kRoot = "ComplianceCanvas/Root";

  // The templates must be registered before Create, which otherwise returns null.
  ComplianceCanvasScene() {
    ComplianceCanvas::RegisterTemplates(engine);
    controller = ComplianceCanvas::Create(engine, false);
    // A constructor cannot use the fatal ASSERT macros, so a failed creation leaves controller
    // null for the test to find.
    if (!controller) return;
    // Each handler holds a copy of note, and note holds this, so the fixture must still exist
    // whenever the controller raises an event.
    const auto note = [this](std::string line) { events.push_back(std::move(line)); };
    controller->AddOnTermOfServiceResult(
        [note](bool accepted) { note(std::string("TermsOfService ") + Bool(accepted)); });
    controller->AddOnConsentResult([note](bool allowed) { note(std::string("Consent ") + Bool(allowed)); });
    controller->AddOnConsentResultWithImmediateSync([note](bool changed, ConsentStatus status) {
      note(std::string("ConsentSync ") + Bool(changed) + " " + StatusName(status));
    });
    controller->AddOnCCPAResultWithImmediateSync([note](bool changed, ConsentStatus status) {
      note(std::string("CCPASync ") + Bool(changed) + " " + StatusName(status));
    });
    controller->AddOnShowMyData([note](std::string email) { note("ShowMyData " + email); });
    controller->AddOnConfirmation(
        [note](std::string email, std::string code) { note("Confirmation " + email + " " + code); });
    controller->AddOnRequestNewCode([note](std::string email) { note("RequestNewCode " + email); });
    // An absent address is logged as "(none)", which keeps it distinct from an empty one.
    controller->AddOnRequestCode(
        [note](std::optional<std::string> email) { note("RequestCode " + email.value_or("(none)")); });
    controller->AddOnShowMyDataRequest([note] { note("ShowMyDataRequest"); });
    controller->AddOnDeleteDataRequest([note](bool confirmed) { note(std::string("DeleteData ") + Bool(confirmed)); });
    controller->AddOnDeleteDataConfirmedRequest(
        [note](bool confirmed) { note(std::string("DeleteDataConfirmed ") + Bool(confirmed)); });
    controller->AddOnDeletedDataResult([note] { note("DeletedData"); });
    controller->AddOnTermsOfServiceOpenRequest(
        [note](Type type) { note(std::string("OpenTerms ") + Controller::NameOf(type)); });
    controller->AddOnPrivacyPolicyOpenRequest(
        [note](Type type) { note(std::string("OpenPrivacy ") + Controller::NameOf(type)); });
    controller->AddOnQuorPrivacyPolicyOpenRequest(
        [note](Type type) { note(std::string("OpenQuorPrivacy ") + Controller::NameOf(type)); });
    controller->AddOnLegalAdsOpenRequest(
        [note](Type type) { note(std::string("OpenLegalAds ") + Controller::NameOf(type)); });
    controller->AddOnQueueCompleted([note] { note("QueueCompleted"); });
    controller->AddOnShow([note](Type type) { note(std::string("Show ") + Controller::NameOf(type)); });
    // The suffix appears only for a true closeAction: "Hide DeleteMyData closed" against "Hide
    // DeleteMyData".
    controller->AddOnHide([note](Type type, bool closeAction) {
      note(std::string("Hide ") + Controller::NameOf(type) + (closeAction ? " closed" : ""));
    });
    Frames(1);
  }
  static const char* Bool(bool value) { return value ? "true" : "false"; }

  void Frames(int count) { engine.RunFrames(count, kFrame); }

  std::string Path(const std::string& below) const { return std::string(kRoot) + "/" + below; }
  platform::GameObject* Object(const std::string& below) { return platform::UIDump::FindObject(engine, Path(below)); }
  bool Shown(const std::string& below) { return Object(below) != nullptr; }
  bool RootShown() { return platform::UIDump::FindObject(engine, kRoot) != nullptr; }

  // A press at the centre of the object and the release a frame later, where a finger reaches it.
  void Tap(const std::string& below) {
    // A failed ASSERT leaves Tap but not the test that called it, so later expectations still run
    // and may fail as a consequence. The first failure, with the covering object and the UI dump,
    // is the one to read.
    const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, Path(below));
    ASSERT_EQ(reach.status, platform::UIDump::Reach::Status::Reached)
        << below << " is not reachable: " << reach.coveredBy << "\n"
        << platform::UIDump::Text(engine);
    TapAt(reach.point);
  }
  // Three frames run before this returns, so a test can check the outcome straight after a tap.
  void TapAt(const platform::Vector2& point) {
    engine.input().PressAt(0, point);
    engine.input().Release(0);
    Frames(3);
  }
  // Replaces the whole text at once instead of adding to it. The frame afterwards gives the dialog
  // a chance to notice the change, and the path must name an object with an InputField.
  void TypeInto(const std::string& below, const std::string& text) {
    platform::GameObject* object = Object(below);
    ASSERT_NE(object, nullptr) << below;
    object->GetComponent<platform::InputField>()->SetText(text);
    Frames(1);
  }
  // The text of the label at the path; empty when there is none.
  std::string LabelText(const std::string& below) {
    platform::GameObject* object = Object(below);
    const auto* label = object ? object->GetComponent<platform::TextLabel>() : nullptr;
    return label ? label->text() : std::string();
  }
  // A button's caption is a child object named Text.
  std::string Caption(const std::string& button) { return LabelText(button + "/Text"); }

  // The events since the last look, then forgotten.
  std::vector<std::string> TakeEvents() {
    // The swap leaves the log empty, so the next call returns only later events. Tests also call
    // this just to drop the Show lines before the step they examine.
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }

  // Members are built in this order and destroyed in reverse, so the translator is there before
  // the engine and outlives it.
  compliance_test::OwnTranslator ownTranslator;
  platform::Engine engine;
  // Not owned here: the canvas made in the engine carries it. Null when creation failed.
  Controller* controller = nullptr;
  std::vector<std::string> events;
};

}  // namespace ashvale::compliance_ui_test
