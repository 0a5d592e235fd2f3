#include "platform/firebird/FbChildProcess.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/processes/Spawn.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform::fb::detail {

namespace fs = std::filesystem;

namespace {

fs::path besideExecutable(const char* name) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path() / name;
}

fs::path besideLibrary(const char* name) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&findHelperProgram), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const fs::path lib = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : lib.parent_path() / name;
}

// Reads what is there into text (up to limit kept); false at end of output.
bool drain(int fd, std::string& text, std::size_t limit) {
  char buf[8192];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    const auto got = static_cast<std::size_t>(n);
    if (limit == 0) text.append(buf, got);
    else if (text.size() < limit) text.append(buf, std::min(got, limit - text.size()));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// The engine's lock files, as it names them (fb_init, fb_lock_...,
// fb12_monitor_...): what its runs leave in a child's folder.
bool engineLockFile(std::string_view name) {
  if (!name.starts_with("fb")) return false;
  std::size_t i = 2;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  return i < name.size() && name[i] == '_';
}

// The engine keeps locks in shared memory in its lock folder, and one is not
// freed when the process holding it dies: a child ended while it held one
// would leave every later start of the engine on that folder, this
// process's included, waiting for ever. So each child runs the engine in a
// folder of its own under this process's, recorded before it is made and
// removed by that record alone (WorkFolder): what a process killed before
// it removed its children's folders left goes at the next start of a child,
// and nothing else in the lock folder is ever taken.
bool makeEngineFolder(WorkFolder& folder) {
  std::error_code ec;
  const char* lock = std::getenv("FIREBIRD_LOCK");
  const fs::path base = (lock && *lock ? fs::path(lock) : fs::temp_directory_path(ec)) / "children";
  fs::create_directories(base, ec);
  return folder.make(base, "engine", engineLockFile, ec);
}

Collector systemCollector() {
  return {[](pid_t pid, int* status) { return ::waitpid(pid, status, WNOHANG); },
          [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
          [] { return std::chrono::steady_clock::now(); }};
}

// The collector in use and the children left behind, for the whole process.
struct Collection {
  std::mutex mutex;
  Collector collector = systemCollector();
  std::vector<pid_t> left;
};

// Never destroyed: a child may be ended while the process's statics go.
Collection& collection() {
  static Collection* c = new Collection;
  return *c;
}

Collector currentCollector() {
  Collection& c = collection();
  std::lock_guard lock(c.mutex);
  return c.collector;
}

void leaveBehind(pid_t pid) {
  Collection& c = collection();
  std::lock_guard lock(c.mutex);
  c.left.push_back(pid);
}

} // namespace

void setCollector(Collector collector) {
  Collection& c = collection();
  std::lock_guard lock(c.mutex);
  c.collector = collector.collect && collector.pause && collector.now ? std::move(collector) : systemCollector();
}

std::size_t childrenLeft() {
  Collection& c = collection();
  std::lock_guard lock(c.mutex);
  return c.left.size();
}

void collectLeftChildren() {
  Collection& c = collection();
  std::lock_guard lock(c.mutex);
  std::erase_if(c.left, [&](pid_t pid) {
    int status = 0;
    const pid_t w = c.collector.collect(pid, &status);
    // Gone, or collected by someone else: either way no longer ours.
    return w == pid || (w < 0 && errno == ECHILD);
  });
}

void endWithStarter() {
  const char* starter = std::getenv(kStarterVariable);
  if (!starter || !*starter) return;
  char* rest = nullptr;
  const long pid = std::strtol(starter, &rest, 10);
  if (pid <= 0 || *rest) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // One that ended before the line above has made no one's end ours: this
  // process belongs to another parent already, and ends at once.
  if (::getppid() != static_cast<pid_t>(pid)) ::raise(SIGKILL);
}

fs::path findHelperProgram(const char* name) {
  const fs::path places[] = {besideExecutable(name), besideLibrary(name)};
  for (const fs::path& p : places)
    if (!p.empty() && ::access(p.c_str(), X_OK) == 0) return p;
  // One there that cannot be run is told as such, not as missing.
  for (const fs::path& p : places) {
    std::error_code ec;
    if (!p.empty() && fs::exists(p, ec) && !fs::is_directory(p, ec)) return p;
  }
  return {};
}

std::string helperNotStarted(const char* what, const char* name, const fs::path& program, const ChildProcess* child,
                             const std::string& why) {
  const std::string named = utf8ToCp1252(what) + " (" + name + ")";
  if (program.empty()) return named + utf8ToCp1252(" não foi encontrado. Instale o programa novamente.");
  if (child && child->refused())
    return named + utf8ToCp1252(" está na pasta do programa, mas não pode ser executado: ") + why +
           utf8ToCp1252(". Instale o programa novamente.");
  return named + utf8ToCp1252(" não pôde ser iniciado: ") + why + ".";
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !collected_) kill();
  closePipes();
  removeEngineFolder();
}

void ChildProcess::removeEngineFolder() { engine_.remove(); }

void ChildProcess::closePipes() {
  for (int* fd : {&output_, &errors_})
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
}

bool ChildProcess::start(const fs::path& program, const std::vector<std::string>& arguments, bool mergeErrors,
                         const std::vector<std::string>& environment, std::string& why) {
  collectLeftChildren();
  refused_ = false;
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || (!mergeErrors && ::pipe2(err, O_CLOEXEC) != 0)) {
    why = TextoCausa(errno);
    for (int fd : {out[0], out[1]})
      if (fd >= 0) ::close(fd);
    return false;
  }
  std::vector<std::string> args{program.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env(environment);
  const auto given = [&](const std::string& name) {
    return std::any_of(env.begin(), env.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; });
  };
  if (!given(std::string(kStarterVariable) + "="))
    env.push_back(std::string(kStarterVariable) + "=" + std::to_string(::getpid()));
  if (!given("FIREBIRD_LOCK=") && makeEngineFolder(engine_)) env.push_back("FIREBIRD_LOCK=" + engine_.path().string());
  const std::size_t own = env.size();
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(env.begin(), env.begin() + static_cast<std::ptrdiff_t>(own),
                     [&](const std::string& x) { return x.rfind(name, 0) == 0; }))
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Its own pipes for its output and no other file of this process: a
  // helper still running (one the kernel holds after a kill) would keep the
  // program's databases open otherwise.
  platform::SpawnOptions options;
  options.standard[0] = platform::SpawnOptions::kNullDevice;
  options.standard[1] = out[1];
  options.standard[2] = mergeErrors ? out[1] : err[1];
  options.ownGroup = true;
  options.environment = envp.data();
  pid_t pid = -1;
  const int rc = platform::spawnProgram(args[0], args, options, pid);
  ::close(out[1]);
  if (!mergeErrors) ::close(err[1]);
  if (rc != 0) {
    ::close(out[0]);
    if (!mergeErrors) ::close(err[0]);
    removeEngineFolder();
    why = TextoCausaPrograma(rc);
    // The program file itself, as opposed to what a start needs (memory,
    // processes).
    const TCausaSistema cause = CausaDoErro(rc);
    refused_ = cause == TCausaSistema::SemPermissao || cause == TCausaSistema::NaoExecutavel ||
               cause == TCausaSistema::Ausente || cause == TCausaSistema::EmUso;
    return false;
  }
  pid_ = pid;
  output_ = out[0];
  errors_ = mergeErrors ? -1 : err[0];
  return true;
}

void ChildProcess::read(int milliseconds) {
  if (!outputOpen()) {
    if (milliseconds > 0) ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
    return;
  }
  pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
  if (::poll(fds, 2, milliseconds) <= 0) return;
  if (output_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !drain(output_, outputText_, outputLimit_)) {
    ::close(output_);
    output_ = -1;
  }
  if (errors_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !drain(errors_, errorText_, errorLimit_)) {
    ::close(errors_);
    errors_ = -1;
  }
}

bool ChildProcess::ended() {
  if (collected_) return !lost_;
  if (pid_ <= 0) return false;
  const pid_t w = currentCollector().collect(pid_, &status_);
  if (w == pid_) {
    collected_ = true;
    return true;
  }
  if (w < 0 && errno == ECHILD) {
    collected_ = true;
    lost_ = true;
  }
  return false;
}

void ChildProcess::kill(std::chrono::milliseconds patience) {
  if (pid_ <= 0 || collected_) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  // A killed child goes at once, unless the kernel holds it (a read from a
  // drive that does not answer): then it is not waited for without end.
  const Collector c = currentCollector();
  const auto until = c.now() + patience;
  for (;;) {
    const pid_t w = c.collect(pid_, &status_);
    if (w == pid_ || (w < 0 && errno != EINTR)) break;
    if (w < 0) continue;
    const auto now = c.now();
    if (now >= until) {
      leaveBehind(pid_);
      left_ = true;
      break;
    }
    c.pause(std::min<std::chrono::milliseconds>(std::chrono::milliseconds(10),
                                               std::chrono::ceil<std::chrono::milliseconds>(until - now)));
  }
  collected_ = true;
  collectLeftChildren();
}

long long ChildProcess::residentBytes() const {
  std::ifstream statm("/proc/" + std::to_string(pid_) + "/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * ::sysconf(_SC_PAGESIZE);
}

std::chrono::nanoseconds ChildProcess::cpuTime() const {
  // The process's own processor clock, to the nanosecond: a child that runs
  // in slices shorter than a clock tick still shows every one.
  clockid_t clock;
  timespec used{};
  if (pid_ <= 0 || collected_ || ::clock_getcpuclockid(pid_, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return {};
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

std::chrono::nanoseconds ChildProcess::userTime() const {
  if (pid_ <= 0 || collected_) return {};
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return {};
  const auto close = line.rfind(')');
  if (close == std::string::npos) return {};
  // After the name: state and ten more fields, then the user time in ticks.
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 0; i < 11; ++i) fields >> field;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return {};
  static const long perSecond = ::sysconf(_SC_CLK_TCK);
  const unsigned long long hertz = perSecond > 0 ? static_cast<unsigned long long>(perSecond) : 100;
  return std::chrono::nanoseconds(static_cast<long long>(ticks * 1'000'000'000ull / hertz));
}

bool ChildProcess::progressing() const {
  if (pid_ <= 0 || collected_) return false;
  std::error_code ec;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid_) + "/task", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::ifstream stat(it->path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The state follows the command name, which may itself hold ") ".
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) continue;
    const char state = line[close + 2];
    if (state == 'R' || state == 'D') return true;
  }
  return false;
}

} // namespace platform::fb::detail
