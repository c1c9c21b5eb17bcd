#pragma once

// A choice of the compliance dialogs' translator of the test's own: while it lives the current
// translator is its (none until the first request, which makes an English one), and the choice
// reached before comes back after it, also when the test stops at a failed assertion. Replaces
// forgetting the process's translator before and after a test.

#include "services/compliance/Translator.h"

namespace ashvale::compliance_test {

class OwnTranslator {
 public:
  OwnTranslator() : m_before(Translator::Choice::Use(&m_choice)) {}
  ~OwnTranslator() { Translator::Choice::Use(m_before); }
  OwnTranslator(const OwnTranslator&) = delete;
  OwnTranslator& operator=(const OwnTranslator&) = delete;

 private:
  Translator::Choice m_choice;
  Translator::Choice* m_before;
};

}  // namespace ashvale::compliance_test
