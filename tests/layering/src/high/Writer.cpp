/*
 * Sample code for a layering check: Writes changes the lower floor's state from above in several
 * spellings, while Reads holds look-alikes (comparisons, a const reference, a comment, a setter
 * call) that assign nothing directly.
 */
#include "low/frmLow.h"  // a window header below: passes

void Writes() {
  low::State().Flag = true;
  low::State().Count++;
  low::State().Name.clear();
  auto& s = low::State();
  --low::State().Count;
  low::State() = {};
  low::State().Count += 2;
  low::Folders().Path = "x";
  const_cast<low::FolderPaths&>(low::Folders()).Path.clear();
}

void Reads() {
  if (low::State().Seen == true) return;
  if (low::State().Seen != false) return;
  const auto& r = low::State();
  int x = low::State().Seen;
  bool y = low::State().Seen <= 1 || low::State().Seen >= 0;
  // low::State().Flag = true; in a comment
  low::SetFlag(true);
  const QString folderRead = low::Folders().Path + "Sub/";
}
