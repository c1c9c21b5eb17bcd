/*
 * Turns events of the shell, popup queue, tip manager and tooltips into log lines, and counts some
 * of them for a summary. The constructor subscribes one handler per event and the destructor takes
 * the same ones off, so lines appear just while the object lives. Each handler writes its line at
 * once through Say; those for shown dialogs and completed tips also update the members that the
 * two text methods later read.
 */
#include "host/HostUILog.h"

#include <algorithm>
#include <utility>

#include "game/tips/table/TomeTip.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale::host {
namespace {

void Say(const std::string& text) {
  platform::EngineLog::Log("UI: " + text);
}

// Singular for exactly 1, so 0 gives "0 pages".
std::string Pages(std::int32_t count) {
  return std::to_string(count) + (count == 1 ? " page" : " pages");
}

using ScreenListener = QuorEvent<UIPanelManager::State>::EventHandlerType;
using ShownListener = decltype(PopupQueue::DialogShown)::EventHandlerType;
using ClosedListener = decltype(PopupQueue::DialogClosed)::EventHandlerType;
using TipListener = decltype(TomeTipManager::Current().TipShown)::EventHandlerType;
using PageListener = decltype(TomeTipManager::Current().TipPageShown)::EventHandlerType;
using TooltipListener = decltype(TooltipManager::TooltipShown)::EventHandlerType;

}  // namespace

// The listeners are bound to this object's address, so it must stay in place while subscribed. A
// screen already up at this point is not logged until the next state event.
HostUILog::HostUILog() {
  UIPanelManager::StateChanged().AddListener(ScreenListener::Bind<&HostUILog::OnScreen>(this));
  PopupQueue::Current().DialogShown.AddListener(ShownListener::Bind<&HostUILog::OnDialogShown>(this));
  PopupQueue::Current().DialogClosed.AddListener(ClosedListener::Bind<&HostUILog::OnDialogClosed>(this));
  TomeTipManager::Current().TipShown.AddListener(TipListener::Bind<&HostUILog::OnTipShown>(this));
  TomeTipManager::Current().TipPageShown.AddListener(PageListener::Bind<&HostUILog::OnTipPage>(this));
  TomeTipManager::Current().TipCompleted.AddListener(TipListener::Bind<&HostUILog::OnTipCompleted>(this));
  TooltipManager::TooltipShown.AddListener(TooltipListener::Bind<&HostUILog::OnTooltipShown>(this));
}

// Each listener is bound anew from the same method and object, and removal relies on it matching
// the one added. A subscription added to the constructor needs its counterpart here, or the event
// would call into a destroyed object.
HostUILog::~HostUILog() {
  UIPanelManager::StateChanged().RemoveListener(ScreenListener::Bind<&HostUILog::OnScreen>(this));
  PopupQueue::Current().DialogShown.RemoveListener(ShownListener::Bind<&HostUILog::OnDialogShown>(this));
  PopupQueue::Current().DialogClosed.RemoveListener(ClosedListener::Bind<&HostUILog::OnDialogClosed>(this));
  TomeTipManager::Current().TipShown.RemoveListener(TipListener::Bind<&HostUILog::OnTipShown>(this));
  TomeTipManager::Current().TipPageShown.RemoveListener(PageListener::Bind<&HostUILog::OnTipPage>(this));
  TomeTipManager::Current().TipCompleted.RemoveListener(TipListener::Bind<&HostUILog::OnTipCompleted>(this));
  TooltipManager::TooltipShown.RemoveListener(TooltipListener::Bind<&HostUILog::OnTooltipShown>(this));
}

// m_screen starts empty and an empty optional equals no state, so the first event is logged
// whatever its state.
void HostUILog::OnScreen(UIPanelManager::State state) {
  // The shell may set the state it is in once more; the player's screen has not changed.
  if (m_screen == state) return;
  m_screen = state;
  Say(std::string("screen ") + ToString(state));
}

void HostUILog::OnDialogShown(const ModalDialogDefinition& definition, PopupAdditionMode mode) {
  ++m_dialogsShown;
  // A linear search over a vector keeps the order of first showing, which a map sorted by name
  // would lose.
  const auto known = std::find_if(m_dialogs.begin(), m_dialogs.end(),
                                  [&definition](const auto& entry) { return entry.first == definition.PrefabName; });
  if (known != m_dialogs.end())
    ++known->second;
  else
    m_dialogs.emplace_back(definition.PrefabName, 1);
  Say("dialog shown " + definition.PrefabName + " (" + ToString(mode) + ")");
}

void HostUILog::OnDialogClosed(const ModalDialogDefinition& definition) {
  Say("dialog closed " + definition.PrefabName);
}

void HostUILog::OnTipShown(const TomeTip& tip) {
  Say("tip shown " + tip.ID + " (" + Pages(tip.NumPages()) + ")");
}

// The page number is printed as the event gives it, with no offset added.
void HostUILog::OnTipPage(const TomeTip& tip, std::int32_t page) {
  Say("tip " + tip.ID + " page " + std::to_string(page) + " of " + std::to_string(tip.NumPages()));
}

void HostUILog::OnTipCompleted(const TomeTip& tip) {
  // A tip completed twice is listed twice, unlike dialogs, which are grouped by name.
  m_tipsCompleted.push_back(tip.ID);
  Say("tip completed " + tip.ID + " (" + Pages(tip.NumPages()) + ")");
}

void HostUILog::OnTooltipShown(const std::string& prefabName) {
  Say("tooltip shown " + prefabName);
}

std::string HostUILog::DialogsShownText() const {
  if (m_dialogs.empty()) return "dialogs shown: none";
  std::string names;
  // Showing A, B, then A again gives "dialogs shown: 3 (A x2, B x1)": the total is the sum of the
  // counts, as OnDialogShown raises both together.
  for (const auto& [name, count] : m_dialogs)
    names += (names.empty() ? "" : ", ") + name + " x" + std::to_string(count);
  return "dialogs shown: " + std::to_string(m_dialogsShown) + " (" + names + ")";
}

std::string HostUILog::TipsCompletedText() const {
  if (m_tipsCompleted.empty()) return "tips completed: none";
  std::string names;
  for (const std::string& id : m_tipsCompleted) names += (names.empty() ? "" : ", ") + id;
  return "tips completed: " + std::to_string(m_tipsCompleted.size()) + " (" + names + ")";
}

}  // namespace ashvale::host
