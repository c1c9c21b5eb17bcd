/*
 * Brackets each life-cycle call on a wrapped service with a status before and after it. Both
 * pointers refer to the same object, one for the calls and one for the status. An exception skips
 * the closing status, so a failed Awake leaves Awaking behind.
 */
#include "app/ServiceDecorator.h"

#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"

namespace ashvale {

// The cast reads the first member, so that member must stay declared first. A null service also
// casts to null and is rejected below, reported with the empty type key.
ServiceDecorator::ServiceDecorator(std::shared_ptr<IService> service)
    : m_serviceToDecorate(std::move(service)),
      m_serviceAsAbstractService(dynamic_cast<AbstractService*>(m_serviceToDecorate.get())) {
  if (!m_serviceAsAbstractService) {
    const IService* decorated = m_serviceToDecorate.get();
    const TypeKey type = decorated ? TypeKey(typeid(*decorated)) : TypeKey::None();
    throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceDeclarationError,
                                             "Invalid service passed to ServiceDecorator: {0} ", FormatArgs{type});
  }
}

void ServiceDecorator::Awake() {
  m_serviceAsAbstractService->SetStatus(ServiceStatus::Awaking);
  m_serviceAsAbstractService->CheckSubContext();
  m_serviceToDecorate->Awake();
  m_serviceAsAbstractService->SetStatus(ServiceStatus::Awake);
}

void ServiceDecorator::Start() {
  m_serviceAsAbstractService->SetStatus(ServiceStatus::Starting);
  m_serviceToDecorate->Start();
  m_serviceAsAbstractService->SetStatus(ServiceStatus::Started);
}

void ServiceDecorator::Destroy() {
  m_serviceAsAbstractService->SetStatus(ServiceStatus::Destroying);
  m_serviceToDecorate->Destroy();
  m_serviceAsAbstractService->SetStatus(ServiceStatus::Destroyed);
}

}  // namespace ashvale
