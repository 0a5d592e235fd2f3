/*
 * Writes backup archives, restores them and reads their header. Backup collects its sources with
 * AddFiles and passes each through WriteFileData, which compresses it in chunks and moves on to a
 * new volume when one is full. Restore walks the entries and lets ReadFileData or ReadLegacyData
 * feed a Destino. Output goes to temporary files that get their names at the end, apart from
 * volumes on a removable drive. A failure goes through falha, which keeps the code and clears
 * continua_; the loops test that flag, so a run winds down instead of jumping out.
 */
#include "gdlumo/backup/TBackupFile.h"

#include "gdlumo/backup/DataDos.h"
#include "gdlumo/backup/LZRW1KH.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 16'384;
// Room kept at the end of a volume for one more chunk and the closing entries.
constexpr std::int64_t kMargemVolume = 16'384 + 100;
// Longest title or stored name read from an archive; a longer one is damage.
constexpr std::int32_t kNomeMaximo = 4'096;
// Buffer of the files read and written, so that a chunk is not a system call.
constexpr std::size_t kBufferES = 256u << 10;
// Largest file-ID list read into memory.
constexpr std::size_t kListaMaxima = 16u << 20;

// The terminating NUL is part of the four bytes written.
const char kMagicAtual[4] = {'E', 'C', '2', '\0'};
const std::string kListaArquivos = "FILE:LIST";
const std::string kProximoDisco = "NEXT:DISK";

// Lowest byte first on any machine. The cast to unsigned gives negative values a defined pattern:
// -2 is written as FE FF FF FF.
void poeInt(char* destino, std::int32_t valor) {
  const auto v = static_cast<std::uint32_t>(valor);
  destino[0] = static_cast<char>(v & 0xFF);
  destino[1] = static_cast<char>((v >> 8) & 0xFF);
  destino[2] = static_cast<char>((v >> 16) & 0xFF);
  destino[3] = static_cast<char>((v >> 24) & 0xFF);
}

// Each byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would not
// fit a signed int.
std::int32_t tiraInt(const unsigned char* origem) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(origem[0]) | static_cast<std::uint32_t>(origem[1]) << 8 |
                                   static_cast<std::uint32_t>(origem[2]) << 16 |
                                   static_cast<std::uint32_t>(origem[3]) << 24);
}

int nivelZlib(TCompressionLevel nivel) {
  switch (nivel) {
  case TCompressionLevel::clFastest: return 1;
  case TCompressionLevel::clNone: return 0;
  case TCompressionLevel::clDefault: return Z_DEFAULT_COMPRESSION;
  case TCompressionLevel::clMax: return 9;
  }
  return 1;
}

// Works byte by byte, so the text must already be CP1252; in UTF-8 it would change the parts of
// longer characters one by one.
std::string minusculas(std::string texto) {
  for (auto& c : texto) c = static_cast<char>(platform::cp1252Lower(static_cast<unsigned char>(c)));
  return texto;
}

bool comecaCom(const std::string& texto, const std::string& prefixo) {
  return texto.size() >= prefixo.size() && texto.compare(0, prefixo.size(), prefixo) == 0;
}

// "002" for volume 2: "00" + the number, its last three characters.
std::string tresDigitos(int numero) {
  // 12 gives "0012" and then "012". 1000 would give "000", so WriteFileData stops at 999.
  const std::string digitos = "00" + std::to_string(numero);
  return digitos.substr(digitos.size() - 3);
}

// The archive's name with its extension replaced by the volume's three digits.
std::string nomeVolume(const std::string& arquivo, int numero) {
  if (numero <= 1) return arquivo;
  const std::string digitos = tresDigitos(numero);
  const auto separador = arquivo.find_last_of("/\\");
  const auto ponto = arquivo.rfind('.');
  // A dot counts as the start of an extension only after the last separator: "dados.bak" becomes
  // "dados.002", but "c:\a.b\copia" becomes "c:\a.b\copia.002".
  const bool temExtensao = ponto != std::string::npos && (separador == std::string::npos || ponto > separador);
  return (temExtensao ? arquivo.substr(0, ponto) : arquivo) + "." + digitos;
}

fs::path caminhoReal(const fs::path& caminho) {
  std::error_code ec;
  // Takes paths whose last parts do not exist yet, such as an archive still to be written. On an
  // error the path is only tidied as text and its links stay unresolved.
  fs::path real = fs::weakly_canonical(caminho, ec);
  return ec ? fs::absolute(caminho, ec).lexically_normal() : real;
}

// The path is the folder or lies under it (both absolute and normal).
bool dentroDe(const fs::path& caminho, const fs::path& pasta) {
  // Compares whole components, so /a/bc does not count as lying under /a/b. An empty folder
  // contains every path, which is why callers test drive folders for empty first.
  auto c = caminho.begin();
  for (const auto& parte : pasta) {
    if (parte.empty()) continue;  // trailing separator
    if (c == caminho.end() || *c != parte) return false;
    ++c;
  }
  return true;
}

// A volume written onto a diskette is renamed when it is closed: the disk
// goes away before the run ends.
bool naUnidadeRemovivel(const fs::path& caminho) {
  const fs::path real = caminhoReal(caminho);
  auto& tabela = platform::DriveTable::instance();
  for (char letra = 'A'; letra <= 'Z'; ++letra) {
    const auto drive = tabela.drive(letra);
    if (drive && drive->type == platform::DriveType::Removable && !drive->folder.empty() &&
        dentroDe(real, caminhoReal(drive->folder)))
      return true;
  }
  return false;
}

// Stored name of a source: its path under the drive that holds it
// ("c:\...\dados\bd8emp.db"), lower case, CP1252.
std::string nomeArmazenado(const fs::path& real) {
  auto& tabela = platform::DriveTable::instance();
  char melhor = 0;
  fs::path relativo;
  std::size_t profundidade = 0;
  for (char letra = 'A'; letra <= 'Z'; ++letra) {
    const auto drive = tabela.drive(letra);
    if (!drive || drive->type == platform::DriveType::None || drive->folder.empty()) continue;
    const fs::path raiz = caminhoReal(drive->folder);
    // The deepest drive folder that holds the file wins. With C on / and D on /mnt/d, the file
    // /mnt/d/x.db is stored as "d:\x.db" and not as "c:\mnt\d\x.db". At equal depth the earlier
    // letter stays.
    const auto partes = static_cast<std::size_t>(std::distance(raiz.begin(), raiz.end()));
    if (dentroDe(real, raiz) && (!melhor || partes > profundidade)) {
      melhor = letra;
      profundidade = partes;
      relativo = real.lexically_relative(raiz);
    }
  }
  // A file under no drive keeps its whole local path, with backslashes.
  std::string texto = melhor ? std::string(1, melhor) + ":\\" + (relativo == "." ? "" : relativo.string())
                             : real.string();
  std::replace(texto.begin(), texto.end(), '/', '\\');
  return minusculas(platform::utf8ToCp1252(texto));
}

// Where a stored name may be restored: inside the folder, under its file
// name or, with the full path, under its path without drive. nullopt for a
// name that would leave the folder or name no file.
std::optional<fs::path> destinoSeguro(const fs::path& pasta, const std::string& armazenado, bool caminhoCompleto) {
  std::vector<std::string> partes;
  std::string parte;
  // Both kinds of separator split the name and empty parts are dropped, so a leading or doubled
  // separator leaves nothing behind and the parts are all relative.
  for (const char c : armazenado) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c == '\\' || c == '/') {
      if (!parte.empty()) partes.push_back(parte);
      parte.clear();
    } else {
      parte += c;
    }
  }
  if (!parte.empty()) partes.push_back(parte);
  if (!partes.empty() && partes.front().size() == 2 && partes.front()[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(partes.front()[0])))
    partes.erase(partes.begin());
  if (partes.empty()) return std::nullopt;
  // "c:\dados\bd8emp.db" is reduced to "bd8emp.db"; with the full path it stays "dados" and
  // "bd8emp.db".
  if (!caminhoCompleto) partes.erase(partes.begin(), partes.end() - 1);
  fs::path destino = pasta;
  for (const auto& p : partes) {
    // Only the parts that are used are tested. A colon is refused as well, because "c:x" is no
    // drive part of its own and is not removed above.
    if (p == "." || p == ".." || p.find(':') != std::string::npos) return std::nullopt;
    destino /= platform::cp1252ToUtf8(p);
  }
  return destino;
}

bool ehTabela(const std::string& armazenado) {
  return armazenado.size() >= 3 && minusculas(armazenado.substr(armazenado.size() - 3)) == ".db";
}

// DOS-style wildcard match without regard to case; "name.*" also matches a
// name without extension.
bool casaMascara(const std::string& nome, const std::string& mascara) {
  const auto igual = [](char a, char b) {
    return platform::cp1252Lower(static_cast<unsigned char>(a)) == platform::cp1252Lower(static_cast<unsigned char>(b));
  };
  // Goes forward greedily and remembers the last star. On a mismatch that star takes one more
  // character and matching resumes after it. For "a*c" and "abcc" the star first takes "b", then
  // "bc", and the last "c" matches. Going back to an earlier star is never needed.
  std::size_t n = 0, m = 0, estrelaM = std::string::npos, estrelaN = 0;
  while (n < nome.size()) {
    if (m < mascara.size() && (mascara[m] == '?' || (mascara[m] != '*' && igual(mascara[m], nome[n])))) {
      ++n;
      ++m;
    } else if (m < mascara.size() && mascara[m] == '*') {
      estrelaM = m++;
      estrelaN = n;
    } else if (estrelaM != std::string::npos) {
      m = estrelaM + 1;
      n = ++estrelaN;
    } else {
      return false;
    }
  }
  while (m < mascara.size() && mascara[m] == '*') ++m;
  if (m == mascara.size()) return true;
  // With "leia.*" and "leia" the name is used up while ".*" remains, which is accepted because the
  // name has no dot.
  return mascara.compare(m, std::string::npos, ".*") == 0 && nome.find('.') == std::string::npos;
}

// The template must contain "%s": without it find gives npos and replace throws.
std::string textoComNumero(const char* modelo, const std::string& numero) {
  std::string texto = modelo;
  texto.replace(texto.find("%s"), 2, numero);
  return texto;
}

} // namespace

std::string TextoErroBackup(std::int32_t codigo) {
  switch (codigo) {
  case ErroBackup::LeituraArquivo: return "Cannot read file";
  case ErroBackup::Sobrescrita: return "Overwriting file failed";
  case ErroBackup::LeituraArquivamento: return "Cannot read archive";
  case ErroBackup::EscritaArquivamento: return "Cannot write to archive";
  case ErroBackup::TipoInvalido: return "Invalid archive type";
  case ErroBackup::Compressao: return "Compression error";
  case ErroBackup::ListaIds: return "Cannot create temporary file to save the file IDs";
  case ErroBackup::FormatoTabela:
    return platform::utf8ToCp1252("As tabelas desta cópia de segurança estão em outro formato de tabela, que este "
                                  "programa não usa. A cópia não pode ser restaurada.");
  case ErroBackup::CriacaoPasta:
    return platform::utf8ToCp1252("Não foi possível criar uma pasta de destino da restauração. Nenhum arquivo foi "
                                  "restaurado.");
  default: return {};
  }
}

// ---------------------------------------------------------------------------
// Pieces of a run.

struct TBackupFile::ItemLista {
  fs::path real;
  std::string nome;  // as stored: lower case, CP1252
};

// A source read ahead by one chunk, so that "data remains" is known before
// the chunk is written: a file, or a text in memory.
struct TBackupFile::Fonte {
  std::FILE* arquivo = nullptr;
  const std::string* memoria = nullptr;
  std::size_t lidos = 0;
  std::array<unsigned char, kChunk> dados{};
  std::size_t tamanho = 0;
  bool falhou = false;

  ~Fonte() {
    if (arquivo) std::fclose(arquivo);
  }
  bool abre(const fs::path& caminho) {
    arquivo = std::fopen(caminho.c_str(), "rb");
    if (!arquivo) return false;
    // Must come before the first read on the file, which carrega makes.
    std::setvbuf(arquivo, nullptr, _IOFBF, kBufferES);
    carrega();
    return !falhou;
  }
  void abre(const std::string& texto) {
    // Only the address is kept, so the text must outlive the source and stay unchanged.
    memoria = &texto;
    carrega();
  }
  void carrega() {
    if (memoria) {
      // Once all is read the difference is 0, and restam turns false.
      tamanho = std::min(dados.size(), memoria->size() - lidos);
      std::memcpy(dados.data(), memoria->data() + lidos, tamanho);
      lidos += tamanho;
      return;
    }
    tamanho = std::fread(dados.data(), 1, dados.size(), arquivo);
    // A short read is either the end of the file or an error, and only ferror tells them apart.
    // Some bytes may have come before the error, so WriteFileData tests falhou for each chunk and
    // again after its loop.
    if (tamanho < dados.size() && std::ferror(arquivo)) falhou = true;
  }
  bool restam() const { return tamanho > 0; }
};

// One deflate stream reset for every chunk, which compresses exactly as a
// fresh stream does, without its set-up cost.
struct TBackupFile::Compressor {
  z_stream z{};
  bool pronto = false;
  std::array<unsigned char, kChunk> saida{};

  explicit Compressor(int nivel) { pronto = deflateInit(&z, nivel) == Z_OK; }
  ~Compressor() {
    if (pronto) deflateEnd(&z);
  }
  // Compressed length of the chunk, 0 when it does not fit the buffer, -1 on
  // a zlib failure.
  int comprime(const unsigned char* dados, std::size_t tamanho) {
    // Each chunk becomes a zlib stream of its own, so the reader can skip or expand one without
    // those before it.
    if (!pronto || deflateReset(&z) != Z_OK) return -1;
    z.next_in = const_cast<unsigned char*>(dados);
    z.avail_in = static_cast<uInt>(tamanho);
    z.next_out = saida.data();
    z.avail_out = static_cast<uInt>(saida.size());
    const int r = deflate(&z, Z_FINISH);
    if (r == Z_STREAM_END) return static_cast<int>(saida.size() - z.avail_out);
    // The output buffer is no larger than a chunk, so data that does not shrink runs out of room
    // and the caller stores it raw. At level 0 this happens to each full chunk, because the zlib
    // framing is added to its 16,384 bytes.
    if ((r == Z_OK || r == Z_BUF_ERROR) && z.avail_out == 0) return 0;
    return -1;
  }
};

// The volumes of an archive being written. Each file volume is written
// beside its final name and renamed when the archive is complete (a volume
// on a diskette when the volume is closed).
class TBackupFile::Volumes {
public:
  Volumes(std::string arquivo, std::ostream* fluxo) : arquivo_(std::move(arquivo)), fluxo_(fluxo) {}
  ~Volumes() { descarta(); }

  bool abre(int numero) {
    posicao_ = 0;
    numero_ = numero;
    if (fluxo_) return fluxo_->good();
    final_ = platform::toLocalPath(nomeVolume(arquivo_, numero));
    saida_ = std::make_unique<platform::AtomicFile>();
    // anota returns false, so it notes the error and gives the result of the failed call in one
    // expression.
    return saida_->create(final_) || anota(*saida_);
  }

  bool escreve(const void* dados, std::size_t tamanho) {
    // Counts the bytes of the current volume only, as abre starts again at 0. WriteFileData
    // compares it with the volume limit, and it also runs for a stream, where no limit applies.
    posicao_ += static_cast<std::int64_t>(tamanho);
    if (fluxo_) return static_cast<bool>(fluxo_->write(static_cast<const char*>(dados), static_cast<std::streamsize>(tamanho)));
    return saida_ && (saida_->write(dados, tamanho) || anota(*saida_));
  }
  bool escreveInt(std::int32_t valor) {
    char bytes[4];
    poeInt(bytes, valor);
    return escreve(bytes, 4);
  }
  bool escreveTexto(const std::string& texto) {
    return escreveInt(static_cast<std::int32_t>(texto.size())) && escreve(texto.data(), texto.size());
  }
  std::int64_t posicao() const { return posicao_; }
  int numero() const { return numero_; }
  bool emFluxo() const { return fluxo_ != nullptr; }

  // Closes the current volume, which is then complete and on the disk.
  bool fecha() {
    // A stream belongs to the caller, so it is flushed and left open.
    if (fluxo_) return static_cast<bool>(fluxo_->flush());
    if (!saida_) return false;
    std::unique_ptr<platform::AtomicFile> volume = std::move(saida_);
    // A diskette is taken out once the next one is asked for: its volume
    // must have its name by then.
    if (naUnidadeRemovivel(final_)) return volume->commit() || anota(*volume);
    if (!volume->finish()) return anota(*volume);
    pendentes_.push_back(std::move(volume));
    return true;
  }

  // Gives the closed volumes their final names, the first one last, so that
  // the archive's name only points at a complete set.
  bool confirma() {
    // With three volumes the order is 3, 2, 1.
    for (auto it = pendentes_.rbegin(); it != pendentes_.rend(); ++it)
      if (!(*it)->commit()) return anota(**it);
    pendentes_.clear();
    return true;
  }

  // The system's error of the first write that failed; 0 when none did.
  int erro() const { return erro_; }

  // What a failed run wrote goes.
  void descarta() {
    saida_.reset();
    pendentes_.clear();
  }

private:
  // Keeps why the writer failed; false, for the failure to go on.
  bool anota(const platform::AtomicFile& arquivo) {
    // The first error is the cause; what fails after it is often only a consequence.
    if (!erro_) erro_ = arquivo.error().value();
    return false;
  }

  std::string arquivo_;
  std::ostream* fluxo_;
  int erro_ = 0;
  std::unique_ptr<platform::AtomicFile> saida_;
  fs::path final_;
  std::vector<std::unique_ptr<platform::AtomicFile>> pendentes_;
  std::int64_t posicao_ = 0;
  int numero_ = 1;
};

// Bounded reads from the archive: every read either gets all its bytes or
// reports the archive as cut short.
class TBackupFile::Leitor {
public:
  explicit Leitor(std::istream* fluxo) : fluxo_(fluxo) {}

  bool abre(const fs::path& caminho) {
    // A new stream for each volume, so an end-of-file state of the last one does not carry over.
    arquivo_ = std::make_unique<std::ifstream>();
    buffer_.resize(kBufferES);
    // The buffer is handed over before open, as the standard library may ignore it once the file
    // is open.
    arquivo_->rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    arquivo_->open(caminho, std::ios::binary);
    return arquivo_->is_open();
  }
  void fecha() { arquivo_.reset(); }
  bool aberto() const { return fluxo_ || arquivo_; }

  bool le(void* destino, std::size_t tamanho) {
    std::istream* f = atual();
    if (!f) return false;
    f->read(static_cast<char*>(destino), static_cast<std::streamsize>(tamanho));
    // The count decides and not the stream state, so a read of 0 bytes, such as an empty title,
    // succeeds.
    return static_cast<std::size_t>(f->gcount()) == tamanho;
  }
  bool leInt(std::int32_t& valor) {
    unsigned char bytes[4];
    if (!le(bytes, 4)) return false;
    valor = tiraInt(bytes);
    return true;
  }
  bool pula(std::size_t tamanho) {
    std::istream* f = atual();
    if (!f) return false;
    // ignore also counts what it passes over, so an archive cut short inside skipped data is
    // noticed.
    f->ignore(static_cast<std::streamsize>(tamanho));
    return static_cast<std::size_t>(f->gcount()) == tamanho;
  }

private:
  std::istream* atual() { return fluxo_ ? fluxo_ : arquivo_.get(); }
  std::istream* fluxo_;
  std::unique_ptr<std::ifstream> arquivo_;
  std::vector<char> buffer_;
};

// Where the data of a block goes while it is read.
struct TBackupFile::Destino {
  virtual ~Destino() = default;
  virtual bool escreve(const unsigned char* dados, std::size_t tamanho) = 0;
  // The data already shows a table in another table format.
  virtual bool formatoRecusado() const { return false; }
};

// The file-ID list, read into memory up to a bound.
class TBackupFile::Memoria : public Destino {
public:
  bool escreve(const unsigned char* dados, std::size_t tamanho) override {
    // Checked before the append, so the text never grows past the bound, whatever the archive
    // delivers.
    if (texto.size() + tamanho > kListaMaxima) return false;
    texto.append(reinterpret_cast<const char*>(dados), tamanho);
    return true;
  }
  std::string texto;
};

// Files of a restore, written beside their targets and renamed only when
// the whole archive has been read.
class TBackupFile::Restauracao : public Destino {
public:
  struct Arquivo {
    std::unique_ptr<platform::AtomicFile> arquivo;
    std::int32_t data = 0;
  };

  ~Restauracao() { descarta(); }

  bool abre(const fs::path& destino, std::int32_t data, bool tabela) {
    // Replaces the current file outright, so the caller must have closed the one before; Restore
    // does it through fechaAtual.
    atual_ = Arquivo{std::make_unique<platform::AtomicFile>(), data};
    tabela_ = tabela;
    cabecalho_.clear();
    tamanho_ = 0;
    if (atual_.arquivo->create(destino)) return true;
    // Leaves aberto false after a failure.
    atual_.arquivo.reset();
    return false;
  }
  bool aberto() const { return atual_.arquivo != nullptr; }

  // Creates the folder with its missing parents, remembering them so that a
  // failed run takes them away again.
  bool criaPasta(const fs::path& pasta) {
    std::error_code ec;
    std::vector<fs::path> novas;
    // Climbs from the wanted folder to the first one that exists. For /r/a/b with only /r there,
    // it notes /r/a/b and /r/a. They are noted even if creating them fails halfway, so that
    // descarta can remove the part that was made.
    for (fs::path p = pasta; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
      novas.push_back(p);
      if (p == p.parent_path()) break;
    }
    fs::create_directories(pasta, ec);
    pastas_.insert(pastas_.end(), novas.begin(), novas.end());
    return fs::is_directory(pasta, ec);
  }

  bool escreve(const unsigned char* dados, std::size_t tamanho) override {
    // Gathers the first 16 bytes over as many writes as it takes, since a chunk may be shorter
    // than that.
    if (cabecalho_.size() < 16)
      cabecalho_.append(reinterpret_cast<const char*>(dados), std::min(tamanho, 16 - cabecalho_.size()));
    tamanho_ += tamanho;
    return atual_.arquivo->write(dados, tamanho);
  }
  // A table file must be an SQLite database (an empty file is an empty one).
  bool formatoAceito() const {
    if (!tabela_ || tamanho_ == 0) return true;
    // The text has 15 characters; the sixteenth byte compared is its terminating NUL, which
    // belongs to the SQLite signature.
    return cabecalho_.size() < 16 ? false : std::memcmp(cabecalho_.data(), "SQLite format 3", 16) == 0;
  }
  // Gives no verdict before 16 bytes have come. A shorter table is judged by formatoAceito when it
  // is closed.
  bool formatoRecusado() const override { return tabela_ && cabecalho_.size() >= 16 && !formatoAceito(); }

  // The file is whole and on the disk, under its temporary name.
  bool fecha() {
    if (!atual_.arquivo) return true;
    const bool ok = atual_.arquivo->finish();
    // Moved to the list even when finish failed; the caller then stops the run and the whole list
    // is dropped.
    prontos_.push_back(std::move(atual_));
    atual_ = {};
    return ok;
  }

  // A target this run has already written counts as existing with its date.
  std::optional<std::int32_t> dataPreparada(const fs::path& destino) const {
    // Searched from the back because the same target may be written twice. confirma renames from
    // the front, so the last one prepared is also the one that stays.
    for (auto it = prontos_.rbegin(); it != prontos_.rend(); ++it)
      if (it->arquivo->target() == destino) return it->data;
    return std::nullopt;
  }

  bool confirma() {
    for (auto& arquivo : prontos_) {
      // Set on the temporary file, so the final name appears with its date already right. A packed
      // date that names no real day leaves the file with its present time and does not stop the
      // restore.
      AplicaDataDos(arquivo.arquivo->temporaryPath(), arquivo.data);
      if (!arquivo.arquivo->commit()) return false;
    }
    prontos_.clear();
    // Forgets the folders, or the destructor, which calls descarta, would remove those that are
    // still empty after a successful run.
    pastas_.clear();
    return true;
  }

  void descarta() {
    // Files go before folders, because remove takes only an empty folder.
    atual_ = {};
    prontos_.clear();
    // Deepest first; a folder that holds anything else stays.
    std::error_code ec;
    std::sort(pastas_.begin(), pastas_.end(), [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    for (const auto& pasta : pastas_) fs::remove(pasta, ec);
    pastas_.clear();
  }

private:
  Arquivo atual_;
  bool tabela_ = false;
  std::string cabecalho_;
  std::uint64_t tamanho_ = 0;
  std::vector<Arquivo> prontos_;
  std::vector<fs::path> pastas_;
};

// ---------------------------------------------------------------------------

void TBackupFile::setBackupMode(TBackupMode mode) {
  backupMode_ = mode;
  // Choosing another mode later does not clear the flag again.
  if (mode == TBackupMode::bmIncremental) setArchiveFlag_ = true;
}

void TBackupFile::ReportError(std::int32_t code) {
  const std::string texto = TextoErroBackup(code);
  if (OnError) {
    OnError(*this, code, texto);
    return;
  }
  platform::showMessage(platform::cp1252ToQString(texto), platform::DialogType::Error, platform::Button::Ok);
}

void TBackupFile::falha(std::int32_t codigo) {
  // The latest code wins, so callers leave right after the call. Nothing is thrown.
  erro_ = codigo;
  continua_ = false;
}

void TBackupFile::progresso(const std::string& nome, std::int64_t feitos) {
  int percentual = 0;
  // 150 of 400 gives 37. The cap is needed because a source may grow after it was measured, and
  // because an archive's stored total is limited to what 4 bytes hold. An unknown total of 0 gives
  // 0.
  if (totalSize_ > 0 && feitos > 0) percentual = static_cast<int>(std::min<std::int64_t>(feitos * 100 / totalSize_, 100));
  if (OnProgress) OnProgress(*this, nome, percentual, continua_);
}

bool TBackupFile::pedeDisco(std::uint16_t numero) {
  if (OnNeedDisk) {
    OnNeedDisk(*this, numero, continua_);
  } else {
    const int resposta = platform::showMessage(
        QString::fromStdString(textoComNumero("Please insert disk %s and click OK to continue.", std::to_string(numero))),
        platform::DialogType::Information, platform::Button::Ok | platform::Button::Cancel);
    if (resposta != platform::Result::Ok) continua_ = false;
  }
  return continua_;
}

std::vector<TBackupFile::ItemLista> TBackupFile::AddFiles(const std::vector<std::string>& workList,
                                                           const fs::path& archive) {
  std::vector<ItemLista> lista;
  std::vector<fs::path> vistos;
  // Kept so that an archive written into a folder being saved does not pack itself.
  const fs::path arquivoReal = archive.empty() ? fs::path() : caminhoReal(archive);

  const std::function<void(const fs::path&, const std::string&, bool)> procura =
      [&](const fs::path& pasta, const std::string& mascara, bool recursiva) {
        std::error_code ec;
        std::vector<fs::directory_entry> entradas;
        for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) entradas.push_back(*it);
        // Folder listings come in no set order; sorting gives the same archive order for the same
        // files.
        std::sort(entradas.begin(), entradas.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const auto& entrada : entradas) {
          const std::string nome = platform::utf8ToCp1252(entrada.path().filename().string());
          if (!casaMascara(nome, mascara)) continue;
          std::error_code e;
          if (entrada.is_directory(e)) {
            // Linked folders are not entered: a link to a folder above would make the search go
            // round without end.
            if (recursiva && !entrada.is_symlink(e)) procura(entrada.path(), mascara, true);
            continue;
          }
          if (!entrada.is_regular_file(e)) continue;
          // Entries are compared by real path, so a file reached through two masks or through a
          // link is stored once.
          const fs::path real = caminhoReal(entrada.path());
          // Files carry no archive attribute here: every file counts as changed.
          if (real == arquivoReal || std::find(vistos.begin(), vistos.end(), real) != vistos.end()) continue;
          vistos.push_back(real);
          lista.push_back({real, nomeArmazenado(real)});
        }
      };

  for (std::string entrada : workList) {
    bool recursiva = false;
    const std::string chave = " /s";
    // The ending is recognised in either case: "c:\dados\*.db /S" becomes the mask "c:\dados\*.db"
    // with subfolders.
    if (entrada.size() >= chave.size() && minusculas(entrada.substr(entrada.size() - chave.size())) == chave) {
      recursiva = true;
      entrada.erase(entrada.size() - chave.size());
    }
    while (!entrada.empty() && std::isspace(static_cast<unsigned char>(entrada.back()))) entrada.pop_back();
    while (!entrada.empty() && std::isspace(static_cast<unsigned char>(entrada.front()))) entrada.erase(entrada.begin());
    if (entrada.empty()) continue;
    const fs::path caminho = platform::toLocalPath(entrada);
    // The last part of an entry is always taken as a mask, so a plain file name is simply a mask
    // that matches itself. An entry without a folder looks in the current one.
    const fs::path pasta = caminho.has_parent_path() ? platform::resolveNoCase(caminho.parent_path()) : fs::path(".");
    procura(pasta, platform::utf8ToCp1252(caminho.filename().string()), recursiva);
  }
  return lista;
}

// ---------------------------------------------------------------------------
// Backup

bool TBackupFile::Backup(const std::vector<std::string>& workList, const std::string& archiveName) {
  if (busy_) return false;
  erro_ = 0;
  erroSistema_ = 0;
  busy_ = true;
  fileCount_ = 0;
  processados_ = 0;
  totalSize_ = 0;
  const bool fluxo = archiveName == kStream;
  const auto lista = AddFiles(workList, fluxo ? fs::path() : platform::toLocalPath(archiveName));
  // Set before the first progress call, so a handler that stops the run there is heeded.
  continua_ = true;
  progresso("", 0);

  std::string listaIds;
  for (const auto& item : lista) {
    std::error_code ec;
    const auto tamanho = fs::file_size(item.real, ec);
    // A size that cannot be read adds nothing to the total, but the file stays in the list and
    // meets its own check below.
    if (ec) continue;
    totalSize_ += static_cast<std::int64_t>(tamanho);
    // One line per file, such as name, tab, packed date, "=", size. GetArchiveInfo hands these
    // lines back as they are.
    if (saveFileID_)
      listaIds += item.nome + "\t" + std::to_string(DataDosDoArquivo(item.real).value_or(0)) + "=" +
                  std::to_string(tamanho) + "\r\n";
  }
  // The list passes through WriteFileData like a file and counts as progress, so its bytes belong
  // to the total.
  if (saveFileID_) totalSize_ += static_cast<std::int64_t>(listaIds.size());
  entryCount_ = static_cast<std::int32_t>(lista.size());

  bool resultado = false;
  // The total in the header is a signed 4-byte number, so anything larger is written as
  // 2147483647, while totalSize_ keeps the full value for the progress of this run.
  Volumes volumes(archiveName, fluxo ? outStream_ : nullptr);
  if (fluxo && !outStream_) {
    falha(ErroBackup::EscritaArquivamento);
  } else if (!volumes.abre(1) || !volumes.escreveTexto(backupTitle_) ||
             !volumes.escreveInt(static_cast<std::int32_t>(std::min<std::int64_t>(totalSize_, INT32_MAX))) ||
             !volumes.escreveInt(entryCount_)) {
    falha(ErroBackup::EscritaArquivamento);
  }

  Compressor zlib(nivelZlib(compressionLevel_));
  if (saveFileID_ && continua_) {
    // The list goes first, from memory.
    nomeAtual_.clear();
    if (!volumes.escreveTexto(kListaArquivos) || !volumes.escreveInt(DataDosDeTempo(std::time(nullptr)))) {
      falha(ErroBackup::EscritaArquivamento);
    } else {
      Fonte fonte;
      fonte.abre(listaIds);
      // The loop body runs at least once, so even an empty list gets its data area. It runs again
      // when WriteFileData has come back from a full volume with data left.
      do WriteFileData(volumes, zlib, fonte, kListaArquivos);
      while (fonte.restam() && continua_);
    }
  }

  for (const auto& item : lista) {
    if (!continua_) break;
    std::error_code ec;
    // A file deleted since the list was made is left out without an error. The header is already
    // written by then, so its count may be higher than the entries that follow; Restore does not
    // rely on it.
    if (!fs::exists(item.real, ec)) continue;
    Fonte fonte;
    const auto data = DataDosDoArquivo(item.real);
    if (!fonte.abre(item.real) || !data) {
      falha(ErroBackup::LeituraArquivo);
      break;
    }
    nomeAtual_ = item.real.string();
    if (!volumes.escreveTexto(item.nome) || !volumes.escreveInt(*data)) {
      falha(ErroBackup::EscritaArquivamento);
      break;
    }
    do WriteFileData(volumes, zlib, fonte, nomeAtual_);
    while (fonte.restam() && continua_);
    // Counts only files written to their end, not one cut off by a stop.
    if (continua_) ++fileCount_;
  }

  if (continua_) {
    // The closing 0, the end of the last volume and the final names must succeed in this order;
    // the names come last so that they stand for finished files.
    if (volumes.escreveInt(0) && volumes.fecha() && volumes.confirma())
      resultado = true;
    else
      falha(ErroBackup::EscritaArquivamento);
  }
  if (!resultado) volumes.descarta();
  nomeAtual_.clear();
  if (OnProgress) OnProgress(*this, "", 100, continua_);
  // Cleared before the error is reported, so a handler that starts another run is not turned away
  // as busy.
  busy_ = false;
  // The system error is passed on only for a failed write to the archive; for other failures it
  // would not be the reason.
  erroSistema_ = erro_ == ErroBackup::EscritaArquivamento ? volumes.erro() : 0;
  if (erro_) ReportError(erro_);
  return resultado;
}

// Writes one data area: the magic, chunks with their length in front, and a closing 0. It returns
// when the source is used up or the volume is full. In the second case it has already opened the
// next volume, and the caller calls again for the rest.
void TBackupFile::WriteFileData(Volumes& volumes, Compressor& zlib, Fonte& fonte, const std::string& nome) {
  if (!volumes.escreve(kMagicAtual, 4)) return falha(ErroBackup::EscritaArquivamento);
  // A stream is one volume whatever its size.
  const bool semLimite = maxSize_ == 0 || volumes.emFluxo();
  // With a limit of 1,000,000 no chunk starts at 983,516 or later. A full chunk with its length
  // takes 16,388 bytes, and the closing 0 and the name of the next volume still fit behind it.
  while (fonte.restam() && continua_ && (semLimite || volumes.posicao() < maxSize_ - kMargemVolume)) {
    if (fonte.falhou) return falha(ErroBackup::LeituraArquivo);
    const int comprimido = zlib.comprime(fonte.dados.data(), fonte.tamanho);
    if (comprimido < 0) return falha(ErroBackup::Compressao);
    // The sign tells the reader how a chunk is stored: positive is compressed, negative raw. A
    // full raw chunk is marked -16384.
    const bool ok = comprimido > 0
                        ? volumes.escreveInt(comprimido) && volumes.escreve(zlib.saida.data(), static_cast<std::size_t>(comprimido))
                        : volumes.escreveInt(-static_cast<std::int32_t>(fonte.tamanho)) &&
                              volumes.escreve(fonte.dados.data(), fonte.tamanho);
    if (!ok) return falha(ErroBackup::EscritaArquivamento);
    processados_ += static_cast<std::int64_t>(fonte.tamanho);
    // The next chunk is loaded before the loop test, so after the loop restam tells whether the
    // volume ended before the source did.
    fonte.carrega();
    // Events handled here may call back into this object; busy_ then turns away a second Backup or
    // Restore.
    platform::pumpEvents();
    progresso(nome, processados_);
  }
  if (fonte.falhou) return falha(ErroBackup::LeituraArquivo);
  if (!volumes.escreveInt(0)) return falha(ErroBackup::EscritaArquivamento);
  if (!fonte.restam() || !continua_) return;

  // The volume is full: it ends with the name of the next one, which goes on
  // with the rest of this file.
  const int numero = volumes.numero() + 1;
  // The extension has room for three digits.
  if (numero > 999) return falha(ErroBackup::EscritaArquivamento);
  // "NEXT:DISK002" stands where the name of an entry would, but no date follows it. The volume is
  // closed before the next disk is asked for, because the user may take this one out.
  if (!volumes.escreveTexto(kProximoDisco + tresDigitos(numero)) || !volumes.fecha())
    return falha(ErroBackup::EscritaArquivamento);
  if (!pedeDisco(static_cast<std::uint16_t>(numero))) return;
  // The new volume has no header: the next call starts it with the magic, which is what Restore
  // expects after changing volumes.
  if (!volumes.abre(numero)) return falha(ErroBackup::EscritaArquivamento);
}

// ---------------------------------------------------------------------------
// Restore

namespace {

// Clears the busy flag however the run ends, exceptions included.
class Ocupado {
public:
  explicit Ocupado(bool& flag) : flag_(flag) { flag_ = true; }
  ~Ocupado() { flag_ = false; }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;

private:
  bool& flag_;
};

bool soDigitos(const std::string& texto) {
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// A missing archive or stream gives false without a report. A header that cannot be read throws
// BackupException, and so does an unknown data type in an entry that is being skipped. Other
// failures go through falha and are reported at the end, after the prepared files have been
// dropped.
bool TBackupFile::Restore(const std::string& archiveName, const std::string& targetFolder) {
  if (busy_) return false;
  std::error_code ec;
  const fs::path pasta = targetFolder.empty() ? fs::current_path(ec) : platform::toLocalPath(targetFolder);
  erro_ = 0;
  erroSistema_ = 0;
  fileCount_ = 0;
  continua_ = true;
  const bool fluxo = archiveName == kStream;
  Leitor leitor(fluxo ? inStream_ : nullptr);
  if (fluxo) {
    if (!inStream_) return false;
  } else {
    const fs::path caminho = platform::resolveNoCase(platform::toLocalPath(archiveName));
    if (!fs::is_regular_file(caminho, ec)) return false;
    if (!leitor.abre(caminho)) throw BackupException(TextoErroBackup(ErroBackup::LeituraArquivamento));
  }
  // Made only after the early returns, so a call refused as busy does not clear the flag of the
  // run in progress.
  Ocupado ocupado(busy_);

  std::int32_t tamanhoTitulo = 0, total = 0, quantidade = 0;
  std::string titulo;
  // The length is checked before the resize, so a damaged one cannot ask for gigabytes.
  bool cabecalho = leitor.leInt(tamanhoTitulo) && tamanhoTitulo >= 0 && tamanhoTitulo <= kNomeMaximo;
  if (cabecalho) {
    titulo.resize(static_cast<std::size_t>(tamanhoTitulo));
    cabecalho = leitor.le(titulo.data(), titulo.size()) && leitor.leInt(total) && leitor.leInt(quantidade) &&
                total >= 0 && quantidade >= 0;
  }
  if (!cabecalho) throw BackupException(TextoErroBackup(ErroBackup::LeituraArquivamento));
  totalSize_ = total;
  entryCount_ = quantidade;
  processados_ = 0;

  const fs::path pastaReal = caminhoReal(pasta);
  Restauracao restauracao;
  int volume = 1;
  // Ends the file being restored: a table must turn out to be an SQLite one.
  const auto fechaAtual = [&] {
    // Called when the next entry begins or the archive ends, not right after the data, because the
    // file may go on in the next volume.
    if (!restauracao.aberto()) return;
    const bool aceito = restauracao.formatoAceito();
    if (!restauracao.fecha()) falha(ErroBackup::LeituraArquivo);
    else if (!aceito) falha(ErroBackup::FormatoTabela);
  };

  while (continua_) {
    std::int32_t tamanhoNome = 0;
    // A complete archive ends with a name length of 0, so running out of bytes here means that it
    // was cut short.
    if (!leitor.leInt(tamanhoNome)) {
      falha(ErroBackup::LeituraArquivamento);
      break;
    }
    if (tamanhoNome == 0) break;
    if (tamanhoNome < 0 || tamanhoNome > kNomeMaximo) {
      falha(ErroBackup::TipoInvalido);
      break;
    }
    std::string nome(static_cast<std::size_t>(tamanhoNome), '\0');
    if (!leitor.le(nome.data(), nome.size())) {
      falha(ErroBackup::LeituraArquivamento);
      break;
    }

    if (comecaCom(nome, kProximoDisco)) {
      // Only the next volume, and only in a file: a damaged archive must not
      // send the reader round in circles.
      const std::string digitos = nome.substr(kProximoDisco.size());
      // 12 is the nine characters of the mark and three digits. stoi comes last, when only digits
      // can reach it.
      if (fluxo || nome.size() != 12 || !soDigitos(digitos) || std::stoi(digitos) != volume + 1) {
        falha(ErroBackup::TipoInvalido);
        break;
      }
      const int numero = volume + 1;
      leitor.fecha();
      bool achou = false;
      fs::path proximo;
      // Asks again until the volume is there or the user gives up. Giving up leaves continua_
      // false and no error code, so Restore returns false without a report.
      while (pedeDisco(static_cast<std::uint16_t>(numero))) {
        proximo = platform::resolveNoCase(platform::toLocalPath(nomeVolume(archiveName, numero)));
        if (fs::is_regular_file(proximo, ec)) {
          achou = true;
          break;
        }
      }
      if (!achou) break;
      if (!leitor.abre(proximo)) {
        falha(ErroBackup::LeituraArquivamento);
        break;
      }
      volume = numero;
      // Goes on with the file that was open when the volume ended. With none open the entry was
      // being skipped, and so is its remainder.
      ReadFileData(leitor, restauracao.aberto() ? &restauracao : nullptr);
      continue;
    }

    std::int32_t data = 0;
    if (!leitor.leInt(data)) {
      falha(ErroBackup::LeituraArquivamento);
      break;
    }
    fechaAtual();
    if (!continua_) break;
    // The list serves GetArchiveInfo alone; a restore passes over it.
    if (nome == kListaArquivos) {
      ReadFileData(leitor, nullptr);
      continue;
    }
    const auto destino = destinoSeguro(pasta, nome, restoreFullPath_);
    if (!destino) {
      falha(ErroBackup::TipoInvalido);
      break;
    }

    std::optional<std::int32_t> dataExistente = restauracao.dataPreparada(*destino);
    // A file whose date cannot be read counts as dated 0, older than any packed date.
    if (!dataExistente && fs::exists(*destino, ec)) dataExistente = DataDosDoArquivo(*destino).value_or(0);
    const bool existe = dataExistente.has_value();
    // Compared as unsigned, because packed dates from 2044 on are negative as signed numbers and
    // would seem older than all others.
    const bool maisVelho = existe && static_cast<std::uint32_t>(*dataExistente) < static_cast<std::uint32_t>(data);
    bool doRestore = true;
    switch (restoreMode_) {
    case TRestoreMode::rmAll: doRestore = true; break;
    case TRestoreMode::rmNoOverwrite: doRestore = !existe; break;
    case TRestoreMode::rmNewer: doRestore = !existe || maisVelho; break;
    case TRestoreMode::rmExisting: doRestore = existe; break;
    case TRestoreMode::rmExistingNewer: doRestore = maisVelho; break;
    }
    std::string alvo = destino->string();
    if (OnRestoreFile) OnRestoreFile(*this, alvo, data, doRestore);
    const fs::path final = alvo == destino->string() ? *destino : platform::toLocalPath(alvo);

    if (doRestore) {
      // A stored name may not reach out of the folder through a link either.
      if (final == *destino && !dentroDe(caminhoReal(final.parent_path()), pastaReal)) {
        falha(ErroBackup::TipoInvalido);
        break;
      }
      // A file that cannot get its folder is a failure of the whole run,
      // never a file quietly left out.
      if (!restauracao.criaPasta(final.parent_path())) {
        falha(ErroBackup::CriacaoPasta);
        break;
      }
    }
    if (doRestore) {
      // A folder of that name cannot be replaced at the end: refuse it now.
      if (fs::is_directory(final, ec) || !restauracao.abre(final, data, ehTabela(nome))) {
        falha(ErroBackup::LeituraArquivo);
        break;
      }
      ++fileCount_;
      nomeAtual_ = final.string();
      ReadFileData(leitor, &restauracao);
    } else {
      // The data must still be walked through, as only its end shows where the next entry begins.
      ReadFileData(leitor, nullptr);
    }
  }
  if (continua_) fechaAtual();
  leitor.fecha();
  nomeAtual_.clear();

  bool resultado = erro_ == 0 && continua_;
  // The final names are given only after the whole archive has been read without error, so a
  // damaged last entry leaves the targets as they were.
  if (resultado && !restauracao.confirma()) {
    falha(ErroBackup::LeituraArquivo);
    resultado = false;
  }
  if (!resultado) restauracao.descarta();
  if (OnProgress) OnProgress(*this, "", 100, continua_);
  if (erro_) ReportError(erro_);
  return resultado;
}

bool TBackupFile::escreveDestino(Destino& destino, const unsigned char* dados, std::size_t tamanho) {
  if (!destino.escreve(dados, tamanho)) {
    falha(ErroBackup::LeituraArquivo);
    return false;
  }
  // Asked after each write, so a table in another format stops the run at its first bytes and not
  // after all of it has been unpacked.
  if (destino.formatoRecusado()) {
    falha(ErroBackup::FormatoTabela);
    return false;
  }
  // Counts expanded bytes, the unit of the total in the header. Skipped entries do not move it.
  processados_ += static_cast<std::int64_t>(tamanho);
  return true;
}

void TBackupFile::ReadFileData(Leitor& leitor, Destino* destino) {
  char magic[4];
  if (!leitor.le(magic, 4)) return falha(ErroBackup::LeituraArquivamento);
  // The four bytes need not end in a NUL, so strnlen bounds the length; "EC2" with its NUL becomes
  // three characters.
  const std::string tipo(magic, strnlen(magic, 4));
  if (tipo == "ECS") return ReadLegacyData(leitor, destino);
  if (tipo != "EC2") {
    if (!destino) throw BackupException(TextoErroBackup(ErroBackup::TipoInvalido));
    return falha(ErroBackup::LeituraArquivo);
  }

  // Its destructor frees the zlib state on each of the many returns below.
  struct Inflate {
    z_stream z{};
    bool pronto = false;
    Inflate() { pronto = inflateInit(&z) == Z_OK; }
    ~Inflate() {
      if (pronto) inflateEnd(&z);
    }
  } zlib;
  std::array<unsigned char, kChunk> entrada{};
  std::array<unsigned char, kChunk> saida{};
  while (continua_) {
    std::int32_t n = 0;
    if (!leitor.leInt(n)) return falha(ErroBackup::LeituraArquivamento);
    if (n == 0) break;
    // Bounds both signs before the negation, which would overflow for the lowest number, and keeps
    // the chunk within the buffers.
    if (n < -static_cast<std::int32_t>(kChunk) || n > static_cast<std::int32_t>(kChunk))
      return falha(ErroBackup::TipoInvalido);
    const auto tamanho = static_cast<std::size_t>(n < 0 ? -n : n);
    // A skipped chunk is passed over without being expanded, so damage inside it goes unnoticed.
    if (!destino) {
      if (!leitor.pula(tamanho)) return falha(ErroBackup::LeituraArquivamento);
    } else {
      if (!leitor.le(entrada.data(), tamanho)) return falha(ErroBackup::LeituraArquivamento);
      if (n > 0) {
        // One whole zlib stream that ends exactly with the chunk.
        if (!zlib.pronto || inflateReset(&zlib.z) != Z_OK) return falha(ErroBackup::Compressao);
        // A chunk was at most 16,384 bytes before compression, so one that expands past the buffer
        // does not reach the end of its stream and is refused.
        zlib.z.next_in = entrada.data();
        zlib.z.avail_in = static_cast<uInt>(tamanho);
        zlib.z.next_out = saida.data();
        zlib.z.avail_out = static_cast<uInt>(saida.size());
        // Z_FINISH: the whole chunk fits the buffer, so zlib keeps no window copy.
        if (inflate(&zlib.z, Z_FINISH) != Z_STREAM_END || zlib.z.avail_in != 0)
          return falha(ErroBackup::Compressao);
        if (!escreveDestino(*destino, saida.data(), saida.size() - zlib.z.avail_out)) return;
      } else if (!escreveDestino(*destino, entrada.data(), tamanho)) {
        return;
      }
    }
    platform::pumpEvents();
    if (destino) progresso(nomeAtual_, processados_);
  }
}

void TBackupFile::ReadLegacyData(Leitor& leitor, Destino* destino) {
  std::int32_t area = 0;
  if (!leitor.leInt(area)) return falha(ErroBackup::LeituraArquivamento);
  if (area < 0) return falha(ErroBackup::TipoInvalido);
  std::vector<unsigned char> bloco(kLZRW1KHBlocoMaximo), expandido(kLZRW1KHBlocoMaximo);
  // The area counts each block with its 4-byte length: blocks of 500 and 300 bytes need an area of
  // 808. Since no block may pass what is left, the count ends at exactly 0.
  std::int64_t resta = area;
  while (resta > 0 && continua_) {
    std::int32_t tamanho = 0;
    if (!leitor.leInt(tamanho)) return falha(ErroBackup::LeituraArquivamento);
    if (tamanho <= 0 || static_cast<std::size_t>(tamanho) > kLZRW1KHBlocoMaximo ||
        static_cast<std::int64_t>(tamanho) + 4 > resta)
      return falha(ErroBackup::TipoInvalido);
    const auto n = static_cast<std::size_t>(tamanho);
    if (!destino) {
      if (!leitor.pula(n)) return falha(ErroBackup::LeituraArquivamento);
    } else {
      if (!leitor.le(bloco.data(), n)) return falha(ErroBackup::LeituraArquivamento);
      // Both buffers have the largest block size, so a block that would expand past it is refused
      // as damaged.
      const auto produzidos = DecompressBlock(bloco.data(), n, expandido.data(), expandido.size());
      if (!produzidos) return falha(ErroBackup::Compressao);
      if (!escreveDestino(*destino, expandido.data(), *produzidos)) return;
    }
    resta -= static_cast<std::int64_t>(tamanho) + 4;
    platform::pumpEvents();
    if (destino) progresso(nomeAtual_, processados_);
  }
}

// ---------------------------------------------------------------------------
// Archive information

void TBackupFile::GetArchiveInfo(const std::string& archiveName, std::vector<std::string>* list,
                                 std::string& title) {
  // Cleared first, so a missing archive or stream leaves empty results and no error.
  title.clear();
  totalSize_ = 0;
  entryCount_ = 0;
  fileCount_ = 0;
  if (list) list->clear();
  const bool fluxo = archiveName == kStream;
  Leitor leitor(fluxo ? inStream_ : nullptr);
  if (fluxo) {
    if (!inStream_) return;
  } else {
    std::error_code ec;
    const fs::path caminho = platform::resolveNoCase(platform::toLocalPath(archiveName));
    if (!fs::exists(caminho, ec)) return;
    if (fs::is_directory(caminho, ec) || !leitor.abre(caminho)) {
      erro_ = ErroBackup::LeituraArquivamento;
      ReportError(erro_);
      return;
    }
  }

  std::int32_t tamanhoTitulo = 0, total = 0, quantidade = 0, tamanhoNome = 0;
  std::string titulo;
  bool ok = leitor.leInt(tamanhoTitulo) && tamanhoTitulo >= 0 && tamanhoTitulo <= kNomeMaximo;
  if (ok) {
    titulo.resize(static_cast<std::size_t>(tamanhoTitulo));
    ok = leitor.le(titulo.data(), titulo.size()) && leitor.leInt(total) && leitor.leInt(quantidade) &&
         total >= 0 && quantidade >= 0 && leitor.leInt(tamanhoNome) && tamanhoNome <= kNomeMaximo;
  }
  // Looks only at the first entry, where Backup puts the file list. If something else stands
  // there, the header still counts and the list stays empty.
  if (ok && tamanhoNome > 0 && list) {
    std::string nome(static_cast<std::size_t>(tamanhoNome), '\0');
    std::int32_t data = 0;
    ok = leitor.le(nome.data(), nome.size());
    if (ok && nome == kListaArquivos) {
      Memoria memoria;
      // ReadFileData tells of failure through erro_ alone, so it is set to 0 for the call. An
      // earlier code is put back if the call succeeds.
      const std::int32_t erroAnterior = erro_;
      erro_ = 0;
      continua_ = true;
      try {
        ok = leitor.leInt(data);
        if (ok) ReadFileData(leitor, &memoria);
      } catch (const BackupException&) {
        ok = false;
      }
      ok = ok && erro_ == 0;
      if (erro_ == 0) erro_ = erroAnterior;
      if (ok) {
        std::size_t inicio = 0;
        while (inicio < memoria.texto.size()) {
          // The last line may lack its line break; then it runs to the end of the text, and inicio
          // passes the end and stops the loop.
          auto fim = memoria.texto.find('\n', inicio);
          if (fim == std::string::npos) fim = memoria.texto.size();
          std::string linha = memoria.texto.substr(inicio, fim - inicio);
          if (!linha.empty() && linha.back() == '\r') linha.pop_back();
          list->push_back(std::move(linha));
          inicio = fim + 1;
        }
      }
    }
  }
  if (!ok) {
    if (list) list->clear();
    // Whatever went wrong above, the caller learns only that the archive is not of a valid type.
    erro_ = ErroBackup::TipoInvalido;
    ReportError(erro_);
    return;
  }
  // Set only when everything asked for was read, so a failure leaves no partial result behind.
  title = titulo;
  totalSize_ = total;
  entryCount_ = quantidade;
}

} // namespace gdlumo
