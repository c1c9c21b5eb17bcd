/*
 * Keeps the moderation state of the player and of the den as caches that the queries refresh as a
 * side effect, and turns report requests into stacked dialogs. Den events registered in Init reach
 * free functions, which pass them to the shared instance, whose UpdateState asks the report
 * service again. The service answers through callbacks that overwrite the caches. A query starts
 * its refresh first and then reads the cache, so its answer may be older than the fetch it has
 * just started. The reporting switch is tested both before a fetch and when a cached state is
 * read.
 */
#include "features/social/PictovellReportManager.h"

#include <memory>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/ChatMessage.h"
#include "core/ITimerService.h"
#include "features/social/ModerationDialogDefinitions.h"
#include "net/Logger.h"
#include "platform/engine/EngineTime.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using GroupService = QVNakamaGroupService;

// Looked up again on each call, so a service registered later is found without a restart of the
// manager. Callers treat null as nothing to fetch or nothing that can be reported.
IPictovellService* ReportService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPictovellService>() ? &locator.GetService<IPictovellService>() : nullptr;
}

// The server's time in Unix seconds; none while the game's clock is not synchronised with it.
std::optional<double> ServerNowSeconds() {
  ServiceLocator& locator = ServiceLocator::Instance();
  // A missing timer service and an unsynchronised one both give none, which InForce reads as a
  // reason to keep a ban or mute standing.
  if (!locator.HasService<ITimerService>()) return std::nullopt;
  const ITimerService& timer = locator.GetService<ITimerService>();
  if (timer.isDirty()) return std::nullopt;
  return platform::EngineUtcNow() + timer.RemoteLocalTimeDelta();
}

// One function serves the load, join and create events. It is a plain function so that
// ResetForTests can build an equal handler from its address and remove it.
void HandleLoaded(RpcResponseCode status, std::shared_ptr<const QVNakamaGroupApi::Group> group) {
  PictovellReportManager::Instance().UpdateState(status, std::move(group));
}

// Passing the id string picks the UpdateState overload that also empties the den cache.
void HandleLeft(RpcResponseCode status, const std::string& groupId) {
  PictovellReportManager::Instance().UpdateState(status, groupId);
}

}  // namespace

PictovellReportManager::PictovellReportManager() : logger(Logger::Factory::Create<PictovellReportManager>()) {}

// The instance lives until the program ends, which is why the fetch callbacks may capture a bare
// this.
PictovellReportManager& PictovellReportManager::Instance() {
  static PictovellReportManager instance;
  return instance;
}

QuorEvent<>& PictovellReportManager::OnUserStateChange() {
  static QuorEvent<> event;
  return event;
}

bool PictovellReportManager::isEnabled() const {
  return m_enabledForTests ? *m_enabledForTests : AshvaleAppConfig::FRIEND_REPORTING_ENABLED();
}

// Must run while the den service given to Init still exists, because the handlers are removed
// through the stored pointer before it is cleared.
void PictovellReportManager::ResetForTests() {
  if (m_initialized && m_groups) {
    m_groups->Event_LoadedService.Remove(GroupService::GroupEvent::Handler::FromFunction(&HandleLoaded));
    m_groups->Event_JoinedGroup.Remove(GroupService::GroupEvent::Handler::FromFunction(&HandleLoaded));
    m_groups->Event_CreatedGroup.Remove(GroupService::GroupEvent::Handler::FromFunction(&HandleLoaded));
    m_groups->Event_LeftGroup.Remove(GroupService::GroupIdEvent::Handler::FromFunction(&HandleLeft));
  }
  m_initialized = false;
  m_groups = nullptr;
  m_enabledForTests.reset();
  _isBanned = _isMuted = false;
  _userState.reset();
  _denState.reset();
  m_lastUserFetch.reset();
  OnUserStateChange().RemoveAllListeners();
}

// The flag is set before the subscriptions, so a second call can't register the handlers twice and
// cause two fetches per event.
void PictovellReportManager::Init(QVNakamaGroupService& groups) {
  if (m_initialized) return;
  m_initialized = true;
  m_groups = &groups;
  groups.Event_LoadedService.Add(GroupService::GroupEvent::Handler::FromFunction(&HandleLoaded));
  groups.Event_JoinedGroup.Add(GroupService::GroupEvent::Handler::FromFunction(&HandleLoaded));
  groups.Event_CreatedGroup.Add(GroupService::GroupEvent::Handler::FromFunction(&HandleLoaded));
  groups.Event_LeftGroup.Add(GroupService::GroupIdEvent::Handler::FromFunction(&HandleLeft));
  UpdateUserState();
  UpdateDenState();
}

// Neither argument is used: the event is just a trigger, and UpdateDenState reads the current den
// from the den service itself.
void PictovellReportManager::UpdateState(RpcResponseCode, std::shared_ptr<const Group>) const {
  UpdateUserState();
  UpdateDenState();
}

// The cache has to be emptied here because UpdateDenState returns early for a player without a den
// and would leave the old state standing.
void PictovellReportManager::UpdateState(RpcResponseCode, const std::string&) const {
  // A den left is no longer the player's to be warned about.
  _denState.reset();
  UpdateUserState();
  UpdateDenState();
}

double PictovellReportManager::RealtimeNow() const { return platform::EngineRealtimeNow(); }

void PictovellReportManager::UpdateUserState() const {
  if (!isEnabled()) return;
  IPictovellService* service = ReportService();
  if (!service) return;
  const double now = RealtimeNow();
  // With the last fetch at 100 s, a call at 129 s returns and one at 130 s fetches. A clock that
  // reads earlier than the last fetch also fetches, so a restarted clock can't block updates.
  if (m_lastUserFetch && now - *m_lastUserFetch < kStateFetchIntervalSeconds && now >= *m_lastUserFetch) return;
  // Stamped before the request because the service may answer at once: a listener of the change
  // event that calls IsBanned then returns at the interval test instead of starting another fetch.
  m_lastUserFetch = now;
  service->GetUserState([this](const UserStateData& state) { OnUserState(state); }, std::nullopt);
}

// May run twice for one request, once with the held state and once with the fetched one; comparing
// the flags keeps an unchanged answer from raising the event. The expiry isn't looked at here, so
// a ban that merely runs out raises nothing by itself.
void PictovellReportManager::OnUserState(const UserStateData& state) const {
  _userState = state;
  const bool banned = state.IsBanned() || state.IsBannedPermanently();
  const bool muted = state.IsMuted() || state.IsMutedPermanently();
  const bool changed = banned != _isBanned || muted != _isMuted;
  // Both flags are stored before the event is raised, so listeners that query the manager see the
  // new values.
  _isBanned = banned;
  _isMuted = muted;
  if (changed) OnUserStateChange().Invoke();
}

void PictovellReportManager::UpdateDenState() const {
  if (!isEnabled()) return;
  IPictovellService* service = ReportService();
  const std::optional<QVNakamaGroupApi::Member> member = GroupService::MyMember();
  const std::shared_ptr<const Group> den = GroupService::MyGroup();
  // The den's state is asked for when the player is its SuperAdmin. The early return leaves the
  // cached den state as it was.
  if (!service || !member || !den || member->Role != QVNakamaGroupApi::Member::Rights::SuperAdmin) return;
  service->GetGroupState(den->Id, [this](const GroupStateData& state) { _denState = state; });
}

std::optional<PictovellReportManager::UserStateData> PictovellReportManager::GetUserState() const {
  UpdateUserState();
  return isEnabled() ? _userState : std::nullopt;
}

std::optional<PictovellReportManager::GroupStateData> PictovellReportManager::GetDenState() const {
  UpdateDenState();
  return isEnabled() ? _denState : std::nullopt;
}

// True from the moment a warning is cached until a state marked as informed replaces it;
// RequestStateRefresh lets that state be fetched before the interval is over.
bool PictovellReportManager::ShouldWarnPlayer() const {
  UpdateUserState();
  return isEnabled() && _userState && _userState->IsWarned() && !_userState->IsInformed();
}

bool PictovellReportManager::ShouldWarnDen() const {
  UpdateDenState();
  return isEnabled() && _denState && _denState->IsWarned() && !_denState->IsInformed();
}

// Turns a cached flag into an answer for this moment, so a ban ends on time even when no new state
// has arrived.
bool PictovellReportManager::InForce(bool flag) const {
  if (!isEnabled() || !flag || !_userState) return false;
  const std::optional<double> serverNow = ServerNowSeconds();
  if (!serverNow || !_userState->expireTimestamp) return true;
  // The end second still counts: with an expiry of 1000, a server time of 1000 gives 0 and stays
  // in force, while 1000.5 gives -0.5 and has ended.
  return static_cast<double>(*_userState->expireTimestamp) - *serverNow >= 0.0;
}

bool PictovellReportManager::IsBanned() const {
  UpdateUserState();
  // The flag is read after the refresh, since a service that answers at once may have just changed
  // it.
  return InForce(_isBanned);
}

bool PictovellReportManager::IsMuted() const {
  UpdateUserState();
  return InForce(_isMuted);
}

bool PictovellReportManager::CanReportDen(const Group& den) const {
  IPictovellService* service = ReportService();
  return service && service->CanReportGroup(den.Id);
}

bool PictovellReportManager::CanReportUser(const QVUserModel& user) const {
  IPictovellService* service = ReportService();
  return service && service->CanReportUser(user.NimbrelId);
}

bool PictovellReportManager::CanReportUser(const QVNakamaFriendApi::Payload::User& user) const {
  IPictovellService* service = ReportService();
  return service && service->CanReportUser(user.metadata.nimbrel_id);
}

bool PictovellReportManager::CanReportMessage(const ChatMessage& message) const {
  IPictovellService* service = ReportService();
  return service && service->CanReportMessage(message.id);
}

// Converted to a user model so that both overloads open the same dialog with the same id and name.
void PictovellReportManager::ReportMember(const QVNakamaFriendApi::Payload::User& user) const {
  if (!isEnabled()) return;
  ReportMember(*QVUserModel::FromNakamaUser<QVUserModel>(user));
}

void PictovellReportManager::ReportMember(const QVUserModel& user) const {
  if (!isEnabled()) return;
  PopupManager::Show(std::make_shared<ModalReportDefinition>(ReportType::User, user.NimbrelId, user.Name),
                     PopupAdditionMode::STACK);
}

void PictovellReportManager::ReportDen(const Group& den) const {
  if (!isEnabled()) return;
  PopupManager::Show(std::make_shared<ModalReportDefinition>(ReportType::Den, den.Id, den.Name),
                     PopupAdditionMode::STACK);
}

// A message without a user name opens the dialog with an empty name.
void PictovellReportManager::ReportMessage(const ChatMessage& message) const {
  if (!isEnabled()) return;
  PopupManager::Show(
      std::make_shared<ModalReportDefinition>(ReportType::Message, message.id, message.username.value_or("")),
      PopupAdditionMode::STACK);
}

std::map<std::string, std::string> PictovellReportManager::reasonLocalisationMap() {
  return {{"inappropriate_message", "Dialogs/Report_Option1"},
          {"inappropriate_name", "Dialogs/Report_Option2"},
          {"offensive_camp", "Dialogs/Report_Option5"},
          {"other", "Dialogs/Report_Option_Others"}};
}

// An id without a term comes back unchanged; the overload for a whole reason falls back to its
// English text instead.
std::string PictovellReportManager::GetReasonLocalizationKey(const std::string& reasonId) {
  const auto map = reasonLocalisationMap();
  const auto found = map.find(reasonId);
  return found == map.end() ? reasonId : found->second;
}

std::string PictovellReportManager::GetReasonLocalizationKey(const ReportReason& reason) {
  const auto map = reasonLocalisationMap();
  const auto found = map.find(reason.id);
  return found == map.end() ? reason.text : found->second;
}

// The id "other" gives the localised text of "Dialogs/Report_Option_Others"; an id missing from
// the map is shown as it is.
std::string PictovellReportManager::GetReportReason(const StateData& state) {
  if (!state.reasonId || state.reasonId->empty()) return {};
  const auto map = reasonLocalisationMap();
  const auto found = map.find(*state.reasonId);
  return found == map.end() ? *state.reasonId : ScriptLocalization::Get(found->second);
}

// The ids must match keys of reasonLocalisationMap to be localised, because the English text here
// is what GetReasonLocalizationKey falls back to.
std::vector<PictovellReportManager::ReportReason> PictovellReportManager::REPORT_REASONS_USER() {
  return {{"inappropriate_name", "Inappropriate or rude name", ""},
          {"offensive_camp", "Offensive Camp", ""},
          {"other", "Other", ""}};
}

std::vector<PictovellReportManager::ReportReason> PictovellReportManager::REPORT_REASONS_DEN() {
  return {{"inappropriate_message", "Inappropriate or rude message", ""},
          {"inappropriate_name", "Inappropriate or rude name", ""},
          {"other", "Other", ""}};
}

std::vector<PictovellReportManager::ReportReason> PictovellReportManager::REPORT_REASONS_MSG() {
  return {{"inappropriate_message", "Inappropriate or rude message", ""},
          {"inappropriate_name", "Inappropriate or rude name", ""},
          {"other", "Other", ""}};
}

}  // namespace ashvale
