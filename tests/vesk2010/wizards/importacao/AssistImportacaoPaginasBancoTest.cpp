// The import wizard's pages before the import runs, offscreen on a real
// program folder: the file page (refused names, the kinds of file by their
// extension, the open dialog and its settings, unreadable files), the
// declarant page as each declarant record fills it (the year lists, an
// existing declaration, 355, an invalid declarant number), its checks
// (94, 89, 60, 359, 367) and its events (the ordinary year, 283/284, the
// change of legal nature).
#include "ImportacaoTeste.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/VeskEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace importacaoteste;
using testsupport::Clica;
using vesk::TErro;

namespace {

// A numbered message as shown formatted (with its arguments) and raw.
QString Msg(std::uint16_t numero, const std::string& argumentos = {}) {
  return platform::cp1252ToQString(TErro::FormataMensagem(numero, argumentos));
}
QString Bruta(std::uint16_t numero) { return platform::cp1252ToQString(TErro::ObtemMensagem(numero)); }

// A click on a radio button's circle.
void Marca(QRadioButton* b) { Clica(b, QPoint(6, b->height() / 2)); }

QStringList Anos(QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

// The user picks an entry of a drop-down list.
void Escolhe(QComboBox* c, const QString& texto) {
  const int i = c->findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
  testsupport::Processa();
}

// What the user types into a field, replacing its text.
void Digita(QWidget* campo, const QString& texto) {
  testsupport::Foca(campo);
  testsupport::Tecla(campo, Qt::Key_A, Qt::ControlModifier);
  testsupport::Tecla(campo, Qt::Key_Backspace);
  if (!texto.isEmpty()) testsupport::Digita(campo, texto);
}

void Escolhe(QComboBox* c, int i) {
  c->setCurrentIndex(i);
  emit c->activated(i);
  testsupport::Processa();
}

using B = std::vector<bool>;

// The wizard on page 4 with a file of these lines.
struct Pagina4 {
  Pagina4(Programa& p, const std::vector<std::string>& linhas, const char* nome = "texto.txt") : w(p) {
    Grava(p.Entrada() / nome, linhas);
    w.Arquivo(p.Entrada() / nome);
    w.Avanca();
    EXPECT_EQ(w.a.PaginaAtual, 4);
  }
  Assistente w;
  TFoAssistImportacao& a = w.a;
};

} // namespace

TEST(AssistImportacaoPaginas, TheFilePageRefusesBackupsAndWildcardsAndRemembersTheOpenDialog) {
  Programa p;
  Assistente w(p);
  TFoAssistImportacao& a = w.a;
  EXPECT_EQ(a.objectName(), u("FoAssistImportacao"));
  EXPECT_EQ(a.windowTitle(), u("Análise/importação de arquivos"));
  EXPECT_EQ(a.PaginaAtual, 1);
  EXPECT_EQ(w.Botoes(), (B{false, true, false, true}));
  EXPECT_EQ(vesk::ObtemContextoAjuda(a.BtnAvancar()), 11030);
  // The catalogue is empty: no declaration can receive income statements.
  EXPECT_FALSE(a.RBComprovante()->isEnabled());

  w.Avanca();
  EXPECT_EQ(a.PaginaAtual, 2);
  EXPECT_TRUE(a.RBDeclaracao()->isChecked());
  EXPECT_EQ(a.LDescrImportacao()->text(), QString());
  EXPECT_EQ(w.Botoes(), (B{true, false, false, true}));
  EXPECT_EQ(testsupport::Focado(), a.RBDeclaracao());  // the page's first control, the choice made
  Marca(a.RBDeclaracao());
  EXPECT_EQ(a.LDescrImportacao()->text(), u("Você poderá importar arquivos de declarações gravadas ou ,ainda, importar "
                                            "seus dados de um arquivo texto."));

  struct Caso {
    const char* nome;
    bool aceito;
    bool mensagem;
  };
  for (const Caso& c : {Caso{"", false, false}, Caso{"dados*.txt", false, false}, Caso{"copia.cmp", false, true},
                        Caso{"COPIA.Cmp", false, true}, Caso{"texto.txt", true, false}, Caso{"dados.cmp.txt", true, false}}) {
    SCOPED_TRACE(c.nome);
    p.bancos.dialogos.clear();
    a.EdArquivo()->setText(u(c.nome));
    EXPECT_EQ(w.Botoes(), (B{true, c.aceito, c.aceito, true}));
    if (c.mensagem) {
      ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
      EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Msg(271, c.nome));
      EXPECT_EQ(p.bancos.dialogos.shown()[0].type, platform::DialogType::Error);
    } else {
      EXPECT_TRUE(p.bancos.dialogos.shown().empty());
    }
  }

  // The open dialog starts in the program folder with the first filter;
  // the pick fills the box, keeps its filter and its folder.
  const fs::path escolhido = p.Entrada() / "Entregue.DEC";
  testsupport::writeFile(escolhido, "x\r\n");
  p.bancos.dialogos.answerFile(QString::fromStdString(escolhido.string()), 2);
  Clica(a.BtnArquivo());
  ASSERT_EQ(p.bancos.dialogos.fileRequests().size(), 1u);
  const platform::FileRequest& pedido = p.bancos.dialogos.fileRequests()[0];
  EXPECT_EQ(pedido.kind, platform::FileRequest::Kind::Open);
  EXPECT_EQ(pedido.folder.toStdString(), p.Pasta().string());
  EXPECT_EQ(pedido.filterIndex, 0);
  EXPECT_EQ(pedido.filter, u("Arquivo texto (*.txt);;Vesk original (*.dec *.d10 *.d00 *.d90 *.rfo);;Vesk retificadora "
                             "(*.d21 *.d11 *.d01 *.d91 *.rfr *.dec);;Todos arquivos (*)"));
  EXPECT_EQ(a.EdArquivo()->text().toStdString(), escolhido.string());
  EXPECT_EQ(testsupport::Focado(), a.BtnAvancar());
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Importacao", "Mascara"), "2");
  a.GravaDadosIni();
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Importacao", "Diretorio"), "C:\\entrada\\");

  // The next wizard opens the dialog there, with that filter; a folder that
  // went away gives the program folder again.
  {
    Assistente w2(p);
    w2.Avanca();
    Clica(w2.a.BtnArquivo());
    EXPECT_EQ(p.bancos.dialogos.fileRequests().back().folder.toStdString(), p.Entrada().string());
    EXPECT_EQ(p.bancos.dialogos.fileRequests().back().filterIndex, 2);
    EXPECT_EQ(w2.a.EdArquivo()->text(), QString());  // cancelled: nothing changes
  }
  vesk::TArquivoIni::GravaValor("Importacao", "Diretorio", "C:\\sumiu\\");
  Assistente w3(p);
  w3.a.RBComprovante()->setEnabled(true);
  w3.Avanca();
  Marca(w3.a.RBComprovante());
  Clica(w3.a.BtnArquivo());
  EXPECT_EQ(p.bancos.dialogos.fileRequests().back().folder.toStdString(), p.Pasta().string());
  EXPECT_EQ(p.bancos.dialogos.fileRequests().back().filter, u("Todos arquivos (*);;Arquivo texto (*.txt)"));
  EXPECT_EQ(w3.a.LDescrImportacao()->text(), u("\rVocê somente poderá importar dados de arquivo texto."));
  // Closing without a pick writes the stored folder back.
  w3.a.GravaDadosIni();
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Importacao", "Diretorio"), "C:\\sumiu\\");
}

// With no folder stored, the open dialog looks among the delivery files
// recorded on C: once the program has recorded any, else in the program
// folder.
TEST(AssistImportacaoPaginas, WithNoFolderStoredTheDialogLooksAmongTheRecordedDeliveryFiles) {
  Programa p;
  const fs::path entregas = p.Pasta() / "Declaracoes Gravadas OZT" / "Vesk2010";
  for (bool gravadas : {false, true}) {
    SCOPED_TRACE(gravadas);
    if (gravadas) fs::create_directories(entregas / "11222333000181" / "2009");
    Assistente w(p);
    w.Avanca();
    p.bancos.dialogos.answerFile(std::nullopt);
    Clica(w.a.BtnArquivo());
    ASSERT_FALSE(p.bancos.dialogos.fileRequests().empty());
    EXPECT_EQ(p.bancos.dialogos.fileRequests().back().folder.toStdString(),
              (gravadas ? entregas : p.Pasta()).string());
  }
}

// Delivery extensions are unpacked first (the older ones with the format
// indicator 2), whatever their case; every other file is a declaration
// text; income statements go to the choice of the declaration. A file that
// cannot be opened or read keeps the page.
TEST(AssistImportacaoPaginas, TheKindOfFileDecidesTheWayOn) {
  Programa p;
  const std::vector<std::string> tipo1 = {Tipo1{}.Texto()};
  struct Caso {
    const char* nome;
    int pagina;
    bool entrega;
    int indicador;
  };
  const Caso casos[] = {{"a.txt", 4, false, 0},  {"b.TXT", 4, false, 0}, {"c.d21", 4, false, 0},
                        {"d.D21", 4, false, 0},  {"e.xyz", 4, false, 0}, {"f.dec", 12, true, 0},
                        {"g.DEC", 12, true, 0},  {"h.d10", 12, true, 0}, {"i.D11", 12, true, 0},
                        {"j.rfo", 12, true, 2},  {"k.RFR", 12, true, 2}, {"l.d90", 12, true, 2},
                        {"m.D91", 12, true, 2},  {"n.d00", 12, true, 2}, {"o.D01", 12, true, 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Grava(p.Entrada() / c.nome, tipo1);
    Assistente w(p);
    w.Arquivo(p.Entrada() / c.nome);
    w.Avanca();
    EXPECT_EQ(w.a.PaginaAtual, c.pagina);
    EXPECT_EQ(w.a.ArquivoEntrega, c.entrega);
    EXPECT_EQ(w.a.IndicadorFormatoAntigo, c.indicador);
    EXPECT_EQ(vesk::TArquivoIni::LeValor("Importacao", "ArqImporta"), (p.Entrada() / c.nome).string());
    if (c.pagina == 12) {
      // Not a delivery file: the unpacking fails.
      EXPECT_EQ(w.a.ResultadoDescompressao, 0);
      EXPECT_EQ(w.a.LErro()->text(), u("A declaração não pôde ser importada, pois apresentou problemas na "
                                       "descompactação do arquivo gerado."));
      EXPECT_EQ(w.Botoes(), (B{false, false, true, true}));
      EXPECT_EQ(w.a.BtnOK()->text(), u("&Fechar"));
    }
  }

  // Concluir through a failed unpacking passes page 12 and closes at once.
  {
    Assistente w(p);
    w.Arquivo(p.Entrada() / "f.dec");
    w.Conclui();
    EXPECT_EQ(w.a.result(), QDialog::Accepted);
    EXPECT_FALSE(w.a.isVisible());
  }

  // Missing (the open routine's question, answered No) and empty files.
  p.bancos.dialogos.clear();
  Assistente w(p);
  w.Arquivo(p.Entrada() / "falta.txt");
  p.bancos.dialogos.answer(platform::Result::No);
  w.Avanca();
  EXPECT_EQ(w.a.PaginaAtual, 2);
  ASSERT_EQ(p.bancos.dialogos.texts().size(), 1);
  EXPECT_TRUE(p.bancos.dialogos.texts()[0].startsWith(u("Não foi possível abrir o arquivo ")));
  testsupport::writeFile(p.Entrada() / "vazio.txt", "");
  w.a.EdArquivo()->setText(QString::fromStdString((p.Entrada() / "vazio.txt").string()));
  w.Avanca();
  EXPECT_EQ(w.a.PaginaAtual, 2);

  // Income statements, once the catalogue holds a declaration.
  vesk::TErros erros;
  vesk::TVesk v;
  v.DefineErros(&erros);
  p.Cataloga(v, textoteste::kCnpj, "2009");
  Assistente c(p);
  EXPECT_TRUE(c.a.RBComprovante()->isEnabled());
  c.Arquivo(p.Entrada() / "a.txt", true);
  c.Avanca();
  EXPECT_EQ(c.a.PaginaAtual, 8);
}

// The years a file may be imported into follow the layout year of its
// declarant record; the declaration's year is selected (2009 for a layout
// before 2004).
TEST(AssistImportacaoPaginas, TheYearListFollowsTheLayoutYear) {
  Programa p;
  struct Caso {
    const char* ano;
    QStringList anos;
    const char* escolhido;
  };
  const QStringList todos = {"2010", "2009", "2008", "2007", "2006", "2005", "2004"};
  const Caso casos[] = {{"2009", {"2010", "2009"}, "2009"},
                        {"2008", {"2010", "2009", "2008"}, "2008"},
                        {"2007", {"2010", "2009", "2008", "2007"}, "2007"},
                        {"2006", todos.mid(0, 5), "2006"},
                        {"2005", todos.mid(0, 6), "2005"},
                        {"2004", todos, "2004"},
                        {"2003", todos, "2009"},
                        {"2010", todos, "2010"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ano);
    Tipo1 t;
    t.ano = c.ano;
    Pagina4 pg(p, {t.Texto()});
    EXPECT_EQ(Anos(pg.a.CbAnoRet()), c.anos);
    EXPECT_EQ(pg.a.CbAnoRet()->currentText(), u(c.escolhido));
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemAnoCalendario(), c.escolhido);
    EXPECT_EQ(pg.a.Importa.Ano, c.escolhido);
    EXPECT_TRUE(p.bancos.dialogos.shown().empty()) << p.bancos.dialogos.texts().join("|").toStdString();
    // A declaration the catalogue does not hold: the name and nature are
    // the file's and may be changed.
    EXPECT_EQ(pg.a.LAlteracaoDados()->text(),
              u("Altere, se for o caso, o Nome/Nome empresarial e indique o ano-calendário para a importação."));
    EXPECT_EQ(pg.a.DENome()->text(), u("EMPRESA TESTE"));
    EXPECT_TRUE(pg.a.PanelNome()->isEnabled());
    EXPECT_TRUE(pg.a.PanelNatureza()->isEnabled());
    EXPECT_EQ(pg.a.CbTipoDeclar()->currentIndex(), 0);
    EXPECT_FALSE(pg.a.Importa.Existia);
    EXPECT_TRUE(pg.a.LeuRegistroTipo1);
    // A layout of 2010 (or a closing record) is a closing declaration.
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemSituacaoEspecial(), std::string(c.ano) == "2010" ? 1 : 0);
    EXPECT_EQ(pg.w.Botoes(), (B{true, true, true, true}));
  }
  // Column 33 "2" marks a closing declaration of any year; column 41 "1" a
  // court depositary, whose answers the user may change.
  Tipo1 t;
  t.situacao = "2";
  t.depositario = "1";
  Pagina4 pg(p, {t.Texto()});
  EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemSituacaoEspecial(), 1);
  EXPECT_TRUE(pg.a.RBAdSim()->isChecked());
  EXPECT_TRUE(pg.a.RBAdSim()->isEnabled());
  EXPECT_EQ(pg.a.DeclaracaoTrabalho().DepositarioJudicial, 1);
  EXPECT_TRUE(pg.a.Importa.Depositario);
}

// The catalogue already holds the declarant for the year: its stored name
// and nature stand, and the record's data are set aside.
TEST(AssistImportacaoPaginas, AnExistingDeclarationLocksTheDeclarantData) {
  Programa p;
  {
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    p.Cataloga(v, textoteste::kCnpj, "2009", "NOME CATALOGADO");
  }
  Tipo1 t;
  t.nome = "OUTRO NOME NO ARQUIVO";
  Pagina4 pg(p, {t.Texto()});
  EXPECT_TRUE(pg.a.Importa.Existia);
  EXPECT_EQ(pg.a.LAlteracaoDados()->text(),
            u("Já existe uma Vesk para este declarante neste ano. As informações constantes no registro tipo 1 (dados "
              "do declarante) serão desconsideradas. Altere, se for o caso, o ano-calendário para a importação."));
  EXPECT_EQ(pg.a.DENome()->text(), u("NOME CATALOGADO"));
  EXPECT_FALSE(pg.a.PanelNome()->isEnabled());
  EXPECT_FALSE(pg.a.PanelNatureza()->isEnabled());
  for (QRadioButton* b : {pg.a.RBNatSim(), pg.a.RBNatNao(), pg.a.RBAdSim(), pg.a.RbAdNao()}) EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(pg.w.Botoes(), (B{true, true, true, true}));
  pg.w.Avanca();
  EXPECT_EQ(pg.a.PaginaAtual, 5);
}

// The catalogue's declaration answers the fund question (and the court
// one): the page shows its answers ticked, locked, whatever the file says.
TEST(AssistImportacaoPaginas, AnExistingDeclarationShowsItsOwnAnswersToTheQuestions) {
  for (const bool fundos : {true, false}) {
    SCOPED_TRACE(fundos ? "a fund administrator" : "no fund administrator");
    Programa p;
    {
      vesk::TErros erros;
      vesk::TVesk v;
      v.DefineErros(&erros);
      v.DefineAdministradorFundos(fundos ? 1 : 0);
      p.Cataloga(v, textoteste::kCnpj, "2009", "NOME CATALOGADO");
      ASSERT_EQ(v.AdministradorFundos, fundos ? 1 : 0);
    }
    Tipo1 t;
    Pagina4 pg(p, {t.Texto()});
    ASSERT_TRUE(pg.a.Importa.Existia);
    EXPECT_EQ(pg.a.RBNatSim()->isChecked(), fundos);
    EXPECT_EQ(pg.a.RBNatNao()->isChecked(), !fundos);
    EXPECT_TRUE(pg.a.RbAdNao()->isChecked());
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().AdministradorFundos, fundos ? 1 : 0);
  }
}

// A file without a declarant record, or whose declarant number is missing
// or fails its check digits: the message, and no way forward (the number's
// error used to escape from the page half filled).
TEST(AssistImportacaoPaginas, ABadDeclarantRecordKeepsThePageWithItsMessage) {
  Programa p;
  const std::string beneficiario = Linha({{1, "00000001"}, {9, "2"}, {10, textoteste::kCnpj}});
  {
    Pagina4 pg(p, {beneficiario});
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Msg(355, (p.Entrada() / "texto.txt").string()));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].type, platform::DialogType::Error);
    EXPECT_EQ(pg.w.Botoes(), (B{true, false, false, true}));
    EXPECT_FALSE(pg.a.LeuRegistroTipo1);
    pg.w.Volta();
    EXPECT_EQ(pg.a.PaginaAtual, 2);
  }
  struct Caso {
    const char* ni;
    std::uint16_t numero;
  };
  for (const Caso& c : {Caso{"11222333000199", 78}, Caso{"              ", 81}}) {
    SCOPED_TRACE(c.ni);
    p.bancos.dialogos.clear();
    Tipo1 t;
    t.ni = c.ni;
    Pagina4 pg(p, {t.Texto(), beneficiario});
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u) << p.bancos.dialogos.texts().join("|").toStdString();
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text.left(20), Msg(c.numero).left(20));
    EXPECT_EQ(pg.w.Botoes(), (B{true, false, false, true}));
    // Concluir from page 2 stops here as well.
    pg.w.Volta();
    p.bancos.dialogos.clear();
    pg.w.Conclui();
    EXPECT_EQ(pg.a.PaginaAtual, 4);
    EXPECT_EQ(p.bancos.dialogos.shown().size(), 1u);
  }
}

// The checks of page 4 in their order; the fund question of a change of
// legal nature must be answered; another establishment of the same company
// needs a public-body nature.
TEST(AssistImportacaoPaginas, TheDeclarantPageChecksItsAnswersBeforeItIsLeft) {
  Programa p;
  {
    Pagina4 pg(p, {Tipo1{}.Texto()});
    auto refusa = [&](std::uint16_t numero, platform::DialogType tipo = platform::DialogType::Information) {
      p.bancos.dialogos.clear();
      pg.w.Avanca();
      EXPECT_EQ(pg.a.PaginaAtual, 4);
      ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u) << numero << p.bancos.dialogos.texts().join("|").toStdString();
      EXPECT_TRUE(p.bancos.dialogos.shown()[0].text.startsWith(Bruta(numero))) << numero;
      EXPECT_EQ(p.bancos.dialogos.shown()[0].type, tipo) << numero;
    };
    Digita(pg.a.DENome(), QString());
    refusa(94);
    Digita(pg.a.DENome(), u("EMPRESA TESTE"));
    pg.a.CbAnoRet()->setCurrentIndex(-1);
    refusa(89);
    pg.a.CbAnoRet()->setCurrentIndex(1);
    pg.a.CbTipoDeclar()->setCurrentIndex(-1);
    refusa(60);
    pg.a.CbTipoDeclar()->setCurrentIndex(0);
    // A name with characters a company name may not hold: the field itself
    // refuses it.
    Digita(pg.a.DENome(), u("EMPRESA #TESTE"));
    refusa(147, platform::DialogType::Error);
    Digita(pg.a.DENome(), u("EMPRESA TESTE"));
    p.bancos.dialogos.clear();
    pg.w.Avanca();
    EXPECT_EQ(pg.a.PaginaAtual, 5);
    EXPECT_TRUE(p.bancos.dialogos.shown().empty()) << p.bancos.dialogos.texts().join("|").toStdString();
    // Voltar from the preview shows page 4 as it was left.
    pg.w.Volta();
    Digita(pg.a.DENome(), u("EMPRESA ALTERADA"));
    pg.w.Avanca();
    EXPECT_EQ(pg.a.PaginaAtual, 5);
    pg.w.Volta();
    EXPECT_EQ(pg.a.PaginaAtual, 4);
    EXPECT_EQ(pg.a.DENome()->text(), u("EMPRESA ALTERADA"));
  }
  {
    // Nature 7 (generation indicator 8): neither fund answer is chosen.
    p.bancos.dialogos.clear();
    Tipo1 t;
    t.natureza = "8";
    Pagina4 pg(p, {t.Texto()});
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemNatureza()->Codigo(), 7);
    EXPECT_FALSE(pg.a.RBNatSim()->isChecked());
    EXPECT_FALSE(pg.a.RBNatNao()->isChecked());
    pg.w.Avanca();
    EXPECT_EQ(pg.a.PaginaAtual, 4);
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Msg(359));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].type, platform::DialogType::Error);
    Marca(pg.a.RBNatNao());
    pg.w.Avanca();
    EXPECT_EQ(pg.a.PaginaAtual, 5);
  }
  {
    // Another establishment of the company has a declaration for the year.
    vesk::TErros erros;
    vesk::TVesk filial;
    filial.DefineErros(&erros);
    p.Cataloga(filial, Filial("0002"), "2009");
    p.bancos.dialogos.clear();
    Pagina4 pg(p, {Tipo1{}.Texto()});
    EXPECT_TRUE(pg.a.OutroEstabelecimento);
    pg.w.Avanca();
    EXPECT_EQ(pg.a.PaginaAtual, 4);
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Msg(367, "11222333"));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text,
              u("Não é permitida mais de uma declaração para o mesmo CNPJ ( 11222333 )."));
    // The page was prepared again; Voltar leads back to the file.
    EXPECT_EQ(pg.a.Estado(4)->ObtemAnterior(), 2);
    // A federal public body may have one declaration per establishment.
    Escolhe(pg.a.CbTipoDeclar(), 1);
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemNatureza()->Codigo(), 1);
    pg.w.Avanca();
    EXPECT_EQ(pg.a.PaginaAtual, 5);
  }
}

TEST(AssistImportacaoPaginas, TheYearAndNatureChoicesOfThePage) {
  Programa p;
  {
    // The ordinary year below a layout of 2010 asks for the normal
    // situation; No shows the first year again (and 2010 is the year of
    // closing declarations: 283 for a company).
    Tipo1 t;
    t.ano = "2010";
    Pagina4 pg(p, {t.Texto()});
    p.bancos.dialogos.answer(platform::Result::No);
    Escolhe(pg.a.CbAnoRet(), u("2009"));
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 2u);
    EXPECT_EQ(p.bancos.dialogos.shown()[1].text, Bruta(283));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text,
              u("Declaração será importada para ano-calendário 2009 em situação normal. Deseja continuar?"));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].type, platform::DialogType::Confirmation);
    EXPECT_EQ(pg.a.CbAnoRet()->currentText(), u("2010"));
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemAnoCalendario(), "2010");
    p.bancos.dialogos.clear();
    p.bancos.dialogos.answer(platform::Result::Yes);
    Escolhe(pg.a.CbAnoRet(), u("2009"));
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemAnoCalendario(), "2009");
    // A year further below is taken at once.
    p.bancos.dialogos.clear();
    Escolhe(pg.a.CbAnoRet(), u("2006"));
    EXPECT_TRUE(p.bancos.dialogos.shown().empty());
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemAnoCalendario(), "2006");
    Escolhe(pg.a.CbAnoRet(), u("2010"));
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Bruta(283));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].type, platform::DialogType::Information);
  }
  {
    // 284 for an individual, whose nature cannot be chosen.
    p.bancos.dialogos.clear();
    Tipo1 t;
    t.pessoa = "1";
    t.ni = textoteste::kCpf;
    t.natureza = "9";
    t.nome = "FULANO DE TAL";
    Pagina4 pg(p, {t.Texto()});
    EXPECT_FALSE(pg.a.PanelNatureza()->isEnabled());
    EXPECT_EQ(pg.a.CbTipoDeclar()->currentText(), u("Pessoa Física"));
    EXPECT_FALSE(pg.a.RBNatSim()->isEnabled());
    Escolhe(pg.a.CbAnoRet(), u("2010"));
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Bruta(284));
  }
  {
    // A change of legal nature is for exceptional cases (280, with help);
    // a public body is no fund administrator nor court depositary.
    p.bancos.dialogos.clear();
    Pagina4 pg(p, {Tipo1{}.Texto()});
    const int sete = pg.a.CbTipoDeclar()->count() - 1;
    Escolhe(pg.a.CbTipoDeclar(), sete);
    ASSERT_EQ(p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(p.bancos.dialogos.shown()[0].text, Bruta(280));
    EXPECT_EQ(p.bancos.dialogos.shown()[0].helpContext, 12000);
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().ObtemNatureza()->Codigo(), 7);
    for (QRadioButton* b : {pg.a.RBNatSim(), pg.a.RBNatNao(), pg.a.RBAdSim(), pg.a.RbAdNao()})
      EXPECT_TRUE(b->isEnabled());
    Marca(pg.a.RBNatSim());
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().AdministradorFundos, 1);
    Escolhe(pg.a.CbTipoDeclar(), 1);
    EXPECT_TRUE(pg.a.RBNatNao()->isChecked());
    EXPECT_TRUE(pg.a.RbAdNao()->isChecked());
    for (QRadioButton* b : {pg.a.RBNatSim(), pg.a.RBNatNao(), pg.a.RBAdSim(), pg.a.RbAdNao()})
      EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(pg.a.DeclaracaoTrabalho().AdministradorFundos, 0);
  }
}
