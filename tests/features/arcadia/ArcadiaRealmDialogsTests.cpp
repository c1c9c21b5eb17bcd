// The realm board's dialogs: the fog-unlocked ones ignore taps until 0.5 s after their "Entry"
// starts and then hand back to the fog area once; a wrong definition hides them without a callback;
// the locked relic dialog reads the definition made last; the arcane level dialog's last level is
// the power system's own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ArcadiaFixture.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/ModalArcadiaFogUnlocked.h"
#include "features/arcadia/Modal_ArcadiaLevelInfo.h"
#include "features/arcadia/Modal_ArcadiaRelicFogLocked.h"
#include "features/arcadia/UiProgressBarController.h"
#include "features/arcadia/UiProgressBarWidget.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIEvents.h"
#include "ui/anim/StateAnimation.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale::arcadia_test {
namespace {

// Drives the realm board's dialogs through their public calls and reads back their labels,
// animator state and visibility. A test instantiates a registered template, initialises the dialog
// from a definition, shows it, and moves time on with engine frames of 0.05 s, so every wait here
// is a frame count. The templates are registered in SetUp, before any test can instantiate one.
// The level dialog also needs a started realm, because its numbers come from the stored record and
// the level table and not from its definition.
constexpr double kFrame = 0.05;

class RealmDialogs : public ArcadiaFixture {
 protected:
  // Instantiates a template by name and picks the dialog component from it. The result is null
  // when no object came back, so a caller has to check it before use.
  template <class Dialog>
  Dialog* Make(const char* name) {
    platform::GameObject* object = engine.InstantiateTemplate(name);
    return object ? object->GetComponent<Dialog>() : nullptr;
  }
  void Tap(ArcadiaFogUnlockedDialog& dialog) {
    platform::PointerEventData data;
    dialog.OnPointerClick(data);
  }
  void SetUp() override {
    ArcadiaFixture::SetUp();
    RegisterArcadiaFogUnlockedTemplates(engine);
    RegisterArcadiaRelicFogLockedTemplate(engine);
    RegisterArcadiaLevelInfoTemplate(engine);
  }
};

// Both dialogs run through the same timeline. With 0.05 s frames the checks fall at 0.4 s (still
// idle), 0.6 s (entry playing), 0.9 s (tap ignored) and 1.2 s (tap accepted).
TEST_F(RealmDialogs, AFogUnlockedDialogIgnoresTapsUntilHalfASecondAfterItsEntryAndThenHandsBackOnce) {
  struct Case {
    const char* what;
    const char* name;
    std::function<std::shared_ptr<ModalDialogDefinition>(std::function<void()>)> definition;
    SoundClipId sound;
  };
  const Case cases[] = {
      {"arcane", ModalArcaneFogUnlockedDefinition::k_template,
       [](std::function<void()> done) { return std::make_shared<ModalArcaneFogUnlockedDefinition>(4, std::move(done)); },
       SoundClipId::SFX_Arcadia_UnlockArcaneFog},
      {"relic", ModalRelicFogUnlockedDefinition::k_template,
       [](std::function<void()> done) {
         return std::make_shared<ModalRelicFogUnlockedDefinition>("Idol", "Relic_Idol_1", std::move(done));
       },
       SoundClipId::SFX_Arcadia_UnlockRelicFog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* dialog = Make<ArcadiaFogUnlockedDialog>(c.name);
    ASSERT_NE(dialog, nullptr);
    int finished = 0;
    // The callback only counts, so a missing call and a doubled call both show up in the number.
    const auto definition = c.definition([&finished] { ++finished; });
    EXPECT_EQ(definition->SoundClipOverride, c.sound);
    dialog->InitFromDefinition(definition);
    dialog->Show();
    platform::Animator& animator = *dialog->unlockAnimator.Get();
    engine.RunFrames(8, kFrame);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "the entry waits 0.5 s";
    Tap(*dialog);
    EXPECT_TRUE(dialog->IsShowing()) << "a tap before the entry is early too";
    // Twelve frames make 0.6 s, past the 0.5 s wait. The entry began somewhere in these four
    // frames, which leaves the next tap at most 0.45 s after its start and so still too early.
    engine.RunFrames(4, kFrame);
    ASSERT_EQ(animator.CurrentState(), "Entry");
    engine.RunFrames(6, kFrame);  // 0.3 s into the entry
    Tap(*dialog);
    EXPECT_TRUE(dialog->IsShowing()) << "too early";
    EXPECT_EQ(finished, 0);
    // At least 0.6 s have now passed since the entry was seen playing or began, so the 0.5 s guard
    // is over and the tap closes the dialog.
    engine.RunFrames(6, kFrame);
    Tap(*dialog);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(finished, 1);
    // The dialog is already hidden here, so a further tap must not reach the callback again.
    Tap(*dialog);
    EXPECT_EQ(finished, 1) << "the fog area hears once";
  }
}

TEST_F(RealmDialogs, TheArcaneDialogShowsTheLevelAndHidesWithoutACallbackForAnotherDefinition) {
  auto* arcane = Make<ModalArcaneFogUnlocked>(ModalArcaneFogUnlockedDefinition::k_template);
  ASSERT_NE(arcane, nullptr);
  arcane->InitFromDefinition(std::make_shared<ModalArcaneFogUnlockedDefinition>(4, nullptr));
  EXPECT_EQ(arcane->LevelText.Get()->text(), "4");

  int finished = 0;
  auto* wrong = Make<ModalArcaneFogUnlocked>(ModalArcaneFogUnlockedDefinition::k_template);
  // Shown before it is initialised, so that the hidden state checked below can only come from the
  // rejected definition.
  wrong->Show();
  wrong->InitFromDefinition(std::make_shared<ModalRelicFogUnlockedDefinition>("Idol", "Relic_Idol_1", [&] { ++finished; }));
  EXPECT_FALSE(wrong->IsShowing());
  // Forty frames are 2 s, longer than the entry wait and the tap guard together. The tap that
  // follows would count if the dialog had kept the definition's callback.
  engine.RunFrames(40, kFrame);
  platform::PointerEventData data;
  wrong->OnPointerClick(data);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(log.Errors().empty()) << "the wrong definition is reported";
  log.Clear();
}

TEST_F(RealmDialogs, TheLockedRelicDialogShowsTheRelicOfTheLastDefinitionMade) {
  MatchObjectDefinition idol;
  idol.PrefabName = "Relic_Idol_3";
  idol.EnglishChainName = "Idols";
  idol.ChainPosition = 3;
  // Rarity stays null when the lookup finds nothing. The assertion further down catches that
  // before the colour is read through it.
  idol.Rarity = Rarity::Rarities().Find(RarityID::Rare) ? *Rarity::Rarities().Find(RarityID::Rare) : nullptr;
  MatchObjectDefinition cup;
  cup.PrefabName = "Relic_Cup_1";
  cup.EnglishChainName = "Cups";
  cup.ChainPosition = 1;
  cup.Rarity = idol.Rarity;
  auto* dialog = Make<Modal_ArcadiaRelicFogLocked>(Modal_ArcadiaRelicFogLocked::ArcadiaRelicFogLockedModalDefinition::k_template);
  ASSERT_NE(dialog, nullptr);
  const auto first = Modal_ArcadiaRelicFogLocked::GetArcadiaRelicFogLockedModalDefinition(idol);
  (void)Modal_ArcadiaRelicFogLocked::GetArcadiaRelicFogLockedModalDefinition(cup);
  // The definition made for the idol is passed in, yet the cup is expected: the relic is taken
  // from what the latest call left behind, not from the definition object.
  dialog->InitFromDefinition(first);
  dialog->Show();
  EXPECT_EQ(dialog->_relicNameText.Get()->text(), cup.Name());
  EXPECT_EQ(dialog->_relicChainAndLevelText.Get()->text(), ArcadiaUtils::GetChainAndLevelTextOfRelic(cup));
  EXPECT_NE(dialog->_relicChainAndLevelText.Get()->text().find(" - "), std::string::npos);
  ASSERT_NE(cup.Rarity, nullptr);
  EXPECT_EQ(dialog->_relicRarityText.Get()->color(), cup.Rarity->TextColor);
  // Either close button hides it.
  engine.RunFrames(1, kFrame);
  dialog->_bigCloseButton.Get()->onClick().Invoke();
  EXPECT_FALSE(dialog->IsShowing());
}

TEST_F(RealmDialogs, TheLevelDialogsLastLevelIsThePowerSystemsOwn) {
  // Each pair is a level and the total power at which it starts. Level 2 therefore spans 100 to
  // 250: a power of 160 is 60 into a span of 150, which gives the label "60/150" and a fill of
  // 0.4.
  levels = {{1, 0}, {2, 100}, {3, 250}, {4, 450}, {5, 700}};
  struct Case {
    const char* what;
    std::int32_t level, power;
    const char* state;
    std::string label;
    float fill;
  };
  for (const Case& c : {Case{"within a level", 2, 160, "InProgress", "60/150", 0.4f},
                        Case{"at the last level", 5, 700, "MaxedOut", "", 1.0f}}) {
    SCOPED_TRACE(c.what);
    // The systems of the previous case are removed so that Start loads the record of this one.
    QuorHandler::Destroy();
    SaveData_Arcadia record;
    record.ArcaneLevel = c.level;
    record.ArcanePower = c.power;
    stored = record;
    Start();
    bus.RaiseEvent(SystemEventType::OnEnterArcadia, BoxedValue());
    Deliver();
    auto* dialog = Make<Modal_ArcadiaLevelInfo>(Modal_ArcadiaLevelInfo::ArcadiaArcaneLevelModalDefinition::k_template);
    ASSERT_NE(dialog, nullptr);
    dialog->InitFromDefinition(Modal_ArcadiaLevelInfo::GetArcadiaArcaneLevelModalDefinition());
    dialog->Show();
    EXPECT_EQ(dialog->MaxLevel(), 5) << "the table's five entries end at level 5";
    EXPECT_EQ(dialog->_panelStateAnim.Get()->CurrentState(), c.state);
    UiProgressBarWidget& bar = *dialog->_progressBarController.Get()->_uiProgressBarWidget.Get();
    // An empty label in the table stands for the localised maximum text, which is looked up here
    // so that the test does not depend on the language.
    EXPECT_EQ(bar.LabelText(), c.label.empty() ? ScriptLocalization::Get(Modal_ArcadiaLevelInfo::k_maxTextTerm) : c.label);
    EXPECT_FLOAT_EQ(bar.Fill(), c.fill);
  }
}

}  // namespace
}  // namespace ashvale::arcadia_test
