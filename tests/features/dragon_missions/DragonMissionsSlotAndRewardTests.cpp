// The prep dialog's dragon slot and dragon cards and the complete screen's reward tiles from their
// templates over the test's manager: the pending and committed dragon of a slot, the attribute
// glow, the unavailable scrim, hire-card identity; the tiles' quantity, rarity sound and premium tap.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/DragonMissionRewardView.h"
#include "features/dragon_missions/ui/DragonMissionsDragonSlotView.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"
#include "support/OwnSlot.h"

namespace ashvale::dragon_missions_test {
namespace {

using Slot = DragonMissionsDragonSlotView;

// Puts a widget engine and a screen on top of the missions fixture. The base constructor has
// already filled the sheets, dragons and wallet when this one runs, and the base members outlive
// the ones here, so the manager's services stay valid for its whole life.
class DragonMissionsSlotTest : public DragonMissionsFixture {
 protected:
  DragonMissionsSlotTest() {
    // The entry services and the screen services below come after the manager but do not copy it:
    // the lambda reads the pointer at each call, so a test that replaces the manager is followed.
    manager = Unlocked();
    DragonMissionsEntryServices entry;
    entry.manager = [this] { return manager.get(); };
    // Returning the term unchanged lets the tests compare a label with its localisation key and
    // need no translation table.
    entry.localise = [](std::string_view term) { return std::string(term); };
    *ownEntryServices = std::move(entry);
    DragonMissionsUIServices hooks;
    // Sounds are kept in the order they were played, so a test can check which one came and also
    // that none did.
    hooks.playSound = [this](SoundClipId id) { sounds.push_back(id); };
    screenServices = DragonMissionsUIServices::Make(std::move(hooks));
    // Make finds templates by name, so each view used by a test has to be registered here first.
    // The reward view is handed screenServices, which therefore has to be built before this block.
    Slot::RegisterTemplate(engine);
    DragonMissionsDragonCard::RegisterTemplate(engine);
    DragonMissionsDragonForHireCard::RegisterTemplate(engine);
    DragonMissionRewardView::RegisterTemplate(engine, screenServices);
    DragonMissionRemainingLootView::RegisterTemplate(engine);
    canvas = engine.CreateGameObject("Screen");
    canvas->AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    canvas->AddComponent<platform::Canvas>();
  }
  // Instantiates a registered template under the canvas and returns its component, or null when no
  // object was created. The tests use the result without a check, so a new view type needs its
  // registration in the constructor.
  template <class T>
  T* Make(const char* name) {
    platform::GameObject* object = engine.InstantiateTemplate(name, &canvas->transform());
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Dereferences the lookup directly, so the GUID must be one the player owns: 1 and 2 are
  // Fire_Dragon, 3 is Plant_Dragon.
  const SaveData_DrawnObject& Dragon(std::uint64_t guid) { return *owned.GetMonsterSaveDataWithGUID(guid); }
  // An unset handle yields a marker text instead of a null dereference, so the assertion fails
  // with a readable message.
  static std::string StateOf(const platform::Handle<StateSwitch>& states) {
    return states.Get() ? states.Get()->State() : std::string("<none>");
  }
  static std::string TextOf(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : std::string("<none>");
  }

  // Declared first and so destroyed last of the members here, after the manager and the entry
  // services.
  platform::Engine engine;
  DragonMissionsUI screenServices;
  platform::GameObject* canvas = nullptr;
  std::unique_ptr<DragonMissionsManager> manager;
  std::vector<SoundClipId> sounds;
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

// Walks one Fire slot through empty, committed, pending and cleared, then compares it with a slot
// that takes any dragon.
TEST_F(DragonMissionsSlotTest, ASlotKeepsItsCommittedDragonWhileAnotherIsChosenAndGlowsForAnAttribute) {
  Slot* slot = Make<Slot>(Slot::k_templateName);
  const DragonMissionDragonSlot fire{DragonMissionDragonAttribute::Fire};
  int taps = 0;
  slot->Init(
      &fire, [&taps](Slot&) { ++taps; }, 1);
  EXPECT_EQ(StateOf(slot->SlotStateSwitch), "Empty");
  EXPECT_TRUE(slot->AttributeGlowVFX->activeSelf());
  EXPECT_EQ(slot->RequiredAttribute(), DragonMissionDragonAttribute::Fire);

  // The second argument is what IsAutoFill reports afterwards. The power of 100 comes from the
  // Fire_Dragon kind in the base fixture.
  slot->SetAssignedDragon(Dragon(1), true);
  EXPECT_EQ(StateOf(slot->SlotStateSwitch), "Assigned");
  EXPECT_EQ(StateOf(slot->AssignedStateSwitch), "NotHired");
  EXPECT_EQ(TextOf(slot->AssignedDragonPowerLabel), "100");
  EXPECT_TRUE(slot->IsAutoFill());
  // Dragon 3 is a Plant_Dragon in a Fire slot: the view shows the choice it is given and does not
  // check the attribute itself.
  slot->SetSelectedDragon(&Dragon(3), Slot::Fade::Yes);
  EXPECT_EQ(StateOf(slot->SlotStateSwitch), "Selected");
  ASSERT_TRUE(slot->AssignedDragon.has_value()) << "the committed dragon stays until the choice is committed";
  EXPECT_EQ(slot->AssignedDragon->m_guid, 1u);
  EXPECT_EQ(slot->SelectedDragon->m_guid, 3u);
  EXPECT_FLOAT_EQ(slot->SelectedDragonLightRaysCG->alpha(), 0.0f);
  // Six steps of 0.1 make 0.6 seconds, one step more than the half second of the fade, so rounding
  // in the sum cannot leave the alpha just short of 1.
  for (int i = 0; i < 6; ++i) engine.Advance(0.1);
  EXPECT_FLOAT_EQ(slot->SelectedDragonLightRaysCG->alpha(), 1.0f) << "the rays fade in over half a second";

  // The arrow is shown first so that the check after the tap proves the tap hid it.
  slot->SetTapArrowVisible(true);
  slot->BT_OnAddDragonTapped();
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(slot->TapArrow->activeSelf());
  // Clears the pending and committed dragons of both sorts, owned and hired, and not just the one
  // shown last.
  slot->SetEmpty();
  EXPECT_FALSE(slot->AssignedDragon || slot->SelectedDragon || slot->AssignedHiredDragon || slot->SelectedHiredDragon);

  Slot* any = Make<Slot>(Slot::k_templateName);
  const DragonMissionDragonSlot anything{DragonMissionDragonAttribute::Any};
  any->Init(&anything, nullptr, 0);
  EXPECT_FALSE(any->AttributeGlowVFX->activeSelf()) << "a slot that takes any dragon has no glow";
}

TEST_F(DragonMissionsSlotTest, AHiredDragonInASlotShowsItsPriceAndPower) {
  Slot* slot = Make<Slot>(Slot::k_templateName);
  const DragonMissionDragonSlot fire{DragonMissionDragonAttribute::Fire};
  slot->Init(&fire, nullptr, 0);
  DragonForHire hire;
  // The definition comes from the global table that the base fixture fills, so the name must be
  // one of its kinds.
  hire.DragonDefinition = MatchObjectDefinition::Definitions["Fire_Dragon"];
  hire.Name = "Blaze";
  hire.Config.AttributeGemCostPerDP = 2.0f;
  slot->SetAssignedHiredDragon(hire);
  EXPECT_EQ(StateOf(slot->AssignedStateSwitch), "Hired");
  EXPECT_TRUE(slot->IsHired());
  // The price is compared with the offer's own calculation, so a change of the cost formula does
  // not break this test.
  EXPECT_EQ(TextOf(slot->HireGemCostLabel), std::to_string(hire.GetPremiumCost()));
  EXPECT_EQ(TextOf(slot->HireDragonPowerLabel), "100");
}

TEST_F(DragonMissionsSlotTest, ADragonOnAMissionShowsTheUnavailableScrimEvenWhenAlsoSelected) {
  SaveData_DragonMissionInstance running;
  running.MissionId = "Mission_01";
  running.MasteryLevelConfig = "L_Two";
  // The mission starts at the fixture's present time and L_Two lasts 3600 seconds, so it is still
  // running when the cards are made. It is written straight into the save data, without going
  // through a mission start.
  running.StartTimeSeconds = now;
  // Assigned dragons are stored as GUID text, so "1" stands for the dragon with GUID 1.
  running.AssignedDragons = {"1"};
  manager->SaveData()->ActiveMissions.push_back(running);
  struct Case {
    const char* name;
    std::uint64_t guid;
    bool alreadySelected;
    bool scrim;
    std::string label;
  };
  // The last row fixes the priority: dragon 1 is both on a mission and selected, and the mission's
  // text wins. A free dragon leaves the name label empty.
  const std::vector<Case> cases = {
      {"free", 2, false, false, ""},
      {"in another slot", 2, true, true, "Dialogs/DragonMissions_MissionDetails_AlreadySelected"},
      {"on a mission", 1, false, true, "Dialogs/DragonMissions_MissionDetails_DragonUnavailable"},
      {"on a mission and in another slot", 1, true, true, "Dialogs/DragonMissions_MissionDetails_DragonUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new card, so a scrim or label left by the previous case cannot satisfy the
    // next.
    auto* card = Make<DragonMissionsDragonCard>(DragonMissionsDragonCard::k_templateName);
    auto data = std::make_shared<DragonMissionsDragonCardData>();
    data->Dragon = Dragon(c.guid);
    data->IsAlreadySelected = c.alreadySelected;
    std::vector<std::uint64_t> tapped;
    data->OnDragonCardTapped = [&tapped](const SaveData_DrawnObject& dragon) { tapped.push_back(dragon.m_guid); };
    card->SetData(data);
    EXPECT_EQ(card->UnavailabilityScrim->activeSelf(), c.scrim);
    EXPECT_EQ(TextOf(card->DragonNameLabel), c.label);
    EXPECT_EQ(TextOf(card->DragonPowerLabel), "100");
    // The tap is reported even under the scrim, so whoever handles it has to deal with unavailable
    // dragons.
    card->BT_OnDragonCardTapped();
    EXPECT_EQ(tapped, (std::vector<std::uint64_t>{c.guid}));
  }
  // Own cards are the same entry by the dragon's GUID.
  DragonMissionsDragonCardData a, b;
  a.Dragon = Dragon(2);
  b.Dragon = Dragon(2);
  EXPECT_TRUE(a.Equals(b));
  b.Dragon = Dragon(3);
  EXPECT_FALSE(a.Equals(b));
}

TEST_F(DragonMissionsSlotTest, AHireCardEqualsOnlyItsOwnOffer) {
  auto offer = std::make_shared<DragonForHire>();
  offer->DragonDefinition = MatchObjectDefinition::Definitions["Plant_Dragon"];
  offer->Name = "Fern";
  // The copy has equal fields at another address, which is what separates comparing offers by
  // pointer from comparing them by value.
  auto rebuilt = std::make_shared<DragonForHire>(*offer);
  DragonMissionsDragonForHireCardData first, same, other;
  first.DragonForHire = offer;
  same.DragonForHire = offer;
  other.DragonForHire = rebuilt;
  EXPECT_TRUE(first.Equals(same));
  EXPECT_FALSE(first.Equals(other)) << "an equal offer of a rebuilt list is another entry";

  auto* card = Make<DragonMissionsDragonForHireCard>(DragonMissionsDragonForHireCard::k_templateName);
  // Copying the card data copies the shared pointer, so this card still refers to the same offer
  // as first.
  auto data = std::make_shared<DragonMissionsDragonForHireCardData>(first);
  data->IsCurrentlySelected = true;
  card->SetData(data);
  EXPECT_EQ(TextOf(card->DragonNameText), "Fern");
  EXPECT_EQ(StateOf(card->SelectedStateSwitch), "Selected");
  EXPECT_EQ(TextOf(card->GemCostLabel), std::to_string(offer->GetPremiumCost()));
  EXPECT_EQ(TextOf(card->DragonPowerLabel), "30");
}

TEST_F(DragonMissionsSlotTest, RewardTilesShowQuantityRarityAndSoundAndIgnoreAnUnofferedPremiumTap) {
  auto* tile = Make<DragonMissionRewardView>(DragonMissionRewardView::k_templateName);
  const DragonMission* mission = manager->GetMissionById("Mission_01");
  std::vector<int> revealTaps, premiumTaps;
  // The 4 is the tile's ViewIndex, which the reveal callback reports back, and the last function
  // supplies the price of 12 shown once a premium item is offered.
  tile->Init(
      mission, [&revealTaps](DragonMissionRewardView& view) { revealTaps.push_back(view.ViewIndex); },
      [&premiumTaps](DragonMissionRewardView&, int index) { premiumTaps.push_back(index); }, 4, [] { return 12; });
  EXPECT_EQ(StateOf(tile->StateSwitchRef), "Hidden");
  EXPECT_FALSE(tile->VideoBooth->activeSelf());
  tile->BT_OnTapPremiumItem();
  EXPECT_TRUE(premiumTaps.empty()) << "index -1: nothing offered yet";
  tile->BT_OnTapToReveal();
  EXPECT_EQ(revealTaps, (std::vector<int>{4}));

  // The sound column is decisive only for SFX_MonsterCreated. For the other rows the expected
  // sound is worked out from the rendered rarity further down.
  struct Case {
    const char* prefab;
    std::int32_t quantity;
    bool quantityShown;
    std::string quantityText;
    SoundClipId sound;
  };
  // A quantity of 1 hides the label, while 2 shows "x2". A mastery point has its own sound
  // whatever its rarity.
  const std::vector<Case> cases = {
      {"Stone", 1, false, "", SoundClipId::SFX_ShortCelebration_1},
      {"Stone", 2, true, "x2", SoundClipId::SFX_ShortCelebration_1},
      {DragonMissionsManager::kMasteryPointPrefab, 1, false, "", SoundClipId::SFX_MonsterCreated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefab) + " x" + std::to_string(c.quantity));
    // Cleared for each case because the check below demands exactly one sound per reveal.
    sounds.clear();
    tile->RevealItem(c.prefab, c.quantity);
    EXPECT_EQ(StateOf(tile->StateSwitchRef), "Revealed");
    EXPECT_TRUE(tile->HasRevealed);
    EXPECT_EQ(tile->QuantityLabel[0]->gameObject().activeSelf(), c.quantityShown);
    if (c.quantityShown) EXPECT_EQ(TextOf(tile->QuantityLabel[0]), c.quantityText);
    EXPECT_EQ(StateOf(tile->RarityStateSwitch), DragonMissionRewardView::RarityName(tile->RenderedRarity()));
    // Common and Uncommon share the small celebration and higher rarities get the bigger one, so a
    // Stone is judged by the rarity the tile really rendered.
    const SoundClipId expected =
        c.sound == SoundClipId::SFX_MonsterCreated ? c.sound
        : tile->RenderedRarity() == RarityID::Common || tile->RenderedRarity() == RarityID::Uncommon
            ? SoundClipId::SFX_ShortCelebration_1
            : SoundClipId::SFX_ShortCelebration_5;
    EXPECT_EQ(sounds, (std::vector<SoundClipId>{expected}));
  }
  sounds.clear();
  // The 3 is the quantity and the 1 is the index that the premium tap hands back, replacing the
  // initial -1 that made the earlier tap do nothing.
  tile->RevealPremiumItem("Stone", 3, 1);
  EXPECT_EQ(StateOf(tile->StateSwitchRef), "Premium");
  EXPECT_EQ(TextOf(tile->PremiumCostLabel), "12");
  EXPECT_TRUE(sounds.empty()) << "a premium offer makes no sound";
  tile->BT_OnTapPremiumItem();
  EXPECT_EQ(premiumTaps, (std::vector<int>{1}));
  tile->SetPurchasedState("Stone", 3);
  EXPECT_EQ(StateOf(tile->StateSwitchRef), "Purchased");
  tile->SetLockedState();
  EXPECT_EQ(StateOf(tile->StateSwitchRef), "Locked");

  auto* badge = Make<DragonMissionRemainingLootView>(DragonMissionRemainingLootView::k_templateName);
  // The badge shows the bare count, "2", without the "x" that the reward tiles put in front.
  badge->Render(RarityID::Rare, 2);
  EXPECT_EQ(StateOf(badge->RarityStateSwitch), "Rare");
  EXPECT_EQ(TextOf(badge->RemainingCountLabel[0]), "2");
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
