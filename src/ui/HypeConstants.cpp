/*
 * Looks up the hype dialog's title and description in a compiled-in table of twelve languages,
 * while the confirm text comes from the script localisation instead. GetTitle and GetDesc share
 * RowOf, which scans the table for a row, and they turn its null answer into an empty string. The
 * table is constexpr and nothing here keeps mutable state, so the calls may come in any order.
 */
#include "ui/HypeConstants.h"

#include <array>
#include <utility>

#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The views point at string literals, which last as long as the program, so a row owns no text and
// copies cheaply.
struct HypeRow {
  std::string_view code;
  std::string_view title;
  std::string_view desc;
};

// One row a code; in the French texts the space before "!" is a no-break space (U+00A0).
constexpr std::array<HypeRow, 12> kRows = {{
    {"en", "You’ve been chosen!",
     "You’ve been chosen! Within a few weeks you will have a special feature that only a few dragon keepers "
     "get. Stay tuned!"},
    {"fr", "Vous faites partie des heureux élus\u00a0!",
     "Vous faites partie des heureux élus\u00a0! D’ici quelques semaines, vous aurez accès à une fonctionnalité "
     "spéciale réservée à quelques gardiens de dragons. Restez à l’écoute\u00a0!"},
    {"de", "Du wurdest auserwählt!",
     "Du wurdest auserwählt! In wenigen Wochen bekommst du eine besondere Funktion, die nur wenige "
     "Drachenhüter erhalten. Bleib dran!"},
    {"es", "¡Te han elegido!",
     "¡Te han elegido! Dentro de unas semanas tendrás una función especial que solo reciben unos pocos "
     "cuidadores de dragones. ¡Permanece atento!"},
    {"ja", "君は選ばれし者となった！",
     "君は選ばれし者となった！数週間以内に、ごく一部のドラゴン使いだけが使える特別な機能が登場します。お楽しみに！"},
    {"ko", "특별한 자격이 주어졌습니다!",
     "특별한 자격이 주어졌습니다! 몇 주 안에 소수의 드래곤 키퍼만 이용할 수 있는 특별한 기능이 제공됩니다. 기대해 주세요!"},
    {"pt-BR", "Você foi escolhido!",
     "Você foi escolhido! Em poucas semanas, você terá um recurso especial que só alguns guardiões de dragões "
     "recebem. Fique ligado!"},
    {"ru", "Поздравляем!",
     "Поздравляем! Через несколько недель вам станет доступна особая функция, которую получат лишь немногие "
     "хранители драконов."},
    {"it", "Ti abbiamo scelto!",
     "Ti abbiamo scelto! Tra poche settimane avrai una funzione speciale riservata a pochi custodi di draghi. "
     "Resta sintonizzato!"},
    {"zh-CN", "您已被选中！", "您已被选中！几周之内，您将获得一项只有少数驯龙者才能使用的特别功能。敬请期待！"},
    {"nl", "Je bent uitgekozen!",
     "Je bent uitgekozen! Over een paar weken krijg je een speciale functie die maar een paar drakenhoeders "
     "krijgen. Blijf op de hoogte!"},
    {"tr", "Seçildin!",
     "Seçildin! Birkaç hafta içinde yalnızca birkaç ejderha bakıcısının sahip olacağı özel bir özelliğe "
     "kavuşacaksın. Takipte kal!"},
}};

// Codes are compared exactly, case and region included: "pt-BR" finds its row, while "pt" and
// "pt-br" both give null. The pointer leads into kRows and stays good for the whole run.
const HypeRow* RowOf(std::string_view code) {
  for (const HypeRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

std::string HypeConstants::GetTitle(std::string_view langCode) {
  const HypeRow* row = RowOf(langCode);
  // Null must be caught before the row is read. The text is copied out, so the caller's string is
  // independent of the table.
  return row ? std::string(row->title) : std::string();
}

std::string HypeConstants::GetDesc(std::string_view langCode) {
  const HypeRow* row = RowOf(langCode);
  return row ? std::string(row->desc) : std::string();
}

std::string HypeConstants::GetConfirm(std::string_view /*langCode*/) {
  return ScriptLocalization::Script::Button_OkayExclaim();
}

}  // namespace ashvale
