// The software GL driver keeps a few allocations for the life of the process and never
// frees them; the leak check skips those even when the test binary runs on its own (ctest
// runs add tools/lsan.supp). The drawing tests keep their window open until exit so the
// driver is still loaded, and named, when the check runs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri\n"
         "leak:libGLdispatch\n";
}

// The leak check's tracking of dynamic thread-local storage can pick up a stale entry of the
// driver's and crash at exit after every test has passed, depending only on how the binary
// happens to be laid out; the driver's own allocations are suppressed above anyway.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
