/*
 * Builds the file choices for the profile, macro and program dialogs and runs the desktop's file
 * chooser without blocking the caller's windows. RunFileChooser disables the owner, starts a
 * thread that shows the dialog, and keeps dispatching messages on the calling thread until that
 * thread posts its answer back as a task. The Answer record is written only by that task, so it is
 * read and written on the calling thread alone. Scripted answers and ownerless calls skip the
 * thread.
 */
#include "app/FileChooserDialog.h"

#include <memory>
#include <thread>

#include "app/MainWindowIds.h"
#include "app/dialogs/ProfileDlgIds.h"
#include "platform/os/Language.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace {

// The title follows the direction: Export when saving, Import when opening; only a save dialog
// gets a suggested name.
plat::FileChoice XmlChoice(bool save, const std::wstring& label, const wchar_t* suggested) {
  plat::FileChoice choice;
  choice.save = save;
  choice.title = plat::LanText(save ? frame_text::kExport : frame_text::kImport);
  choice.filterLabel = label;
  choice.pattern = L"*.xml";
  if (save) choice.suggestedName = suggested;
  return choice;
}

}  // namespace

plat::FileChoice ProfileFileChoice(bool save) {
  // The filter's name in the user's language.
  return XmlChoice(save, plat::LanText(profile_dlg_text::kFileFilter) + L" (*.xml)", L"profile.xml");
}

plat::FileChoice ProgramFileChoice() {
  plat::FileChoice choice;
  choice.title = plat::LanText(frame_text::kImport);
  // Programs on this desktop carry no extension: every file is offered, the chosen one must
  // exist.
  choice.filterLabel = L"Application";
  choice.pattern = L"*";
  return choice;
}

plat::FileChoice MacroFileChoice(bool save) {
  return XmlChoice(save, L"Macros (*.xml)", L"macro.xml");
}

std::wstring RunFileChooser(plat::HWND owner, const plat::FileChoice& choice, bool* shown) {
  if (plat::HasFileChooserScript() || owner == nullptr) return plat::ChooseFile(choice, shown);
  struct Answer {
    bool done = false;
    bool shown = true;
    std::wstring path;
  };
  // Shared with the worker, so the record stays alive even when the worker is detached below and
  // finishes later.
  auto answer = std::make_shared<Answer>();
  const plat::DWORD thread = plat::GetCurrentThreadId();
  plat::EnableWindow(owner, 0);
  std::thread dialog([answer, choice, thread, owner] {
    bool dialogShown = true;
    std::wstring path = plat::ChooseFile(choice, &dialogShown);
    plat::PostThreadTask(thread, [answer, path = std::move(path), dialogShown, owner] {
      answer->path = path;
      answer->shown = dialogShown;
      answer->done = true;
      plat::PostMessageW(owner, plat::WM_NULL, 0, 0);  // wakes the loop below
    });
  });
  plat::MSG msg{};
  bool quit = false;
  // done is set inside the posted task, and the loop looks at it only after GetMessageW returns;
  // the WM_NULL posted after it makes sure the loop checks once more.
  while (!answer->done) {
    if (!plat::GetMessageW(&msg, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    plat::TranslateMessage(&msg);
    plat::DispatchMessageW(&msg);
  }
  plat::EnableWindow(owner, 1);
  if (quit) {
    // The program is ending: the dialog is left to its thread and the loop above gets its quit.
    dialog.detach();
    plat::PostQuitMessage(static_cast<int>(msg.wParam));
    return std::wstring();
  }
  dialog.join();
  if (shown != nullptr) *shown = answer->shown;
  return answer->path;
}
