// A process held in the kernel, as one reading from a drive that does not
// answer: it starts a child and waits, without a processor, for that child
// to let it go (CLONE_VFORK), and the child stops itself at once (SIGSTOP).
// It stays so until it is killed with its process group.

#include <sched.h>
#include <signal.h>

namespace {

int paraSe(void*) {
  ::raise(SIGSTOP);
  return 0;
}

// The child's stack: without shared memory it runs on its own copy of it.
alignas(64) char pilha[256 * 1024];

} // namespace

int main() {
  return ::clone(paraSe, pilha + sizeof pilha, CLONE_VFORK | SIGCHLD, nullptr) < 0 ? 1 : 0;
}
