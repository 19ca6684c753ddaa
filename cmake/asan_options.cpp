// Linked into the program only in a sanitizer build of the web engine. Under AddressSanitizer the web
// engine's own sized deletes do not match its allocations; that is inside the library, not
// in this code, and would stop every run that disposes of a page.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
