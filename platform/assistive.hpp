#pragma once

namespace quotivo::platform {

// Whether a screen reader or another assistive technology is listening: the desktop's
// accessibility bus says so, or Qt is told to serve one always.
bool assistive_technology_present();

// The web engine builds its page's tree for screen readers only when asked, before the
// application object exists; it is asked when an assistive technology is present.
void enable_page_accessibility_if_needed();

}  // namespace quotivo::platform
