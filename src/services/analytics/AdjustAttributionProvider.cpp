/*
 * Passes the services and a logger made for this class to the common base, and writes one debug
 * line on start; no event is sent and no state is changed here.
 */
#include "services/analytics/AdjustAttributionProvider.h"

#include "net/Logger.h"

namespace ashvale {

AdjustAttributionProvider::AdjustAttributionProvider(NMBRAttributionService& service,
                                                     IPersistencyService* persistencyService,
                                                     IAnalyticsService* analyticsService)
    : AbstractAttributionProvider(Logger::Factory::Create<AdjustAttributionProvider>(), service, persistencyService,
                                  analyticsService) {}

void AdjustAttributionProvider::Start() { Log().Debug("Starting AdjustAttributionProvider"); }

}  // namespace ashvale
