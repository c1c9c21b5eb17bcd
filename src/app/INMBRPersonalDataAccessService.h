#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/DataAccessLinks.h"
#include "core/IService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// Whether an identifier may be read, and when not, the compliance rule that refuses it.
struct AccessAuthorizationResult {
  AccessAuthorizationResult() = default;
  AccessAuthorizationResult(bool authorized, std::string notAuthorizedBy)
      : Authorized(authorized), NotAuthorizedBy(std::move(notAuthorizedBy)) {}

  bool Authorized = false;
  std::string NotAuthorizedBy;
};

// The end of a provider's initialisation: success, and the error text on failure.
using PersonalDataInitializeCallback = std::function<void(bool success, const std::string& error)>;

// One device identifier, registered under its key.
class IPersonalDataAccessProvider {
 public:
  virtual ~IPersonalDataAccessProvider() = default;
  virtual std::string Key() const = 0;
  virtual bool HasInitializer() const = 0;
  // Reports through the callback when one is given.
  virtual void Initialize(const PersonalDataInitializeCallback& callback) = 0;
  // The identifier; none where it could not be read.
  virtual std::optional<std::string> Data() = 0;
  virtual AccessAuthorizationResult IsAccessAuthorized() const = 0;
};

using PersonalDataInitializedHandler = platform::Delegate<void()>;

// The one place the program reads the player's device identifiers from: providers by key.
class INMBRPersonalDataAccessService : public IService {
 public:
  virtual void AddOnServiceInitialized(const PersonalDataInitializedHandler& handler) = 0;
  virtual void RemoveOnServiceInitialized(const PersonalDataInitializedHandler& handler) = 0;
  virtual const DataAccessLinks& DataLinks() const = 0;
  // The identifier under the key; none for an empty or unknown key. An identifier whose provider
  // refuses the access reads as the default id.
  virtual std::optional<std::string> GetData(const std::string& dataKey) = 0;
  virtual std::shared_ptr<IPersonalDataAccessProvider> GetDataAccessProvider(const std::string& key) const = 0;
  // The first provider under a key stays; a second one is ignored.
  virtual void AddDataAccessProvider(std::shared_ptr<IPersonalDataAccessProvider> provider) = 0;
  virtual void RemoveDataAccessProvider(const std::string& dataKey) = 0;
  virtual bool HasDataAccessProvider(const std::string& dataKey) const = 0;
};

}  // namespace ashvale
