// The sanitizer build's leak check, for both programs: fontconfig, which cairo loads to
// write the timetable's PDF, keeps its configuration and font caches until the process
// ends, by design; those allocations are fontconfig's, none is ours. In other builds
// nothing calls this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
