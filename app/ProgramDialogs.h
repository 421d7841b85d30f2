// The program's own dialogs as the main window asks for them: the skinned message box, the
// wait dialog and the pairing dialog.
#pragma once

#include "app/DeviceMainDlg.h"

// The main window's hooks with the message box, the wait dialog and the pairing dialog filled in.
DeviceMainDlg::Hooks ProgramDialogHooks();
