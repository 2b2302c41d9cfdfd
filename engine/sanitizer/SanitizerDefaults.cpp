// Options every sanitizer build of the engine starts with; ASAN_OPTIONS from
// the environment still add to and override them.
//
// intercept_tls_get_addr=0: the sanitizer runtime of this toolchain (gcc 12's
// and clang 14's) misreads the thread-local blocks that glibc 2.36 hands out
// to libraries loaded at run time, such as the GL driver, and records a block
// with a bogus range ("DTLS 13 at 0x11bd-0x18000022bf" in LSAN_OPTIONS=
// verbosity=1 output). The leak check at exit then reads that range and its
// tracer dies ("Tracer caught signal 11"), failing a test that passed.
// Without the interception the check scans no dynamic thread-local block;
// the game keeps nothing there, and the GL driver's own blocks are its
// business.
//
// Weak: a program with options of its own (the soak) defines this function
// itself and repeats the option there.
extern "C" __attribute__((weak)) const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
