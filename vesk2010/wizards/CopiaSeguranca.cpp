#include "vesk2010/wizards/CopiaSeguranca.h"

#include "platform/causes/VigiaEspaco.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/banco/TextoCampo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

namespace vesk {

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

bool nomeSimples(const std::string& nome) {
  return !nome.empty() && nome != "." && nome != ".." && nome.find_first_of("/\\:") == std::string::npos;
}

// Adds one database file of the data folder to the list, through its door,
// after making sure it can be read and the library can be given its path.
void adiciona(TListaCopia& lista, const std::string& nome) {
  const TPastaDados::TArquivo daPasta = TPastaDados::Arquivo(nome);
  if (!daPasta) {
    lista.falha = daPasta.motivo;
    lista.bloqueada = daPasta.bloqueada;
    return;
  }
  const fs::path& arquivo = daPasta.caminho;
  const std::string texto = TextoCaminho(arquivo);
  std::error_code ec;
  // A file that is not there is said to be missing, with where its data
  // were kept when an end could not write them here.
  if (fs::symlink_status(arquivo, ec).type() == fs::file_type::not_found) {
    lista.falha = cp("O arquivo ") + texto + cp(" não foi encontrado.");
    if (const std::optional<TCopiaGuardada> c = CopiaGuardadaDe(arquivo))
      lista.falha += cp(" Os dados dessa declaração estão guardados em ") + TextoCaminho(c->copia) + ".";
    return;
  }
  const bool legivel = fs::is_regular_file(arquivo, ec) && std::ifstream(arquivo, std::ios::binary).is_open();
  if (!legivel) {
    lista.falha = cp("Não foi possível ler o arquivo ") + texto + ".";
    return;
  }
  const std::optional<std::string> biblioteca = CaminhoComUnidade(arquivo);
  if (!biblioteca) {
    lista.falha = cp("O arquivo ") + texto + cp(" não está em uma unidade de disco.");
    return;
  }
  const std::uint64_t tamanho = fs::file_size(arquivo, ec);
  lista.tamanhoTotal += ec ? 0 : tamanho / 128 * 128;
  lista.arquivos.push_back({arquivo, *biblioteca});
}

// The data folder listed through its door before anything of it is
// queued: the library finds the files it packs by listing their folder, so
// a folder that cannot be listed is said so, naming it, as is one the gate
// keeps shut. True when it was listed.
bool pastaListada(TListaCopia& lista) {
  const TPastaDados::TLista pasta = TPastaDados::Lista();
  if (pasta) return true;
  lista.falha = pasta.motivo;
  lista.bloqueada = pasta.bloqueada;
  lista.pastaNaoLida = !pasta.bloqueada;
  return false;
}

// The library's list is emptied only by a packing. One that is given no
// archive refuses at once and empties the list; it shows nothing as long as
// the list holds something, hence the harmless entry queued first.
void esvaziaFila() {
  char marca[] = "C:\\X";
  AdicionaArquivo(marca);
  Comprimir("", nullptr);
}

bool soDigitos(std::string_view s) {
  return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A backup into a folder is marked, before anything is written there, by a
// hidden file in the data folder (".copia-N.marca", held while the backup
// runs, naming its process, machine and boot): it says "copia", the
// archive, the number of the library's file once made (kept by its rename:
// so the archive once in place is known for this backup's own), and the
// temporary name the library's file has in the folder. The library writes
// the archive without a name where the file system allows it, so a kill
// there leaves nothing; elsewhere (a FAT stick), and for the moment between
// its last byte and its rename over the previous archive, under a hidden
// name. (An earlier version wrote the archive to a ".tmp" first, which its
// marks name.) That name is written in the mark before it appears in the folder,
// and it was free then and is made only where none is: the one file it
// names can only be the backup's. Nothing is ever taken for the backup's by
// a pattern of names or a process number, which tells nothing of a file
// another machine may be writing on a shared folder. Never the device's
// number either: a disk attached again after a restart may come back under
// another (marks of an earlier version wrote it before the file's number;
// it is not read). Only an ended backup's mark of this machine accounts for
// what is in a folder.
constexpr std::string_view kCabecalhoMarcaCopia = "copia\r\n";

bool marcaDeCopia(std::string_view nome) {
  return nome.starts_with(".copia-") && nome.ends_with(".marca") && nome.size() > 13 &&
         soDigitos(nome.substr(7, nome.size() - 13));
}

struct TIdentidade {
  ino_t numero = 0;
  bool operator==(const TIdentidade&) const = default;
};

std::optional<TIdentidade> identidade(const fs::path& arquivo) {
  struct stat st {};
  if (::lstat(arquivo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return TIdentidade{st.st_ino};
}

struct TMarcaLida {
  fs::path alvo, temporario, trabalho;
  std::optional<TIdentidade> feito;
  // The file the library wrote: the archive, or an earlier version's ".tmp".
  const fs::path& Escrito() const { return temporario.empty() ? alvo : temporario; }
};

// Lines: the archive, the ".tmp" an earlier version wrote the archive to
// before it took its place (empty now: the archive is written straight to
// its name), then the number (empty while unknown), then the library's
// temporary name, when it has one.
std::optional<TMarcaLida> leMarcaCopia(const std::string& texto) {
  if (!texto.starts_with(kCabecalhoMarcaCopia)) return std::nullopt;
  std::vector<std::string> linhas;
  for (std::size_t i = kCabecalhoMarcaCopia.size(); i < texto.size();) {
    const std::size_t fim = texto.find("\r\n", i);
    if (fim == std::string::npos) return std::nullopt;
    linhas.push_back(texto.substr(i, fim - i));
    i = fim + 2;
  }
  if (linhas.size() < 2 || linhas.size() > 4 || linhas[0].empty()) return std::nullopt;
  TMarcaLida m{linhas[0], linhas[1], {}, std::nullopt};
  if (linhas.size() >= 3 && !linhas[2].empty()) {
    std::istringstream in(linhas[2]);
    unsigned long long n = 0, depois = 0;
    if (!(in >> n)) return std::nullopt;
    if (in >> depois) n = depois;  // an earlier version's: device, then number
    m.feito = TIdentidade{static_cast<ino_t>(n)};
  }
  if (linhas.size() == 4) {
    m.trabalho = linhas[3];
    // Only a name beside the file the library wrote is its own.
    if (m.trabalho.parent_path() != m.Escrito().parent_path() || m.trabalho.filename().empty()) return std::nullopt;
  }
  return m;
}

// The backup at work in this process: its mark, and what the library told
// of its file.
struct TCopiaEmCurso {
  TMarcaExecucao marca;
  fs::path alvo, trabalho;
  std::optional<TIdentidade> feito;

  // In the data folder, through its door.
  bool Cria() {
    for (int n = 1; n < 1000; ++n) {
      const TPastaDados::TArquivo arquivo = TPastaDados::Arquivo(".copia-" + std::to_string(n) + ".marca");
      if (!arquivo) return false;
      if (marca.Cria(arquivo.caminho, Texto())) return true;
      if (!fs::exists(arquivo.caminho)) return false;
    }
    return false;
  }
  std::string Texto() const {
    std::string t = std::string(kCabecalhoMarcaCopia) + alvo.string() + "\r\n\r\n";
    if (feito || !trabalho.empty()) t += (feito ? std::to_string(feito->numero) : std::string()) + "\r\n";
    if (!trabalho.empty()) t += trabalho.string() + "\r\n";
    return t;
  }
  // The library's temporary name, before it appears; its number once made.
  bool Anota(const fs::path& nome, std::optional<ino_t> numero) {
    trabalho = nome;
    if (numero) feito = TIdentidade{*numero};
    return marca.Reescreve(Texto());
  }
  void Identifica(const fs::path& arquivo) {
    const std::optional<TIdentidade> numero = identidade(arquivo);
    if (!numero || numero == feito) return;
    feito = numero;
    marca.Reescreve(Texto());
  }
};

// What an ended backup left: the library's file under the temporary name
// its mark names, and an earlier version's ".tmp" once it was that file.
void limpaDaMarca(const TMarcaLida& lida) {
  std::error_code ec;
  if (!lida.trabalho.empty() && identidade(lida.trabalho)) fs::remove(lida.trabalho, ec);
  if (lida.feito && !lida.temporario.empty() && identidade(lida.temporario) == lida.feito)
    fs::remove(lida.temporario, ec);
}

// An ended backup's mark, held, with what it says and who wrote it.
struct TCopiaEncerrada {
  TMarcaExecucao marca;
  TMarcaLida lida;
};

// The marks of the backups of this machine that ended (none holds them),
// taken. Those of another machine, or naming none (an earlier version's),
// are let go at once: they cannot be judged here. One that says nothing
// whole is removed, the mark only.
std::vector<std::unique_ptr<TCopiaEncerrada>> copiasEncerradas() {
  std::vector<fs::path> marcas;
  for (const fs::directory_entry& e : TPastaDados::Lista().entradas)
    if (marcaDeCopia(e.path().filename().string())) marcas.push_back(e.path());
  std::sort(marcas.begin(), marcas.end());
  std::vector<std::unique_ptr<TCopiaEncerrada>> encerradas;
  for (const fs::path& caminho : marcas) {
    auto c = std::make_unique<TCopiaEncerrada>();
    if (!c->marca.Assume(caminho)) continue;  // a backup at work
    const std::optional<TMarcaExecucao::TAutor> autor = c->marca.Autor();
    if (autor && !autor->DestaMaquina()) continue;  // not this machine's to judge
    const std::optional<TMarcaLida> lida = autor ? leMarcaCopia(c->marca.Texto()) : std::nullopt;
    if (!lida) {
      c->marca.Remove();
      continue;
    }
    c->lida = *lida;
    encerradas.push_back(std::move(c));
  }
  return encerradas;
}

// What the backups that ended midway left, gone, with their marks; their
// archives, when they were not complete.
std::vector<std::string> limpaCopiasInterrompidas() {
  std::vector<std::string> interrompidas;
  for (const std::unique_ptr<TCopiaEncerrada>& c : copiasEncerradas()) {
    limpaDaMarca(c->lida);
    const bool concluida = c->lida.feito && identidade(c->lida.alvo) == c->lida.feito;
    if (!concluida) interrompidas.push_back(TextoCaminho(c->lida.alvo));
    c->marca.Remove();
  }
  return interrompidas;
}

// The room on the archive's disk watched while the library packs, and the
// progress of the caller. One packing at a time (the library runs one).
struct TVigiaCopia {
  VeskProgresso progresso = nullptr;
  platform::TVigiaEspaco espaco;
};
TVigiaCopia* vigia = nullptr;

void progressoVigiado(std::int32_t percentual) {
  if (!vigia) return;
  vigia->espaco.Olha();
  if (vigia->progresso) vigia->progresso(percentual);
}

// A packing the library gave up: the archive and its drive could not be
// written; a device left without room is named as full. The library's
// writer never put a half-written archive in the place of the previous one.
std::string falhaDaGravacao(const std::string& alvo, bool anterior, bool cheio) {
  return platform::TextoFalhaGravacao(
      cp("Não foi possível gravar o arquivo da cópia de segurança ") + alvo, alvo,
      anterior ? cp("A cópia de segurança anterior, ") + alvo + cp(", foi mantida como estava.") : std::string(),
      cheio);
}

} // namespace

void LimpaSobrasCopia(const fs::path& pasta) {
  for (const std::unique_ptr<TCopiaEncerrada>& c : copiasEncerradas()) {
    std::error_code ec;
    // Its mark stays, for the next start to tell.
    if (fs::equivalent(c->lida.Escrito().parent_path(), pasta, ec)) limpaDaMarca(c->lida);
  }
}

std::vector<std::string> LimpaSobrasCopias() { return limpaCopiasInterrompidas(); }

void AvisaCopiasInterrompidas(const std::vector<std::string>& alvos) {
  if (alvos.empty()) return;
  std::string texto;
  if (alvos.size() == 1)
    texto = cp("A última cópia de segurança, ") + alvos.front() +
            cp(", não foi concluída: o programa foi encerrado enquanto ela era gravada. O que ela deixou foi "
               "removido, e a cópia anterior com esse nome, se havia, ficou como estava. Faça a cópia de segurança "
               "novamente.");
  else {
    texto = cp("As cópias de segurança abaixo não foram concluídas: o programa foi encerrado enquanto elas eram "
               "gravadas. O que elas deixaram foi removido, e as cópias anteriores com esses nomes, se havia, "
               "ficaram como estavam. Faça as cópias de segurança novamente.\r");
    for (const std::string& a : alvos) texto += "\r  - " + a;
  }
  platform::showMessage(platform::cp1252ToQString(texto), platform::DialogType::Warning);
}

TPreferenciasCopia TPreferenciasCopia::Le(bool comPadroes) {
  const std::string pasta = comPadroes ? PastaCopiaPadrao() : std::string();
  const std::string nome = comPadroes ? "CopSeg.cmp" : "";
  TPreferenciasCopia p;
  p.DirCsDefault = RetiraBarraFinal(TArquivoIni::LeValor(SecaoCopia, "DirCsDefault", pasta));
  p.DirCsUltimo = RetiraBarraFinal(TArquivoIni::LeValor(SecaoCopia, "DirCsUltimo", pasta));
  p.ArqCsDefault = TArquivoIni::LeValor(SecaoCopia, "ArqCsDefault", nome);
  p.ArqCsUltimo = TArquivoIni::LeValor(SecaoCopia, "ArqCsUltimo", nome);
  return p;
}

std::string TextoCaminho(const fs::path& local) {
  if (const std::optional<std::string> comUnidade = CaminhoComUnidade(local)) return *comUnidade;
  return platform::utf8ToCp1252(local.string());
}

fs::path CaminhoLocalCopia(std::string_view caminho) {
  return platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(caminho)));
}

std::string PastaComUnidade(const std::string& pasta) {
  if (pasta.empty() || TemUnidade(pasta)) return pasta;
  return TextoCaminho(platform::toLocalPath(platform::cp1252ToUtf8(pasta)));
}

bool TemUnidade(std::string_view caminho) {
  return caminho.size() >= 2 && caminho[1] == ':' && std::isalpha(static_cast<unsigned char>(caminho[0])) &&
         static_cast<unsigned char>(caminho[0]) < 128;
}

std::string UnidadeAtual() {
  std::error_code ec;
  const std::string atual = TextoCaminho(fs::current_path(ec));
  return TemUnidade(atual) ? atual.substr(0, 2) : std::string();
}

bool CriaPastaCopia(const std::string& pasta) {
  if (!TemUnidade(pasta) || !platform::DriveTable::instance().ready(pasta[0])) return false;
  const fs::path local = CaminhoLocalCopia(pasta);
  platform::ensureFolder(local);
  std::error_code ec;
  return fs::is_directory(local, ec);
}

std::string PastaCopiaPadrao() { return TextoCaminho(DiretorioPrograma() / "CopSeg"); }

std::string ParteNome(std::string_view caminho) {
  const auto p = caminho.find_last_of("\\/:");
  return std::string(p == std::string_view::npos ? caminho : caminho.substr(p + 1));
}

std::string PartePasta(std::string_view caminho) {
  const auto p = caminho.find_last_of("\\/:");
  if (p == std::string_view::npos) return {};
  return platform::withoutTrailingSeparators(caminho.substr(0, p + 1));
}

std::string ExtensaoMaiuscula(std::string_view nome) {
  const auto p = nome.rfind('.');
  if (p == std::string_view::npos) return {};
  return platform::cp1252UpperText(nome.substr(p));
}

bool NomeBancoDeclaracao(std::string_view nome) {
  const std::string maiusculo = platform::cp1252UpperText(nome);
  if (maiusculo.size() <= 12 || maiusculo.compare(0, 8, "VESK2010") != 0 ||
      maiusculo.compare(maiusculo.size() - 4, 4, ".FDB") != 0 || maiusculo == TColecao::ArquivoModelo)
    return false;
  for (std::size_t i = 8; i + 4 < maiusculo.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(maiusculo[i])) || static_cast<unsigned char>(maiusculo[i]) > 127)
      return false;
  return true;
}

TListaCopia ListaBancoCompleto() {
  TListaCopia lista;
  // Nothing of the data folder is looked at, nor the catalogue opened,
  // before the door's gate lets through.
  if (!pastaListada(lista)) return lista;
  adiciona(lista, TColecao::ArquivoControle);
  if (!lista.falha.empty()) return lista;

  TColecao::Database* banco = TColecao::ObtemBancoControle();
  if (!banco || !banco->connected() || TColecao::BancoControleInutilizavel()) {
    lista.falha = cp("Não foi possível ler o catálogo de declarações do banco de dados.");
    return lista;
  }
  std::vector<std::string> nomes;
  try {
    platform::fb::Transaction leitura(banco, {"read_committed", "rec_version", "nowait"});
    platform::fb::Query q(&leitura);
    q.setSql("select ARQUIVO from VESKS where AN_RETENCA > 2003 order by VESK_DK");
    if (!TColecao::AbreDataSet(q)) {
      lista.falha = cp("Não foi possível ler o catálogo de declarações do banco de dados.");
      return lista;
    }
    for (q.first(); !q.eof(); q.next())
      nomes.push_back(TextoCampo(q.field("ARQUIVO")));
    q.close();
    leitura.commit();
  } catch (const platform::fb::Error& e) {
    lista.falha = cp("Não foi possível ler o catálogo de declarações do banco de dados: ") + e.text();
    return lista;
  }
  std::vector<std::string> vistos;
  for (const std::string& nome : nomes) {
    if (!nomeSimples(nome)) {
      lista.falha = cp("O catálogo de declarações indica um arquivo inválido: \"") + nome + "\".";
      return lista;
    }
    const std::string chave = platform::cp1252UpperText(nome);
    if (std::find(vistos.begin(), vistos.end(), chave) != vistos.end()) continue;
    vistos.push_back(chave);
    adiciona(lista, nome);
    if (!lista.falha.empty()) return lista;
  }
  return lista;
}

TListaCopia ListaDeclaracao(const std::string& arquivo) {
  TListaCopia lista;
  if (!nomeSimples(arquivo)) {
    lista.falha = cp("Nome de arquivo inválido: ") + arquivo;
    return lista;
  }
  if (!pastaListada(lista)) return lista;
  adiciona(lista, arquivo);
  return lista;
}

TResultadoCopia GravaCopia(const TListaCopia& lista, const std::string& alvo, bool direto, VeskProgresso progresso) {
  TResultadoCopia r;
  if (!lista.Pronta()) {
    r.falha = lista.falha;
    return r;
  }
  // A data folder a restore left half swapped, or one that cannot be
  // judged, is no one's to back up: asked again right before packing.
  if (std::string bloqueio = TPastaDados::Bloqueio(); !bloqueio.empty()) {
    r.falha = std::move(bloqueio);
    return r;
  }
  // Written straight to the archive's name: the library's writer keeps the
  // previous archive as it is until the new one is complete and on the
  // disk, and makes its own temporary name only where none is. No other
  // name in the folder is the backup's.
  const fs::path local = CaminhoLocalCopia(alvo);
  if (!direto) LimpaSobrasCopia(local.parent_path());
  // The folder is remembered before anything is written into it: what this
  // backup leaves if it ends midway goes at the next start.
  TCopiaEmCurso emCurso;
  emCurso.alvo = local;
  const bool marcada = !direto && emCurso.Cria();
  std::optional<platform::AtomicFile::NameWatch> nomes;
  if (marcada)
    nomes.emplace(local, [&emCurso](const fs::path& nome, std::optional<ino_t> numero) {
      return emCurso.Anota(nome, numero);
    });
  struct Solta {
    TCopiaEmCurso* emCurso;
    ~Solta() {
      if (emCurso) emCurso->marca.Remove();
    }
  } solta{marcada ? &emCurso : nullptr};
  esvaziaFila();
  for (const TArquivoCopia& a : lista.arquivos) {
    std::vector<char> caminho(a.biblioteca.begin(), a.biblioteca.end());
    caminho.push_back('\0');
    if (AdicionaArquivo(caminho.data()) != 1) {
      esvaziaFila();
      r.falha = cp("O arquivo ") + a.biblioteca + cp(" não pôde ser incluído na cópia de segurança.");
      return r;
    }
  }
  std::error_code ec;
  const bool anterior = fs::is_regular_file(local, ec);
  TVigiaCopia vigiaCopia{progresso, platform::TVigiaEspaco(local)};
  vigiaCopia.espaco.Olha();
  vigia = &vigiaCopia;
  try {
    r.resultado = Comprimir(alvo.c_str(), &progressoVigiado);
  } catch (...) {
    r.resultado = 0;
  }
  vigia = nullptr;
  if (r.resultado != 1) {
    // The library said what it met in its own box; this says which file
    // and which drive, and that the previous archive is as it was.
    vigiaCopia.espaco.Olha();
    if (r.resultado == 0 && r.falha.empty()) r.falha = falhaDaGravacao(alvo, anterior, vigiaCopia.espaco.Cheio());
    return r;
  }
  if (marcada) emCurso.Identifica(local);
  return r;
}

} // namespace vesk
