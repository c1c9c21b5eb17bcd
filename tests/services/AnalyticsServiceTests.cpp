/*
 * Checks that an adapter failure raised by a preference store reaches the analytics adapters as
 * one tracked event, and that this ends once the service is destroyed. The store double holds the
 * handler list the service subscribes to, and the recording adapter keeps what the service passes
 * on. The store is injected before Awake, and the failure is raised after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/EventHandlerList.h"
#include "services/AnalyticsService.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

// A preference store that raises its adapter-failure event when told to.
class FailingStore final : public testing_support::PreferenceStoreDouble {
 public:
  void AddOnAdapterFailed(const AdapterFailedHandler& handler) override { failed.Add(handler); }
  void RemoveOnAdapterFailed(const AdapterFailedHandler& handler) override { failed.Remove(handler); }
  // The test invokes this list itself, so the service's handler runs without any real storage
  // failing.
  EventHandlerList<IPersistencyService*, const AdapterFailedEventArgs&> failed;
};

class RecordingAdapter final : public IAnalyticsAdapter {
 public:
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    // Keeps the text form of the data, so the number 2 given for rows is compared as "2".
    events.emplace_back(name, data.TextMap());
  }
  void DestroyAnalyticsData() override {}
};

TEST(AnalyticsServiceTest, AnAdapterInconsistencyOfThePreferenceStoreIsTrackedWhileTheServiceIsAwake) {
  auto recorder = std::make_shared<RecordingAdapter>();
  AnalyticsService analytics({recorder});
  FailingStore store;
  // The first listed dependency has to be the one that takes the preference store.
  analytics.Dependencies().front().Inject(store);
  analytics.Awake();

  AdapterFailedEventArgs args;
  args.Payload = {{"adapter", std::string("sqlite")},
                  {"storage_key", std::string("k")},
                  {"actual_data", std::string("5")},
                  {"actual_data_type", std::string("int")},
                  {"rows", 2}};
  store.failed.Invoke(&store, args);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].first, "data_adapter_inconsistency");
  EXPECT_EQ(recorder->events[0].second, (std::map<std::string, std::string>{{"adapter", "sqlite"},
                                                                            {"storage_key", "k"},
                                                                            {"actual_data", "5"},
                                                                            {"actual_data_type", "int"},
                                                                            {"rows", "2"}}));

  analytics.Destroy();
  // The same failure again: the count stays at 1 only if Destroy ended the tracking.
  store.failed.Invoke(&store, args);
  EXPECT_EQ(recorder->events.size(), 1u);
}

}  // namespace
}  // namespace ashvale
