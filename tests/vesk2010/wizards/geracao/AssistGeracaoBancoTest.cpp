// The generation wizard on a declaration stored in real databases, driven
// through its widgets offscreen: the whole road (state, check, drive,
// writing, sending through the stand-in of the transmission library, the
// success page), the refusals and the cancels.
#include "PondavixTeste.h"

#include "tests/vesk2010/db/ItensVesk.h"

#include "platform/Cp1252.h"
#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/FResultTrans.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testsupport;
using vesk::TFoAssistGeracao;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A company declaration of 2009 with two items, catalogued; drives C: and
// D: (the program folder) and the stand-in of the transmission library installed.
class AssistGeracao : public ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    platform::setProgramFolder(d.bancos.Dados().parent_path());
    // The data folder lies on a drive of its own, which page 3 offers first.
    platform::DriveTable::instance().setDrive('D', {d.bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
    vesk::TVesk& v = d.vesk;
    Identifica(v, "EMPRESA GERADORA LTDA");
    v.DefineVeskDk({});
    catalogo.IncluiDeclaracao(v);
    Grava("0561", Cpf(1), {{"I", 1, 100000}, {"T", 1, 10000}});
    Grava("0561", Cpf(2), {{"I", 2, 25000}, {"T", 2, 1000}});
  }

  void Grava(const char* codigo, const std::string& ni, const std::vector<Valor>& valores) {
    vesk::TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    auto item = d.Item(codigo, ni.c_str());
    item->DefineVeskItemDk({});
    Poe(*item, valores);
    ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(col.GravaItem(*item)));
  }

  // Runs the wizard; acao acts on it once it is shown.
  bool Executa(std::function<void(TFoAssistGeracao*)> acao) {
    aberto = false;
    QuandoAbrir<TFoAssistGeracao>([this, acao](TFoAssistGeracao* a) {
      aberto = true;
      acao(a);
    });
    const bool r = vesk::ExecutaAssistGeracao(nullptr, nomeArquivo, d.vesk, catalogo);
    EXPECT_TRUE(aberto);
    return r;
  }

  static void Estado(TFoAssistGeracao* a, const char* uf) { a->DBLCUF()->setEditText(QString::fromLatin1(uf)); }

  int Status() {
    const auto linha = BancosVesk::PrimeiraLinha(
        vesk::TColecao::ObtemBancoControle(), "select IN_STATUS from VESKS where VESK_DK = " + d.vesk.ObtemVeskDk());
    return linha.empty() ? -1 : std::stoi(linha.at("IN_STATUS"));
  }

  const std::string pasta = "C:\\Declaracoes Gravadas OZT\\Vesk2010\\12345678000195\\2009\\";
  const std::string nome = "12345678000195-VESK-2010-2009-ORIGI-NORMAL";

  DeclaracaoItens d{"2009"};
  vesk::TColecaoVesk catalogo;
  std::string nomeArquivo;
  bool aberto = false;
};

} // namespace

TEST_F(AssistGeracao, TheWholeRoadWritesSendsAndOffersTheReceipt) {
  std::vector<int> paginas;
  QString memo;
  const bool imprime = Executa([&](TFoAssistGeracao* a) {
    paginas.push_back(a->PaginaAtual);
    EXPECT_FALSE(a->BtnAvancar()->isEnabled());
    Estado(a, "df");
    EXPECT_EQ(a->DBLCUF()->currentText(), u("DF"));
    EXPECT_TRUE(a->BtnAvancar()->isEnabled());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->FrVeskVerifica()->SemPendencias()) << a->LErro()->text().toStdString();
    EXPECT_FALSE(a->FrVeskVerifica()->BbStop()->isVisible());
    EXPECT_FALSE(a->FrVeskVerifica()->BbLocalizar()->isVisible());
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->DCBDisco()->currentText(), u("d:"));
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    a->RbGravaTxtSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_EQ(a->Resultado, 0) << a->LErro()->text().toStdString();
    a->RBSim()->setChecked(true);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    Clica(a->BtnAvancar());
    paginas.push_back(a->PaginaAtual);
    EXPECT_TRUE(a->CBRecibo()->isVisible());
    EXPECT_TRUE(a->CBRecibo()->isChecked());
    memo = a->Memo2()->toPlainText();
    Clica(a->BtnOK());
  });
  EXPECT_EQ(paginas, (std::vector<int>{1, 2, 3, 8, 7, 5}));
  EXPECT_TRUE(imprime);
  EXPECT_EQ(nomeArquivo, pasta + nome + ".dec");
  EXPECT_TRUE(fs::exists(vesk::CaminhoLocal(nomeArquivo)));
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + nomeArquivo});
  EXPECT_EQ(memo, u("Você gravou sua declaração com sucesso.\n"
                    "      Vesk 2010   ano-calendário: 2009\n"
                    "      12.345.678/0001-95\n"
                    "      EMPRESA GERADORA LTDA\n"
                    "    \n"
                    "A declaração foi gravada em: \n"
                    "      C:\\Declaracoes Gravadas OZT\\Vesk2010\\12345678000195\\2009"));
  EXPECT_EQ(Status(), 1);

  // The packed text is the header followed by exactly the text copy's lines.
  ASSERT_EQ(DescomprimirVesk(nomeArquivo.c_str(), "C:\\SAIDA", nullptr), 1);
  const std::string desempacotado = readFile(platform::resolveNoCase(C() / "SAIDA" / "Declar.txt"));
  const std::string copia = readFile(vesk::CaminhoLocal(pasta + nome + ".TXT"));
  ASSERT_FALSE(copia.empty());
  EXPECT_EQ(desempacotado.size(), 376 + copia.size());
  EXPECT_TRUE(desempacotado.ends_with(copia));
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Geracao", "Disco"), "c:");
  EXPECT_EQ(vesk::TArquivoIni::LeValor("AssistG", "unidade"), "C");
}
