// The level HUD's manual timed offer: the bundle service's purchasable rule on its stored states, and
// the element, which stays hidden without a bundle, shows while its bundle can be bought, opens the
// bundle's dialog, counts down and ends the offer when its timer expires.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/IBundleService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/EventTimeSpanFormat.h"
#include "economy/BundleService.h"
#include "game/hud/Component_NGUI_ManualTimedOffer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIToolkit.h"
#include "support/DialogScene.h"
#include "support/PreferenceStoreDouble.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Keeps integer preferences in a public map that tests seed and inspect directly. Keys are stored
// exactly as given, so a difference in letter case is a different key.
class IntPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void SetInt(std::string_view key, int value, PreferenceFlush) override { ints[std::string(key)] = value; }
  // Looks the key up without inserting it, so reads leave the map unchanged and an empty map
  // proves that nothing was written.
  int GetInt(std::string_view key, int d) const override {
    const auto found = ints.find(std::string(key));
    return found == ints.end() ? d : found->second;
  }
  std::map<std::string, int> ints;
};

TEST(BundleServiceTest, ABundleIsPurchasableWhileOfferedOrBoughtFewerThanFiveTimes) {
  IntPreferences preferences;
  // The service receives a function that yields the store, and the lambda captures by reference,
  // so preferences must be declared first to outlive the service.
  BundleService service([&preferences] { return &preferences; });
  EXPECT_FALSE(service.IsBundlePurchasable(std::nullopt));
  // Only state 2 depends on the purchase count: 4 purchases still allow another and 5 do not.
  // State 1 allows buying even after 9, while 0 and 3 refuse with none made.
  const struct {
    int state;
    int purchases;
    bool purchasable;
  } cases[] = {{0, 0, false}, {1, 9, true}, {2, 0, true}, {2, 4, true}, {2, 5, false}, {3, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.purchases));
    // Assigning the whole map drops the previous case's values. The keys are lower case while the
    // ID passed below is "Spring_Bundle", so a lookup under the ID as written would miss them.
    preferences.ints = {{"spring_bundle", c.state}, {"spring_bundle_purchasecount", c.purchases}};
    EXPECT_EQ(service.IsBundlePurchasable(BundleData{.ID = "Spring_Bundle"}), c.purchasable)
        << "the state is read under the lower-cased id";
  }
}

// Stands in for the bundle service: the test sets the purchasable answer and reads back which
// timers were stopped.
class RecordingBundles final : public AbstractService, public IBundleService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RefreshBundleData() override {}
  // Repeated calls are kept, so comparing with a one-element list also proves the timer was
  // stopped just once.
  void StopBundleTimer(const std::string& id) override { stopped.push_back(id); }
  // An absent bundle is refused whatever the flag says.
  bool IsBundlePurchasable(const std::optional<BundleData>& bundle) const override { return bundle && purchasable; }
  bool purchasable = true;
  std::vector<std::string> stopped;
};

// Hosts the routines as the level HUD's handler does.
class RoutineHost final : public platform::Component {};

class ManualTimedOfferTest : public testing::Test {
 protected:
  // Services are registered before the dialog scene and the element are built, so both can find
  // them from the start. Build creates the element under the HUD object, and Instance then gives
  // the pointer the tests use.
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<IBundleService>(bundles);
    batch.Add<IPersistencyService>(preferences);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    platform::GameObject* hud = engine.CreateGameObject("HUD");
    hud->AddComponent<platform::UIRoot>();
    host = hud->AddComponent<RoutineHost>();
    Component_NGUI_ManualTimedOffer::Build(*hud);
    offer = Component_NGUI_ManualTimedOffer::Instance();
    ASSERT_NE(offer, nullptr);
  }
  // The dialog scene goes first, while the services and the engine still exist. The engine is a
  // member and is destroyed only after this method returns.
  void TearDown() override {
    dialogs.reset();
    ServiceLocator::Instance().Destroy();
  }
  // Advances in frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6 frames
  // and a product just below a whole number does not lose one.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Advance(1.0 / 60.0);
  }
  bool Shows() const { return offer->gameObject().activeSelf(); }

  // Declared first and so destroyed last among the members; host and offer are plain pointers to
  // components living in this engine.
  platform::Engine engine;
  std::shared_ptr<RecordingBundles> bundles = std::make_shared<RecordingBundles>();
  std::shared_ptr<IntPreferences> preferences = std::make_shared<IntPreferences>();
  std::unique_ptr<testing_support::DialogScene> dialogs;
  RoutineHost* host = nullptr;
  Component_NGUI_ManualTimedOffer* offer = nullptr;
};

TEST_F(ManualTimedOfferTest, WithoutABundleTheElementStaysHiddenAndItsButtonDoesNothing) {
  EXPECT_FALSE(Shows()) << "hidden from its creation";
  offer->Init(*host);
  Seconds(3.0);
  EXPECT_FALSE(Shows());
  offer->OnButtonClicked();
  // An expiry arriving without a bundle must leave no trace: no stored state and no stopped timer,
  // as checked below.
  offer->TimerListener("timer", 60.0, 0.0, Component_NGUI_ManualTimedOffer::k_timerExpired);
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  EXPECT_TRUE(bundles->stopped.empty());
  EXPECT_TRUE(preferences->ints.empty());
}

TEST_F(ManualTimedOfferTest, AnActiveBundleShowsWhilePurchasableOpensItsDialogAndEndsWhenItsTimerExpires) {
  offer->currentBundle = BundleData{.ID = "spring_bundle"};
  // The bundle and its active flag are set by hand before Init, which starts the routine that
  // shows the element within the following frames.
  offer->_bundleActive = true;
  offer->Init(*host);
  Seconds(0.1);
  EXPECT_TRUE(Shows());
  offer->OnButtonClicked();
  ASSERT_EQ(PopupManager::QueuedCount(), 1u);
  const auto* dialog = dynamic_cast<const ModalTimedBundleDefinition*>(PopupManager::Queue().front().get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->bundleData.ID, "spring_bundle");

  // The label must show the third argument, the time left: 3725 s is 1 h 2 min 5 s of a 7200 s
  // total. The expected text comes from the same formatter, so the test fixes the value shown, not
  // its wording.
  offer->TimerListener("timer", 7200.0, 3725.0, 1);
  EXPECT_EQ(offer->CountdownLabel.Get()->text(),
            EventTimeSpanFormat::FormatTimeSpanWithUnits(std::chrono::seconds(3725)));
  offer->TimerListener("timer", 7200.0, 0.0, Component_NGUI_ManualTimedOffer::k_timerExpired);
  EXPECT_FALSE(Shows());
  // Expiry is stored under the bundle's ID, the key from which the bundle service reads its state.
  // If the key is absent, at() throws and the test fails.
  EXPECT_EQ(preferences->ints.at("spring_bundle"), Component_NGUI_ManualTimedOffer::k_timerExpired);
  EXPECT_EQ(bundles->stopped, std::vector<std::string>{"spring_bundle"});
}

TEST_F(ManualTimedOfferTest, TheToggleCheckHidesAnUnpurchasableBundleAndStopsUntilTheNextLevel) {
  offer->currentBundle = BundleData{.ID = "spring_bundle"};
  offer->_bundleActive = true;
  offer->Init(*host);
  Seconds(0.1);
  ASSERT_TRUE(Shows());
  bundles->purchasable = false;
  // Nothing notifies the element of the change; it has to notice on its own within these 36
  // frames.
  Seconds(0.6);
  EXPECT_FALSE(Shows());
  bundles->purchasable = true;
  // Waits longer than the time in which the element was hidden, so a check still running would
  // have shown it again.
  Seconds(1.0);
  EXPECT_FALSE(Shows()) << "the check stopped itself";
  // The bundle and active flag are untouched, so this call alone brings the element back.
  offer->Init(*host);  // the next level's start
  Seconds(0.1);
  EXPECT_TRUE(Shows());
}

}  // namespace
}  // namespace ashvale
