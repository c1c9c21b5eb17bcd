// The game's offer record: built from an offer source's record (items, texts by language, the
// settings object, the end time on the server's clock), its JSON form read back, the offer history's
// show limits and cool-down, and the premium-land product lists.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AVCRMOffer.h"
#include "app/CRMOfferConstants.h"
#include "app/HistoricOffer.h"
#include "app/ServiceLocator.h"
#include "app/VireqOfferRequest.h"
#include "core/AbstractService.h"
#include "core/ITimerService.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {
namespace {

using namespace std::chrono_literals;

// A server clock the given seconds ahead of the device's.
class OffsetTimerService final : public AbstractService, public ITimerService {
 public:
  // The delta is in seconds; a positive one puts the server ahead of the device.
  explicit OffsetTimerService(double delta) : m_delta(delta) {}
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool isDirty() const override { return false; }
  void AddTimer(TimerData, TimerStart) override {}
  std::optional<TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  bool AddListener(const std::string&, TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return false; }
  void MarkRemoteTimeDirty() override {}
  void MarkRemoteTimeClear() override {}
  double RemoteLastUpdatedTime() const override { return 0.0; }
  UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return m_delta; }
  // Both this and RemoteLocalTimeDelta come from m_delta, so code that corrects the device's clock
  // itself and code that asks for the corrected time agree.
  UtcDateTime UtcNow() const override { return DateTimeUtils::DeviceUtcNow() + DateTimeUtils::FromSeconds(m_delta); }

 private:
  double m_delta;
};

// A fixed now, passed to the constructor, keeps the expected durations and dates exact whatever
// the device's clock says.
const UtcDateTime kNow = DateTimeUtils::FromEpochSeconds(1'767'139'200);  // 2025-12-31T00:00:00Z

// A readable baseline record. Tests change single fields of a fresh copy, so a read problem can be
// traced to the field they changed. Data is not set here, so the settings keep their defaults.
CRMOffer SourceOffer() {
  CRMOffer offer;
  offer.ExperimentId = "av_camp_entry_offer_set";
  offer.Id = "spring_bundle";
  offer.OfferType = "camp_entry_offer";
  offer.BundleId = "crm_offer_1";
  offer.Name = "Spring bundle";
  offer.Duration = std::chrono::duration_cast<TimeSpan>(2h);
  offer.OfferedItems = R"([{"ItemId":"Dragon_Baby","Type":4,"Amount":2},{"ItemId":"","Type":3,"Amount":50}])";
  offer.Price = 499;
  offer.Savings = 0.4f;
  offer.Description = "Two dragons";
  offer.ImageLink = "https://images.example/spring.png";
  offer.Currency = "usd";
  return offer;
}

TEST(AVCRMOffer, BuiltFromASourceRecordItCarriesTheItemsAndStartsUnshownWithOnePurchase) {
  const AVCRMOffer offer(SourceOffer(), kNow);
  // The constructor reports a fault through ReadProblem, so this is checked before the fields are
  // relied on.
  EXPECT_FALSE(offer.ReadProblem.has_value());
  // ASSERT ends the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(offer.OfferedItems.size(), 2u);
  EXPECT_EQ(offer.OfferedItems[0].ItemId, "Dragon_Baby");
  EXPECT_EQ(offer.OfferedItems[0].Type, static_cast<int>(OfferItemType::MONSTER));
  EXPECT_EQ(offer.OfferedItems[1].Amount, 50);
  EXPECT_FALSE(offer.IsShowed);
  EXPECT_EQ(offer.PurchaseCount, 1);
  EXPECT_EQ(offer.ShowCount, 0);
  EXPECT_EQ(offer.CooldownAfterPrevious, 0);
  EXPECT_FALSE(offer.NameTranslations.has_value()) << "a plain name has no translations";
  // Without an endTimestamp in the settings the source's own two hours stand, whatever now is.
  EXPECT_EQ(offer.Duration, std::chrono::duration_cast<TimeSpan>(2h));
  EXPECT_TRUE(offer.HasImage());

  // The default constructor and the one taking a source record differ in IsShowed: true here,
  // false above.
  const AVCRMOffer empty;
  EXPECT_TRUE(empty.IsShowed) << "a record read from JSON counts as shown unless it says otherwise";
  EXPECT_EQ(empty.PurchaseCount, 1);
}

TEST(AVCRMOffer, TheSettingsObjectTakesNumbersAndNumericTextsAndLeavesDefaultsWhenAbsent) {
  struct Case {
    const char* data;
    std::int32_t showCount, cooldown, purchaseCount;
    bool readable;
  };
  // Each row gives the settings text, the three values expected from it and whether it can be read
  // at all. Numbers may come as texts, even padded ones: \" 600 \" reads as 600. A fraction such
  // as 2.5, a word, or a top-level array makes the record unreadable.
  const Case cases[] = {
      {"", 0, 0, 1, true},
      {R"({"purchaseCount":"3","showCount":2})", 2, 0, 3, true},
      {R"({"cooldownAfterPrevious":" 600 ","purchaseCount":1})", 0, 600, 1, true},
      {R"({"customLootBundleItems":["Coin_1","Coin_1"]})", 0, 0, 1, true},
      {R"({"showCount":"two"})", 0, 0, 1, false},
      {R"({"showCount":2.5})", 0, 0, 1, false},
      {"not json", 0, 0, 1, false},
      {R"(["showCount"])", 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    CRMOffer source = SourceOffer();
    source.Data = c.data;
    const AVCRMOffer offer(source, kNow);
    EXPECT_EQ(offer.ReadProblem.has_value(), !c.readable);
    // For an unreadable record only the presence of a problem is fixed; the field values it is
    // left with are not part of the contract.
    if (!c.readable) continue;
    EXPECT_EQ(offer.ShowCount, c.showCount);
    EXPECT_EQ(offer.CooldownAfterPrevious, c.cooldown);
    EXPECT_EQ(offer.PurchaseCount, c.purchaseCount);
  }
  // The table only shows that a loot list is readable and leaves the other settings alone; here
  // its contents and their order are checked.
  CRMOffer source = SourceOffer();
  source.Data = R"({"customLootBundleItems":["Coin_1","Gem_Chest"]})";
  const AVCRMOffer withLoot(source, kNow);
  ASSERT_TRUE(withLoot.HasCustomLootBundle());
  EXPECT_EQ(*withLoot.CustomLootBundleItems, (std::vector<std::string>{"Coin_1", "Gem_Chest"}));
}

TEST(AVCRMOffer, AnUnreadableItemListOrTranslationMakesTheRecordUnreadable) {
  // In turn: an object where a list is needed, a list cut short, a number as ItemId, and an Amount
  // that is text but not numeric.
  for (const char* items : {"{}", "[", R"([{"ItemId":5}])", R"([{"ItemId":"Egg","Amount":"many"}])"}) {
    SCOPED_TRACE(items);
    CRMOffer source = SourceOffer();
    source.OfferedItems = items;
    EXPECT_TRUE(AVCRMOffer(source, kNow).ReadProblem.has_value());
  }
  CRMOffer source = SourceOffer();
  // The space before the brace must not turn the name into plain text: it is still read as
  // translations, and the number under zh is then a fault.
  source.Name = R"( {"en": "Spring", "zh": 3} )";
  EXPECT_TRUE(AVCRMOffer(source, kNow).ReadProblem.has_value());
  // No item text at all is an offer without items (a control-group answer), not a fault.
  source = SourceOffer();
  // A blank text, not just a missing one, counts as no items.
  source.OfferedItems = " ";
  const AVCRMOffer control(source, kNow);
  EXPECT_FALSE(control.ReadProblem.has_value());
  EXPECT_TRUE(control.OfferedItems.empty());
}

TEST(AVCRMOffer, TheEndTimestampRunsOnTheServerCorrectedClock) {
  CRMOffer source = SourceOffer();
  // The end lies 3600 seconds after the now that is passed in, so the duration is exactly one hour
  // and replaces the source's two.
  source.Data = R"({"endTimestamp":)" + std::to_string(DateTimeExtensions::ToEpochSeconds(kNow) + 3600) + "}";
  EXPECT_EQ(AVCRMOffer(source, kNow).Duration, std::chrono::duration_cast<TimeSpan>(1h));

  // The server is two hours ahead of the device: an end an hour after the server's now is an hour
  // away, not three.
  ServiceBatch batch;
  batch.Add<ITimerService>(std::make_shared<OffsetTimerService>(7200.0));
  ServiceLocator::Instance().LoadServices(batch);
  // The end becomes device time + 7200 + 3600. Measured from the corrected now that leaves 3600
  // seconds; from the device's own clock it would be 10800.
  const std::int64_t serverNow = DateTimeExtensions::ToEpochSeconds(DateTimeUtils::DeviceUtcNow()) + 7200;
  // The timestamp is quoted this time, so the numeric-text form is covered as well.
  source.Data = R"({"endTimestamp":")" + std::to_string(serverNow + 3600) + R"("})";
  // No now is passed, so the offer has to take the time from the registered service; it must be
  // built while the services are loaded.
  const AVCRMOffer offer(source);
  // The locator is shared by the whole process, so the shifted clock is removed before other tests
  // can see it. The duration was already worked out at construction and does not change.
  ServiceLocator::Instance().Destroy();
  // The device's clock moves on between the two readings, hence the 60 seconds of tolerance, still
  // far too narrow to let 10800 pass.
  EXPECT_NEAR(DateTimeUtils::ToSeconds(offer.Duration), 3600.0, 60.0);
}

TEST(AVCRMOffer, TextsComeInTheCurrentLanguageElseTheFirstTranslationElsePlain) {
  CRMOffer source = SourceOffer();
  source.Name = R"({"en":"Spring bundle","zh-CN":"春季礼包"})";
  source.Description = "Two dragons";
  // One offer serves all the languages below: the text is chosen when it is asked for, not when
  // the record is built.
  const AVCRMOffer offer(source, kNow);
  struct Case {
    const char* language;
    const char* name;
  };
  // zh-CN and en match a translation; fr has none and falls back to the first one in the text,
  // which is English here.
  for (const Case& c : {Case{"zh-CN", "春季礼包"}, Case{"en", "Spring bundle"}, Case{"fr", "Spring bundle"}}) {
    SCOPED_TRACE(c.language);
    platform::LocalizationRuntime::SetCurrentLanguage("Test", c.language);
    EXPECT_EQ(offer.GetLocalizedName(), c.name);
    EXPECT_EQ(offer.GetLocalizedDescription(), "Two dragons") << "a plain text stands as it is";
  }
  // With de placed first, the fallback for fr must be the German text, which shows that English
  // has no special standing.
  source.Name = R"({"de":"Frühlingspaket","en":"Spring bundle"})";
  platform::LocalizationRuntime::SetCurrentLanguage("Test", "fr");
  EXPECT_EQ(AVCRMOffer(source, kNow).GetLocalizedName(), "Frühlingspaket") << "the first, not the English one";
  // The current language is static and outlives the test, so it is left on English instead of fr.
  platform::LocalizationRuntime::SetCurrentLanguage("English", "en");
}

TEST(AVCRMOffer, TheCurrencyGemIsAGemPurchaseOnlyInLowerCase) {
  // A default record is enough, because each flag is computed from the single field set in its
  // loop.
  AVCRMOffer offer;
  for (const auto& [currency, gems] : {std::pair{"gem", true}, std::pair{"Gem", false}, std::pair{"usd", false}}) {
    offer.Currency = currency;
    EXPECT_EQ(offer.IsGemPurchase(), gems) << currency;
  }
  // The scheme decides: http and https links count as images, while ftp does not, although the
  // path is the same.
  for (const auto& [link, image] : {std::pair{"http://a/b.png", true}, std::pair{"https://a/b.png", true},
                                    std::pair{"ftp://a/b.png", false}, std::pair{"", false}}) {
    offer.ImageLink = link;
    EXPECT_EQ(offer.HasImage(), image) << link;
  }
}

TEST(AVCRMOffer, TheJsonFormWritesTheFieldNamesAndReadsBackIgnoringTheComputedFlags) {
  CRMOffer source = SourceOffer();
  source.Name = R"({"en":"Spring bundle","zh-CN":"春季礼包"})";
  source.Data = R"({"showCount":3,"customLootBundleItems":["Coin_1"]})";
  AVCRMOffer offer(source, kNow);
  // 26 hours are written as 1 day and 2 hours, giving 1.02:03:04, and the half second as seven
  // digits, 5000000, in steps of 100 nanoseconds.
  offer.Duration = std::chrono::duration_cast<TimeSpan>(26h + 3min + 4s + 500ms);
  // 90 seconds after midnight, so the text below ends in 00:01:30Z.
  offer.StartDate = kNow + 90s;
  offer.TimerId = "spring_bundle_00000000-0000-0000-0000-000000000000";
  offer.RemainingTime = 125.5;
  offer.IsShowed = true;

  const OrderedJson json = offer.ToJson();
  EXPECT_EQ(json["Duration"], "1.02:03:04.5000000");
  EXPECT_EQ(json["StartDate"], "2025-12-31T00:01:30Z");
  EXPECT_EQ(json["NameTranslations"]["zh-CN"], "春季礼包");
  EXPECT_EQ(json["OfferedItems"][0], (OrderedJson{{"ItemId", "Dragon_Baby"}, {"Type", 4}, {"Amount", 2}}));
  EXPECT_EQ(json["IsGemPurchase"], false);
  EXPECT_EQ(json["HasCustomLootBundle"], true);
  EXPECT_EQ(json["HasImage"], true);
  std::vector<std::string> keys;
  // The form keeps insertion order; only its first and last keys are fixed here, so fields added
  // between them do not break the test.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys.front(), "ExperimentId");
  EXPECT_EQ(keys.back(), "HasImage");

  // The computed flags say otherwise in the text; they are not read.
  OrderedJson text = OrderedJson::parse(json.dump());
  // Both flags are set against what currency and link imply. Had FromJson taken them over, the
  // comparison of the two forms below would fail.
  text["IsGemPurchase"] = true;
  text["HasImage"] = false;
  std::string problem;
  const std::optional<AVCRMOffer> back = AVCRMOffer::FromJson(text, &problem);
  ASSERT_TRUE(back) << problem;
  // Comparing whole forms also covers fields without a check of their own, such as TimerId and
  // RemainingTime. The typed checks after it catch a loss that the text form could hide.
  EXPECT_EQ(back->ToJson(), json);
  EXPECT_EQ(back->Duration, offer.Duration);
  EXPECT_EQ(back->StartDate, offer.StartDate);
  EXPECT_EQ(back->NameTranslations, offer.NameTranslations);
}

TEST(AVCRMOffer, AFaultyJsonFormIsRefusedWithItsReason) {
  const OrderedJson good = AVCRMOffer(SourceOffer(), kNow).ToJson();
  struct Case {
    const char* key;
    OrderedJson value;
  };
  // Each case puts one value of the wrong kind into a good form. A duration must be text, so 7200
  // is refused, and a price must be whole, so 4.99 is refused and not cut to 4.
  const Case cases[] = {{"Duration", "two hours"},     {"Duration", 7200},        {"StartDate", "yesterday"},
                        {"Price", "free"},             {"Price", 4.99},           {"OfferedItems", "none"},
                        {"NameTranslations", "en"},    {"IsShowed", "yes"},       {"CustomLootBundleItems", {1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh copy for each case keeps the faults from adding up, so the reason can only concern
    // this key.
    OrderedJson json = good;
    json[c.key] = c.value;
    std::string problem;
    EXPECT_FALSE(AVCRMOffer::FromJson(json, &problem));
    // The reason has to name the faulty key, so that a refused record can be traced to its field.
    EXPECT_NE(problem.find(c.key), std::string::npos) << problem;
  }
  // The top level must be an object. The call also shows that the reason is optional.
  EXPECT_FALSE(AVCRMOffer::FromJson(OrderedJson::array()));
  // A record of an older version without the newer keys keeps their defaults.
  const std::optional<AVCRMOffer> sparse = AVCRMOffer::FromJson(OrderedJson{{"Id", "old"}, {"Duration", "00:30:00"}});
  ASSERT_TRUE(sparse);
  EXPECT_EQ(sparse->PurchaseCount, 1);
  // A missing start date stays empty and is not replaced by a default time.
  EXPECT_FALSE(sparse->StartDate);
  EXPECT_EQ(sparse->Duration, std::chrono::duration_cast<TimeSpan>(30min));
}

TEST(AVCRMOffer, TimeSpanTextsReadAndWrite) {
  struct Case {
    const char* text;
    TimeSpan span;
  };
  // Each pair is checked in both directions, so the texts are in the exact form the writer gives:
  // days only when there are some, a fraction only when it is not zero. TimeSpan{1} is one step of
  // 100 nanoseconds, the seventh decimal.
  const Case cases[] = {{"00:00:00", TimeSpan{}},
                        {"01:00:00", std::chrono::duration_cast<TimeSpan>(1h)},
                        {"3.00:00:00", std::chrono::duration_cast<TimeSpan>(72h)},
                        {"-00:00:05", std::chrono::duration_cast<TimeSpan>(-5s)},
                        {"00:00:00.0000001", TimeSpan{1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AVCRMOffer::TimeSpanText(c.span), c.text);
    EXPECT_EQ(AVCRMOffer::ParseTimeSpan(c.text), c.span);
  }
  // Reading is looser than writing: one decimal is accepted, though the writer would give seven.
  // That is why this text is not in the table.
  EXPECT_EQ(AVCRMOffer::ParseTimeSpan("00:00:01.5"), std::chrono::duration_cast<TimeSpan>(1500ms));
  // Hours stop at 23 and minutes at 59, so a full day must be written as 1.00:00:00; a lone number
  // and trailing characters are refused as well.
  for (const char* bad : {"", "1", "24:00:00", "00:60:00", "1.2.3", "00:00:00Z", "ab:cd:ef"})
    EXPECT_FALSE(AVCRMOffer::ParseTimeSpan(bad)) << bad;
}

TEST(HistoricOffer, AnOfferShowsAgainBelowItsMaximumAndAfterItsCooldown) {
  HistoricOffer history("spring_bundle");
  EXPECT_EQ(history.showCounter, 0);
  EXPECT_TRUE(history.CanShowAgain(3, 60, kNow)) << "never shown: no cool-down";
  // Two shows leave the counter at 2, below the maximum of 3, so in the next three checks only the
  // cool-down decides.
  history.IncreaseShowCounter(kNow);
  history.IncreaseShowCounter(kNow);
  EXPECT_FALSE(history.CanShowAgain(3, 60, kNow + 59s)) << "within the cool-down";
  EXPECT_FALSE(history.CanShowAgain(3, 60, kNow + 59s + 999ms));
  // The limit is inclusive: 59.999 seconds after the last show is too early, exactly 60 is enough.
  EXPECT_TRUE(history.CanShowAgain(3, 60, kNow + 60s));
  // The third show reaches the maximum, and from then on no waiting helps, not even an hour
  // against a cool-down of 60 seconds.
  history.IncreaseShowCounter(kNow);
  EXPECT_FALSE(history.CanShowAgain(3, 60, kNow + 3600s)) << "shown three times";
  history.IncreasePurchaseCounter();

  const OrderedJson json = history;
  // The exact text fixes key names and order for stored histories. expireDate holds the time given
  // to the last IncreaseShowCounter, the moment the cool-down is counted from.
  EXPECT_EQ(json.dump(),
            R"({"offerID":"spring_bundle","showCounter":3,"purchaseCounter":1,"expireDate":"2025-12-31T00:00:00Z"})");
  const HistoricOffer back = json.get<HistoricOffer>();
  EXPECT_EQ(back.showCounter, 3);
  EXPECT_EQ(back.expireDate, kNow);
}

TEST(VireqOfferRequest, EqualRequestsShareTheirId) {
  // Equality takes in both parts: a difference in the second alone makes two requests distinct.
  // The id joins the parts with an underscore.
  EXPECT_EQ((VireqOfferRequest{"a", "b"}), (VireqOfferRequest{"a", "b"}));
  EXPECT_NE((VireqOfferRequest{"a", "b"}), (VireqOfferRequest{"a", "c"}));
  EXPECT_EQ((VireqOfferRequest{"a", "b"}).GetRequestID(), "a_b");
}

TEST(CRMOfferConstants, PremiumLandAndBabyDragonPacksAreKnownByTheirLists) {
  EXPECT_EQ(CRMOfferConstants::OFFER_PL_1AND2().back(), "crm_premium_land_offer_1and2_five");
  EXPECT_EQ(CRMOfferConstants::OFFER_PL_2().size(), 3u);
  // One id from the single list and one from a combined list: IsPremiumLand has to look through
  // more than one list.
  for (const char* id : {"crm_premium_land_offer_1_four", "crm_premium_land_offer_2and3_one"})
    EXPECT_TRUE(CRMOfferConstants::IsPremiumLand(id)) << id;
  // Membership goes by the whole id, not its prefix: the first id here looks like the accepted
  // ones but is in no list.
  for (const char* id : {"crm_premium_land_offer_2_four", "crm_offer_1", "premium_land"})
    EXPECT_FALSE(CRMOfferConstants::IsPremiumLand(id)) << id;
  // The baby dragon packs follow the same rule, so a higher number at the end does not make an id
  // known.
  EXPECT_TRUE(CRMOfferConstants::IsBabyDragonPack("baby_dragons_3"));
  EXPECT_FALSE(CRMOfferConstants::IsBabyDragonPack("baby_dragons_4"));
}

}  // namespace
}  // namespace ashvale
