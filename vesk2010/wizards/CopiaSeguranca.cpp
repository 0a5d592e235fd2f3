#include "vesk2010/wizards/CopiaSeguranca.h"

#include "platform/Cp1252.h"
#include "platform/Drives.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

namespace vesk {

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

TMoveArquivo& moveAtual() {
  static TMoveArquivo move;
  return move;
}

std::string semEspacosFinais(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

bool nomeSimples(const std::string& nome) {
  return !nome.empty() && nome != "." && nome != ".." && nome.find_first_of("/\\:") == std::string::npos;
}

// Adds one database file to the list after making sure it can be read and
// the library can be given its path.
void adiciona(TListaCopia& lista, const fs::path& local) {
  const fs::path arquivo = platform::resolveNoCase(local);
  const std::string texto = TextoCaminho(arquivo);
  std::error_code ec;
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

// The library writes an archive under ".NAME.PROCESS-N" beside it and
// renames it once complete; for a backup NAME is the archive's ".tmp". One
// whose process no longer runs was left by a packing that ended midway.
bool sobraDeCopia(std::string_view nome) {
  if (nome.size() < 2 || nome.front() != '.') return false;
  const auto traco = nome.rfind('-');
  if (traco == std::string_view::npos || !soDigitos(nome.substr(traco + 1))) return false;
  const auto ponto = nome.rfind('.', traco);
  if (ponto == std::string_view::npos || ponto == 0 || !soDigitos(nome.substr(ponto + 1, traco - ponto - 1)))
    return false;
  const std::string base = platform::cp1252UpperText(nome.substr(1, ponto - 1));
  if (base.size() <= 8 || (!base.ends_with(".CMP.TMP") && !base.ends_with(".DBK.TMP"))) return false;
  const long processo = std::stol(std::string(nome.substr(ponto + 1, traco - ponto - 1)));
  if (processo <= 0 || static_cast<pid_t>(processo) == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(processo), 0) != 0 && errno == ESRCH;
}

} // namespace

void LimpaSobrasCopia(const fs::path& pasta) {
  std::vector<fs::path> sobras;
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    if (sobraDeCopia(it->path().filename().string()) && fs::is_regular_file(fs::symlink_status(it->path(), e)))
      sobras.push_back(it->path());
  }
  for (const fs::path& sobra : sobras) fs::remove(sobra, ec);
}

void LimpaSobrasCopias() {
  const std::string pastas[] = {TArquivoIni::LeValor(SecaoCopia, "DirCsDefault", ""),
                                TArquivoIni::LeValor(SecaoCopia, "DirCsUltimo", ""),
                                platform::readRegistry(ChaveRegistroCopia, "DirCsDefault").value_or(""),
                                PastaCopiaPadrao()};
  std::vector<fs::path> vistas;
  for (const std::string& texto : pastas) {
    const std::string pasta = RetiraBarraFinal(texto);
    if (pasta.empty()) continue;
    // Diskettes and CDs are never asked.
    if (TemUnidade(pasta) && (platform::DriveTable::instance().typeOf(pasta[0]) != platform::DriveType::Fixed ||
                              !platform::DriveTable::instance().ready(pasta[0])))
      continue;
    const fs::path local = CaminhoLocalCopia(pasta);
    std::error_code ec;
    if (!fs::is_directory(local, ec) || std::find(vistas.begin(), vistas.end(), local) != vistas.end()) continue;
    vistas.push_back(local);
    LimpaSobrasCopia(local);
  }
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

void DefineMoveArquivo(TMoveArquivo move) { moveAtual() = std::move(move); }

bool MoveArquivo(const fs::path& de, const fs::path& para) {
  if (moveAtual()) return moveAtual()(de, para);
  std::error_code ec;
  fs::rename(de, para, ec);
  return !ec;
}

TListaCopia ListaBancoCompleto() {
  TListaCopia lista;
  const fs::path dados = DiretorioDados();
  adiciona(lista, dados / TColecao::ArquivoControle);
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
      nomes.push_back(q.field("ARQUIVO").isNull() ? std::string() : semEspacosFinais(q.field("ARQUIVO").asString()));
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
    adiciona(lista, dados / platform::cp1252ToUtf8(nome));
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
  adiciona(lista, DiretorioDados() / platform::cp1252ToUtf8(arquivo));
  return lista;
}

TResultadoCopia GravaCopia(const TListaCopia& lista, const std::string& alvo, bool direto, VeskProgresso progresso) {
  TResultadoCopia r;
  if (!lista.Pronta()) {
    r.falha = lista.falha;
    return r;
  }
  const std::string arquivo = direto ? alvo : alvo + ".tmp";
  const fs::path local = CaminhoLocalCopia(arquivo);
  if (!direto) LimpaSobrasCopia(local.parent_path());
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
  try {
    r.resultado = Comprimir(arquivo.c_str(), progresso);
  } catch (...) {
    r.resultado = 0;
  }
  std::error_code ec;
  if (r.resultado != 1) {
    if (!direto) fs::remove(local, ec);
    return r;
  }
  if (!direto && !MoveArquivo(local, CaminhoLocalCopia(alvo))) {
    r.resultado = 0;
    r.falha = cp("A nova cópia de segurança foi gravada em ") + arquivo +
              cp(", mas não foi possível colocá-la no lugar de ") + alvo + ".";
  }
  return r;
}

} // namespace vesk
