// The redeem dialogs through the popup queue, tapped frame by frame: the gift item dialog lists the
// items whose ids name an object, grants the gift exactly once per showing however it closes and
// reports every id; the code entry dialog takes one code per showing and shows its outcome.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ICRMService.h"
#include "core/TermTable.h"
#include "features/redeem/ui/CRMRedeemDialogs.h"
#include "features/redeem/ui/Modal_CRMCodeRedeemPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "support/DialogScene.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

using platform::LocalizationRuntime;

constexpr const char* kTable = R"json({
  "languages": [{"name": "English", "code": "en"}],
  "terms": {"Script/SuccessExclamation": {"en": "Success!"},
            "Script/Dialog_Purchase_Fail_Title": {"en": "Something went wrong"},
            "Script/Button_Okay": {"en": "Okay"}}})json";

// A CRM service whose codes succeed or fail as the test says, at once.
class AnsweringCrm final : public ICRMService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) override {
    codes.push_back(code);
    if (code == "GOOD") {
      onSuccess();
    } else {
      onError();
    }
  }
  void RedeemGift(SuccessAction, ErrorAction) override {}
  void ValidateRedeemGift(const std::vector<std::string>&) override {}
  void GetServerUserAttributes(AttributesAction, ErrorAction) override {}
  void SetUserAttributesEnabled(bool) override {}
  bool IsUserAttributesEnabled() const override { return false; }
  std::vector<std::string> codes;
};

class CRMRedeemDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    TermTable::Reset();
    LocalizationRuntime::Reset();
    ASSERT_TRUE(TermTable::LoadFromJson(kTable, "test"));
    LocalizationRuntime::SetSavedLanguage(engine, "English");
    LanguageManager::Initialize(engine);
    scene = std::make_unique<testing_support::DialogScene>(engine);
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    auto services = std::make_shared<CRMRedeemDialogServices>();
    services->objectName = [](const std::string& id) -> std::optional<std::string> {
      if (id == "Flower_1") return std::string("Flower");
      return std::nullopt;
    };
    services->levelLabel = [](const std::string& level) -> std::optional<std::string> {
      if (level == "Level_Start_1") return std::string("The first meadow");
      return std::nullopt;
    };
    services->grantItems = [this](const RedeemGiftData& gift) { granted.push_back(gift.id); };
    services->report = [this](const std::string&, const std::vector<std::pair<std::string, std::int32_t>>& amounts) {
      reports.push_back(amounts);
    };
    CRMRedeemItemModal::RegisterTemplate(engine, services);
    Modal_CRMCodeRedeemPopup::RegisterTemplate(engine, [this]() -> ICRMService* { return &crm; });
  }
  void TearDown() override {
    scene.reset();
    TermTable::Reset();
    LocalizationRuntime::Reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  template <class T>
  T* WaitFor() {
    for (int i = 0; i < 60 && !testing_support::ShownDialog<T>(); ++i) Frames(1);
    return testing_support::ShownDialog<T>();
  }
  void Tap(const platform::Component& dialog, const char* path) {
    platform::Transform* child = dialog.transform().Find(path);
    ASSERT_NE(child, nullptr) << path;
    const auto rect = platform::UIDump::ScreenRectOf(child->gameObject());
    ASSERT_TRUE(rect.has_value()) << path;
    engine.input().PressAt(0, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    Frames(1);
    engine.input().Release(0);
    Frames(3);
  }
  static std::string LabelText(const platform::Component& dialog, const char* path) {
    const platform::Transform* child = dialog.transform().Find(path);
    const platform::UILabel* label = child ? child->gameObject().GetComponent<platform::UILabel>() : nullptr;
    return label ? label->text() : std::string("<no label ") + path + ">";
  }
  static bool Active(const platform::Component& dialog, const char* path) {
    const platform::Transform* child = dialog.transform().Find(path);
    return child && child->gameObject().activeSelf();
  }
  CRMRedeemItemModal* ShowGift() {
    RedeemGiftData gift;
    gift.id = "gift-1";
    gift.product = "ashvale_item";
    gift.status = "WAITING";
    gift.payloads = std::vector<CRMRedeemPayloadData>{
        {"Flower_1", 3, ""}, {"Unknown_Thing", 2, ""}, {"Flower_1", 1, "Level_Start_1"}};
    PopupManager::Show(std::make_shared<CRMRedeemModalDefintion>(gift), PopupAdditionMode::ENQUEUE);
    return WaitFor<CRMRedeemItemModal>();
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
  AnsweringCrm crm;
  std::vector<std::string> granted;
  std::vector<std::vector<std::pair<std::string, std::int32_t>>> reports;
};

TEST_F(CRMRedeemDialogsTest, TheItemDialogListsKnownItemsAndGrantsOnceWhicheverWayItCloses) {
  CRMRedeemItemModal* dialog = ShowGift();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(LabelText(*dialog, "Window/grid/Row0/ItemName"), "Flower");
  EXPECT_EQ(LabelText(*dialog, "Window/grid/Row0/ItemCount"), "x3");
  EXPECT_EQ(LabelText(*dialog, "Window/grid/Row1/ItemCount"), "x1 -> The first meadow");
  EXPECT_EQ(dialog->transform().Find("Window/grid/Row2"), nullptr) << "an unknown id gets no row";
  Tap(*dialog, "Window/RedeemButton");
  // The button hides the dialog, and the hide grants nothing more.
  EXPECT_EQ(granted, std::vector<std::string>{"gift-1"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::vector<std::pair<std::string, std::int32_t>>{{"Flower_1", 4}, {"Unknown_Thing", 2}}));
  Frames(10);
  EXPECT_EQ(testing_support::ShownDialog<CRMRedeemItemModal>(), nullptr);

  // Shown again, a hide from elsewhere grants that showing once too, and a second hide nothing.
  dialog = ShowGift();
  ASSERT_NE(dialog, nullptr);
  dialog->Hide();
  dialog->Hide();
  Frames(10);
  EXPECT_EQ(granted, (std::vector<std::string>{"gift-1", "gift-1"}));
}

TEST_F(CRMRedeemDialogsTest, TheCodeDialogSendsOneCodePerShowingAndShowsItsOutcome) {
  for (const auto& [code, status] :
       std::vector<std::pair<std::string, std::string>>{{"BAD", "Something went wrong"}, {"GOOD", "Success!"}}) {
    SCOPED_TRACE(code);
    PopupManager::Show(ModalDialogDefinition::Create(Modal_CRMCodeRedeemPopup::kPrefabName), PopupAdditionMode::STACK);
    Modal_CRMCodeRedeemPopup* dialog = WaitFor<Modal_CRMCodeRedeemPopup>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Active(*dialog, "Window/StatusLabel"));
    EXPECT_FALSE(Active(*dialog, "Window/CloseButton"));
    dialog->transform().Find("Window/CodeInputField")->gameObject().GetComponent<platform::UIInput>()->SetValue(code);
    Tap(*dialog, "Window/OKButton");
    EXPECT_EQ(LabelText(*dialog, "Window/StatusLabel"), status);
    EXPECT_TRUE(Active(*dialog, "Window/StatusLabel"));
    EXPECT_FALSE(Active(*dialog, "Window/OKButton")) << "one code per showing";
    dialog->OnClick_OKButton();
    EXPECT_EQ(crm.codes.back(), code);
    Tap(*dialog, "Window/CloseButton");
    Frames(10);
  }
  EXPECT_EQ(crm.codes, (std::vector<std::string>{"BAD", "GOOD"}));
}

}  // namespace
}  // namespace ashvale
