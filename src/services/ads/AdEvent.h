#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ashvale {

// A listener list that any thread may change and raise: changing it swaps in a new list, and raising
// calls the list as it stood when raising began, outside the lock, so a handler may unsubscribe
// itself (or subscribe another) while it runs. Subscribe answers a token that Unsubscribe takes.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const void* sender, Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    std::lock_guard lock(m_mutex);
    auto next = std::make_shared<List>(*m_list);
    const Token token = ++m_lastToken;
    next->push_back({token, std::make_shared<const Handler>(std::move(handler))});
    m_list = std::move(next);
    return token;
  }
  void Unsubscribe(Token token) {
    std::lock_guard lock(m_mutex);
    auto next = std::make_shared<List>();
    for (const Entry& entry : *m_list)
      if (entry.token != token) next->push_back(entry);
    m_list = std::move(next);
  }
  bool Empty() const {
    std::lock_guard lock(m_mutex);
    return m_list->empty();
  }
  void Raise(const void* sender, Args... args) const {
    std::shared_ptr<const List> list;
    {
      std::lock_guard lock(m_mutex);
      list = m_list;
    }
    for (const Entry& entry : *list) (*entry.handler)(sender, args...);
  }

 private:
  struct Entry {
    Token token = 0;
    std::shared_ptr<const Handler> handler;
  };
  using List = std::vector<Entry>;

  mutable std::mutex m_mutex;
  std::shared_ptr<const List> m_list = std::make_shared<const List>();
  Token m_lastToken = 0;
};

}  // namespace ashvale
