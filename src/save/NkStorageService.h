#pragma once

#include <memory>

#include "app/INkStorageService.h"
#include "core/AbstractService.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

// The remote storage service of the game server. It holds the one storage session (RPCs over
// HTTP; the socket carries notifications) and routes its work through the transaction queue,
// created with the service.
class NkStorageService final : public AbstractService, public INkStorageService {
 public:
  NkStorageService() : m_session(std::make_unique<NkStorageSession>(false)) {
    m_session->SetTxRouter(NkNakamaQueue::Instance());
  }

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  NkStorageSession& Session() { return *m_session; }

 private:
  std::unique_ptr<NkStorageSession> m_session;
};

}  // namespace ashvale
