#pragma once
// This machine and this boot of it: a process number recorded in a file
// means something only there, so records of running work name both.

#include <string>

namespace platform {

// The machine's name as the system gives it; empty when it gives none.
std::string hostName();
// The kernel's identity of the present boot; empty where the system has none.
std::string bootId();

} // namespace platform
