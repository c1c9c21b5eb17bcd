// The world map's level-loot button: a count of -1 reads as none, a button made without rewards
// hides, and a new count shows it again with its number.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "support/OwnSlot.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"

namespace ashvale {
namespace {

using Button = Component_NGUI_LevelLootWorldButton;

TEST(LevelLootWorldButtonTest, NoCountReadsEmptyAButtonWithoutRewardsHidesAndANewCountShowsIt) {
  // The count is reached through static calls, so the -1 expected next holds only if no count from
  // an earlier test is left.
  testing_support::OwnSlot<LevelLootCount> count;
  EXPECT_EQ(Button::CurrentLevelRewardCount(), -1) << "no count until one is set";
  EXPECT_EQ(Button::CountText(-1), "");
  EXPECT_EQ(Button::CountText(0), "0");
  EXPECT_EQ(Button::CountText(3), "3");
  {
    // The inner block ends the engine's life before that of the count declared outside it.
    platform::Engine engine;
    platform::GameObject* object = engine.CreateGameObject("LevelLootWorldButton");
    auto* label = engine.CreateGameObject("Count", &object->transform())->AddComponent<platform::UILabel>();
    // Set before the component is added, since the button decides on hiding as it is made; no
    // frame is run in between.
    Button::SetCurrentLevelRewardCount(0);
    auto* button = object->AddComponent<Button>();
    button->m_labelCount = label;
    EXPECT_EQ(Button::Instance(), button);
    EXPECT_FALSE(object->activeSelf()) << "no rewards: hidden when made";
    Button::SetCurrentLevelRewardCount(2);
    Button::ShowIfHidden();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(label->text(), "2");
    Button::SetCurrentLevelRewardCount(5);
    EXPECT_EQ(label->text(), "5") << "the shown button follows the count";
    // Clears the number from the label, unlike a count of 0, which would read "0".
    Button::SetCurrentLevelRewardCount(-1);
    EXPECT_EQ(label->text(), "");
    // Destroys at once, so the instance can be checked without running a frame.
    engine.DestroyImmediate(object);
    EXPECT_EQ(Button::Instance(), nullptr);
  }
}

}  // namespace
}  // namespace ashvale
