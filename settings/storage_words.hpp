#pragma once
// What the app says, in the interface language, when its settings cannot be kept.
#include <string_view>

namespace quotivo {

// "Settings cannot be saved"; a reason follows it after ": ".
std::string_view settings_not_kept(int language);

}  // namespace quotivo
