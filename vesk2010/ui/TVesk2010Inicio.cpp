// Start-up work of the main window: its creation steps, the adoption or
// deletion of declaration files the catalogue does not list, the opening
// sequence with the tips window, the backup listing and the start dialog.
#include "vesk2010/ui/TVesk2010.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "platform/causes/CausaSistema.h"
#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/CabecalhoCatalogo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/Formatos.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vesk {

namespace {

using platform::fb::Value;

const char* const kChaveRegistro = "HKEY_LOCAL_MACHINE\\Software\\Programas OZT\\VESK2010";

int inteiro(const Value& v) { return v.isNull() ? 0 : v.asInt(); }

// "VESK2010" + at least fifteen characters + ".FDB", without regard to case;
// never the control database or the template.
bool arquivoDeDeclaracao(const std::string& nome) {
  std::string m;
  for (unsigned char c : nome) m += static_cast<char>(std::toupper(c));
  if (m == "VESK.FDB" || m == "VESK2010PD.FDB") return false;
  return m.size() >= 8 + 15 + 4 && m.compare(0, 8, "VESK2010") == 0 && m.compare(m.size() - 4, 4, ".FDB") == 0;
}

// A folder the start looks into could not be read: the clerk is told which
// and why, and that what it may hold was not looked for, rather than shown
// nothing as though the folder were empty. CP1252.
std::string PastaNaoLida(const std::string& pasta, int erro, const char* naoProcurado) {
  const auto cp = [](const char* utf8) { return platform::utf8ToCp1252(utf8); };
  return cp("Este programa não consegue ler a pasta ") + pasta + ": " + platform::TextoCausaLeitura(erro, true) + ". " +
         cp(naoProcurado) + cp(". Verifique a pasta e abra este programa novamente.");
}

// A declaration file of the data folder whose type the disk could not
// tell: none of them was taken in or offered for deletion. CP1252.
std::string ArquivoNaoExaminado(const std::filesystem::path& arquivo, int erro) {
  const auto cp = [](const char* utf8) { return platform::utf8ToCp1252(utf8); };
  return cp("Este programa não consegue ler o arquivo ") + CaminhoExibido(arquivo) + ": " +
         platform::TextoCausaLeitura(erro, false) + ". " +
         cp("Os arquivos de declaração da pasta de dados que o catálogo não lista não foram incorporados. Verifique "
            "o arquivo e abra este programa novamente.");
}

// Whether the files should be deleted, naming each one; Enter answers
// "Não". qualidade follows "o arquivo"/"os arquivos" in the question.
int PerguntaExclusao(const std::vector<std::filesystem::path>& arquivos, const std::string& qualidade) {
  const auto nome = [](const std::filesystem::path& a) { return CaminhoExibido(a); };
  std::string texto;
  if (arquivos.size() == 1) {
    texto = "Deseja que o arquivo " + nome(arquivos.front()) + qualidade + platform::utf8ToCp1252(" seja excluído?");
  } else {
    texto = "Deseja que os arquivos" + qualidade + platform::utf8ToCp1252(" abaixo sejam excluídos?\r");
    for (const auto& a : arquivos) texto += "\r  - " + nome(a);
  }
  return PerguntaDestrutiva(texto, TipoDialogo::Confirmacao);
}

} // namespace

void AbortaInicio() { InicioAbortado = true; }

void TVesk2010::FormCreate() {
  InicioAbortado = false;
  {
    const std::string conteudo = "RootDirectory = " + platform::withoutTrailingSeparators(DiretorioPrograma().string()) + "\r\n\r\n";
    // A program folder that takes no file (read-only, full, a stick that
    // refuses it) is said, naming the file; the start goes on.
    const std::filesystem::path conf = platform::resolveNoCase(DiretorioPrograma() / "Firebird.conf");
    std::error_code ec;
    if (!platform::writeFileAtomically(conf, conteudo, ec)) {
      std::string texto = platform::utf8ToCp1252("Não foi possível gravar o arquivo ") + CaminhoExibido(conf) + ". " +
                          CausaDaGravacao(ec.value(), conf);
      while (!texto.empty() && texto.back() == ' ') texto.pop_back();
      TErro::MostraMensagem(texto, TipoDialogo::Erro);
    }
  }
  if (QScreen* tela = QGuiApplication::primaryScreen(); tela && tela->logicalDotsPerInch() > 96.0)
    TErro::MostraMensagem(TErro::FormataMensagem(185, ""), TipoDialogo::Aviso);
  ForcaFormatos();
  if (!FormatoDataAceito(Formatos.formatoDataCurta)) {
    TErro::MostraMensagem(TErro::FormataMensagem(372, ""), TipoDialogo::Erro);
    TColecao::DefineBancoDeclaracaoInutilizavel(true);
    InicioAbortado = true;
    return;
  }
  TColecao::DefineBancoControleInutilizavel(false);
  TColecao::ReabilitaBancoDeclaracao();
  declaracaoAberta_ = false;
  Ocupado = 0;
  lePreferencias();
  ObtemColecaoVesk();
  atualizaMenus();
  if (!TColecao::BancoControleInutilizavel() && ObtemColecaoVesk().Vazia()) VerificaExistenciaBancos();
  // Data an earlier run kept away from their declaration's name are offered
  // back, once the catalogue's database opened through the gate.
  if (!TColecao::BancoControleInutilizavel() && !platform::endRequested()) OfereceCopiasGuardadas();
}

void TVesk2010::VerificaExistenciaBancos() {
  namespace fs = std::filesystem;
  // Through the data folder's door: nothing is looked at while its gate
  // keeps the folder shut.
  const TPastaDados::TLista lista = TPastaDados::Lista();
  std::vector<fs::path> arquivos;
  for (const fs::directory_entry& e : lista.entradas) {
    if (!arquivoDeDeclaracao(e.path().filename().string())) continue;
    // Asked of the disk for each one, through a link too: a type that
    // cannot be read says nothing of the file, and nothing is adopted or
    // offered for deletion while one may be left out.
    struct stat st {};
    if (::stat(e.path().c_str(), &st) != 0) {
      if (errno == ENOENT) continue;  // gone since the listing, or a link to nothing
      TErro::MostraMensagem(ArquivoNaoExaminado(e.path(), errno), TipoDialogo::Erro);
      return;
    }
    if (S_ISREG(st.st_mode)) arquivos.push_back(e.path());
  }
  if (!lista) {
    TErro::MostraMensagem(lista.bloqueada ? lista.motivo
                                          : PastaNaoLida(TPastaDados::Exibido(), lista.erro,
                                                         "Os arquivos de declaração guardados nela não foram procurados"),
                          TipoDialogo::Erro);
    return;
  }
  std::sort(arquivos.begin(), arquivos.end());
  const std::size_t n = arquivos.size();
  if (n == 0) return;

  // An end requested from outside answers no question: the scan stops
  // there, with nothing adopted or deleted from then on.
  auto pergunta = [](const std::string& t) {
    return TErro::MostraMensagem(t, TipoDialogo::Confirmacao, 0, Botao::Sim | Botao::Nao);
  };
  const std::string adotar =
      n == 1 ? platform::utf8ToCp1252("Existe 1 arquivo de banco de dados de declaração no diretório de trabalho. "
                                      "Deseja que essa declaração fique disponível para trabalho?")
             : "Existem " + std::to_string(n) +
                   platform::utf8ToCp1252(" arquivos de banco de dados de declaração no diretório de trabalho. "
                                          "Deseja que essas declarações fiquem disponíveis para trabalho?");
  const int resposta = pergunta(adotar);
  if (platform::endRequested()) return;
  if (resposta == Resposta::Nao) {
    if (PerguntaExclusao(arquivos, "") == Resposta::Sim && !platform::endRequested())
      for (const fs::path& a : arquivos) TPastaDados::Remove(platform::utf8ToCp1252(a.filename().string()));
    return;
  }

  TErros erros;
  TColecaoVesk& catalogo = ObtemColecaoVesk();
  std::vector<fs::path> recusados;
  std::vector<fs::path> semCabecalho;  // sound, but naming no declarant
  platform::fb::Database banco;
  banco.addParam("user_name=SYSDBA");
  banco.addParam(std::string("password=") + TColecao::SenhaBanco);
  banco.addParam("lc_ctype=WIN1252");
  const auto desliga = [&banco] {
    try {
      banco.disconnect(platform::fb::Database::EndAction::Commit);
    } catch (const std::exception&) {
    }
  };
  for (const fs::path& arquivo : arquivos) {
    if (platform::endRequested()) break;
    platform::BusyCursor ampulheta;
    bool compativel = false;
    // A file from outside is checked before the engine is given it: a
    // damaged one counts as refused instead of hanging or ending the start.
    // One held by another program, or that cannot be written, is sound:
    // the clerk is told why it was left out, and it is neither counted as
    // refused nor offered for deletion.
    std::string motivo;
    bool semDano = false;
    if (TColecao::VerificaArquivoExterno(arquivo.string(), motivo, &semDano)) {
      try {
        banco.disconnect(platform::fb::Database::EndAction::Commit);
        banco.setFileName(arquivo.string());
        banco.connect();
        platform::fb::Transaction t(&banco, {"read_committed", "rec_version", "nowait"});
        t.start();
        platform::fb::Query q(&t);
        q.setSql("SELECT * FROM VERSAO");
        q.open();
        compativel = !q.isEmpty() && inteiro(q.field("ANO")) == TColecao::AnoBanco &&
                     inteiro(q.field("VERSAO")) >= TColecao::VersaoMinima;
        q.close();
        if (compativel) {
          try {
            // Each file is catalogued under its own header only: nothing of
            // the file read before it.
            TVesk rascunho;
            rascunho.DefineErros(&erros);
            q.setSql("SELECT * FROM VESKS");
            q.open();
            if (!q.isEmpty()) CarregaCabecalhoCatalogo(rascunho, q);
            q.close();
            t.commit();
            banco.disconnect(platform::fb::Database::EndAction::Commit);
            if (rascunho.ObtemContribuinte().ObtemNi().empty()) {
              semCabecalho.push_back(arquivo);
            } else if (!platform::endRequested()) {
              rascunho.DefineVeskDk({});
              rascunho.Arquivo = platform::utf8ToCp1252(arquivo.filename().string());
              catalogo.AtualizaControle(rascunho);
            }
          } catch (const std::exception&) {
            // The header could not be read: the file is left as it is.
          }
          continue;
        }
        t.commit();
      } catch (const platform::fb::Error& e) {
        compativel = false;
        if (e.refusal() != platform::fb::FileRefusal::None) {
          semDano = true;
          motivo = e.text();
        }
      } catch (const std::exception&) {
        compativel = false;
      }
    }
    desliga();
    if (semDano) {
      if (!motivo.empty() && !platform::endRequested())
        TErro::MostraMensagem(platform::utf8ToCp1252("Não foi possível estabelecer a conexão com o banco de dados ") +
                                  CaminhoExibido(arquivo) +
                                  platform::utf8ToCp1252(". Mensagem retornada: ") + motivo,
                              TipoDialogo::Erro);
      continue;
    }
    recusados.push_back(arquivo);
  }
  desliga();
  if (platform::endRequested()) return;
  if (!semCabecalho.empty()) {
    const auto nome = [](const fs::path& a) { return CaminhoExibido(a); };
    std::string texto;
    if (semCabecalho.size() == 1) {
      texto = "O arquivo " + nome(semCabecalho.front()) +
              platform::utf8ToCp1252(" não foi incorporado pois não contém os dados de identificação da declaração.");
    } else {
      texto = platform::utf8ToCp1252("Os arquivos abaixo não foram incorporados pois não contêm os dados de "
                                     "identificação da declaração:\r");
      for (const fs::path& a : semCabecalho) texto += "\r  - " + nome(a);
    }
    TErro::MostraMensagem(texto, TipoDialogo::Informacao);
    if (platform::endRequested()) return;
  }
  // Asked once, when every refused file is known, naming each one.
  const bool excluirRecusados =
      !recusados.empty() &&
      PerguntaExclusao(recusados, platform::utf8ToCp1252(" com versão do banco de dados incompatível com esta versão "
                                                         "do programa")) == Resposta::Sim;
  if (platform::endRequested()) return;
  if (!recusados.empty())
    TErro::MostraMensagem(
        std::to_string(recusados.size()) +
            platform::utf8ToCp1252(recusados.size() == 1
                                       ? " arquivo não foi incorporado pois versão do banco de dados é "
                                         "incompatível com esta versão do programa. "
                                       : " arquivos não foram incorporados pois versão do banco de dados "
                                         "é incompatível com esta versão do programa. "),
        TipoDialogo::Informacao);
  if (excluirRecusados && !platform::endRequested())
    for (const fs::path& a : recusados) TPastaDados::Remove(platform::utf8ToCp1252(a.filename().string()));
  catalogo.Reabre();
  atualizaMenus();
}

void TVesk2010::AbrirDialogoInicial() {
  bool jaMostrou = false;
  {
    const std::string v = TArquivoIni::LeValor("Geral", "JahMostrou", "");
    try {
      std::size_t fim = 0;
      if (!v.empty()) jaMostrou = std::stol(v, &fim) != 0 && fim == v.size();
    } catch (...) {
      jaMostrou = false;
    }
  }
  if (!jaMostrou) {
    ExecutaComando(Comando::Ouehdenovo1);
    if (ObtemColecaoVesk().Vazia()) VerificaCopiaDeSeguranca();
  }
  if (Ocupado) return;
  Ocupado = 1;
  try {
    if (PodeAbrirForm(QStringLiteral("FoInicial")) && FecharDeclaracao() &&
        ExecutaInicial(ObtemDeclaracao(), ObtemColecaoVesk(), this))
      AbrirDeclaracao();
    ObtemColecaoVesk().Reabre();
    atualizaMenus();
  } catch (...) {
    Ocupado = 0;
    throw;
  }
  Ocupado = 0;
}

void TVesk2010::VerificaCopiaDeSeguranca() {
  const std::optional<std::string> valor = platform::readRegistry(kChaveRegistro, "DirCsDefault");
  if (!valor || valor->empty()) return;
  const std::string pasta = *valor;
  const std::filesystem::path local = platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(pasta)));
  std::vector<std::filesystem::path> copias;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(local, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::error_code tipo;
    if (ext == ".cmp" && it->is_regular_file(tipo)) copias.push_back(it->path());
  }
  // A folder that is not there (a removable disk taken out) holds no copy;
  // one that is there and cannot be read is said.
  if (ec && platform::CausaDoErro(ec.value()) != platform::TCausaSistema::Ausente) {
    TErro::MostraMensagem(PastaNaoLida(CaminhoExibido(local), ec.value(),
                                       "As cópias de segurança guardadas nela não foram procuradas"),
                          TipoDialogo::Aviso);
    return;
  }
  if (copias.empty()) return;
  std::sort(copias.begin(), copias.end());
  std::string linhas;
  for (const auto& c : copias) {
    const QDateTime quando = QFileInfo(QString::fromStdString(c.string())).lastModified();
    linhas += "  - " + platform::utf8ToCp1252(c.filename().string()) + " de " +
              quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toStdString() + "\r";
  }
  std::string mensagem;
  if (copias.size() == 1)
    mensagem = platform::utf8ToCp1252("Um arquivo de cópia de segurança foi encontrado no diretório ") + pasta + ":\r" +
               linhas + "\r" +
               platform::utf8ToCp1252("Se desejar restaurá-lo utilize a opção ferramentas/cópia de segurança/restaurar.");
  else
    mensagem = platform::utf8ToCp1252("Os seguintes arquivos de cópia de segurança foram encontrados no diretório ") +
               pasta + ":\r\r" + linhas + "\r" +
               platform::utf8ToCp1252(
                   "Se desejar restaurar algum arquivo utilize a opção ferramentas/cópia de segurança/restaurar.");
  TErro::MostraMensagem(mensagem, TipoDialogo::Informacao);
}

} // namespace vesk
