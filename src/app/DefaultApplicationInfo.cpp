/*
 * Answers questions about the application from three sources: the running engine, the context
 * registry and fixed values. Only ApplicationId can fail by its own throw; it needs the app id in
 * the common context first, which CoreAppContextInitializer::Run puts there.
 */
#include "app/DefaultApplicationInfo.h"

#include "app/Context.h"
#include "app/ContextInitializer.h"
#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// Must stay equal to CoreAppContextInitializer::KEY__APP_ID, under which the id is written.
constexpr const char* kAppIdKey = "appid";
constexpr const char* kMissingAppId =
    "Missing ApplicationId in context. Must be added using context name CoreConsts.Context.Name and key "
    "CoreConsts.Context.KeyAppId.";

}  // namespace

std::string DefaultApplicationInfo::Version() const {
  platform::Engine* engine = platform::Engine::Current();
  // Without a current engine the version is an empty text, so callers must accept one.
  return engine ? engine->application().version : std::string();
}

int DefaultApplicationInfo::BuildNumber() const {
  return -1;
}

std::string DefaultApplicationInfo::BundleIdentifier() const {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application().identifier : std::string();
}

ashvale::Environment DefaultApplicationInfo::Environment() const {
  return ashvale::Environment::Production;
}

Mode DefaultApplicationInfo::RunMode() const {
  return Mode::Production;
}

std::string DefaultApplicationInfo::ApplicationId() const {
  const std::string* appId =
      Context::GetInstance().GetDataAs<std::string>(ContextInitializer::CommonContext, kAppIdKey);
  // Null also when the id was stored as another type, such as const char*, so that case raises the
  // same exception as a missing key.
  if (appId == nullptr) {
    throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceParametersAreNotSetInContext, kMissingAppId,
                                             FormatArgs{ContextInitializer::CommonContext});
  }
  return *appId;
}

std::string DefaultApplicationInfo::CurrentLocale() const {
  return DefaultLocale;
}

int DefaultApplicationInfo::ApplicationIconBadgeNumber() const {
  return 0;
}

// The value is dropped, and the getter goes on returning 0.
void DefaultApplicationInfo::ApplicationIconBadgeNumber(int /*value*/) {}

}  // namespace ashvale
