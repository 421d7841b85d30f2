// LeakSanitizer reads these from the test program: fontconfig keeps process-wide caches (filled
// for Pango's font map, some from its start-up thread) that it never frees and that
// LeakSanitizer cannot see being held.  The drawing layer allocates nothing through fontconfig
// except its one configuration, which lives for the whole process.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
