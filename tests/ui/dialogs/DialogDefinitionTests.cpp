// The dialog definitions and their presets: the defaults of every class, the focal-object template
// switch, what each preset fills in (labels read from the term table, the order of its callbacks),
// and the purchase confirmations while purchases are barred.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/ModalConfirmStarterPackDefinition.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalDialog2ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/hooks/UIGameHooks.h"

namespace ashvale {
namespace {

using Definition = std::shared_ptr<ModalDialogDefinition>;

// Builds dialog definitions through constructors, Create functions and presets and inspects the
// fields they end up with; no dialog is shown. Most tests are tables whose rows hold a factory and
// the expected values, with one loop that builds and checks the rows. Callbacks come from Record,
// which notes a name in ran when called, so running a definition's callbacks in a fixed order
// reveals which argument landed in which slot. The fixture loads the terms that the presets turn
// into labels and puts its own PopupQueue in the context slot, which is how a test can bar
// purchases.
class DialogDefinitionTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // These are the texts the later tests compare against literally, such as "Okay" for a preset
    // given no label. A failed load is fatal here, and GoogleTest then skips the test body, so no
    // test goes on to report misleading label mismatches.
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Button_Okay": {"en": "Okay"},
        "Script/Button_Cancel": {"en": "Cancel"},
        "Script/Dialog_PurchaseFail_NoPurchaseMode_Title": {"en": "No purchases"},
        "Script/Dialog_PurchaseFail_NoPurchaseMode_Body": {"en": "Purchases are switched off."}}})",
                                        "test"));
    platform::LocalizationRuntime::MarkInitialized();
    star->PrefabName = "Tutorial_GoalStar";
  }
  void TearDown() override {
    // Hands back the pointer that Use returned while the fixture was being built. This has to
    // happen before the fixture's members are destroyed, because the slot still points to one of
    // them, queue.
    ContextSlot<PopupQueue>::Use(m_previousQueue);
  }

  // The presets ask the queue in use, the fixture's own.
  void BarPurchases() {
    UIGameHooks hooks;
    hooks.canMakePurchase = [] { return false; };
    // Swaps in a whole new hooks object with just the one hook set, since the queue holds its
    // hooks as const. Presets called after this see the bar; resetting gameHooks lifts it again.
    queue.gameHooks = std::make_shared<const UIGameHooks>(std::move(hooks));
  }

  PopupQueue queue;
  // Runs as a member initializer, so the slot already points to the fixture's queue when SetUp and
  // the test body run. It takes the address of queue and is declared after it.
  PopupQueue* m_previousQueue = ContextSlot<PopupQueue>::Use(&queue);

  // Which callback ran, by name.
  std::vector<std::string> ran;
  // The name is copied into the callback, so a temporary string is fine as the argument. The
  // fixture is captured by pointer, so the callback must not be run after the test has ended.
  std::function<void()> Record(std::string name) {
    return [this, name] { ran.push_back(name); };
  }
  static void Run(const std::function<void()>& callback) {
    // Calling an empty std::function throws, so an empty callback is skipped. It then shows up as
    // a name absent from ran, which the tables use to tell an unset slot from a set one.
    if (callback) callback();
  }

  // One object shared by the rows of a test, so that a check can compare pointers and prove that
  // the definition holds this very object.
  std::shared_ptr<MatchObjectDefinition> star = std::make_shared<MatchObjectDefinition>();
};

// Seven ways of making a definition must agree on the same flags and differ only in the template
// name. A class that changed a default in its own constructor would fail under its row's name.
TEST_F(DialogDefinitionTest, AFreshDefinitionOfEveryClassHasTheDefaultFlags) {
  struct Case {
    const char* name;
    std::function<Definition()> make;
    const char* prefab;
  };
  const Case cases[] = {
      {"base", [] { return ModalDialogDefinition::Create("Modal_Custom"); }, "Modal_Custom"},
      {"generic 1", [] { return ModalGeneric1ButtonDefinition::Create(); }, "ModalDialogGeneric1Button"},
      {"generic 2", [] { return ModalGeneric2ButtonDefinition::Create(); }, "ModalDialogGeneric2Button"},
      {"engine UI 1", [] { return ModalDialog1ButtonDefinition_UGUI::Create(); }, "ModalDialogGeneric1Button_UGUI"},
      {"engine UI 2", [] { return ModalDialog2ButtonDefinition_UGUI::Create(); }, "ModalDialogGeneric2Button_UGUI"},
      {"purchase",
       [] {
         // The three null callbacks at the end matter: the loop below expects the confirm and
         // close slots to be empty for this class as for the others.
         return std::make_shared<ModalConfirmPurchaseDefinition>("h", "b", CurrencyID::Stone, 5, true, true, nullptr,
                                                                 false, nullptr, nullptr, nullptr);
       },
       "ModalDialogConfirmPurchase"},
      {"starter pack",
       [] {
         // Takes its price as ready text, here "$1", where the purchase definition above takes a
         // currency and a number.
         return std::make_shared<ModalConfirmStarterPackDefinition>("h", "b", "$1", true, true, nullptr, false,
                                                                    nullptr, nullptr);
       },
       "ModalDialogConfirmStarterPackPurchase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Definition definition = c.make();
    EXPECT_EQ(definition->PrefabName, c.prefab);
    EXPECT_TRUE(definition->ObscureScreen);
    EXPECT_TRUE(definition->CloseWithBackButton);
    EXPECT_TRUE(definition->CloseWithExternalTap);
    EXPECT_TRUE(definition->IsFullScreen);
    EXPECT_TRUE(definition->EnableGameRendering);
    EXPECT_FALSE(definition->HideCloseButton);
    EXPECT_FALSE(definition->Persist);
    EXPECT_FALSE(definition->ConfirmCallback);
    EXPECT_FALSE(definition->CloseCallback);
    EXPECT_EQ(definition->SoundClipOverride, SoundClipId::Undefined);
  }
}

TEST_F(DialogDefinitionTest, TheSettersChainAndEachStoresItsValue) {
  const Definition definition = ModalDialogDefinition::Create("Modal_Custom");
  // The flags passed here are the opposite of the defaults checked in the test above, for example
  // Persist goes from false to true. A setter that stored nothing, or stored into another flag,
  // would therefore be noticed.
  ModalDialogDefinition& same = definition->SetObscureScreen(false)
                                    .SetExternalTapClose(false)
                                    .SetHideCloseButton(true)
                                    .SetIsFullScreen(false)
                                    .SetEnableGameRendering(false)
                                    .SetPersist(true)
                                    .SetCallbacks(Record("confirm"), Record("close"))
                                    .SetSoundOverride(SoundClipId{7});
  // Compares addresses: the chain must hand back the definition itself, because a copy would leave
  // the original unchanged.
  EXPECT_EQ(&same, definition.get());
  EXPECT_FALSE(definition->ObscureScreen);
  EXPECT_FALSE(definition->CloseWithExternalTap);
  EXPECT_TRUE(definition->HideCloseButton);
  EXPECT_FALSE(definition->IsFullScreen);
  EXPECT_FALSE(definition->EnableGameRendering);
  EXPECT_TRUE(definition->Persist);
  // No setter in the chain concerns the back key, so this flag must keep its default. Turning off
  // the outside tap must not turn off the back key with it.
  EXPECT_TRUE(definition->CloseWithBackButton);
  EXPECT_EQ(definition->SoundClipOverride, SoundClipId{7});
  Run(definition->ConfirmCallback);
  Run(definition->CloseCallback);
  // Confirm is the first argument of SetCallbacks and close the second; swapped slots would give
  // "close", "confirm".
  EXPECT_EQ(ran, (std::vector<std::string>{"confirm", "close"}));
  // Replacing both callbacks with empty ones leaves none to run.
  definition->SetCallbacks(nullptr, nullptr);
  EXPECT_FALSE(definition->ConfirmCallback);
  EXPECT_FALSE(definition->CloseCallback);
}

// The template changes on an exact match of the whole name. "ModalDialogGeneric1Button" becomes
// "ModalDialogGeneric1ButtonFocalObj", while "ModalDialogGeneric1ButtonBig", which merely starts
// the same way, stays as it is, and a name that is already focal gets no second suffix. Each
// generation knows only its own plain name, so giving one the other's name changes nothing.
TEST_F(DialogDefinitionTest, AFocalObjectSwitchesOnlyThePlainOneButtonTemplateOfItsGeneration) {
  struct Case {
    const char* name;
    std::function<Definition(std::shared_ptr<const MatchObjectDefinition>)> setFocal;
    const char* prefab;
  };
  // A function that makes a row's factory: the outer call fixes the template name, the inner one
  // receives the focal object later, in the loop. The explicit return type turns the derived
  // pointer into the base one that the table stores.
  const auto older = [](const char* prefab) {
    return [prefab](std::shared_ptr<const MatchObjectDefinition> focal) -> Definition {
      auto definition = std::make_shared<ModalGeneric1ButtonDefinition>(prefab);
      definition->SetFocalObject(std::move(focal), true);
      return definition;
    };
  };
  // The same construction for the engine-UI class, whose plain and focal names both end in
  // "_UGUI".
  const auto engineUI = [](const char* prefab) {
    return [prefab](std::shared_ptr<const MatchObjectDefinition> focal) -> Definition {
      auto definition = std::make_shared<ModalDialog1ButtonDefinition_UGUI>(prefab);
      definition->SetFocalObject(std::move(focal), true);
      return definition;
    };
  };
  const Case cases[] = {
      {"older plain", older("ModalDialogGeneric1Button"), "ModalDialogGeneric1ButtonFocalObj"},
      {"older already focal", older("ModalDialogGeneric1ButtonFocalObj"), "ModalDialogGeneric1ButtonFocalObj"},
      {"older scrollable", older("ModalDialogGenericScrollableText"), "ModalDialogGenericScrollableText"},
      {"older with the engine-UI name", older("ModalDialogGeneric1Button_UGUI"), "ModalDialogGeneric1Button_UGUI"},
      {"older, a longer name", older("ModalDialogGeneric1ButtonBig"), "ModalDialogGeneric1ButtonBig"},
      {"engine UI plain", engineUI("ModalDialogGeneric1Button_UGUI"), "ModalDialogGeneric1ButtonFocalObj_UGUI"},
      {"engine UI with the older name", engineUI("ModalDialogGeneric1Button"), "ModalDialogGeneric1Button"},
      {"older two buttons",
       [](std::shared_ptr<const MatchObjectDefinition> focal) -> Definition {
         // A two-button definition accepts a focal object but has no separate template for it, so
         // its name must survive the call.
         auto definition = ModalGeneric2ButtonDefinition::Create();
         definition->SetFocalObject(std::move(focal), true);
         return definition;
       },
       "ModalDialogGeneric2Button"},
      {"engine UI two buttons",
       [](std::shared_ptr<const MatchObjectDefinition> focal) -> Definition {
         auto definition = ModalDialog2ButtonDefinition_UGUI::Create();
         definition->SetFocalObject(std::move(focal), true);
         return definition;
       },
       "ModalDialogGeneric2Button_UGUI"},
      {"purchase",
       [](std::shared_ptr<const MatchObjectDefinition> focal) -> Definition {
         // Here the focal object goes in through the constructor instead of SetFocalObject, and
         // the template name must again stay the same.
         return std::make_shared<ModalConfirmPurchaseDefinition>("h", "b", CurrencyID::Stone, 5, true, true,
                                                                 std::move(focal), true, nullptr, nullptr, nullptr);
       },
       "ModalDialogConfirmPurchase"},
  };
  for (const Case& c : cases) {
    // Both rounds expect the same template name: calling SetFocalObject is what switches the
    // template, even when the object passed is null.
    for (const bool withObject : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withObject ? ", an object" : ", no object"));
      const auto focal = withObject ? std::shared_ptr<const MatchObjectDefinition>(star) : nullptr;
      const Definition definition = c.setFocal(focal);
      EXPECT_EQ(definition->PrefabName, c.prefab);
      // The two-button and purchase rows pass through these casts as well, so the test relies on
      // those classes deriving from the one-button class of their generation. A definition that
      // fits neither class stops the test at the assertion below.
      if (auto* older1 = dynamic_cast<ModalGeneric1ButtonDefinition*>(definition.get())) {
        EXPECT_EQ(older1->FocalObjectDefinition, focal);
        EXPECT_TRUE(older1->ShowRaysForFocalObject);
      } else {
        auto* engine1 = dynamic_cast<ModalDialog1ButtonDefinition_UGUI*>(definition.get());
        ASSERT_NE(engine1, nullptr);
        EXPECT_EQ(engine1->FocalObjectDefinition, focal);
        EXPECT_TRUE(engine1->ShowRaysForFocalObject);
      }
    }
  }
}

// What a one-button preset built: its family, template, texts and flags, and which callback runs as
// confirm and which as close.
struct OneButtonExpect {
  const char* prefab;
  const char* label;
  bool obscure;
  bool focal;
  bool rays;
  bool shadow;
  // The names recorded when the confirm callback is run first and the close callback second. An
  // empty list means that neither slot was set, and a single "confirmed" means that the close slot
  // was empty.
  std::vector<std::string> confirmThenClose;
};

// The defaults describe the plainest preset: screen obscured, no focal object, rays, shadow or
// callbacks. Such a row needs to give just its template and label.
OneButtonExpect Expect(const char* prefab, const char* label, bool obscure = true, bool focal = false,
                       bool rays = false, bool shadow = false, std::vector<std::string> confirmThenClose = {}) {
  return {prefab, label, obscure, focal, rays, shadow, std::move(confirmThenClose)};
}

// These presets take the closed callback before the confirmed one, the reverse of SetCallbacks.
// Both are plain std::function arguments, so the compiler can't notice a swap; the recorded order
// does. With the arguments in their right slots, running confirm and then close gives "confirmed",
// "closed".
TEST_F(DialogDefinitionTest, OneButtonPresetsFillTheirFieldsAndTakeTheClosedCallbackFirst) {
  struct Case {
    const char* name;
    std::function<Definition()> make;
    OneButtonExpect expect;
  };
  const Case cases[] = {
      {"older, two texts", [] { return ModalGeneric1ButtonDefinition::Presets::Simple1Button("H", "B"); },
       Expect("ModalDialogGeneric1Button", "Okay")},
      {"older, a label", [] { return ModalGeneric1ButtonDefinition::Presets::Simple1Button("H", "B", "Go"); },
       Expect("ModalDialogGeneric1Button", "Go")},
      {"older, not obscuring",
       [] { return ModalGeneric1ButtonDefinition::Presets::Simple1Button("H", "B", "Go", false); },
       Expect("ModalDialogGeneric1Button", "Go", false)},
      {"older, callbacks",
       [this] {
         return ModalGeneric1ButtonDefinition::Presets::Simple1Button("H", "B", "Go", true, Record("closed"),
                                                                      Record("confirmed"));
       },
       Expect("ModalDialogGeneric1Button", "Go", true, false, false, false, {"confirmed", "closed"})},
      {"older, focal object",
       [this] {
         // Passing the star also changes the template to the focal one, so the preset must apply
         // the same switch as SetFocalObject.
         return ModalGeneric1ButtonDefinition::Presets::Simple1Button("H", "B", "Go", false, star, true,
                                                                      Record("closed"), Record("confirmed"));
       },
       Expect("ModalDialogGeneric1ButtonFocalObj", "Go", false, true, true, false, {"confirmed", "closed"})},
      {"older, purple rays",
       [this] {
         // The leading bool picks another overload. The remaining arguments repeat the row above,
         // and so do the expected fields.
         return ModalGeneric1ButtonDefinition::Presets::Simple1Button(true, "H", "B", "Go", false, star, true,
                                                                      Record("closed"), Record("confirmed"));
       },
       Expect("ModalDialogGeneric1ButtonFocalObj", "Go", false, true, true, false, {"confirmed", "closed"})},
      {"older, scrollable", [] { return ModalGeneric1ButtonDefinition::Presets::Scrollable1Button("H", "B"); },
       Expect("ModalDialogGenericScrollableText", "Okay")},
      {"older's engine-UI row", [] { return ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI("H", "B"); },
       Expect("ModalDialogGeneric1Button_UGUI", "Okay")},
      {"older's engine-UI row, a label",
       [] { return ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI("H", "B", "Go"); },
       Expect("ModalDialogGeneric1Button_UGUI", "Go")},
      {"engine UI, two texts", [] { return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button("H", "B"); },
       Expect("ModalDialogGeneric1Button_UGUI", "Okay")},
      {"engine UI, callbacks",
       [this] {
         return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button("H", "B", "Go", false, Record("closed"),
                                                                          Record("confirmed"));
       },
       Expect("ModalDialogGeneric1Button_UGUI", "Go", false, false, false, false, {"confirmed", "closed"})},
      {"engine UI, focal object with shadow",
       [this] {
         // Rays are off and the shadow is on, so this row would fail if the preset mixed up those
         // two flags or tied the rays to the presence of the object.
         return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button("H", "B", "Go", true, star, false,
                                                                          Record("closed"), Record("confirmed"), true);
       },
       Expect("ModalDialogGeneric1ButtonFocalObj_UGUI", "Go", true, true, false, true, {"confirmed", "closed"})},
      {"engine UI, purple rays",
       [this] {
         // The null closed callback must leave its slot empty, so that only "confirmed" is
         // recorded. The shadow argument is left out and has to come out as false.
         return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button(false, "H", "B", "Go", true, star, true,
                                                                          nullptr, Record("confirmed"));
       },
       Expect("ModalDialogGeneric1ButtonFocalObj_UGUI", "Go", true, true, true, false, {"confirmed"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record belongs to the fixture and outlives a row; without this, names from earlier rows
    // would be counted again.
    ran.clear();
    // The definition is built inside the loop, after the trace is set, so a failure while building
    // is reported with its row's name.
    const Definition definition = c.make();
    const OneButtonExpect& e = c.expect;
    EXPECT_EQ(definition->PrefabName, e.prefab);
    EXPECT_EQ(definition->ObscureScreen, e.obscure);
    EXPECT_TRUE(definition->CloseWithExternalTap);
    Run(definition->ConfirmCallback);
    Run(definition->CloseCallback);
    EXPECT_EQ(ran, e.confirmThenClose);
    // The cast picks the generation, since the text fields are declared on the derived classes and
    // can't be read through the base pointer. The shadow is compared only in the engine-UI branch.
    if (auto* older = dynamic_cast<ModalGeneric1ButtonDefinition*>(definition.get())) {
      EXPECT_EQ(older->HeaderText, "H");
      EXPECT_EQ(older->BodyText, "B");
      EXPECT_EQ(older->ConfirmButtonLabel, e.label);
      // Only the presence of an object is compared, as the row stores a bool; the test of the
      // focal templates checks which object it is.
      EXPECT_EQ(older->FocalObjectDefinition != nullptr, e.focal);
      EXPECT_EQ(older->ShowRaysForFocalObject, e.rays);
    } else {
      auto* engine = dynamic_cast<ModalDialog1ButtonDefinition_UGUI*>(definition.get());
      ASSERT_NE(engine, nullptr);
      EXPECT_EQ(engine->HeaderText, "H");
      EXPECT_EQ(engine->BodyText, "B");
      EXPECT_EQ(engine->ConfirmButtonLabel, e.label);
      EXPECT_EQ(engine->FocalObjectDefinition != nullptr, e.focal);
      EXPECT_EQ(engine->ShowRaysForFocalObject, e.rays);
      EXPECT_EQ(engine->HasShadow, e.shadow);
    }
  }
}

// The green callback must land on confirm, the red one on decline and the closed one on close. The
// presets take them as green, red, closed, while the loop runs confirm, close, decline, so a full
// set is recorded as "green", "closed", "red".
TEST_F(DialogDefinitionTest, TwoButtonPresetsPutGreenOnConfirmAndRedOnDecline) {
  struct Case {
    const char* name;
    std::function<Definition()> make;
    const char* prefab;
    const char* confirmLabel;
    const char* declineLabel;
    bool externalTap;
    bool obscure;
    bool focal;
    // The callbacks that ran, confirm, close and decline in that order.
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"older, action button",
       [this] { return ModalGeneric2ButtonDefinition::Presets::Simple2Button("H", "B", "Act", false, Record("confirm")); },
       "ModalDialogGeneric2Button", "Act", "Cancel", true, false, false, {"confirm"}},
      {"older, green and red",
       [this] {
         // The last two arguments are the outside tap and then the obscure flag. They differ here
         // and are reversed in the next row, so exchanging them would fail both.
         return ModalGeneric2ButtonDefinition::Presets::Simple2Button("H", "B", "Yes", "No", Record("green"),
                                                                      Record("red"), Record("closed"), false, true);
       },
       "ModalDialogGeneric2Button", "Yes", "No", false, true, false, {"green", "closed", "red"}},
      {"older, focal object",
       [this] {
         // A null closed callback leaves a gap: the close slot adds nothing and "red" follows
         // "green" directly.
         return ModalGeneric2ButtonDefinition::Presets::Simple2Button("H", "B", "Yes", "No", Record("green"),
                                                                      Record("red"), nullptr, true, false, star, true);
       },
       "ModalDialogGeneric2Button", "Yes", "No", true, false, true, {"green", "red"}},
      {"engine UI, action button",
       [this] {
         return ModalDialog2ButtonDefinition_UGUI::Presets::Simple2Button("H", "B", "Act", true, Record("confirm"));
       },
       "ModalDialogGeneric2Button_UGUI", "Act", "Cancel", true, true, false, {"confirm"}},
      {"engine UI, focal object",
       [this] {
         // After the star come the rays and then the shadow. With false and true they differ, and
         // the shadow check below depends on the second.
         return ModalDialog2ButtonDefinition_UGUI::Presets::Simple2Button(
             "H", "B", "Yes", "No", Record("green"), Record("red"), Record("closed"), false, true, star, false, true);
       },
       "ModalDialogGeneric2Button_UGUI", "Yes", "No", false, true, true, {"green", "closed", "red"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    const Definition definition = c.make();
    EXPECT_EQ(definition->PrefabName, c.prefab);
    EXPECT_EQ(definition->CloseWithExternalTap, c.externalTap);
    EXPECT_EQ(definition->ObscureScreen, c.obscure);
    Run(definition->ConfirmCallback);
    Run(definition->CloseCallback);
    // The decline callback exists only on the two-button classes, so it is run after the cast,
    // which is why its name comes last in the expected lists.
    if (auto* older = dynamic_cast<ModalGeneric2ButtonDefinition*>(definition.get())) {
      EXPECT_EQ(older->HeaderText, "H");
      EXPECT_EQ(older->BodyText, "B");
      EXPECT_EQ(older->ConfirmButtonLabel, c.confirmLabel);
      EXPECT_EQ(older->DeclineButtonLabel, c.declineLabel);
      EXPECT_EQ(older->FocalObjectDefinition != nullptr, c.focal);
      Run(older->DeclineCallback);
    } else {
      auto* engine = dynamic_cast<ModalDialog2ButtonDefinition_UGUI*>(definition.get());
      ASSERT_NE(engine, nullptr);
      EXPECT_EQ(engine->ConfirmButtonLabel, c.confirmLabel);
      EXPECT_EQ(engine->DeclineButtonLabel, c.declineLabel);
      EXPECT_EQ(engine->FocalObjectDefinition != nullptr, c.focal);
      // Uses the focal column for the shadow as well, which works because the one engine-UI row
      // with an object is also the one that asks for a shadow. A new row with only one of the two
      // would need a column of its own.
      EXPECT_EQ(engine->HasShadow, c.focal);
      Run(engine->DeclineCallback);
    }
    // The left side is the fixture's record and the right side the row's expected list, which
    // share a name.
    EXPECT_EQ(ran, c.ran);
  }
}

// Barring purchases affects only a price in the premium currency. Stone and energy prices still
// get the normal confirmation while the bar is on, so the outcome depends on the flag and the
// currency together, and the table covers both sides of either condition.
TEST_F(DialogDefinitionTest, PurchaseConfirmationsCloseOnAnOutsideTapAndAGemPriceWhileBarredIsANotice) {
  struct Case {
    const char* name;
    bool barred;
    CurrencyID currency;
    bool confirmation;
  };
  const Case cases[] = {
      {"gems, purchases allowed", false, CurrencyID::Premium, true},
      {"gems, purchases barred", true, CurrencyID::Premium, false},
      {"stone, purchases barred", true, CurrencyID::Stone, true},
      {"energy, purchases barred", true, CurrencyID::Energy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lifts the bar left by an earlier row before the row sets its own. A queue without hooks
    // counts as allowing purchases, as the first row shows with a premium price.
    queue.gameHooks.reset();
    if (c.barred) BarPurchases();
    ran.clear();
    // The same arguments serve both outcomes, so what differs in the result comes from the bar and
    // the currency alone.
    const Definition definition = ModalDialogDefinition::Presets::PurchaseConfirmation(
        "Buy", "It is good", c.currency, 25, false, star, true, Record("confirmed"), Record("cancelled"),
        Record("cant afford"));
    if (c.confirmation) {
      auto* purchase = dynamic_cast<ModalConfirmPurchaseDefinition*>(definition.get());
      ASSERT_NE(purchase, nullptr);
      EXPECT_EQ(purchase->PrefabName, "ModalDialogConfirmPurchase");
      EXPECT_EQ(purchase->HeaderText, "Buy");
      EXPECT_EQ(purchase->BodyText, "It is good");
      EXPECT_EQ(purchase->ConfirmButtonLabel, "");
      EXPECT_EQ(purchase->CurrencyType, c.currency);
      EXPECT_EQ(purchase->Cost, 25);
      EXPECT_FALSE(purchase->ObscureScreen);
      EXPECT_TRUE(purchase->CloseWithExternalTap);
      // Compares pointers: the confirmation must carry the caller's own object.
      EXPECT_EQ(purchase->FocalObjectDefinition, star);
      EXPECT_TRUE(purchase->ShowRaysForFocalObject);
      Run(purchase->ConfirmCallback);
      Run(purchase->CloseCallback);
      // The slot for a price the player can't pay is separate from confirm and close, so it is run
      // third and must bring up its own name.
      Run(purchase->CantAffordCallback);
      EXPECT_EQ(ran, (std::vector<std::string>{"confirmed", "cancelled", "cant afford"}));
    } else {
      // A purchase confirmation would pass this cast too, being derived from the one-button class,
      // so it is the template name checked below that tells the notice apart.
      auto* notice = dynamic_cast<ModalGeneric1ButtonDefinition*>(definition.get());
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->PrefabName, "ModalDialogGeneric1Button");
      EXPECT_EQ(notice->HeaderText, "No purchases");
      EXPECT_EQ(notice->BodyText, "Purchases are switched off.");
      EXPECT_EQ(notice->ConfirmButtonLabel, "Okay");
      EXPECT_EQ(notice->FocalObjectDefinition, nullptr);
      // The notice drops the caller's callbacks: pressing its button must not confirm a purchase,
      // nor must closing it report a cancelled one.
      EXPECT_FALSE(notice->ConfirmCallback);
      EXPECT_FALSE(notice->CloseCallback);
      // Nothing has been run in this branch, so a name here would mean that the preset itself
      // called one of the callbacks while building the notice.
      EXPECT_TRUE(ran.empty());
    }
  }
}

// The starter pack preset takes no currency, so the bar alone decides between the confirmation and
// the notice. The test makes the same call twice, before and after barring purchases.
TEST_F(DialogDefinitionTest, TheStarterPackConfirmationIsTheNoticeWhilePurchasesAreBarred) {
  const Definition offered = ModalDialogDefinition::Presets::StarterPackPurchaseConfirmation(
      "Pack", "Lots", "$4.99", true, nullptr, false, Record("confirmed"), Record("cancelled"));
  auto* pack = dynamic_cast<ModalConfirmStarterPackDefinition*>(offered.get());
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->PrefabName, "ModalDialogConfirmStarterPackPurchase");
  // The price is text that is stored as given, not a number to be formatted.
  EXPECT_EQ(pack->LocalizedCost, "$4.99");
  EXPECT_TRUE(pack->CloseWithExternalTap);
  Run(pack->ConfirmCallback);
  Run(pack->CloseCallback);
  EXPECT_EQ(ran, (std::vector<std::string>{"confirmed", "cancelled"}));

  // The hooks are asked when the preset is called, so changing them now is enough to alter the
  // second call on the same queue.
  BarPurchases();
  ran.clear();
  const Definition barred = ModalDialogDefinition::Presets::StarterPackPurchaseConfirmation(
      "Pack", "Lots", "$4.99", true, nullptr, false, Record("confirmed"), Record("cancelled"));
  auto* notice = dynamic_cast<ModalGeneric1ButtonDefinition*>(barred.get());
  ASSERT_NE(notice, nullptr);
  // The cast above accepts derived classes too; this one rules out a starter pack definition
  // showing the notice's text.
  EXPECT_EQ(dynamic_cast<ModalConfirmStarterPackDefinition*>(barred.get()), nullptr);
  EXPECT_EQ(notice->HeaderText, "No purchases");
  // As with a barred premium purchase, neither "confirmed" nor "cancelled" may be reachable from
  // the notice.
  EXPECT_FALSE(notice->ConfirmCallback);
  EXPECT_FALSE(notice->CloseCallback);
}

}  // namespace
}  // namespace ashvale
