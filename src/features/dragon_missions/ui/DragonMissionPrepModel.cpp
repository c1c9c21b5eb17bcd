/*
 * Holds the choices and rules behind preparing one mission: which dragons and boosters sit in
 * which slots, what they are worth, and whether the mission may start. Open loads the mission and
 * sizes the slots, and has to succeed before the tap handlers are of use. The handlers edit a
 * pending (Selected) choice next to the committed (Assigned) one, then ask for a redraw that
 * TakeRender hands out. The points, button states and start parameters are derived from the slots
 * and from _selectedBoosters. Three statics outlive the model, so choices, hire offers and the
 * supercharge celebration survive a trip to the gem shop.
 */
#include "features/dragon_missions/ui/DragonMissionPrepModel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/DragonMissionPrepServices.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Model = DragonMissionPrepModel;
using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;

std::string PrefabOf(const Model::Record& dragon) {
  return dragon.m_prefabName.value_or("");
}

std::string PrefabOf(const DragonForHire& dragon) {
  return dragon.DragonDefinition ? dragon.DragonDefinition->PrefabName : std::string();
}

bool SameDragon(const std::optional<Model::Record>& a, const Model::Record& b) {
  return a && a->m_guid == b.m_guid;
}

// Replaces each occurrence of token from left to right. The search resumes behind the inserted
// text, so a replacement that itself contains the token is not expanded again: "a{x}b{x}" with
// "{x}" replaced by "c" gives "acbc". The token must not be empty, as an empty string is found at
// any position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& token, const std::string& with) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
    text.replace(at, token.size(), with);
  return text;
}

}  // namespace

// One list of offers per configured dragon slot, in slot order. It is static so that the offers
// stay the same when the screen is opened again with kept choices; Open rebuilds it only when
// there are none.
std::vector<std::vector<DragonForHire>> Model::s_dragonsForHire;
// Set once the supercharge celebration has been handed out, and cleared together with the kept
// choices in ClearSavedState.
bool Model::s_reachedSupercharge = false;
// The choices kept while the player is away from the screen. Whether it holds a value also decides
// in Open if the hire offers are rebuilt.
std::optional<Model::MissionPrepState> Model::s_missionPrepState;

Logger& Model::_log() {
  static Logger& logger = Logger::Factory::Create("Component_UGUI_ModalDragonMissions_MissionPrep");
  return logger;
}

// Negative view counts become 0, because Open converts both counts to unsigned sizes and a
// negative one would turn into a huge slot list.
Model::DragonMissionPrepModel(DragonMissionsManager& manager, int dragonSlotViews, int boosterSlotViews)
    : m_manager(manager),
      m_dragonSlotViews(std::max(dragonSlotViews, 0)),
      m_boosterSlotViews(std::max(boosterSlotViews, 0)) {}

// The service may be unset; the event is then dropped silently. Sound treats its own service the
// same way.
void Model::UIEvent(const std::string& element) const {
  if (const auto& send = ServicesOf(UIServices).sendUIEvent) send(element);
}

void Model::Sound(SoundClipId sound) const {
  if (const auto& play = ServicesOf(UIServices).playSound) play(sound);
}

// Hands out the pending render request once: it is copied and then cleared, so a second call
// without a new request returns nothing.
std::optional<Model::RenderRequest> Model::TakeRender() {
  std::optional<RenderRequest> render = _render;
  _render.reset();
  return render;
}

// The number of slots the mission asks for, which can exceed _slots.size() because Open caps that
// at the number of slot views. Code that indexes _slots by this count has to check both limits.
int Model::ConfiguredSlotCount() const {
  return _selectedMissionConfig ? static_cast<int>(_selectedMissionConfig->DragonSlots.size()) : 0;
}

bool Model::MissionPrepStepActive() const {
  return m_manager.IsFTUEStepActive(FTUE::MissionPrep);
}

// --- Opening

bool Model::Open(const std::string& missionId) {
  _missionId = missionId;
  _selectedMission = m_manager.GetMissionById(missionId);
  _selectedMissionConfig = m_manager.GetCurrentMasteryMissionConfig(missionId);
  // On failure Open stops here, before slots, kept choices or hire offers are touched.
  if (!_selectedMission || !_selectedMissionConfig) {
    _log().Error("{0}", "The mission prep cannot open the mission " + missionId + ": it has no current level");
    return false;
  }
  // Choices kept for another mission do not fit this one, and its dragons for hire are rebuilt here.
  if (s_missionPrepState && s_missionPrepState->MissionId != missionId) {
    platform::EngineLog::Log("DragonMissions: the prep choices kept for " + s_missionPrepState->MissionId +
                             " are dropped as " + missionId + " opens");
    // This has to happen before the hire offers are considered below: with the kept state gone,
    // they are rebuilt for the new mission instead of carrying over from the old one.
    ClearSavedState();
  }
  const int n = ConfiguredSlotCount();
  // The slots are limited to what the screen can show: a mission with 6 dragon slots on a screen
  // with 5 views gets 5.
  _slots.assign(static_cast<std::size_t>(std::min(n, m_dragonSlotViews)), DragonSlot{});
  for (std::size_t i = 0; i < _slots.size(); ++i)
    _slots[i].RequiredAttribute = _selectedMissionConfig->DragonSlots[i].DragonAttribute;
  _boosterSlots.assign(static_cast<std::size_t>(m_boosterSlotViews), BoosterSlot{});
  InitializeEligibleDragons();
  _canHire = m_manager.CanHireADragon();
  // Kept choices may include hired dragons, so the offers they came from are left as they were.
  // Without kept choices the list is made anew.
  if (!s_missionPrepState) InitializeDragonForHire();
  _hasAvailableDragons = false;
  // Stops at the first slot that has an available dragon; one is enough to enable the autofill
  // button.
  for (std::size_t i = 0; i < _slots.size() && !_hasAvailableDragons; ++i)
    _hasAvailableDragons = HasAvailableDragons(static_cast<int>(i));
  // The defaults come first because RestoreMissionPrepState may replace both the button state and
  // _state when an open slot was kept.
  _addBoosterButtonState = "DisabledAddBooster";
  _state = State::MissionInfo;
  RestoreMissionPrepState();
  Request(false, false);
  _ftueState = MissionPrepStepActive() ? FTUEState::Intro : FTUEState::FTUEComplete;
  _ftueRenderPending = true;
  if (_ftueState == FTUEState::Intro) {
    platform::EngineLog::Log("DragonMissions: the prep walk of " + missionId + " starts");
    m_manager.SendFtueEvent(GetFtueStateStat(_ftueState), "start");
  }
  return true;
}

// Adds one list per configured slot even when there is no owned-dragon manager, so that
// _eligibleDragons can be indexed by slot number. The lists are not filtered by availability here;
// the readers ask IsDragonAvailable at the time of use.
void Model::InitializeEligibleDragons() {
  _eligibleDragons.clear();
  const OwnedMonsterManager* owned = m_manager.OwnedMonsters();
  for (const DragonMissionDragonSlot& slot : _selectedMissionConfig->DragonSlots) {
    std::vector<Record> dragons;
    if (owned) owned->GetDragonsByAttribute(&dragons, slot.DragonAttribute, nullptr, k_maxEligibleDragons, true);
    _eligibleDragons.push_back(std::move(dragons));
  }
}

// Adds a list for each slot, left empty when hiring is not possible or there is no offer, so that
// list index and slot index stay equal. Offers are sorted weakest first, and those of equal power
// keep the order in which the manager gave them.
void Model::InitializeDragonForHire() {
  s_dragonsForHire.clear();
  for (const DragonMissionDragonSlot& slot : _selectedMissionConfig->DragonSlots) {
    std::vector<DragonForHire> offers;
    if (_canHire) {
      if (auto found = m_manager.GetDragonsForHire(slot.DragonAttribute, _selectedMission, _selectedMissionConfig)) {
        offers = std::move(*found);
        std::stable_sort(offers.begin(), offers.end(),
                         [](const DragonForHire& a, const DragonForHire& b) { return PowerOf(a) < PowerOf(b); });
      }
    }
    s_dragonsForHire.push_back(std::move(offers));
  }
}

bool Model::HasAvailableDragons(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= _slots.size() ||
      static_cast<std::size_t>(slot) >= _eligibleDragons.size())
    return false;
  const std::vector<Record>& eligible = _eligibleDragons[static_cast<std::size_t>(slot)];
  return std::any_of(eligible.begin(), eligible.end(), [this](const Record& d) { return IsDragonAvailable(d); });
}

// --- Slot operations (the slot view's own)

void Model::SetSelectedDragon(int slot, const Record* dragon) {
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  s.SelectedDragon = dragon ? std::optional<Record>(*dragon) : std::nullopt;
  s.SelectedHiredDragon.reset();
  s.state = SlotState::Selected;
}

void Model::SetSelectedHiredDragon(int slot, const DragonForHire* dragon) {
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  s.SelectedHiredDragon = dragon ? std::optional<DragonForHire>(*dragon) : std::nullopt;
  s.SelectedDragon.reset();
  s.state = SlotState::Selected;
}

// Commits an own dragon and clears the other three dragon fields, which keeps a slot from holding
// an own and a hired dragon at once. The pending choices are cleared before the argument is read,
// so the argument must not refer to the slot's own SelectedDragon; callers pass a copy.
void Model::SetAssignedDragon(int slot, const Record& dragon, bool isAutoFill) {
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  s.SelectedDragon.reset();
  s.SelectedHiredDragon.reset();
  s.AssignedDragon = dragon;
  s.AssignedHiredDragon.reset();
  s.IsAutoFill = isAutoFill;
  s.state = SlotState::Assigned;
}

void Model::SetAssignedHiredDragon(int slot, const DragonForHire& dragon) {
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  s.SelectedDragon.reset();
  s.SelectedHiredDragon.reset();
  s.AssignedHiredDragon = dragon;
  s.AssignedDragon.reset();
  s.state = SlotState::Assigned;
}

// Resets the whole slot but carries over the required attribute, which comes from the mission and
// not from the player. Without it the autofill would sort the slot into the wrong group.
void Model::SetEmptyDragonSlot(int slot) {
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  const auto attribute = s.RequiredAttribute;
  s = DragonSlot{};
  s.RequiredAttribute = attribute;
}

// The open dragon slot goes back to its committed dragon (its pending choice dropped).
void Model::CloseDragonSlot(bool sendFunnel) {
  if (!_selectedDragonSlot) return;
  const int slot = *_selectedDragonSlot;
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  if (s.AssignedDragon) {
    const Record dragon = *s.AssignedDragon;
    if (sendFunnel) SendDragonFunnel("free", &dragon, nullptr, false, slot);
    // The committed dragon is placed again with isAutoFill false, so opening and closing a slot
    // turns an autofilled dragon into one chosen by hand.
    SetAssignedDragon(slot, dragon, false);
  } else if (s.AssignedHiredDragon) {
    const DragonForHire dragon = *s.AssignedHiredDragon;
    if (sendFunnel) SendDragonFunnel("hire", nullptr, &dragon, false, slot);
    SetAssignedHiredDragon(slot, dragon);
  } else {
    SetEmptyDragonSlot(slot);
  }
  _selectedDragonSlot.reset();
}

// Only forgets which slots are open. Pending choices, slot states and booster counts stay as they
// are, unlike with CloseDragonSlot and CloseBoosterSlot.
void Model::ShowMissionInfo() {
  _selectedDragonSlot.reset();
  _selectedBoosterSlot.reset();
}

void Model::OnDragonSlotTapped(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= _slots.size()) return;
  if (ServicesOf(UIServices).anyTutorialShowing()) return;
  UIEvent("dragon_slot");
  Sound(SoundClipId::SFX_SelectObject1);
  CloseBoosterSlot();
  // Has to be worked out before CloseDragonSlot clears _selectedDragonSlot. Tapping the slot that
  // is already open gives no fade; opening another slot, or the first one, does.
  const bool fade = !_selectedDragonSlot || *_selectedDragonSlot != slot;
  CloseDragonSlot(true);
  _state = State::DragonSelect;
  _selectedDragonSlot = slot;
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  // The pending choice starts out as the committed dragon, so the player sees the current dragon
  // as selected and can tap it to take it off.
  if (s.AssignedHiredDragon && !s.AssignedDragon) {
    const DragonForHire hired = *s.AssignedHiredDragon;
    SetSelectedHiredDragon(slot, &hired);
  } else {
    const std::optional<Record> own = s.AssignedDragon;
    SetSelectedDragon(slot, own ? &*own : nullptr);
  }
  Request(fade, false);
  if (_ftueState == FTUEState::TapSlot) AdvanceFTUEState();
}

// Works as a toggle on the open slot's pending choice: tapping the selected dragon again clears
// it, tapping another replaces it. In both cases the former choice is reported as removed. Nothing
// is committed until BT_OnAddDragonClicked, and without an open slot the tap is ignored.
void Model::OnDragonCardTapped(const Record& dragon) {
  if (!_selectedDragonSlot) return;
  const int slot = *_selectedDragonSlot;
  UIEvent("dragon_select");
  Sound(SoundClipId::SFX_SelectObject1);
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  const Record* choice = &dragon;
  if (s.SelectedDragon) {
    const Record previous = *s.SelectedDragon;
    SendDragonFunnel("remove", &previous, nullptr, s.IsAutoFill, slot);
    if (previous.m_guid == dragon.m_guid) choice = nullptr;
  }
  SetSelectedDragon(slot, choice);
  Request(false, true);
  if (_ftueState == FTUEState::SelectDragon) AdvanceFTUEState();
}

void Model::OnDragonForHireCardTapped(const DragonForHire& dragon) {
  if (!_selectedDragonSlot) return;
  const int slot = *_selectedDragonSlot;
  UIEvent("dragon_select");
  DragonSlot& s = _slots[static_cast<std::size_t>(slot)];
  // Offers are told apart by their prefab name, where own dragons are compared by guid. Two offers
  // with the same prefab name therefore count as the same choice.
  if (s.SelectedHiredDragon && PrefabOf(*s.SelectedHiredDragon) == PrefabOf(dragon)) {
    const DragonForHire previous = *s.SelectedHiredDragon;
    SendDragonFunnel("remove", nullptr, &previous, s.IsAutoFill, slot);
    s.SelectedHiredDragon.reset();
  } else {
    if (s.AssignedDragon) {
      const Record assigned = *s.AssignedDragon;
      SendDragonFunnel("remove", &assigned, nullptr, s.IsAutoFill, slot);
    } else if (s.AssignedHiredDragon) {
      const DragonForHire assigned = *s.AssignedHiredDragon;
      SendDragonFunnel("remove", nullptr, &assigned, s.IsAutoFill, slot);
    }
    SetSelectedHiredDragon(slot, &dragon);
  }
  Request(false, true);
}

void Model::BT_OnAddDragonClicked() {
  if (!_selectedDragonSlot) return;
  const int open = *_selectedDragonSlot;
  UIEvent("dragon_add");
  Sound(SoundClipId::SFX_Vavu_ItemHitsShip);
  DragonSlot& s = _slots[static_cast<std::size_t>(open)];
  if (s.SelectedDragon) {
    // The copy is needed: SetAssignedDragon clears SelectedDragon before it reads its argument, so
    // a reference into the slot would be read after its value is gone.
    const Record dragon = *s.SelectedDragon;
    SendDragonFunnel("free", &dragon, nullptr, false, open);
    SetAssignedDragon(open, dragon, false);
  } else if (s.SelectedHiredDragon) {
    const DragonForHire dragon = *s.SelectedHiredDragon;
    SendDragonFunnel("hire", nullptr, &dragon, false, open);
    SetAssignedHiredDragon(open, dragon);
  }
  // The next slot opens on the list of own dragons, even if the last one was filled from the hire
  // list.
  if (_state == State::DragonForHire) _state = State::DragonSelect;
  const int n = static_cast<int>(_slots.size());
  std::optional<int> next;
  // Looks for the next unfilled slot in a circle, starting behind the open one and leaving out the
  // open one itself. With 5 slots and slot 3 open, the order is 4, 0, 1, 2.
  for (int k = 1; k < n && !next; ++k) {
    const int index = (open + k) % n;
    if (!_slots[static_cast<std::size_t>(index)].IsFilled()) next = index;
  }
  if (next) {
    // The committed dragon of the slot left stays; its pending choice is gone.
    CloseDragonSlot(false);
    _selectedDragonSlot = *next;
    SetSelectedDragon(*next, nullptr);
    Request(true, false);
  } else {
    // No funnel event is asked for here, since the dragon just added has already been reported
    // above.
    CloseDragonSlot(false);
    _state = State::MissionInfo;
    Request(false, false);
    SendDragonMissionFunnelEvent("fill_dragons");
  }
  if (_ftueState == FTUEState::AddDragon) AdvanceFTUEState();
}

void Model::BT_ToggleDragonForHireSelect() {
  // The hire list and the tap outside are off until the walk is complete, so the player cannot
  // leave the slot the walk is pointing at through them.
  if (_ftueState != FTUEState::FTUEComplete) return;
  Sound(SoundClipId::SFX_SelectObject1);
  if (_state == State::DragonSelect) {
    _state = State::DragonForHire;
  } else if (_state == State::DragonForHire) {
    _state = State::DragonSelect;
  }
  Request(false, false);
}

void Model::BT_OnTapOutsideDragonBoosterSelectClicked() {
  if (_ftueState != FTUEState::FTUEComplete) return;
  if (_state != State::DragonSelect && _state != State::BoosterSelect && _state != State::DragonForHire) return;
  if (_selectedDragonSlot) {
    CloseDragonSlot(false);
  } else {
    CloseBoosterSlot();
  }
  _state = State::MissionInfo;
  Request(false, true);
}

// --- Autofill

bool Model::IsDragonAvailable(const Record& dragon) const {
  return m_manager.IsDragonAvailable(&dragon);
}

// The number of attributes of the dragon's breed, or 0 when its definition is absent or is not a
// dragon. The autofill asks for exactly 1 or 2, so such a record can only be placed in a slot that
// takes any dragon.
int Model::AttributeCount(const Record& dragon) {
  const std::shared_ptr<const MatchObjectDefinition> definition = dragon.Definition();
  const MonsterDefinition* monster = definition && definition->IsADragon() ? definition->AsMonsterDef() : nullptr;
  return monster ? static_cast<int>(monster->Breed().attributes.size()) : 0;
}

// Works out a suggestion per slot in four passes without changing the slots; BT_OnAutofillClicked
// applies it. The set of taken guids keeps a dragon from being suggested twice. Slots that take
// any dragon come last so that they do not use up one that a slot with a fixed attribute needs.
// What is already assigned is not considered. A slot without a fitting dragon stays empty in the
// result.
void Model::CalculateAutofilledDragons() {
  const int n = ConfiguredSlotCount();
  _autofilledDragons = std::vector<std::optional<Record>>(static_cast<std::size_t>(n));
  std::vector<std::optional<Record>>& result = *_autofilledDragons;
  std::set<std::uint64_t> taken;
  std::vector<int> anySlots, specificSlots;
  for (int i = 0; i < n && static_cast<std::size_t>(i) < _slots.size(); ++i) {
    if (_slots[static_cast<std::size_t>(i)].RequiredAttribute == DragonMissionDragonAttribute::Any) {
      anySlots.push_back(i);
    } else {
      specificSlots.push_back(i);
    }
  }
  const auto eligible = [this](int slot) -> const std::vector<Record>& {
    // Static because the lambda returns a reference, which has to stay valid after the call.
    static const std::vector<Record> none;
    return static_cast<std::size_t>(slot) < _eligibleDragons.size() ? _eligibleDragons[static_cast<std::size_t>(slot)]
                                                                    : none;
  };
  // The first dragon in the slot's list that is available, not yet taken and has exactly the given
  // number of attributes; 0 means that the number does not matter. The result points into
  // _eligibleDragons, which does not change during the calculation.
  const auto firstFree = [&](int slot, int attributes) -> const Record* {
    for (const Record& dragon : eligible(slot)) {
      if (attributes > 0 && AttributeCount(dragon) != attributes) continue;
      if (!IsDragonAvailable(dragon) || taken.count(dragon.m_guid) != 0) continue;
      return &dragon;
    }
    return nullptr;
  };
  // 1. Dragons of one attribute into the slots that ask for one.
  std::vector<int> unfilled = specificSlots;
  std::vector<int> filledFirst;
  for (int slot : specificSlots) {
    const Record* dragon = firstFree(slot, 1);
    if (!dragon) continue;
    result[static_cast<std::size_t>(slot)] = *dragon;
    taken.insert(dragon->m_guid);
    unfilled.erase(std::find(unfilled.begin(), unfilled.end(), slot));
    filledFirst.push_back(slot);
  }
  // 2. Dragons of two attributes into the rest, the slots with the fewest eligible dragons first.
  std::stable_sort(unfilled.begin(), unfilled.end(),
                   [&](int a, int b) { return eligible(a).size() < eligible(b).size(); });
  for (int slot : unfilled) {
    const Record* dragon = firstFree(slot, 2);
    if (!dragon) continue;
    result[static_cast<std::size_t>(slot)] = *dragon;
    taken.insert(dragon->m_guid);
  }
  // 3. A stronger two-attribute dragon replaces a one-attribute dragon of the first pass.
  for (int slot : filledFirst) {
    std::optional<Record>& placed = result[static_cast<std::size_t>(slot)];
    const std::int32_t placedPower = PowerOf(*placed);
    for (const Record& dragon : eligible(slot)) {
      // Takes the first stronger dragon in list order and stops, which need not be the strongest.
      // With 40 placed and free two-attribute dragons of 30, 50 and 70 in that order, the 50 is
      // chosen. Equal power does not replace.
      if (AttributeCount(dragon) != 2 || !IsDragonAvailable(dragon) || taken.count(dragon.m_guid) != 0) continue;
      if (PowerOf(dragon) <= placedPower) continue;
      // The replaced dragon becomes free again and can still be used by a later slot of this pass
      // or by the last pass. Its guid must be erased before placed is overwritten.
      taken.erase(placed->m_guid);
      placed = dragon;
      taken.insert(dragon.m_guid);
      break;
    }
  }
  // 4. Any dragon into the slots that take any.
  for (int slot : anySlots) {
    const Record* dragon = firstFree(slot, 0);
    if (!dragon) continue;
    result[static_cast<std::size_t>(slot)] = *dragon;
    taken.insert(dragon->m_guid);
  }
}

void Model::BT_OnAutofillClicked() {
  // The walk fills the slots by hand; its autofill button shows disabled.
  if (TutorialRunning()) return;
  UIEvent("autofill");
  Sound(SoundClipId::SFX_Vavu_ItemHitsShip);
  // The suggestion is calculated once and then reused by this model, so repeated taps give the
  // same dragons. AutofillButtonState compares the slots with it.
  if (!_autofilledDragons) CalculateAutofilledDragons();
  const std::vector<std::optional<Record>> suggestion = *_autofilledDragons;
  for (std::size_t i = 0; i < suggestion.size() && i < _slots.size(); ++i) {
    // A slot without a suggestion keeps whatever it holds, including a hired dragon.
    if (!suggestion[i]) continue;
    SendDragonFunnel("free", &*suggestion[i], nullptr, true, static_cast<int>(i));
    SetAssignedDragon(static_cast<int>(i), *suggestion[i], true);
    // The open slot has just been filled, so it is no longer open. If it stayed selected,
    // CloseDragonSlot below would place its dragon again and lose the autofill mark.
    if (_selectedDragonSlot && *_selectedDragonSlot == static_cast<int>(i)) _selectedDragonSlot.reset();
  }
  if (_state == State::DragonSelect) {
    CloseDragonSlot(false);
    _state = State::MissionInfo;
  }
  SendDragonMissionFunnelEvent("autofill");
  Request(false, true);
}

// Until a suggestion has been calculated, the button is active whenever a dragon is available.
// Afterwards it is active only while the slots differ from the suggestion, so it turns off right
// after autofill and on again when the player changes one of the own dragons.
std::string Model::AutofillButtonState() const {
  if (TutorialRunning() || !_hasAvailableDragons) return "Disabled";
  if (!_autofilledDragons) return "Active";
  for (std::size_t i = 0; i < _autofilledDragons->size() && i < _slots.size(); ++i) {
    const std::optional<Record>& suggested = (*_autofilledDragons)[i];
    const std::optional<Record>& assigned = _slots[i].AssignedDragon;
    if (suggested.has_value() != assigned.has_value()) return "Active";
    if (suggested && suggested->m_guid != assigned->m_guid) return "Active";
  }
  return "Disabled";
}

// --- Boosters

std::int32_t Model::GetBoostersTempInventoryCount(const std::string& boosterId) const {
  std::int32_t count = m_manager.GetOrCreateBoosterInventory(boosterId).InventoryCount;
  for (std::size_t i = 0; i < _boosterSlots.size(); ++i) {
    if (_selectedBoosterSlot && static_cast<std::size_t>(*_selectedBoosterSlot) == i) continue;
    if (_boosterSlots[i].AssignedBooster == boosterId) --count;
  }
  return count;
}

// Keeps the number of slots that use each booster. An entry that falls to 0 stays in the map, so
// readers have to cope with a count of 0: the points multiply by it and StartMission skips it.
void Model::UpdateSelectedBoosters(const std::string& boosterId, std::int32_t delta) {
  if (const auto found = _selectedBoosters.find(boosterId); found != _selectedBoosters.end()) {
    found->second += delta;
  } else if (delta >= 1) {
    _selectedBoosters[boosterId] = delta;
  } else {
    _log().Error("{0}", "We're trying to remove a booster that isn't even added? " + boosterId);
  }
}

// Clears the slot and reports the pending booster as removed, with an empty id and a cost of 0
// when there was none. The event has to be put together before the reset wipes the choice. Boost
// events count positions from 1, so slot 0 is sent as 1.
void Model::SetEmptyBoosterSlot(int slot) {
  BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(slot)];
  const DragonMissionBooster* pending = s.SelectedBooster.empty() ? nullptr : m_manager.GetBoosterById(s.SelectedBooster);
  m_manager.SendBoostEvent(_selectedMission, pending ? pending->BoosterId : std::string(), "remove",
                           pending ? pending->GemCost : 0, slot + 1);
  s = BoosterSlot{};
}

void Model::CloseBoosterSlot() {
  if (!_selectedBoosterSlot) return;
  const int slot = *_selectedBoosterSlot;
  BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(slot)];
  if (!s.AssignedBooster.empty()) {
    s.SelectedBooster.clear();
    s.state = SlotState::Assigned;
    // Gives back the count that OnBoosterSlotTapped took away when the slot was opened. The two
    // must stay paired, or the booster's points would drift with each opening and closing.
    UpdateSelectedBoosters(s.AssignedBooster, 1);
  } else {
    SetEmptyBoosterSlot(slot);
  }
  _selectedBoosterSlot.reset();
}

void Model::OnBoosterSlotTapped(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= _boosterSlots.size()) return;
  if (ServicesOf(UIServices).anyTutorialShowing()) return;
  UIEvent("booster_slot");
  Sound(SoundClipId::SFX_SelectObject1);
  CloseDragonSlot(true);
  if (MissionPrepStepActive()) return;
  // The slot that was open is closed before the new one is opened, so that its committed booster
  // is counted again. Tapping the same slot twice thus adds one and takes one away.
  CloseBoosterSlot();
  BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(slot)];
  // While its slot is open, a committed booster is not part of _selectedBoosters; its value is
  // then found through SelectedBoosterPoints, as the pending choice starts out as this booster.
  if (!s.AssignedBooster.empty()) UpdateSelectedBoosters(s.AssignedBooster, -1);
  _state = State::BoosterSelect;
  _selectedBoosterSlot = slot;
  s.SelectedBooster = s.AssignedBooster;
  s.state = SlotState::Selected;
  _addBoosterButtonState = s.AssignedBooster.empty() ? "DisabledAddBooster" : "UpdateBooster";
  Request(false, false);
}

void Model::OnBoosterCardTapped(const std::string& boosterId) {
  if (!_selectedBoosterSlot || MissionPrepStepActive()) return;
  const DragonMissionBooster* booster = m_manager.GetBoosterById(boosterId);
  if (!booster) return;
  const int slot = *_selectedBoosterSlot;
  BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(slot)];
  Sound(SoundClipId::SFX_SelectObject1);
  std::string state;
  if (s.SelectedBooster == boosterId) {
    s.SelectedBooster.clear();
    state = "DisabledAddBooster";
  } else {
    UIEvent("booster_select");
    m_manager.SendBoostEvent(_selectedMission, boosterId, "add", booster->GemCost, slot + 1);
    s.SelectedBooster = boosterId;
    state = "AddBooster";
  }
  s.state = SlotState::Selected;
  // A slot with a committed booster shows "UpdateBooster" even after the choice was cleared,
  // because pressing the button then empties the slot. An empty slot shows the add button, enabled
  // only with a choice.
  _addBoosterButtonState = s.AssignedBooster.empty() ? state : "UpdateBooster";
  Request(false, true);
}

void Model::BT_OnAddBoosterClicked() {
  UIEvent("booster_add");
  Sound(SoundClipId::SFX_Vavu_ItemHitsShip);
  if (_selectedBoosterSlot) {
    const int slot = *_selectedBoosterSlot;
    BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(slot)];
    if (!s.SelectedBooster.empty()) {
      // One unit must be left over for this slot; otherwise the booster is offered for sale and
      // the slot stays open until the purchase is answered.
      if (GetBoostersTempInventoryCount(s.SelectedBooster) >= 1) {
        UpdateSelectedBoosters(s.SelectedBooster, 1);
        s.AssignedBooster = s.SelectedBooster;
        s.SelectedBooster.clear();
        s.state = SlotState::Assigned;
        _selectedBoosterSlot.reset();
        _state = State::MissionInfo;
      } else {
        PurchaseBooster(s.SelectedBooster);
      }
    } else {
      // Confirming without a choice removes the booster. Its count was already taken away when the
      // slot was opened, so it is not lowered again here.
      SetEmptyBoosterSlot(slot);
      _selectedBoosterSlot.reset();
      _state = State::MissionInfo;
    }
  }
  Request(false, false);
}

// Goes through the reasons not to sell (purchases off, too few gems), then asks for confirmation.
// The parameter may refer to the open slot's SelectedBooster, as it does when called from
// BT_OnAddBoosterClicked, so it must not be read once that string is cleared. The id is stored
// first because the answer arrives later.
void Model::PurchaseBooster(const std::string& boosterId) {
  const DragonMissionBooster* booster = m_manager.GetBoosterById(boosterId);
  if (!booster || !_selectedBoosterSlot) return;
  _boosterBeingPurchased = boosterId;
  BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(*_selectedBoosterSlot)];
  const DragonMissionPrepServices& services = ServicesOf(UIServices).prep;
  if (!services.canMakePurchase()) {
    platform::EngineLog::Log("DragonMissions: the booster " + boosterId + " cannot be bought: purchases are off");
    services.showPurchaseDisabled();
    s.SelectedBooster.clear();
    _state = State::MissionInfo;
    CloseBoosterSlot();
    Request(false, false);
    return;
  }
  if (!Currencies::CanAfford(CurrencyID::Premium, booster->GemCost)) {
    platform::EngineLog::Log("DragonMissions: too few gems for the booster " + boosterId);
    services.showNotEnoughGems(true);
    s.SelectedBooster.clear();
    Request(false, false);
    return;
  }
  // The confirmation names the booster by its picture's object.
  const std::shared_ptr<MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[booster->Prefab];
  const auto& localise = DragonMissionsBeacon::Services().localise;
  const auto text = [&localise](const char* term) { return localise ? localise(term) : std::string(term); };
  const std::string body = ReplaceAll(text("Dialogs/DragonMissions_MissionDetails_BuySuccessBooster"),
                                      "{Booster Name}", definition ? definition->Name() : booster->BoosterId);
  const std::string header = text("Script/Dialog_ConfirmPurchase_Header");
  // A free booster is given without asking.
  if (booster->GemCost == 0) {
    CompleteBoosterPurchase();
    return;
  }
  platform::EngineLog::Log("DragonMissions: the booster " + boosterId + " is offered for " +
                           std::to_string(booster->GemCost) + " gems");
  // Stays set until CompleteBoosterPurchase or CancelBoosterPurchase clears it, one of which each
  // answer calls.
  _scrimShown = true;
  // The confirmation may outlive the screen: its answers reach the model only while it is there.
  const std::weak_ptr<bool> alive = m_alive;
  // A confirmation set on the model itself takes precedence over the one from the services.
  const ConfirmPurchase& confirm = confirmPurchase ? confirmPurchase : services.confirmPurchase;
  confirm(
      header, body, booster->GemCost, definition,
      [this, alive] {
        // Has to come before anything else in the callback, since this may no longer point to a
        // living model.
        if (alive.expired()) return;
        CompleteBoosterPurchase();
        if (onPurchaseAnswered) onPurchaseAnswered();
      },
      [this, alive] {
        if (alive.expired()) return;
        CancelBoosterPurchase();
        if (onPurchaseAnswered) onPurchaseAnswered();
      });
  Request(false, false);
}

void Model::CompleteBoosterPurchase() {
  _scrimShown = false;
  const DragonMissionBooster* booster = m_manager.GetBoosterById(_boosterBeingPurchased);
  // If the slot was closed before the answer came, nothing is bought or charged.
  if (!booster || !_selectedBoosterSlot) return;
  const int slot = *_selectedBoosterSlot;
  BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(slot)];
  // The balance is checked again because it may have changed while the confirmation was open. A
  // failed purchase drops the choice but leaves the slot open, so the player can pick another
  // booster.
  if (!Currencies::CanAfford(CurrencyID::Premium, booster->GemCost) ||
      !m_manager.BuyBoosterForGems(booster->BoosterId)) {
    ServicesOf(UIServices).prep.showNotEnoughGems(true);
    s.SelectedBooster.clear();
    Request(false, false);
    return;
  }
  if (onGemsCharged) onGemsCharged(Currencies::GetCurrencyAmount(CurrencyID::Premium));
  m_manager.SendBoostEvent(_selectedMission, booster->BoosterId, "buy", booster->GemCost, slot + 1);
  UpdateSelectedBoosters(booster->BoosterId, 1);
  s.AssignedBooster = booster->BoosterId;
  s.SelectedBooster.clear();
  s.state = SlotState::Assigned;
  _selectedBoosterSlot.reset();
  _state = State::MissionInfo;
  Request(false, false);
}

void Model::CancelBoosterPurchase() {
  _scrimShown = false;
  Request(false, false);
}

// Called with the time since the last call; returns the first slot without a committed booster
// when it is due to jiggle, else nothing. The timer runs only while all dragon slots are filled.
// With a wait of 10 seconds and steps of 0.5, the next jiggle comes after 20 calls. If all booster
// slots are taken, the timer is not restarted.
std::optional<int> Model::UpdateJiggle(float deltaSeconds) {
  if (!AreAllDragonSlotsFilled()) return std::nullopt;
  if (_boosterJiggleTimer > 0.0f) {
    _boosterJiggleTimer -= deltaSeconds;
    if (_boosterJiggleTimer > 0.0f) return std::nullopt;
  }
  for (std::size_t i = 0; i < _boosterSlots.size(); ++i) {
    if (!_boosterSlots[i].AssignedBooster.empty()) continue;
    const auto& wait = ServicesOf(UIServices).prep.jiggleSeconds;
    _boosterJiggleTimer = wait ? wait() : 10.0f;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

// --- Points

std::int32_t Model::PowerOf(const Record& dragon) const {
  const std::shared_ptr<const MatchObjectDefinition> definition = dragon.Definition();
  return definition ? definition->DragonPower : 0;
}

std::int32_t Model::PowerOf(const DragonForHire& dragon) {
  return dragon.DragonDefinition ? dragon.DragonDefinition->DragonPower : 0;
}

// Adds up the committed dragons but leaves out the open slot, whose pending choice is measured by
// SelectedDragonPower. With 30 and 50 committed and the second slot open, the result is 30.
std::int32_t Model::AssignedDragonPower() const {
  std::int32_t power = 0;
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (_selectedDragonSlot && static_cast<std::size_t>(*_selectedDragonSlot) == i) continue;
    if (_slots[i].AssignedDragon) {
      power += PowerOf(*_slots[i].AssignedDragon);
    } else if (_slots[i].AssignedHiredDragon) {
      power += PowerOf(*_slots[i].AssignedHiredDragon);
    }
  }
  return power;
}

std::int32_t Model::SelectedDragonPower() const {
  if (!_selectedDragonSlot) return 0;
  const DragonSlot& s = _slots[static_cast<std::size_t>(*_selectedDragonSlot)];
  if (s.SelectedDragon) return PowerOf(*s.SelectedDragon);
  if (s.SelectedHiredDragon) return PowerOf(*s.SelectedHiredDragon);
  return 0;
}

// A booster is worth a share of the success meter's maximum, rounded up: a Percentage of 0.25 with
// a maximum of 130 gives 32.5 and so 33 points. An unknown booster is worth 0. The rounding is
// done per booster, so two of these add up to 66 and not 65.
std::int32_t Model::BoosterPoints(const std::string& boosterId) const {
  const DragonMissionBooster* booster = m_manager.GetBoosterById(boosterId);
  if (!booster) return 0;
  const float maxPoints =
      static_cast<float>(DragonMissionsManager::GetSuccessMeterMaxDP(_selectedMission, _selectedMissionConfig));
  return static_cast<std::int32_t>(std::ceil(booster->Percentage * maxPoints));
}

std::int32_t Model::AssignedBoosterPoints() const {
  std::int32_t points = 0;
  for (const auto& [boosterId, count] : _selectedBoosters) points += BoosterPoints(boosterId) * count;
  return points;
}

std::int32_t Model::SelectedBoosterPoints() const {
  if (!_selectedBoosterSlot) return 0;
  const BoosterSlot& s = _boosterSlots[static_cast<std::size_t>(*_selectedBoosterSlot)];
  return s.SelectedBooster.empty() ? 0 : BoosterPoints(s.SelectedBooster);
}

std::int32_t Model::GetNumSuccessTiersEarned() const {
  return DragonMissionsManager::GetSuccessMeterTier(_selectedMission, _selectedMissionConfig, BasePoints());
}

bool Model::AreAllDragonSlotsFilled() const {
  // A mission with more slots than the screen shows does not count as filled, nor does one without
  // slots.
  if (_slots.empty() || static_cast<int>(_slots.size()) < ConfiguredSlotCount()) return false;
  return std::all_of(_slots.begin(), _slots.end(), [](const DragonSlot& s) { return s.IsFilled(); });
}

bool Model::CanStartMission() const {
  // The points must reach at least the first tier, and the manager must also accept the dragons.
  // Both maps are keyed by slot index, and an own dragon takes precedence over a hired one, in the
  // same way as in StartMission.
  if (GetNumSuccessTiersEarned() < 1) return false;
  std::map<std::int32_t, std::uint64_t> own;
  std::map<std::int32_t, DragonForHire> hired;
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].AssignedDragon) {
      own[static_cast<std::int32_t>(i)] = _slots[i].AssignedDragon->m_guid;
    } else if (_slots[i].AssignedHiredDragon) {
      hired[static_cast<std::int32_t>(i)] = *_slots[i].AssignedHiredDragon;
    }
  }
  return m_manager.DoDragonsSatisfyMissionRequirements(_selectedMissionConfig, own, hired);
}

// The gems due at the start for committed hired dragons. A pending hire costs nothing yet.
std::int32_t Model::GetDragonForHirePremiumCost() const {
  std::int32_t cost = 0;
  for (const DragonSlot& s : _slots)
    if (!s.AssignedDragon && s.AssignedHiredDragon) cost += s.AssignedHiredDragon->GetPremiumCost();
  return cost;
}

// Tells whether another slot already has this dragon. The open slot is left out, so its own
// committed dragon does not count as taken while the player chooses.
bool Model::IsDragonAlreadySelected(const Record& dragon) const {
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (_selectedDragonSlot && static_cast<std::size_t>(*_selectedDragonSlot) == i) continue;
    if (SameDragon(_slots[i].AssignedDragon, dragon)) return true;
  }
  return false;
}

// A cost of 0 without the requirements met gives "Disabled", and with them "Active"; a cost of 30
// gives "DisabledPremium" or "Premium". The cost is returned as well so that the button can show
// it.
Model::StartButton Model::StartButtonState() const {
  const std::int32_t cost = GetDragonForHirePremiumCost();
  const bool canStart = CanStartMission();
  if (cost < 1) return {canStart ? "Active" : "Disabled", cost};
  return {canStart ? "Premium" : "DisabledPremium", cost};
}

bool Model::IsSupercharged() const {
  return TotalPoints() >= DragonMissionsManager::GetSuperchargeMinDP(_selectedMission, _selectedMissionConfig);
}

// Returns true once, the first time the points reach the supercharge limit, and then not again
// until ClearSavedState, even if the points drop and rise or the screen is opened anew.
bool Model::TakeSuperchargeCelebration() {
  if (s_reachedSupercharge || !IsSupercharged()) return false;
  s_reachedSupercharge = true;
  return true;
}

// --- Start, Back, the gem counter

bool Model::StartMission() {
  UIEvent("start_mission");
  const std::int32_t hireCost = GetDragonForHirePremiumCost();
  // Only affordability is checked here; the model itself does not charge the gems. With no hired
  // dragon the balance is not looked at.
  if (hireCost >= 1 && !Currencies::CanAfford(CurrencyID::Premium, hireCost)) {
    ServicesOf(UIServices).prep.showNotEnoughGems(false);
    return false;
  }
  DragonMissionParams params;
  params.MissionId = _missionId;
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].AssignedDragon) {
      params.AssignedDragons[static_cast<std::int32_t>(i)] = _slots[i].AssignedDragon->m_guid;
    } else if (_slots[i].AssignedHiredDragon) {
      params.HiredDragons[static_cast<std::int32_t>(i)] = *_slots[i].AssignedHiredDragon;
    }
  }
  // A booster whose count fell back to 0 is not used.
  for (const auto& [boosterId, count] : _selectedBoosters) {
    if (count < 1) continue;
    params.BoostersUsed.push_back(boosterId);
    params.BoosterCounts[boosterId] = count;
  }
  params.SuccessMeterTier = GetNumSuccessTiersEarned();
  params.DidSupercharge =
      BasePoints() >= DragonMissionsManager::GetSuperchargeMinDP(_selectedMission, _selectedMissionConfig);
  // When the manager refuses, slots and kept choices stay as they are and the player can try
  // again. The sound, the event and the clearing belong to a successful start only.
  if (!m_manager.TryStartDragonMission(params)) return false;
  Sound(SoundClipId::SFX_Vavu_ItemHitsShip);
  SendDragonMissionFunnelEvent("start");
  ClearSavedState();
  return true;
}

void Model::BT_Back() {
  SendDragonMissionFunnelEvent("cancel");
  ClearSavedState();
  if (_selectedMission && !_selectedMission->WorldId.empty()) {
    UIEvent("back");
    if (const auto& openHub = ServicesOf(UIServices).openHub) openHub(_selectedMission->WorldId, nullptr);
  }
}

void Model::BT_GemHudTap() {
  UIEvent("gems");
  // The choices are stored before the shop or a notice opens, so that the next Open of the same
  // mission can restore them if the screen is closed meanwhile.
  CreateMissionPrepState();
  const DragonMissionPrepServices& services = ServicesOf(UIServices).prep;
  if (!services.canMakePurchase()) {
    services.showPurchaseDisabled();
  } else if (!services.storeReady()) {
    services.showStoreNotReady(m_manager.GetActiveDMScreen());
  } else {
    services.openGemShop();
  }
}

void Model::ClearSavedState() {
  s_missionPrepState.reset();
  s_reachedSupercharge = false;
}

// --- Kept choices

void Model::CreateMissionPrepState() {
  MissionPrepState state;
  state.MissionId = _missionId;
  state.DragonSlotStates = _slots;
  state.BoosterSlotStates = _boosterSlots;
  // Only the fact that autofill was used is kept; the suggestion is calculated again on restoring,
  // against the dragons available then.
  state.DidAutofill = _autofilledDragons.has_value();
  s_missionPrepState = std::move(state);
}

// Rebuilds the slots from the kept choices in three steps: replay the slots, choose which one is
// open, close the others. It needs the empty slots and eligible dragons that Open prepares
// beforehand. Slots beyond the present number are ignored.
void Model::RestoreMissionPrepState() {
  if (!s_missionPrepState || s_missionPrepState->MissionId != _missionId) return;
  const MissionPrepState& saved = *s_missionPrepState;
  std::optional<int> pendingOwn, pendingHired, pendingBooster;
  for (std::size_t i = 0; i < saved.DragonSlotStates.size() && i < _slots.size(); ++i) {
    const DragonSlot& s = saved.DragonSlotStates[i];
    const int slot = static_cast<int>(i);
    if (s.AssignedDragon) SetAssignedDragon(slot, *s.AssignedDragon, false);
    if (s.AssignedHiredDragon) SetAssignedHiredDragon(slot, *s.AssignedHiredDragon);
    // The committed dragon is set before the pending one, because SetAssignedDragon clears pending
    // choices while SetSelectedDragon leaves the committed dragon in place.
    if (s.SelectedDragon) {
      SetSelectedDragon(slot, &*s.SelectedDragon);
      pendingOwn = slot;
    }
    if (s.SelectedHiredDragon) {
      SetSelectedHiredDragon(slot, &*s.SelectedHiredDragon);
      pendingHired = slot;
    }
    // An open slot with no pending choice still shows as open.
    if (s.state == SlotState::Selected && !s.SelectedDragon && !s.SelectedHiredDragon) {
      SetSelectedDragon(slot, nullptr);
      pendingOwn = slot;
    }
  }
  for (std::size_t i = 0; i < saved.BoosterSlotStates.size() && i < _boosterSlots.size(); ++i) {
    const BoosterSlot& s = saved.BoosterSlotStates[i];
    BoosterSlot& live = _boosterSlots[i];
    // A booster the manager no longer knows is dropped instead of restored.
    if (!s.AssignedBooster.empty() && m_manager.GetBoosterById(s.AssignedBooster)) {
      live.AssignedBooster = s.AssignedBooster;
      live.state = SlotState::Assigned;
      UpdateSelectedBoosters(s.AssignedBooster, 1);
    }
    if (s.state == SlotState::Selected) {
      live.SelectedBooster = m_manager.GetBoosterById(s.SelectedBooster) ? s.SelectedBooster : std::string();
      live.state = SlotState::Selected;
      pendingBooster = static_cast<int>(i);
    }
  }
  // Just one slot can be open. An own pending dragon wins over a hired one, and that over a
  // booster; within a kind the last slot wins.
  if (pendingOwn) {
    _state = State::DragonSelect;
    _selectedDragonSlot = pendingOwn;
  } else if (pendingHired) {
    _state = State::DragonForHire;
    _selectedDragonSlot = pendingHired;
  } else if (pendingBooster) {
    _state = State::BoosterSelect;
    _selectedBoosterSlot = pendingBooster;
    // The open slot's committed booster counts as pending again.
    const BoosterSlot& open = _boosterSlots[static_cast<std::size_t>(*pendingBooster)];
    // The loop above counted each committed booster, so the open slot's one is taken out again, as
    // OnBoosterSlotTapped does. Closing the slot later adds it back.
    if (!open.AssignedBooster.empty()) UpdateSelectedBoosters(open.AssignedBooster, -1);
    _addBoosterButtonState = !open.AssignedBooster.empty() ? "UpdateBooster"
                             : open.SelectedBooster.empty() ? "DisabledAddBooster"
                                                            : "AddBooster";
  }
  // Every other slot left open in the kept choices is closed to its committed dragon.
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (_selectedDragonSlot && static_cast<std::size_t>(*_selectedDragonSlot) == i) continue;
    if (_slots[i].state != SlotState::Selected) continue;
    _slots[i].SelectedDragon.reset();
    _slots[i].SelectedHiredDragon.reset();
    _slots[i].state = _slots[i].IsFilled() ? SlotState::Assigned : SlotState::Empty;
  }
  for (std::size_t i = 0; i < _boosterSlots.size(); ++i) {
    if (_selectedBoosterSlot && static_cast<std::size_t>(*_selectedBoosterSlot) == i) continue;
    if (_boosterSlots[i].state != SlotState::Selected) continue;
    _boosterSlots[i].SelectedBooster.clear();
    _boosterSlots[i].state = _boosterSlots[i].AssignedBooster.empty() ? SlotState::Empty : SlotState::Assigned;
  }
  if (saved.DidAutofill) CalculateAutofilledDragons();
  platform::EngineLog::Log("DragonMissions: the prep choices of " + _missionId + " are restored");
}

// --- The first-time walk

std::string Model::GetFtueStateStat(FTUEState state) {
  switch (state) {
    case FTUEState::Intro:
      return "dialog";
    case FTUEState::TapSlot:
      return "tap_altar";
    case FTUEState::SelectDragon:
      return "choose_dragon";
    case FTUEState::SuccessMeter:
      return "success_meter";
    case FTUEState::AddDragon:
      return "add_dragon";
    case FTUEState::FillSlots:
      return "fill_slots";
    // These two steps have no name of their own and give an empty string.
    case FTUEState::StartMission:
    case FTUEState::FTUEComplete:
      break;
  }
  return {};
}

// Both must hold: this screen's own walk is unfinished and the manager's first-time walk is
// active. A finished prep walk therefore enables autofill even if the manager's walk goes on.
bool Model::TutorialRunning() const {
  return _ftueState != FTUEState::FTUEComplete && m_manager.IsFTUEActive();
}

void Model::AdvanceFTUEState() {
  if (_ftueState >= FTUEState::FTUEComplete) return;
  m_manager.SendFtueEvent(GetFtueStateStat(_ftueState), "success");
  // The steps are walked by numeric value, so the order of the enum is the order of the walk and
  // FTUEComplete has to be the highest value.
  _ftueState = static_cast<FTUEState>(static_cast<int>(_ftueState) + 1);
  platform::EngineLog::Log("DragonMissions: the prep walk moves to step " +
                           std::to_string(static_cast<int>(_ftueState)));
  // The entered step's start goes out before its rendering, which may move the fill step on at once.
  m_manager.SendFtueEvent(GetFtueStateStat(_ftueState), "start");
  _ftueRenderPending = true;
}

// Only the steps that consist of a tip move on when it is closed; other steps ignore it, so
// closing an unrelated tip does not skip a tap the walk waits for.
void Model::OnTutorialTipClosed() {
  if (_ftueState == FTUEState::Intro || _ftueState == FTUEState::SuccessMeter) AdvanceFTUEState();
}

// The fill step has no tap of its own: it ends once the slots and points allow the mission to
// start, checked after a refresh.
void Model::OnRefreshed() {
  if (_ftueState == FTUEState::FillSlots && CanStartMission()) AdvanceFTUEState();
}

bool Model::TakeFTUERender() {
  const bool pending = _ftueRenderPending;
  _ftueRenderPending = false;
  return pending;
}

// --- Analytics

void Model::SendDragonFunnel(const std::string& type, const Record* own, const DragonForHire* hired, bool autoFill,
                             int position) {
  DragonMissionsManager::DragonFunnel event;
  event.type = type;
  event.autoFill = autoFill;
  event.position = position;
  std::shared_ptr<const MatchObjectDefinition> definition;
  if (own) {
    definition = own->Definition();
    event.itemId = PrefabOf(*own);
    if (own->m_monsterData) event.sleeping = SaveData_Monster(*own->m_monsterData).IsAtHome();
  } else if (hired) {
    definition = hired->DragonDefinition;
    event.itemId = PrefabOf(*hired);
    event.cost = hired->GetPremiumCost();
  }
  if (definition) {
    event.chainName = definition->ChainName();
    event.level = definition->ItemLevel;
    event.dragonPower = definition->DragonPower;
  }
  m_manager.SendDragonFunnelEvent(_selectedMission, event);
}

std::string Model::DragonsSelectedText() const {
  std::string text = "{";
  const int n = ConfiguredSlotCount();
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ",";
    const std::string name = "\"dragon" + std::to_string(i + 1) + "\":";
    // A slot the mission has but the screen cannot show is listed as NULL without an attribute,
    // while an empty shown slot gives NULL together with its attribute.
    if (static_cast<std::size_t>(i) >= _slots.size()) {
      text += name + "\"NULL\"";
      continue;
    }
    const DragonSlot& s = _slots[static_cast<std::size_t>(i)];
    const std::string dragon = s.AssignedDragon         ? PrefabOf(*s.AssignedDragon)
                               : s.AssignedHiredDragon ? PrefabOf(*s.AssignedHiredDragon)
                                                       : std::string("NULL");
    text += name + "\"" + dragon + ":" + std::string(ToString(s.RequiredAttribute)) + "\"";
  }
  return text;
}

void Model::SendDragonMissionFunnelEvent(const std::string& step) {
  // The event has room for three boosters. Missing slots are sent as empty names, and only
  // committed boosters are reported, not a pending choice.
  std::string boosters[3];
  for (std::size_t i = 0; i < 3 && i < _boosterSlots.size(); ++i) boosters[i] = _boosterSlots[i].AssignedBooster;
  m_manager.SendMissionFunnelEvent(step, _selectedMission, boosters[0], boosters[1], boosters[2], 0, 0, 0,
                                   BasePoints(), DragonsSelectedText());
}

}  // namespace ashvale
