#pragma once

#include <functional>
#include <string>

#include "services/CRMService.h"

namespace ashvale {

class CRMRedeemLedger;

// The game's code journal: a pending code lives in the ledger of the player record, so that it is
// written before the request and dropped in the code handler's save set with the grant.
class CRMRedeemCodeJournal final : public ICRMRedeemCodeJournal {
 public:
  // Writes the player record (the ledger in it) as one save set; `written` gets whether it was.
  using WritePlayerRecord = std::function<void(std::function<void(bool written)> written)>;

  CRMRedeemCodeJournal(std::function<CRMRedeemLedger*()> ledger, WritePlayerRecord write);

  void Begin(const std::string& code, std::function<void(bool written)> written) override;
  void Refused(const std::string& code) override;

 private:
  std::function<CRMRedeemLedger*()> m_ledger;
  WritePlayerRecord m_write;
};

}  // namespace ashvale
