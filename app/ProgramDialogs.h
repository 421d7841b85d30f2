// The program's own dialogs as the main window asks for them: the skinned message box and the
// wait dialog.
#pragma once

#include "app/DeviceMainDlg.h"

// The main window's hooks with the message box and the wait dialog filled in.
DeviceMainDlg::Hooks ProgramDialogHooks();
