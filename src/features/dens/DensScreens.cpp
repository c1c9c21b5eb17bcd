/*
 * Registers the templates of the dens' screens and builds the main one, DensUI, in code.
 * RegisterTemplates is the entry point: it passes the profanity filter source to the views that
 * take one and the den service source to the DensUI builder. That builder makes a HUD tab and a
 * root panel side by side under one content object, then wires their pieces into the HUD button,
 * the notification pip and DensUI. The pip and DensUI share one den service, and the pip also
 * drives dots inside the root panel, so it has to be made before the tabs.
 */
#include "features/dens/DensScreens.h"

#include <string>

#include "features/dens/AnimEvent.h"
#include "features/dens/DensHUDButton.h"
#include "features/dens/DensNotificationPip.h"
#include "features/dens/DensMemberActions.h"
#include "features/dens/DensPlaceholders.h"
#include "features/dens/DensViewChat.h"
#include "features/dens/DensViewEvents.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewCreate.h"
#include "features/dens/DensViewDenInfo.h"
#include "features/dens/DensViewEmblemEditor.h"
#include "features/dens/DensViewMemberInfo.h"
#include "features/dens/DensViewMembers.h"
#include "features/dens/DensViewOnCreate.h"
#include "features/dens/DensViewSearch.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/dens/Modal_UnlockDens.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using namespace template_pieces;
using Panel = DensUI::DensPanelType;

// Clip lengths in seconds. The events at the end of a clip use the same constants, so changing a
// length moves its closing events along with it.
constexpr float kRootClipSeconds = 0.3f;
constexpr float kButtonClipSeconds = 0.2f;
constexpr float kSubClipSeconds = 0.25f;
// The chat message types that count as unread on the tab: the players' messages.
constexpr std::int32_t kCountedChatTypes[] = {ChatMessage::Type::Message};

// Makes one tab: a button holding an "On" and an "Off" piece that cover it fully. Both are left
// active here, and the returned handles let the owner switch between them.
DensUI::Tab TabOf(platform::GameObject& row, const char* name, float x, platform::SerialEvent<>::Listener onTap) {
  platform::GameObject& parent = EngineButton(row, name, x, 0.0f, 140.0f, 120.0f, std::move(onTap));
  DensUI::Tab tab;
  tab.parent = &parent;
  tab.on = &EngineChild(parent, "On", 0.0f, 0.0f, 140.0f, 120.0f);
  tab.off = &EngineChild(parent, "Off", 0.0f, 0.0f, 140.0f, 120.0f);
  return tab;
}

// The clips carry no motion here, only a length and events; the event names and their 1 or 0 are
// what drive the panel, so they must match what the receiver expects.
void AddRootClips(platform::Animation& clips) {
  clips.playAutomatically = false;
  using Event = platform::AnimationEvent;
  // The clip name arrays are indexed by notch, so each needs a name at 0 and at 1, and both
  // variants get the same timing.
  for (int notch = 0; notch < 2; ++notch) {
    const char* open = DensUI::ANIM_ROOT_OPEN[notch];
    const char* close = DensUI::ANIM_ROOT_CLOSE[notch];
    clips.AddClip(open, kRootClipSeconds);
    // Opening turns the main panel on at 0 and reports done at 0.3; closing keeps it on until 0.3,
    // so it stays visible while the clip runs.
    clips.AddEvent(open, Event{0.0f, "ShowMainPanel", 1});
    clips.AddEvent(open, Event{kRootClipSeconds, "DoneOpening", 0});
    clips.AddClip(close, kRootClipSeconds);
    clips.AddEvent(close, Event{kRootClipSeconds, "ShowMainPanel", 0});
    // Added after the hiding event of the same time.
    clips.AddEvent(close, Event{kRootClipSeconds, "DoneClosing", 0});
    clips.AddClip(DensUI::ANIM_BUTTON_SHOW[notch], kButtonClipSeconds);
    clips.AddClip(DensUI::ANIM_BUTTON_HIDE[notch], kButtonClipSeconds);
  }
}

void RegisterDensUI(platform::Engine& engine, DensGroupServiceSource groups) {
  // A second registration is ignored, so the builder and den service source given first stay in
  // use.
  if (engine.HasTemplate(DensUI::kTemplateName)) return;
  engine.RegisterTemplate(DensUI::kTemplateName, [groups](platform::GameObject& root) {
    // The source is asked when the template is built, not when it is registered, so the service
    // need not exist at registration. The pip keeps the reference, so the service must outlive it.
    QVNakamaGroupService& service = groups();
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* canvas = root.AddComponent<platform::Canvas>();
    canvas->SetSortingLayerName(DensViewPanel::RootCanvasSortingLayerName);
    canvas->SetSortingOrder(DensViewPanel::RootCanvasSortingOrder);
    root.AddComponent<platform::CanvasScaler>();
    root.AddComponent<platform::GraphicRaycaster>();
    auto* rootClips = root.AddComponent<platform::Animation>();
    AddRootClips(*rootClips);
    // The receiver of the root clips' events sits on the same object as the clips; the sub panel's
    // clips get a receiver of their own below.
    auto* rootEvent = root.AddComponent<AnimEvent>();
    root.AddComponent<CloseWithBackButton>();

    platform::GameObject& content = EngineChild(root, "RootContent", 0.0f, 0.0f, 1080.0f, 1920.0f);
    // The HUD's dens tab, at the left edge below the camp HUD's top row.
    platform::GameObject& hud = EngineChild(content, "HUDTab", 0.0f, 0.0f, 0.0f, 0.0f);
    // The button and the pip live on the HUD object, outside both the tab and the root panel.
    // Hiding either of those therefore does not disable the pip, whose OnDisable would drop its
    // chat callbacks.
    auto* button = hud.AddComponent<DensHUDButton>();
    auto* pip = hud.AddComponent<DensNotificationPip>(service);
    platform::GameObject& tab =
        EngineButton(hud, "MainTab", -480.0f, 180.0f, 120.0f, 140.0f, Bound<&DensHUDButton::OnClick_TogglePanel>(button));
    button->_mainTabParent = &tab;
    button->_mainTabEmblem = &EngineChild(tab, "Emblem", 0.0f, 0.0f, 100.0f, 100.0f);
    button->_mainTabEmblemContainer = button->_mainTabEmblem.Get()->AddComponent<DensEmblemContainer>();
    button->_mainTabEmblemContainer.Get()->_emblemTemplate = DensEmblemTemplates::kEmblem;
    button->_mainTabNoEmblem = &EngineChild(tab, "NoEmblem", 0.0f, 0.0f, 100.0f, 100.0f);
    button->_mainTabCloseIcon = &EngineChild(tab, "CloseIcon", 0.0f, 0.0f, 100.0f, 100.0f);
    button->_mainTabBannedIcon = &EngineChild(tab, "BannedIcon", 0.0f, 0.0f, 100.0f, 100.0f);
    platform::GameObject& dot = EngineChild(tab, "MainPip", 45.0f, 55.0f, 40.0f, 40.0f);
    // The pip sets its dots and labels from two separate lists. The label is a child of its dot,
    // so hiding the dot hides the number too.
    pip->mainPips.emplace_back(&dot);
    pip->textMainCount.emplace_back(EngineLabel(dot, "Count", 0.0f, 0.0f));
    dot.SetActive(false);
    pip->chatMainButtonPip = &EngineChild(tab, "ChatPip", -45.0f, 55.0f, 30.0f, 30.0f);
    pip->denChestMainButtonPip = &EngineChild(tab, "ChestPip", -45.0f, -55.0f, 30.0f, 30.0f);
    pip->denChestMainButtonPip.Get()->SetActive(false);
    // Without this list the pip would count no chat message, as it looks each message's type up
    // here.
    pip->_whiteList.assign(std::begin(kCountedChatTypes), std::end(kCountedChatTypes));
    // Only the tab starts hidden; its parent stays active.
    tab.SetActive(false);

    // The root panel: it covers the game while the dens are open.
    platform::GameObject& rootPanel = EngineChild(content, "RootPanel", 0.0f, 0.0f, 1080.0f, 1920.0f);
    rootPanel.AddComponent<platform::Image>();
    platform::GameObject& mainPanel = EngineChild(rootPanel, "MainPanel", 0.0f, 0.0f, 1080.0f, 1920.0f);
    auto* subClips = mainPanel.AddComponent<platform::Animation>();
    // Played on demand only. As with the root clips, showing turns the sub panel on at 0, and
    // hiding turns it off at the end, 0.25 seconds in.
    subClips->playAutomatically = false;
    subClips->AddClip(DensUI::ANIM_SUB_SHOW, kSubClipSeconds);
    subClips->AddEvent(DensUI::ANIM_SUB_SHOW, platform::AnimationEvent{0.0f, "ShowSubPanel", 1});
    subClips->AddClip(DensUI::ANIM_SUB_HIDE, kSubClipSeconds);
    subClips->AddEvent(DensUI::ANIM_SUB_HIDE, platform::AnimationEvent{kSubClipSeconds, "ShowSubPanel", 0});
    auto* panelEvent = mainPanel.AddComponent<AnimEvent>();

    // Added once the clips, receivers and panels exist, since the handles below point at them.
    auto* ui = root.AddComponent<DensUI>(service);
    ui->_rootContent = &content;
    ui->_rootAnimation = rootClips;
    ui->_subPanelAnimation = subClips;
    ui->_animRootPanel = rootPanel.GetComponent<platform::RectTransform>();
    ui->_animMainPanel = mainPanel.GetComponent<platform::RectTransform>();
    ui->_animRootEvent = rootEvent;
    ui->_animPanelEvent = panelEvent;

    platform::GameObject& tabs = EngineChild(rootPanel, "Tabs", 0.0f, 800.0f, 1080.0f, 130.0f);
    // Tabs are 140 wide and stand 150 apart, from -450 to 300, which leaves a gap of 10 between
    // neighbours.
    ui->_tabSearch = TabOf(tabs, "TabSearch", -450.0f, Bound<&DensUI::Event_Button_Tab_Search>(ui));
    ui->_tabCreate = TabOf(tabs, "TabCreate", -300.0f, Bound<&DensUI::Event_Button_Tab_Create>(ui));
    // Editing has no button of its own: its two pieces lie on the create tab at the same size, and
    // _tabEdit.parent stays unset. The create tab must therefore be made first.
    ui->_tabEdit.on = &EngineChild(*ui->_tabCreate.parent.Get(), "EditOn", 0.0f, 0.0f, 140.0f, 120.0f);
    ui->_tabEdit.off = &EngineChild(*ui->_tabCreate.parent.Get(), "EditOff", 0.0f, 0.0f, 140.0f, 120.0f);
    ui->_tabMembers = TabOf(tabs, "TabMembers", -150.0f, Bound<&DensUI::Event_Button_Tab_Members>(ui));
    // The members tab carries its label and count twice, once under each piece, so a change of
    // text has to reach both pairs.
    ui->_tabMembersLabel = EngineLabel(*ui->_tabMembers.on.Get(), "Label", 0.0f, 20.0f);
    ui->_tabMembersCountLabel = EngineLabel(*ui->_tabMembers.on.Get(), "Count", 0.0f, -20.0f);
    ui->_tabMembersLabelInactive = EngineLabel(*ui->_tabMembers.off.Get(), "Label", 0.0f, 20.0f);
    ui->_tabMembersCountLabelInactive = EngineLabel(*ui->_tabMembers.off.Get(), "Count", 0.0f, -20.0f);
    ui->_tabChat = TabOf(tabs, "TabChat", 0.0f, Bound<&DensUI::Event_Button_Tab_Chat>(ui));
    // The second dot of the same pip, so the HUD tab and the chat tab show the same number. The
    // next two lines reach it through back(), so nothing may be added to mainPips in between.
    pip->mainPips.emplace_back(&EngineChild(*ui->_tabChat.parent.Get(), "ChatPip", 50.0f, 45.0f, 40.0f, 40.0f));
    pip->textMainCount.emplace_back(EngineLabel(*pip->mainPips.back().Get(), "Count", 0.0f, 0.0f));
    pip->mainPips.back().Get()->SetActive(false);
    ui->_tabEvents = TabOf(tabs, "TabEvents", 150.0f, Bound<&DensUI::Event_Button_Tab_Events>(ui));
    ui->_tabChest = TabOf(tabs, "TabChest", 300.0f, Bound<&DensUI::Event_Button_Tab_Chest>(ui));
    pip->denChestTabButtonPip = &EngineChild(*ui->_tabChest.parent.Get(), "ChestPip", 50.0f, 45.0f, 40.0f, 40.0f);
    pip->denChestTabButtonPip.Get()->SetActive(false);
    EngineButton(rootPanel, "CloseButton", 470.0f, 880.0f, 110.0f, 110.0f, Bound<&DensUI::Event_Button_TogglePanel>(ui));
    // Hidden after its children are built. The HUD tab is its sibling, so it is not hidden with
    // it.
    rootPanel.SetActive(false);

    // Placed beside the root panel and not inside it, so hiding the panel leaves this container
    // active.
    platform::GameObject& tips = EngineChild(content, "TometipContainer", 0.0f, 0.0f, 1080.0f, 1920.0f);
    ui->tometipContainerRootTransform = &tips;
  });
}

}  // namespace

// Takes sources instead of ready objects, so the den service is fetched only when DensUI is built.
void DensScreens::RegisterTemplates(platform::Engine& engine, DensGroupServiceSource groups,
                                    ProfanityFilterSource filter) {
  DensEmblemTemplates::Register(engine);
  // For these two names the popup builder makes the real error and confirmation views, not
  // placeholders.
  DensPlaceholders::RegisterPopupTemplate(engine, DensViewError::kTemplateName);
  DensPlaceholders::RegisterPopupTemplate(engine, DensViewConfirm::kTemplateName);
  DensViewCreate::RegisterTemplate(engine, filter);
  DensViewEmblemEditor::RegisterTemplate(engine);
  DensViewOnCreate::RegisterTemplate(engine);
  DensViewSearch::RegisterTemplate(engine);
  DensViewDenInfo::RegisterTemplate(engine);
  DensViewOnJoin::RegisterTemplate(engine);
  DensViewMembers::RegisterTemplate(engine);
  DensViewMemberInfo::RegisterTemplate(engine);
  DensViewPromote::RegisterTemplate(engine);
  DensViewKick::RegisterTemplate(engine);
  DensViewLeave::RegisterTemplate(engine);
  DensViewMotd::RegisterTemplate(engine, filter);
  DensViewChat::RegisterTemplate(engine, filter);
  DensViewEvents::RegisterTemplate(engine);
  Modal_UnlockDens::RegisterTemplate(engine);
  RegisterDensUI(engine, groups);
}

}  // namespace ashvale
