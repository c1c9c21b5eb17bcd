/*
 * Stands in for Apple sign-in by turning a picked option into callbacks and listener events. Login
 * passes three labels to the picker, and the answer runs the caller's own callback first and then
 * goes to the listeners through Raise. No signed-in state is kept, so IsBound and GetMe answer the
 * same before and after a login.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/IAppleSignInService.h"
#include "backend/AppleSignInErrorsExtension.h"
#include "core/AbstractService.h"

namespace ashvale {

// An Apple sign-in for development builds: a login lets the developer pick its outcome ("Success",
// "Cancel", "Fail") in the option picker it is given. It never touches "appleBound". Nothing
// registers it.
class MockAppleSignInService final : public AbstractService, public IAppleSignInService {
 public:
  // Shows the options and calls back with the one picked.
  using OptionPicker =
      std::function<void(const std::vector<std::string>& options, std::function<void(const std::string&)> picked)>;

  explicit MockAppleSignInService(OptionPicker picker) : m_picker(std::move(picker)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void Initialize() override {
    Raise([](const Listener& l) {
      if (l.initComplete) l.initComplete();
    });
  }
  // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
  ListenerId AddListener(Listener listener) override {
    m_listeners.emplace_back(m_next, std::move(listener));
    return m_next++;
  }
  void RemoveListener(ListenerId id) override {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
  }
  void Login(std::function<void()> onSuccess, std::function<void(bool cancelled)> onFailure) override {
    // Without a picker the login ends here and neither callback runs.
    if (!m_picker) return;
    // The callbacks are copied into the handler, so the picker may answer after Login has
    // returned. The handler also holds a bare this, so the service must outlive the answer.
    m_picker({"Success", "Cancel", "Fail"}, [this, onSuccess, onFailure](const std::string& option) {
      if (option == "Success") {
        if (onSuccess) onSuccess();
        Raise([](const Listener& l) {
          if (l.loggedIn) l.loggedIn();
          if (l.loggedInWith) l.loggedInWith(AppleSignInLoginEventArgs{});
        });
      } else {
        // Any text other than "Success" and "Cancel" ends up as a failure: "Fail" gives cancelled
        // = false and the Failed error.
        const bool cancelled = option == "Cancel";
        if (onFailure) onFailure(cancelled);
        const AppleSignInErrors error = cancelled ? AppleSignInErrors::Canceled : AppleSignInErrors::Failed;
        const std::string text = AppleSignInErrorsExtension::GetDescription(error);
        // Capturing text by reference works because Raise calls every listener before it returns.
        Raise([error, &text](const Listener& l) {
          if (l.error) l.error(error, text);
        });
      }
    });
  }
  void Logout() override {
    Raise([](const Listener& l) {
      if (l.loggedOut) l.loggedOut();
    });
  }
  // Calls neither callback.
  void GetIdCredentialState(std::function<void(platform::AppleCredentialState)>, std::function<void()>) override {}
  bool IsBound() const override { return false; }
  bool IsSupported() const override { return true; }
  const AppleUser* GetMe() const override { return nullptr; }

 private:
  template <class F>
  void Raise(F&& call) {
    // Works on a copy, so a listener may add or remove listeners while it is being called. Such a
    // change counts from the next event on: one removed halfway through still gets the current
    // event.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) call(listener);
  }

  OptionPicker m_picker;
  std::vector<std::pair<ListenerId, Listener>> m_listeners;
  ListenerId m_next = 1;
};

}  // namespace ashvale
