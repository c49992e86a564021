// Identifiers of velmora.dll's resources, shared by the resource script and
// the code that uses them. Plain #defines: the resource compiler reads this.
#ifndef VELMORA_RES_RESOURCE_H_
#define VELMORA_RES_RESOURCE_H_

#define IDD_PROGRESS 101
#define IDB_FILE_ICON 103

#define IDC_PROGRESS_BAR 1001
#define IDC_FILE_ICON 1002
#define IDC_STATUS_TEXT 1003
#define IDC_REMAINING_TIME 1004

#endif  // VELMORA_RES_RESOURCE_H_
