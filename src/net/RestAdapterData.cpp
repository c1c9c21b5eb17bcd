#include "net/RestAdapterData.h"

#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"
#include "core/TypeKey.h"

namespace ashvale {

std::string RestAdapterData::ApiUrl() const {
  const auto it = urlMapping.find(CurrentEnvironment());
  if (it == urlMapping.end()) {
    throw QVExceptionHelper::CreateException(QVCoreErrors::RestApiUrlUndefinedError, TypeKey::Of<RestAdapterData>());
  }
  return it->second;
}

}  // namespace ashvale
