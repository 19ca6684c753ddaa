// The sanitizer build's defaults: linked into the program in a sanitizer build of the web engine,
// and into the screen driver and the Qt tests in every sanitizer build. Under AddressSanitizer the
// web engine's own sized deletes do not match its allocations; that is inside the library, not
// in this code, and would stop every run that disposes of a page.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
