/*
 * Runs a den search from the filter controls to a list of tappable rows, then fills the rows with
 * member data one by one. Changing a filter only marks it dirty; DoSearchGroups starts the request
 * when the panel is enabled, the options are closed or the search button is tapped. The answer
 * comes back on the main thread to ShowResults, which keeps the accepted dens in _searchResults
 * and makes an item for each. Items queue themselves for one shared routine that fetches members,
 * and a tap travels back through the item's callback to OnSelectedSearchItem. InitControls has to
 * run before any search.
 */
#include "features/dens/DensViewSearch.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Api = QVNakamaGroupApi;
using MembersAnswer = RpcResponseT<std::optional<Api::RetrieveMembersResult>>;
constexpr const char* kErrorTitle = "Script/CloudSave_Upload_UploadFail_Header";
// Distance from one row to the next. The item template is 10 units lower, so rows 120 high leave a
// gap of 10.
constexpr float kItemHeight = 130.0f;
constexpr float kListTop = 120.0f;

// With no power source set the camp counts as 0, so the joinable filter then leaves only dens
// whose MinDP is 0 or less.
std::int32_t CampDragonPower() {
  const auto& power = QVDenUtils::GetServices().campDragonPower;
  return power ? power() : 0;
}

void ShowError(const char* message) {
  if (DensUI* ui = DensUI::Instance()) ui->ShowErrorPopup(Text(kErrorTitle), Text(message));
}

}  // namespace

// --- Search item

void DensSearchItem::SetInfo(const Group& group, SelectCallback onSelect) {
  // The item needs its own copy: the routine reads the id after this call has returned, and a tap
  // hands out the copy's address.
  _group = group;
  // Dropping the old list makes Event_Select_DenInfo ignore taps until the new den's members
  // arrive.
  _members.reset();
  _onSelectCallback = std::move(onSelect);
  SetLabel(_textName, group.Name);
  if (DensEmblemContainer* emblem = _emblemContainer.Get()) emblem->SetEmblem(DensEmblemCode::OfMetadata(group.GetMetadata()));
  Active(_parentLoading, true);
  Active(_parentMembers, false);
  Active(_parentError, false);
  // A stopped routine would leave the queue unread, so both are made anew together. Handles still
  // waiting in the old queue are dropped with it.
  if (!_membersListFetchQueue || !_fetchRoutine.IsRunning()) {
    _membersListFetchQueue = std::make_shared<std::deque<platform::Handle<DensSearchItem>>>();
    _fetchRoutine = SceneAttachment::AttachRoutine(FetchMembersRoutine(_membersListFetchQueue));
  }
  // Queued last, once the item is in its loading state and a running routine is there to read the
  // queue.
  _membersListFetchQueue->emplace_back(this);
}

// One step a frame and one request at a time: an item gone before its turn is skipped.
platform::Routine DensSearchItem::FetchMembersRoutine(
    std::shared_ptr<std::deque<platform::Handle<DensSearchItem>>> queue) {
  // The queue is a by-value parameter, so the coroutine shares its ownership and can go on reading
  // it even after SetInfo puts another queue in the static field. The loop has no exit of its own:
  // an empty queue just means looking again next frame.
  while (true) {
    if (queue->empty()) {
      co_await platform::NextFrame{};
      continue;
    }
    // Popped before the request starts, so a den whose fetch fails is not tried again. The handle,
    // not the raw pointer, is kept across the waits because the item may be destroyed meanwhile.
    const platform::Handle<DensSearchItem> item = queue->front();
    queue->pop_front();
    DensSearchItem* live = item.Get();
    if (!live) {
      co_await platform::NextFrame{};
      continue;
    }
    // The task is polled rather than awaited, so a failed request shows up in the check below and
    // the loop goes on to the next item.
    platform::Task<MembersAnswer> fetch = QVNakamaGroupService::RetrieveMembersAsync(live->_group.Id, false);
    while (!fetch.IsCompleted()) co_await platform::NextFrame{};
    // The handle is resolved again because a new search may have destroyed this row during the
    // fetch; its answer is then dropped.
    if (DensSearchItem* still = item.Get()) {
      // The order matters: the result is read only after successful completion, and its data only
      // after a Success code.
      const bool fetched = fetch.IsCompletedSuccessfully() &&
                           fetch.Result().ResponseCode == RpcResponseCode::Success && fetch.Result().Data.has_value();
      // The pointer leads into the task's own result, so ShowMembers has to copy the list before
      // the task goes out of scope.
      still->ShowMembers(fetched ? &fetch.Result().Data->Members : nullptr);
    }
    co_await platform::NextFrame{};
  }
}

void DensSearchItem::ShowMembers(const MemberList* members) {
  if (members) {
    _members = *members;
  } else {
    _members.reset();
  }
  Active(_parentLoading, false);
  // A failed fetch, an empty list and an oversized one end the same way: with 29 members the row
  // shows, with 30 the whole row is switched off.
  if (!members || members->empty() || members->size() > kMaxListedMembers) {
    Active(_parentError, true);
    Active(_parentMembers, false);
    gameObject().SetActive(false);
    return;
  }
  // Summed in 64 bits, since the powers of up to 29 members are added together.
  std::int64_t power = 0;
  for (const auto& member : *members) power += member.User.metadata.dragon_power;
  SetLabel(_textTotalDp, TextFormat::Format("{0:n0}", power));
  SetLabel(_textTotalMembers, TextFormat::Format("{0}/30 ", members->size()));
  Active(_parentError, false);
  Active(_parentMembers, true);
}

void DensSearchItem::Event_Select_DenInfo() {
  // Tests the range again because ShowMembers stores even an empty or oversized list before it
  // hides the row.
  if (!_members || _members->empty() || _members->size() > kMaxListedMembers) return;
  Click("SearchItem:DenInfo");
  QVDenAnalyticsHelper::TrackDenDetails(_group.Id);
  // Both pointers lead into this item, so the receiver must not keep them past the item's life or
  // its next SetInfo.
  if (_onSelectCallback) _onSelectCallback(&_group, &*_members);
}

void DensSearchItem::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // The emblem templates go first because the builder below adds an emblem container to each row.
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({820.0f, kItemHeight - 10.0f});
    root.AddComponent<platform::Image>();
    auto* item = root.AddComponent<DensSearchItem>();
    root.AddComponent<platform::Button>()->onClick().AddListener(Bound<&DensSearchItem::Event_Select_DenInfo>(item));
    item->_emblemContainer = DensEmblemTemplates::AddContainer(root, "Emblem", -340.0f, 0.0f, 100.0f, false);
    item->_textName = EngineLabel(root, "Name", -120.0f, 20.0f);
    // Loading starts visible, error and members hidden: the same state SetInfo puts the row in.
    item->_parentLoading = &Mark(root, "Loading", 250.0f, 0.0f, 100.0f, 100.0f, true);
    item->_parentError = &Mark(root, "Error", 250.0f, 0.0f, 100.0f, 100.0f, false);
    platform::GameObject& members = Mark(root, "Members", 150.0f, -20.0f, 400.0f, 60.0f, false);
    item->_parentMembers = &members;
    item->_textTotalMembers = EngineLabel(members, "TotalMembers", -100.0f, 0.0f);
    item->_textTotalDp = EngineLabel(members, "TotalDp", 120.0f, 0.0f);
  });
}

// --- Search panel

void DensViewSearch::Awake() { InitControls(); }

// Does its work once; later calls return at once, so filters the player has set are not reset.
void DensViewSearch::InitControls() {
  if (_isInitialized) return;
  if (platform::InputField* name = _searchInputName.Get()) name->SetValidator(&QVDenUtils::ValidateDenNameInput);
  _knownLanguages.clear();
  for (const auto& row : LanguageManager::LocalizedLanguageNameToCode) _knownLanguages.emplace_back(row.Name);
  // The index is a position in _knownLanguages. A current language missing from that list leaves
  // it at its default of 0.
  const std::string current = LanguageManager::GetCurrentLanguageName();
  const auto found = std::find(_knownLanguages.begin(), _knownLanguages.end(), current);
  if (found != _knownLanguages.end()) SetFilterLanguageIndex(static_cast<int>(found - _knownLanguages.begin()));
  // The defaults go through the setters so that the labels match the values. The setters do not
  // touch _isFilterDirty, which starts out true, so the first OnEnable after this still searches.
  SetFilterPlayType(-1);
  SetFilterOnlyShow(true);
  _isInitialized = true;
}

void DensViewSearch::OnEnable() {
  // Also clears _isBusy, without which the search below could be refused.
  ShowLoading(false);
  ShowSearchOptions(false);
  // A clean filter with results keeps the list as it was; a clean filter with no results opens the
  // options instead of repeating the search.
  if (_isFilterDirty) {
    DoSearchGroups();
  } else if (_searchResults.empty()) {
    ShowSearchOptions(true);
  }
}

void DensViewSearch::Event_Button_ToggleSearchOptions() {
  Click("Search:ToggleOptions");
  // Read before the toggle, because only closing the options may start a search, and then only if
  // a filter changed while the last search's results stood.
  const bool open = IsShown(_searchOptionsParent);
  ShowSearchOptions(!open);
  if (open && _isFilterDirty) DoSearchGroups();
}

void DensViewSearch::Event_Button_Search() {
  Click("Search:Confirm");
  ShowSearchOptions(false);
  // Searches even with a clean filter, since typing a name does not mark it dirty.
  DoSearchGroups();
}

void DensViewSearch::MarkFilterChanged() {
  // Nothing in this class sets this back to true: after the first filter change, results come
  // under the search heading for as long as the panel lives.
  _isRecommendedSearch = false;
  _isFilterDirty = true;
}

void DensViewSearch::Event_Button_Filter_PlayType() {
  Click("Search:FilterPlayType");
  SetFilterPlayType(_filterPlayType + 1);
  MarkFilterChanged();
}

void DensViewSearch::Event_Button_Filter_Language() {
  Click("Search:FilterLanguage");
  SetFilterLanguageIndex(_filterLangIndex + 1);
  MarkFilterChanged();
}

void DensViewSearch::Event_Button_Filter_OnlyShow() {
  Click("Search:FilterJoinable");
  // The server is not sent this filter. It still needs a new search, because ShowResults does not
  // keep the dens it turned away.
  SetFilterOnlyShow(!_filterOnlyShow);
  MarkFilterChanged();
}

// Keeps the value between -1 (any type) and 2 by wrapping at both ends: a tap at 2 asks for 3 and
// gets -1, while -2 would become 2.
void DensViewSearch::SetFilterPlayType(int value) {
  if (value >= kPlayTypeCount) value = -1;
  if (value < -1) value = kPlayTypeCount - 1;
  _filterPlayType = value;
  static constexpr const char* kLabels[] = {"Script/Den_Type_Any", "Script/Den_Type_Casual",
                                            "Script/Den_Type_Intermediate", "Script/Den_Type_Hardcore"};
  static constexpr const char* kDescriptions[] = {"Script/Den_Type_Any_Desc", "Script/Den_Type_Casual_Desc",
                                                  "Script/Den_Type_Intermediate_Desc", "Script/Den_Type_Hardcore_Desc"};
  // The tables start with the "any" entry, so the value is shifted by one: -1 reads entry 0 and 2
  // reads entry 3.
  SetLabel(_textFilterPlayType, Text(kLabels[value + 1]));
  SetLabel(_textFilterPlayTypeDesc, Text(kDescriptions[value + 1]));
}

// Wraps like the play type, but over 0 to count - 1: with 5 languages, 5 becomes 0 and -1 becomes
// 4. DoSearchGroups relies on this range when it indexes the list.
void DensViewSearch::SetFilterLanguageIndex(int index) {
  const int count = static_cast<int>(_knownLanguages.size());
  if (count == 0) return;
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  _filterLangIndex = index;
  SetLabel(_textFilterLanguage, _knownLanguages[static_cast<std::size_t>(index)]);
}

void DensViewSearch::SetFilterOnlyShow(bool on) {
  _filterOnlyShow = on;
  SetLabel(_textFilterOnlyShow,
           Text(on ? "Script/Notifications_AskPermission_ButtonYes" : "Script/Notifications_AskPermission_ButtonNo"));
}

void DensViewSearch::ShowLoading(bool isLoading) {
  Active(_parentLoading, isLoading);
  Active(_parentSearchButtonLoading, isLoading);
  Active(_parentSearchButton, !isLoading);
  // Set only here, so the busy guard in DoSearchGroups and the loading marks change together.
  _isBusy = isLoading;
}

void DensViewSearch::ShowSearchOptions(bool show) {
  Active(_searchOptionsParent, show);
  Active(_searchOptionsTriangleOpen, show);
  Active(_searchOptionsTriangleClosed, !show);
}

void DensViewSearch::LeaveGroup() {
  // Makes the next OnEnable search again rather than show an empty list.
  _isFilterDirty = true;
  ClearResults();
}

// Empties the data and the rows together, since rows are matched to _searchResults by den id.
void DensViewSearch::ClearResults() {
  _searchResults.clear();
  if (platform::GameObject* list = _searchListParent.Get()) DestroyChildren(*list);
}

std::vector<DensSearchItem*> DensViewSearch::Items() const {
  return ItemsIn<DensSearchItem>(_searchListParent);
}

void DensViewSearch::DoSearchGroups() {
  if (!_isInitialized) {
    platform::EngineLog::LogError("[DensUI] Tried to search before initializing the search filters.");
    return;
  }
  // Both refusals come before the dirty flag is cleared, so a filter change is not lost and a
  // later trigger can still search for it.
  if (_isBusy) {
    platform::EngineLog::LogError("[DensUI] Tried to search but we are busy.");
    return;
  }
  // Cleared at the start, not on the answer: a filter changed while the request runs marks it
  // dirty again and leads to another search.
  _isFilterDirty = false;
  const std::string name = Trimmed(_searchInputName.Get() ? _searchInputName.Get()->text() : std::string());
  const std::string languageName =
      _knownLanguages.empty() ? std::string() : _knownLanguages[static_cast<std::size_t>(_filterLangIndex)];
  const std::string language = LanguageManager::GetLanguageCodeFromLanguageName(languageName);
  ShowLoading(true);
  QVDenAnalyticsHelper::SetSearchParams(name, language, 0, _filterPlayType);
  // The panel may be destroyed before the answer comes, so the continuation holds a handle and
  // checks it instead of capturing this.
  const platform::Handle<DensViewSearch> self(this);
  QVNakamaGroupService::SearchForGroupsAsync(name, language, 0, _filterPlayType, kSearchLimit)
      .ContinueWith(
          [self, name](const platform::Task<RpcResponseT<Api::SearchGroupsResult>>& answered) {
            DensViewSearch* view = self.Get();
            if (!view) return;
            // Comes before the outcome is looked at, so a failed search frees the panel for
            // another try too.
            view->ShowLoading(false);
            const bool ok = answered.IsCompletedSuccessfully() &&
                            answered.Result().ResponseCode == RpcResponseCode::Success;
            // A failure leaves the earlier results and rows in place and opens the options.
            if (!ok) {
              ShowError("Script/Friend_Generic_Error");
              view->ShowSearchOptions(true);
              return;
            }
            platform::EngineLog::Log("[DensUI] received search results.");
            // Passes the name that was sent, since the field's text may have changed by now.
            view->ShowResults(answered.Result().Data, name);
          },
          platform::Executor::MainThread);
}

void DensViewSearch::ShowResults(const Api::SearchGroupsResult& results, const std::string& typedName) {
  ClearResults();
  const std::int32_t campPower = _filterOnlyShow ? CampDragonPower() : 0;
  platform::GameObject* list = _searchListParent.Get();
  const platform::Handle<DensViewSearch> self(this);
  for (const Group& group : results.SearchResults) {
    const Api::Metadata metadata = group.GetMetadata();
    // The comparison is exact: a hidden den named "Ember" shows for "Ember" but not for "Emb".
    // Spaces around the typed name were trimmed before.
    if (metadata.IsHidden && group.Name != typedName) continue;
    // The limit itself is enough: with a camp power of 500, a MinDP of 500 stays and 501 is
    // skipped.
    if (_filterOnlyShow && campPower < metadata.MinDP) continue;
    platform::GameObject* object =
        list ? engine().InstantiateTemplate(DensSearchItem::kTemplateName, &list->transform()) : nullptr;
    if (auto* item = object ? object->GetComponent<DensSearchItem>() : nullptr) {
      // The size before the push is the row's index, which gives the name and the height: rows sit
      // at 120, -10, -140 and so on.
      object->SetName("Item_" + std::to_string(_searchResults.size()));
      if (auto* rect = object->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({0.0f, kListTop - kItemHeight * static_cast<float>(_searchResults.size())});
      item->SetInfo(group, [self](const Group* selected, const MemberList* members) {
        if (DensViewSearch* view = self.Get()) view->OnSelectedSearchItem(selected, members);
      });
    }
    // Added even when no row could be made, so the den can still be paged to in the information
    // popup.
    _searchResults.push_back(group);
  }
  // Also reached when the server sent dens but the filters above turned all of them away.
  if (_searchResults.empty()) {
    ShowError("Script/Den_Search_NoResults");
    ShowSearchOptions(true);
  }
  Active(_parentResultsRec, _isRecommendedSearch);
  Active(_parentResultsSearch, !_isRecommendedSearch);
}

void DensViewSearch::OnSelectedSearchItem(const Group* group, const MemberList* members) {
  if (!group || !members) throw std::invalid_argument("[DensUI] Tried to join a null group!");
  // Compared by id because the item passes its own copy of the group. A den no longer in the
  // results is ignored.
  const auto found = std::find_if(_searchResults.begin(), _searchResults.end(),
                                  [&](const Group& listed) { return listed.Id == group->Id; });
  if (found == _searchResults.end()) return;
  ShowLoading(false);
  // The index counts all kept dens, including those whose rows hid themselves after the member
  // fetch.
  if (DensUI* ui = DensUI::Instance())
    ui->ShowDenInfoPopup(_searchResults, static_cast<std::size_t>(found - _searchResults.begin()));
}

// --- Template

namespace {

// Returns the caption, not the button, because the filter setters rewrite it with each new value.
platform::TextLabel* FilterButton(platform::GameObject& parent, const char* name, float y,
                                  platform::SerialEvent<>::Listener onTap) {
  platform::GameObject& button = template_pieces::EngineButton(parent, name, -150.0f, y, 420.0f, 80.0f, onTap);
  return template_pieces::EngineLabel(button, "Label", 0.0f, 0.0f);
}

}  // namespace

void DensViewSearch::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // ShowResults makes rows from the item template by name, so it is registered along with the
  // panel.
  DensSearchItem::RegisterTemplate(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewSearch>();
    platform::GameObject& panel = PanelFrame(root, *view);

    platform::GameObject& input = EngineChild(panel, "NameInput", -120.0f, 560.0f, 560.0f, 90.0f);
    input.AddComponent<platform::Image>();
    auto* field = input.AddComponent<platform::InputField>();
    field->SetCharacterLimit(20);
    field->SetTextComponent(EngineChild(input, "Text", 0.0f, 0.0f, 540.0f, 90.0f).AddComponent<platform::TextLabel>());
    field->SetPlaceholder(&EngineChild(input, "Placeholder", 0.0f, 0.0f, 540.0f, 90.0f));
    view->_searchInputName = field;
    platform::GameObject& search =
        CaptionButton(panel, "SearchButton", 260.0f, 560.0f, 180.0f, 90.0f, Bound<&DensViewSearch::Event_Button_Search>(view), "Search");
    view->_parentSearchButton = &search;
    // Sits in the same place as the search button; ShowLoading shows one or the other.
    view->_parentSearchButtonLoading = &Mark(panel, "SearchButtonLoading", 260.0f, 560.0f, 90.0f, 90.0f, false);
    platform::GameObject& toggle = EngineButton(panel, "OptionsButton", 380.0f, 560.0f, 80.0f, 80.0f,
                                                Bound<&DensViewSearch::Event_Button_ToggleSearchOptions>(view));
    // The triangles start as closed, matching the drawer, which is switched off at the end.
    view->_searchOptionsTriangleOpen = &Mark(toggle, "Open", 0.0f, 0.0f, 60.0f, 60.0f, false);
    view->_searchOptionsTriangleClosed = &Mark(toggle, "Closed", 0.0f, 0.0f, 60.0f, 60.0f, true);

    // Both headings share one place and start hidden until ShowResults picks one.
    view->_parentResultsRec = &Mark(panel, "ResultsRecommended", 0.0f, 470.0f, 600.0f, 50.0f, false);
    EngineLabel(*view->_parentResultsRec.Get(), "Label", 0.0f, 0.0f)->SetText("Recommended");
    view->_parentResultsSearch = &Mark(panel, "ResultsSearch", 0.0f, 470.0f, 600.0f, 50.0f, false);
    EngineLabel(*view->_parentResultsSearch.Get(), "Label", 0.0f, 0.0f)->SetText("Results");
    view->_searchListParent = &EngineChild(panel, "List", 0.0f, 250.0f, 840.0f, 400.0f);
    view->_parentLoading = &Mark(panel, "ListLoading", 0.0f, 250.0f, 120.0f, 120.0f, false);

    // The filter drawer, over the list while open.
    platform::GameObject& drawer = EngineChild(panel, "Options", 0.0f, 250.0f, 840.0f, 420.0f);
    drawer.AddComponent<platform::Image>();
    view->_searchOptionsParent = &drawer;
    view->_textFilterPlayType =
        FilterButton(drawer, "PlayTypeButton", 140.0f, Bound<&DensViewSearch::Event_Button_Filter_PlayType>(view));
    view->_textFilterPlayTypeDesc = EngineLabel(drawer, "PlayTypeDesc", 250.0f, 140.0f);
    view->_textFilterLanguage =
        FilterButton(drawer, "LanguageButton", 30.0f, Bound<&DensViewSearch::Event_Button_Filter_Language>(view));
    view->_textFilterOnlyShow =
        FilterButton(drawer, "JoinableButton", -80.0f, Bound<&DensViewSearch::Event_Button_Filter_OnlyShow>(view));
    drawer.SetActive(false);
  });
}

}  // namespace ashvale
