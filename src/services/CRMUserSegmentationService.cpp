/*
 * Asks the CRM web service for the player's segments, stores the answer and passes it on. The
 * request goes out through the adapter, whose handlers update the cache, report to analytics and
 * run the caller's callbacks; a failed answer leaves the cache as it was.
 */
#include "services/CRMUserSegmentationService.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/AnalyticsEventData.h"
#include "core/QVExceptionHelper.h"

namespace ashvale {

CRMUserSegmentationService::CRMUserSegmentationService(const CRMServiceSettings& settings)
    : CRMUserSegmentationService(settings, std::make_unique<QuorCRMServiceApiAdapter>(settings)) {}

CRMUserSegmentationService::CRMUserSegmentationService(const CRMServiceSettings& settings,
                                                       std::unique_ptr<ICRMUserSegmentationServiceApiAdapter> adapter)
    : m_settings(settings), m_adapter(std::move(adapter)) {}

void CRMUserSegmentationService::FetchUserSegments(SegmentsCallback onSuccess, ErrorCallback onError) {
  if (!onError)
    throw QVExceptionHelper::CreateException(
        QVCoreErrors::GenericException,
        "CRMService.FetchUserSegments method cannot be executed! errorCallback cannot be found! [source:" +
            TypeFullNameOf(*this) + "]");
  if (!onSuccess) {
    onError("no success callback");
    return;
  }
  // The user id is read at each call and is empty while no user service is bound.
  const CRM::FetchUserSegmentsRequest request(m_settings.appId, m_settings.appVersion,
                                              m_userService ? m_userService->GetUserId() : std::string(),
                                              m_settings.platform, CRMServiceConsts::SdkVersion);
  // The success handler uses this object, so the service must still exist when it runs.
  m_adapter->FetchUserSegments(
      request,
      [this, onSuccess, onError](const CRM::FetchUserSegmentsResponse& response) {
        if (response.status.empty()) {
          onError("the answer has no status");
          return;
        }
        // An answer with a status but no segment list replaces the cache with an empty one instead
        // of keeping the old segments.
        m_segments = response.userSegments.value_or(std::vector<std::string>());
        if (!m_segments.empty() && m_analytics) {
          AnalyticsEventData data;
          // The list travels as one JSON text, such as ["a","b"] for two segments.
          data.Set("segments", nlohmann::json(m_segments).dump());
          m_analytics->TrackEvent("segment", data);
        }
        onSuccess(m_segments);
      },
      [onError](const RestErrorResponse& error) { onError(error.rawResponse); }, ResponseValidation::Check);
}

}  // namespace ashvale
