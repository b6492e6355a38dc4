#pragma once
// Which groups of order tables an upload brought, so that the merge windows
// add the PC's earlier records back to those and to no others. The
// unattended engine hands its groups to the merge windows as this value;
// the attended upload's come from its check boxes.
struct AppendGroups {
  bool orders = false;          // order headers and lines
  bool audits = false;          // the two order audits
  bool handheldTotals = false;  // the handheld totals

  // Values of chkOrHdr, chkAudtH, chkAudHH: only 1 (checked) chooses.
  static AppendGroups FromUploadBoxes(int chkOrHdr, int chkAudtH, int chkAudHH) {
    return {chkOrHdr == 1, chkAudtH == 1, chkAudHH == 1};
  }

  bool operator==(const AppendGroups&) const = default;
};
