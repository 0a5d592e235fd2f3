// Linked into the test programs that start the embedded database engine:
// the tests' main stops the engine before it returns, as the programs do,
// so that nothing of ours runs at exit.
#include "platform/firebird/FbDatabase.h"

extern "C" void suite_test_engine_end() { platform::fb::shutdownEngine(); }
