// The program as a clerk uses it: a program folder with the shipped tables,
// the main window started in-process and only its windows driven, the
// tables, files and printouts checked after each step against what was
// typed. Each step of the year's work is a function of the fixture (a new
// declaration, a dismissal, the responsible data, the verification, the
// recording, the analyser, delete and import back, the complete report,
// backup and restore), called in order by the one test.
#include "PassoTransmissao.h"
#include "ProgramaEmExecucao.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/backup/CopiaTeste.h"
#include "gdlumo/ui/empregado/EmpregTeste.h"
#include "gdlumo/ui/estabelecimento/EstabTeste.h"
#include "gdlumo/ui/gravacao/GravacaoTeste.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/assistentes/AssistenteVerificacao.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/analise/TfmAnalis01.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/ugMultInst.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "gdlumo/ui/importacao/PaginasRelatorioImportacao.h"
#include "gdlumo/ui/importacao/TfmImport00.h"
#include "gdlumo/ui/importacao/TfmImport02.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"
#include "gdlumo/ui/relatorios/RelatoriosTeste.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/file/CamposArquivoLumo.h"
#include "platform/report/PreviewWindow.h"
#include "platform/processes/SingleInstance.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

namespace {

namespace fs = std::filesystem;

using assistentes_teste::Roteiro;
using cadastro_teste::Campos;

// The page of the control brought forward as a click on its tab does.
void MostraPagina(QWidget* janela, QWidget* c) {
  for (QTabWidget* p : janela->findChildren<QTabWidget*>())
    for (int i = 0; i < p->count(); ++i)
      if (p->widget(i)->isAncestorOf(c) && p->currentIndex() != i) {
        cadastro_teste::Foca(p->tabBar());
        p->setCurrentIndex(i);
      }
}

// A control of a window by name, its page brought forward.
template <class T = QLineEdit>
T* NoFormulario(QWidget* janela, const char* nome) {
  T* c = janela->findChild<T*>(QString::fromLatin1(nome));
  EXPECT_NE(c, nullptr) << nome;
  if (c) MostraPagina(janela, c);
  return c;
}

// The user goes into the box (its page first) and types over what it holds.
void Digita(QWidget* janela, const char* nome, const QString& texto) {
  if (QLineEdit* c = NoFormulario(janela, nome)) gravacao_teste::Digita(c, texto);
}

// The item of that value clicked in a choice.
void Escolhe(QWidget* janela, const char* grupo, const char* valor) {
  auto* g = NoFormulario<gdlumo::TGrupoEscolha>(janela, grupo);
  if (!g) return;
  QRadioButton* b = g->BotaoDe(valor);
  MostraPagina(janela, b);
  cadastro_teste::Foca(b);
  b->click();
  QApplication::processEvents();
}

// A new link typed in the employee form, complete enough for "&Ok": the
// personal data, the contract and the months from the admission on. The
// occupation is typed, or without a code picked through its button (the
// pick window's own step runs inside it).
void DigitaVinculo(QWidget* j, const std::string& pis, const QString& nome, const std::string& admissao,
                   const char* codigoSexo, const char* cbo) {
  Digita(j, "dePisPasep", QString::fromStdString(pis));
  Digita(j, "deNomeEmpregado", nome);
  Digita(j, "deNascimento", "15031980");
  Digita(j, "deRaca", "2");
  Escolhe(j, "dgDeficiencia", "2");
  auto* sexo = NoFormulario<QComboBox>(j, "cbSexo");
  cadastro_teste::Foca(sexo);
  sexo->setCurrentIndex(sexo->findText(QString::fromLatin1(codigoSexo), Qt::MatchStartsWith));
  Digita(j, "deNacionalidade", "10");
  Digita(j, "deInstrucao", "07");
  Digita(j, "deCPF", "11144477735");
  Digita(j, "deAdmissao", QString::fromStdString(admissao));
  Digita(j, "deTipoAdmissao", "2");
  Digita(j, "edSalario", "1.000,00");
  Digita(j, "deHoras", "44");
  Digita(j, "deTipoSalContratual", "1");
  if (*cbo) Digita(j, "deCBO", cbo);
  else if (auto* botao = NoFormulario<QToolButton>(j, "sbCBO")) {
    botao->click();
    cadastro_teste::Mostra(*j); // back to the front once the pick closes, as the desktop brings it
  }
  Digita(j, "deVinculo", "10");
  Digita(j, "deMunicipioTrabalho", "3550308");
  static const char* const meses[] = {"edJaneiro", "edFevereiro", "edMarco",    "edAbril",   "edMaio",
                                      "edJunho",   "edJulho",     "edAgosto",   "edSetembro", "edOutubro",
                                      "edNovembro", "edDezembro"};
  for (int m = std::stoi(admissao.substr(2, 2)); m <= 12; ++m) Digita(j, meses[m - 1], "1.200,00");
  Escolhe(j, "dbrSindicalizado", "2");
}

// The employee list alone up (its form closed).
bool SoListaEmpregados() {
  return cadastro_teste::JanelaAberta<gdlumo::TfmConEmpreg>() &&
         !cadastro_teste::JanelaAberta<gdlumo::TfmDadosEmpreg>();
}

// A row of a list clicked as a clerk does (a check list toggles its item).
void ClicaLinha(QAbstractItemView* lista, const QModelIndex& linha) {
  const QRect r = lista->visualRect(linha);
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

// The window as the clerk sees it, to a PNG of the folder GDLUMO_TELAS
// names, when it is set.
void Retrata(QWidget* janela, const char* nome) {
  const QString pasta = qEnvironmentVariable("GDLUMO_TELAS");
  if (pasta.isEmpty() || !janela) return;
  QApplication::processEvents();
  janela->grab().save(pasta + "/" + QString::fromLatin1(nome) + ".png");
}

// A copy of a file the program wrote, beside the screenshots.
void GuardaComTelas(const fs::path& arquivo) {
  const QString pasta = qEnvironmentVariable("GDLUMO_TELAS");
  if (!pasta.isEmpty()) fs::copy_file(arquivo, fs::path(pasta.toStdString()) / arquivo.filename(),
                                      fs::copy_options::overwrite_existing);
}

// Items of an employee record (or, with `estabelecimento`, of an
// establishment record) of a recorded file, by their number in the record
// layout.
std::map<int, std::string> ItensVinculo(const std::string& registro, std::initializer_list<int> itens,
                                        bool estabelecimento = false) {
  gdlumo::TArquivoLumoTipoZero zero;
  gdlumo::TArquivoLumoTipoUm um;
  gdlumo::TArquivoLumoTipoDois dois;
  gdlumo::TArquivoLumoTipoNove nove;
  gdlumo::PreencheLeiaute(false, zero, um, dois, nove);
  std::map<int, std::string> r;
  for (int i : itens) r[i] = estabelecimento ? um.Campo(registro, i) : dois.Campo(registro, i);
  return r;
}

// The bakery's activity as the activity table names it (CP1252).
const std::string kTituloCnae = "Padaria e confeitaria com predomin\xE2ncia de revenda";

class ProgramaPontaAPontaTest : public programa_teste::ProgramaEmExecucao {
protected:
  // Runs a command of the main window's menu while the steps drive the
  // windows it opens. Windows left up after the steps' time are named in
  // the failure and closed, so that a stall ends the test.
  void Comando(gdlumo::Comando c, Roteiro& roteiro, int limiteSegundos = 90) {
    QAction* acao = sistema.principal()->acao(c);
    ASSERT_TRUE(acao->isEnabled());
    QTimer vigia;
    int segundos = 0;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (++segundos < limiteSegundos) return;
      std::string abertas;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != sistema.principal()) abertas += w->metaObject()->className() + std::string(" ");
      if (segundos == limiteSegundos) ADD_FAILURE() << "windows left up: " << abertas << "/ " << Caixas();
      dialogos.setDefaultAnswer(platform::Result::Yes);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != sistema.principal()) {
          if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
          else w->close();
        }
    });
    vigia.start(1000);
    acao->trigger();
    for (int i = 0; i < 100 && !roteiro.concluido(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(roteiro.concluido()) << roteiro.feitos();
    dialogos.setDefaultAnswer(std::nullopt);
  }
  // A step for the report preview a command opens: saved as PDF, closed.
  void SalvaVisualizacao(Roteiro& roteiro, const QString& pdf, const char* retrato) {
    using platform::report::PreviewWindow;
    roteiro.quando(
        "visualização", [] { return PreviewWindow::current() && PreviewWindow::current()->generationEnded(); },
        [this, pdf, retrato] {
          PreviewWindow* previa = PreviewWindow::current();
          Retrata(previa, retrato);
          dialogos.answerFile(pdf);
          previa->findChild<QToolButton*>("Save")->click();
          previa->closeButton();
        });
  }
  // The fields that differ between two states of the declaration tables,
  // as "table.field: before -> after" (rows taken in table order).
  std::vector<std::string> Diferencas(const std::map<std::string, gdlumo_test::Linhas>& antes,
                                      const std::map<std::string, gdlumo_test::Linhas>& depois) const {
    std::vector<std::string> r;
    for (const auto& [tabela, linhas] : antes) {
      const gdlumo_test::Linhas& outras = depois.at(tabela);
      if (linhas.size() != outras.size()) {
        r.push_back(tabela + ": " + std::to_string(linhas.size()) + " -> " + std::to_string(outras.size()) + " rows");
        continue;
      }
      platform::table::Table t(banco, tabela);
      t.open();
      for (size_t i = 0; i < linhas.size(); ++i)
        for (size_t c = 0; c < linhas[i].size(); ++c)
          if (linhas[i][c] != outras[i][c])
            r.push_back(tabela + "." + t.field(static_cast<int>(c)).name() + ": '" + linhas[i][c] + "' -> '" +
                        outras[i][c] + "'");
    }
    return r;
  }
  std::string Caixas() const { return dialogos.texts().join(" | ").toStdString(); }
  std::string Numeros() const {
    std::string s;
    for (const auto& n : mensagens->numeros) s += n + " ";
    return s;
  }

  // The flow's steps, in the order a clerk goes. Each drives its windows
  // and checks the tables, files and printouts against what was typed.

  // "&Nova...": the number, the prefix and the name, then the
  // establishment form on the new row, typed page by page (a bakery); its
  // first link (a baker, his occupation found in the occupation pick) in the
  // form the establishment's "&Ok" opens, the second (a cashier) through the
  // employee list's "&Novo".
  void NovaDeclaracao() {
    ASSERT_EQ(cnpj, estab_teste::CnpjEstab());
    Roteiro nova;
    nova.em<gdlumo::TfmNovaDecl>("nova declaração", [&](gdlumo::TfmNovaDecl* j) {
      j->rbCnpj()->click();
      cadastro_teste::Foca(j->deInscricao());
      j->deInscricao()->setText(QString::fromStdString(cnpj));
      cadastro_teste::Foca(j->dePrefixo());
      j->dePrefixo()->setText("00");
      cadastro_teste::Foca(j->deRazao());
      j->deRazao()->setText("padaria boa");
      Retrata(j, "01-nova-declaracao");
      j->btOk()->click();
    });
    nova.em<gdlumo::TfmDadosEstab>("estabelecimento", [&](gdlumo::TfmDadosEstab* j) {
      Digita(j, "deLogradouro", "RUA DAS FLORES");
      Digita(j, "deNumero", "123");
      Digita(j, "deBairro", "CENTRO");
      Digita(j, "deCEP", "01001000");
      Digita(j, "deMunicipio", "3550308");
      Digita(j, "deDDD", "11");
      Digita(j, "deTelefone", "32345678");
      Digita(j, "deEmail", "contato@padaria.com.br");
      Digita(j, "deCNAE", "4721102");
      Digita(j, "deNatJuridica", "2062");
      Digita(j, "deProprietarios", "2");
      Digita(j, "deDataBase", "5");
      Escolhe(j, "dgPorte", "1");
      Escolhe(j, "dgOptanteSimples", "1");
      Escolhe(j, "dgPat", "2");
      Escolhe(j, "dbrCentralizada", "2");
      dialogos.answer(platform::Result::Yes); // it is the employers' union
      Digita(j, "deSindical", QString::fromStdString(estab_teste::CnpjSindicato()));
      Digita(j, "deValorSindical", "123,45");
      Escolhe(j, "dbrSindicato", "2");
      Retrata(j, "02-estabelecimento");
      NoFormulario<QPushButton>(j, "BtOk")->click();
    });
    auto gravaVinculo = [&](const std::string& pis, const char* nome, const std::string& admissao, const char* sexo,
                            const char* cbo) {
      return [&, pis, nome, admissao, sexo, cbo](gdlumo::TfmDadosEmpreg* j) {
        DigitaVinculo(j, pis, QString::fromUtf8(nome), admissao, sexo, cbo);
        NoFormulario<QPushButton>(j, "BtOk")->click();
      };
    };
    // The baker found by the first letters of his title in the occupation
    // pick: its family first, then the occupation.
    nova.em<gdlumo::TfmDadosEmpreg>("primeiro vínculo", gravaVinculo(pis1, "JOSE DOS SANTOS", "01032009", "1", ""));
    nova.em<gdlumo::TfmSelecaoCodigo>("ocupação", [&](gdlumo::TfmSelecaoCodigo* j) {
      EXPECT_EQ(j->objectName(), "fmTb8CBO");
      j->edLocalizar()->setFocus();
      QTest::keyClicks(j->edLocalizar(), "padeiro");
      QTest::keyClick(j->edLocalizar(), Qt::Key_Return);
      EXPECT_EQ(j->tvCodigos()->currentItem()->text(0), "8483  - PADEIROS,CONFEITEIROS E AFINS");
      QTest::keyClick(j->edLocalizar(), Qt::Key_Return);
      EXPECT_EQ(j->tvCodigos()->currentItem()->text(0), "848305  - Padeiro");
      Retrata(j, "02b-ocupacao");
      j->btSelecionar()->click();
    });
    nova.quando("lista: novo", SoListaEmpregados,
                [] { cadastro_teste::JanelaAberta<gdlumo::TfmConEmpreg>()->btNovo()->click(); });
    nova.em<gdlumo::TfmDadosEmpreg>("segundo vínculo",
                                    gravaVinculo(pis2, "MARIA DA CONCEICAO", "01012009", "2", "421125"));
    nova.quando("lista: retornar", SoListaEmpregados, [] {
      Retrata(cadastro_teste::JanelaAberta<gdlumo::TfmConEmpreg>(), "03-lista-empregados");
      cadastro_teste::JanelaAberta<gdlumo::TfmConEmpreg>()->btRetornar()->click();
    });
    Comando(gdlumo::Comando::Nova, nova);
    EXPECT_EQ(Caixas(), "Este campo deve ser preenchido obrigatoriamente como CNPJ da entidade sindical patronal. "
                        "Confirma?");

    Campos linha = cadastro_teste::Estabelecimento(banco, "2009", cnpj, "00");
    ASSERT_FALSE(linha.empty()) << Caixas() << " / " << Numeros();
    // The union boxes left empty stay empty (the stored fixture has zeros).
    const Campos esperado = estab_teste::Com(estab_teste::Completo(), {{"CoCnae2", "4721102"},
                                                                       {"TxtCnae", kTituloCnae},
                                                                       {"CoCNPJCentralizada", ""},
                                                                       {"CoCNPJAssociativa", ""},
                                                                       {"CoCNPJAssistencial", ""},
                                                                       {"CoCNPJConfederativa", ""},
                                                                       {"NuVinculosEstabelecimento", "000002"},
                                                                       {"InInscrEstabelecimento", "1"}});
    for (const auto& [campo, valor] : esperado) EXPECT_EQ(linha[campo], valor) << campo << " / " << Numeros();

    Campos v1 = empreg_teste::Vinculo(banco, pis1), v2 = empreg_teste::Vinculo(banco, pis2);
    ASSERT_FALSE(v1.empty()) << Numeros();
    ASSERT_FALSE(v2.empty()) << Numeros();
    for (const auto& [campo, valor] : empreg_teste::Com(vinculoTipico(), {{"NoEmpregado", "JOSE DOS SANTOS"},
                                                                          {"InSexo", "1"},
                                                                          {"DaAdmissaoEmpregado", "01032009"},
                                                                          {"CoCbo", "848305"},
                                                                          {"TxtCBO", "Padeiro"}}))
      EXPECT_EQ(v1[campo], valor) << campo;
    for (const auto& [campo, valor] :
         empreg_teste::Com(vinculoTipico(), {{"NoEmpregado", "MARIA DA CONCEICAO"},
                                             {"InSexo", "2"},
                                             {"CoCbo", "421125"},
                                             {"TxtCBO", "Operador de caixa"},
                                             {"DaAdmissaoEmpregado", "01012009"},
                                             {"VaJaneiroEmpregado", "000120000"},
                                             {"VaFevereiroEmpregado", "000120000"}}))
      EXPECT_EQ(v2[campo], valor) << campo;
    EXPECT_EQ(gdlumo_test::LinhasDe(banco, "Bd8vinc").size(), 2u);
  }

  // "&Abrir...": the establishment, its list of links, the first link
  // dismissed at the end of September without just cause, its notice paid
  // (1.500,00), holidays and the FGTS fine paid at the rescission, nothing
  // paid after the dismissal. Only that link changes.
  void DesligaVinculo() {
    const auto estabelecimento = gdlumo_test::LinhasDe(banco, "Bd8emp");
    const Campos outro = empreg_teste::Vinculo(banco, pis2);
    Roteiro abrir;
    abrir.em<gdlumo::TfmConEstab>("estabelecimentos", [](gdlumo::TfmConEstab* l) {
      ASSERT_EQ(l->Linhas().size(), 1u);
      ClicaLinha(l->grade(), l->grade()->model()->index(0, 0));
      Retrata(l, "04-lista-estabelecimentos");
      l->btExibir()->click();
    });
    abrir.em<gdlumo::TfmDadosEstab>("estabelecimento",
                                    [](gdlumo::TfmDadosEstab* j) { NoFormulario<QPushButton>(j, "BtOk")->click(); });
    abrir.quando("empregados", SoListaEmpregados, [&] {
      gdlumo::TfmConEmpreg* l = cadastro_teste::JanelaAberta<gdlumo::TfmConEmpreg>();
      int linha = -1;
      for (size_t i = 0; i < l->Linhas().size(); ++i)
        if (l->Linhas()[i].pis == pis1) linha = static_cast<int>(i);
      ASSERT_GE(linha, 0);
      ClicaLinha(l->grade(), l->grade()->model()->index(linha, 0));
      l->btExibir()->click();
    });
    abrir.em<gdlumo::TfmDadosEmpreg>("desligamento", [&](gdlumo::TfmDadosEmpreg* j) {
      EXPECT_EQ(NoFormulario(j, "deNomeEmpregado")->text(), "JOSE DOS SANTOS");
      Digita(j, "deCodDeslig", "11");
      Digita(j, "deDataDeslig", "3009");
      dialogos.answer(platform::Result::Yes); // "O Aviso Prévio foi indenizado?"
      Digita(j, "edAvisoPrevio", "1.500,00");
      for (const char* mes : {"edOutubro", "edNovembro", "edDezembro"}) Digita(j, mes, "0,00");
      Digita(j, "deValorGlobalFerias", "800,00");
      Digita(j, "deValorGlobalMultas", "480,00");
      MostraPagina(j, NoFormulario(j, "deCodDeslig"));
      Retrata(j, "05-desligamento");
      NoFormulario<QPushButton>(j, "BtOk")->click();
    });
    abrir.quando("empregados: retornar", SoListaEmpregados,
                 [] { cadastro_teste::JanelaAberta<gdlumo::TfmConEmpreg>()->btRetornar()->click(); });
    abrir.em<gdlumo::TfmConEstab>("estabelecimentos: retornar",
                                  [](gdlumo::TfmConEstab* l) { l->btRetornarAbrir()->click(); });
    const auto caixas = dialogos.shown().size();
    Comando(gdlumo::Comando::Abrir, abrir);
    // Leaving the date: no rescission value yet (a notice), then the
    // question on the notice pay.
    EXPECT_EQ(dialogos.texts().mid(static_cast<int>(caixas)),
              (QStringList{QString::fromUtf8("Não há verbas rescisórias informadas."),
                           QString::fromUtf8("O Aviso Prévio foi indenizado?")}));

    Campos v1 = empreg_teste::Vinculo(banco, pis1);
    const Campos esperado = empreg_teste::Com(vinculoTipico(), {{"NoEmpregado", "JOSE DOS SANTOS"},
                                                                {"DaAdmissaoEmpregado", "01032009"},
                                                                {"CoCbo", "848305"},
                                                                {"CoCausaDesligamento", "11"},
                                                                {"DaDesligamentoEmpregado", "3009"},
                                                                {"VaAvisoPrevioEmpregado", "000150000"},
                                                                {"VaGlobalFerias", "00080000"},
                                                                {"VaGlobalMultas", "00048000"},
                                                                {"VaSetembroEmpregado", "000120000"},
                                                                {"VaOutubroEmpregado", "000000000"},
                                                                {"VaDezembroEmpregado", "000000000"}});
    for (const auto& [campo, valor] : esperado) EXPECT_EQ(v1[campo], valor) << campo << " / " << Numeros();
    EXPECT_EQ(empreg_teste::Vinculo(banco, pis2), outro);
    EXPECT_EQ(gdlumo_test::LinhasDe(banco, "Bd8emp"), estabelecimento);
  }

  // The responsible data, through "Dados do &Responsável".
  void DadosResponsavel() {
    Roteiro responsavel;
    responsavel.em<gdlumo::TfmDadosResp>("responsável", [&](gdlumo::TfmDadosResp* j) {
      j->Controles().dbrTipoInscr->Botao(0)->click();
      Digita(j, "mdInscricao", "98765432000198");
      Digita(j, "deNome", "Contabil Exata");
      Digita(j, "deLogradouro", "Av Paulista");
      Digita(j, "deNumero", "1000");
      Digita(j, "deBairro", "Bela Vista");
      Digita(j, "deCep", "20040010");
      Digita(j, "deCodMunicipio", "3304557");
      Digita(j, "deDDD", "21");
      Digita(j, "deTelefone", "30304040");
      Digita(j, "deEmail", "fiscal@exata.com.br");
      Digita(j, "deNomeResp", "Maria da Silva");
      Digita(j, "deCpfResponsavel", "52998224725");
      Digita(j, "deDataNascResp", "01011970");
      cadastro_teste::Foca(j->bbOk());
      Retrata(j, "06-responsavel");
      j->bbOk()->click();
    });
    const auto caixas = dialogos.shown().size();
    Comando(gdlumo::Comando::DadosResponsavel, responsavel);
    EXPECT_EQ(dialogos.shown().size(), caixas) << Caixas();
    const auto resp = gdlumo_test::LinhasDe(banco, "bd8resp");
    ASSERT_EQ(resp.size(), 1u) << Caixas() << " / " << Numeros();
    platform::table::Table t(banco, "bd8resp");
    t.open();
    t.first();
    const Campos esperadoResp{{"InInscrResponsavel", "1"},         {"CoCgcCeiResponsavel", "98765432000198"},
                              {"NoResponsavelArquivo", "CONTABIL EXATA"}, {"NuLogradouroRespArquivo", "001000"},
                              {"CoMunicipioRespArquivo", "3304557"},      {"NoMunicipioRespArquivo", "RIO DE JANEIRO"},
                              {"SgUfRespArquivo", "RJ"},                  {"NoResponsavelDeclaracao", "MARIA DA SILVA"},
                              {"CoCpfResponsavel", "52998224725"},        {"DaNascimentoRespArquivo", "01011970"}};
    for (const auto& [campo, valor] : esperadoResp) EXPECT_EQ(t.value(campo), valor) << campo;
    EXPECT_EQ(t.fieldByName("InDicas").asBoolean(), true); // the tips choice kept
    declaracao = Declaracao();
  }

  // The verification wizard over the one establishment: warnings only (no
  // 13th salary, the union of the shipped table, the links' union CNPJ),
  // and the tables as they were.
  void VerificaDeclaracao() {
    Roteiro verificacao;
    verificacao.em<gdlumo::TfmVerInco00>("intro", [](gdlumo::TfmVerInco00* p) { p->btAvancar()->click(); });
    verificacao.em<gdlumo::TfmVerInco01>("seleção", [](gdlumo::TfmVerInco01* p) {
      ASSERT_EQ(p->LEmpresas()->count(), 1);
      EXPECT_EQ(p->LEmpresas()->item(0)->text(), "11.222.333/0001-81  00  PADARIA BOA");
      p->LEmpresas()->item(0)->setCheckState(Qt::Checked);
      p->btAvancar()->click();
    });
    std::string situacao;
    verificacao.em<gdlumo::TfmVerInco02>("resultado", [&](gdlumo::TfmVerInco02* p) {
      situacao = p->Situacao();
      Retrata(p, "07-verificacao");
      p->btFechar()->click();
    });
    Comando(gdlumo::Comando::VerificarInconsistencias, verificacao);
    const auto registro = gdlumo_test::LinhasDe(banco, "Te8ErrWa");
    EXPECT_EQ(situacao, "0") << testing::PrintToString(registro);
    for (const auto& aviso : registro) EXPECT_EQ(aviso.at(0), "war") << testing::PrintToString(aviso);
    EXPECT_EQ(Declaracao(), declaracao);
  }

  // The recording wizard, every establishment, to drive C: past the
  // warnings: one establishment and its two links between the header and
  // the trailer, the dismissal in the first link's record.
  void GravaDeclaracao() {
    Roteiro gravacao;
    gravacao.em<gdlumo::TfmGravaDecl00>("intro", [](gdlumo::TfmGravaDecl00* p) { p->bbAvancar()->click(); });
    gravacao.em<gdlumo::TfmGravaDecl02>("escolha", [](gdlumo::TfmGravaDecl02* p) {
      ASSERT_EQ(p->clEmpresas()->count(), 1);
      p->ckTodas()->click();
      p->bbAvancar()->click();
    });
    gravacao.em<gdlumo::TfmGravaDecl01>("responsável", [](gdlumo::TfmGravaDecl01* p) {
      EXPECT_EQ(p->Controles().mdInscricao->text(), "98.765.432/0001-98");
      EXPECT_EQ(p->Controles().deNome->text(), "CONTABIL EXATA");
      p->bbAvancar()->click();
    });
    gravacao.em<gdlumo::TfmGravaDecl03>("pronto, com avisos", [](gdlumo::TfmGravaDecl03* p) {
      EXPECT_TRUE(p->paAvisos()->isVisible());
      EXPECT_FALSE(p->paErros()->isVisible());
      gravacao_teste::Digita(p->CamposAvisos().data, "05032010");
      QComboBox* drive = p->CamposAvisos().drive;
      const int c = drive->findText("Drive C:");
      ASSERT_GE(c, 0);
      drive->setCurrentIndex(c);
      Retrata(p, "08-gravacao");
      p->bbAvancar()->click();
    });
    gravacao.em<gdlumo::TfmGravaDecl04>("fim", [](gdlumo::TfmGravaDecl04* p) { p->bbFechar()->click(); });
    Comando(gdlumo::Comando::GravarDeclaracao, gravacao);
    // The hard disk takes the file in the program's delivery folder.
    gravado = programa.pasta() / "Transmite" / "Lumo2009_112223330001810001G.dec";
    ASSERT_TRUE(fs::exists(gravado)) << Caixas();
    GuardaComTelas(gravado);
    const auto regs = gdlumo::teste::registros(gravado);
    ASSERT_EQ(regs.size(), 5u);
    EXPECT_NE(regs[1].find(cnpj), std::string::npos) << regs[1];
    EXPECT_NE(regs[2].find(pis1), std::string::npos) << regs[2];
    EXPECT_NE(regs[3].find("MARIA DA CONCEICAO"), std::string::npos) << regs[3];
    // Items 21, 22, 42, 55 and 62: the cause, the day and month, the notice
    // pay, the holidays and the fine paid at the rescission.
    EXPECT_EQ(ItensVinculo(regs[2], {21, 22, 42, 55, 62}),
              (std::map<int, std::string>{
                  {21, "11"}, {22, "3009"}, {42, "000150000"}, {55, "00080000"}, {62, "00048000"}}));
    EXPECT_EQ(ItensVinculo(regs[3], {21, 22, 42, 55, 62}),
              (std::map<int, std::string>{
                  {21, "00"}, {22, "0000"}, {42, "000000000"}, {55, "00000000"}, {62, "00000000"}}));
    // The bakery's activity (item 16), the baker's and the cashier's
    // occupations (item 19).
    EXPECT_EQ(ItensVinculo(regs[1], {16}, true), (std::map<int, std::string>{{16, "4721102"}}));
    EXPECT_EQ(ItensVinculo(regs[2], {19}), (std::map<int, std::string>{{19, "848305"}}));
    EXPECT_EQ(ItensVinculo(regs[3], {19}), (std::map<int, std::string>{{19, "421125"}}));
    EXPECT_EQ(Declaracao(), declaracao);
  }

  // The analyser on that file: warnings only, the file sound.
  void AnalisaArquivo() {
    Roteiro analise;
    analise.em<gdlumo::TfmAnalis00>("arquivo", [&](gdlumo::TfmAnalis00* p) {
      p->arquivo()->setText(QString::fromStdString(gravado.string()));
      p->btAvancar()->click();
    });
    std::string situacaoArquivo;
    analise.em<gdlumo::TfmAnalis01>("resultado", [&](gdlumo::TfmAnalis01* p) {
      situacaoArquivo = p->Situacao();
      EXPECT_FALSE(p->PInco()->isVisible());
      EXPECT_TRUE(p->btGravar()->isEnabled());
      Retrata(p, "09-analise");
      p->btCancelar()->click();
    });
    Comando(gdlumo::Comando::Analisador, analise);
    EXPECT_EQ(situacaoArquivo, "0") << Caixas();
    EXPECT_EQ(Declaracao(), declaracao);
  }

  // "&Transmitir Declaração" with the transmission program and the receipt
  // library of the tests: the file sent, its receipt number shown, the
  // consultation of the sent file, the protocol printed; the tables as they
  // were.
  void TransmiteDeclaracao() {
    const auto tx = passo_transmissao::TransmiteDeclaracao(*sistema.principal(), programa.pasta(), gravado, dialogos);
    EXPECT_TRUE(tx.caixas.isEmpty()) << tx.caixas.join("|").toStdString();
    EXPECT_EQ(tx.inscricao, "11.222.333/0001-81");
    EXPECT_EQ(tx.vinculos, "2");
    EXPECT_TRUE(passo_transmissao::Contem(tx.protocolo, "Inscrição do estabelecimento: 11.222.333/0001-81"));
    EXPECT_TRUE(passo_transmissao::Contem(tx.protocolo, ("Número do recibo: " + tx.numero).c_str()));
    EXPECT_EQ(tx.responsavel, "98.765.432/0001-98");
    EXPECT_EQ(tx.estabelecimentosConsultados.join("\n").toStdString(),
              "11.222.333/0001-81 | 00 | PADARIA BOA |  | 000002");
    const QString telas = qEnvironmentVariable("GDLUMO_TELAS");
    if (!telas.isEmpty()) {
      tx.janela.save(telas + "/09b-transmissao.png");
      tx.visualizacao.save(telas + "/09c-protocolo.png");
    }
    EXPECT_EQ(Declaracao(), declaracao);
  }

  // "&Excluir...": the establishment chosen in the list, its deletion
  // window, the confirmation: it goes with all its links.
  void ExcluiEstabelecimento() {
    Roteiro exclusao;
    exclusao.em<gdlumo::TfmConEstab>("estabelecimentos", [](gdlumo::TfmConEstab* l) {
      ASSERT_EQ(l->Linhas().size(), 1u);
      EXPECT_TRUE(l->pnExcluir()->isVisible());
      ClicaLinha(l->grade(), l->grade()->model()->index(0, 0));
      l->btExcluir()->click();
    });
    exclusao.em<gdlumo::TfmExcluir>("exclusão", [&](gdlumo::TfmExcluir* j) {
      EXPECT_EQ(j->edInscricao()->text(), "11.222.333/0001-81");
      EXPECT_EQ(j->edRazao()->text(), "PADARIA BOA");
      EXPECT_EQ(j->edEmpregados()->text(), "2");
      Retrata(j, "10-exclusao");
      dialogos.answer(platform::Result::Yes);
      j->btExcluir()->click();
    });
    const auto caixas = dialogos.shown().size();
    Comando(gdlumo::Comando::Excluir, exclusao);
    EXPECT_EQ(dialogos.texts().mid(static_cast<int>(caixas)),
              (QStringList{QString::fromUtf8("A exclusão remove da base do sistema todas as informações\r"
                                             "referentes ao estabelecimento e seus empregados, se houver.\r"
                                             "Você tem certeza que deseja excluir ?"),
                           QString::fromUtf8("Estabelecimento excluído com sucesso.")}));
    EXPECT_TRUE(gdlumo_test::LinhasDe(banco, "Bd8emp").empty());
    EXPECT_TRUE(gdlumo_test::LinhasDe(banco, "Bd8vinc").empty());
  }

  // The establishment deleted and brought back from the recorded file by
  // "Importar... Ano Atual": the tables hold what they held before.
  void ExcluiEImportaEstabelecimento() {
    ExcluiEstabelecimento();
    Roteiro importacao;
    importacao.em<gdlumo::TfmImport00>("arquivo", [&](gdlumo::TfmImport00* p) {
      p->edArquivo()->setText(QString::fromStdString(gravado.string()));
      p->btAvancar()->click();
    });
    importacao.em<gdlumo::TfmImport02>("seleção", [&](gdlumo::TfmImport02* p) {
      ASSERT_EQ(p->lbEstabelecimentos()->count(), 1);
      EXPECT_EQ(p->lbEstabelecimentos()->item(0)->text(),
                QString::fromUtf8("11.222.333/0001-81  00  ") + QString("PADARIA BOA").leftJustified(30) + "  000002");
      ClicaLinha(p->lbEstabelecimentos(), p->lbEstabelecimentos()->model()->index(0, 0));
      EXPECT_EQ(p->lbEstabelecimentos()->item(0)->checkState(), Qt::Checked);
      Retrata(p, "11-importacao");
      p->btConcluir()->click();
    });
    // The import report, from the result page's preview to a PDF.
    const QString relatorio = QString::fromStdString((saida.path() / "importacao.pdf").string());
    importacao.em<gdlumo::TfmImport03>("resultado", [](gdlumo::TfmImport03* p) { p->btRelatorio()->click(); });
    SalvaVisualizacao(importacao, relatorio, "12-relatorio-importacao");
    importacao.quando(
        "resultado: fechar",
        [] { return !platform::report::PreviewWindow::current() && assistentes_teste::aberta<gdlumo::TfmImport03>(); },
        [] { assistentes_teste::aberta<gdlumo::TfmImport03>()->btFechar()->click(); });
    Comando(gdlumo::Comando::ImportarAnoAtual, importacao);
    const QStringList linhas = gdlumo_test::todas(gdlumo_test::linhasPdf(relatorio));
    // Both links in the file imported, none found stored or dismissed.
    EXPECT_EQ(linhas.mid(1, 5), (QStringList{QString::fromUtf8("RELATÓRIO DE IMPORTAÇÃO"), "Arquivo do ano-base 2009",
                                             QString::fromUtf8("Inscrição Prefixo CEI vinculado No arquivo Importados "
                                                               "Já gravados Desligados Obs."),
                                             "11.222.333/0001-81 00 2 2 0 -", "Totais 1 estabelecimento 2 2 0 0"}));
    // Every row back as typed, but for what the file's fixed columns give
    // back as they stand: the texts padded with blanks (the e-mail
    // upper-cased, as the file has it), the empty closing date as zeros,
    // and the CNAE notice flag the import sets.
    const std::string blanks(12, ' ');
    EXPECT_EQ(Diferencas(declaracao, Declaracao()),
              (std::vector<std::string>{
                  "Bd8emp.TxUsoEstabelecimento: '' -> '" + blanks + "'",
                  "Bd8emp.DaEncerramentoAtividade: '' -> '00000000'",
                  "Bd8emp.InAvisoCnae: '' -> 'False'",
                  "Bd8emp.TxEmailEstabelecimento: 'contato@padaria.com.br' -> '" +
                      QString("CONTATO@PADARIA.COM.BR").leftJustified(45).toStdString() + "'",
                  "Bd8vinc.TxUsoEmpregado: '' -> '" + blanks + "'",
                  "Bd8vinc.TxUsoEmpregado: '' -> '" + blanks + "'"}))
        << Caixas() << " / " << Numeros();
    declaracao = Declaracao();
  }

  // "Imprimir... Declaração": the complete report of the establishment,
  // every link, saved from the preview as PDF; its text carries what was
  // typed.
  void ImprimeRelatorioCompleto() {
    const QString pdf = QString::fromStdString((saida.path() / "completo.pdf").string());
    Roteiro impressao;
    impressao.em<gdlumo::TfmRelatorio02>("tipo", [](gdlumo::TfmRelatorio02* p) {
      EXPECT_TRUE(p->rbRelatorioComp()->isChecked());
      p->btAvancar()->click();
    });
    impressao.em<gdlumo::TfmRelatorio00>("ordem", [](gdlumo::TfmRelatorio00* p) { p->btAvancar()->click(); });
    impressao.em<gdlumo::TfmRelatorio01>("estabelecimentos", [&](gdlumo::TfmRelatorio01* p) {
      ASSERT_EQ(p->clbEmpresas()->count(), 1);
      ClicaLinha(p->clbEmpresas(), p->clbEmpresas()->model()->index(0, 0));
      EXPECT_EQ(p->clbEmpresas()->item(0)->checkState(), Qt::Checked);
      Retrata(p, "13-impressao");
      p->bbVisualizar()->click();
    });
    SalvaVisualizacao(impressao, pdf, "14-visualizacao");
    impressao.quando(
        "fim",
        [] {
          return !platform::report::PreviewWindow::current() && assistentes_teste::aberta<gdlumo::TfmRelatorio01>();
        },
        [] { assistentes_teste::aberta<gdlumo::TfmRelatorio01>()->btCancelar()->click(); });
    Comando(gdlumo::Comando::ImprimirDeclaracao, impressao);
    ASSERT_TRUE(fs::exists(pdf.toStdString())) << Caixas();
    GuardaComTelas(pdf.toStdString());
    // The establishment's page, then one page per link in PIS order.
    const auto paginas = gdlumo_test::linhasPdf(pdf);
    ASSERT_EQ(paginas.size(), 3u) << gdlumo_test::todas(paginas).join('\n').toStdString();
    auto temLinha = [](const QStringList& pagina, const char* inicio) {
      for (const QString& l : pagina)
        if (l.startsWith(QString::fromUtf8(inicio))) return l.toStdString();
      return std::string("(none) ") + inicio;
    };
    const std::pair<int, std::vector<std::string>> esperadas[] = {
        {0,
         {"Inscrição: 11.222.333/0001-81 Prefixo: 00", "Razão social: PADARIA BOA",
          "Endereço: RUA DAS FLORES, 123 - CENTRO", "Município: 35-50308 SAO PAULO/SP",
          "Contribuição sindical: CNPJ 33.444.555/0001-81 valor 123,45",
          "CNAE: 4721-10/2 - Padaria e confeitaria com predominância de revenda",
          "Responsável pela declaração: MARIA DA SILVA CPF 529.982.247-25"}},
        {1,
         {"PIS/PASEP 120.00000.01.2 JOSE DOS SANTOS", "Nascimento: 15/03/1980 Sexo: Masculino",
          "Admissão: 01/03/2009",
          "Desligamento: 30/09/2009 Aviso prévio: 1.500,00", "Causa desligamento: 11 - Rescisão de contrato",
          "Remuneração 0,00 0,00 1.200,00 1.200,00 1.200,00 1.200,00",
          "Remuneração 1.200,00 1.200,00 1.200,00 0,00 0,00 0,00", "Valor 800,00 480,00 0,00 0,00 0,00",
          "CBO: 848305 - Padeiro"}},
        {2,
         {"PIS/PASEP 120.00000.02.0 MARIA DA CONCEICAO", "Nascimento: 15/03/1980 Sexo: Feminino",
          "Admissão: 01/01/2009",
          "Desligamento: - Aviso prévio: 0,00", "Causa desligamento: -",
          "Remuneração 1.200,00 1.200,00 1.200,00 1.200,00 1.200,00 1.200,00", "CBO: 421125 - Operador de caixa"}}};
    for (const auto& [pagina, linhas] : esperadas)
      for (const std::string& l : linhas) EXPECT_EQ(temLinha(paginas[pagina], l.c_str()).substr(0, l.size()), l);
    EXPECT_TRUE(temLinha(paginas[1], "Admissão:").find("Salário contratual: 1.000,00") != std::string::npos);
    EXPECT_EQ(Declaracao(), declaracao);
  }

  // The backup, then everything deleted (the establishment and its links
  // through "&Excluir...", the responsible row, which no window deletes,
  // through the table layer), then the restore: every row back.
  void CopiaExclusaoRestauracao() {
    const fs::path copia = discoC.path() / "Lumo2009.bkp";
    Roteiro backup;
    backup.em<gdlumo::TfmBackup00>("cópia", [&](gdlumo::TfmBackup00* j) {
      dialogos.answerFile(QString::fromStdString(copia.string()));
      Retrata(j, "15-copia");
      j->bbAction()->click();
    });
    Comando(gdlumo::Comando::BackupGravar, backup);
    ASSERT_TRUE(fs::exists(copia)) << Caixas();
    EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8("Gravação da cópia bem sucedida."));
    ASSERT_NO_FATAL_FAILURE(ExcluiEstabelecimento());
    {
      platform::table::Table tabela(banco, "bd8resp");
      tabela.open();
      tabela.emptyTable();
    }
    Roteiro restauracao;
    restauracao.em<gdlumo::TfmRestore00>("restauração", [&](gdlumo::TfmRestore00* j) {
      dialogos.answer(platform::Result::Yes);
      dialogos.answerFile(QString::fromStdString(copia.string()));
      j->bbAction()->click();
    });
    Comando(gdlumo::Comando::BackupRestaurar, restauracao);
    EXPECT_EQ(Declaracao(), declaracao) << Caixas();
    EXPECT_FALSE(fs::exists(programa.dados() / "Work"));
    EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8("Restauração da cópia bem sucedida."));
  }

  // What both links hold as typed in the employee form.
  Campos vinculoTipico() const {
    return {{"DaNascimentoEmpregado", "15031980"}, {"CoNacionalidade", "10"},
            {"CoInstrucao", "07"}, {"CoCpfEmpregado", "11144477735"},
            {"CoTipoAdmissao", "2"}, {"VaSalContratualEmpregado", "000100000"},
            {"CoTipoSalarioContratual", "1"}, {"HoSemanaisEmpregado", "44"},
            {"CoVinculo", "10"}, {"CoTipoRaca", "2"}, {"InDeficienteFisico", "2"},
            {"InSindicalizadoVinculo", "2"}, {"CoMunicipioTrabalho", "3550308"},
            {"VaFevereiroEmpregado", "000000000"}, {"VaMarcoEmpregado", "000120000"},
            {"VaDezembroEmpregado", "000120000"}, {"AnBase", "2009"},
            {"CoCgcCeiEstabelecimento", cnpj}, {"NuPrefixoEstabelecimento", "00"}};
  }

  testsupport::TempDir saida;

  // What was typed, and what the steps hand on.
  const std::string cnpj = "11222333000181";
  const std::string pis1 = cadastro_teste::Pis(1200000001), pis2 = cadastro_teste::Pis(1200000002);
  fs::path gravado;                                          // the recorded file
  std::map<std::string, gdlumo_test::Linhas> declaracao;     // the tables once typed
};

TEST_F(ProgramaPontaAPontaTest, NewDeclarationTypedThroughTheWindows) {
  ASSERT_NO_FATAL_FAILURE(NovaDeclaracao());
  ASSERT_NO_FATAL_FAILURE(DesligaVinculo());
  ASSERT_NO_FATAL_FAILURE(DadosResponsavel());
  ASSERT_NO_FATAL_FAILURE(VerificaDeclaracao());
  ASSERT_NO_FATAL_FAILURE(GravaDeclaracao());
  ASSERT_NO_FATAL_FAILURE(AnalisaArquivo());
  ASSERT_NO_FATAL_FAILURE(TransmiteDeclaracao());
  ASSERT_NO_FATAL_FAILURE(ExcluiEImportaEstabelecimento());
  ASSERT_NO_FATAL_FAILURE(ImprimeRelatorioCompleto());
  ASSERT_NO_FATAL_FAILURE(CopiaExclusaoRestauracao());
}

} // namespace
