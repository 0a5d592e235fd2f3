#pragma once
// What the tests of the tool windows share: a company declaration of 2009
// (fund administrator and judicial depositary) stored with named
// beneficiaries in its own source, a fund and a court process; and the main
// window opened on such a declaration.

#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/db/ItensVesk.h"
#include "vesk2010/ui/support/DeclaracaoTeste.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"

#include <QAbstractItemView>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ferramentasteste {

using testsupport::Cpf;

inline constexpr const char* kDeclarante = "11222333000181";
inline constexpr const char* kBeta = "99988877000108";
inline constexpr const char* kDavila = "44556677000186";
inline constexpr const char* kFundo = "12345678000195";
inline constexpr const char* kProcesso = "20090012345670001";

// Stores an item of the source (the declaration when fonte is null) for a
// beneficiary of that name, with the values given as testsupport::Poe takes
// them (income of 100,00 in January when none).
inline void Grava(vesk::TVesk& v, vesk::TVeskAnexo* fonte, const char* codigo, const std::string& ni,
                  const char* nome, std::vector<testsupport::Valor> valores = {{"I", 1, 10000}}) {
  vesk::TVeskAnexo& f = fonte ? *fonte : v;
  auto item = vesk::TVeskItem::Create(v, f);
  auto* anexo = dynamic_cast<vesk::TAnexoFC*>(fonte);
  item->ItemJudicial = anexo && anexo->TipoFonte() == 1 ? 1 : 0;
  item->Beneficiario().AtribuiNi(ni);
  item->Beneficiario().Nome.AtribuiTexto(platform::utf8ToCp1252(nome));
  vesk::TCodigoRetencao& linha = item->CodigoRetencao();
  linha.DefineCodigo(codigo);
  linha.Ano = v.ObtemAnoCalendario();
  linha.DefineAnexo(item->AnexoCodigo);
  f.ObtemCodigosRetencao().CarregaCodigo(linha);
  testsupport::Poe(*item, valores);
  ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(vesk::ObtemItens(v, f).GravaItem(*item))) << codigo << " " << ni;
}

// The beneficiaries of the fixture:
//   own source: 0561 and 3208 JOSE DA SILVA Cpf(1), 0561 MARIA JOSE SOUZA
//   Cpf(2), 1708 EMPRESA BETA SA and 1708 D'AVILA COMERCIO LTDA;
//   fund FUNDO TESTE: 6800 ANA PAULA COSTA Cpf(3);
//   court process: 5936 JOSE CARLOS LIMA Cpf(4).
// Answers the keys of the fund and of the process.
inline std::pair<std::string, std::string> Beneficiarios(vesk::TVesk& v) {
  Grava(v, nullptr, "0561", Cpf(1), "JOSE DA SILVA");
  Grava(v, nullptr, "3208", Cpf(1), "JOSE DA SILVA");
  Grava(v, nullptr, "0561", Cpf(2), "MARIA JOSE SOUZA");
  Grava(v, nullptr, "1708", kBeta, "EMPRESA BETA SA");
  Grava(v, nullptr, "1708", kDavila, "D'AVILA COMERCIO LTDA");
  vesk::TAnexoFC fundo(v, 0);
  testsupport::GravaFonteAnexo(v, fundo, kFundo, "FUNDO TESTE");
  Grava(v, &fundo, "6800", Cpf(3), "ANA PAULA COSTA");
  vesk::TAnexoFC processo(v, 1);
  testsupport::GravaFonteAnexo(v, processo, kProcesso, "");
  Grava(v, &processo, "5936", Cpf(4), "JOSE CARLOS LIMA");
  vesk::LiberaAnexos(v);
  return {fundo.ObtemFonteDk(), processo.ObtemFonteDk()};
}

// The company declaration as a window test sees it: flags on, nature 0.
inline void Prepara(vesk::TVesk& v) {
  v.CalculaRegras2007();
  v.AtribuiNatureza(v.EntradaNatureza(0));
  v.DefineAdministradorFundos(1);
  v.DefineDepositarioJudicial(1);
  v.DefineScp(false);
}

// A double click on a cell as the mouse makes it: press, release, double
// click, release.
inline void DuploClique(QAbstractItemView* grade, const QModelIndex& celula) {
  grade->scrollTo(celula);
  const QRect r = grade->visualRect(celula);
  const QPoint ponto(std::min(r.left() + 20, grade->viewport()->width() - 1), r.center().y());
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
  QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
  QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, ponto);
  testsupport::Processa();
}

// The first row of a select on the declaration's database.
inline std::map<std::string, std::string> Declaracao(const std::string& sql) {
  return testsupport::BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoDeclaracao(), sql);
}

// The main window of the program on a fixture declaration, offscreen.
class Principal : public testsupport::PrincipalTeste {
protected:
  // The main window with the company's declaration of the year; monta
  // stores what it holds (the fixture's beneficiaries by default).
  vesk::TVesk2010& Abre(const char* ano = "2009", const std::function<void(vesk::TVesk&)>& monta = {}) {
    principal = std::make_unique<vesk::TVesk2010>();
    if (liga) liga(*principal);
    principal->FormCreate();
    principal->resize(760, 640);
    testsupport::MostraAtiva(principal.get());
    vesk::TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(kDeclarante);
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    v.AtribuiAnoCalendario(ano);
    Prepara(v);
    principal->ObtemColecaoVesk().IncluiDeclaracao(v);
    if (monta)
      monta(v);
    else
      chaves = Beneficiarios(v);
    principal->ObtemColecaoVesk().Grava(v);
    EXPECT_TRUE(principal->AbrirDeclaracao());
    testsupport::Processa();
    return *principal;
  }

  // Pumps the events until the window's check has started and ended (a
  // minute at most, however busy the machine); true when it did.
  static bool AguardaVerificacao(vesk::TFoPendencias* janela) {
    const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((janela->Timer1()->isActive() || janela->Frame()->Executando()) && std::chrono::steady_clock::now() < ate)
      QTest::qWait(10);
    testsupport::Processa();
    return !janela->Timer1()->isActive() && !janela->Frame()->Executando();
  }

  platform::ScriptedDialogs dialogos;
  std::pair<std::string, std::string> chaves;  // fund, process
  // Given the commands of the layers above the windows before it is made
  // (vesk::LigaAssistentes), as the program gives them.
  std::function<void(vesk::TVesk2010&)> liga;
};

} // namespace ferramentasteste
