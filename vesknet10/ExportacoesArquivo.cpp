// Packing and unpacking exports: backups (Comprimir, Descomprimir), delivery
#include "vesknet10/LeiauteCabecalho.h"
// files (ComprimirVesk and its variant, DescomprimirVesk,
// DescomprimirReciboVesk) and the validation entry of the transmission
// component (Validacao).

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/IniFile.h"
#include "platform/files/Paths.h"
#include "vesknet10/Arquivador.h"
#include "vesknet10/Crc32.h"
#include "vesknet10/Estado.h"
#include "vesknet10/LeitorLegado.h"
#include "vesknet10/Utilitarios.h"
#include "vesknet10/Vesknet10.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

using namespace vesknet;
namespace fs = std::filesystem;
namespace Button = platform::Button;
namespace Result = platform::Result;

namespace {

const char* const kCorrompido = "Arquivo selecionado para compressão não encontrado ou corrompido.";

// Which export is asking, so that escolheMidia can tell reading from writing and know when an
// empty disk is required.
enum class Operacao { Comprimir, Descomprimir, DescomprimirVesk, ComprimirVesk, Validacao };

char letraDe(const std::string& caminho) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(caminho.empty() ? ' ' : caminho[0])));
}

// The medium for the drive that holds the container; false when refused.
bool escolheMidia(Arquivador& a, const std::string& caminho, Operacao op) {
  const char letra = letraDe(caminho);
  const auto tipo = platform::DriveTable::instance().typeOf(letra);
  if (tipo == platform::DriveType::Removable) {
    // A removable drive other than A or B is written by ComprimirVesk like a plain disk; the other
    // operations use the diskette medium there, on any letter.
    if (op == Operacao::ComprimirVesk && letra != 'A' && letra != 'B') {
      a.defineMidia(std::make_unique<MidiaDisco>(a, caminho));
      return true;
    }
    auto m = std::make_unique<MidiaDisquete>(a, caminho);
    m->exigeDiscoVazio(op == Operacao::ComprimirVesk);
    a.defineMidia(std::move(m));
    estado().modoDisquete = true;
    return true;
  }
  // A CD holds archives to be read, never to be written.
  const bool leitura = op == Operacao::Descomprimir || op == Operacao::DescomprimirVesk || op == Operacao::Validacao;
  // Fixed drives serve every operation and a CD only the reading ones; any other drive type falls
  // through to false with no message from here.
  if (tipo == platform::DriveType::Fixed || (tipo == platform::DriveType::CdRom && leitura)) {
    a.defineMidia(std::make_unique<MidiaDisco>(a, caminho));
    return true;
  }
  return false;
}

// The limit of 3 keeps the root: "C:\" stays whole, while "C:\DADOS\" loses its last bar.
std::string semBarraFinal(std::string s) {
  while (s.size() > 3 && s.back() == '\\') s.pop_back();
  return s;
}

// Opening with in and out neither creates nor truncates the file, so with escrita this tests write
// access and leaves the content alone.
bool arquivoAbre(const std::string& caminho, bool escrita) {
  std::error_code ec;
  const auto local = caminhoLocal(caminho);
  if (!fs::is_regular_file(local, ec)) return false;
  std::fstream f(local, escrita ? std::ios::in | std::ios::out | std::ios::binary : std::ios::in | std::ios::binary);
  return f.is_open();
}

// Cuts texto to capacidade - 1 bytes and always ends it with a zero, so "5016" just fits a
// capacity of 5. capacidade must be at least 1, or the subtraction wraps around.
void escreveNoBuffer(char* destino, std::size_t capacidade, const std::string& texto) {
  const std::size_t n = std::min(texto.size(), capacidade - 1);
  std::memcpy(destino, texto.data(), n);
  destino[n] = '\0';
}

// Packs the queue into the delivery file at caminhoBuffer, for callers that already hold the
// OperacaoUnica guard. The record at the start needs the volume count and checksums, known only
// after packing, so volume 1 is reopened and patched before it is confirmed and, with several
// volumes, renamed. cabecalho, when not null, must point at registroCabecalho::Tamanho readable
// bytes.
std::int32_t comprimirVesk(char* caminhoBuffer, VeskProgresso callback, const char* cabecalho) {
  limpaFlags();
  const bool externo = cabecalho != nullptr;
  estado().modoCabecalhoExterno = externo;
  Arquivador a(externo ? Arquivador::Tipo::CabecalhoExterno : Arquivador::Tipo::Declaracao, Forma::Longa);
  estado().callbackProgresso = callback ? callback : callbackVazio;
  estado().qtdVolumes = 1;
  auto& lista = estado().listaArquivos;
  if (lista.empty()) {
    caixaErro(texto("Nenhum arquivo selecionado para compressão."));
    return 0;
  }
  if (!caminhoBuffer || !*caminhoBuffer) return 0;
  const std::string caminho(caminhoBuffer, strnlen(caminhoBuffer, registroCabecalho::Tamanho));
  // The name of volume 1 ("-V01" longer) goes back into the caller's buffer
  // and must fit there whole.
  if (caminho.size() + 4 > 375 || !validaCaminho(caminho)) return 0;
  a.defineCaminhoArquivo(caminho);
  a.definePastaTrabalho(caminho);
  if (!preparaPasta(caminho, true)) return 0;
  if (!escolheMidia(a, caminho, Operacao::ComprimirVesk)) return 0;
  estado().modoDisquete = true;

  // The queue order matters: the receipt first, the declaration text second. The comparison uses
  // the name alone, in upper case.
  if (platform::cp1252UpperText(nomeDoArquivo(lista[0])) != "RECIBO.INI") {
    caixaErro(texto("Não foi especificado nenhum arquivo VESK válido para compressão."));
    return 0;
  }
  const std::string recibo = lista[0];
  // Write access is tested now because the count and checksum are written into the receipt after
  // packing.
  if (!arquivoAbre(recibo, true)) {
    caixaErro(texto(kCorrompido));
    return 0;
  }
  platform::IniFile ini(caminhoLocal(recibo));
  // ERRO is passed as the fallback value, so a receipt without this key is refused; the size test
  // must come before lista[1] is touched.
  if (ini.read("Declarante", "NR_DECLAR", "ERRO").substr(0, 30) == "ERRO" || lista.size() < 2 ||
      !arquivoAbre(lista[1], true)) {
    caixaErro(texto(kCorrompido));
    return 0;
  }

  if (externo) {
    a.defineCabecalho(std::make_unique<CabecalhoDeclaracao>(CabecalhoDeclaracao::Tipo::V2010,
                                                            std::string_view(cabecalho, registroCabecalho::Tamanho)));
  } else {
    std::ifstream texto1(caminhoLocal(lista[1]), std::ios::binary);
    std::string inicio(registroCabecalho::Tamanho, '\0');
    texto1.read(inicio.data(), registroCabecalho::Tamanho);
    // Cut to what was really read, so the length test below sees a short file as short.
    inicio.resize(static_cast<std::size_t>(texto1.gcount()));
    auto tipo = CabecalhoDeclaracao::tipoDaTag(inicio);
    using T = CabecalhoDeclaracao::Tipo;
    // Types up to V2001 pass on the tag alone; later ones must also have their whole header within
    // the bytes read.
    const bool serve = tipo && (*tipo <= T::V2001 || inicio.size() >= CabecalhoDeclaracao::tamanhoDe(*tipo));
    if (!serve) {
      caixaErro(texto(kCorrompido));
      return resultadoFinal(false);
    }
    a.defineCabecalho(std::make_unique<CabecalhoDeclaracao>(*tipo, inicio));
    a.defineFormas(CabecalhoDeclaracao::formaDe(*tipo));
  }

  a.defineNomeVolume(caminho);
  a.somaTamanhos();
  if (!a.compactaArquivos()) return resultadoFinal(false);
  chamaProgresso(100);
  // After packing, volumeAtual stands one past the last volume: 4 means three volumes.
  const int volumes = a.volumeAtual() - 1;
  estado().qtdVolumes = volumes;

  if (!a.garantePrimeiroVolume()) return resultadoFinal(false);
  // Packing moved on through the volumes, so the number and path go back to the first before its
  // header is rewritten.
  a.defineVolumeAtual(1);
  a.midia()->defineCaminho(caminho);
  if (!a.midia()->reabreLeituraEscrita()) return resultadoFinal(false);

  const bool varios = volumes > 1;
  const std::string nomeFinal = varios ? NomeVolume(caminho).nome(1) : caminho;
  CabecalhoDeclaracao& cab = *a.cabecalho();
  char numero[8];
  // Padded to four digits, so 3 gives 0003; the modulo keeps 10000 and above from producing a
  // fifth.
  std::snprintf(numero, sizeof numero, "%04d", volumes % 10000);
  if (cab.tamanho() == registroCabecalho::Tamanho) {
    cab.restauraBytesSalvos();
    std::string reg = cab.registro();
    if (varios) reg[registroCabecalho::IndicadorVolumes] = '1';
    reg.replace(registroCabecalho::Volumes, registroCabecalho::TamanhoVolumes, numero);
    reg.replace(registroCabecalho::CrcDeclaracao, registroCabecalho::TamanhoCrc, numeroDezDigitos(estado().ultimoCRCDeclaracao));
    const std::string nome = platform::cp1252UpperText(nomeDoArquivo(nomeFinal));
    // Computed after the other replacements because it covers the record up to its own field. The
    // final file name, upper case and without folder, goes in front, so the name chosen in
    // nomeFinal must be the one the file ends up with.
    reg.replace(registroCabecalho::CrcCabecalho, registroCabecalho::TamanhoCrc,
                numeroDezDigitos(crc32Of(nome + reg.substr(0, registroCabecalho::CrcCabecalho))));
    cab.substitui(reg);
    if (!a.gravaCabecalhoNoInicio()) return resultadoFinal(false);
  }
  // The queued receipt settings learn the count and the checksum before the
  // delivery file goes in place; either failing leaves the earlier file.
  const std::string hash = numeroDezDigitos(estado().ultimoCRCDeclaracao);
  if (!ini.write("Declaracao", "Volumes", std::to_string(volumes)) || !ini.write("Declaracao", "HASH_DECL", hash)) {
    falhaGravacao(errno, recibo);
    return resultadoFinal(false);
  }
  if (!a.midia()->confirma()) return resultadoFinal(false);
  if (varios) {
    std::error_code ec;
    fs::rename(caminhoLocal(caminho), caminhoLocal(nomeFinal), ec);
    if (ec) {
      falhaGravacao(ec.value(), caminho);
      return resultadoFinal(false);
    }
    // The caller reads the new name of volume 1 from its own buffer; with a single volume the
    // buffer keeps the path it came with.
    escreveNoBuffer(caminhoBuffer, registroCabecalho::Tamanho, nomeFinal);
  }
  return resultadoFinal(!interrompido());
}

} // namespace

extern "C" {

std::int32_t Comprimir(const char* arquivo, VeskProgresso callback) {
  // Taken before limpaFlags, so a refused second call leaves the flags of the running one
  // untouched.
  const OperacaoUnica operacao;
  if (!operacao) return 0;
  limpaFlags();
  Arquivador a(Arquivador::Tipo::Base, Forma::Longa);
  estado().modoDisquete = false;
  if (!estado().callbackProgresso) estado().callbackProgresso = callbackVazio;
  if (estado().listaArquivos.empty()) {
    caixaErro(texto("Nenhum arquivo selecionado para compressão."));
    return 0;
  }
  if (!arquivo || !*arquivo || !validaCaminho(arquivo)) return 0;
  const std::string caminho = arquivo;
  a.defineCaminhoArquivo(caminho);
  a.definePastaTrabalho(caminho);
  if (!preparaPasta(caminho, true)) return 0;
  if (!escolheMidia(a, caminho, Operacao::Comprimir)) return 0;
  estado().callbackProgresso = callback;
  a.somaTamanhos();
  // confirma runs only when packing succeeded and neither flag is set, and 100 is reported only
  // after it answers true.
  const bool ok = a.compactaArquivos() && !interrompido() && a.midia()->confirma();
  if (ok) chamaProgresso(100);
  return resultadoFinal(ok);
}

std::int32_t Descomprimir(const char* arquivo, const char* pastaDestino, VeskProgresso callback) {
  const OperacaoUnica operacao;
  if (!operacao) return 0;
  limpaFlags();
  Arquivador a(Arquivador::Tipo::Base, Forma::Longa);
  estado().modoDisquete = false;
  if (!pastaDestino || !*pastaDestino || !arquivo || !validaCaminho(arquivo)) return 0;
  const std::string destino = semBarraFinal(pastaDestino);
  if (!preparaPasta(destino, false)) return 0;
  if (!escolheMidia(a, arquivo, Operacao::Descomprimir)) return 0;
  a.defineCaminhoArquivo(arquivo);
  a.definePastaTrabalho(destino);
  estado().callbackProgresso = callback;
  const bool ok = a.descompactaArquivos();
  if (ok) chamaProgresso(100);
  return resultadoFinal(ok);
}

std::int32_t ComprimirVesk(char* caminho, VeskProgresso callback, const char* cabecalho) {
  const OperacaoUnica operacao;
  if (!operacao) return 0;
  return comprimirVesk(caminho, callback, cabecalho);
}

// With a text not named DECLAR.TXT the record goes into a file of its own,
// packed third, and the text must then open with a known tag. That work file
// is named DECLAR.TXT (the name whose reads get the state bytes cleared) and
// lives in a fresh folder beside the text, so that no file of the user's is
// touched; it goes away with the run.
std::int32_t ComprimirVeskSemCabecalho(char* caminho, VeskProgresso callback, const char* cabecalho) {
  // Taken here and not again inside comprimirVesk: going through the ComprimirVesk export would
  // find emOperacao set and be refused.
  const OperacaoUnica operacao;
  if (!operacao) return 0;
  auto& lista = estado().listaArquivos;
  // Without a record to pack apart, this is an ordinary run whose header type comes from the
  // text's own tag.
  if (lista.size() < 2 || platform::cp1252UpperText(nomeDoArquivo(lista[1])) == "DECLAR.TXT" || !cabecalho)
    return comprimirVesk(caminho, callback, nullptr);
  limpaFlags();
  const std::string pasta = pastaDoCaminho(lista[1]);
  // mkdtemp replaces the six X in place, so modelo then holds the name of the folder really
  // created.
  std::string modelo = (caminhoLocal(pasta) / "VESKTRAB-XXXXXX").string();
  if (!::mkdtemp(modelo.data())) {
    falhaGravacao(errno, pasta);
    lista.clear();
    return 0;
  }
  const fs::path trabalho = modelo;
  // Removes the work folder on each return below, after comprimirVesk has finished. It is declared
  // after the guard and so destroyed first, while the operation still counts as running; the
  // error_code overload keeps a failed removal from throwing in the destructor.
  struct Remove {
    fs::path pasta;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(pasta, ec);
    }
  } remove{trabalho};
  const std::string extra = pasta + "\\" + trabalho.filename().string() + "\\DECLAR.TXT";
  {
    std::error_code ec;
    if (!platform::writeFileAtomically(trabalho / "DECLAR.TXT",
                                       std::string_view(cabecalho, registroCabecalho::Tamanho), ec)) {
      falhaGravacao(ec.value(), extra);
      lista.clear();
      return 0;
    }
  }
  lista.push_back(platform::cp1252UpperText(extra));
  return comprimirVesk(caminho, callback, nullptr);
}

std::int32_t DescomprimirVesk(const char* arquivo, const char* pastaDestino, VeskProgresso callback) {
  const OperacaoUnica operacao;
  if (!operacao) return 0;
  limpaFlags();
  // The wording of volume prompts follows this file's drive, not an earlier run's.
  estado().modoDisquete = false;
  Arquivador a(Arquivador::Tipo::Declaracao, Forma::Longa);
  if (!pastaDestino || !*pastaDestino || !arquivo || !validaCaminho(arquivo)) return 0;
  const std::string destino = semBarraFinal(pastaDestino);
  a.defineCaminhoArquivo(arquivo);
  if (!preparaPasta(destino, false)) return 0;
  if (!escolheMidia(a, arquivo, Operacao::DescomprimirVesk)) return 0;
  a.definePastaTrabalho(destino);
  estado().callbackProgresso = callback;
  a.defineVolumeAtual(1);
  // This first opening only finds out whether the archive is of the legacy kind. The medium is
  // then closed and number and path set back, so that the chosen reader starts from volume 1.
  if (!a.abreVolumeLeitura()) {
    estado().flagErro = 1;
    return resultadoFinal(false);
  }
  a.midia()->fecha();
  a.defineVolumeAtual(1);
  a.midia()->defineCaminho(arquivo);
  bool ok;
  if (a.legado()) {
    ok = LeitorLegado::instancia().descomprime(arquivo, destino, true) == LeitorLegado::kOk;
  } else {
    ok = a.descompactaArquivos();
    if (ok) {
      chamaProgresso(100);
      estado().qtdVolumes = a.volumeAtual() - 1;
    }
  }
  return resultadoFinal(ok);
}

std::int32_t DescomprimirReciboVesk(const char* arquivo, const char* pastaDestino, VeskProgresso callback) {
  const OperacaoUnica operacao;
  if (!operacao) return 0;
  limpaFlags();
  estado().modoDisquete = false;
  Arquivador a(Arquivador::Tipo::Declaracao, Forma::Longa);
  a.soRecibo(true);
  if (!pastaDestino || !*pastaDestino || !arquivo || !validaCaminho(arquivo)) return 0;
  const std::string destino = semBarraFinal(pastaDestino);
  a.defineCaminhoArquivo(arquivo);
  if (!preparaPasta(destino, false)) return 0;
  // Descomprimir and DescomprimirVesk lead escolheMidia to the same choice, since both only read.
  if (!escolheMidia(a, arquivo, Operacao::Descomprimir)) return 0;
  a.definePastaTrabalho(destino);
  estado().callbackProgresso = callback;
  a.defineVolumeAtual(1);
  if (!a.abreVolumeLeitura()) return resultadoFinal(false);
  std::error_code ec;
  if (a.legado() || !a.cabecalho() || !fs::is_directory(caminhoLocal(destino), ec)) {
    a.midia()->fecha();
    return resultadoFinal(false);
  }
  // At least 32 KB must be available unless the destination is removable.
  if (platform::DriveTable::instance().typeOf(letraDe(destino)) != platform::DriveType::Removable &&
      orcamentoPara(destino) < 32768) {
    caixaErro(texto("Espaço de disco insuficiente."));
    a.midia()->fecha();
    return resultadoFinal(false);
  }
  a.defineOrcamento(orcamentoPara(destino));
  bool confere = false;
  // The order of the chain is the rule: the first entry must be RECIBO.INI, it is unpacked,
  // confere must come back true, and only then are the outputs confirmed. The first failure stops
  // the rest.
  bool ok = a.leRegistroEntrada() && a.entrada().nome() == "RECIBO.INI" && a.descompactaEntrada(confere) && confere &&
            a.confirmaSaidas();
  if (ok && a.cabecalho()->tamanho() == registroCabecalho::Tamanho) {
    const std::string& reg = a.cabecalho()->registro();
    platform::IniFile ini(caminhoLocal(destino + "\\recibo.ini"));
    const std::string volumes = reg.substr(registroCabecalho::Volumes, registroCabecalho::TamanhoVolumes);
    // atoi drops the padding, so a stored 0003 is written as 3.
    if (!ini.write("Declaracao", "Volumes", std::to_string(std::atoi(volumes.c_str()))) ||
        !ini.write("Declaracao", "HASH_DECL", reg.substr(registroCabecalho::CrcDeclaracao, registroCabecalho::TamanhoCrc))) {
      falhaGravacao(errno, "recibo.ini");
      ok = false;
    }
  }
  a.midia()->fecha();
  return resultadoFinal(ok);
}

// Unpacks a delivery file beside arquivoSaida and reports through both the return value and
// resultado: success gives 0 and "0", failure 1 and "1", a cancel 8 and "5016". crc1 and crc2 need
// room for 11 bytes and resultado for 5; each may be null.
std::int32_t Validacao(const char* arquivo, const char* arquivoSaida, std::int32_t, char* crc1, char* crc2,
                       char* resultado, std::int32_t) {
  const OperacaoUnica operacao;
  if (!operacao) {
    if (resultado) escreveNoBuffer(resultado, 5, "1");
    return 1;
  }
  limpaFlags();
  if (!arquivoSaida || !*arquivoSaida) return 0;
  std::int32_t r = 0;
  {
    estado().modoDisquete = false;
    // Lives in the inner block, so it is destroyed before the callback is cleared below.
    Arquivador a(Arquivador::Tipo::Declaracao, Forma::Longa);
    const std::string origem = arquivo ? arquivo : "";
    const std::string saida = arquivoSaida;
    a.defineCaminhoArquivo(origem);
    // Four characters is the shortest origin with a drive, a bar and a name, as in C:\X.
    if (origem.size() < 4 || !preparaPasta(saida, true) || !escolheMidia(a, origem, Operacao::Validacao)) {
      r = 1;
    } else {
      const std::string pasta = pastaDoCaminho(saida);
      a.definePastaTrabalho(pasta);
      if (!estado().callbackProgresso) estado().callbackProgresso = callbackVazio;
      if (!a.descompactaArquivos()) {
        r = 1;
      } else {
        chamaProgresso(100);
        estado().qtdVolumes = a.volumeAtual() - 1;
        const std::string crc = numeroDezDigitos(estado().ultimoCRCDeclaracao);
        if (crc1) escreveNoBuffer(crc1, 11, crc);
        if (crc2) escreveNoBuffer(crc2, 11, crc);
        // The volume count goes into the receipt settings just unpacked.
        std::error_code ec;
        const auto texto1 = caminhoLocal(pasta + "\\DECLAR.TXT");
        const auto alvo = caminhoLocal(saida);
        if (!platform::IniFile(caminhoLocal(pasta + "\\recibo.ini"))
                 .write("Declaracao", "Volumes", std::to_string(estado().qtdVolumes))) {
          falhaGravacao(errno, "recibo.ini");
          r = 1;
        } else {
          // An earlier text at the output path is replaced, never reported as this run's.
          fs::rename(texto1, alvo, ec);
          if (ec) {
            falhaGravacao(ec.value(), saida);
            r = 1;
          }
        }
        // With several volumes the user is asked for volume 1 until origem is seen as a regular
        // file again; Cancel sets the flag that turns the result into 8.
        if (r == 0 && estado().qtdVolumes > 1) {
          for (;;) {
            if (caixaInformacao(textoNumeroLetra("Por favor, insira o volume número %d na unidade %c:.", 1, letraDe(origem)),
                                Button::Ok | Button::Cancel) == Result::Cancel) {
              estado().flagCancelamento = 1;
              break;
            }
            if (fs::is_regular_file(caminhoLocal(origem), ec)) break;
          }
        }
        if (r == 0 && resultado) escreveNoBuffer(resultado, 5, "0");
      }
    }
  }
  // Cleared after the run, so a later Validacao starts from callbackVazio unless a callback is set
  // again.
  estado().callbackProgresso = nullptr;
  if (r == 1 && resultado) escreveNoBuffer(resultado, 5, "1");
  // Tested last so that a cancel replaces a "1" already written to resultado.
  if (estado().flagCancelamento) {
    if (resultado) escreveNoBuffer(resultado, 5, "5016");
    return 8;
  }
  return r;
}

} // extern "C"
