// The restore wizard through its pages on real databases and archives made
// by the backup: the whole database with its confirmation, one declaration
// entered into the catalogue from its own header, the archive's folder, and
// damaged or wrong archives that end on the failure page with the data
// folder as it was; its command in the main window; what an ended restore
// left, cleared at the next start or restore.
#include "CopiaTeste.h"

#include "platform/processes/SingleInstance.h"
#include "platform/text/Translations.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <utility>

using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

class AssistRestCopSeg : public ComCopia {
protected:
  std::string CopiaCompleta(const std::string& alvo = "C:\\CopSeg\\CopSeg.cmp") {
    const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
    vesk::TColecao::FechaConexoes();
    EXPECT_EQ(vesk::GravaCopia(lista, alvo, false, nullptr).resultado, 1);
    return alvo;
  }
  void Exclui(const char* ni, const char* ano = "2009") {
    {
      vesk::TColecaoVesk catalogo;
      vesk::TErros erros;
      vesk::TVesk v;
      v.DefineErros(&erros);
      v.ObtemContribuinte().AtribuiNi(ni);
      v.AtribuiAnoCalendario(ano);
      ASSERT_TRUE(catalogo.ExisteDeclaracao(v));
      catalogo.CarregaAtual(v);
      catalogo.ExcluiDeclaracao(v);
    }
    vesk::TColecao::FechaConexoes();
  }
  // The data folder without the control database, which the wizard's own
  // connections touch, and the catalogue that it holds.
  std::pair<std::map<std::string, std::string>, std::vector<std::string>> Estado() {
    vesk::TColecao::FechaConexoes();
    auto r = Retrato(Dados());
    r.erase("Vesk.FDB");
    return {r, Catalogo(Dados() / "Vesk.FDB")};
  }
  // The catalogue row of a declaration, read through the program's connection.
  std::map<std::string, std::string> Linha(const std::string& arquivo) {
    auto linha = BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(),
                                           "select * from VESKS where ARQUIVO = '" + arquivo + "'");
    vesk::TColecao::FechaConexoes();
    return linha;
  }
  // A wizard shown by itself on page 2.
  std::unique_ptr<vesk::TFormAssistRestCopSeg> NaPagina2(bool declaracao, const std::string& arquivo = {}) {
    auto w = std::make_unique<vesk::TFormAssistRestCopSeg>(nullptr);
    MostraAtiva(w.get());
    Clica(w->BtnAvancar());
    EXPECT_EQ(w->PaginaAtual, 8);
    if (declaracao) Clica(w->RBCopDec());
    Clica(w->BtnAvancar());
    EXPECT_EQ(w->PaginaAtual, 2);
    if (!arquivo.empty()) {
      w->EdArquivo()->setText(platform::cp1252ToQString(arquivo));
      Processa();
    }
    return w;
  }
};

} // namespace

TEST_F(AssistRestCopSeg, TheCommandRestoresTheWholeDatabaseOnceConfirmed) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  CopiaCompleta();
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "C:\\CopSeg");
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "ArqCsDefault", "CopSeg.cmp");
  Exclui("11222333000181");
  const std::string c = NovaDeclaracao("52998224725");
  const std::string modelo = Sha256(Dados() / "VESK2010PD.FDB");

  platform::InstanceGuard::setFolder(Unidades() / "guardas");
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
  vesk::Formatos = vesk::TFormatos{};
  vesk::Ocupado = 0;
  vesk::TDmGeral dm;
  vesk::DefineDmGeral(&dm);
  {
    vesk::TVesk2010 principal;
    vesk::LigaAssistentes(principal);
    principal.FormCreate();
    MostraAtiva(&principal);
    bool aberto = false;
    QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* janela) {
      aberto = true;
      auto* w = static_cast<vesk::TFormAssistRestCopSeg*>(janela);
      EXPECT_EQ(w->windowTitle(), u("Restauração de cópia de segurança"));
      Clica(w->BtnAvancar());
      EXPECT_TRUE(w->RBCopBanco()->isChecked());
      Clica(w->BtnAvancar());
      EXPECT_EQ(w->EdArquivo()->text(), u("C:\\CopSeg\\CopSeg.cmp"));
      Clica(w->BtnAvancar());
      ASSERT_EQ(w->PaginaAtual, 6);
      EXPECT_EQ(w->Label9()->text(),
                u("A sua base de dados atual contém 2 declarações. Você estará substituindo esta base por outra com "
                  "2 declarações. Caso não deseje efetuar o procedimento cancele a execução deste assistente."));
      // Unpacked into a folder of its own; the catalogue under the name it
      // has everywhere, in its wait box as well.
      EXPECT_TRUE(fs::exists(Dados() / "TEMP" / "Restauracao" / "copia" / "Vesk.FDB"));
      EXPECT_TRUE(Dialogos().waits().contains(u("Verificando o banco de dados Vesk.FDB. Aguarde...")))
          << Dialogos().waits().join(u("\n")).toStdString();
      EXPECT_FALSE(Dialogos().waits().join(u("\n")).contains(u("VESK.FDB")));
      // Confirmed: the files are moved and the result shown, once every
      // check of the files now in place is over.
      const auto antes = Dialogos().waits().size();
      QStringList naPaginaFinal;
      Dialogos().onWait([&](const QString& texto) {
        if (w->PaginaAtual != 7) naPaginaFinal << texto;
      });
      Clica(w->BtnAvancar());
      Dialogos().onWait({});
      EXPECT_GT(Dialogos().waits().size(), antes);
      EXPECT_TRUE(naPaginaFinal.isEmpty()) << naPaginaFinal.join(u("\n")).toStdString();
      EXPECT_EQ(w->PaginaAtual, 4);
      EXPECT_EQ(w->Label7()->text(), u("Sua restauração de cópia de segurança foi efetuada com sucesso."));
      Clica(w->BtnOK());
    });
    ASSERT_TRUE(principal.ExecutaComando(vesk::Comando::MiRestaurarCopia));
    EXPECT_TRUE(aberto);
    EXPECT_EQ(principal.ObtemColecaoVesk().ObtemQuantidade(), 2);
    EXPECT_TRUE(principal.Acao(vesk::Comando::MiAbrir)->isEnabled());
    EXPECT_EQ(fs::current_path(), platform::programFolder());
  }
  vesk::DefineDmGeral(nullptr);
  platform::InstanceGuard::setFolder({});
  const auto [dados, catalogo] = Estado();
  EXPECT_EQ(catalogo, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(dados.count(b));
  EXPECT_FALSE(dados.count(c));
  EXPECT_EQ(dados.at("VESK2010PD.FDB"), modelo);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

TEST_F(AssistRestCopSeg, OverAnEmptyCatalogueTheFilesAreMovedWithoutAsking) {
  const std::string a = NovaDeclaracao("11144477735");
  CopiaCompleta("D:\\copia.cmp");
  Exclui("11144477735");
  auto w = NaPagina2(false, "D:\\copia.cmp");
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 4);
  EXPECT_EQ(w->QuantidadeCopia(), 1);
  w.reset();
  EXPECT_EQ(Estado().second, std::vector<std::string>{a});
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

TEST_F(AssistRestCopSeg, OneDeclarationComesBackIntoTheCatalogueFromItsOwnHeader) {
  struct Caso {
    const char* ordemArquivada;
    const char* ordemNoCatalogo;
  };
  for (const Caso& caso : {Caso{"0000", "0001"}, Caso{"0002", "0002"}, Caso{"", "0001"}}) {
    SCOPED_TRACE(caso.ordemArquivada);
    const std::string arquivo = NovaDeclaracao("11222333000181", "2009", "EMPRESA RESTAURADA");
    Executa(Dados() / arquivo, std::string("update VESKS set NR_EST_RESP = '") + caso.ordemArquivada + "'");
    ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\uma.dbk", false, nullptr).resultado, 1);
    Exclui("11222333000181");
    ASSERT_FALSE(fs::exists(Dados() / arquivo));

    auto w = NaPagina2(true, "D:\\uma.dbk");
    Clica(w->BtnAvancar());
    ASSERT_EQ(w->PaginaAtual, 4) << w->Label4()->text().toStdString();
    w.reset();
    EXPECT_TRUE(fs::exists(Dados() / arquivo));
    const auto linha = Linha(arquivo);
    EXPECT_EQ(linha.at("IN_PF_PJ"), "2");
    EXPECT_EQ(linha.at("NR_PF_PJ"), "112223330001");
    EXPECT_EQ(linha.at("AN_RETENCA"), "2009");
    EXPECT_EQ(linha.at("NM_NM_EMPR"), "EMPRESA RESTAURADA");
    EXPECT_EQ(linha.at("NR_EST_RESP"), caso.ordemNoCatalogo);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
    Exclui("11222333000181");
  }
}

// A declaration's restore that would replace a declaration the catalogue
// holds asks first, naming it and the date of the backup, with "Não" for
// Enter: answered "Não", nothing is restored and the page says the restore
// was cancelled; "Sim", the backup's declaration takes its place. However
// the wizard is taken on (Enter in the file field, the buttons), the
// question comes; one the catalogue does not hold is restored without it.
TEST_F(AssistRestCopSeg, ADeclarationsRestoreOverOneInTheCatalogueAsksFirstNamingItAndTheBackupsDate) {
  const std::string a = NovaDeclaracao("11222333000181", "2009", "EMPRESA DA COPIA");
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\uma.dbk", false, nullptr).resultado, 1);
  // The backup's date, as the clerk knows it: its file's.
  const fs::path copia = D() / "uma.dbk";
  struct tm quando {};
  quando.tm_year = 2010 - 1900;
  quando.tm_mon = 2;
  quando.tm_mday = 15;
  quando.tm_hour = 14;
  quando.tm_min = 7;
  quando.tm_isdst = -1;
  const std::time_t t = std::mktime(&quando);
  struct timespec tempos[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, copia.c_str(), tempos, 0), 0);
  Executa(Dados() / a, "update VESKS set NM_NM_EMPR = 'EMPRESA DE DEPOIS'");
  const std::string depois = Sha256(Dados() / a);
  const QString pergunta =
      u("A declaração do CNPJ 11.222.333/0001-81 (EMPRESA DA COPIA), ano-calendário 2009, já está no catálogo. A "
        "restauração a substitui pela da cópia de segurança de 15/03/2010 14:07: o que foi feito nela depois disso "
        "será perdido. Deseja substituí-la?");
  const auto perguntas = [&] {
    int n = 0;
    for (const platform::MessageRequest& r : Dialogos().shown()) {
      if (r.text != pergunta) continue;
      ++n;
      EXPECT_EQ(r.buttons, platform::Button::Yes | platform::Button::No);
      EXPECT_EQ(r.defaultButton, platform::Button::No);
    }
    return n;
  };
  struct Caso {
    const char* nome;
    bool enter;  // Enter in the file field, else the Avançar button
    int resposta;
  };
  for (const Caso& caso : {Caso{"Enter in the file field, Não", true, platform::Result::No},
                           Caso{"Avançar, Não", false, platform::Result::No},
                           Caso{"Enter in the file field, Sim", true, platform::Result::Yes}}) {
    SCOPED_TRACE(caso.nome);
    Dialogos().clear();
    auto w = NaPagina2(true, "D:\\uma.dbk");
    Dialogos().answer(caso.resposta);
    if (caso.enter) {
      w->EdArquivo()->setFocus();
      Processa();
      Tecla(w->EdArquivo(), Qt::Key_Return);
    } else {
      Clica(w->BtnAvancar());
    }
    if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
    EXPECT_EQ(perguntas(), 1) << Dialogos().texts().join(u("|")).toStdString();
    if (caso.resposta == platform::Result::No) {
      ASSERT_EQ(w->PaginaAtual, 5);
      EXPECT_TRUE(w->Label4()->text().startsWith(u("A restauração da cópia de segurança foi cancelada.")))
          << w->Label4()->text().toStdString();
      w.reset();
      EXPECT_EQ(Sha256(Dados() / a), depois);
    } else {
      ASSERT_EQ(w->PaginaAtual, 4) << w->Label4()->text().toStdString();
      w.reset();
      EXPECT_NE(Sha256(Dados() / a), depois);
      EXPECT_EQ(Linha(a).at("NM_NM_EMPR"), "EMPRESA DA COPIA");
    }
    EXPECT_EQ(Estado().second, std::vector<std::string>{a});
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
  // Not in the catalogue, its file there all the same (the clerk's): asked
  // too, of the file; "Não" leaves it as it is.
  Exclui("11222333000181");
  writeFile(Dados() / a, "do escritório");
  Dialogos().clear();
  Dialogos().answer(platform::Result::No);
  auto w = NaPagina2(true, "D:\\uma.dbk");
  Clica(w->BtnAvancar());
  if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 5);
  w.reset();
  ASSERT_FALSE(Dialogos().shown().empty());
  EXPECT_EQ(Dialogos().shown().back().text,
            u("O arquivo ") + QString::fromStdString(a) +
                u(", da declaração do CNPJ 11.222.333/0001-81 (EMPRESA DA COPIA), ano-calendário 2009, já está na "
                  "pasta de dados. A restauração o substitui pelo da cópia de segurança de 15/03/2010 14:07: o que foi "
                  "feito nele depois disso será perdido. Deseja substituí-lo?"));
  EXPECT_EQ(Dialogos().shown().back().defaultButton, platform::Button::No);
  EXPECT_EQ(readFile(Dados() / a), "do escritório");
  // Neither: restored without a question.
  fs::remove(Dados() / a);
  Dialogos().clear();
  w = NaPagina2(true, "D:\\uma.dbk");
  Clica(w->BtnAvancar());
  if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 4);
  EXPECT_TRUE(Dialogos().shown().empty()) << Dialogos().texts().join(u("|")).toStdString();
  w.reset();
  EXPECT_EQ(Estado().second, std::vector<std::string>{a});
}

// The archive's path typed in either form the backup takes it: the drive
// letter's ("D:\\copias\\uma.dbk", in any case) or the machine's own (the
// drive's folder, "/" between folders, or a mix of both); each restores the
// same archive.
TEST_F(AssistRestCopSeg, TheArchiveIsFoundByItsPathInEitherFormTheBackupTakes) {
  const std::string a = NovaDeclaracao("11222333000181");
  fs::create_directories(D() / "copias");
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\copias\\uma.dbk", false, nullptr).resultado, 1);
  Exclui("11222333000181");
  for (const std::string& caminho : {std::string("D:\\copias\\uma.dbk"), (D() / "copias" / "uma.dbk").string(),
                                     D().string() + "\\copias\\uma.dbk", std::string("d:\\COPIAS\\Uma.dbk")}) {
    SCOPED_TRACE(caminho);
    auto w = NaPagina2(true, caminho);
    Clica(w->BtnAvancar());
    if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
    EXPECT_EQ(w->PaginaAtual, 4) << w->Label4()->text().toStdString();
    w.reset();
    EXPECT_EQ(Estado().second, std::vector<std::string>{a});
    Exclui("11222333000181");
  }
  // A folder no drive holds, which the backup refuses to write to, is
  // refused as the backup refuses it, on the page where it was typed.
  const fs::path longe = Unidades() / "longe";
  fs::create_directories(longe);
  fs::copy_file(D() / "copias" / "uma.dbk", longe / "uma.dbk");
  auto w = NaPagina2(true, (longe / "uma.dbk").string());
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 2);
  EXPECT_EQ(Dialogos().texts().last(), u("A pasta ") + QString::fromStdString(longe.string()) +
                                           u(" não está em uma unidade de disco."));
  EXPECT_EQ(w->EdArquivo()->text(), QString::fromStdString((longe / "uma.dbk").string()));
}

TEST_F(AssistRestCopSeg, ADamagedOrWrongArchiveEndsOnTheFailurePageWithTheDataFolderAsItWas) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  fs::create_directories(D() / "fontes");
  const auto copia = [&](const std::string& de, const std::string& para) {
    fs::copy_file(Dados() / de, D() / "fontes" / para, fs::copy_options::overwrite_existing);
    return D() / "fontes" / para;
  };
  // Early year.
  const fs::path antigo = copia(a, a);
  Executa(antigo, "update VESKS set AN_RETENCA = '2003'");
  Empacota({antigo}, "D:\\antigo.dbk");
  // A database under another declaration's name.
  Empacota({copia(a, "VESK2010111444777352008.FDB")}, "D:\\trocado.dbk");
  // Two databases.
  Empacota({Dados() / a, Dados() / b}, "D:\\duas.dbk");
  // A damaged database.
  const fs::path danificado = copia(b, b);
  {
    std::fstream f(danificado, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8192 * 3);
    f << std::string(8192 * 4, '\x5A');
  }
  Empacota({danificado}, "D:\\danificada.dbk");
  // No archive at all.
  writeFile(D() / "lixo.cmp", std::string(2000, 'L'));
  // A whole-database archive whose control database is damaged.
  const fs::path controle = D() / "fontes" / "VESK.FDB";
  fs::copy_file(Dados() / "Vesk.FDB", controle);
  {
    std::fstream f(controle, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    f << std::string(512, '\0');
  }
  Empacota({controle}, "D:\\controle.cmp");
  // A whole-database archive without one.
  Empacota({Dados() / a}, "D:\\semcontrole.cmp");
  // Archives holding a file no backup of this program holds.
  fs::create_directories(D() / "extra");
  vesk::TColecao::FechaConexoes();
  for (const std::string& f : {std::string("Vesk.FDB"), a, b}) fs::copy_file(Dados() / f, D() / "extra" / f);
  writeFile(D() / "extra" / "Vesk.ini", "[Vesk]\n");
  Empacota({D() / "extra" / "Vesk.FDB", D() / "extra" / a, D() / "extra" / b, D() / "extra" / "Vesk.ini"},
           "D:\\extra.cmp");
  Empacota({D() / "extra" / a, D() / "extra" / "Vesk.ini"}, "D:\\extra.dbk");

  const std::string erro = "Houve um erro na restauração de cópia de segurança.";
  struct Caso {
    bool declaracao;
    const char* arquivo;
    const char* texto;
    const char* motivo;  // said below it
  };
  const Caso casos[] = {
      {true, "D:\\antigo.dbk", "Restauração permitida para o ano-calendário igual ou superior a 2004.", ""},
      {true, "D:\\trocado.dbk", erro.c_str(), "não corresponde à declaração que contém"},
      {true, "D:\\duas.dbk", erro.c_str(), "deve conter um só banco de dados"},
      {true, "D:\\danificada.dbk", erro.c_str(), "não pode ser usado"},
      {false, "D:\\lixo.cmp", "Houve um erro na descompressão do arquivo de cópia de segurança.", ""},
      {false, "D:\\controle.cmp", erro.c_str(), "Vesk.FDB da cópia de segurança não pode ser usado"},
      {false, "D:\\semcontrole.cmp", erro.c_str(), "não contém o banco de dados Vesk.FDB"},
      {false, "D:\\extra.cmp", erro.c_str(), "contém o arquivo \"VESK.INI\", que não faz parte de uma cópia de segurança"},
      {true, "D:\\extra.dbk", erro.c_str(), "contém o arquivo \"VESK.INI\", que não faz parte de uma cópia de segurança"},
  };
  const auto antes = Estado();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    auto w = NaPagina2(caso.declaracao, caso.arquivo);
    Clica(w->BtnAvancar());
    if (w->PaginaAtual == 6) Clica(w->BtnAvancar());  // the whole database over a catalogue: confirmed
    if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
    ASSERT_EQ(w->PaginaAtual, 5);
    EXPECT_TRUE(w->Label4()->text().remove(QChar(0x2060)).startsWith(u(caso.texto))) << w->Label4()->text().toStdString();
    EXPECT_TRUE(w->Label4()->text().remove(QChar(0x2060)).contains(u(caso.motivo))) << w->Label4()->text().toStdString();
    EXPECT_EQ(w->BtnOK()->text(), u("&Fechar"));
    Clica(w->BtnOK());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    w.reset();
    EXPECT_EQ(Estado(), antes);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
}

// The verification of each database of the archive waits in a box the user
// may cancel; a cancel ends on the failure page, which says the restore was
// cancelled, with the data folder as it was.
TEST_F(AssistRestCopSeg, ACancelledVerificationEndsTheRestoreWithTheDataFolderAsItWas) {
  NovaDeclaracao("11144477735");
  CopiaCompleta("D:\\copia.cmp");
  NovaDeclaracao("11222333000181");
  const auto antes = Estado();
  for (bool declaracoes : {false, true}) {
    SCOPED_TRACE(declaracoes ? "at a declaration's database" : "at the control database");
    auto w = NaPagina2(false, "D:\\copia.cmp");
    const auto n = Dialogos().waits().size();
    if (!declaracoes) Dialogos().cancelWaitAfter(1);
    Clica(w->BtnAvancar());
    if (declaracoes) {
      // Confirmed: the files are verified and moved at once.
      ASSERT_EQ(w->PaginaAtual, 6);
      Dialogos().cancelWaitAfter(1);
      Clica(w->BtnAvancar());
    }
    Dialogos().cancelWaitAfter(std::nullopt);
    ASSERT_EQ(w->PaginaAtual, 5);
    EXPECT_EQ(w->Label4()->text().toStdString(), "A restauração da cópia de segurança foi cancelada.");
    ASSERT_GT(Dialogos().waits().size(), n);
    EXPECT_TRUE(Dialogos().waits().back().startsWith(u("Verificando o banco de dados VESK2010")) == declaracoes)
        << Dialogos().waits().back().toStdString();
    EXPECT_EQ(Dialogos().waits()[static_cast<int>(n)], u("Verificando o banco de dados Vesk.FDB. Aguarde..."));
    Clica(w->BtnOK());
    w.reset();
    EXPECT_EQ(Estado(), antes);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
}

TEST_F(AssistRestCopSeg, TheArchivesFolderIsTakenWhenItExistsEvenWithNoneRemembered) {
  NovaDeclaracao("11144477735");
  CopiaCompleta("D:\\guardadas\\copia.cmp");
  auto w = NaPagina2(false);
  EXPECT_EQ(w->EdArquivo()->text(), QString());  // nothing remembered: nothing proposed
  EXPECT_FALSE(w->BtnAvancar()->isEnabled());
  EXPECT_EQ(w->focusWidget(), w->EdArquivo());  // the page asks for a file: the keyboard is in its field
  w->EdArquivo()->setText(u("D:\\naoexiste\\copia.cmp"));
  Processa();
  Dialogos().clear();
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->PaginaAtual, 2);
  EXPECT_EQ(Dialogos().texts(), QStringList{u("Não existe o diretório que você especificou.")});
  EXPECT_EQ(w->EdArquivo()->text(), QString());
  EXPECT_FALSE(w->BtnAvancar()->isEnabled());
  w->EdArquivo()->setText(u("D:\\guardadas\\copia.cmp"));
  Processa();
  Clica(w->BtnAvancar());
  EXPECT_EQ(w->ArquivoCopia(), "D:\\guardadas\\copia.cmp");
  EXPECT_EQ(w->PaginaAtual, 6);
  Clica(w->CancelBtn());
  EXPECT_EQ(w->result(), QDialog::Rejected);
  w.reset();
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}

// With no folder remembered, "..." looks where the backups go by default
// (the program folder's "CopSeg") once that folder exists, else in the
// program folder; the dialog itself reads in Portuguese.
TEST_F(AssistRestCopSeg, WithNothingRememberedTheDialogLooksInTheDefaultBackupFolder) {
  auto w = NaPagina2(false);
  const fs::path copSeg = Programa() / "CopSeg";
  for (bool existe : {false, true}) {
    SCOPED_TRACE(existe);
    if (existe) fs::create_directories(copSeg);
    Dialogos().answerFile(std::nullopt);
    Clica(w->BitBtn1());
    ASSERT_FALSE(Dialogos().fileRequests().empty());
    EXPECT_TRUE(fs::equivalent(Dialogos().fileRequests().back().folder.toStdString(), existe ? copSeg : Programa()))
        << Dialogos().fileRequests().back().folder.toStdString();
  }

  ASSERT_FALSE(platform::usePortuguese().isEmpty());
  platform::setDialogs(nullptr);
  QString pasta, nomeArquivo, abrir;
  QuandoAbrir<QFileDialog>([&](QFileDialog* d) {
    pasta = d->directory().absolutePath();
    if (auto* l = d->findChild<QLabel*>("fileNameLabel")) nomeArquivo = l->text();
    if (auto* caixa = d->findChild<QDialogButtonBox*>("buttonBox"))
      if (QPushButton* b = caixa->button(QDialogButtonBox::Open)) abrir = b->text();
    d->reject();
  });
  Clica(w->BitBtn1());
  platform::setDialogs(&Dialogos());
  ASSERT_FALSE(pasta.isEmpty());
  EXPECT_TRUE(fs::equivalent(pasta.toStdString(), copSeg)) << pasta.toStdString();
  EXPECT_EQ(nomeArquivo, u("&Nome do arquivo:"));
  EXPECT_EQ(abrir, u("&Abrir"));
  Clica(w->CancelBtn());
}

TEST_F(AssistRestCopSeg, WithTheControlDatabaseUnusableOnlyTheWholeDatabaseCanBeRestored) {
  vesk::TColecao::DefineBancoControleInutilizavel(true);
  vesk::TFormAssistRestCopSeg w(nullptr);
  EXPECT_FALSE(w.RBCopDec()->isEnabled());
  EXPECT_TRUE(w.RBCopBanco()->isChecked());
}

TEST(AssistRestCopSegTexto, TheConfirmationCountsDeclarations) {
  using W = vesk::TFormAssistRestCopSeg;
  const QString fim = u(". Caso não deseje efetuar o procedimento cancele a execução deste assistente.");
  EXPECT_EQ(W::TextoConfirmacao(1, 3), u("A sua base de dados atual contém 1 declaração. Você estará substituindo esta "
                                         "base por outra com 3 declarações") + fim);
  EXPECT_EQ(W::TextoConfirmacao(2, 0), u("A sua base de dados atual contém 2 declarações. Você estará substituindo "
                                         "esta base por outra com 0 declaração") + fim);
  EXPECT_EQ(W::TextoConfirmacao(0, 1), u("A sua base de dados atual contém . Você estará substituindo esta base por "
                                         "outra com 1 declaração") + fim);
}

// A restore ended midway (the program killed while it unpacked) leaves the
// archive unpacked in its work folder. The next start, or the next restore,
// clears that, and only that: a folder and a file of the clerk's in TEMP,
// and the files of the data folder that a restore set aside there and could
// not put back, stay as they are.
TEST_F(AssistRestCopSeg, WhatAnEndedRestoreLeftGoesAtTheNextStartOrRestoreAndNothingElse) {
  const std::string a = NovaDeclaracao("11144477735");
  CopiaCompleta("D:\\copia.cmp");
  Exclui("11144477735");
  const fs::path temp = Dados() / "TEMP";
  // The leftover, as the restore's unpacking left it when it was ended.
  const fs::path sobra = Unidades() / "sobra";
  {
    vesk::TRestauracaoCopia r;
    ASSERT_TRUE(r.PreparaPastaTrabalho());
    ASSERT_EQ(r.Descompacta("D:\\copia.cmp", nullptr), 1);
    // Copied with its files' times, not their numbers: what a file system
    // that numbers its files anew at each mount does too.
    ASSERT_EQ(std::system(("cp -a '" + temp.string() + "' '" + sobra.string() + "'").c_str()), 0);
  }
  ASSERT_FALSE(fs::exists(temp));
  // The work folder is the one its mark is in; a file of the data folder
  // that a restore could not put back is set aside there.
  fs::path trabalho;
  for (const auto& e : fs::recursive_directory_iterator(sobra))
    if (e.path().filename() == "restauracao.marca") trabalho = e.path().parent_path();
  ASSERT_FALSE(trabalho.empty());
  fs::create_directories(trabalho / ".anteriores");
  fs::copy_file(trabalho / "copia" / "Vesk.FDB", trabalho / ".anteriores" / "VESK.FDB");
  const auto deixado = Retrato(sobra);
  ASSERT_GE(deixado.size(), 3u);

  const auto inicio = [&] {
    platform::InstanceGuard::setFolder(Unidades() / "guardas");
    vesk::Formatos = vesk::TFormatos{};
    vesk::TDmGeral dm;
    vesk::DefineDmGeral(&dm);
    {
      vesk::TVesk2010 principal;
      vesk::LigaAssistentes(principal);
    }
    vesk::DefineDmGeral(nullptr);
    platform::InstanceGuard::setFolder({});
  };
  const auto restauracao = [&] {
    auto w = NaPagina2(false, "D:\\copia.cmp");
    Clica(w->BtnAvancar());
    EXPECT_EQ(w->PaginaAtual, 4) << w->Label4()->text().toStdString();
    w.reset();
    EXPECT_EQ(Estado().second, std::vector<std::string>{a});
  };
  for (const auto& [nome, caminho] : {std::pair<const char*, std::function<void()>>{"start", inicio},
                                      std::pair<const char*, std::function<void()>>{"restore", restauracao}}) {
    SCOPED_TRACE(nome);
    std::error_code ec;
    fs::remove_all(temp, ec);
    ASSERT_EQ(std::system(("cp -a '" + sobra.string() + "' '" + temp.string() + "'").c_str()), 0);
    fs::create_directories(temp / "Planilhas");
    writeFile(temp / "Planilhas" / "conta.xls", "da funcionária");
    writeFile(temp / "lembrete.txt", "entregar até março");
    caminho();
    EXPECT_EQ(readFile(temp / "Planilhas" / "conta.xls"), "da funcionária");
    EXPECT_EQ(readFile(temp / "lembrete.txt"), "entregar até março");
    for (const auto& [arquivo, impressao] : deixado) {
      const fs::path p = temp / arquivo;
      if (arquivo.find(".anteriores") != std::string::npos) {
        EXPECT_EQ(Sha256(p), impressao) << arquivo;
      } else if (p.filename() != "restauracao.marca") {
        EXPECT_FALSE(fs::exists(p)) << arquivo;
      }
    }
  }
}

// While the archive is unpacked, Cancelar stops it: a box the library shows
// then (here, the room the unpacking needs, on a disk that has none) finds
// it enabled, and pressing it ends the restore as cancelled, with the data
// folder as it was.
TEST_F(AssistRestCopSeg, CancelarWorksWhileTheArchiveIsUnpacked) {
  NovaDeclaracao("11144477735");
  CopiaCompleta("D:\\copia.cmp");
  const auto antes = Estado();
  auto w = NaPagina2(false, "D:\\copia.cmp");
  platform::DriveTable::instance().setDrive('C', platform::Drive{Programa(), platform::DriveType::Fixed, 1});
  struct CancelaNaCaixa : platform::ScriptedDialogs {
    std::function<void(const platform::MessageRequest&)> aoMostrar;
    int message(const platform::MessageRequest& r) override {
      if (aoMostrar) aoMostrar(r);
      return ScriptedDialogs::message(r);
    }
  } caixas;
  bool cancelavel = false;
  caixas.aoMostrar = [&](const platform::MessageRequest& r) {
    if (!r.text.startsWith(u("Espaço de disco insuficiente."))) return;
    cancelavel = w->CancelBtn()->isEnabled();
    if (cancelavel) Clica(w->CancelBtn());
  };
  Clica(w->BtnAvancar());
  EXPECT_TRUE(cancelavel);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(caixas.texts().size(), 1) << caixas.texts().join("|").toStdString();
  w.reset();
  platform::DriveTable::instance().setDrive('C', platform::Drive{Programa(), platform::DriveType::Fixed, 0});
  EXPECT_EQ(Estado(), antes);
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
}
