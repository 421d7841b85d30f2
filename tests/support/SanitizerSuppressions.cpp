// Sanitizer settings the test program gives for libraries that are not built with sanitizers.
//
// LeakSanitizer: fontconfig keeps process-wide caches (filled for Pango's font map, some from its
// start-up thread) that it never frees and that LeakSanitizer cannot see being held.  The
// drawing layer allocates nothing through fontconfig except its one configuration, which lives
// for the whole process.
//
// ThreadSanitizer: Pango matches fonts on a thread of its own and hands the results over with
// GLib's locks, which ThreadSanitizer cannot see; the memory GLib and fontconfig touch on behalf
// of that hand-over is theirs, and so are the font names Pango's FreeType part then compares.
// GObject's type lock, taken when an image is decoded while painting, is released inside GLib
// where ThreadSanitizer does not look: it would look held forever and so ordered against every
// lock of ours, so lock orders through GObject are not reported.  The drawing layer's own
// accesses stay checked.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libglib-2.0.so\n"
         "called_from_lib:libfontconfig.so\n"
         "called_from_lib:libpangoft2-1.0.so\n"
         "deadlock:libgobject-2.0.so\n";
}
