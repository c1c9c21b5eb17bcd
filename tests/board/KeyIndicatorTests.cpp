// A keyhole's key silhouette and the indicator floating above it: the silhouette look, the
// indicator's place (measured unrotated), its alive, dead and pending looks following the keyhole,
// its popups, and its end with the silhouette.

#include <gtest/gtest.h>

#include <string>

#include "BoardTestSupport.h"
#include "DragDropTestSupport.h"
#include "board/CloudDungeon.h"
#include "board/Component_KeyIndicator.h"
#include "board/Component_KeyObject.h"
#include "board/Component_OnTapBehavior.h"
#include "board/MetaCell.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale::board_test {
namespace {

// Compares the four channels exactly, without tolerance. That works because the colours checked
// here are assigned values, not results of blending.
bool SameColor(const platform::Color& a, const platform::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A key whose sprite is 1 wide and 2 high around its root, with a child sprite and a collider.
class KeyIndicatorTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    key = Define("Key_Rock");
    // The lambda reads key and rotation through the fixture when an object is made, not when the
    // template is registered. A test can therefore change rotation between two keyholes and get a
    // turned key from the same template.
    engine.RegisterTemplate("Key_Rock", [this](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(key);
      auto* sprite = go.AddComponent<platform::SpriteRenderer>();
      sprite->SetLocalBounds(platform::Bounds({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}));
      // Orders 5 here and 7 on the child are expected back as 4 and 6 on the silhouette: each
      // sprite drops by one, so their order relative to each other stays.
      sprite->SetSortingOrder(5);
      // Present so that the silhouette has something to lose; without it the check for a missing
      // collider would prove nothing.
      go.AddComponent<platform::BoxCollider2D>();
      platform::GameObject* child = go.engine().CreateGameObject("Shine", &go.transform());
      child->AddComponent<platform::SpriteRenderer>()->SetSortingOrder(7);
      go.transform().SetLocalRotationZ(rotation);
    });
    Define(Component_KeyIndicator::k_templateName, 1, 1, false, false);
    Component_KeyIndicator::RegisterTemplatesFor(engine, board->Context());
  }

  // Turns the cell into a keyhole through the game's own call and reads the silhouette back from
  // the cell. The result can be null, so the callers that need it check it or the indicator they
  // get from it.
  Component_KeyObject* MakeKeyhole(int x, int y) {
    CloudDungeon::MakeCellKeyhole(MetaCell(*board, x, y, 1, 1), FogGroupID::Key_C, key);
    return At(x, y).KeyObjectSilhoutte.Get();
  }

  std::shared_ptr<MatchObjectDefinition> key;
  float rotation = 0.0f;
};

TEST_F(KeyIndicatorTest, TheSilhouetteIsDarkUntouchableAndHasItsIndicatorAboveAsIfUnrotated) {
  // Both angles must give the same indicator place. Each round builds its own board, because the
  // end of the loop throws the old one away.
  for (const float angle : {0.0f, 30.0f}) {
    SCOPED_TRACE(angle);
    rotation = angle;
    BuildFullBoard(3, 3);
    Component_KeyObject* silhouette = MakeKeyhole(1, 1);
    ASSERT_NE(silhouette, nullptr);
    DrawnObject* shown = silhouette->drawnObject.Get();
    ASSERT_NE(shown, nullptr);
    auto* sprite = shown->gameObject().GetComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(SameColor(sprite->color(), {0.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(sprite->sortingOrder(), 4);
    auto* childSprite =
        shown->gameObject().transform().GetChild(0)->gameObject().GetComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(SameColor(childSprite->color(), {0.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(childSprite->sortingOrder(), 6);
    Component_KeyIndicator* indicator = silhouette->KeyIndicator();
    ASSERT_NE(indicator, nullptr);
    const platform::Vector3 at = indicator->transform().position();
    const platform::Vector3 keyAt = shown->gameObject().transform().position();
    EXPECT_FLOAT_EQ(at.x, keyAt.x);
    // The sprite is 2 high around its root, so its top is 1 above it and the indicator stands at y
    // + 1.4. Measured on the key turned by 30 degrees, the upright box around it would reach about
    // 0.87 + 0.25 = 1.12 instead, and the second round would fail.
    EXPECT_FLOAT_EQ(at.y, keyAt.y + 1.0f + Component_KeyObject::k_indicatorGap) << "0.4 above the sprite top";
    EXPECT_FLOAT_EQ(at.z, keyAt.z - 2.0f) << "nearer the viewer";
    // The removal of the collider is looked at after a frame, since a destroyed component may stay
    // until the frame ends.
    Frames(1);
    EXPECT_EQ(shown->gameObject().GetComponent<platform::Collider2D>(), nullptr) << "it cannot be touched";
    EXPECT_FLOAT_EQ(shown->gameObject().transform().localRotationZ(), angle) << "the key keeps its rotation";
    DrawnObject* indicatorObject = indicator->gameObject().GetComponent<DrawnObject>();
    ASSERT_NE(indicatorObject, nullptr);
    // Having no parent, the indicator is not taken down by the hierarchy when the silhouette dies.
    // Its end has to be brought about by code, which the check below for an empty list covers.
    EXPECT_EQ(indicatorObject->Root().transform().parent(), nullptr) << "it does not follow the silhouette";
    EXPECT_FALSE(indicatorObject->ShouldSave());

    // The indicator goes with the silhouette.
    shown->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    Frames(2);
    EXPECT_TRUE(engine.FindObjectsOfType<Component_KeyIndicator>().empty());
    // Destroyed at once, not at the end of a frame, so the old board is gone before the new one is
    // made for the next angle.
    engine.DestroyImmediate(boardObject);
    boardObject = engine.CreateGameObject("Board");
    // The new board gets the same services object as the old one, so both rounds run under the
    // same conditions.
    const auto kept = services;
    board = boardObject->AddComponent<Board>();
    InstallServices(kept);
  }
}

TEST_F(KeyIndicatorTest, TheIndicatorShowsTheKeyholesLifeAndAWaitingKey) {
  BuildFullBoard(3, 3);
  // The land dies before the keyhole is made, so the indicator must read the cell's state when it
  // is created and cannot rely on hearing a change.
  At(1, 1).MakeDead(2);
  Component_KeyObject* silhouette = MakeKeyhole(1, 1);
  ASSERT_NE(silhouette, nullptr);
  Component_KeyIndicator* indicator = silhouette->KeyIndicator();
  ASSERT_NE(indicator, nullptr);
  // Packs colour, sparkle and pending marks into one text, so a single comparison catches a look
  // that changed only in part. A colour that is neither the dead nor the alive one shows as "?".
  const auto look = [&] {
    std::string text = SameColor(indicator->spriteRenderer->color(), indicator->deadColor)    ? "dead"
                       : SameColor(indicator->spriteRenderer->color(), indicator->aliveColor) ? "alive"
                                                                                              : "?";
    text += indicator->particleSystem->gameObject().activeSelf() ? " sparkling" : " still";
    text += indicator->pendingUnlockParticles->activeSelf() ? " pending" : "";
    return text;
  };
  EXPECT_EQ(look(), "dead still") << "a keyhole on dead land shows dead from its creation";
  At(1, 1).TryInstantHeal();
  Frames(1);
  EXPECT_EQ(look(), "alive sparkling");

  DrawnObject* fitting = MakeObject("Key_Rock");
  MetaCell place(*board, 1, 1, 1, 1);
  // No frame runs between this and the check, nor after Vacate or the second MakeDead. The
  // indicator must therefore be told of these changes when they happen; polling once a frame would
  // fail here.
  place.SetOccupant(*fitting);
  EXPECT_EQ(look(), "alive sparkling pending");
  place.Vacate(*fitting);
  EXPECT_EQ(look(), "alive sparkling");
  // The pending mark is already gone by now, so this step shows dead land switching off the
  // sparkle and the colour by itself.
  At(1, 1).MakeDead(2);
  EXPECT_EQ(look(), "dead still");
}

TEST_F(KeyIndicatorTest, ThePopupsShowUnderTheBoardsInWorldInterface) {
  BuildFullBoard(3, 3);
  Component_KeyIndicator* indicator = MakeKeyhole(1, 1)->KeyIndicator();
  ASSERT_NE(indicator, nullptr);
  const platform::Vector3 at = indicator->transform().position();
  struct Case {
    const char* name;
    // A pointer to the member function lets both popups run through the same checks, differing in
    // template and height alone.
    platform::GameObject* (Component_KeyIndicator::*show)();
    float above;
  };
  const Case cases[] = {
      {Component_KeyIndicator::k_infoPopupTemplate, &Component_KeyIndicator::ShowInfoPopup, 1.0f},
      {Component_KeyIndicator::k_deadInfoPopupTemplate, &Component_KeyIndicator::ShowDeadInfoPopup, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* popup = (indicator->*c.show)();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().parent(), &board->InWorldUIRoot().transform());
    // The popup is shrunk to 1/240 across while its depth scale stays 1, so x and z are checked
    // apart; a uniform scale would fail the second check.
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.0f / 240.0f);
    EXPECT_FLOAT_EQ(popup->transform().localScale().z, 1.0f);
    EXPECT_FLOAT_EQ(popup->transform().position().x, at.x);
    EXPECT_FLOAT_EQ(popup->transform().position().y, at.y + c.above);
  }

  // The tap of the indicator's object shows the info popup.
  auto* tap = indicator->gameObject().AddComponent<Component_OnTapBehavior>();
  tap->CustomCall_KeyTapped_CloudDungeon();
  int popups = 0;
  // Counts by the start of the name, so a suffix on an instance's name does not matter. One info
  // popup comes from the table above and one from the tap, hence 2; the dead-land popup must not
  // be counted.
  for (const platform::Transform* child : board->InWorldUIRoot().transform().children())
    popups += child->gameObject().Name().find(Component_KeyIndicator::k_infoPopupTemplate) == 0 ? 1 : 0;
  EXPECT_EQ(popups, 2);
}

TEST_F(KeyIndicatorTest, AKeyLetGoOverItsDeadKeyholeShowsTheDeadLandPopup) {
  // Selecting and dragging run with the highlight templates registered. Empty ones do, as this
  // test looks at none of the highlight objects.
  for (const std::string& name : HighlightTemplateNames()) engine.RegisterTemplate(name, [](platform::GameObject&) {});
  BuildFullBoard(3, 3);
  At(1, 1).MakeDead(2);
  Component_KeyIndicator* indicator = MakeKeyhole(1, 1)->KeyIndicator();
  ASSERT_NE(indicator, nullptr);
  DrawnObject* object = MakeObject("Key_Rock");
  // The key is placed, given its cell and then initialised, and is selected after that, as a
  // player would pick up an object already resting on the board.
  object->SetRootPosition(At(0, 0).Center());
  object->OccupyMetaCell(MetaCell(*board, 0, 0, 1, 1));
  object->MainInitialization();
  object->Select();
  // A named local, because the drag call takes its address; it stays alive until the key has been
  // let go.
  const MetaCell target(*board, 1, 1, 1, 1);
  object->UpdateDragOrClickTargetCell(&target);
  object->Deselect();
  int popups = 0;
  for (const platform::Transform* child : board->InWorldUIRoot().transform().children())
    popups += child->gameObject().Name().find(Component_KeyIndicator::k_deadInfoPopupTemplate) == 0 ? 1 : 0;
  EXPECT_EQ(popups, 1);
  // The popup alone would not show that the key was refused, so the lock is checked as well.
  EXPECT_TRUE(At(1, 1).IsLockedKeyhole()) << "dead land takes no key";
}

}  // namespace
}  // namespace ashvale::board_test
