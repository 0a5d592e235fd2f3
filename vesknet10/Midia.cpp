/*
 * Gives the container code one open volume at a time, on a plain disk or on diskettes the user is
 * asked to change, and holds new volumes back until the whole set is ready. cria writes each
 * volume through an AtomicFile kept in novos_, and f_ merely borrows its stream; abreExistente
 * finds such a volume again or opens a file already in place for reading. confirma then finishes
 * and commits the set. The diskette class wraps these steps in loops of checks and questions,
 * where a cancel sets flagCancelamento.
 */
#include "vesknet10/Midia.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "vesknet10/Arquivador.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Utilitarios.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vesknet {
namespace fs = std::filesystem;
namespace Button = platform::Button;
namespace Result = platform::Result;

// For A: or B: with 100000 bytes free the budget is 67232; with 32768 or less it is 0. A path
// without a drive letter, or a drive neither fixed nor removable, also gets 0.
std::uint64_t orcamentoPara(const std::string& caminho) {
  if (caminho.size() < 2 || caminho[1] != ':') return 0;
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(caminho[0])));
  auto& drives = platform::DriveTable::instance();
  const auto tipo = drives.typeOf(letra);
  const std::uint64_t livre = drives.freeSpace(letra).value_or(0);
  if (tipo == platform::DriveType::Removable && (letra == 'A' || letra == 'B'))
    return livre > 32768 ? livre - 32768 : 0;
  if (tipo == platform::DriveType::Fixed || tipo == platform::DriveType::Removable) return livre;
  return 0;
}

Midia::Midia(Arquivador& dono, std::string caminho) : dono_(dono), caminho_(std::move(caminho)) {
  dono_.defineOrcamento(orcamentoPara(caminho_));
}

// A borrowed stream belongs to its AtomicFile, which goes with novos_ just after this body; only a
// stream from fopen is closed here.
Midia::~Midia() {
  if (f_ && !proprio_) std::fclose(f_);
  f_ = nullptr;
}

// Must come straight after the call that failed, while errno is still its own. It returns false so
// that callers can put it last in an || chain.
bool Midia::falhou() {
  falhaGravacao(errno, caminho_);
  return false;
}

std::uint64_t Midia::posicao() const {
  if (!f_) return 0;
  auto p = ftello(f_);
  return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

std::uint64_t Midia::tamanho() const {
  if (!f_) return 0;
  auto atual = ftello(f_);
  fseeko(f_, 0, SEEK_END);
  auto fim = ftello(f_);
  fseeko(f_, atual, SEEK_SET);
  return fim < 0 ? 0 : static_cast<std::uint64_t>(fim);
}

bool Midia::posiciona(std::uint64_t pos) {
  if (!f_) return false;
  return fseeko(f_, static_cast<off_t>(pos), SEEK_SET) == 0 || falhou();
}

bool Midia::posicionaFim() {
  if (!f_) return false;
  return fseeko(f_, 0, SEEK_END) == 0 || falhou();
}

std::size_t Midia::le(void* buf, std::size_t n) { return f_ ? std::fread(buf, 1, n, f_) : 0; }

bool Midia::grava(const void* buf, std::size_t n) {
  if (!f_) return false;
  return std::fwrite(buf, 1, n, f_) == n || falhou();
}

bool Midia::descarrega() {
  if (!f_) return true;
  return std::fflush(f_) == 0 || !escrita_ || falhou();
}

bool Midia::fecha() {
  if (!f_) return true;
  bool ok;
  if (proprio_) {
    // A volume of this run stays open, beside its target, until the set
    // goes in place.
    ok = std::fflush(f_) == 0;
  } else {
    ok = std::fclose(f_) == 0 || !escrita_;
  }
  f_ = nullptr;
  // Copied before the reset, because the return still needs it to tell a lost write from a failed
  // close after reading.
  const bool escrita = escrita_;
  escrita_ = proprio_ = false;
  return ok || !escrita || falhou();
}

// Finishing all volumes before committing the first means that a full disk shows up while the old
// files are still in place. The list is emptied on each way out past fecha, so a failed set cannot
// be confirmed later.
bool Midia::confirma() {
  if (!fecha()) return false;
  // Every volume whole on its disk first: one that cannot be leaves every
  // earlier file of the set as it was.
  for (auto& n : novos_) {
    if (!n->finish()) {
      errno = n->error().value();
      falhaGravacao(errno, caminho_);
      novos_.clear();
      return false;
    }
  }
  for (auto& n : novos_) {
    if (!n->commit()) {
      errno = n->error().value();
      falhaGravacao(errno, caminho_);
      novos_.clear();
      return false;
    }
  }
  novos_.clear();
  return true;
}

bool criaArquivo(const std::string& caminho, platform::AtomicFile& arquivo) {
  const auto local = caminhoLocal(caminho);
  // Only a file can be replaced (a folder of that name cannot).
  std::error_code ec;
  // If a folder or other non-file has the name, no attempt is made and the general message at the
  // end follows.
  const bool substituivel = !fs::exists(local, ec) || fs::is_regular_file(local, ec);
  for (int tentativa = 0; substituivel && tentativa < 2; ++tentativa)
    if (arquivo.create(local) && arquivo.stream()) return true;
  // The file there is not to be replaced (read-only, another name on the
  // disk): the folder is not to blame, and another try would not mend it.
  const int erro = arquivo.error().value();
  if (substituivel && (erro == platform::kTargetReadOnly || erro == platform::kTargetLinked ||
                       erro == platform::kTargetNotPlain)) {
    caixaErro(platform::cp1252ToQString(platform::TextoGravacaoRecusada(erro, caminho, true)));
    return false;
  }
  caixaErro(texto("Não foi possível gravar arquivo. Verifique se a pasta está protegida contra gravação."));
  return false;
}

// The volume stays owned by novos_, so the pointer is good only until confirma clears that list.
platform::AtomicFile* Midia::pendente(const fs::path& local) const {
  for (const auto& n : novos_)
    if (n->target() == local) return n.get();
  return nullptr;
}

bool Midia::cria() {
  fecha();
  // Two volumes of one run under one name would leave one of them lost.
  if (pendente(caminhoLocal(caminho_))) return false;
  auto novo = std::make_unique<platform::AtomicFile>();
  if (!criaArquivo(caminho_, *novo)) return false;
  // Still valid after the move below, since the unique_ptr moves and the AtomicFile does not.
  f_ = novo->stream();
  escrita_ = proprio_ = true;
  novos_.push_back(std::move(novo));
  return true;
}

bool Midia::abreExistente(bool escrita) {
  fecha();
  const fs::path local = caminhoLocal(caminho_);
  // Volumes of this run are looked up first, because until confirma the path itself may hold an
  // older file of that name.
  if (platform::AtomicFile* novo = pendente(local)) {
    f_ = novo->stream();
    if (!f_ || fseeko(f_, 0, SEEK_SET) != 0) {
      f_ = nullptr;
      return false;
    }
    proprio_ = true;
    escrita_ = escrita;
    return true;
  }
  // What is in place is never written over where it lies.
  if (escrita) return false;
  std::error_code ec;
  if (!fs::is_regular_file(local, ec)) return false;
  for (int tentativa = 0; tentativa < 2 && !f_; ++tentativa) f_ = std::fopen(local.c_str(), "rb");
  escrita_ = false;
  return f_ != nullptr;
}

// The volume number is ignored on a disk: the path must have been set beforehand.
bool MidiaDisco::abreLeitura(int) { return abreExistente(false); }
bool MidiaDisco::reabreLeituraEscrita() { return abreExistente(true); }
bool MidiaDisco::criaProximoVolume(int) { return cria(); }

bool MidiaDisquete::pedeVolume(int volume) {
  int r = caixaInformacao(textoNumeroLetra("Por favor, insira o volume número %d na unidade %c:.", volume, caminho_[0]),
                          Button::Ok | Button::Cancel);
  return r != Result::Cancel;
}

// Is there a formatted, writable disk?
bool MidiaDisquete::testaDisco() {
  const auto pasta = caminhoLocal(pastaDoCaminho(caminho_) + (pastaDoCaminho(caminho_).size() == 2 ? "\\" : ""));
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) return false;
  // A file made there and given up: the disk's own files stay as they are.
  platform::AtomicFile teste;
  return teste.create(pasta / "teste");
}

// Repeats the checks after each answer, as the user may have changed the disk meanwhile. pedir
// decides whether the next round opens by asking for a disk: volume 1 starts without it, and a
// disk already used or a refused overwrite turns it on again. Each Cancel breaks out to the lines
// that set flagCancelamento.
bool MidiaDisquete::criaProximoVolume(int volume) {
  bool pedir = volume > 1;
  if (volume > 1) dono_.nomeDoVolume(volume, caminho_);
  for (;;) {
    if (pedir && !pedeVolume(volume)) break;
    pedir = false;
    if (!testaDisco()) {
      if (caixaErro(texto("Por favor, verifique se há disquete na unidade, se o mesmo não está protegido contra "
                          "gravação ou se não foi formatado."),
                    Button::Ok | Button::Cancel) == Result::Cancel)
        break;
      continue;
    }
    const auto local = caminhoLocal(caminho_);
    std::error_code ec;
    if (discoVazio_) {
      const auto pasta = local.parent_path();
      if (fs::directory_iterator(pasta, ec) != fs::directory_iterator()) {
        if (caixaInformacao(texto("Por favor, verifique se o disquete está vazio."), Button::Ok | Button::Cancel) ==
            Result::Cancel)
          break;
        continue;
      }
    }
    // This disk already took a volume of this run: another one is asked for.
    if (pendente(local)) {
      // The volume lies beside its target until confirma, so the exists test below could not be
      // relied on to notice it.
      pedir = true;
      continue;
    }
    // The file there is replaced only once the whole set is written.
    if (fs::exists(local, ec) &&
        caixaInformacao(texto("O arquivo %s já existe. Deseja sobrescrevê-lo?", caminho_), Button::Yes | Button::No) !=
            Result::Yes) {
      pedir = true;
      continue;
    }
    // Worked out again for each disk, as the free space differs from one to the next.
    dono_.defineOrcamento(orcamentoPara(caminho_));
    if (dono_.orcamento() <= 32767) {
      if (caixaErro(texto("Espaço de disco insuficiente."), Button::Ok | Button::Cancel) == Result::Cancel) break;
      continue;
    }
    if (cria()) return true;
    if (caixaErro(texto("Por favor, verifique se há disquete na unidade, se o mesmo não está protegido contra "
                        "gravação ou se não foi formatado."),
                  Button::Ok | Button::Cancel) == Result::Cancel)
      break;
  }
  estado().flagCancelamento = 1;
  return false;
}

bool MidiaDisquete::abreLeitura(int volume) {
  if (volume > 1) dono_.nomeDoVolume(volume, caminho_);
  // Tries before asking, so the right disk already in the drive needs no question.
  while (!abreExistente(false)) {
    if (!pedeVolume(volume)) {
      estado().flagCancelamento = 1;
      return false;
    }
  }
  return true;
}

bool MidiaDisquete::reabreLeituraEscrita() {
  // The disk is tested first; abreExistente(true) then accepts only a volume written in this run.
  while (!testaDisco() || !abreExistente(true)) {
    if (!pedeVolume(dono_.volumeAtual())) {
      estado().flagCancelamento = 1;
      return false;
    }
  }
  return true;
}

} // namespace vesknet
