#pragma once
// From now on, every write of this process to a file (through each
// descriptor open on it at this moment) fails with the given system error,
// as a disk that is full, gone or broken answers: a filter of the kernel on
// the process's system calls, on those descriptors' numbers. It cannot be
// taken back, so only a test that runs in a process of its own may use it;
// at the object's end the numbers already let go are kept, open on
// /dev/null, for the rest of the process, so that no file opened later
// (the sanitizers' own at exit) gets one of them. feito() tells whether the
// kernel took it.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// From now on, every thread of this process is answered erro by the kernel
// for each of these system calls (on one of these descriptors, when any are
// given): a filter that cannot be taken back. False when the kernel takes
// no filter.
inline bool RecusaChamadas(const std::vector<long>& chamadas, int erro, const std::vector<int>& descritores = {}) {
#if defined(__x86_64__)
  constexpr unsigned kArquitetura = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr unsigned kArquitetura = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  std::vector<sock_filter> f;
  auto passo = [&](unsigned short codigo, unsigned k, unsigned char sim = 0, unsigned char nao = 0) {
    f.push_back(sock_filter{codigo, sim, nao, k});
  };
  passo(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
  passo(BPF_JMP | BPF_JEQ | BPF_K, kArquitetura, 1, 0);
  passo(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  passo(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
  // One test per call: on a match, past the others and the allowing answer.
  for (std::size_t i = 0; i < chamadas.size(); ++i)
    passo(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(chamadas[i]), static_cast<unsigned char>(chamadas.size() - i),
          0);
  passo(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  if (!descritores.empty()) {
    passo(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args));  // low half of the first argument
    for (std::size_t i = 0; i < descritores.size(); ++i)
      passo(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(descritores[i]),
            static_cast<unsigned char>(descritores.size() - i), 0);
    passo(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  }
  passo(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(erro) & SECCOMP_RET_DATA));
  sock_fprog programa{static_cast<unsigned short>(f.size()), f.data()};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  // Every thread of the process: the engine may call from any of them.
  return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &programa) == 0;
}

class GravacaoRecusada {
public:
  GravacaoRecusada(const std::filesystem::path& arquivo, int erro) {
    std::error_code ec;
    const std::filesystem::path alvo = std::filesystem::canonical(arquivo, ec);
    if (ec) return;
    std::vector<int> descritores;
    for (const auto& entrada : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
      std::error_code e;
      if (std::filesystem::read_symlink(entrada.path(), e) == alvo && !e)
        descritores.push_back(std::stoi(entrada.path().filename().string()));
    }
    if (descritores.empty()) return;
    feito_ = Filtra(descritores, erro);
    descritores_ = descritores;
  }

  ~GravacaoRecusada() {
    if (!feito_) return;
    for (int d : descritores_)
      if (::fcntl(d, F_GETFD) < 0) {
        const int nulo = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nulo >= 0 && nulo != d) {
          ::dup2(nulo, d);
          ::close(nulo);
        }
      }
  }
  GravacaoRecusada(const GravacaoRecusada&) = delete;
  GravacaoRecusada& operator=(const GravacaoRecusada&) = delete;

  bool feito() const { return feito_; }

private:
  bool feito_ = false;
  std::vector<int> descritores_;

  static bool Filtra(const std::vector<int>& descritores, int erro) {
    return RecusaChamadas({
#ifdef SYS_write
                              SYS_write,
#endif
                              SYS_pwrite64, SYS_writev, SYS_pwritev, SYS_pwritev2, SYS_fsync, SYS_fdatasync,
                              SYS_ftruncate},
                          // Not fallocate: the filter follows the file's
                          // number, which a lock file of the engine may take
                          // later, and a lock file's room is taken with it.
                          erro, descritores);
  }
};
