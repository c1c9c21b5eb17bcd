/*
 * Runs a home in which dragons sleep one after another and then relax until they leave. One finish
 * time serves the current sleeper; when it runs out the bailiff is told, and waking moves a dragon
 * from Sleepers to Relaxers while it stays inside. The bailiff, fetched on first use, takes the
 * decisions on entering, waking and ejecting, while the home keeps the lists, the appointment, the
 * meter, the particles and the paid speed-up. Update drives it all each frame, and the free
 * functions at the end pass calls on for the widgets.
 */
#include "game/creatures/Component_MonsterHome.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/TapServices.h"
#include "board/data/CustomCallTable.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "game/creatures/AMonsterBailiff.h"
#include "game/creatures/BeingDefinition.h"
#include "game/creatures/Component_DragonSleepControl.h"
#include "game/creatures/Component_SleepingBar.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterHomeCalls.h"
#include "game/creatures/MonsterHomeManagerCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr std::string_view kZzzParticles = "ParticleRoot_Zzz";
constexpr std::string_view kChimneySmoke = "ParticleRoot_ChimneySmoke";
constexpr std::string_view kSpeedUpParticles = "ParticleRoot_SpeedUp";

}  // namespace

// ---------------------------------------------------------------------------------------------
// The collection

std::vector<Monster*> Component_MonsterHome::MonsterCollection::Snapshot() const {
  // A copy of the live monsters in list order, so a caller may change the collection while it
  // walks the result. Handles whose monster is gone are left out.
  std::vector<Monster*> monsters;
  monsters.reserve(m_list.size());
  for (const auto& handle : m_list)
    if (Monster* monster = handle.Get()) monsters.push_back(monster);
  return monsters;
}

bool Component_MonsterHome::MonsterCollection::Contains(const Monster& monster) const {
  return std::any_of(m_list.begin(), m_list.end(), [&monster](const auto& handle) { return handle.Get() == &monster; });
}

void Component_MonsterHome::MonsterCollection::Add(Monster& monster) {
  if (!Contains(monster)) m_list.emplace_back(&monster);
}

bool Component_MonsterHome::MonsterCollection::Remove(const Monster& monster) {
  const std::size_t before = m_list.size();
  // Dead handles are swept out along with the monster, so a true result means that the list got
  // shorter.
  std::erase_if(m_list, [&monster](const auto& handle) { return handle.Get() == nullptr || handle.Get() == &monster; });
  return m_list.size() != before;
}

std::size_t Component_MonsterHome::MonsterCollection::Count() const {
  return static_cast<std::size_t>(
      std::count_if(m_list.begin(), m_list.end(), [](const auto& handle) { return handle.Get() != nullptr; }));
}

// The list keeps the order of adding, so this gives the dragon that has waited longest. On failure
// the out pointer is set to null, which Wake_N_Sleepers relies on when it ignores the result.
bool Component_MonsterHome::MonsterCollection::TryGetFirstNonPlaceholder(Monster*& monster) const {
  for (const auto& handle : m_list) {
    Monster* candidate = handle.Get();
    if (candidate != nullptr && !candidate->IsPlaceholder()) {
      monster = candidate;
      return true;
    }
  }
  monster = nullptr;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

Component_MonsterHome::Component_MonsterHome() : platform::Component(platform::Ticks::Update) {}

Component_MonsterHome::~Component_MonsterHome() = default;

// The locators are children of the home at local offsets, so they move with it. They are held by
// handle, and LocatorPosition falls back to the caller's point when one is missing.
void Component_MonsterHome::AddLocators(Component_MonsterHome& home) {
  platform::GameObject& root = home.gameObject();
  const auto add = [&root](const char* name, const platform::Vector3& at) {
    platform::GameObject* locator = root.engine().CreateGameObject(name);
    locator->transform().SetParent(&root.transform(), platform::Transform::Keep::LocalPosition);
    locator->transform().SetLocalPosition(at);
    return platform::Handle<platform::GameObject>(locator);
  };
  home.m_doorLocator = add(k_doorLocatorName, platform::Vector3{0.0f, -0.4f, -0.1f});
  home.m_chimneyLocator = add(k_chimneyLocatorName, platform::Vector3{0.35f, 0.8f, -0.1f});
}

platform::Vector3 Component_MonsterHome::LocatorPosition(const platform::Handle<platform::GameObject>& locator,
                                                         const platform::Vector3& otherwise) const {
  if (const platform::GameObject* at = locator.Get()) return at->transform().position();
  return otherwise;
}

void Component_MonsterHome::Awake() {
  // The other methods reach the board object through this handle and test it for null, so they
  // must not be expected to give real values before Awake has run: GUID, for one, answers 0.
  m_drawnObject = platform::Handle<DrawnObject>(gameObject().GetComponent<DrawnObject>());
}

void Component_MonsterHome::Start() {
  const DrawnObject* object = m_drawnObject.Get();
  // Only a home that comes from a save can have sleep time that passed while nobody was playing.
  if (object != nullptr && object->LoadedFromSave) CheckForAppointmentProgress();
  if (Creatures().ManualWakeSleepEnabled() && !IsIcon()) {
    platform::GameObject* panel = engine().CreateGameObject(Component_DragonSleepControl::k_templateName);
    auto* control = panel->AddComponent<Component_DragonSleepControl>();
    control->AttachTo(*this);
    m_sleepControl = platform::Handle<Component_DragonSleepControl>(control);
  }
  monster_home_manager_calls::AddHome(*this);
}

void Component_MonsterHome::OnDestroy() {
  // The reason is None here; when the board reports the home's destruction, Destroyed_MonsterHome
  // passes on the real one.
  monster_home_manager_calls::RemoveHome(*this, DeathReasonID::None);
  if (m_progressMeter) {
    m_progressMeter->DetachProgressBar();
    m_progressMeter.reset();
  }
  // The panel is a game object of its own, not a child of the home, so it has to be destroyed
  // explicitly.
  if (Component_DragonSleepControl* control = m_sleepControl.Get()) engine().Destroy(&control->gameObject());
}

std::uint64_t Component_MonsterHome::GUID() const {
  const DrawnObject* object = m_drawnObject.Get();
  return object != nullptr ? object->GUID() : 0;
}

bool Component_MonsterHome::IsIcon() const {
  const DrawnObject* object = m_drawnObject.Get();
  // Without a board object the home counts as an icon, which keeps Start from giving it a sleep
  // panel.
  return object == nullptr || object->IsIcon;
}

AMonsterBailiff& Component_MonsterHome::Bailiff() {
  // Fetched once and kept for the life of the home. The result is dereferenced without a test, so
  // GetBailiff has to supply one.
  if (!m_bailiff) m_bailiff = monster_home_manager_calls::GetBailiff(*this);
  return *m_bailiff;
}

BoardServices& Component_MonsterHome::Services() const {
  return BoardContextOf(*this).Services();
}

void Component_MonsterHome::Destroyed_MonsterHome(DrawnObject& home, DeathReasonID reason) {
  if (auto* component = home.gameObject().GetComponent<Component_MonsterHome>())
    monster_home_manager_calls::RemoveHome(*component, reason);
}

void Component_MonsterHome::BindDestroyedCall() {
  // The call is found by its name, so the string must match the table's entry. A mismatch is only
  // logged, and the handler then stays unbound.
  if (!CustomCallTable::Bind("Destroyed_MonsterHome", &Destroyed_MonsterHome))
    platform::EngineLog::LogError("The call Destroyed_MonsterHome is not in the call table");
}

// ---------------------------------------------------------------------------------------------
// Sleep length and the appointment

double Component_MonsterHome::SleepSeconds() const {
  const DrawnObject* object = m_drawnObject.Get();
  const MatchObjectDefinition* definition = object != nullptr ? object->Definition() : nullptr;
  // The register holds minutes. The boost is then taken off as a share of the time, not used as a
  // divisor: 10 minutes are 600 s, and a boost of 1.25 removes a quarter, leaving 450 s.
  double seconds = definition != nullptr ? static_cast<double>(definition->FloatRegister2) * 60.0 : 0.0;
  if (BeingDefinition::s_seasonSpeedBoost)
    if (const std::optional<float> boost = BeingDefinition::s_seasonSpeedBoost(); boost && std::isfinite(*boost))
      seconds -= seconds * (static_cast<double>(*boost) - 1.0);
  // The alarm clock's percentage applies to what the boost has left: 20 percent off 450 s gives
  // 360 s. A boost above 2 would make the length negative, hence the floor of 0 below.
  seconds *= 1.0 - static_cast<double>(Creatures().AlarmClockSleepReductionPercent()) / 100.0;
  // The boost comes as a float percentage: kept to the millisecond so 336 s does not read 335.99998.
  return std::max(0.0, std::round(seconds * 1000.0) / 1000.0);
}

std::int64_t Component_MonsterHome::SleepSecondsWhole() const {
  // Appointments are set in whole seconds, with the fraction dropped: 337.6 s becomes 337.
  return static_cast<std::int64_t>(std::trunc(SleepSeconds()));
}

std::int64_t Component_MonsterHome::Now() const {
  return Creatures().NowUnixSeconds();
}

std::int64_t Component_MonsterHome::AppointmentSecondsLeft() const {
  // Having no appointment also reads as 0, so code that must tell "due" from "none" tests the
  // optional first. Callers that need a value of at least 0 clamp it themselves.
  return m_sleepAppointmentFinishTime ? m_sleepAppointmentFinishTime->SecondsUntil(Now()) : 0;
}

void Component_MonsterHome::SetAppointmentFromNow(std::int64_t seconds) {
  m_sleepAppointmentFinishTime = TimeStamp::AtUnixSeconds(Now() + seconds);
}

void Component_MonsterHome::SetCurrentSleeper(Monster* monster) {
  // Changes the sleeper alone; the finish time stays as it was and is the caller's business.
  m_currentSleeper = platform::Handle<Monster>(monster);
}

float Component_MonsterHome::GetSleepSecondsLeftForAllOccupants() const {
  double left = 0.0;
  if (CurrentSleeper() != nullptr && m_sleepAppointmentFinishTime) left = std::max<std::int64_t>(0, AppointmentSecondsLeft());
  const std::size_t sleepers = Sleepers.Count();
  // Those behind the current sleeper still have a full sleep ahead, one after another. With 120 s
  // left, three sleepers and a sleep of 336 s, the total is 120 + 2 * 336 = 792 s.
  if (sleepers >= 2) left += SleepSeconds() * static_cast<double>(sleepers - 1);
  return static_cast<float>(left);
}

std::int32_t Component_MonsterHome::SoftCapacity() const {
  const DrawnObject* object = m_drawnObject.Get();
  return object != nullptr ? static_cast<std::int32_t>(object->Strength()) : 0;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Component_MonsterHome::Update() {
  // Cleared first, so that several dragons passing the door between two updates make one sound.
  m_playedEnterExitSoundThisFrame = false;
  // Sleepers go before relaxers, so a dragon that wakes into Relaxers here is already seen by the
  // relaxer pass of the same frame.
  if (!Sleepers.Empty()) UpdateSleepers();
  if (!Relaxers.Empty()) Bailiff().Update_Relaxers();
  UpdateParticles();
  UpdateProgressMeterText();
  UpdateSleepControlVisibility();
}

void Component_MonsterHome::UpdateSleepControlVisibility() {
  Component_DragonSleepControl* control = m_sleepControl.Get();
  if (control == nullptr) return;
  // Each home has its own panel but only the focused home shows one. If no home has the focus, one
  // is asked for before the comparison.
  if (monster_home_manager_calls::FocusedHome() == nullptr) monster_home_manager_calls::SetHomeFocus();
  control->gameObject().SetActive(monster_home_manager_calls::FocusedHome() == this);
}

Component_SleepingBar* Component_MonsterHome::SleepingBar() const {
  return m_sleepingBar.Get();
}

Component_DragonSleepControl* Component_MonsterHome::SleepControl() const {
  return m_sleepControl.Get();
}

void Component_MonsterHome::UpdateSleepers() {
  // After a paid speed-up the normal appointment is ignored. The bailiff reports back through the
  // callback, and the flag it leaves decides whether the next frame comes here again.
  if (m_spedUp) {
    Bailiff().SpedUp_WakeAllDragons([this](bool spedUp) { m_spedUp = spedUp; });
    UpdateProgressMeterPresence();
    return;
  }
  // A newly chosen sleeper gets its meter on the next frame, through the other branch.
  if (CurrentSleeper() == nullptr) {
    TrySetNextSleeper();
  } else {
    // The optional is tested because a missing appointment would read as 0 seconds left and end
    // the sleep at once. The meter is updated afterwards, since the bailiff may have changed who
    // is asleep.
    if (m_sleepAppointmentFinishTime && AppointmentSecondsLeft() < 1) Bailiff().SleeperDone();
    UpdateProgressMeterPresence();
  }
  m_ellipsisTimer.Update(static_cast<float>(engine().clock().deltaTime()));
  if (m_ellipsisTimer.Done()) {
    // Runs through 0, 1, 2, 3 and back to 0, as an index into k_ellipses.
    m_ellipsisCount = (m_ellipsisCount + 1) % 4;
    m_ellipsisTimer.Reset();
  }
}

void Component_MonsterHome::TrySetNextSleeper() {
  Monster* next = nullptr;
  // Placeholders are never chosen. A home that holds nothing else keeps no current sleeper and
  // starts no appointment.
  if (!Sleepers.TryGetFirstNonPlaceholder(next)) return;
  SetCurrentSleeper(next);
  SetAppointmentFromNow(SleepSecondsWhole());
}

void Component_MonsterHome::UpdateParticles() {
  const DrawnObject* object = m_drawnObject.Get();
  if (object == nullptr) return;
  BoardServices& services = Services();
  // The GUID serves as the key under which this home's loops are added, and the same key must be
  // used to remove them.
  const std::string key = std::to_string(GUID());
  const bool sleepers = !Sleepers.Empty();
  // The effect is touched only when the state changes; adding it on every frame would start the
  // loop over and over.
  if (sleepers != m_zzzPlaying) {
    if (sleepers)
      services.AddLoopedParticlesAt(kZzzParticles, LocatorPosition(m_doorLocator, object->DrawnCenter()), key);
    else
      services.RemoveLoopedParticles(kZzzParticles, key);
    m_zzzPlaying = sleepers;
  }
  const bool relaxers = !Relaxers.Empty();
  if (relaxers != m_smokePlaying) {
    if (relaxers)
      services.AddLoopedParticlesAt(kChimneySmoke, LocatorPosition(m_chimneyLocator, object->DrawnCenter()), key);
    else
      services.RemoveLoopedParticles(kChimneySmoke, key);
    m_smokePlaying = relaxers;
  }
}

void Component_MonsterHome::UpdateProgressMeterPresence() {
  // Safe to call repeatedly: it attaches the meter when it is wanted and absent, takes it down
  // when it is no longer wanted, and otherwise leaves things alone.
  const bool wanted = CurrentSleeper() != nullptr && !Sleepers.Empty();
  if (m_progressMeter) {
    if (wanted) return;
    m_progressMeter->DetachProgressBar();
    m_progressMeter.reset();
    if (Component_SleepingBar* bar = m_sleepingBar.Get()) engine().Destroy(&bar->gameObject());
    m_sleepingBar = {};
    // Clearing the texts also makes UpdateProgressMeterText write them afresh for the next meter,
    // even if its fill happens to match.
    m_headerText.clear();
    m_timeText.clear();
    return;
  }
  if (!wanted) return;
  m_progressMeter = Services().AttachProgressMeter(gameObject(), k_sleepMeterTemplate, 0.0f, LabelSearch::Off);
  if (m_progressMeter) {
    // The speed-up button shows once the camp has been saved (a new player's first camp has none).
    const platform::Handle<Component_MonsterHome> self(this);
    // The button's callback holds a handle instead of this, so a click that arrives after the home
    // has gone does nothing.
    m_progressMeter->TryInitSpeedUpButton(
        [self] {
          if (Component_MonsterHome* home = self.Get()) home->Event_SpeedUpClicked();
        },
        Services().CampSaveFileExists() && !m_spedUp);
  }
  platform::GameObject* bar = engine().CreateGameObject("SleepingBar");
  bar->transform().SetParent(&transform(), platform::Transform::Keep::LocalPosition);
  m_sleepingBar = platform::Handle<Component_SleepingBar>(bar->AddComponent<Component_SleepingBar>());
  monster_home_manager_calls::UpdateMonsterHomeRewardedVideoOverlay(Creatures());
}

float Component_MonsterHome::ProgressMeterValue() const {
  return m_progressMeter ? m_progressMeter->Value() : 0.0f;
}

void Component_MonsterHome::UpdateProgressMeterText() {
  if (!m_progressMeter || !m_sleepAppointmentFinishTime) return;
  const double total = SleepSeconds();
  const std::int64_t left = AppointmentSecondsLeft();
  // The share already slept: with 336 s in total and 84 s left it is 252 / 336 = 0.75. A sleep of
  // no length shows as full, which also avoids dividing by zero.
  const float fill = total > 0.0 ? static_cast<float>((total - static_cast<double>(left)) / total) : 1.0f;
  // The texts are rebuilt only when the fill moves, so the ellipsis and the sleeper count on show
  // are refreshed at that pace too. An empty time text forces the first write.
  if (std::fabs(m_progressMeter->Value() - fill) < 1e-6f && !m_timeText.empty()) return;
  m_progressMeter->SetValue(fill);
  m_timeText = Timer::GetDisplayString(static_cast<double>(std::max<std::int64_t>(0, left)), LeadingZeros::No);
  std::string header = Creatures().LocalisedTerm(k_termSleeping) + std::string(k_ellipses[m_ellipsisCount % 4]);
  const std::size_t sleepers = Sleepers.Count();
  if (sleepers > 1) header = "(" + std::to_string(sleepers) + ") " + header;
  m_headerText = std::move(header);
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void Component_MonsterHome::EnterHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave) {
  Bailiff().EnterHome(monster, reason, loadedFromSave);
}

void Component_MonsterHome::PlayEnterExitSound(std::string_view clip) {
  if (m_playedEnterExitSoundThisFrame) return;
  const DrawnObject* object = m_drawnObject.Get();
  if (object != nullptr) Creatures().PlaySoundAt(clip, object->Root().transform().position());
  // Set even when there was no object to play the sound at, so the rest of the frame does not try
  // again.
  m_playedEnterExitSoundThisFrame = true;
}

void Component_MonsterHome::ShowInfoText(std::string_view term, std::string_view colour, std::string_view nameArgument) {
  DrawnObject* object = m_drawnObject.Get();
  if (object == nullptr) return;
  std::string text = Creatures().LocalisedTerm(term);
  // The text is localised before the name goes in, so a translation can place the name where it
  // needs it. With no name the text is not formatted at all.
  if (!nameArgument.empty()) text = TextFormat::Format(text, {std::string(nameArgument)});
  Creatures().ShowInfoText(*object, text, colour);
}

void Component_MonsterHome::ExitHome(Monster& monster, ExitHomeMovementTypeID exitMovement, bool setToWander) {
  DrawnObject* object = m_drawnObject.Get();
  if (object != nullptr) ObjectAnim::PlaySpawnedSomething(*object);
  PlayEnterExitSound("SFX_MonsterExitHome");
  // The caller need not know whether the dragon slept or relaxed: removing it from a list it is
  // not in does no harm.
  Sleepers.Remove(monster);
  Relaxers.Remove(monster);
  // With no current sleeper left, the next UpdateSleepers picks another one and gives it a full
  // appointment.
  if (CurrentSleeper() == &monster) SetCurrentSleeper(nullptr);
  monster.SetActiveState(true);
  monster.LogAdhoc("left " + (object != nullptr ? object->PrefabName() : std::string()) + " with " +
                   std::to_string(monster.m_workCapacityLeft) + " actions");
  // The door falls back to the home's own position, and without a board object to the monster's,
  // so the point is always defined.
  const platform::Vector3 doorPoint =
      LocatorPosition(m_doorLocator, object != nullptr ? object->Root().transform().position()
                                                       : monster.Root().transform().position());
  const platform::Vector2 door{doorPoint.x, doorPoint.y};
  monster.SetRootPosition(door);
  ObjectAnim::PlayNewObjectAppear(monster, ObjectAnim::ResetScaleFirst::Yes);
  // ExitedHome runs while the monster still has its home recorded as the one it is inside; the
  // record is cleared only afterwards.
  monster.ExitedHome(setToWander, object);
  monster.SetHomeCurrentlyInside(nullptr);
  switch (exitMovement) {
    case ExitHomeMovementTypeID::SwoopNearby: {
      // A random point within two units of the door: angle 0 and radius 1.5 land 1.5 to the right
      // of it. Since the radius itself is drawn, points gather nearer the door than an even spread
      // would.
      const float angle = Globals::Random(0.0f, 6.2831853f);
      const float radius = Globals::Random(0.0f, 2.0f);
      monster.SwoopOffGridTo(door.x + radius * std::cos(angle), door.y + radius * std::sin(angle), GreenArrow::No,
                             UserDirected::No);
      break;
    }
    case ExitHomeMovementTypeID::SwoopToAnywhere:
      // With no board there is no spot to pick, and the monster stays at the door, as it does for
      // OverlapHome.
      if (const Board* board = BoardOf(*this)) {
        const platform::Vector2 spot = board->GetRandomOffGridPosition(1.0f);
        monster.SwoopOffGridTo(spot.x, spot.y, GreenArrow::No, UserDirected::No);
      }
      break;
    case ExitHomeMovementTypeID::OverlapHome:
      break;
  }
  Creatures().TryStartOrContinueMusic();
}

std::vector<Monster*> Component_MonsterHome::Wake_N_Sleepers(std::int32_t numToWake, std::int32_t bonusEnergy) {
  std::vector<Monster*> woken;
  if (numToWake <= 0) return woken;
  // Wakes in list order and stops at the requested number or at the end of the list. The woken
  // dragons do not leave; they become relaxers of the same home with their work capacity
  // refreshed.
  for (Monster* sleeper : Sleepers.Snapshot()) {
    if (static_cast<std::int32_t>(woken.size()) >= numToWake) break;
    sleeper->RefreshWorkCapacity(bonusEnergy);
    woken.push_back(sleeper);
  }
  for (Monster* monster : woken) {
    Sleepers.Remove(*monster);
    Relaxers.Add(*monster);
    if (DrawnObject* object = m_drawnObject.Get()) monster->SetInsideHome(*object, HomeEnterReasonID::Relax);
  }
  Monster* next = nullptr;
  Sleepers.TryGetFirstNonPlaceholder(next);
  // The next dragon becomes current without a new finish time. UpdateSleepers sets one only when
  // there is no current sleeper, so the caller has to see to the appointment.
  SetCurrentSleeper(next);
  // Update skips UpdateSleepers once Sleepers is empty, so without this call the meter would stay
  // up after the last wake.
  if (next == nullptr) UpdateProgressMeterPresence();
  return woken;
}

Monster* Component_MonsterHome::EjectARelaxer(bool tryShout, bool forceEject) {
  return Bailiff().EjectARelaxer(tryShout, forceEject);
}

// ExitHome takes the monster out without asking about room on the board; this way goes through the
// bailiff, who is told whether the limit may be ignored.
void Component_MonsterHome::ForceDragonOutOfHome(Monster& monster, ExitHomeMovementTypeID exitMovement,
                                                 bool setToWander, bool ignoreBoardLimit) {
  Bailiff().ForceDragonOutOfHome(monster, exitMovement, setToWander, ignoreBoardLimit);
}

std::int32_t Component_MonsterHome::WakeAllSleepers() {
  return Bailiff().WakeAllSleepers();
}

void Component_MonsterHome::WakeDragonAfterVideoReward(Monster& monster) {
  Bailiff().WakeDragonAfterVideoReward(monster);
}

void Component_MonsterHome::Update_Relaxers() {
  Bailiff().Update_Relaxers();
}

void Component_MonsterHome::DEBUG_EjectAllMonstersWithoutRest() {
  // The capped strategy relocates into other homes: this one leaves the registry while it empties.
  const bool registered = monster_home_manager_calls::IsRegistered(*this);
  if (registered) monster_home_manager_calls::RemoveHome(*this, DeathReasonID::None);
  Bailiff().EjectAllMonstersWithoutRest();
  // Put back only if it was registered before, so a home outside the registry does not slip in.
  if (registered) monster_home_manager_calls::AddHome(*this);
}

void Component_MonsterHome::Tapped() {
  Bailiff().EjectARelaxer(true, true);
}

Monster* Component_MonsterHome::GetBestMonster() const {
  // Without an appointment only the current sleeper can be woken (a home whose sleepers are all
  // placeholders has none).
  const std::int64_t secondsLeft = m_sleepAppointmentFinishTime ? AppointmentSecondsLeft() : 0;
  std::vector<Monster*> candidates;
  // At 60 s or less only the current sleeper is offered; from 61 s on every sleeper is a
  // candidate.
  if (secondsLeft <= 60) {
    if (Monster* current = CurrentSleeper(); current != nullptr && Sleepers.Contains(*current))
      candidates.push_back(current);
  } else {
    candidates = Sleepers.Snapshot();
  }
  Monster* best = nullptr;
  std::int32_t bestCapacity = 0;
  for (Monster* candidate : candidates) {
    const MonsterDefinition* definition = candidate->MonsterDef();
    const std::int32_t capacity = definition != nullptr ? definition->WorkCapacity : 0;
    // The comparison is strict, so on a tie the earlier sleeper wins: of capacities 5, 8 and 8 the
    // first 8 is taken. The null test lets a dragon of capacity 0 be chosen when there is nothing
    // better.
    if (best == nullptr || capacity > bestCapacity) {
      best = candidate;
      bestCapacity = capacity;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Bonuses and tips

std::int32_t Component_MonsterHome::CalculateBonusWorkCapacityPerDragonForPurchaseWakeAll(
    std::int32_t forNumDragons) const {
  const std::int32_t dragons = Monster::NumMonsters();
  if (forNumDragons == 0 || dragons == 0) return 0;
  // The pool is shared among the dragons counted by NumMonsters, not forNumDragons, which only
  // matters when it is 0. With more dragons than the pool has points the division gives 0, and the
  // clamp still grants 1 each.
  return std::clamp(k_BONUS_WORK_CAPACITY_WHEN_PAYING_TO_WAKE / dragons, 1, k_BONUS_WORK_CAPACITY_CAP_PER_DRAGON);
}

std::int32_t Component_MonsterHome::GetNewPlayerBonusEnergyForSingleDragon() const {
  const std::int32_t dragons = Monster::NumMonsters();
  const std::int32_t power = BoardContextOf(*this).Registries().TotalDragonPower;
  if (dragons == 0 || power >= k_NEW_PLAYER_BONUS_ENDS_AT_DRAGON_POWER) return 0;
  // The bonus shrinks in a straight line as dragon power grows: at half the limit, half the pool
  // is shared out among the dragons.
  const double share = static_cast<double>(k_NEW_PLAYER_BONUS_ENDS_AT_DRAGON_POWER - power) /
                       k_NEW_PLAYER_BONUS_ENDS_AT_DRAGON_POWER * k_NEW_PLAYER_BONUS_OVERALL_WORK_CAPACITY / dragons;
  // The fraction is dropped before 1 is added, so a share of 2.7 gives 3 and one of 0.2 still
  // gives 1, up to the cap.
  return std::min(static_cast<std::int32_t>(share) + 1, k_BONUS_WORK_CAPACITY_CAP_PER_DRAGON);
}

void Component_MonsterHome::ShowSleepGameTips() {
  // The tips are for a level with nobody up and about: one active valid dragon is enough to skip
  // them.
  if (!Monster::ActiveMonsters().empty() && Monster::ActiveValidMonsterCount() > 0) return;
  MonsterServices& services = Creatures();
  const std::size_t sleepers = Sleepers.Count();
  if (!services.ManualWakeSleepEnabled()) {
    // A tip that is refused lets the next one be tried. With five sleepers Tip_ManySleep gets its
    // turn only if Tip_AllAsleep was not shown, and AllDragonsAsleep is reached only when no tip
    // was.
    if (sleepers > 1 && services.TryShowGameTip("Tip_AllAsleep")) return;
    if (sleepers > 4 && services.TryShowGameTip("Tip_ManySleep")) return;
  } else if (sleepers > 4 && services.TryShowGameTip("Tip_WakeTest_AllAsleep")) {
    return;
  }
  services.AllDragonsAsleep();
}

// ---------------------------------------------------------------------------------------------
// After a load or a resume

void Component_MonsterHome::CheckForAppointmentProgress() {
  if (!m_sleepAppointmentFinishTime) return;
  // A home without a sleep length counts every second as a cycle.
  const std::int64_t cycle = std::max<std::int64_t>(1, SleepSecondsWhole());
  // Each cycle that fell due wakes one sleeper. The stamp is asked to bring itself up to date in
  // the same call, as Wake_N_Sleepers does not touch the finish time.
  const std::int64_t due =
      m_sleepAppointmentFinishTime->Appointment_GetElapsedCycles(cycle, TimeStamp::MakeCurrent::Yes, Now());
  if (due <= 0) return;
  // Limited before narrowing: with one-second cycles a long absence could exceed 32 bits. A count
  // above the number of sleepers is harmless, as waking stops at the end of the list.
  const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(due, static_cast<std::int64_t>(INT32_MAX)));
  Wake_N_Sleepers(count, 0);
}

// ---------------------------------------------------------------------------------------------
// Speed-up

std::int32_t Component_MonsterHome::GetSpeedUpCost() const {
  const std::size_t sleepers = Sleepers.Count();
  if (sleepers == 0) return 0;
  const std::int64_t left = std::max<std::int64_t>(0, AppointmentSecondsLeft());
  // The current sleeper is charged by whole minutes left, the others by their full sleep in
  // minutes. At 2 per minute with 150 s left, three sleepers and a sleep of 336 s, this is 2 * 2 +
  // 5.6 * 2 = 15.2, so 15.
  const double price = static_cast<double>(m_speedUpCostPerMinute) * static_cast<double>(left / 60) +
                       SleepSeconds() / 60.0 * static_cast<double>(sleepers - 1);
  // At least 1, so that 0 can only mean that nobody sleeps; both speed-up handlers depend on that.
  // The upper limit keeps the conversion within 32 bits.
  return std::max(1, static_cast<std::int32_t>(std::min(price, 2.0e9)));
}

void Component_MonsterHome::Event_SpeedUpClicked() {
  // Remembered as the ceiling for the later charge, since the price is worked out again on
  // confirmation.
  m_agreedUponSpeedUpCost = GetSpeedUpCost();
  if (m_agreedUponSpeedUpCost == 0) return;
  TapPurchaseConfirmation confirmation;
  confirmation.header = Creatures().LocalisedTerm(k_termWakeAllTitle);
  confirmation.body = Creatures().LocalisedTerm(k_termWakeAllBody);
  confirmation.currency = CurrencyID::Premium;
  confirmation.cost = m_agreedUponSpeedUpCost;
  // The dialog may outlive the home, so its callback also goes through a handle.
  const platform::Handle<Component_MonsterHome> self(this);
  confirmation.onConfirm = [self] {
    if (Component_MonsterHome* home = self.Get()) home->Event_SpeedUpConfirmed();
  };
  BoardContextOf(*this).Taps().ShowPurchaseConfirmation(confirmation);
}

void Component_MonsterHome::Event_SpeedUpConfirmed() {
  // The sleepers may have woken while the dialog was open: the price is taken again now, and never
  // more than was agreed; with nobody left asleep nothing is bought.
  const std::int32_t current = GetSpeedUpCost();
  if (current == 0) return;
  // If 15 was agreed and the price is now 12, 12 is charged; if it has risen to 20, it stays at
  // 15.
  const std::int32_t price = std::min(current, m_agreedUponSpeedUpCost);
  if (!Currencies::CanAfford(CurrencyID::Premium, price)) return;
  const DrawnObject* object = m_drawnObject.Get();
  CurrencySource source;
  if (object != nullptr && object->Definition() != nullptr) source.definition = object->Definition()->PrefabName;
  const Currencies::ChargeResult charged =
      Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::WAKE_UP, &source,
                         object != nullptr ? object->PrefabName() : std::string(), std::to_string(GUID()));
  // The charge can still be refused after CanAfford, so nothing is marked as sped up before this
  // point.
  if (!charged.charged) return;
  // Nobody wakes here: the flag makes UpdateSleepers hand the waking to the bailiff on a following
  // update.
  m_spedUp = true;
  if (m_progressMeter) m_progressMeter->ActivateSpeedUp();
  Creatures().SpendGems_SpeedUpSleep(price);
  if (object != nullptr) {
    Services().AddLoopedParticlesAt(kSpeedUpParticles, object->DrawnCenter(), {});
    Creatures().PlaySoundAt("SFX_WakeDragons", object->Root().transform().position());
  }
}

// ---------------------------------------------------------------------------------------------
// Save

SaveData_MonsterHome Component_MonsterHome::GetSaveDataObject() const {
  SaveData_MonsterHome data;
  const auto guids = [](const MonsterCollection& list) {
    std::vector<std::uint64_t> out;
    for (const Monster* monster : list.Snapshot()) out.push_back(monster->GUID());
    return out;
  };
  // An empty list leaves its field unset, which InitFromSaveData reads as nothing to enter.
  if (!Sleepers.Empty()) data.m_sleeperGuids = guids(Sleepers);
  if (!Relaxers.Empty()) data.m_relaxerGuids = guids(Relaxers);
  // A finish time can remain after the last sleeper has gone; it is not saved, so a load does not
  // bring back an appointment without sleepers.
  data.m_existsSleepAppt = m_sleepAppointmentFinishTime.has_value() && !Sleepers.Empty();
  if (data.m_existsSleepAppt) data.m_sleepTimeAppointment = m_sleepAppointmentFinishTime->GetSaveDataObject();
  return data;
}

void Component_MonsterHome::InitFromSaveData(const SaveData_MonsterHome& data) {
  // Needs the board object's handle to be set already, as otherwise the monsters would be noted
  // under home 0.
  const std::uint64_t home = GUID();
  const auto enter = [home](const std::optional<std::vector<std::uint64_t>>& guids,
                            UberDictionary<std::uint64_t, std::uint64_t>& map, std::string_view mapName) {
    if (!guids) return;
    for (const std::uint64_t guid : *guids) {
      // A guid already in the map keeps its first home, and the later entry is skipped with a
      // warning. Sleepers and relaxers have separate maps, so one map's entries are not checked
      // against the other's.
      if (map.ContainsKey(guid)) {
        platform::EngineLog::LogWarning("Tried to add duplicate monster to Monster." + std::string(mapName) + ": " +
                                        std::to_string(guid));
        continue;
      }
      map.Add(guid, home);
    }
  };
  // No monster enters the home here: the shared maps on Monster just note which home each guid
  // belongs to.
  enter(data.m_sleeperGuids, Monster::LoadingSleeperToHomeGuidMap(), "LoadingSleeperToHomeGuidMap");
  enter(data.m_relaxerGuids, Monster::LoadingRelaxerToHomeGuidMap(), "LoadingRelaxerToHomeGuidMap");
  if (data.m_existsSleepAppt) m_sleepAppointmentFinishTime = TimeStamp(data.m_sleepTimeAppointment);
}

// ---------------------------------------------------------------------------------------------
// What the home's widgets ask of it

namespace monster_home_calls {

// These functions let a widget work with a home through a forward declaration, without including
// the component's header, as the sleep control does.
platform::Handle<Component_MonsterHome> HandleTo(Component_MonsterHome& home) {
  return platform::Handle<Component_MonsterHome>(&home);
}

DrawnObject* HomeObject(const Component_MonsterHome& home) {
  return home.HomeObject();
}

bool HasOccupants(const Component_MonsterHome& home) {
  // Relaxers count as well, so the panel's wake button stays enabled when dragons are inside but
  // none is asleep.
  return !home.Sleepers.Empty() || !home.Relaxers.Empty();
}

double SleepSeconds(const Component_MonsterHome& home) {
  return home.SleepSeconds();
}

bool HasAppointment(const Component_MonsterHome& home) {
  return home.HasAppointment();
}

std::int64_t AppointmentSecondsLeft(const Component_MonsterHome& home) {
  return home.AppointmentSecondsLeft();
}

std::int32_t WakeAllSleepers(Component_MonsterHome& home) {
  return home.WakeAllSleepers();
}

Monster* GetBestMonster(const Component_MonsterHome& home) {
  return home.GetBestMonster();
}

void WakeDragonAfterVideoReward(Component_MonsterHome& home, Monster& monster) {
  home.WakeDragonAfterVideoReward(monster);
}

Component_MonsterHome* HomeOn(const platform::GameObject& holder) {
  return holder.GetComponent<Component_MonsterHome>();
}

void EnterHome(Component_MonsterHome& home, Monster& monster, HomeEnterReasonID reason, bool loadedFromSave) {
  home.EnterHome(monster, reason, loadedFromSave);
}

float GetSleepSecondsLeftForAllOccupants(const Component_MonsterHome& home) {
  return home.GetSleepSecondsLeftForAllOccupants();
}

}  // namespace monster_home_calls
}  // namespace ashvale
