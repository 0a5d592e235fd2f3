/*
 * Unpacks an older container format, from one volume or a numbered series, into a folder, and
 * exports that work as plain functions. In descomprime's loop, abreVolume opens and checks a
 * volume, each entry record is read and bounded, its name is vetted, and explode pulls packed
 * bytes through le and pushes unpacked ones through grava. They share the singleton's members,
 * with status_ telling the loop why a callback gave up. Finished outputs wait in prontas_ and are
 * committed only if status_ is still kOk; fechaTudo then drops what is left.
 */
#include "vesknet10/LeitorLegado.h"

#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "vesknet10/Confianca.h"
#include "vesknet10/Crc32.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Implode.h"
#include "vesknet10/Utilitarios.h"
#include "vesknet10/Vesknet10.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vesknet {
namespace fs = std::filesystem;
namespace Button = platform::Button;
namespace Result = platform::Result;

namespace {

bool comecaComUnidade(const std::string& s) {
  return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

char letra(const std::string& s) { return static_cast<char>(std::toupper(static_cast<unsigned char>(s[0]))); }

// Measures by seeking to the end and back, so the caller's read position survives; a failed ftello
// counts as size 0.
std::uint64_t tamanhoDe(std::FILE* f) {
  auto atual = ftello(f);
  fseeko(f, 0, SEEK_END);
  auto fim = ftello(f);
  fseeko(f, atual, SEEK_SET);
  return fim < 0 ? 0 : static_cast<std::uint64_t>(fim);
}

} // namespace

LeitorLegado& LeitorLegado::instancia() {
  static LeitorLegado l;
  return l;
}

void LeitorLegado::fechaTudo() {
  if (volume_) std::fclose(volume_);
  volume_ = nullptr;
  // What was not put in place goes: a file of that name is left as it was.
  saida_.reset();
  prontas_.clear();
  nomeSaida_.clear();
}

// Needs a non-null saida_. finish() runs here while commit() waits for colocaProntas, so a write
// failure in a later file is found before the first output is put in place.
bool LeitorLegado::fechaSaida() {
  const bool ok = saida_->finish();
  if (ok) prontas_.push_back(std::move(saida_));
  // Already null after the move; after a failure this discards the output. descomprime takes a
  // null saida_ to mean that no file is in progress.
  saida_.reset();
  nomeSaida_.clear();
  if (ok) return true;
  caixaErro(texto("Erro de  escrita em arquivo."));
  status_ = kFalha;
  return false;
}

bool LeitorLegado::colocaProntas() {
  for (auto& p : prontas_) {
    if (!p->commit()) {
      caixaErro(texto("Erro de  escrita em arquivo."));
      status_ = kFalha;
      return false;
    }
  }
  prontas_.clear();
  return true;
}

// Opens volume n at arquivo_, a path that stays the same for the whole series: the user swaps the
// disk or copies the next volume over it. On true, volume_ stands just after the volume header,
// which is in cabVol_, and tamanhoVolume_ is set. On false, status_ already says why.
bool LeitorLegado::abreVolume(int n) {
  auto& drives = platform::DriveTable::instance();
  const char destino = letra(destino_);
  // A full disk passes this test, since it still reports a figure; the loop repeats only while a
  // removable drive gives no answer at all.
  while (!drives.freeSpace(destino)) {
    if (drives.typeOf(destino) != platform::DriveType::Removable) {
      caixaErro(texto("Não foi possível encontrar unidade %s:.", std::string(1, destino)));
      status_ = kFalha;
      return false;
    }
    if (caixaInformacao(texto("Por favor, verifique se existe disco na unidade %s:.", std::string(1, destino)),
                        Button::Ok | Button::Cancel) == Result::Cancel) {
      status_ = kInterrompido;
      return false;
    }
  }
  const char origem = letra(arquivo_);
  const bool removivel = drives.typeOf(origem) == platform::DriveType::Removable;
  // Volume 1 is tried without a question, later ones ask first. On a drive that is not removable,
  // with n = 2, attempts 0 and 1 each ask for the copy and attempt 2 gives up.
  for (int tentativa = 0;; ++tentativa) {
    // On a disk the volume asked for is copied over the same name: a file
    // that is still not it after being asked for once is not it at all, and
    // is told so instead of being asked for again and again.
    if (!removivel && tentativa > 1) {
      recusaDanificado(arquivo_, textoNumero("não é o volume número %d esperado", n));
      status_ = kFalha;
      return false;
    }
    if (tentativa > 0 || n > 1) {
      const QString pergunta = removivel
                                   ? textoNumeroLetra("Por favor,insira o volume número %d na unidade %c.", n, origem)
                                   : textoNumeroCaminho("Por favor, copie o volume número %d para o caminho %s.", n,
                                                        pastaDoCaminho(arquivo_));
      if (caixaInformacao(pergunta, Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        status_ = kInterrompido;
        return false;
      }
    }
    while (!drives.ready(origem)) {
      if (caixaInformacao(texto("Por favor, verifique se existe disco na unidade %s:.", std::string(1, origem)),
                          Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        status_ = kInterrompido;
        return false;
      }
    }
    if (volume_) std::fclose(volume_);
    volume_ = std::fopen(caminhoLocal(arquivo_).c_str(), "rb");
    if (!volume_) {
      caixaErro(texto("Erro de  leitura de arquivo."));
      status_ = kFalha;
      return false;
    }
    tamanhoVolume_ = tamanhoDe(volume_);
    char inicio[5] = {};
    std::size_t lidos = std::fread(inicio, 1, 5, volume_);
    // The first five bytes tell whether a leading record of 217 or 221 bytes must be skipped; with
    // neither mark the volume header is read from offset 0.
    const long registro = lidos == 5 && std::memcmp(inicio, "VESK9", 5) == 0   ? 217
                          : lidos == 5 && std::memcmp(inicio, "VESK2", 5) == 0 ? 221
                                                                              : 0;
    if (fseeko(volume_, registro, SEEK_SET) != 0 ||
        std::fread(cabVol_.bytes(), 1, cabVol_.tamanho(), volume_) != cabVol_.tamanho()) {
      status_ = kFalha;
      return false;
    }
    if (!cabVol_.magicaValida()) {
      std::fclose(volume_);
      volume_ = nullptr;
      if (!removivel && tentativa > 0) {
        recusaDanificado(arquivo_);
        status_ = kFalha;
        return false;
      }
      if (caixaInformacao(texto("O arquivo %s está corrompido ou não é do tipo esperado.", arquivo_),
                          Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        status_ = kInterrompido;
        return false;
      }
      continue;
    }
    if (cabVol_.volume() == n) return true;
    std::fclose(volume_);
    volume_ = nullptr;
  }
}

bool LeitorLegado::preparaDestino() {
  auto& drives = platform::DriveTable::instance();
  if (drives.typeOf(letra(destino_)) == platform::DriveType::None) {
    caixaErro(texto("Não foi possível encontrar unidade %s:.", std::string(1, letra(destino_))));
    return false;
  }
  std::error_code ec;
  const auto pasta = caminhoLocal(destino_);
  // The error is not looked at here, because is_directory right after settles both cases: a folder
  // that already existed and one that could not be made.
  fs::create_directories(pasta, ec);
  if (!fs::is_directory(pasta, ec)) {
    caixaErro(texto("Não foi possível criar diretório na unidade %s: . Verifique se a mesma não está protegida contra "
                    "gravação.",
                    std::string(1, letra(destino_))));
    return false;
  }
  return true;
}

// The output name inside the destination; empty when the stored name would
// leave it.
std::string LeitorLegado::nomeDeSaida(const std::string& armazenado, QString& motivo) const {
  // The field keeps a zero after the name: at most 31 characters, all of them the name's.
  const std::size_t comprimento = entrada_.bytes()[0];
  // Compared on the raw bytes, because nome() cuts at the shorter of the two and would hide a
  // mismatch. Length 8 over ABC and a zero gives ate = 3 and is refused; a zero length or empty
  // field is left to motivoDoNome.
  const std::size_t ate = strnlen(reinterpret_cast<const char*>(entrada_.bytes() + 1), 32);
  if (comprimento != 0 && ate != 0 && (comprimento > RegistroEntrada::kMaxNome || ate != comprimento)) {
    motivo = texto("contém um arquivo de nome inválido, \"%s\"", armazenado);
    return {};
  }
  std::string nome = armazenado;
  if (!preservaDiretorio) {
    auto barra = nome.rfind('\\');
    if (barra != std::string::npos) nome = nome.substr(barra + 1);
    motivo = motivoDoNome(nome);
    return motivo.isEmpty() ? nome : std::string();
  }
  // Checks each component between backslashes. For DIR\A.TXT, nine characters, i goes 0, 4, 10 and
  // the pieces are DIR and A.TXT. The <= makes a trailing backslash yield a last, empty piece that
  // is checked too.
  std::size_t i = 0;
  while (i <= nome.size()) {
    auto j = nome.find('\\', i);
    if (j == std::string::npos) j = nome.size();
    motivo = motivoDoNome(std::string_view(nome).substr(i, j - i));
    if (!motivo.isEmpty()) return {};
    i = j + 1;
  }
  return nome;
}

// Resets what the previous run left, since the object is shared by all runs. The helpers and
// callbacks also set status_, so it must be looked at after each of them.
int LeitorLegado::descomprime(const std::string& arquivo, const std::string& destino, bool decodifica) {
  progresso_ = 0;
  status_ = kOk;
  vistos_.clear();
  posChave_ = 0;
  crc_ = 0xFFFFFFFFu;
  decodifica_ = decodifica;
  if (arquivo.size() < 3 || !comecaComUnidade(arquivo) || arquivo[2] != '\\') return status_;
  arquivo_ = platform::cp1252UpperText(arquivo);
  // C: or C:\SAIDA is taken as given; an empty destination, or C:SAIDA with no backslash after the
  // colon, falls back to the container's own folder.
  destino_ = comecaComUnidade(destino) && (destino.size() == 2 || destino[2] == '\\') ? destino : pastaDoCaminho(arquivo);
  destino_ = platform::cp1252UpperText(destino_);
  while (destino_.size() > 3 && destino_.back() == '\\') destino_.pop_back();

  std::unique_ptr<WorkArea, void (*)(WorkArea*)> work(newWorkArea(), deleteWorkArea);
  int n = 1;
  if (!abreVolume(n)) {
    fechaTudo();
    return status_;
  }
  for (;;) {
    const std::uint64_t pos = static_cast<std::uint64_t>(ftello(volume_));
    // fimTrecho is an offset from the start of the volume. It must be non-negative before the
    // casts, not lie before the end of this record, and stay within the file; le and the seek
    // below rely on it. For a 50-byte record at 100, an end of 149 is refused and 150 means an
    // empty piece.
    if (std::fread(entrada_.bytes(), 1, entrada_.tamanho(), volume_) != entrada_.tamanho() || entrada_.fimTrecho() < 0 ||
        static_cast<std::uint64_t>(entrada_.fimTrecho()) < pos + entrada_.tamanho() ||
        static_cast<std::uint64_t>(entrada_.fimTrecho()) > tamanhoVolume_) {
      caixaErro(texto("O arquivo %s está corrompido.", arquivo_));
      status_ = kFalha;
      break;
    }
    if (!preparaDestino()) {
      status_ = kFalha;
      break;
    }
    QString motivo;
    const std::string nome = nomeDeSaida(entrada_.nome(), motivo);
    if (nome.empty()) {
      recusaDanificado(arquivo_, motivo);
      status_ = kFalha;
      break;
    }
    // The same name with saida_ still open means that this entry continues a file begun by an
    // earlier one, perhaps in the volume before.
    if (!saida_ || nomeSaida_ != nome) {
      if (saida_) {
        // Its bytes stop short of its size: the next piece is another file.
        caixaErro(texto("O arquivo %s está corrompido.", arquivo_));
        status_ = kFalha;
        break;
      }
      // Nothing is in place before the end: a name met twice, or one the
      // destination holds in another case, stops the run with nothing
      // changed.
      const std::string chave = platform::cp1252UpperText(nome);
      if (std::find(vistos_.begin(), vistos_.end(), chave) != vistos_.end()) {
        recusaDanificado(arquivo_, texto("contém dois arquivos de nome \"%s\"", nome));
        status_ = kFalha;
        break;
      }
      vistos_.push_back(chave);
      if (const std::string outro = outroCaso(destino_, nome); !outro.empty()) {
        recusaOutroCaso(arquivo_, nome, destino_, outro);
        status_ = kFalha;
        break;
      }
      const auto local = caminhoLocal(destino_ + "\\" + nome);
      std::error_code ec;
      fs::create_directories(local.parent_path(), ec);
      // Ok tries again with a fresh AtomicFile; Cancel leaves saida_ null, which ends the run just
      // below.
      while (!saida_) {
        auto novo = std::make_unique<platform::AtomicFile>();
        if (novo->create(local)) {
          saida_ = std::move(novo);
        } else if (caixaInformacao(texto("Não foi possível abrir arquivo %s para escrita. Verifique se há disco na "
                                         "unidade e se ele não está protegido contra gravação.",
                                         nome),
                                   Button::Ok | Button::Cancel) == Result::Cancel) {
          estado().flagCancelamento = 1;
          status_ = kInterrompido;
          break;
        }
      }
      if (!saida_) break;
      nomeSaida_ = nome;
      escrito_ = 0;
    }
    // An empty file skips explode but still reaches fechaSaida below, since 0 >= 0, and so is
    // created.
    if (entrada_.tamanhoOriginal() != 0) {
      unsigned r = explode(le, grava, *work, this);
      // Tested before r, so that a short read already reported by le does not bring up a second
      // box.
      if (status_ == kInterrompido) break;
      if (r != 0 || status_ == kFalha) {
        caixaErro(texto("O arquivo %s está corrompido.", arquivo_));
        status_ = kFalha;
        break;
      }
    }
    // Goes to the declared end however much explode consumed, so that the next record is read from
    // its proper place.
    fseeko(volume_, entrada_.fimTrecho(), SEEK_SET);
    // The size is that of the whole file, while each piece adds to escrito_: of 1000 bytes, a
    // first piece of 600 keeps saida_ open and a second of 400 closes it.
    if (escrito_ >= entrada_.tamanhoOriginal()) {
      if (!fechaSaida()) break;
      crc_ = 0xFFFFFFFFu;
    }
    // One leftover byte still counts as the end of the volume; min keeps the unsigned subtraction
    // from wrapping.
    if (tamanhoVolume_ - std::min<std::uint64_t>(tamanhoVolume_, static_cast<std::uint64_t>(ftello(volume_))) <= 1) {
      std::fclose(volume_);
      volume_ = nullptr;
      if (!cabVol_.maisVolumes() || status_ != kOk) break;
      if (!abreVolume(++n)) break;
    }
  }
  if (status_ == kOk && saida_) {
    // The last file stops short of its size.
    caixaErro(texto("O arquivo %s está corrompido.", arquivo_));
    status_ = kFalha;
  }
  if (status_ == kOk) colocaProntas();
  fechaTudo();
  return status_;
}

// Input side of explode. It hands out nothing past fimTrecho, so a damaged stream cannot run into
// the next record, and answers 0 once that end is reached.
unsigned LeitorLegado::le(char* buf, unsigned* size, void* param) {
  auto* l = static_cast<LeitorLegado*>(param);
  platform::pumpEvents();
  if (l->status_ == kInterrompido || !l->volume_) return 0;
  const auto pos = static_cast<std::uint64_t>(ftello(l->volume_));
  const auto fim = static_cast<std::uint64_t>(l->entrada_.fimTrecho());
  const auto quer = static_cast<unsigned>(std::min<std::uint64_t>(*size, fim > pos ? fim - pos : 0));
  const auto n = static_cast<unsigned>(std::fread(buf, 1, quer, l->volume_));
  if (l->decodifica_) {
    const auto chave = l->cabVol_.chave();
    // posChave_ runs on across reads, entries and volumes, and restarting it per file would garble
    // the data. The sixth byte of a run, counter 5, uses chave[1] of the volume now open.
    for (unsigned i = 0; i < n; ++i) buf[i] = static_cast<char>(buf[i] ^ chave[l->posChave_++ % 4]);
  }
  if (n < quer) {
    caixaErro(texto("Erro de  leitura de arquivo."));
    l->status_ = kInterrompido;
  }
  return n;
}

// Output side of explode. It has no return value, so it leaves a failure in status_ and ignores
// later calls until explode comes back to descomprime.
void LeitorLegado::grava(char* buf, unsigned* size, void* param) {
  auto* l = static_cast<LeitorLegado*>(param);
  platform::pumpEvents();
  if (l->status_ != kOk || !l->saida_) return;
  const unsigned n = *size;
  if (l->escrito_ + n > l->entrada_.tamanhoOriginal()) {
    l->status_ = kFalha;  // more than the entry holds: corrupt
    return;
  }
  l->progresso_ += static_cast<std::uint64_t>(n) * 1000 / (l->cabVol_.total() + 1);
  // Never 100 while the run may still fail.
  chamaProgresso(static_cast<std::int32_t>(std::min<std::uint64_t>((std::min<std::uint64_t>(l->progresso_, 100) + 1) % 101, 99)));
  if (!l->saida_->write(buf, n)) {
    caixaErro(texto("Erro de  escrita em arquivo."));
    l->status_ = kFalha;
    return;
  }
  l->escrito_ += n;
  l->crc_ = crc32Update(l->crc_, buf, n);
}

} // namespace vesknet

using vesknet::LeitorLegado;

namespace LEGADO {

// Starts from all ones and inverts at the end. A null path or a file that cannot be opened gives
// 0, and so does an empty file, as ~0xFFFFFFFF is 0.
std::uint32_t CalculaCRC(char* caminho) {
  if (!caminho) return 0;
  std::FILE* f = std::fopen(vesknet::caminhoLocal(caminho).c_str(), "rb");
  if (!f) {
    vesknet::caixaErro(vesknet::texto("Não foi possível abrir arquivo %s para leitura.", caminho));
    return 0;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  char buf[1024];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) crc = vesknet::crc32Update(crc, buf, n);
  std::fclose(f);
  return ~crc;
}

void RequerDiscoVazio(std::int32_t requer) { LeitorLegado::instancia().requerDiscoVazio = requer != 0; }

// Kept as its ten-digit text read back, as the value was always stored.
void SetaCRC(double valor) {
  // Cuts the fraction towards zero and allows ten digits: 12.7 gives 12 and 10000000000 gives 0,
  // as does NaN, for which the comparison is false.
  LeitorLegado::instancia().crcInformado = std::trunc(std::fabs(valor)) <= 9999999999.0 ? std::trunc(valor) : 0;
}

std::int32_t EhMultiVolume(char* caminho) {
  if (!caminho) return 0;
  std::FILE* f = std::fopen(vesknet::caminhoLocal(caminho).c_str(), "rb");
  if (!f) return 0;
  vesknet::CabecalhoVolume cab(vesknet::Forma::Curta);
  const bool lido = std::fread(cab.bytes(), 1, cab.tamanho(), f) == cab.tamanho();
  std::fclose(f);
  return lido && cab.volume() == 1 && !cab.maisVolumes() ? 1 : 0;
}

// operacao is held until the return, which matters because all runs share one object. Null strings
// become empty, and an empty pastaDestino selects the container's own folder.
std::int32_t DescomprimirLegado(char* arquivo, char* pastaDestino, std::int32_t decodifica) {
  const vesknet::OperacaoUnica operacao;
  if (!operacao) return LeitorLegado::kFalha;
  return LeitorLegado::instancia().descomprime(arquivo ? arquivo : "", pastaDestino ? pastaDestino : "", decodifica != 0);
}

void PreservaDiretorio(std::int32_t preserva) { LeitorLegado::instancia().preservaDiretorio = preserva != 0; }

} // namespace LEGADO
