#pragma once

#include <filesystem>

namespace ashvale::host {

// The script the partner SDK of the next run answers from (JSON, see PartnerScript); empty:
// payments succeed a second later, ads fill, the exit flow ends the app, and the China login (when
// given) is logged in.
void SetPartnerScript(std::filesystem::path script);
const std::filesystem::path& PartnerScriptPath();

}  // namespace ashvale::host
