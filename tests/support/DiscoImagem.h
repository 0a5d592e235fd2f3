#pragma once
// A disk of its own for a test: an image file formatted ext4 (or FAT, as a
// stick is), attached to loop devices, mounted on a folder. Attaching it
// again while the first device is still there gives it another device
// number, as a stick, a network disk or an image gets after a restart. A
// FAT image goes through the system's own FAT driver where it has one, else
// through the FAT driver that runs as a program (fusefat) on the image file.
// It needs root, and mounts that go with the test's process
// (MontagensProprias); what cannot be had here is said, for the test to
// skip.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sched.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

// Whether files can be made in a folder without a name: where they cannot
// (a FAT disk), a file being written has a name there.
inline bool FazArquivosSemNome(const std::filesystem::path& pasta) {
  const int fd = ::open(pasta.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// From now on, mounts made by this process go with it: empty, or why not.
inline std::string MontagensProprias() {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return "no mount namespace of its own here";
  return {};
}

enum class SistemaArquivos { Ext4, Fat };

class DiscoImagem {
public:
  // Made at imagem with that size ("64M"); Falta() tells what failed.
  DiscoImagem(std::filesystem::path imagem, const std::string& tamanho,
              SistemaArquivos sistema = SistemaArquivos::Ext4)
      : imagem_(std::move(imagem)), sistema_(sistema) {
    const bool fat = sistema_ == SistemaArquivos::Fat;
    if (Sistema("truncate -s " + tamanho + " '" + imagem_.string() + "' && " +
                (fat ? "mkfs.fat '" : "mkfs.ext4 -q -F '") + imagem_.string() + "'") != 0) {
      falta_ = fat ? "no FAT images here (mkfs.fat)" : "no ext4 images here";
      return;
    }
    if (fat && !FatDoSistema()) {
      if (Sistema("command -v fusefat") != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0)
        falta_ = "no FAT driver here: neither the system's (vfat) nor fusefat with /dev/fuse";
      return;
    }
    if (Anexa().empty()) falta_ = "no loop devices here";
  }
  // Unmounted from the folder it was last mounted on, every device let go.
  ~DiscoImagem() {
    if (!ponto_.empty()) ::umount2(ponto_.c_str(), MNT_DETACH);
    for (const std::string& d : dispositivos_) Sistema("losetup -d " + d);
  }
  DiscoImagem(const DiscoImagem&) = delete;
  DiscoImagem& operator=(const DiscoImagem&) = delete;

  // Why the disk cannot be had here; empty when it is ready.
  const std::string& Falta() const { return falta_; }

  // The image on a new loop device, beside those it is on already; the
  // device, or empty when none was free.
  std::string Anexa() {
    FILE* f = ::popen(("losetup -f --show '" + imagem_.string() + "' 2>/dev/null").c_str(), "r");
    char linha[128] = {};
    if (f && std::fgets(linha, sizeof linha, f)) {
    }
    if (f) ::pclose(f);
    std::string d = linha;
    while (!d.empty() && d.back() == '\n') d.pop_back();
    if (!d.empty()) dispositivos_.push_back(d);
    return d;
  }
  // The device attached last.
  const std::string& Dispositivo() const { return dispositivos_.back(); }

  // The last device mounted on the folder; 0, or the system's error.
  int Monta(const std::filesystem::path& ponto) {
    ponto_ = ponto;
    if (sistema_ == SistemaArquivos::Ext4)
      return ::mount(Dispositivo().c_str(), ponto.c_str(), "ext4", 0, nullptr) == 0 ? 0 : errno;
    if (FatDoSistema()) return ::mount(Dispositivo().c_str(), ponto.c_str(), "vfat", 0, nullptr) == 0 ? 0 : errno;
    return Sistema("fusefat -o rw+ '" + imagem_.string() + "' '" + ponto.string() + "'") == 0 ? 0 : EIO;
  }
  // Unmounted from the folder, the devices still attached; 0, or the
  // system's error.
  int Desmonta() { return ::umount2(ponto_.c_str(), 0) == 0 ? 0 : errno; }

private:
  static int Sistema(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }
  static bool FatDoSistema() { return Sistema("grep -qw vfat /proc/filesystems") == 0; }

  std::filesystem::path imagem_, ponto_;
  SistemaArquivos sistema_;
  std::vector<std::string> dispositivos_;
  std::string falta_;
};

} // namespace testsupport
