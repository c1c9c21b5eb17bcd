/*
 * Settles the install's user id at start: a stored id is kept unless it is empty or a known
 * duplicate, otherwise a new one is made; the result is stored and the listeners are told. Without
 * a store, the start does nothing and GetUserId makes an id on demand.
 */
#include "backend/UserService.h"

#include <algorithm>

#include "core/CryptoExtensions.h"
#include "core/GuidText.h"
#include "net/Logger.h"

namespace ashvale {

UserService::UserService() : m_log(Logger::Factory::Create<UserService>()) {}

bool UserService::IsUserIdInKnownDuplicateUserIdsMap(const std::string& userId) {
  if (userId.empty()) return false;
  return std::any_of(std::begin(UserServiceConsts::KnownDuplicateUserIdMap),
                     std::end(UserServiceConsts::KnownDuplicateUserIdMap),
                     [&userId](const char* known) { return userId == known; });
}

std::string UserService::GenerateNimbrelUserId() {
  std::string id = CryptoExtensions::ToMD5(NewGuidText());
  Logger::Factory::Create<UserService>().Info("Generated Id for user: {0}", id);
  return id;
}

void UserService::StartWithPersistencyService() {
  if (!m_persistencyService) return;
  if (m_persistencyService->HasKey(PersistencyUserIdKey)) {
    m_userId = m_persistencyService->GetString(PersistencyUserIdKey, "");
    m_log.Info("User found in data storage. Reading userId from database: {0}", m_userId);
    // Follows the key alone: a stored but empty id gets replaced below, yet does not count as a
    // first install.
    m_firstInstallFlag = false;
  } else {
    m_firstInstallFlag = true;
  }
  const bool knownDuplicate = IsUserIdInKnownDuplicateUserIdsMap(m_userId);
  // An id that GetUserId made before the start passes this test when the store has no key, so it
  // is kept and stored.
  if (m_userId.empty() || knownDuplicate) {
    const std::string oldUserId = m_userId;
    m_userId = GenerateNimbrelUserId();
    if (knownDuplicate)
      m_log.Info("User id is in known duplicate user id's map, so regenerating [oldUserId:" + oldUserId +
                 "], [newUserId: " + m_userId + "]");
    else
      m_log.Info("User cannot be found in data storage (firstInstall:" +
                 std::string(m_firstInstallFlag ? "True" : "False") + "). Generated userId: " + m_userId);
  }
  // Written before the listeners run, so one that reads the store finds the id it was told.
  m_persistencyService->SetString(PersistencyUserIdKey, m_userId, PreferenceFlush::Now);
  RaiseUserIdChange();
}

std::string UserService::GetUserId() {
  if (m_userId.empty()) m_userId = GenerateNimbrelUserId();
  return m_userId;
}

std::uint64_t UserService::AddUserIdChange(UserIdChangeHandler handler) {
  std::lock_guard lock(m_listenersMutex);
  // Counts up from 1, so removed tokens are not given out again.
  const std::uint64_t token = m_nextToken++;
  m_userIdChange.emplace_back(token, std::move(handler));
  return token;
}

void UserService::RemoveUserIdChange(std::uint64_t token) {
  std::lock_guard lock(m_listenersMutex);
  std::erase_if(m_userIdChange, [token](const auto& entry) { return entry.first == token; });
}

void UserService::RaiseUserIdChange() {
  // Handlers are copied under the lock and called after it is released, so a listener may add or
  // remove listeners without deadlock.
  std::vector<UserIdChangeHandler> listeners;
  {
    std::lock_guard lock(m_listenersMutex);
    for (const auto& [token, handler] : m_userIdChange)
      if (handler) listeners.push_back(handler);
  }
  for (const UserIdChangeHandler& listener : listeners) listener(*this, m_userId);
}

}  // namespace ashvale
