/*
 * Packs the files of estado().listaArquivos into a container of one or more volumes, and unpacks
 * such a container into the work folder. The compression library pulls and pushes blocks through
 * static callbacks; they cannot return an error, so failures travel through the shared estado()
 * flags and corrompido_, which the callers look at after each run. Headers are first written as
 * placeholders and rewritten once sizes, checksums and the continuation are known. On reading, the
 * entries of a volume are examined as a whole before data is taken from it, and unpacked files are
 * committed only after the last volume. Packing takes its total from estado().tamanhoTotal, so
 * somaTamanhos has to run before compactaArquivos.
 */
#include "vesknet10/Arquivador.h"
#include "vesknet10/LeiauteCabecalho.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "vesknet10/Confianca.h"
#include "vesknet10/Crc32.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Utilitarios.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vesknet {
namespace fs = std::filesystem;
namespace Button = platform::Button;
namespace Result = platform::Result;

namespace {

constexpr std::size_t kRegistro = registroCabecalho::Tamanho;
const char* const kDeclar = "DECLAR.TXT";
const char* const kRecibo = "RECIBO.INI";

// Puts the file position back before returning, so it may be called on a stream in use. A size
// that cannot be told comes back as 0, the same answer as for an empty file.
std::uint64_t tamanhoDoArquivo(std::FILE* f) {
  auto atual = ftello(f);
  fseeko(f, 0, SEEK_END);
  auto fim = ftello(f);
  fseeko(f, atual, SEEK_SET);
  return fim < 0 ? 0 : static_cast<std::uint64_t>(fim);
}

// Years come in two ranges, plain and with 10000 added: 2010 and 12010 both pass, 2003 and 12011
// do not.
bool anoComCabecalho(std::int32_t ano) { return (ano >= 2004 && ano <= 2010) || (ano >= 12004 && ano <= 12010); }

} // namespace

Arquivador::Arquivador(Tipo tipo, Forma forma) : tipo_(tipo), cabVol_(forma), entrada_(forma), work_(newWorkArea()) {}

Arquivador::~Arquivador() {
  // trabalho_ has two owners. While packing it is a source opened here with fopen, and a failed
  // run may leave it open; while unpacking it is only the stream of saidaAtual_, which closes it
  // itself. Closing it in both cases would close the same stream twice.
  if (trabalho_ && !saidaAtual_) std::fclose(trabalho_);
  trabalho_ = nullptr;
  saidaAtual_.reset();
  saidas_.clear();
  midia_.reset();
  deleteWorkArea(work_);
  estado().listaArquivos.clear();
}

// The volume header and the entry record must change form together: their sizes decide where each
// read and write of the container falls.
void Arquivador::defineFormas(Forma forma) {
  cabVol_.defineForma(forma);
  entrada_.defineForma(forma);
}

// Leaves caminho as it came for a backup, or when no volume naming has been set, so the caller
// must pass in a usable path.
void Arquivador::nomeDoVolume(int volume, std::string& caminho) const {
  if (ehDeclaracao() && nomeVolume_) caminho = nomeVolume_->nome(volume);
}

// A declaration container knows just two names: whatever is not the receipt is stored as
// DECLAR.TXT, whatever the source is called. A backup keeps the file's own name, without folder
// and in upper case.
std::string Arquivador::nomeArmazenado(const std::string& caminho) const {
  std::string nome = platform::cp1252UpperText(nomeDoArquivo(caminho));
  if (ehDeclaracao()) return nome == kRecibo ? nome : std::string(kDeclar);
  return nome;
}

// The sum becomes the total in each volume header, which the unpacking side compares with the
// entry sizes. One file that cannot be measured fails the whole sum, and tamanhoTotal then holds
// only a partial value.
bool Arquivador::somaTamanhos() {
  estado().tamanhoTotal = 0;
  for (const auto& c : estado().listaArquivos) {
    std::error_code ec;
    auto n = fs::file_size(caminhoLocal(c), ec);
    if (ec) {
      caixaErro(texto("Arquivo selecionado para compressão não encontrado."));
      return false;
    }
    estado().tamanhoTotal += n;
  }
  return true;
}

// ---- packing ---------------------------------------------------------------

bool Arquivador::abreProximoVolumeGravacao() {
  // What is written below reserves the places of the declaration record and the volume header.
  // fechaVolumeGravacao writes over both at the same offsets, so their sizes must not change in
  // between.
  if (!midia_->criaProximoVolume(volume_)) return false;
  if (ehDeclaracao() && !midia_->grava(cab_->registro().data(), cab_->tamanho())) return false;
  cabVol_.defineVolume(static_cast<std::uint16_t>(volume_));
  cabVol_.defineMaisVolumes(false);
  if (!midia_->grava(cabVol_.bytes(), cabVol_.tamanho())) return false;
  inicioTrecho_ = midia_->posicao();
  return true;
}

// Whether another volume follows is known only now, so the headers at the front are written again
// here. When the run was interrupted, the medium is closed without that and volume_ stays as it
// was; otherwise volume_ moves on, so after a single volume it stands at 2.
bool Arquivador::fechaVolumeGravacao(bool mais) {
  if (interrompido() || !midia_->aberto()) {
    midia_->fecha();
    return false;
  }
  bool ok = true;
  if (ehDeclaracao()) {
    // The indicator is '0' for a sole volume, '1' for the first of several and '2' for each later
    // one. With three volumes the records read '1', '2', '2'.
    cab_->defineIndicadorVolume(volume_ == 1 ? (mais ? '1' : '0') : '2');
    ok = midia_->posiciona(0) && midia_->grava(cab_->registro().data(), cab_->tamanho());
  }
  cabVol_.defineMaisVolumes(mais);
  ok = ok && midia_->posiciona(offsetCabecalhoVolume()) && midia_->grava(cabVol_.bytes(), cabVol_.tamanho());
  ++volume_;
  cabVol_.defineVolume(static_cast<std::uint16_t>(volume_));
  return midia_->fecha() && ok;
}

// Writes the entry with an end of 0 and an unfinished checksum, and remembers its place in
// inicioTrecho_. finalizaTrecho comes back to that place, so nothing else may change inicioTrecho_
// while the piece is being written.
bool Arquivador::gravaRegistroEntrada(const std::string& nome, std::uint64_t tamanho) {
  entrada_.defineNome(nome);
  entrada_.defineContinuado(false);
  entrada_.bytes()[34] = 0;
  entrada_.defineTamanhoOriginal(tamanho);
  entrada_.defineCrc(crc_);
  entrada_.defineFimTrecho(0);
  inicioTrecho_ = midia_->posicao();
  return midia_->grava(entrada_.bytes(), entrada_.tamanho());
}

// Completes the entry record of the current piece: the end is the absolute position in this
// volume, taken before seeking back to the record. The medium is left at its end, where the next
// entry starts.
bool Arquivador::finalizaTrecho(bool continuado) {
  if (!midia_->aberto()) return false;
  entrada_.defineContinuado(continuado);
  entrada_.defineFimTrecho(static_cast<std::int64_t>(midia_->posicao()));
  if (!midia_->posiciona(inicioTrecho_)) return false;
  if (!continuado) {
    // Only the last piece of a file carries the finished, inverted checksum. A piece that goes on
    // in the next volume stores the running value, which the reader never compares.
    entrada_.defineCrc(~crc_);
    if (entrada_.nome() == kDeclar) estado().ultimoCRCDeclaracao = ~crc_;
  } else {
    entrada_.defineCrc(crc_);
  }
  const bool ok = midia_->grava(entrada_.bytes(), entrada_.tamanho()) && midia_->posicionaFim();
  inicioTrecho_ = midia_->posicao();
  return ok;
}

bool Arquivador::compactaArquivos() {
  estado().bytesProcessados = 0;
  if (estado().listaArquivos.empty()) return true;
  cabVol_.inicializa(0);
  cabVol_.defineTotal(estado().tamanhoTotal);
  volume_ = 1;
  if (!abreProximoVolumeGravacao()) return false;
  for (const auto& caminho : estado().listaArquivos) {
    trabalho_ = std::fopen(caminhoLocal(caminho).c_str(), "rb");
    if (!trabalho_) {
      fechaVolumeGravacao(false);
      return false;
    }
    nomeFonte_ = platform::cp1252UpperText(nomeDoArquivo(caminho));
    posTrabalho_ = 0;
    const std::uint64_t tamanho = tamanhoDoArquivo(trabalho_);
    // The checksum starts afresh for each file, not for each piece: a file split over volumes has
    // one checksum over all its data.
    crc_ = 0xFFFFFFFFu;
    const std::string nome = nomeArmazenado(caminho);
    if (!gravaRegistroEntrada(nome, tamanho)) {
      fechaVolumeGravacao(false);
      return false;
    }
    // Only a declaration whose record comes from the caller needs it put before the text, once. An
    // otherwise empty text must still go through implode then, or the record would be lost.
    cabecalhoPendente_ = tipo_ == Tipo::CabecalhoExterno && nome == kDeclar && volume_ == 1;
    if (tamanho > 0 || cabecalhoPendente_) {
      unsigned r = implode(leCompactacao, gravaCompactacao, *work_, this, kBinaryLiterals, 4096);
      // A callback that gives up merely supplies no more data, which the library may take for a
      // normal end and answer with 0. The flags therefore have to be looked at along with r.
      if (r != 0 || interrompido()) {
        std::fclose(trabalho_);
        trabalho_ = nullptr;
        finalizaTrecho(false);
        fechaVolumeGravacao(false);
        return false;
      }
    }
    std::fclose(trabalho_);
    trabalho_ = nullptr;
    if (!finalizaTrecho(false)) {
      fechaVolumeGravacao(false);
      return false;
    }
  }
  if (estado().flagCancelamento) return true;
  return fechaVolumeGravacao(false);
}

// Feeds implode with the next block; 0 ends the data. The caller's record, when pending, takes the
// first 376 bytes of the buffer and counts in neither the checksum, posTrabalho_ nor the progress.
unsigned Arquivador::leCompactacao(char* buf, unsigned* size, void* param) {
  auto* a = static_cast<Arquivador*>(param);
  platform::pumpEvents();
  if (interrompido() || !a->trabalho_) return 0;
  unsigned quer = *size;
  unsigned prefixo = 0;
  if (a->cabecalhoPendente_ && quer >= kRegistro) {
    // The caller's record goes first; the state bytes stay out of the text.
    a->cabecalhoPendente_ = false;
    std::string reg = a->cab_->registro();
    reg.resize(kRegistro, ' ');
    reg[registroCabecalho::Estado] = ' ';
    reg[registroCabecalho::Estado + 1] = '\0';
    std::memcpy(buf, reg.data(), kRegistro);
    prefixo = kRegistro;
  }
  char* dados = buf + prefixo;
  const unsigned n = static_cast<unsigned>(std::fread(dados, 1, quer - prefixo, a->trabalho_));
  a->posTrabalho_ += n;
  // posTrabalho_ is still within one buffer only on the first read, where the record lies at the
  // front of the text. Its two state bytes are blanked in the buffer; the source file is not
  // touched.
  if (a->tipo_ == Tipo::Declaracao && a->nomeFonte_ == kDeclar && a->posTrabalho_ <= quer && n > registroCabecalho::Estado + 1) {
    dados[registroCabecalho::Estado] = ' ';
    dados[registroCabecalho::Estado + 1] = '\0';
  }
  // Here the record is part of the source file itself, so it is stepped over to keep it out of the
  // checksum: of a first read of 1000 bytes, 624 count. The min keeps a shorter read from running
  // below zero. gravaDescompactacao has to skip the same bytes.
  const unsigned pula = a->tipo_ == Tipo::Declaracao && a->entrada_.nome() == kDeclar && a->volume_ == 1 &&
                                a->posTrabalho_ <= registroCabecalho::PrimeiroBloco && n > 0
                            ? std::min<unsigned>(n, kRegistro)
                            : 0;
  a->crc_ = crc32Update(a->crc_, dados + pula, n - pula);
  estado().bytesProcessados += n;
  progressoCompactacao();
  return n + prefixo;
}

// Writes one packed block, whole: a block that does not fit in what is left of a diskette goes
// entirely to the next volume. On any other medium the lack of room ends the run.
void Arquivador::gravaCompactacao(char* buf, unsigned* size, void* param) {
  auto* a = static_cast<Arquivador*>(param);
  platform::pumpEvents();
  if (interrompido()) return;
  const unsigned n = *size;
  if (a->orcamento_ < n && a->midia_->ehDisquete()) {
    // The piece goes on under a new entry in the next volume.
    const std::string nome = a->entrada_.nome();
    const std::uint64_t tamanho = a->entrada_.tamanhoOriginal();
    if (!a->finalizaTrecho(true) || !a->fechaVolumeGravacao(true)) return;
    if (!a->abreProximoVolumeGravacao()) {
      if (!estado().flagCancelamento && !estado().flagErro) caixaErro(texto("Houve um erro na criação do arquivo"));
      estado().flagErro = 1;
      return;
    }
    if (!a->gravaRegistroEntrada(nome, tamanho)) return;  // the running CRC goes on
  }
  if (a->orcamento_ < n) {
    caixaErro(texto("Disco cheio."));
    estado().flagErro = 1;
    return;
  }
  if (a->midia_->grava(buf, n)) a->orcamento_ -= n;
}

// ---- unpacking -------------------------------------------------------------

bool Arquivador::reconheceFormato() {
  char buf[kRegistro];
  midia_->posiciona(0);
  if (midia_->le(buf, kRegistro) < kRegistro) return false;
  std::string_view inicio(buf, kRegistro);
  registroLido_.assign(inicio);
  if ((static_cast<unsigned char>(buf[0]) == 6 && inicio.substr(1, 6) == "WQHCMP") || inicio.starts_with("VESK98") ||
      inicio.starts_with("VESK99") || inicio.starts_with("VESK2000")) {
    legado_ = true;
    return true;
  }
  auto tipo = CabecalhoDeclaracao::tipoDaTag(inicio);
  if (!tipo || *tipo == CabecalhoDeclaracao::Tipo::V9x || *tipo == CabecalhoDeclaracao::Tipo::V2000) return false;
  cab_ = std::make_unique<CabecalhoDeclaracao>(*tipo, inicio);
  defineFormas(cab_->forma());
  defineNomeVolume(midia_->caminho());
  return true;
}

// A short read and a wrong magic fail alike. On success the medium stands just past the volume
// header, which is where examinaVolume begins its walk.
bool Arquivador::leCabecalhoVolume() {
  if (!midia_->posiciona(offsetCabecalhoVolume())) return false;
  return midia_->le(cabVol_.bytes(), cabVol_.tamanho()) == cabVol_.tamanho() && cabVol_.magicaValida();
}

// Opens the volume numbered volume_ and examines it, asking for it as long as another one turns
// up. On true the medium is open at the first entry, except for an older format in volume 1: then
// only legado_ is set and no volume header has been read.
bool Arquivador::abreVolumeLeitura() {
  const char letra = caminhoArquivo_.empty() ? 'A' : caminhoArquivo_[0];
  if (!ehDeclaracao()) {
    bool pedir = estado().modoDisquete && volume_ > 1;
    for (;;) {
      if (pedir &&
          caixaInformacao(textoNumeroLetra("Por favor, insira o volume número %d na unidade %c:.", volume_, letra),
                          Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        return false;
      }
      // From the second turn on, the diskette is asked for even for volume 1, since the one just
      // read was not the right one.
      pedir = estado().modoDisquete;
      midia_->fecha();
      midia_->defineCaminho(caminhoArquivo_);
      // A diskette medium asks for the disk itself; Cancel there ends the run.
      // Backups keep one name for every volume, so no rename happens here.
      if (!midia_->abreLeitura(volume_)) return false;
      if (!leCabecalhoVolume()) {
        danificado();
        midia_->fecha();
        return false;
      }
      if (cabVol_.volume() == volume_) {
        estado().tamanhoTotal = cabVol_.total();
        if (examinaVolume()) return true;
        midia_->fecha();
        return false;
      }
      midia_->fecha();
      if (!estado().modoDisquete) {
        // On a disk there is nothing to swap: the file is told for what it is.
        if (volume_ == 1)
          caixaErro(textoNumero("O arquivo %s é o volume número %d de uma cópia de segurança gravada em mais de um "
                                "volume: escolha o arquivo do volume número 1.",
                                cabVol_.volume())
                        .replace("%s", platform::cp1252ToQString(midia_->caminho())));
        else
          danificado(textoNumero("não é o volume número %d desta cópia de segurança", volume_));
        estado().flagErro = 1;
        return false;
      }
      const int r = caixaErro(
          textoNumero("O volume está fora de seqüência. Por favor, insira o volume número %d na unidade.", volume_),
          Button::Ok | Button::Cancel);
      if (r == Result::Cancel) {
        estado().flagCancelamento = 1;
        return false;
      }
    }
  }
  bool pediu = false;
  for (;;) {
    if (!midia_->abreLeitura(volume_)) {
      estado().flagCancelamento = 1;
      return false;
    }
    if (!reconheceFormato()) {
      danificado();
      midia_->fecha();
      return false;
    }
    if (legado_) {
      if (volume_ == 1) return true;
      // Only a first volume hands the run to the older reader; a later one
      // must be of the kind being read.
      midia_->fecha();
      corrompido();
      return false;
    }
    if (!leCabecalhoVolume()) {
      danificado();
      midia_->fecha();
      return false;
    }
    if (cabVol_.volume() == volume_) {
      estado().tamanhoTotal = cabVol_.total();
      if (volume_ == 1 && !registroProprioConfere()) {
        danificado(texto("seu registro de cabeçalho não confere com ele (o arquivo foi alterado ou renomeado)"));
        midia_->fecha();
        return false;
      }
      if (examinaVolume()) return true;
      midia_->fecha();
      return false;
    }
    midia_->fecha();
    if (!estado().modoDisquete) {
      // On a disk nothing is swapped: a file that is not the volume asked
      // for is told as such, never asked for again and again.
      if (volume_ == 1) {
        caixaErro(textoNumero("O arquivo %s é o volume número %d de uma declaração gravada em mais de um volume: "
                              "escolha o arquivo do volume número 1.",
                              cabVol_.volume())
                      .replace("%s", platform::cp1252ToQString(midia_->caminho())));
        estado().flagErro = 1;
        return false;
      }
      // A later volume missing from a disk is asked for once, with the path where it is expected.
      // If the file found after that is still another volume, it is refused.
      if (pediu) {
        danificado(textoNumero("não é o volume número %d desta declaração", volume_));
        return false;
      }
    }
    pediu = true;
    std::string caminho = midia_->caminho();
    nomeDoVolume(volume_, caminho);
    midia_->defineCaminho(caminho);
    const QString pergunta =
        estado().modoDisquete
            ? textoNumeroLetra("Por favor, insira o volume número %d na unidade %c:.", volume_, letra)
            : textoNumeroCaminho("Por favor, copie o volume número %d para o caminho %s.", volume_, pastaDoCaminho(caminho));
    if (caixaInformacao(pergunta, Button::Ok | Button::Cancel) == Result::Cancel) {
      estado().flagCancelamento = 1;
      return false;
    }
  }
}

// The record holds a checksum over the file's own name in upper case followed by the record up to
// that field, so renaming the file makes it fail as surely as changing the record. Records of
// another size carry no such check here and pass.
bool Arquivador::registroProprioConfere() const {
  if (!cab_ || cab_->tamanho() != kRegistro || registroLido_.size() < kRegistro) return true;
  const std::string_view campo = std::string_view(registroLido_).substr(registroCabecalho::CrcCabecalho,
                                                                          registroCabecalho::TamanhoCrc);
  if (campo.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const std::string nome = platform::cp1252UpperText(nomeDoArquivo(midia_->caminho()));
  return numeroDezDigitos(crc32Of(nome + registroLido_.substr(0, registroCabecalho::CrcCabecalho))) == campo;
}

// Tells the user why the file is refused and sets corrompido_, which keeps corrompido from showing
// a second box for the same file. flagErro is not set here.
void Arquivador::danificado(const QString& motivo) {
  corrompido_ = true;
  recusaDanificado(midia_ ? midia_->caminho() : caminhoArquivo_, motivo);
}

// Walks the chain of entries without unpacking anything, each entry's end giving the start of the
// next. Names, sum and pending continuation live in members because they run across volumes;
// volume 1 resets them. On success the medium is back at the first entry, ready for
// leRegistroEntrada.
bool Arquivador::examinaVolume() {
  const QString termina = texto("ele termina antes do fim de seus dados");
  const QString tamanhos = texto("os tamanhos que ele registra não cabem nele");
  if (volume_ == 1) {
    nomesVistos_.clear();
    continua_.clear();
    somaTamanhos_ = 0;
    totalVolume1_ = cabVol_.total();
  }
  if (cabVol_.total() != totalVolume1_) {
    danificado(tamanhos);
    return false;
  }
  const std::uint64_t inicio = midia_->posicao();
  const std::uint64_t tamanho = midia_->tamanho();
  RegistroEntrada e(entrada_.forma());
  std::uint64_t pos = inicio;
  // Takes the name of the file left unfinished by the previous volume and clears the member, which
  // from here on tells of a file unfinished in this one.
  std::string continuada = std::exchange(continua_, std::string());
  bool primeira = true;
  // A single byte left after the last entry is tolerated, as in volumeEsgotado. The min keeps the
  // unsigned subtraction from wrapping when pos lies past the end.
  while (tamanho - std::min(tamanho, pos) > 1) {
    if (!continua_.empty()) {
      // Data going on in the next volume end this one.
      danificado(tamanhos);
      return false;
    }
    if (tamanho - pos < e.tamanho() || !midia_->posiciona(pos) || midia_->le(e.bytes(), e.tamanho()) != e.tamanho()) {
      danificado(termina);
      return false;
    }
    if (const QString motivo = motivoDoNome(e); !motivo.isEmpty()) {
      danificado(motivo);
      return false;
    }
    const std::string nome = e.nome();
    const std::int64_t fim = e.fimTrecho();
    // The end must lie at or past the entry's own record. This also makes the walk move forward at
    // each turn, so it cannot loop, and keeps the subtraction for dados from wrapping.
    if (fim < 0 || static_cast<std::uint64_t>(fim) < pos + e.tamanho()) {
      danificado(tamanhos);
      return false;
    }
    if (static_cast<std::uint64_t>(fim) > tamanho) {
      danificado(termina);
      return false;
    }
    const std::uint64_t dados = static_cast<std::uint64_t>(fim) - pos - e.tamanho();
    // The first entry of a volume that follows an unfinished file must be that same file. Its name
    // and size were counted with its first piece and are not counted again.
    if (primeira && !continuada.empty()) {
      if (nome != continuada) {
        danificado(tamanhos);
        return false;
      }
    } else {
      if (ehDeclaracao() && nome != kRecibo && nome != kDeclar) {
        danificado(texto("contém o arquivo \"%s\", que não faz parte de uma declaração", nome));
        return false;
      }
      const std::string chave = platform::cp1252UpperText(nome);
      if (std::find(nomesVistos_.begin(), nomesVistos_.end(), chave) != nomesVistos_.end()) {
        danificado(texto("contém dois arquivos de nome \"%s\"", nome));
        return false;
      }
      nomesVistos_.push_back(chave);
      if (const std::string outro = outroCaso(pastaTrabalho_, nome); !outro.empty()) {
        corrompido_ = true;
        recusaOutroCaso(midia_->caminho(), nome, pastaTrabalho_, outro);
        return false;
      }
      // The size claimed is held against the most that so many packed bytes may expand to. For a
      // file going on in another volume only part of the packed bytes is here, so the test is left
      // out.
      if (!e.continuado() && e.tamanhoOriginal() > limiteExpansao(dados)) {
        danificado(tamanhos);
        return false;
      }
      somaTamanhos_ += e.tamanhoOriginal();
      // The first comparison catches a sum that wrapped around. The second stops early: with a
      // total of 1000, entries of 600 and 500 are refused at the second, as 1100.
      if (somaTamanhos_ < e.tamanhoOriginal() || somaTamanhos_ > cabVol_.total()) {
        danificado(tamanhos);
        return false;
      }
    }
    if (e.continuado()) continua_ = nome;
    primeira = false;
    pos = static_cast<std::uint64_t>(fim);
  }
  // A volume without a single entry is refused, and so is a last volume whose final file claims to
  // go on.
  if (primeira || (!cabVol_.maisVolumes() && !continua_.empty())) {
    danificado(termina);
    return false;
  }
  if (!cabVol_.maisVolumes()) {
    // The last volume: every file there is, and no other.
    if (somaTamanhos_ != cabVol_.total()) {
      danificado(tamanhos);
      return false;
    }
    // Other names and repeated ones were refused above, so two names can only be DECLAR.TXT and
    // RECIBO.INI: both must be there.
    if (ehDeclaracao() && nomesVistos_.size() != 2) {
      danificado(termina);
      return false;
    }
  }
  return midia_->posiciona(inicio);
}

// Sets orcamento_, from which gravaDescompactacao takes each block written. It needs tamanhoTotal
// from a volume header, so it comes after abreVolumeLeitura. What is still to be written never
// goes below 0.
bool Arquivador::temEspaco() {
  const std::uint64_t falta = estado().tamanhoTotal - std::min(estado().tamanhoTotal, estado().bytesProcessados);
  orcamento_ = orcamentoPara(pastaTrabalho_);
  if (orcamento_ >= falta) return true;
  caixaErro(textoEspaco(falta, orcamento_, pastaTrabalho_.empty() ? ' ' : pastaTrabalho_[0]));
  estado().flagErro = 1;
  return false;
}

void Arquivador::fechaVolumeLeitura() {
  midia_->fecha();
  ++volume_;
}

bool Arquivador::volumeEsgotado() const { return midia_->tamanho() - std::min(midia_->tamanho(), midia_->posicao()) <= 1; }

// Marks the run as failed and shows at most one box: none when danificado has already spoken or
// the user cancelled.
void Arquivador::corrompido() {
  if (!corrompido_ && !estado().flagCancelamento) caixaErro(texto("Arquivo comprimido corrompido."));
  corrompido_ = true;
  estado().flagErro = 1;
}

// Loads entrada_, which the callbacks and the checksum test work from. The end must lie past the
// record and inside the volume, since leDescompactacao reads up to it.
bool Arquivador::leRegistroEntrada() {
  const std::uint64_t pos = midia_->posicao();
  if (midia_->le(entrada_.bytes(), entrada_.tamanho()) != entrada_.tamanho()) {
    corrompido();
    return false;
  }
  if (const QString motivo = motivoDoNome(entrada_); !motivo.isEmpty()) {
    danificado(motivo);
    return false;
  }
  const std::int64_t fim = entrada_.fimTrecho();
  if (fim < static_cast<std::int64_t>(pos + entrada_.tamanho()) || static_cast<std::uint64_t>(fim) > midia_->tamanho()) {
    corrompido();
    return false;
  }
  return true;
}

bool Arquivador::contaCrcDeclaracao() const {
  // The text's checksum leaves the header record out only in the current
  // container years; older ones cannot be compared.
  return entrada_.nome() != kDeclar || anoComCabecalho(cabVol_.ano());
}

// Unpacks one file into an output that is finished but not yet committed, and hands it to saidas_
// only when all went well. explode may cross into further volumes, so afterwards entrada_ holds
// the record of the last piece, the one with the finished checksum.
bool Arquivador::descompactaEntrada(bool& crcConfere) {
  crcConfere = false;
  const std::string nome = entrada_.nome();
  // A file that cannot be made is a failure, not a cancel.
  saidaAtual_ = std::make_unique<platform::AtomicFile>();
  if (!criaArquivo(pastaTrabalho_ + "\\" + nome, *saidaAtual_)) {
    saidaAtual_.reset();
    return false;
  }
  trabalho_ = saidaAtual_->stream();
  posTrabalho_ = 0;
  // Never more than the entry says (the caller's record adds its 376 bytes).
  limiteSaida_ = entrada_.tamanhoOriginal() + (nome == kDeclar ? kRegistro : 0);
  crc_ = 0xFFFFFFFFu;
  unsigned r = 0;
  // An empty file has no packed data to give to explode. The end is compared as well, because an
  // empty text with the caller's record has size 0 and data all the same.
  const bool semDados = entrada_.tamanhoOriginal() == 0 && !entrada_.continuado() &&
                        static_cast<std::uint64_t>(entrada_.fimTrecho()) == midia_->posicao();
  if (!semDados) r = explode(leDescompactacao, gravaDescompactacao, *work_, this);
  trabalho_ = nullptr;
  std::unique_ptr<platform::AtomicFile> saida = std::move(saidaAtual_);
  if (!saida->finish()) falhaGravacao(saida->error().value(), nome);
  if (estado().flagCancelamento) {
    midia_->descarrega();
    return false;
  }
  if (r != 0 || corrompido_ || estado().flagErro) {
    // An error already flagged without corruption, such as a full disk, is not reported again as a
    // corrupt archive.
    if (!estado().flagErro || corrompido_) corrompido();
    return false;
  }
  const std::uint32_t calculado = ~crc_;
  crcConfere = calculado == entrada_.crc();
  if (!crcConfere && contaCrcDeclaracao()) {
    corrompido();
    return false;
  }
  if (nome == kDeclar) estado().ultimoCRCDeclaracao = calculado;
  saidas_.push_back(std::move(saida));
  return true;
}

// Commits the files in the order they were unpacked, once all volumes have been read. The first
// that fails stops the loop, and those after it are not committed.
bool Arquivador::confirmaSaidas() {
  if (interrompido()) return false;
  for (auto& s : saidas_) {
    if (!s->commit()) {
      falhaGravacao(s->error().value(), s->target().filename().string());
      return false;
    }
  }
  saidas_.clear();
  return true;
}

// Unpacks every entry of every volume. False with legado_ set means that the container is of an
// older format and nothing was unpacked. The work folder must already exist; it is not created
// here.
bool Arquivador::descompactaArquivos() {
  estado().bytesProcessados = 0;
  volume_ = 1;
  if (!abreVolumeLeitura()) return false;
  if (legado_) {
    midia_->fecha();
    return false;
  }
  const std::int32_t ano = cabVol_.ano();
  if (!ehDeclaracao() && ano != 2010 && ano != 12010) {
    caixaErro(texto("Não utilize cópia de segurança gravada de programas anteriores."));
    midia_->fecha();
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(caminhoLocal(pastaTrabalho_), ec)) {
    midia_->fecha();
    return false;
  }
  if (!temEspaco()) {
    midia_->fecha();
    return false;
  }
  for (;;) {
    if (volumeEsgotado()) {
      // A volume with no piece left is corrupt (cut after its header).
      corrompido();
      midia_->fecha();
      return false;
    }
    bool confere = false;
    // confere is not looked at: a mismatch that counts has already made descompactaEntrada fail,
    // and one in a text of other years is let through.
    if (!leRegistroEntrada() || !descompactaEntrada(confere)) {
      midia_->fecha();
      return false;
    }
    if (volumeEsgotado()) {
      const bool mais = cabVol_.maisVolumes();
      fechaVolumeLeitura();
      if (!mais) return !estado().flagCancelamento && confirmaSaidas();
      if (!abreVolumeLeitura()) return false;
    }
  }
}

// Feeds explode with packed bytes, never past the end of the piece: with the end at 5000 and the
// position at 4900, a request for 2048 gets 100. When a piece ends and the file goes on, the next
// volume is opened and examined in the middle of the run, and its first entry must bear the same
// name.
unsigned Arquivador::leDescompactacao(char* buf, unsigned* size, void* param) {
  auto* a = static_cast<Arquivador*>(param);
  platform::pumpEvents();
  if (interrompido() || !a->midia_->aberto()) return 0;
  // When only the receipt is wanted, the other entries give no data at all.
  if (a->soRecibo_ && a->entrada_.nome().compare(0, 10, kRecibo) != 0) return 0;
  std::uint64_t pos = a->midia_->posicao();
  std::uint64_t fim = static_cast<std::uint64_t>(a->entrada_.fimTrecho());
  if (pos >= fim) {
    if (!a->entrada_.continuado() || !a->volumeEsgotado() || !a->cabVol_.maisVolumes()) return 0;
    const std::string nome = a->entrada_.nome();
    a->fechaVolumeLeitura();
    if (!a->abreVolumeLeitura() || a->legado_) return 0;
    if (!a->leRegistroEntrada()) return 0;
    if (a->entrada_.nome() != nome) {
      a->corrompido();
      return 0;
    }
    pos = a->midia_->posicao();
    fim = static_cast<std::uint64_t>(a->entrada_.fimTrecho());
  }
  const auto n = static_cast<unsigned>(std::min<std::uint64_t>(*size, fim - pos));
  return static_cast<unsigned>(a->midia_->le(buf, n));
}

// Writes one unpacked block, after testing it against the size the entry allows and the room left,
// so a block that would exceed either is not written even in part.
void Arquivador::gravaDescompactacao(char* buf, unsigned* size, void* param) {
  auto* a = static_cast<Arquivador*>(param);
  platform::pumpEvents();
  if (interrompido() || !a->trabalho_) return;
  const unsigned n = *size;
  if (a->posTrabalho_ + n > a->limiteSaida_) {
    a->corrompido();
    return;
  }
  if (a->orcamento_ < n) {
    caixaErro(texto("Disco cheio."));
    estado().flagErro = 1;
    return;
  }
  if (std::fwrite(buf, 1, n, a->trabalho_) != n || (a->soRecibo_ && std::fflush(a->trabalho_) != 0)) {
    falhaGravacao(errno, a->entrada_.nome());
    return;
  }
  a->posTrabalho_ += n;
  // Leaves the record out of the checksum as packing did. posTrabalho_ counts the record here even
  // when the caller supplied it, because it arrives as part of the unpacked text.
  const bool pula = a->ehDeclaracao() && a->entrada_.nome() == kDeclar && anoComCabecalho(a->cabVol_.ano()) &&
                    a->volume_ == 1 && a->posTrabalho_ <= registroCabecalho::PrimeiroBloco;
  const unsigned desde = pula ? std::min<unsigned>(n, kRegistro) : 0;
  a->crc_ = crc32Update(a->crc_, buf + desde, n - desde);
  estado().bytesProcessados += n;
  progressoDescompactacao();
  a->orcamento_ -= n;
}

// ---- stamping support ------------------------------------------------------

bool Arquivador::garantePrimeiroVolume() {
  const char letra = caminhoArquivo_.empty() ? 'A' : caminhoArquivo_[0];
  // Closing a volume moves volume_ on, so it stands at 2 after a single one and at 3 or more after
  // several. Only in the second case may another volume be in the drive, and the first has to be
  // asked for.
  const bool variosVolumes = volume_ > 2;
  volume_ = 1;
  bool pedir = variosVolumes;
  for (;;) {
    if (pedir) {
      const QString pergunta =
          estado().modoDisquete
              ? textoNumeroLetra("Por favor, insira o volume número %d na unidade %c:.", 1, letra)
              : textoNumeroCaminho("Por favor, copie o volume número %d para o caminho %s.", 1,
                                   pastaDoCaminho(caminhoArquivo_));
      if (caixaInformacao(pergunta, Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        return false;
      }
    }
    pedir = true;
    midia_->fecha();
    midia_->defineCaminho(caminhoArquivo_);
    // A diskette is opened for reading and writing, any other medium only for reading. The
    // condition is true when the opening failed; the user may then try again or cancel.
    if (!midia_->ehDisquete() ? !midia_->abreLeitura(1) : !midia_->reabreLeituraEscrita()) {
      if (caixaInformacao(texto("Por favor, verifique se há disquete na unidade, se o mesmo não está protegido contra "
                                "gravação ou se não foi formatado."),
                          Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        return false;
      }
      continue;
    }
    if (!leCabecalhoVolume()) {
      midia_->fecha();
      return false;
    }
    if (cabVol_.volume() != 1) {
      midia_->fecha();
      if (caixaErro(textoNumero("O volume está fora de seqüência. Por favor, insira o volume número %d na unidade.", 1),
                    Button::Ok | Button::Cancel) == Result::Cancel) {
        estado().flagCancelamento = 1;
        return false;
      }
      continue;
    }
    const bool ok = reconheceFormato();
    midia_->fecha();
    return ok && !legado_;
  }
}

// Writes only the declaration record over the start of the volume, leaving the volume header and
// the entries as they are. The medium must be open for writing and cab_ must be set.
bool Arquivador::gravaCabecalhoNoInicio() {
  if (interrompido()) return false;
  return midia_->posiciona(0) && midia_->grava(cab_->registro().data(), cab_->tamanho());
}

} // namespace vesknet
