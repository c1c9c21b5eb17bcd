#pragma once

#include <map>
#include <string>

#include "services/compliance/Translator.h"

// The phrase tables of the compliance dialogs, one class per language. The tables other than
// English hold the English texts until their translations arrive; keys, markup and placeholders
// are the same in every table.
namespace ashvale::ComplianceTables {

// The English texts of every key.
const std::map<std::string, std::string>& EnglishPhrases();

class EN final : public Translator {
 public:
  EN();
  SupportedLanguage Language() const override { return SupportedLanguage::EN; }
};

class DE final : public Translator {
 public:
  DE();
  SupportedLanguage Language() const override { return SupportedLanguage::DE; }
};

class ES final : public Translator {
 public:
  ES();
  SupportedLanguage Language() const override { return SupportedLanguage::ES; }
};

class FR final : public Translator {
 public:
  FR();
  SupportedLanguage Language() const override { return SupportedLanguage::FR; }
};

class IT final : public Translator {
 public:
  IT();
  SupportedLanguage Language() const override { return SupportedLanguage::IT; }
};

class CH final : public Translator {
 public:
  CH();
  SupportedLanguage Language() const override { return SupportedLanguage::CH; }
  bool NeedsCustomFont() const override { return true; }
};

class JP final : public Translator {
 public:
  JP();
  SupportedLanguage Language() const override { return SupportedLanguage::JP; }
  bool NeedsCustomFont() const override { return true; }
};

class KR final : public Translator {
 public:
  KR();
  SupportedLanguage Language() const override { return SupportedLanguage::KR; }
  bool NeedsCustomFont() const override { return true; }
};

class RU final : public Translator {
 public:
  RU();
  SupportedLanguage Language() const override { return SupportedLanguage::RU; }
  bool NeedsCustomFont() const override { return true; }
};

class CH_TW final : public Translator {
 public:
  CH_TW();
  SupportedLanguage Language() const override { return SupportedLanguage::CH_TW; }
  bool NeedsCustomFont() const override { return true; }
};

}  // namespace ashvale::ComplianceTables
