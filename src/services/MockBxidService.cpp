/*
 * Looks for the install's id in memory, then in the preference store, and makes a random one if
 * both are empty; the callback runs before GetBXID returns.
 */
#include "services/MockBxidService.h"

#include <random>

#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"

namespace ashvale {
namespace {

std::string NewLocalId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string id = MockBxidService::kPrefix;
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  return id;
}

}  // namespace

void MockBxidService::GetBXID(SuccessCallback onSuccess, FailCallback) {
  if (m_bxid.empty()) {
    IPersistencyService* preferences = ServiceLocator::Instance().HasService<IPersistencyService>()
                                           ? &ServiceLocator::Instance().GetService<IPersistencyService>()
                                           : nullptr;
    // A stored empty text counts as no id and is replaced below.
    if (preferences && preferences->HasKey(kPreference)) m_bxid = preferences->GetString(kPreference, "");
    if (m_bxid.empty()) {
      m_bxid = NewLocalId();
      // Flushed at once, so a crash soon after does not give the install a second id.
      if (preferences) preferences->SetString(kPreference, m_bxid, PreferenceFlush::Now);
    }
  }
  if (onSuccess) onSuccess(m_bxid);
}

}  // namespace ashvale
