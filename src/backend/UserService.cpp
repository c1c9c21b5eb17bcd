#include "backend/UserService.h"

#include "core/CryptoExtensions.h"
#include "core/GuidText.h"

namespace ashvale {

std::string UserService::GenerateNimbrelUserId() {
  return CryptoExtensions::ToMD5(NewGuidText());
}

void UserService::Start() {
  if (!m_persistencyService) return;
  if (m_persistencyService->HasKey(PersistencyUserIdKey)) {
    m_userId = m_persistencyService->GetString(PersistencyUserIdKey, "");
    m_firstInstallFlag = false;
  } else {
    m_firstInstallFlag = true;
  }
  if (m_userId.empty()) m_userId = GenerateNimbrelUserId();
  m_persistencyService->SetString(PersistencyUserIdKey, m_userId, PreferenceFlush::Now);
}

std::string UserService::GetUserId() {
  if (m_userId.empty()) m_userId = GenerateNimbrelUserId();
  return m_userId;
}

}  // namespace ashvale
