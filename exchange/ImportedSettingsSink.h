// Where the file imports hand the mouse its new settings.  An import changes the store and then
// asks for one write (the whole profile, or the macro image); the main window turns that into a
// device task that the worker runs later.  Tests record the requests.
#pragma once

class ImportedSettingsSink {
 public:
  virtual ~ImportedSettingsSink() = default;
  // The imported profile goes to the mouse as a whole.  largeModel: the model id is above
  // ProfileFile::kLargeTypeLimit (those models take their own write task).
  virtual void QueueProfileWrite(bool largeModel) = 0;
  // The macros changed: the macro image goes to the mouse.
  virtual void QueueMacroWrite() = 0;
};
