/*
 * Decides at construction whether to resume the stored session or number a new one, and records
 * its end on request.
 */
#include "services/analytics/sdk/Session.h"

#include "services/analytics/sdk/AnalyticsUtils.h"
#include "services/analytics/sdk/DictionaryFile.h"

namespace ashvale {

Session::Session(DictionaryFile& persistence) : m_persistence(persistence) {
  m_sessionStart = m_persistence.GetLong(SessionStartKey, 0);
  // Must run before the start time is stored, since it reads that key. An empty store has start 0,
  // so it opens session 1. A gap of 299 seconds resumes, 300 does not.
  if (IsAdjacentSession()) {
    m_sessionIndex = m_persistence.GetLong(SessionIndexKey, 0);
  } else {
    m_sessionIndex = m_persistence.GetLong(SessionIndexKey, 0) + 1;
    m_sessionStart = AnalyticsUtils::GetTime();
    m_persistence.SetLong(SessionStartKey, m_sessionStart, false);
  }
  m_persistence.SetLong(SessionIndexKey, m_sessionIndex, true);
}

void Session::EndSession() { m_persistence.SetLong(LastSessionEndTime, AnalyticsUtils::GetTime(), true); }

std::int64_t Session::GetSessionTime() const { return AnalyticsUtils::GetTime() - m_sessionStart; }

bool Session::IsAdjacentSession() const {
  return AnalyticsUtils::GetTime() - m_persistence.GetLong(LastSessionEndTime, 0) < IsNewSessionAfterSecs &&
         m_persistence.GetLong(SessionStartKey, 0) >= 1;
}

}  // namespace ashvale
