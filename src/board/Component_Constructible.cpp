/*
 * Runs a build site from its saved record, which holds the target's name, the time left and the
 * speed-up cost. AddProgress takes work time off the stored timer and, at zero, FinishBuilding
 * replaces the site with the target. Update moves the progress bar and drops it when no progress
 * has come for a while. A confirmed speed-up is paid for first and then cuts the timer to one
 * second, so the normal progress path still finishes the building.
 */
#include "board/Component_Constructible.h"

#include <cmath>
#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/CustomCallServices.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/TapServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/SyncData_Timer.h"

namespace ashvale {

// The record is built apart and then replaces the old one whole. Without an ObjectDef no target
// name is stored, and FinishBuilding then makes no building.
void Component_Constructible::Init(const BuildMenu_ItemDefinition& buildMenuData) {
  const Timer timeLeft(buildMenuData.BuildTimeInSeconds());
  QVSyncObject record;
  if (buildMenuData.ObjectDef) record.SetValue(Keys::TargetPrefabName, buildMenuData.ObjectDef->PrefabName);
  record.SetValue(Keys::TimeLeft, SyncData_Timer::Export(timeLeft.GetSaveDataObject()));
  record.SetValue(Keys::SpeedUpCost, buildMenuData.SpeedUpCost);
  m_saveData = std::move(record);
}

float Component_Constructible::TimeLeft() const {
  // A record without a timer counts as no time left, which also makes Event_SpeedUpConfirmed
  // refuse to charge.
  if (!m_saveData.HasKey(Keys::TimeLeft)) return 0.0f;
  return SyncData_Timer::Import(m_saveData.GetSyncObject(Keys::TimeLeft)).m_timeLeft;
}

std::string Component_Constructible::TargetPrefabName() const {
  return m_saveData.GetString(Keys::TargetPrefabName).value_or(std::string());
}

void Component_Constructible::AddProgress(float seconds) {
  // Once done, further progress is ignored, so FinishBuilding is not entered again from here.
  if (m_done || seconds <= 0.0f) return;
  m_updatesSinceLastProgress = 0;
  DrawnObject* foundation = gameObject().GetComponent<DrawnObject>();
  // The bar is made on the first progress and again on progress after Update has dropped it.
  if (ProgressMeter() == nullptr && foundation != nullptr) {
    IProgressMeter* meter = foundation->AttachProgressBar(k_buildMeterTemplate, false, 0.0f);
    m_showingBar = meter != nullptr;
    if (meter != nullptr) {
      const BoardContext& context = BoardContextOf(*this);
      // The button's callback may be called after the site is gone, so it goes through a handle.
      const platform::Handle<Component_Constructible> self(this);
      const bool show = context.Services().CampSaveFileExists() && !context.Settings().MANUAL_WAKE_SLEEP_ENABLED();
      meter->TryInitSpeedUpButton(
          [self] {
            if (Component_Constructible* site = self.Get()) site->Event_SpeedUpClicked();
          },
          show && !m_spedUp);
    }
  }
  // The timer lives in the record, not in a member: it is read, advanced and written back on each
  // call, so the record stays current for saving. With 30 s left, a call with 0.5 stores 29.5.
  Timer timer(SyncData_Timer::Import(m_saveData.GetSyncObject(Keys::TimeLeft)));
  timer.Update(seconds);
  m_saveData.SetValue(Keys::TimeLeft, SyncData_Timer::Export(timer.GetSaveDataObject()));
  if (timer.TimeLeft() > 0.0f) return;
  FinishBuilding();
}

IProgressMeter* Component_Constructible::ProgressMeter() const {
  // The flag is asked first, so a bar this component did not attach, or has already dropped, is
  // not touched.
  const DrawnObject* foundation = m_showingBar ? gameObject().GetComponent<DrawnObject>() : nullptr;
  return foundation != nullptr ? foundation->GetProgressBar() : nullptr;
}

void Component_Constructible::Update() {
  // AddProgress sets this count back to 0, so it reaches the limit only after that many updates
  // without work.
  ++m_updatesSinceLastProgress;
  IProgressMeter* meter = ProgressMeter();
  if (meter == nullptr) return;
  if (m_updatesSinceLastProgress >= k_framesToHideBar) {
    DetachBar();
    return;
  }
  if (!m_saveData.HasKey(Keys::TimeLeft)) return;
  const Timer timer(SyncData_Timer::Import(m_saveData.GetSyncObject(Keys::TimeLeft)));
  const float full = timer.OriginalTime();
  // The share of the time already built: 60 s in full with 45 left gives 0.25. A timer without
  // length counts as complete, which avoids a division by zero.
  const float elapsed = full > 0.0f ? (full - timer.TimeLeft()) / full : 1.0f;
  // Differences too small to see do not touch the meter.
  if (std::fabs(elapsed - meter->Value()) > 1e-5f) meter->SetValue(elapsed);
}

void Component_Constructible::DetachBar() {
  m_showingBar = false;
  if (DrawnObject* foundation = gameObject().GetComponent<DrawnObject>()) foundation->DetachProgressBar();
}

void Component_Constructible::FinishBuilding() {
  // Set before the replacement starts, so progress arriving meanwhile cannot finish the site
  // twice.
  m_done = true;
  if (ProgressMeter() != nullptr) DetachBar();
  DrawnObject* site = gameObject().GetComponent<DrawnObject>();
  const std::string target = TargetPrefabName();
  if (site == nullptr || target.empty()) return;
  const std::shared_ptr<MatchObjectDefinition>* found = BoardContextOf(*this).Definitions().Find(target);
  // A missing entry and an entry holding null are treated alike below.
  const DrawnObject::DefinitionPtr_t definition = found != nullptr ? *found : nullptr;
  if (!definition) {
    platform::EngineLog::LogError("A finished build site cannot become " + target + ": no such object");
    return;
  }
  const bool spedUp = m_spedUp;
  // The building takes the site's cells (or the nearest free place, or a loot orb, when it is
  // bigger); the site stays when the building cannot be made, so nothing is lost.
  if (site->DestroyAndReplaceWith(definition, DrawnObject::WasConstructed::Yes, ItemSource::Untracked,
                                  DrawnObject::PlayAppearEffects::Yes) == nullptr) {
    platform::EngineLog::LogError("A finished build site could not become " + target);
    return;
  }
  const BoardContext& context = BoardContextOf(*this);
  BoardServices& services = context.Services();
  services.PlaySound(BoardSoundId::SFX_BuildingFinished);
  if (spedUp) context.CustomCalls().ShakeCamera(k_speedUpShakeStrength, k_speedUpShakeSeconds);
  services.RaiseSystemEvent(SystemEventType::OnConstructionCompleted, BoxedValue{});
}

std::int32_t Component_Constructible::SpeedUpCost() const {
  // A record without a stored cost falls back to the default.
  return m_saveData.HasKey(Keys::SpeedUpCost) ? m_saveData.GetInt(Keys::SpeedUpCost) : k_defaultSpeedUpCost;
}

void Component_Constructible::Event_SpeedUpClicked() {
  // Asking costs nothing; the charge is made in Event_SpeedUpConfirmed, which checks the state
  // again.
  if (m_spedUp || m_done) return;
  const BoardServices& board = BoardContextOf(*this).Services();
  TapPurchaseConfirmation confirmation;
  confirmation.header = board.LocalisedTerm(k_speedUpTitleTerm);
  confirmation.body = board.LocalisedTerm(k_speedUpBodyTerm);
  confirmation.currency = CurrencyID::Premium;
  confirmation.cost = SpeedUpCost();
  const platform::Handle<Component_Constructible> self(this);
  confirmation.onConfirm = [self] {
    if (Component_Constructible* site = self.Get()) site->Event_SpeedUpConfirmed();
  };
  BoardContextOf(*this).Taps().ShowPurchaseConfirmation(confirmation);
}

void Component_Constructible::Event_SpeedUpConfirmed() {
  DrawnObject* foundation = gameObject().GetComponent<DrawnObject>();
  // The confirmation may come after the site finished or was sped up: nothing is left to buy.
  if (m_done || m_spedUp || foundation == nullptr || TimeLeft() <= 1.0f) return;
  const std::int32_t cost = SpeedUpCost();
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) return;
  const CurrencySource source{foundation->PrefabName(), static_cast<std::int64_t>(foundation->GUID()), std::nullopt};
  // The site is changed only after the charge succeeds. Setting m_spedUp next makes a second
  // confirmation return above without paying again.
  if (!Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::SPEEDUP, &source).charged) return;
  m_spedUp = true;
  BoardContextOf(*this).Services().SpendGems_SpeedUpBuild(cost);
  if (IProgressMeter* meter = ProgressMeter()) meter->ActivateSpeedUp();
  BoardPrefabs::CreateFromPrefabAt(k_speedUpParticles, foundation->Root().transform().position());
  Timer timer(SyncData_Timer::Import(m_saveData.GetSyncObject(Keys::TimeLeft)));
  // With 40 s left the timer is advanced by 39. The full time is kept, so for a 60 s build the bar
  // jumps to 59/60, about 0.98.
  timer.Update(timer.TimeLeft() - 1.0f);  // one second left of the full time
  m_saveData.SetValue(Keys::TimeLeft, SyncData_Timer::Export(timer.GetSaveDataObject()));
  BoardContextOf(*this).Services().PlaySoundAt(BoardSoundId::SFX_SpeedUpBuild, &foundation->Root(),
                                               foundation->Root().transform().position());
}

}  // namespace ashvale
