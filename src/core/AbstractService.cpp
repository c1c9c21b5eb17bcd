/*
 * Registers a service's error map on construction, then, as the service starts to awake,
 * initialises and validates its sub-context if it has one.
 */
#include "core/AbstractService.h"

#include <string>

#include "core/QVErrorRepository.h"
#include "core/QVExceptionHelper.h"

namespace ashvale {

AbstractService::AbstractService(std::unique_ptr<ISubContextDef> contextDef, const QVErrorMap& errorMap)
    : m_contextDef(std::move(contextDef)) {
  if (!errorMap.empty()) QVErrorRepository::RegisterError(errorMap);
}

void AbstractService::CheckSubContext() {
  if (!m_contextDef) return;
  m_contextDef->Init();
  std::string message;
  // Validate runs after Init and fills message, which is moved into the exception's arguments.
  if (!m_contextDef->Validate(message))
    throw QVExceptionHelper::CreateException(QVCoreErrors::SdkSubContextCannotBeValidated, TypeKey(typeid(*this)),
                                             FormatArgs{std::move(message)});
}

void AbstractService::PreAwake() {
  // Set before the check, so a throw leaves the status at Awaking.
  m_status = ServiceStatus::Awaking;
  CheckSubContext();
}

}  // namespace ashvale
