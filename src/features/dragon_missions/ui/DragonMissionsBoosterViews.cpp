/*
 * Draws boosters in three pieces: a slot, a list row for one booster type, and the cards inside
 * that row. Data comes in through Show, Init or the row's Data(), is stored, and Render then puts
 * it onto state switches, pictures and labels. Taps go the other way, from a button built in a
 * template to a BT_ method and on to the stored callback. The templates are assembled in code, so
 * the state names listed there have to match the strings the Render methods pass.
 */
#include "features/dragon_missions/ui/DragonMissionsBoosterViews.h"

#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using Slot = DragonMissionsBoosterSlotView;

// The picture of a booster's template in the image; hidden without one.
void ShowBoosterPicture(const platform::Handle<platform::Image>& handle, const std::string& prefab) {
  platform::Image* image = handle.Get();
  if (!image) return;
  image->gameObject().SetActive(!prefab.empty());
  // The object is already inactive here, so the old sprite can stay on it unseen until a later
  // call brings a prefab.
  if (prefab.empty()) return;
  if (SpritePtr sprite = PrefabDB::GetSpriteFromPrefab(prefab)) {
    image->SetSprite(sprite);
  } else {
    // With no sprite to be had from the prefab, the prefab's own name goes to the overload that
    // takes a string.
    image->SetSprite(prefab);
  }
}

std::string Localise(const std::string& term) {
  const auto& localise = DragonMissionsBeacon::Services().localise;
  // Without a localise service the raw term is shown, so a label still gets some text.
  return localise ? localise(term) : term;
}

}  // namespace

// --- Slot view

const char* Slot::StateName(State state) {
  switch (state) {
    case State::Selected:
      return "Selected";
    case State::Assigned:
      return "Assigned";
    case State::Empty:
      break;
  }
  // Empty leaves the switch and lands here, as does a value outside the enum, so the caller never
  // gets a null name.
  return "Empty";
}

void Slot::Init(std::function<void(Slot&)> onTap, std::int32_t index) {
  // The callback receives the slot itself, so one function can serve several slots and tell them
  // apart by SlotIndex. Init leaves _state alone: calling it again redraws what the last Show
  // stored.
  _onTapCallback = std::move(onTap);
  SlotIndex = index;
  Render();
}

void Slot::Show(State state, const DragonMissionBooster* selected, const DragonMissionBooster* assigned) {
  _state = state;
  _hasSelected = selected != nullptr;
  // Only the prefab names are copied, so neither booster has to outlive this call.
  _selectedPrefab = selected ? selected->Prefab : std::string();
  _assignedPrefab = assigned ? assigned->Prefab : std::string();
  Render();
}

void Slot::Render() {
  UIUtils::SafeSetState(StatusStateSwitch, StateName(_state));
  // Only the picture belonging to the current state is refreshed; an Empty slot touches neither.
  if (_state == State::Assigned) ShowBoosterPicture(AssignedBoosterIcon, _assignedPrefab);
  if (_state == State::Selected) {
    // The inner switch follows _hasSelected, not the prefab name: a pending booster with an empty
    // prefab still counts as "Selected", with its picture hidden.
    UIUtils::SafeSetState(SelectedStateSwitch, _hasSelected ? "Selected" : "Empty");
    ShowBoosterPicture(SelectedBoosterIcon, _selectedPrefab);
  }
}

void Slot::PlayJiggleAnimation() {
  if (platform::Animation* jiggle = JiggleAnimation.Get()) jiggle->Play();
}

void Slot::BT_OnBoosterTapped() {
  if (_onTapCallback) _onTapCallback(*this);
}

void Slot::RegisterTemplate(platform::Engine& engine) {
  // Makes repeated registration harmless, since a name that is already known returns before
  // anything is built.
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{140.0f, 140.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    // The slot is added before its button because ButtonOn needs the instance that will receive
    // the tap.
    auto* slot = root.AddComponent<Slot>();
    slot->JiggleAnimation = root.AddComponent<platform::Animation>();
    ButtonOn<&Slot::BT_OnBoosterTapped>(root, "BT_Booster", {0.0f, 0.0f}, kSize, slot, "DM_BoosterSlot");
    // These are the three strings StateName returns; rename one in both places or the switch is
    // asked for a look it does not have.
    StateSwitch* states = StateLooks(root, "StatusStateSwitch", {"Empty", "Selected", "Assigned"}, {0.0f, 0.0f}, kSize);
    slot->StatusStateSwitch = states;
    // Nested in the outer "Selected" look, this switch separates an open slot with a pending
    // booster from an open slot without one.
    StateSwitch* selected =
        StateLooks(*LookOf(*states, "Selected"), "SelectedStateSwitch", {"Selected", "Empty"}, {0.0f, 0.0f}, kSize);
    slot->SelectedStateSwitch = selected;
    // The pictures over the button let the taps through.
    platform::Image& pending =
        Picture(*LookOf(*selected, "Selected"), "SelectedBoosterIcon", {0.0f, 0.0f}, {110.0f, 110.0f}, "UI_Clear");
    pending.SetRaycastTarget(false);
    slot->SelectedBoosterIcon = &pending;
    platform::Image& committed =
        Picture(*LookOf(*states, "Assigned"), "AssignedBoosterIcon", {0.0f, 0.0f}, {110.0f, 110.0f}, "UI_Clear");
    committed.SetRaycastTarget(false);
    slot->AssignedBoosterIcon = &committed;
  });
}

// --- Booster list row

bool DragonMissionsBoosterViewData::Equals(const QVScrollViewElementData& other) const {
  const auto* row = dynamic_cast<const DragonMissionsBoosterViewData*>(&other);
  // Rows match on type alone. Two Success rows with different counts or a different selection are
  // still equal, and data of another class fails the cast and is not.
  return row && row->BoosterType == BoosterType;
}

void DragonMissionsBoosterView::Render() {
  const auto data = std::dynamic_pointer_cast<DragonMissionsBoosterViewData>(Data());
  // Missing data, or data of another class, leaves the row as it is.
  if (!data) return;
  // Named after its type, so that a UI path reaches the row of one type.
  gameObject().SetName(data->BoosterType == DragonMissionBoosterType::Success ? "BoosterRow_Success"
                                                                             : "BoosterRow_Mastery");
  if (data->BoosterType == DragonMissionBoosterType::Success)
    UIUtils::SafeSetText(BoosterDescription, Localise(k_successDescriptionTerm));
  // Stops at the shorter list: five boosters on the template's three cards show the first three.
  for (std::size_t i = 0; i < data->Boosters.size() && i < BoosterCards.size(); ++i) {
    DragonMissionsBoosterCard* card = BoosterCards[i].Get();
    const DragonMissionBooster* booster = data->Boosters[i];
    if (!card || !booster) continue;
    DragonMissionsBoosterCardData cardData;
    cardData.Booster = booster;
    // Counts are matched to boosters by index, and a missing one reads as 0. With three boosters
    // and counts {2, 1}, the third card gets 0 and shows its gem price.
    cardData.InventoryCount = i < data->InventoryCounts.size() ? data->InventoryCounts[i] : 0;
    cardData.OnBoosterCardTapped = data->OnBoosterCardTapped;
    cardData.IsCurrentlySelected = booster->BoosterId == data->SelectedBoosterId;
    card->Init(std::move(cardData));
  }
}

void DragonMissionsBoosterView::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{900.0f, 210.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* layout = root.AddComponent<platform::LayoutElement>();
    // Minimum and preferred size are equal, so the row asks its layout for exactly 900 by 210.
    layout->minWidth = layout->preferredWidth = kSize.x;
    layout->minHeight = layout->preferredHeight = kSize.y;
    auto* row = root.AddComponent<DragonMissionsBoosterView>();
    row->BoosterDescription = Label(root, "BoosterDescription", {0.0f, 85.0f}, {860.0f, 36.0f});
    constexpr platform::Vector2 kCard{240.0f, 160.0f};
    for (int i = 0; i < k_cards; ++i) {
      // Centres fall at x = -280, 0 and 280. Cards 240 wide leave gaps of 40 and reach 400 to each
      // side, inside the row's 450.
      platform::GameObject& holder =
          Part(root, ("BoosterCard" + std::to_string(i)).c_str(), {-280.0f + 280.0f * static_cast<float>(i), -20.0f},
               kCard);
      auto* card = holder.AddComponent<DragonMissionsBoosterCard>();
      ButtonOn<&DragonMissionsBoosterCard::BT_OnBoosterCardTapped>(holder, "BT_BoosterCard", {0.0f, 0.0f}, kCard, card,
                                                                   "DM_BoosterCard");
      card->SelectedStateSwitch =
          StateLooks(holder, "SelectedStateSwitch", {"Selected", "Unselected"}, {0.0f, 0.0f}, kCard);
      StateSwitch* owned = StateLooks(holder, "OwnedStateSwitch", {"Owned", "Unowned"}, {0.0f, -60.0f}, {200.0f, 36.0f});
      card->OwnedStateSwitch = owned;
      card->InventoryCountLabel = Label(*LookOf(*owned, "Owned"), "InventoryCountLabel", {0.0f, 0.0f}, {200.0f, 40.0f});
      card->GemCostLabel = Label(*LookOf(*owned, "Unowned"), "GemCostLabel", {0.0f, 0.0f}, {200.0f, 40.0f});
      card->BoosterIcon = &Picture(holder, "BoosterIcon", {0.0f, 10.0f}, {90.0f, 90.0f}, "UI_Clear");
      card->BoosterSizeText = Label(holder, "BoosterSizeText", {0.0f, 62.0f}, {200.0f, 32.0f});
      // The card's pictures and texts let the taps through to its button.
      for (platform::Graphic* graphic : {static_cast<platform::Graphic*>(card->BoosterIcon.Get()),
                                         static_cast<platform::Graphic*>(card->BoosterSizeText.Get()),
                                         static_cast<platform::Graphic*>(card->GemCostLabel.Get()),
                                         static_cast<platform::Graphic*>(card->InventoryCountLabel.Get())})
        if (graphic) graphic->SetRaycastTarget(false);
      // Appended in order of i, which is what lets Render pair BoosterCards[i] with Boosters[i].
      row->BoosterCards.emplace_back(card);
    }
  });
}

// --- Booster card

void DragonMissionsBoosterCard::Init(DragonMissionsBoosterCardData data) {
  // Stored even when Booster is null. Render then returns early and taps do nothing, because both
  // check the pointer. The card does not own the booster, which must live as long as the card may
  // be drawn or tapped.
  _data = std::move(data);
  Render();
}

void DragonMissionsBoosterCard::Render() {
  if (!_data.Booster) return;
  UIUtils::SafeSetState(SelectedStateSwitch, _data.IsCurrentlySelected ? "Selected" : "Unselected");
  UIUtils::SafeSetState(OwnedStateSwitch, _data.InventoryCount < 1 ? "Unowned" : "Owned");
  ShowBoosterPicture(BoosterIcon, _data.Booster->Prefab);
  UIUtils::SafeSetText(BoosterSizeText, Localise(_data.Booster->SizeLocKey));
  // Uses the same test as the switch above, so the label written is the one in the chosen look: a
  // count of 0 writes the gem cost, a count of 2 writes "2". The two tests must change together.
  if (_data.InventoryCount < 1) {
    UIUtils::SafeSetLiteralText(GemCostLabel, std::to_string(_data.Booster->GemCost));
  } else {
    UIUtils::SafeSetLiteralText(InventoryCountLabel, std::to_string(_data.InventoryCount));
  }
}

void DragonMissionsBoosterCard::BT_OnBoosterCardTapped() {
  if (_data.Booster && _data.OnBoosterCardTapped) _data.OnBoosterCardTapped(*_data.Booster);
}

}  // namespace ashvale
