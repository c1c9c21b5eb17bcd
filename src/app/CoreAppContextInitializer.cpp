/*
 * Writes the app id and run mode through one builder chain. BeginContext keeps an existing
 * "ctx/common", so values already written there survive.
 */
#include "app/CoreAppContextInitializer.h"

#include "app/ApplicationInfo.h"
#include "app/ContextBuilder.h"

namespace ashvale {

void CoreAppContextInitializer::Run(const std::string& appId) {
  ContextBuilder::Create()
      .BeginContext(CommonContext)
      .PutData(KEY__APP_ID, appId)
      .EndContext()
      .BeginContext(CoreAppContext)
      .PutData(KEY__QV_APP_ID, appId)
      .PutData(KEY__APP_RUN_MODE, ApplicationInfo::RunMode());
}

}  // namespace ashvale
