#pragma once

namespace quotivo::platform {

// Whether a screen reader or another assistive technology is listening: the desktop's
// accessibility bus says so, or Qt is told to serve one always.
bool assistive_technology_present();

}  // namespace quotivo::platform
