// Every window of the program's inventory that has a field, ended from
// outside with something typed there and not left, by every end of the
// matrix (GdlumoFora.h: Fins): SIGTERM, SIGHUP, a second SIGTERM, SIGTERM
// then SIGKILL 8 s later, the display killed at once and 8 s after the last
// key. What was typed is kept first (the pending-forms record holds it
// before any box of the end shows), and the next start offers it back,
// naming the window, and opens a window that shows it; a window whose
// typing no record can keep (a file's name, a date a wizard is still to
// use) says so before the end: in a box that asks, with the display there,
// and on the error output when the display went. A search typed in a list
// is no data: the end goes on without a word about it. The data-entry
// forms have their own matrix (FimTest.cpp, FimRecusadoTest.cpp).
#include "GdlumoFora.h"

#include "support/fora/varredura/Inventarios.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

// What the end does with a window's typing.
enum class Destino {
  Guardado,  // kept in the record, offered back at the next start
  Perdido,   // no record keeps it: said before the end
  Pesquisa,  // a search, no data: the end goes on
};

struct JanelaComCampo {
  std::string classe;  // in the inventory
  std::string nome;    // of the scenarios
  // From the main window in front: the window, and something typed there.
  std::function<void(fora::Programa&)> leva;
  Destino destino;
  std::string valor;      // what was typed (Guardado: what the window offered back shows)
  std::string nomeNoFim;  // how the end names the window
  std::string oferta;     // Guardado: the question at the next start
  std::string abre;       // Guardado: the title the window the offer opens starts with
  // With the display there, the program waits for the clerk with a box
  // (a check refused, a box was up, typing would be lost).
  bool aguarda = true;
};

std::string Digitos(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// A box of the window shows the value (a masked box by its digits).
bool Mostra(const fora::No& janela, const std::string& valor) {
  const bool soDigitos = valor == Digitos(valor);
  return janela.Busca([&](const fora::No& n) {
    return n.papel == "text" && (n.texto == valor || (soDigitos && Digitos(n.texto) == valor));
  }) != nullptr;
}

// The pending-forms record of the program folder holds a box with that
// text (CP1252; the values typed here are plain ASCII).
bool Registrado(const fora::Instalacao& i, const std::string& valor) {
  std::ifstream f(i.Pasta() / "GDLumoPendentes.ini", std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return texto.find("=" + valor + "\r\n") != std::string::npos;
}

bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The box that says the program was asked to end, once it has the
// keyboard (over a box that was up before the end came).
fora::Caixa CaixaDoFim(fora::Programa& p) {
  p.EsperaAtiva(
      [](const fora::No& a) {
        return a.Busca([](const fora::No& n) { return Tem(n.nome, kPedidoDeFim) || Tem(n.texto, kPedidoDeFim); }) !=
               nullptr;
      },
      "the box that says the program was asked to end");
  return p.EsperaCaixa();
}

// The active window once it shows a widget with that name (a wizard's page
// told by its text).
std::function<bool(const fora::No&)> Mostra(const std::string& nome) {
  return [nome](const fora::No& a) { return a.Busca([&](const fora::No& n) { return n.nome == nome; }) != nullptr; };
}

std::function<bool(const fora::No&)> Titulo(const std::string& inicio) {
  return [inicio](const fora::No& a) { return a.nome.rfind(inicio, 0) == 0; };
}

// --- the ways to the windows, by keys ---

constexpr const char* kResponsavel = "Informações do Responsável pela Declaração da Lumo";
constexpr const char* kNomeResponsavel = "CONTABIL EXATA";

// Declaração > Dados Responsável: CNPJ chosen, the name typed, the other
// required fields left empty.
void ResponsavelComNome(fora::Programa& p) {
  p.Teclas({"Alt+D", "d"});
  p.EsperaAtiva(Titulo(kResponsavel), "the responsible person's window");
  Em(p, "the kind of registration", Chamado("radio button", "CNPJ"));
  p.Tecla("space");
  p.TabAte(Texto("Nome/Razão Social"), "the responsible person's name");
  p.Digita(kNomeResponsavel);
}

// The recording wizard's data page: the establishment ticked, CNPJ chosen,
// the name typed, the other required fields left empty.
void GravacaoComNome(fora::Programa& p) {
  p.Teclas({"Alt+D", "g"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Assistente para Gravação"; }, "the recording wizard");
  Em(p, "\"Avançar\" of the wizard's first page", Chamado("push button", "Avançar >"));
  p.Tecla("Return");
  Em(p, "the establishments to record", [](const fora::No& n) { return n.papel == "list"; });
  p.Teclas({"space", "Alt+A"});
  Em(p, "the kind of registration of the responsible person", Chamado("radio button", "CNPJ"));
  p.Tecla("space");
  p.TabAte(Texto("Nome/Razão Social"), "the responsible person's name", 4);
  p.Digita(kNomeResponsavel);
}

// The retification wizard's data page: the establishment and its link
// ticked, CNPJ chosen, the name typed, the other required fields empty.
void RetificacaoComNome(fora::Programa& p) {
  p.Teclas({"Alt+D", "r"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Retificação da Declaração"; }, "the retification's rules");
  p.Tecla("Alt+O");
  Em(p, "\"Avançar\" of the retification's first page", Chamado("push button", "Avançar >"));
  p.Tecla("Return");
  Em(p, "the establishments to retify", [](const fora::No& n) { return n.papel == "list"; });
  p.Teclas({"space", "Tab"});
  Em(p, "the links to retify", [](const fora::No& n) { return n.papel == "list"; });
  p.Teclas({"space", "Alt+A"});
  Em(p, "the kind of registration of the responsible person", Chamado("radio button", "CNPJ"));
  p.Tecla("space");
  p.TabAte(Texto("Nome/Razão Social"), "the responsible person's name", 4);
  p.Digita("CONTABIL RETIFICA");
}

// "Nova Declaração": CNPJ chosen, a new number and the name typed, the
// name not left.
void NovaDeclaracaoDigitada(fora::Programa& p) {
  p.Teclas({"Alt+D", "Return"});
  Em(p, "the CNPJ choice of \"Nova Declaração\"", Chamado("radio button", "CNPJ"));
  p.Teclas({"space", "Tab"});
  Em(p, "CNPJ/CEI", Texto("CNPJ/CEI"));
  p.Digita("11444777000161");
  p.Teclas({"Tab", "Tab", "Tab"});
  Em(p, "Razão Social", Texto("Razão Social"));
  p.Digita("MERCADO NOVO LTDA");
}

// In an open menu, Down to the item that begins so, and Enter.
void Item(fora::Programa& p, const std::string& inicio) {
  for (int k = 0; k < 6; ++k) {
    const auto f = p.Focado();
    if (f && f->papel == "menu item" && f->nome.rfind(inicio, 0) == 0) {
      p.Tecla("Return");
      return;
    }
    p.Tecla("Down");
  }
  throw fora::Falha("no menu item \"" + inicio + "\" under the arrows:\n" + p.Descreve());
}

// A file's name typed where the page takes it.
void DigitaArquivo(fora::Programa& p) {
  p.TabAte([](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); }, "the file's name", 20);
  p.Tecla("Ctrl+a");
  p.Digita("/tmp/LUMO2009.dec");
}

// The establishment list, the keyboard in its rows.
void NaListaDeEstabelecimentos(fora::Programa& p) {
  p.Teclas({"Alt+D", "Down", "Return"});
  Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
  p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the establishment list");
}

// The recording wizard up to its result page (every field of the
// responsible person valid, its check run), and a date typed there.
void GravacaoComData(fora::Programa& p) {
  p.Teclas({"Alt+D", "g"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Assistente para Gravação"; }, "the recording wizard");
  Em(p, "\"Avançar\" of the wizard's first page", Chamado("push button", "Avançar >"));
  p.Tecla("Return");
  Em(p, "the establishments to record", [](const fora::No& n) { return n.papel == "list"; });
  p.Teclas({"space", "Alt+A"});
  Em(p, "the kind of registration of the responsible person", Chamado("radio button", "CNPJ"));
  p.Tecla("space");
  const std::vector<std::pair<std::string, std::string>> campos = {
      {"Inscrição (CNPJ/CEI/CPF)", kCnpj}, {"Nome/Razão Social", "CONTABIL EXATA LTDA"},
      {"Logradouro", "RUA DAS PALMEIRAS"}, {"Número", "45"},
      {"Complemento", "SALA 2"},           {"Bairro", "CENTRO"},
      {"CEP", "01001000"},                 {"Município", "3550308"},
      {"DDD", "11"},                       {"Telefone", "32345678"},
      {"E-mail", "contabil@exemplo.com.br"}, {"Nome", "MARIA DE SOUZA"},
      {"CPF", "11144477735"},              {"Data de Nascimento", "15031980"},
  };
  for (const auto& [nome, valor] : campos) {
    p.TabAte(Texto(nome), "\"" + nome + "\"", 4);
    p.Digita(valor);
  }
  p.Tecla("Alt+A");
  p.EsperaAtiva([](const fora::No& a) { return a.Busca([](const fora::No& n) { return n.nome == "Data da gravação:"; }); },
                "the result of the recording's check", std::chrono::seconds(120));
  p.TabAte([](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); }, "the recording date", 20);
  p.Digita("05032010");
}

const std::string kPerguntaResponsavel =
    "Quando o programa foi encerrado, o que estava digitado nos dados do responsável pela declaração não pôde ser "
    "gravado. Deseja abrir os dados do responsável com o que foi digitado?";

std::vector<JanelaComCampo> Janelas() {
  const std::string estabelecimento = std::string("o estabelecimento ") + kRazao + " (" + kCnpj + ")";
  return {
      {"TfmGravaDecl01", "the recording wizard's \"Dados do Responsável\"", GravacaoComNome, Destino::Guardado,
       kNomeResponsavel, "Dados do Responsável (Assistente para Gravação)",
       "Quando o programa foi encerrado, o que estava digitado na página \"Dados do Responsável\" do Assistente para "
       "Gravação não pôde ser gravado. Deseja abrir os dados do responsável com o que foi digitado?",
       kResponsavel},
      {"TfmGravaDecl01", "the retification wizard's \"Dados do Responsável\"", RetificacaoComNome, Destino::Guardado,
       "CONTABIL RETIFICA", "Dados do Responsável (Assistente para Retificação de Declaração)",
       "Quando o programa foi encerrado, o que estava digitado na página \"Dados do Responsável\" do Assistente para "
       "Retificação de Declaração não pôde ser gravado. Deseja abrir os dados do responsável com o que foi "
       "digitado?",
       kResponsavel},
      {"TfmNovaDecl", "\"Nova Declaração\"", NovaDeclaracaoDigitada, Destino::Guardado, "MERCADO NOVO LTDA",
       "GDLumo - Nova Declaração",
       "Quando o programa foi encerrado, o que estava digitado em \"Nova Declaração\" (MERCADO NOVO LTDA) não foi "
       "gravado. Deseja abrir a nova declaração com o que foi digitado?",
       "GDLumo - Nova Declaração", false},
      // Windows over a form: the form's typing is kept, the end waits for
      // the window over it.
      {"", "a check's box over the responsible person's window",
       [](fora::Programa& p) {
         ResponsavelComNome(p);
         Ate(p, "CEP");
         p.Digita("123");
         p.Tecla("Tab");
         p.EsperaCaixa();
       },
       Destino::Guardado, kNomeResponsavel, kResponsavel, kPerguntaResponsavel, kResponsavel},
      {"", "a question over the responsible person's window",
       [](fora::Programa& p) {
         ResponsavelComNome(p);
         p.Tecla("Escape");
         p.EsperaCaixa();  // "As informações não salvas serão perdidas. Deseja sair?"
       },
       Destino::Guardado, kNomeResponsavel, kResponsavel, kPerguntaResponsavel, kResponsavel},
      {"TfrmT8Munic", "the municipalities over the responsible person's window",
       [](fora::Programa& p) {
         ResponsavelComNome(p);
         Ate(p, "Município");
         p.Digita("3550308");
         p.TabAte(Chamado("push button", "..."), "the municipality's \"...\"");
         p.Tecla("space");
         p.EsperaAtiva([](const fora::No& a) { return a.nome != kResponsavel; }, "the municipalities");
       },
       Destino::Guardado, kNomeResponsavel, kResponsavel, kPerguntaResponsavel, kResponsavel},
      // The code tables' pick window (the inventory's base of TfrmT8Munic).
      {"", "the activities over the establishment's form, a search typed",
       [](fora::Programa& p) {
         AbreEstabelecimento(p);
         p.Tecla("End");
         p.Digita(" 2");
         p.Tecla("Ctrl+Tab");  // the next page, on the activity
         Em(p, "the activity", Texto("Atividade Econômica (CNAE)"));
         p.TabAte(Chamado("push button", "..."), "the activity's \"...\"");
         p.Tecla("space");
         p.EsperaAtiva(Titulo("Relação de Atividades Econômicas"), "the activities");
         p.TabAte([](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); }, "the search", 6);
         p.Digita("PADARIA");
       },
       Destino::Guardado, "RUA DAS FLORES 2", "GDLumo - Informações Referentes ao Estabelecimento",
       std::string("Quando o programa foi encerrado, o que estava digitado nas informações d") + estabelecimento +
           " não pôde ser gravado. Deseja abrir o estabelecimento com o que foi digitado?",
       "GDLumo - Informações Referentes ao Estabelecimento"},
      // Typing no record keeps.
      {"TfmAnalis00", "the analyser's file",
       [](fora::Programa& p) {
         p.Tecla("Alt+A");
         p.EsperaAtiva(Titulo("Assistente para Analisar"), "the analyser");
         DigitaArquivo(p);
       },
       Destino::Perdido, "/tmp/LUMO2009.dec", "Assistente para Analisar um arquivo LUMO"},
      {"TfmImport00", "the import's file",
       [](fora::Programa& p) {
         p.Teclas({"Alt+D", "p"});
         Item(p, "Ano Atual");
         p.EsperaAtiva(Titulo("Assistente para Importação"), "the import");
         DigitaArquivo(p);
       },
       Destino::Perdido, "/tmp/LUMO2009.dec",
       "Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual - Ano 2009)"},
      {"TfmConsultaDisquete", "the consultation's file",
       [](fora::Programa& p) {
         p.Teclas({"Alt+D", "c"});
         p.EsperaAtiva(Titulo("Consulta Arquivo do Ano-Base"), "the consultation");
         DigitaArquivo(p);
       },
       Destino::Perdido, "/tmp/LUMO2009.dec", "Consulta Arquivo do Ano-Base"},
      {"TfmCopEstab03", "the transfer's new registration",
       [](fora::Programa& p) {
         NaListaDeEstabelecimentos(p);
         p.Tecla("Alt+F3");
         p.EsperaAtiva(Titulo("Assistente"), "the transfer wizard");
         p.Tecla("Alt+A");
         Em(p, "the establishments of the wizard", [](const fora::No& n) { return n.papel == "combo box"; });
         p.Teclas({"Down", "Alt+A"});
         // The next page reads the establishment's employees first.
         p.EsperaAtiva(Mostra("Selecione os empregados que serão transferidos e clique no botão Avançar."),
                       "the employees to transfer");
         p.TabAte([](const fora::No& n) { return n.papel == "list" || n.papel == "table"; }, "the employees' list");
         p.Teclas({"space", "Alt+A"});
         p.EsperaAtiva(Mostra("Inscrição CNPJ/CEI"), "the new registration");
         Em(p, "the new registration", [](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); });
         p.Digita("22333444000");
       },
       Destino::Perdido, "22333444000", "Assistente - Transferir empregados para outra inscrição"},
      {"TfmGravaDecl03", "the recording's date", GravacaoComData, Destino::Perdido, "05032010",
       "Assistente para Gravação"},
      // Searches.
      {"TfmConEstab", "the establishment list's filter",
       [](fora::Programa& p) {
         p.Teclas({"Alt+D", "Down", "Return"});
         Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
         p.Digita("PADARIA");
       },
       Destino::Pesquisa, "PADARIA", "GDLumo - Informações Referentes aos Estabelecimentos", "", "", false},
      {"TfmConEmpreg", "the employee list's filter",
       [](fora::Programa& p) {
         AbreEstabelecimento(p);
         p.Tecla("Alt+V");
         Em(p, "the employee list's filter", Texto("PIS/PASEP"));
         p.TabAte(Texto("Nome"), "the employee list's name filter", 4);
         p.Digita("JOSE");
       },
       Destino::Pesquisa, "JOSE", "GDLumo - Informações Referentes aos Empregados / Servidores", "", "", false},
  };
}

// The windows of the inventory without a field the clerk types in, each
// with why; and those the matrix cannot reach, each with why.
const std::map<std::string, std::string> kSemCampo = {
    {"PreviewWindow", "the report's pages and buttons"},
    {"TfmAltVinculo00", "a wizard's page of text and buttons"},
    {"TfmAltVinculo01", "the establishment is chosen in a list"},
    {"TfmAltVinculo02", "the new bond code is chosen in a list that takes no typing"},
    {"TfmAnalis02", "the analyser's last page: text and buttons"},
    {"TfmAnalisRegras", "read-only rules"},
    {"TfmBackup00", "the backup's file is chosen in the file dialog; its text is read-only"},
    {"TfmConsulta01", "shows a file's data, read-only"},
    {"TfmConsulta02", "shows a file's data, read-only"},
    {"TfmConsulta03", "shows a file's data, read-only"},
    {"TfmConsulta04", "shows a file's data, read-only"},
    {"TfmConsulta05", "shows a file's data, read-only"},
    {"TfmCopEstab00", "a wizard's page of text and buttons"},
    {"TfmCopEstab01", "the establishment is chosen in a list"},
    {"TfmCopEstab02", "the employees are ticked in a list"},
    {"TfmCopEstabRegras", "read-only rules"},
    {"TfmExclMult00", "a wizard's page of text and buttons"},
    {"TfmExclMult01", "the establishment is chosen in a list"},
    {"TfmExclMult02", "the order is a choice"},
    {"TfmExclMult03", "the employees are ticked in a list"},
    {"TfmExclMult04", "the confirmation: text and buttons"},
    {"TfmExcluir", "the establishment's data, read-only"},
    {"TfmGDLUMO", "the main window: its one box is hidden (the transmission's trigger)"},
    {"TfmGeraIndice", "a gauge"},
    {"TfmGravaDecl00", "a wizard's page of text and buttons"},
    {"TfmGravaDecl02", "the establishments are ticked in a list"},
    {"TfmGravaDecl04", "the recording's last page: text and buttons"},
    {"TfmImport01", "the import's report: text and buttons"},
    {"TfmImport02", "the establishments are ticked in a list"},
    {"TfmImport03", "the import's result: text and buttons"},
    {"TfmInicioRegras", "a notice with a tick"},
    {"TfmRelatorio00", "the print wizard: choices"},
    {"TfmRelatorio01", "the print wizard: lists to tick"},
    {"TfmRelatorio02", "the print wizard: lists to tick"},
    {"TfmRelatorio03", "the print wizard: choices"},
    {"TfmRestore00", "the backup is chosen in the file dialog; its text is read-only"},
    {"TfmRetifDecl01", "a wizard's page of text and buttons"},
    {"TfmRetifDecl02", "the establishments and links are ticked in lists"},
    {"TfmRetifRegras", "read-only rules"},
    {"TfmSemEmpregados", "a read-only notice"},
    {"TfmSobre", "text and a button"},
    {"TfmTipoInscricao", "a choice of two"},
    {"TfmTransmite", "its one box is hidden (the receipt line under check); the rest are buttons and read-only text"},
    {"TfmVerInco00", "a wizard's page of text and buttons"},
    {"TfmVerInco01", "the establishments are ticked in a list"},
    {"TfmVerInco02", "the check's result: text and buttons"},
};
const std::map<std::string, std::string> kNaoAlcancadas = {
    {"TfmAnalis01",
     "its one box, the CREA, takes typing only when the file analysed is a retification, which the suite's "
     "declaration has none of; it is a window whose typing no record keeps, like the recording's result page "
     "(TfmGravaDecl03), which the matrix reaches"},
    {"TfmPesq", "the satisfaction survey: its command on the menu bar is hidden in the state the suite reaches"},
};
// The data-entry forms, whose matrix is in FimTest.cpp and FimRecusadoTest.cpp.
const std::set<std::string> kFormularios = {"TfmDadosEstab", "TfmDadosEmpreg", "TfmDadosResp"};

class GdlumoForaFimJanelas : public ComDeclaracao {
protected:
  static void Matriz(const JanelaComCampo& j) {
    std::vector<fora::Cenario> cenarios;
    const std::vector<Fim> fins = Fins(true);
    for (const Fim& f : fins) {
      std::shared_ptr<fora::Instalacao> i = Copia();
      cenarios.push_back({f.nome, [i, &f, &j] { Cenario(*i, f, j); }});
    }
    fora::ComTempos(cenarios);
    fora::EmParalelo(cenarios);
  }

  static void Cenario(fora::Instalacao& i, const Fim& f, const JanelaComCampo& j) {
    const bool guarda = j.destino == Destino::Guardado;
    {
      fora::Tela tela;
      fora::Programa p(i, tela);
      Abre(p, false);
      j.leva(p);
      const std::optional<fora::Caixa> esperando = f.termina(tela, p);
      if (f.semTela) {
        const fora::Fim fim = p.EsperaFim();
        EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
        // Told in Portuguese to a clerk who started it from a terminal,
        // never more than was kept.
        const std::string saida = p.Saida();
        EXPECT_TRUE(Tem(saida, "A conexão com a tela foi perdida: o programa será encerrado.")) << saida;
        if (guarda) {
          EXPECT_TRUE(Tem(saida, "O que foi digitado em \"" + j.nomeNoFim +
                                     "\" foi guardado e será oferecido de volta no próximo início do programa."))
              << saida;
        } else if (j.destino == Destino::Perdido) {
          EXPECT_TRUE(Tem(saida, "O que foi digitado em \"" + j.nomeNoFim + "\" não pode ser guardado e foi perdido."))
              << saida;
        } else {
          EXPECT_FALSE(Tem(saida, "O que foi digitado")) << saida;
        }
      } else if (f.morte) {
        if (j.aguarda) {
          // Killed while it waited for the clerk, and said so.
          ASSERT_TRUE(esperando) << p.Saida();
          EXPECT_TRUE(Tem(esperando->Texto(), kPedidoDeFim)) << esperando->Texto();
        } else {
          const fora::Fim fim = p.EsperaFim();
          EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
        }
      } else if (j.aguarda) {
        const fora::Caixa c = CaixaDoFim(p);
        if (guarda) {
          // On the disk before the box: whatever comes next loses nothing.
          EXPECT_TRUE(Registrado(i, j.valor));
          return;
        }
        EXPECT_TRUE(Tem(c.Texto(), "O que foi digitado em \"" + j.nomeNoFim +
                                       "\" não pode ser guardado e será perdido. Deseja encerrar o programa assim "
                                       "mesmo?"))
            << c.Texto();
        EXPECT_EQ(c.focado, "Não");
        p.Tecla("Alt+S");
        const fora::Fim fim = p.EsperaFim();
        EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
      } else {
        const fora::Fim fim = p.EsperaFim();
        EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
      }
    }
    if (!guarda) {
      EXPECT_FALSE(Registrado(i, j.valor));
      return;
    }
    EXPECT_TRUE(Registrado(i, j.valor));
    fora::Tela tela;
    fora::Programa p(i, tela);
    p.EsperaJanela("GDLumo2009");
    const fora::Caixa c = p.EsperaCaixa();
    EXPECT_EQ(c.Texto(), j.oferta);
    EXPECT_EQ(c.focado, "Sim");
    p.Tecla("Return");
    const fora::No a = p.EsperaAtiva(Titulo(j.abre), "the window offered back");
    EXPECT_TRUE(Mostra(a, j.valor)) << j.valor << " not in\n" << a.Desenho();
  }
};

// The windows whose typing no record keeps, and the searches: a suite of
// their own, so that each group of cases stays well within its time.
class GdlumoForaFimJanelasSemRegistro : public GdlumoForaFimJanelas {};

const JanelaComCampo& Janela(const std::string& nome) {
  static const std::vector<JanelaComCampo>* const janelas = new std::vector<JanelaComCampo>(Janelas());
  for (const JanelaComCampo& j : *janelas)
    if (j.nome == nome) return j;
  throw fora::Falha("no window " + nome + " in the matrix");
}

TEST_F(GdlumoForaFimJanelas, APaginaDoResponsavelNaGravacao) {
  Matriz(Janela("the recording wizard's \"Dados do Responsável\""));
}
TEST_F(GdlumoForaFimJanelas, APaginaDoResponsavelNaRetificacao) {
  Matriz(Janela("the retification wizard's \"Dados do Responsável\""));
}
TEST_F(GdlumoForaFimJanelas, ANovaDeclaracao) { Matriz(Janela("\"Nova Declaração\"")); }
TEST_F(GdlumoForaFimJanelas, UmaCaixaDeCriticaSobreOFormulario) {
  Matriz(Janela("a check's box over the responsible person's window"));
}
TEST_F(GdlumoForaFimJanelas, UmaPerguntaSobreOFormulario) {
  Matriz(Janela("a question over the responsible person's window"));
}
TEST_F(GdlumoForaFimJanelas, OsMunicipiosSobreOFormulario) {
  Matriz(Janela("the municipalities over the responsible person's window"));
}
TEST_F(GdlumoForaFimJanelas, AsAtividadesSobreOFormulario) {
  Matriz(Janela("the activities over the establishment's form, a search typed"));
}
TEST_F(GdlumoForaFimJanelasSemRegistro, OArquivoDoAnalisador) { Matriz(Janela("the analyser's file")); }
TEST_F(GdlumoForaFimJanelasSemRegistro, OArquivoDaImportacao) { Matriz(Janela("the import's file")); }
TEST_F(GdlumoForaFimJanelasSemRegistro, OArquivoDaConsulta) { Matriz(Janela("the consultation's file")); }
TEST_F(GdlumoForaFimJanelasSemRegistro, AInscricaoDaTransferencia) { Matriz(Janela("the transfer's new registration")); }
TEST_F(GdlumoForaFimJanelasSemRegistro, ADataDaGravacao) { Matriz(Janela("the recording's date")); }
TEST_F(GdlumoForaFimJanelasSemRegistro, OFiltroDosEstabelecimentos) { Matriz(Janela("the establishment list's filter")); }
TEST_F(GdlumoForaFimJanelasSemRegistro, OFiltroDosEmpregados) { Matriz(Janela("the employee list's filter")); }

// Every window of the inventory is in the matrix, is a data-entry form
// (their own matrix), or is named with why: none has a field the clerk
// types in, or the matrix cannot reach it. A window added to the program
// fails here until it is placed; a name no longer in the inventory fails too.
TEST(GdlumoForaFimInventario, CadaJanelaComCampoEstaNaMatriz) {
  const varredura::Janelas inventario = varredura::InventarioDe("gdlumo");
  std::map<std::string, int> vezes;
  for (const JanelaComCampo& j : Janelas())
    if (!j.classe.empty()) vezes[j.classe] = 1;
  for (const std::string& c : kFormularios) ++vezes[c];
  for (const auto& [c, porque] : kSemCampo) ++vezes[c];
  for (const auto& [c, porque] : kNaoAlcancadas) ++vezes[c];
  std::set<std::string> classes;
  for (const varredura::ClasseJanela& c : inventario.classes) {
    classes.insert(c.nome);
    EXPECT_EQ(vezes[c.nome], 1) << c.nome << " (" << c.arquivo
                                << "): in the matrix, a form, or named with why, once";
  }
  for (const auto& [c, n] : vezes) EXPECT_TRUE(classes.count(c)) << c << " is no longer in the inventory";
}

} // namespace
