// The odds format chosen last, kept in the user's settings from one run to the next.
#pragma once

class QSettings;

namespace ui {

class TForm1;

// Shows the window's odds in the format the settings keep, and keeps every format the user
// chooses from then on. A slip that brings its own format changes what is shown, not what is
// kept. `settings` must outlive the window; the program passes the user's own, tests their own.
void rememberOddsFormat(TForm1 &form, QSettings &settings);

} // namespace ui
