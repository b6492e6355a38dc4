#pragma once
// Escape closes what is open before the window under it. An open list
// closes by itself; an editable list box the operator typed in since the
// focus came to it (or since an entry was last chosen) takes back what was
// typed, and the window stays. Only an Escape with nothing of that open
// reaches the window, where it is the window's Cancel: a key pressed to
// close a list never throws away what was chosen in the whole window.
class QWidget;

namespace forms {

// Gives each editable list box of window the rule above (once each; a
// window calls it as it shows, Form::showEvent).
void EscapeTakesBackEdits(QWidget* window);

}  // namespace forms
