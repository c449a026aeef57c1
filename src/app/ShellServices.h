#pragma once
// The shell services: free functions that device pages, dialogs and windows
// call instead of touching the main window. Each acts on the installed
// ShellContext and answers "not available" (none, false, -1, 2) for what
// is not there.

#include <QRect>
#include <QString>

#include <cstdint>

namespace q905 {

class TClassDevice;
class TSkin;
struct ActionImage;

// Devices.
TClassDevice* GetCurrentDevice();

// State and flags.
void MarkDialogOpen(bool open);
bool IsDialogOpen();
void MarkItemHandler(bool running);
// With remember, on becomes the wanted state; the watcher runs only when on
// is given and wanted.
void SetGameSwitching(bool on, bool remember);

// Windows.
int ShowMessageBox(const QString& skinFile, const QString& message, const QString& title, const QString& message1);
void CloseAllWindows(bool mainToo);
void RefreshProfileSelector();
// Every chosen device (-1: all) sends its tick report.
void SendTickCount(int deviceIndex);

// Profiles of the current device.
void ExportProfile(int profile);
void ImportProfile(int profile);
// The game profile manager: mode 0 opens the dialog on the current device's
// names and paths, 1 applies the area, -1 reloads it; the selected profile, or
// -1 when the dialog was cancelled.
int OpenProfileManager(int mode, const QRect& rect);

// Key assignments: the choice of an assignment menu entry (by item name)
// for key k of the current device's current profile. The entries that open
// a dialog do nothing until their dialog exists, and say so in the trace.
bool EditKeyAssignment(const char* itemName, int key, const ActionImage& image);

}  // namespace q905
