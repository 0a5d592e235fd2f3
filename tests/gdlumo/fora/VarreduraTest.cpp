// The keyboard sweep of the labour-registry program on the optimised
// program, real keys, read through the accessibility bus: every window of
// its inventory reached, each keeping the rules a keyboard clerk relies on
// (support/fora/varredura/Varredura.h).
#include "GdlumoFora.h"

#include "support/fora/varredura/Inventarios.h"
#include "support/fora/varredura/Varredura.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace gdlumo_fora;

// Makes the inherited Copia public, since Varre and its lambdas call it from outside the fixture,
// without an object of it.
class GdlumoForaVarredura : public ComDeclaracao {
public:
  using ComDeclaracao::Copia;
};

// Each entry is indented and ends its own line; an empty list gives an empty string.
std::string Linhas(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "  " + l + "\n";
  return s;
}

// Also handed to the sweep of the first start, and used to tell the retification wizard from a
// return to the main window.
bool Principal(const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; }

// The active window once it shows a widget with that name (a page of a
// wizard told by its text).
std::function<bool(const fora::No&)> Mostra(const std::string& nome) {
  // `nome` is copied because the predicate is used after Mostra has returned; the inner lambda
  // lives only during the search and may refer to it.
  return [nome](const fora::No& a) {
    return a.Busca([&](const fora::No& n) { return n.nome == nome; }) != nullptr;
  };
}

// A number valid both as a CNPJ and as a CEI ("00" and a CEI of twelve).
constexpr const char* kCnpjECei = "00100000004150";

// Declaração > Abrir...: the establishment list, the keyboard in its rows.
void NaListaDeEstabelecimentos(fora::Programa& p) {
  // Starts from the main window. The filter has the keyboard first, so the rows are reached by
  // Tab, and the wizards' keys are pressed from there.
  p.Teclas({"Alt+D", "Down", "Return"});
  Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
  p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the establishment list");
}

// From the establishment list, a bulk wizard by its key; its first page.
void Assistente(fora::Programa& p, const char* tecla) {
  // The title is matched by "Assistente" alone, so one helper serves both keys; it does not tell
  // which of the wizards came.
  NaListaDeEstabelecimentos(p);
  p.Tecla(tecla);
  p.EsperaAtiva([](const fora::No& a) { return a.papel == "dialog" && a.nome.rfind("Assistente", 0) == 0; },
                std::string("the wizard of ") + tecla);
}

// From the establishment list, the pop-up menu's second item: the bulk
// deletion, whose Alt+F4 the window manager keeps for itself. The pop-up is
// not on the accessibility bus: its item is taken by the arrows and told by
// the wizard it opens.
void AssistentePeloMenu(fora::Programa& p) {
  // The whole title is compared here because the pop-up cannot be read: a wrong item taken by the
  // arrows shows only in the wizard that opens.
  NaListaDeEstabelecimentos(p);
  p.Teclas({"Menu", "Down", "Down", "Return"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Assistente para Exclusão de Múltiplos Empregados/Servidores"; },
                "the wizard of the pop-up's second item");
}

// A bulk wizard past its first page, its establishment chosen.
void EstabelecimentoEscolhido(fora::Programa& p, const std::function<void(fora::Programa&)>& abre) {
  // `abre` must leave the wizard on its first page, since Alt+A is pressed at once to go on.
  abre(p);
  p.Tecla("Alt+A");
  Em(p, "the establishments of the wizard", [](const fora::No& n) { return n.papel == "combo box"; });
  // Down chooses an establishment in the combo box. Without it the next "Avançar" is answered by
  // the box "Nenhum estabelecimento foi selecionado."
  p.Tecla("Down");
}

// Tab to the wizard page's list, and its first row ticked.
void MarcaPrimeiro(fora::Programa& p) {
  // Either role is taken, so the helper does not depend on how a page shows its rows.
  p.TabAte([](const fora::No& n) { return n.papel == "list" || n.papel == "table"; }, "the list to tick");
  // Ticks the row the keyboard is on. The employees' pages refuse to go on with none ticked.
  p.Tecla("space");
}

// The transfer wizard up to its page of the new registration: the
// establishment chosen, its employees ticked.
void AteInscricaoNova(fora::Programa& p) {
  // Assistente needs its key as well, so a lambda fixes it to fit the one-argument opener.
  EstabelecimentoEscolhido(p, [](fora::Programa& q) { Assistente(q, "Alt+F3"); });
  p.Tecla("Alt+A");
  p.EsperaAtiva(Mostra("Selecione os empregados que serão transferidos e clique no botão Avançar."),
                "the employees to transfer");
  MarcaPrimeiro(p);
  // Stops once the page shows its label; the caller waits for the keyboard to be in the box before
  // typing.
  p.Tecla("Alt+A");
  p.EsperaAtiva(Mostra("Inscrição CNPJ/CEI"), "the new registration");
}

// The recording wizard up to its page of the establishments to record.
void GravacaoAteEstabelecimentos(fora::Programa& p) {
  p.Teclas({"Alt+D", "g"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Assistente para Gravação"; }, "the recording wizard");
  Em(p, "\"Avançar\" of the wizard's first page", Chamado("push button", "Avançar >"));
  // Enter works here because the keyboard was just seen on "Avançar >"; the page that follows must
  // put it in the list.
  p.Tecla("Return");
  Em(p, "the establishments to record", [](const fora::No& n) { return n.papel == "list"; });
}

// The recording wizard up to its data page, the establishment ticked.
void GravacaoAteDados(fora::Programa& p) {
  GravacaoAteEstabelecimentos(p);
  // The list already has the keyboard, so space ticks the row at once, with no Tab before it.
  p.Teclas({"space", "Alt+A"});
  Em(p, "the kind of registration of the responsible person", Chamado("radio button", "CNPJ"));
}

// The responsible person typed on the recording wizard's data page, and on
// to the result of its check.
void GravacaoAteResultado(fora::Programa& p) {
  GravacaoAteDados(p);
  // Ticks CNPJ, the kind that fits the kCnpj typed into the first field below.
  p.Tecla("space");
  // A vector, because the order matters: each field is reached by Tab from the one before, so the
  // rows follow the page's Tab order. A field moved on the page must be moved here too.
  const std::vector<std::pair<std::string, std::string>> campos = {
      {"Inscrição (CNPJ/CEI/CPF)", kCnpj}, {"Nome/Razão Social", "CONTABIL EXATA LTDA"},
      {"Logradouro", "RUA DAS PALMEIRAS"}, {"Número", "45"},
      {"Complemento", "SALA 2"},           {"Bairro", "CENTRO"},
      {"CEP", "01001000"},                 {"Município", "3550308"},
      {"DDD", "11"},                       {"Telefone", "32345678"},
      {"E-mail", "contabil@exemplo.com.br"}, {"Nome", "MARIA DE SOUZA"},
      {"CPF", "11144477735"},              {"Data de Nascimento", "15031980"},
  };
  // Fields are found by their labels' names: "Nome/Razão Social" and "Nome" are two different
  // boxes.
  for (const auto& [nome, valor] : campos) {
    p.TabAte(Texto(nome), "\"" + nome + "\"", 4);
    p.Digita(valor);
  }
  p.Tecla("Alt+A");
  // The check of the whole declaration is given two minutes.
  p.EsperaAtiva(Mostra("Data da gravação:"), "the result of the recording's check", std::chrono::seconds(120));
}

// On the result page, the date and the drive given, and the file written:
// the wizard's last page.
void GravacaoAteFim(fora::Programa& p) {
  GravacaoAteResultado(p);
  p.TabAte([](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); }, "the recording date", 20);
  // Day, month and year without separators: 5 March 2010.
  p.Digita("05032010");
  p.TabAte([](const fora::No& n) { return n.papel == "combo box"; }, "the drive");
  // A drive has to be chosen before going on: "Avançar >" refuses without one and puts the
  // keyboard back in this list.
  p.Tecla("Down");
  p.Tecla("Alt+A");
  p.EsperaAtiva(Mostra("Fechar"), "the recording's last page");
}

// The declaration file the program wrote in that installation.
std::filesystem::path Gravado(const fora::Instalacao& i) {
  // The first .dec found is returned, the program's folder before the home, and the order inside a
  // folder is not fixed. Call it while the installation holds a single such file: after Alterado
  // has written its own, either could come back.
  for (const auto& raiz : {i.Pasta(), i.Home()})
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz))
      if (e.path().extension() == ".dec") return e.path();
  // Throwing lets a failed recording be told here, and not later as an empty path typed into a
  // page.
  throw fora::Falha("no declaration file was written under " + i.Raiz().string());
}

// A copy of the declaration once recorded by keys, made once for the sweep.
class Gravada {
public:
  // Takes the installation over and keeps it only if every step passed, so `modelo_` is either a
  // complete recording or null.
  void Faz(std::unique_ptr<fora::Instalacao> i) {
    {
      // This block ends the program and its screen before the installation becomes the model the
      // copies are made from.
      fora::Tela tela;
      fora::Programa p(*i, tela);
      Abre(p, false);
      GravacaoAteFim(p);
      // Presses the last page's "Fechar"; the main window must be back before the program is told
      // to end.
      p.Tecla("Alt+F");
      Abre(p, false);
      p.Tecla("Alt+F4");
      if (const fora::Fim f = p.EsperaFim(); f != fora::Fim{})
        throw fora::Falha("the recording ended the program with " + f.Descreve());
    }
    // Called for its throw alone: a run that ended well but left no file does not become the
    // model.
    Gravado(*i);
    modelo_ = std::move(i);
  }
  // Each scenario gets an installation of its own, so what it writes cannot reach another. After a
  // failed recording every call throws this message, which points to the cause.
  std::unique_ptr<fora::Instalacao> Copia() const {
    if (!modelo_) throw fora::Falha("the declaration could not be recorded by keys (see the scenario \"recorded\")");
    return fora::Instalacao::CopiaDe(*modelo_);
  }

private:
  std::unique_ptr<fora::Instalacao> modelo_;
};

// In an open menu, Down to the item that begins so, and Enter.
void Item(fora::Programa& p, const std::string& inicio) {
  // The item under the keyboard is looked at before each Down, so one already chosen is taken
  // without moving. Six items are looked at before giving up: the third, for example, is taken
  // after two Downs.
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

// A file's page (the analyser's, the import's): the file's name typed
// where the page takes it.
void DigitaArquivo(fora::Programa& p, const std::filesystem::path& arquivo) {
  p.TabAte([](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); }, "the file's name", 20);
  // Selects what the box may already hold, so the path replaces it and is not added to it.
  p.Tecla("Ctrl+a");
  p.Digita(arquivo.string());
}

// A declaration file as another program may hand the clerk one: the
// recorded file with each "de" read as "para", beside it under that name.
std::filesystem::path Alterado(fora::Instalacao& i, const std::string& de, const std::string& para,
                               const std::string& nome) {
  // Has to come before the write below, which puts a second .dec in the same installation when
  // `nome` ends so.
  const std::filesystem::path gravado = Gravado(i);
  // Read and written as bytes, so line ends and accented letters outside the change stay as the
  // program recorded them.
  std::ifstream in(gravado, std::ios::binary);
  std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Without this an absent `de` would give an unchanged copy, and the scenario would sweep the
  // windows of a sound file.
  if (t.find(de) == std::string::npos) throw fora::Falha("no \"" + de + "\" in " + gravado.string());
  // The search goes on after the text put in, so a `para` that contains `de` is not replaced
  // again: with "1" read as "11", the text "1" becomes "11" and the next search starts at 2, the
  // end. An empty `de` is not meant to be passed.
  for (std::size_t k = t.find(de); k != std::string::npos; k = t.find(de, k + para.size()))
    t.replace(k, de.size(), para);
  const std::filesystem::path alterado = i.Home() / nome;
  std::ofstream out(alterado, std::ios::binary);
  out << t;
  // Flushed and checked here, so that the program finds the whole file when the path is typed.
  if (!out.flush()) throw fora::Falha("cannot write " + alterado.string());
  return alterado;
}

// The analyser's first page, that file typed, and on.
void Analisa(fora::Programa& p, const std::filesystem::path& arquivo) {
  // The same key serves twice: on the main window it opens the analyser, on the wizard's page it
  // goes on. The wait between keeps the second from reaching the wrong window.
  p.Tecla("Alt+A");
  p.EsperaAtiva([](const fora::No& a) { return a.nome.rfind("Assistente para Analisar", 0) == 0; }, "the analyser");
  DigitaArquivo(p, arquivo);
  p.Tecla("Alt+A");
}

// The import of the base year's first page, that file typed, and on.
void Importa(fora::Programa& p, const std::filesystem::path& arquivo) {
  p.Teclas({"Alt+D", "p"});
  // The submenu is walked by its items' names, so the choice does not depend on where the item
  // stands.
  Item(p, "Ano Atual");
  p.EsperaAtiva([](const fora::No& a) { return a.nome.rfind("Assistente para Importação", 0) == 0; }, "the import");
  DigitaArquivo(p, arquivo);
  // The button is named "Avançar" here, without the ">" of other wizards, and Chamado is given
  // that name.
  p.TabAte(Chamado("push button", "Avançar"), "\"Avançar\"");
  p.Tecla("space");
}

// The rules a window breaks by design, each with why; printed when met.
std::vector<varredura::Excecao> Excecoes() {
  // One wording for the entries about the first focus, so they all name the same rule.
  const std::string primeiroFoco = "the first focus is on the first field or the first control";
  // Each entry gives the window's title (or the command's path), the rule and the reason. The
  // fourth text, where there is one, names the focus accepted, and the fifth the moment. Windows
  // with several accepted states have an entry for each, as the analyser has for "Gravar" and for
  // "Relatório Erros", so that a focus elsewhere is not excused with them.
  return {
      {"GDLumo - Informações úteis", "Esc closes the window",
       "at the first start the notice stays up for its six-second countdown; \"Ok\" puts it away after", "",
       "the first start"},
      {"GDLumo - Informações úteis", "the window can be closed",
       "at the first start the notice stays up for its six-second countdown; \"Ok\" puts it away after", "",
       "the first start"},
      {"Assistente para Verificar Inconsistências das Declarações", primeiroFoco,
       "the page of establishments opens on \"Avançar >\": Enter verifies those ticked, and the list is one Tab away",
       "on push button \"Avançar >\""},
      {"Assistente para Imprimir Declaração", primeiroFoco,
       "its last page opens on \"Visualizar Relatório\": Enter shows the report the pages before chose",
       "on push button \"Visualizar Relatório\""},
      {"GDLumo - Informações Referentes ao Estabelecimento", primeiroFoco,
       "opens on the street of its first page: the registration, name and type above it were given in \"Nova "
       "Declaração\", and the clerk's work starts at the address",
       "on text \"Logradouro"},
      {"Visualização do Relatório", primeiroFoco,
       "the report's pages have the keyboard as it opens (Page Up, Page Down, the arrows), shown by their frame; "
       "its buttons above are Tab stops with their letters",
       "on filler"},
      {"Ajuda > Layout Arquivo LUMO > Emitir Cartela", "the command opens a window with the keyboard",
       "prints the file layout straight to the printer: no window is meant to come"},
      {"Assistente para Analisar um arquivo LUMO", primeiroFoco,
       "the analysis of a sound file opens on \"Gravar\": Enter writes the file analysed; the drive is one Tab away",
       "on push button \"Gravar\""},
      {"Assistente para Analisar um arquivo LUMO", primeiroFoco,
       "the analysis of a file with errors opens on \"Relatório Erros\": the errors are what the clerk reads next",
       "on push button \"Relatório Erros\""},
      {"Assistente para Analisar um arquivo LUMO2009", primeiroFoco,
       "the file is written: the page is read and put away, so Enter closes it; its other commands are Tab stops "
       "with their letters",
       "on push button \"Fechar\""},
      {"Assistente para Gravação", primeiroFoco,
       "the file is written: the page is read and put away, so Enter closes it; its other commands are Tab stops "
       "with their letters",
       "on push button \"Fechar\"", "the file written"},
      {"Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual - Ano 2009)", primeiroFoco,
       "the import's rule puts the keyboard on \"Concluir\" once the file is read; the choice of all or none and "
       "the list of its establishments are Shift+Tab away, and \"Concluir\" with none ticked says so",
       "on push button \"Concluir\""},
      {"Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual - Ano 2009)", primeiroFoco,
       "its error and result pages are read and put away: Enter closes them; \"Visualizar Relatório\" is one Tab "
       "away",
       "on push button \"Fechar\""},
      {"Consulta Arquivo LUMO", primeiroFoco,
       "its boxes only show the file's data and are no Tab stops, as read-only boxes never are: the keyboard is on "
       "its one command, which opens the file's content",
       "on push button \"Conteúdo do arquivo\""},
      {"Consulta Empregados/Servidores", primeiroFoco,
       "its boxes only show the file's data and are no Tab stops, as read-only boxes never are: the keyboard "
       "starts on the tabs, which turn its pages",
       "on page tab list"},
      {"Tipo de Inscrição", "Esc closes the window",
       "a number valid both as a CNPJ and as a CEI needs its kind: the box has no title-bar buttons and is left by "
       "its choice and \"Ok\" (which takes CNPJ when none is ticked)"},
      {"Tipo de Inscrição", "the window can be closed",
       "a number valid both as a CNPJ and as a CEI needs its kind: the box has no title-bar buttons and is left by "
       "its choice and \"Ok\" (which takes CNPJ when none is ticked)"},
      {"Assistente para Gravação", primeiroFoco,
       "\"Avançar >\" refused for want of a drive puts the keyboard in the drive's list, the field to fill",
       "on combo box \"Unidade de disco:\"", "box answered"},
      {"Consulta Empregados/Servidores", "Tab reaches the first field",
       "its boxes only show the file's data and are no Tab stops, as read-only boxes never are"},
  };
}

// The sweep of the whole program, once for both cases: it takes minutes.
struct Varrida {
  // The inventory's recogniser and the findings are kept together because the second case needs
  // both to tell which windows were not reached.
  varredura::Reconhecedor r{varredura::InventarioDe("gdlumo")};
  varredura::Resultado resultado{Excecoes()};
};

// Whichever case runs first pays for the sweep and the other reads its result; a run of one case
// alone still sweeps everything. If the sweep throws, nothing is stored and the next call starts
// it again.
const Varrida& Varre() {
  // Left to the end of the process: both cases read it.
  static const Varrida* const feita = [] {
    auto* v = new Varrida;
    std::cout << "Inventory: " << v->r.Classes().size() << " windows\n";

    // The first start's useful information, on a program of its own; beside
    // it, the declaration recorded by keys, for the windows behind a file.
    Gravada gravada;
    // The two tasks share nothing they write: the first start fills the findings, the recording
    // fills only `gravada`. The recording has to be done before Percorre, whose scenarios copy it.
    fora::EmParalelo({{"the first start",
                       [&] {
                         // A new installation and not Copia, since the notice belongs to a first
                         // start.
                         fora::Instalacao i("gdlumo");
                         fora::Tela tela;
                         fora::Programa p(i, tela);
                         p.EsperaAtiva([](const fora::No& a) { return a.papel == "dialog"; }, "the useful information");
                         varredura::Varredura vr(p, v->r, v->resultado, Principal);
                         vr.Confere("the first start");
                       }},
                      {"recorded", [&] { gravada.Faz(GdlumoForaVarredura::Copia()); }}});

    // The plan of the main sweep: how an installation is made and opened, which command is not
    // followed, and the routes to windows that need more than a menu command.
    varredura::Roteiro roteiro;
    roteiro.instalacao = [] { return GdlumoForaVarredura::Copia(); };
    roteiro.abre = [](fora::Programa& p) { Abre(p, false); };
    // Given with its reason, like the exceptions, so that a command left out is explained where it
    // is left out.
    roteiro.naoSeguidos = {{"Declaração > Sair", "ends the program; the ends have tests of their own"}};
    roteiro.buscas = {"GDLumo - Informações Referentes aos Estabelecimentos",
                      "GDLumo - Informações Referentes aos Empregados / Servidores",
                      "Relação de Unidades da Federação"};
    // Refers to the local `gravada`, so the plan can be used only inside this lambda, where it
    // still lives.
    const auto gravadaCopia = [&gravada] { return gravada.Copia(); };
    // Each row is the path shown in the report, the installation it needs and the keys from the
    // main window. A route that calls Gravado or Alterado needs `gravadaCopia`, for they throw
    // where no .dec exists. The recording routes write their own file and pass an empty entry.
    roteiro.destinos = {
        {"Declaração > Abrir... > Alt+F3", {}, [](fora::Programa& p) { Assistente(p, "Alt+F3"); }},
        {"Declaração > Abrir... > Alt+F5", {}, [](fora::Programa& p) { Assistente(p, "Alt+F5"); }},
        {"Declaração > Abrir... > the list's pop-up menu > its second item", {}, AssistentePeloMenu},
        {"Declaração > Abrir... > Alt+F3 > the establishment chosen", {},
         [](fora::Programa& p) { EstabelecimentoEscolhido(p, [](fora::Programa& q) { Assistente(q, "Alt+F3"); }); }},
        {"Declaração > Abrir... > Alt+F5 > the establishment chosen", {},
         [](fora::Programa& p) { EstabelecimentoEscolhido(p, [](fora::Programa& q) { Assistente(q, "Alt+F5"); }); }},
        {"Declaração > Abrir... > the list's pop-up menu > its second item > the establishment chosen", {},
         [](fora::Programa& p) { EstabelecimentoEscolhido(p, AssistentePeloMenu); }},
        {"Declaração > Abrir... > the list's pop-up menu > its second item > the employee ticked", {},
         [](fora::Programa& p) {
           // The deletion has one page more than the transfer, the order of the employees, so each
           // page's text is awaited before the next Alt+A. The route stops at the confirmation and
           // deletes nothing.
           EstabelecimentoEscolhido(p, AssistentePeloMenu);
           p.Tecla("Alt+A");
           p.EsperaAtiva(Mostra("Ordenar Empregados/Servidores por"), "the order of the employees");
           p.Tecla("Alt+A");
           p.EsperaAtiva(Mostra("Selecione os empregados/servidores que deseja excluir e clique no botão Avançar."),
                         "the employees to delete");
           MarcaPrimeiro(p);
           p.Tecla("Alt+A");
           p.EsperaAtiva(Mostra("Concluir"), "the confirmation");
         }},
        {"Declaração > Abrir... > Alt+F3 > the new registration valid as CNPJ and CEI", {},
         [](fora::Programa& p) {
           AteInscricaoNova(p);
           Em(p, "the new registration", [](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); });
           // The first twelve digits, 001000000041, give the weighted sum 17, which leaves 6 by 11
           // and so the check digit 5; with it the sum is 33, which leaves 0 and gives 0. The
           // ending 50 makes it a valid CNPJ.
           p.Digita(kCnpjECei);
           // Leaving the field is what brings the question of the kind.
           p.Tecla("Tab");
           p.EsperaAtiva([](const fora::No& a) { return a.nome == "Tipo de Inscrição"; }, "the kind of registration");
         }},
        {"Declaração > Gravar Declaração... > \"Avançar >\"", {},
         [](fora::Programa& p) { GravacaoAteEstabelecimentos(p); }},
        {"Declaração > Gravar Declaração... > the establishment ticked", {},
         [](fora::Programa& p) { GravacaoAteDados(p); }},
        {"Declaração > Gravar Declaração... > the responsible typed", {},
         [](fora::Programa& p) { GravacaoAteResultado(p); }},
        {"Declaração > Gravar Declaração... > the file written", {}, [](fora::Programa& p) { GravacaoAteFim(p); }},
        {"Declaração > Dados Responsável ... > the municipality's \"...\"", {},
         [](fora::Programa& p) {
           p.Teclas({"Alt+D", "d"});
           p.EsperaAtiva([](const fora::No& a) { return a.nome == "Informações do Responsável pela Declaração da Lumo"; },
                         "the responsible's window");
           Em(p, "the kind of registration", Chamado("radio button", "CNPJ"));
           // The kind of registration is ticked before the fields below are walked to by Tab.
           p.Tecla("space");
           Ate(p, "Município");
           p.Digita("3550308");
           // Reached from "Município" itself, so the first "..." after it is the municipality's
           // and not another field's.
           p.TabAte(Chamado("push button", "..."), "the municipality's \"...\"");
           p.Tecla("space");
           // Told by the title changing, so any other window in front is taken as the list's
           // arrival.
           p.EsperaAtiva([](const fora::No& a) { return a.nome != "Informações do Responsável pela Declaração da Lumo"; },
                         "the municipalities");
         }},
        {"Declaração > Verificar Inconsistências das Declarações ... > the establishment ticked", {},
         [](fora::Programa& p) {
           p.Teclas({"Alt+D", "v"});
           Em(p, "\"Avançar\" of the verification's first page", Chamado("push button", "Avançar >"));
           p.Tecla("Return");
           p.EsperaAtiva(Mostra("Selecione as empresas que você deseja verificar as informações digitadas:"),
                         "the establishments to check");
           p.TabAte([](const fora::No& n) { return n.papel == "list"; }, "the establishment list");
           // Ticks the establishment first, as the verification works on those ticked.
           p.Teclas({"space", "Alt+A"});
           p.EsperaAtiva(Mostra("Fechar"), "the verification's last page");
         }},
        {"Analisador > the recorded file", gravadaCopia,
         [](fora::Programa& p) {
           // The path is looked up in the running program's own installation, since each copy has
           // its own folders.
           Analisa(p, Gravado(p.Instalado()));
           p.EsperaAtiva(Mostra("Gravar"), "the analysis of the file");
         }},
        {"Analisador > the recorded file > Gravar", gravadaCopia,
         [](fora::Programa& p) {
           Analisa(p, Gravado(p.Instalado()));
           // The button "Gravar" tells that the analysis is over and found the file sound; only
           // then can the drive be chosen.
           p.EsperaAtiva(Mostra("Gravar"), "the analysis of the file");
           p.TabAte([](const fora::No& n) { return n.papel == "combo box"; }, "the drive");
           p.Tecla("Down");
           p.Tecla("Alt+G");
           // The file analysed is the one written again.
           Responde(p, "Existe um arquivo de nome \"" + Gravado(p.Instalado()).filename().string() +
                           "\" no drive C: .\nAutoriza gravar sobre?");
           p.EsperaAtiva(Mostra("Fechar"), "the analyser's last page");
         }},
        {"Declaração > Consulta Arquivo do Ano > the recorded file", gravadaCopia,
         [](fora::Programa& p) {
           p.Teclas({"Alt+D", "c"});
           p.EsperaAtiva([](const fora::No& a) { return a.nome == "Consulta Arquivo do Ano-Base"; }, "the consultation");
           DigitaArquivo(p, Gravado(p.Instalado()));
           p.Tecla("Return");
           p.EsperaAtiva(Mostra("Conteúdo do arquivo"), "the consulted file");
         }},
        {"Declaração > Importar... > Ano Atual > the recorded file", gravadaCopia,
         [](fora::Programa& p) {
           Importa(p, Gravado(p.Instalado()));
           p.EsperaAtiva(Mostra("Selecionar Todos"), "the establishments of the file");
         }},
        {"Analisador > a file whose CNPJ is wrong", gravadaCopia,
         [](fora::Programa& p) {
           // The number is well formed but its check digits are wrong: 112223330001 gives 8 and 1,
           // not 8 and 2. It is fourteen characters long like the CNPJ it replaces, so the fields
           // after it keep their places.
           Analisa(p, Alterado(p.Instalado(), kCnpj, "11222333000182", "errado.dec"));
           p.EsperaAtiva(Mostra("Corrigir no GDLumo"), "the analysis of the file");
         }},
        {"Analisador > a file whose CNPJ is wrong > Corrigir no GDLumo", gravadaCopia,
         [](fora::Programa& p) {
           Analisa(p, Alterado(p.Instalado(), kCnpj, "11222333000182", "errado.dec"));
           p.EsperaAtiva(Mostra("Corrigir no GDLumo"), "the analysis of the file");
           p.TabAte(Chamado("push button", "Corrigir no GDLumo"), "\"Corrigir no GDLumo\"");
           p.Tecla("space");
           p.EsperaAtiva([](const fora::No& a) { return a.nome == "Acertando o arquivo através do GDLUMO"; },
                         "the way to correct the file");
         }},
        {"Declaração > Importar... > Ano Atual > a file with a letter in a number", gravadaCopia,
         [](fora::Programa& p) {
           // An X in a numeric field, again fourteen characters: the import must stop at the
           // file's faults and not reach the choice of establishments.
           Importa(p, Alterado(p.Instalado(), kCnpj, "1122233300018X", "leiaute.dec"));
           p.EsperaAtiva(Mostra("Visualizar Relatório"), "the file's faults");
         }},
        {"Declaração > Importar... > Ano Atual > the recorded file > Concluir", gravadaCopia,
         [](fora::Programa& p) {
           Importa(p, Gravado(p.Instalado()));
           p.EsperaAtiva(Mostra("Selecionar Todos"), "the establishments of the file");
           // "Concluir" has the keyboard once the file is read, with nothing ticked, so all are
           // selected first; otherwise the import would only say that none was chosen.
           p.TabAte(Chamado("radio button", "Selecionar Todos"), "\"Selecionar Todos\"");
           p.Tecla("space");
           p.TabAte(Chamado("push button", "Concluir"), "\"Concluir\"");
           p.Tecla("space");
           p.EsperaAtiva(Mostra("Visualizar Relatório"), "the import's result");
         }},
        {"Declaração > Gravar Retificação da Declaração... > Ok", gravadaCopia,
         [](fora::Programa& p) {
           p.Teclas({"Alt+D", "r"});
           p.EsperaAtiva([](const fora::No& a) { return a.nome == "Retificação da Declaração"; }, "the retification's rules");
           p.Tecla("Alt+O");
           // Leaving the rules is not enough: a return to the main window also changes the title
           // and would pass for the wizard.
           p.EsperaAtiva([](const fora::No& a) { return a.nome != "Retificação da Declaração" && !Principal(a); },
                         "the retification wizard");
         }},
    };
    // Fills the same findings as the first start did, so both cases judge the two together.
    varredura::Percorre(roteiro, v->r, v->resultado);

    std::string vistas;
    // One line for each window met, with "?" where no class was recognised. Up to three of the
    // texts it was told by follow: texts a and b print as [by "a", "b"], and with none the bracket
    // is left out.
    for (const varredura::Vista& w : v->resultado.Vistas()) {
      vistas += "  " + (w.classe.empty() ? "?" : w.classe) + " \"" + w.titulo + "\" <- " + w.caminho;
      for (std::size_t k = 0; k < w.textos.size() && k < 3; ++k) vistas += (k ? ", \"" : " [by \"") + w.textos[k] + "\"";
      vistas += w.textos.empty() ? "\n" : "]\n";
    }
    std::cout << "Windows met:\n" << vistas;
    // The exceptions met and the failures are printed even when both cases pass, so the log shows
    // what was excused.
    std::cout << "Rules broken by design, each with why:\n" << Linhas(v->resultado.Excecoes());
    std::cout << "Rules broken:\n" << Linhas(v->resultado.Falhas());
    return v;
  }();
  return *feita;
}

// A single broken rule without an exception fails the case, and the details come with it. To
// accept one by design, add it to Excecoes with its reason.
TEST_F(GdlumoForaVarredura, CadaJanelaAlcancadaPeloTecladoSegueAsRegras) {
  const Varrida& v = Varre();
  EXPECT_EQ(v.resultado.Falhas(), std::vector<std::string>{}) << Linhas(v.resultado.Detalhes());
}

// Guards the other side: a sweep that stopped opening some window would find no broken rule there
// and pass the first case.
TEST_F(GdlumoForaVarredura, CadaJanelaDoInventarioEAlcancada) {
  const Varrida& v = Varre();
  // Keyed by the inventory's class, each with why the sweep does not count it as reached. A new
  // window of the inventory needs a route above or an entry here.
  const std::map<std::string, std::string> semVarredura = {
      {"TfmPesq", "the satisfaction survey: its command on the menu bar is hidden in the state swept"},
      {"TfmRelatorio03", "the print wizard's choice of the kind of print: opened only by the tool bar's button, which "
                         "takes no keyboard; a keyboard clerk has its two choices on the menu (Declaração > Imprimir... > "
                         "Declaração, Protocolo de Transmissão), swept from there"},
      // Met and checked, but not told apart by their texts:
      {"TfmAnalis02", "\"Assistente para Analisar um arquivo LUMO2009\" (Analisador > the recorded file > Gravar): its "
                      "text is joined from pieces as it runs, and its buttons are those of the recording's last page"}};
  // What is left after the windows recognised and those excused above are taken from the
  // inventory; it must be empty.
  const auto faltam = varredura::NaoAlcancadas(v.r, v.resultado, semVarredura);
  EXPECT_EQ(faltam, std::vector<std::string>{}) << "windows of the inventory the sweep never reached:\n"
                                                << Linhas(faltam);
}

} // namespace
