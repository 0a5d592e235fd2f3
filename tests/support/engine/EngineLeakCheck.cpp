// Linked into the test programs that start the embedded database engine.
// The engine keeps worker threads of its own for the whole process, and the
// leak checker's stop-the-world pass at exit now and then crashes while it
// suspends them (under load, never on our code). Memory errors are still
// caught by AddressSanitizer in these programs; leaks of our code are caught
// by the other test programs, which run the same code without the engine.
extern "C" int __lsan_is_turned_off() { return 1; }
