#pragma once

#include <memory>

#include "core/AbstractService.h"
#include "core/IService.h"

namespace ashvale {

// Wraps a service for the locator and tracks its life-cycle status around its own operations.
class ServiceDecorator : public IService {
 public:
  // A service that does not extend AbstractService raises 60400016
  // "Invalid service passed to ServiceDecorator: <service> ".
  explicit ServiceDecorator(std::shared_ptr<IService> service);

  // Awaking, the configuration check (60400006 when it fails), the service's Awake, Awake.
  void Awake() override;
  // Starting, the service's Start, Started.
  void Start() override;
  // Destroying, the service's Destroy, Destroyed.
  void Destroy() override;

  IService& GetOriginalService() const { return *m_serviceToDecorate; }
  AbstractService& GetAbstractService() const { return *m_serviceAsAbstractService; }

 private:
  std::shared_ptr<IService> m_serviceToDecorate;
  AbstractService* m_serviceAsAbstractService;
};

}  // namespace ashvale
