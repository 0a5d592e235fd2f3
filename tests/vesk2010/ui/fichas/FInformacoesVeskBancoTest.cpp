// The header page of the editor over fixture declarations (companies of
// 2005, 2007, 2009 and 2010, an individual of 2009): where its groups sit,
// the silent loading, each radio flow with the user's answers and what the
// databases hold after it (annex sources deleted or kept, the header rows,
// the persons responsible, the event date's text), and the declarant's name.

#include "FichaTeste.h"

#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/CampoData.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A company of nature 0 (private law) or another code, with the flags and
// the annex sources given.
std::function<void(Ficha&)> Empresa(int natureza, bool fundos, bool judicial, int fontesFundo, int fontesJudicial) {
  return [=](Ficha& f) {
    TVesk& v = f.d.vesk;
    v.AtribuiNatureza(v.EntradaNatureza(natureza));
    v.DefineAdministradorFundos(fundos);
    v.DefineDepositarioJudicial(judicial);
    const char* const fundosNi[] = {"44556677000186", "12345678000195"};
    for (int i = 0; i < fontesFundo; ++i) f.Anexo(0, fundosNi[i], "FUNDO");
    for (int i = 0; i < fontesJudicial; ++i) f.Anexo(1, "20090012345670001", "");
  };
}

void Escolhe(QComboBox* combo, const TVesk& v, int codigo) {
  const int i = combo->findText(platform::cp1252ToQString(const_cast<TVesk&>(v).EntradaNatureza(codigo)->Descricao()));
  ASSERT_GE(i, 0) << "nature " << codigo;
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  Processa();
}

std::string Cabecalho(const char* coluna) {
  return Ficha::Declaracao(std::string("SELECT ") + coluna + " AS C FROM VESKS")["C"];
}

} // namespace

TEST(FInformacoesVeskBanco, GroupsSitWhereKindAndYearPutThem) {
  struct Caso {
    const char* ni;
    const char* ano;
    int identificacao, altura, linha, responsavel;
    bool empresa;
    const char* segundaLinha;
  } casos[] = {
      {kCnpj, "2007", 8, 197, 209, 275, true, "trabalho/federal?"},
      {kCnpj, "2009", 8, 197, 209, 275, true, "trabalho/federal?"},
      {kCnpj, "2010", 8, 197, 209, 275, true, "trabalho/federal?"},
      {kCpfDeclarante, "2009", 16, 85, 134, 220, false, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ni) + "/" + c.ano);
    Ficha f(c.ni, c.ano);
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    auto e = [&](int v) { return Escalado(v, &p); };
    EXPECT_EQ(p.GbIdentificacao()->geometry(), QRect(e(8), e(c.identificacao), e(640), e(c.altura)));
    EXPECT_EQ(p.GbRetificadora()->y(), e(c.linha));
    EXPECT_EQ(p.GbSitEspecial()->y(), e(c.linha));
    EXPECT_EQ(p.GbResponsavel()->y(), e(c.responsavel));
    EXPECT_EQ(p.GbSitEspecial()->geometry().right(), p.GbResponsavel()->geometry().right());
    EXPECT_EQ(p.GbResponsavelCnpj()->isVisible(), c.empresa);
    EXPECT_EQ(p.PnEhFundo()->isVisible(), c.empresa);
    EXPECT_EQ(p.PnAdvogado()->isVisible(), c.empresa);
    EXPECT_EQ(p.CbTipoDeclarante()->isVisible(), c.empresa);
    EXPECT_EQ(p.PnTipoEvento()->isVisible(), !c.empresa);
    EXPECT_EQ(p.LbCpfCgc()->text(), c.empresa ? u("CNPJ") : u("CPF"));
    EXPECT_EQ(p.LbNomeRazaoS()->text(), c.empresa ? u("Nome empresarial") : u("Nome"));
    EXPECT_EQ(p.GbSitEspecial()->title(), c.empresa ? u("Esta declaração é de extinção?")
                                                    : u("Esta declaração é de situação especial?"));
    if (c.empresa) {
      EXPECT_EQ(p.GbResponsavelCnpj()->x(), e(8));
      EXPECT_EQ(p.GbRetificadora()->x(), p.GbResponsavelCnpj()->geometry().right() + 1 + e(12));
      EXPECT_TRUE(p.LbAdvogado()->text().endsWith(u(c.segundaLinha)));
    } else {
      EXPECT_EQ(p.GbRetificadora()->x(), p.GbResponsavel()->x());
      EXPECT_EQ(p.GbSitEspecial()->x(), p.GbRetificadora()->geometry().right() + 1 + e(12));
    }
    // Nothing clipped: every group inside the page's panel.
    for (QGroupBox* g : {p.GbIdentificacao(), p.GbRetificadora(), p.GbSitEspecial(), p.GbResponsavel()})
      EXPECT_TRUE(p.Painel()->rect().contains(g->geometry()));
  }
  // Before 2005 the court question speaks of labour courts only.
  Ficha f(kCnpj, "2004");
  f.Abre();
  EXPECT_TRUE(f.pagina->LbAdvogado()->text().endsWith(u("justiça do trabalho?")));
}

TEST(FInformacoesVeskBanco, LoadingIsSilentAndDeletesNothing) {
  {
    Ficha f(kCnpj, "2009", [](Ficha& x) {
      Empresa(0, true, true, 1, 1)(x);
      x.d.vesk.AtribuiSituacaoEspecial(1);
      x.d.vesk.DefineDataEvento("15/06/2009");
      x.d.vesk.AtribuiTipoDeclaracao("R");
    });
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    EXPECT_TRUE(f.Mensagens().isEmpty());
    EXPECT_TRUE(p.Carregado());
    EXPECT_TRUE(p.RBNatSim()->isChecked());
    EXPECT_TRUE(p.RbAdvSim()->isChecked());
    EXPECT_TRUE(p.RbSimRetificadora()->isChecked());
    EXPECT_TRUE(p.RbSimEncerramento()->isChecked());
    EXPECT_TRUE(p.RbNaoEncerramento()->isEnabled());
    EXPECT_EQ(p.EdDataEvento()->TextoExibido(), "15/06/2009");
    EXPECT_EQ(f.d.vesk.ObtemDataEvento(), "15/06/2009");
    EXPECT_EQ(p.CbTipoDeclarante()->currentText(),
              platform::cp1252ToQString(f.d.vesk.EntradaNatureza(0)->Descricao()));
    EXPECT_EQ(Ficha::Fontes(0), 1);
    EXPECT_EQ(Ficha::Fontes(1), 1);
    EXPECT_TRUE(f.editor->FundosLigado());
    EXPECT_TRUE(f.editor->JudicialLigado());
  }

  // The zero date loads as no date; a date of another year is not shown
  // (and stays stored, for the check to point at).
  for (const char* data : {"30/12/1899", "20/01/2008"}) {
    Ficha g(kCnpj, "2009", [&](Ficha& x) {
      x.d.vesk.AtribuiSituacaoEspecial(1);
      x.d.vesk.DefineDataEvento(data);
    });
    g.Abre();
    EXPECT_TRUE(g.pagina->EdDataEvento()->Vazio()) << data;
  }
}

TEST(FInformacoesVeskBanco, FundQuestionAsksByNatureAndDeletesOrKeepsTheSources) {
  struct Caso {
    int natureza;
    int mensagem;
    int resposta;
    bool sim;   // "Sim" checked after the answer
    int fontes;  // fund sources left
  } casos[] = {
      {0, 260, Resposta::Nao, true, 1},
      {0, 260, Resposta::Sim, false, 0},
      {1, 43, Resposta::Sim, false, 1},
      {1, 43, Resposta::Nao, true, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.natureza) + " answer " + std::to_string(c.resposta));
    Ficha f(kCnpj, "2009", Empresa(c.natureza, true, false, 1, 0));
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    f.Dialogos().answer(c.resposta);
    Clica(p.RBNatNao());
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(c.mensagem)});
    EXPECT_EQ(p.RBNatSim()->isChecked(), c.sim);
    EXPECT_EQ(f.d.vesk.AdministradorFundos, c.sim ? 1 : 0);
    EXPECT_EQ(f.editor->FundosLigado(), c.sim);
    if (c.sim) {
      EXPECT_EQ(Focado(), p.RBNatSim());
    }
    EXPECT_EQ(Ficha::Fontes(0), c.fontes);
    // Leaving the page stores the header in both databases.
    EXPECT_TRUE(p.PodeSair());
    EXPECT_EQ(Cabecalho("IN_ADM_FC"), c.sim ? "1" : "0");
    EXPECT_EQ(Ficha::Controle("SELECT IN_ADM_FC FROM VESKS")["IN_ADM_FC"], c.sim ? "1" : "0");
  }

  // "Sim" tells whether sources were filled in before.
  for (int fontes : {0, 1}) {
    Ficha f(kCnpj, "2009", Empresa(0, false, false, fontes, 0));
    f.Abre();
    Clica(f.pagina->RBNatSim());
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(fontes ? 69 : 68)});
    EXPECT_TRUE(f.editor->FundosLigado());
    EXPECT_EQ(Cabecalho("IN_ADM_FC"), fontes ? "1" : "0");  // with sources it is stored at once
  }
}

TEST(FInformacoesVeskBanco, CourtQuestionTextsFollowTheYear) {
  struct Caso {
    const char* ano;
    int natureza;
    bool nao;      // answer "Não" (else "Sim")
    int fontes;
    int mensagem;
    int resposta;
    int fontesDepois;
  } casos[] = {
      {"2009", 0, true, 1, 261, Resposta::Sim, 0},
      {"2004", 0, true, 1, 262, Resposta::Nao, 1},
      {"2009", 1, true, 1, 329, Resposta::Sim, 1},
      {"2005", 1, true, 1, 249, Resposta::Nao, 1},
      {"2004", 1, true, 1, 250, Resposta::Sim, 1},
      {"2009", 0, false, 1, 325, Resposta::Ok, 1},
      {"2005", 0, false, 1, 245, Resposta::Ok, 1},
      {"2004", 0, false, 1, 246, Resposta::Ok, 1},
      {"2009", 0, false, 0, 247, Resposta::Ok, 0},
      {"2004", 0, false, 0, 248, Resposta::Ok, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + " nature " + std::to_string(c.natureza) + " message " +
                 std::to_string(c.mensagem));
    Ficha f(kCnpj, c.ano, Empresa(c.natureza, false, c.nao, 0, c.fontes));
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    f.Dialogos().answer(c.resposta);
    Clica(c.nao ? p.RbAdvNao() : p.RbAdvSim());
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(c.mensagem)});
    const bool ficaSim = !c.nao || c.resposta == Resposta::Nao;
    EXPECT_EQ(p.RbAdvSim()->isChecked(), ficaSim);
    EXPECT_EQ(f.d.vesk.DepositarioJudicial, ficaSim ? 1 : 0);
    EXPECT_EQ(f.editor->JudicialLigado(), ficaSim);
    EXPECT_EQ(Ficha::Fontes(1), c.fontesDepois);
  }
}

TEST(FInformacoesVeskBanco, NatureChangeAsksTheAnnexQuestionsAndMayBeRefused) {
  // A public body while fund sources exist: the fund question's deletion.
  for (int resposta : {Resposta::Nao, Resposta::Sim}) {
    Ficha f(kCnpj, "2009", Empresa(0, true, false, 1, 0));
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    f.Dialogos().answer(resposta);
    Escolhe(p.CbTipoDeclarante(), f.d.vesk, 1);
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(260)});
    const bool recusou = resposta == Resposta::Nao;
    EXPECT_EQ(f.d.vesk.ObtemNatureza()->Codigo(), recusou ? 0 : 1);
    EXPECT_EQ(p.CbTipoDeclarante()->currentText(),
              platform::cp1252ToQString(f.d.vesk.ObtemNatureza()->Descricao()));
    EXPECT_EQ(p.RBNatSim()->isEnabled(), recusou);
    EXPECT_EQ(Ficha::Fontes(0), recusou ? 1 : 0);
  }
  // Back to nature 0 with sources of both kinds: both questions say "Sim".
  Ficha f(kCnpj, "2009", Empresa(1, false, false, 1, 1));
  f.Abre();
  EXPECT_FALSE(f.pagina->RBNatSim()->isEnabled());
  Escolhe(f.pagina->CbTipoDeclarante(), f.d.vesk, 0);
  EXPECT_EQ(f.Mensagens(), (QStringList{Msg(69), Msg(325)}));
  EXPECT_TRUE(f.pagina->RBNatSim()->isChecked());
  EXPECT_TRUE(f.pagina->RbAdvSim()->isChecked());
  EXPECT_TRUE(f.pagina->RbAdvSim()->isEnabled());
  // The restricted nature 7 is explained first; the proof page stays.
  Escolhe(f.pagina->CbTipoDeclarante(), f.d.vesk, 7);
  ASSERT_EQ(f.Dialogos().shown().size(), 1u);
  EXPECT_EQ(f.Dialogos().shown().back().helpContext, 12000);
  EXPECT_EQ(f.Mensagens(), QStringList{Msg(280)});
  EXPECT_EQ(f.d.vesk.ObtemNatureza()->Codigo(), 7);
  EXPECT_EQ(f.comprovante, f.editor->ComprovanteLigado() ? 1 : 0);
}

TEST(FInformacoesVeskBanco, RectifyingWarnsByKindAndIsStored) {
  for (const char* ni : {kCnpj, kCpfDeclarante}) {
    Ficha f(ni, "2009");
    f.Abre();
    Clica(f.pagina->RbSimRetificadora());
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(ni == kCnpj ? 53 : 54)});
    EXPECT_EQ(f.d.vesk.ObtemTipoDeclaracao(), "R");
    Foca(f.pagina->DblcResponsavel());  // leaves the group: saved
    EXPECT_EQ(Cabecalho("IN_RETIFIC"), "R");
    Clica(f.pagina->RbNaoRetificadora());
    EXPECT_TRUE(f.Mensagens().isEmpty());
    EXPECT_TRUE(f.pagina->PodeSair());
    EXPECT_EQ(Cabecalho("IN_RETIFIC"), "O");
  }
}

TEST(FInformacoesVeskBanco, SpecialSituationByYear) {
  // 2009: applied at once; "Não" clears the event and its stored date.
  {
    Ficha f(kCpfDeclarante, "2009");
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    EXPECT_FALSE(p.EdDataEvento()->isEnabled());
    Clica(p.RbSimEncerramento());
    EXPECT_EQ(f.d.vesk.ObtemSituacaoEspecial(), 1);
    EXPECT_TRUE(p.EdDataEvento()->isEnabled());
    EXPECT_TRUE(p.CbTipoEvento()->isEnabled());
    Clica(p.RbNaoEncerramento());
    EXPECT_EQ(f.d.vesk.ObtemSituacaoEspecial(), 0);
    EXPECT_FALSE(p.EdDataEvento()->isEnabled());
    EXPECT_EQ(f.d.vesk.ObtemDataEvento(), "  /  /    ");
    EXPECT_TRUE(f.Mensagens().isEmpty());
    EXPECT_EQ(f.reaberturas, 0);
  }
  // 2007: confirmed with "Confirmar", then the declaration is reopened;
  // "Cancelar" puts the previous choice back and asks nothing more.
  {
    Ficha f(kCnpj, "2007");
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    f.Dialogos().answer(Resposta::Cancelar);
    Clica(p.RbSimEncerramento());
    ASSERT_EQ(f.Dialogos().shown().size(), 1u);
    EXPECT_EQ(f.Dialogos().shown().back().buttonCaptions, (QStringList{u("Confirmar"), u("Cancelar")}));
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(347)});
    EXPECT_TRUE(p.RbNaoEncerramento()->isChecked());
    EXPECT_EQ(Focado(), p.RbNaoEncerramento());
    EXPECT_EQ(f.d.vesk.ObtemSituacaoEspecial(), 0);
    EXPECT_EQ(f.reaberturas, 0);
    f.Dialogos().answer(Resposta::Ok);
    Clica(p.RbSimEncerramento());
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(347)});
    EXPECT_EQ(f.d.vesk.ObtemSituacaoEspecial(), 1);
    EXPECT_EQ(f.reaberturas, 1);
    EXPECT_EQ(Cabecalho("IN_ENCERRA"), "1");  // saved before the reopening
  }
  // 2010: always special; "Não" cannot be chosen and, if checked, goes back.
  for (const char* ni : {kCnpj, kCpfDeclarante}) {
    Ficha f(ni, "2010");
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    EXPECT_TRUE(p.RbSimEncerramento()->isChecked());
    EXPECT_FALSE(p.RbNaoEncerramento()->isEnabled());
    p.RbNaoEncerramento()->setChecked(true);
    Processa();
    EXPECT_EQ(f.Mensagens(), QStringList{Msg(ni == kCnpj ? 63 : 64)});
    EXPECT_TRUE(p.RbSimEncerramento()->isChecked());
    EXPECT_EQ(f.d.vesk.ObtemSituacaoEspecial(), 1);
  }
}

TEST(FInformacoesVeskBanco, EventDateIsStoredAsTextAndBadDatesKeepTheBox) {
  Ficha f(kCpfDeclarante, "2009", [](Ficha& x) { x.d.vesk.AtribuiSituacaoEspecial(1); });
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  QLineEdit* data = p.EdDataEvento()->Edit();
  p.CbTipoEvento()->setCurrentIndex(2);
  emit p.CbTipoEvento()->activated(2);
  EXPECT_EQ(f.d.vesk.TipoEvento, 2);

  Foca(data);
  data->selectAll();
  Digita(data, "31022009");
  Foca(p.DblcResponsavel());
  EXPECT_EQ(f.Mensagens(), QStringList{Msg(235)});
  EXPECT_EQ(Focado(), data);
  EXPECT_EQ(f.d.vesk.ObtemDataEvento(), "30/12/1899");  // nothing stored
  data->setText({});
  data->setCursorPosition(0);
  Digita(data, "05032008");
  Foca(p.DblcResponsavel());
  EXPECT_EQ(f.Mensagens(), QStringList{Msg(244)});
  EXPECT_EQ(Focado(), data);

  // A one-digit day typed with another year takes the calendar year; a day
  // "0" is the 1st.
  for (auto [digitado, esperado] : {std::pair{"5 /03/2008", "05/03/2009"}, std::pair{"0 /07/2011", "01/07/2009"},
                                    std::pair{"12/3 /2008", "12/03/2009"}}) {
    p.EdDataEvento()->DefineTexto(u(digitado));
    QTest::keyRelease(data, Qt::Key_8);
    EXPECT_EQ(p.EdDataEvento()->TextoExibido(), esperado) << digitado;
  }
  Foca(p.DblcResponsavel());
  EXPECT_TRUE(f.Mensagens().isEmpty());
  EXPECT_EQ(f.d.vesk.ObtemDataEvento(), "12/03/2009");
  EXPECT_EQ(Cabecalho("DATA_EVENTO"), "12/03/2009");

  // Emptied: the zero date, which loads as none.
  Foca(data);
  data->setText({});
  Foca(p.DblcResponsavel());
  EXPECT_EQ(f.d.vesk.ObtemDataEvento(), "30/12/1899");
  EXPECT_TRUE(p.PodeSair());
  EXPECT_EQ(Cabecalho("DATA_EVENTO"), "30/12/1899");
  EXPECT_EQ(Ficha::Controle("SELECT DATA_EVENTO FROM VESKS")["DATA_EVENTO"], "30/12/1899");
}

TEST(FInformacoesVeskBanco, ResponsiblePersonPickedTypedOrNew) {
  // Two persons known from other declarations.
  Ficha f(kCnpj, "2009", [](Ficha&) {
    platform::fb::Database* controle = TColecao::ObtemBancoControle();
    platform::fb::Transaction t(controle);
    platform::fb::Query q(&t);
    q.setSql("INSERT INTO RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE, ED_RAMAL, ED_FAX, ED_EMAIL) "
             "VALUES ('111444777', 'JOSE DA SILVA', '61', '32345678', '12', '32345679', 'jose@x.com.br')");
    q.execute();
    q.setSql("INSERT INTO RESPONSAVEIS (NR_PF, NM_RESP, ED_DDD) VALUES ('529982247', 'MARIA SOUZA', '11')");
    q.execute();
    t.commit();
  });
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  TVeskLookupCombo* cpf = p.DblcResponsavel();
  TResponsavel& r = f.d.vesk.ObtemResponsavel();
  EXPECT_TRUE(cpf->BotaoVisivel());
  EXPECT_EQ(cpf->Modelo().Quantidade(), 2);
  EXPECT_EQ(cpf->Modelo().Valor(0, "CPF"), "111.444.777-35");

  // The person's fields want a CPF first.
  Foca(p.DeNomeResp());
  EXPECT_EQ(Focado(), cpf->Edit());

  // Picked from the list: the row's values.
  Digita(cpf->Edit(), "5299");
  Tecla(cpf->Edit(), Qt::Key_F4);
  EXPECT_EQ(cpf->LinhaAtual(), 1);  // positioned on the typed digits
  Tecla(cpf->Edit(), Qt::Key_Return);
  EXPECT_EQ(r.ObtemNi(), "52998224725");
  EXPECT_EQ(r.Nome.ObtemTexto(), "MARIA SOUZA");
  EXPECT_EQ(p.DeNomeResp()->text(), "MARIA SOUZA");
  EXPECT_EQ(p.DeDDD()->text(), "(11)");

  // Typed and known: the row's values, saved.
  Foca(cpf);
  cpf->SelecionaTudo();
  Digita(cpf->Edit(), "11144477735");
  Tab();
  EXPECT_EQ(Focado(), p.DeNomeResp());
  EXPECT_EQ(r.Nome.ObtemTexto(), "JOSE DA SILVA");
  EXPECT_EQ(r.Fax.Numero.ObtemTexto(), "32345679");
  EXPECT_EQ(cpf->Texto(), "111.444.777-35");
  EXPECT_EQ(Cabecalho("RESP_PF"), "111444777");

  // A CPF the rules refuse: said, the box kept, the person unchanged.
  Foca(cpf);
  cpf->SelecionaTudo();
  Digita(cpf->Edit(), "11111111112");
  Tab();
  ASSERT_EQ(f.Mensagens().size(), 1);
  EXPECT_EQ(Focado(), cpf->Edit());
  EXPECT_EQ(r.ObtemNi(), "11144477735");
  EXPECT_EQ(r.Nome.ObtemTexto(), "JOSE DA SILVA");

  // Unknown: the person starts afresh with that CPF; once named, leaving the
  // group stores it and the list shows it.
  cpf->SelecionaTudo();
  Digita(cpf->Edit(), "98765432100");
  Tab();
  EXPECT_EQ(r.ObtemNi(), "98765432100");
  EXPECT_EQ(r.Nome.ObtemTexto(), "");
  EXPECT_EQ(p.DeDDD()->text(), "");
  Digita(p.DeNomeResp(), "ANA LIMA");
  Foca(p.RbSimRetificadora());
  EXPECT_EQ(Ficha::Controle("SELECT NM_RESP FROM RESPONSAVEIS WHERE NR_PF = '987654321'")["NM_RESP"], "ANA LIMA");
  EXPECT_EQ(Ficha::Controle("SELECT RESP_PF FROM VESKS")["RESP_PF"], "987654321");
  EXPECT_EQ(cpf->Modelo().Quantidade(), 3);

  // Emptying the name asks for one: the CPF stays, the keyboard goes back to
  // the name. Emptying the CPF is what clears the person.
  Foca(p.DeNomeResp());
  p.DeNomeResp()->selectAll();
  Tecla(p.DeNomeResp(), Qt::Key_Delete);
  Foca(p.DeDDD());
  EXPECT_EQ(f.Mensagens(), QStringList{Msg(402)});
  EXPECT_EQ(r.ObtemNi(), "98765432100");
  EXPECT_EQ(cpf->Texto(), "987.654.321-00");
  EXPECT_EQ(Focado(), p.DeNomeResp());
  Foca(cpf);
  cpf->SelecionaTudo();
  Tecla(cpf->Edit(), Qt::Key_Delete);
  Foca(p.RbSimRetificadora());
  EXPECT_EQ(r.ObtemNi(), "");
  EXPECT_EQ(cpf->Texto(), "");
}

// A refusal never empties another field: the CPF typed stays when the name
// is asked for, and the name typed then is stored with it; a CPF typed for
// a name already shown keeps the name.
TEST(FInformacoesVeskBanco, TheNameAskedForLeavesTheResponsiblesCpfAsTyped) {
  Ficha f(kCnpj, "2009");
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  TVeskLookupCombo* cpf = p.DblcResponsavel();
  TResponsavel& r = f.d.vesk.ObtemResponsavel();
  Foca(cpf);
  Digita(cpf->Edit(), "12345678909");
  Tab();
  ASSERT_EQ(Focado(), p.DeNomeResp());
  Tab();
  EXPECT_EQ(f.Mensagens(), QStringList{Msg(402)});
  EXPECT_EQ(Focado(), p.DeNomeResp());
  Digita(p.DeNomeResp(), "JOANA TESTE");
  Tab();
  EXPECT_EQ(r.ObtemNi(), "12345678909");
  EXPECT_EQ(r.Nome.ObtemTexto(), "JOANA TESTE");
  EXPECT_EQ(cpf->Texto(), "123.456.789-09");
  Foca(p.RbSimRetificadora());
  EXPECT_EQ(Ficha::Controle("SELECT NM_RESP FROM RESPONSAVEIS WHERE NR_PF = '123456789'")["NM_RESP"], "JOANA TESTE");
  EXPECT_TRUE(f.Mensagens().isEmpty());
}

// The responsible person's CPF typed with its punctuation or bare: the box
// takes the whole number either way, as the other CPF boxes of the page do.
TEST(FInformacoesVeskBanco, TheResponsiblesCpfIsTakenWithOrWithoutItsPunctuation) {
  for (const char* digitado : {"111.444.777-35", "11144477735"}) {
    SCOPED_TRACE(digitado);
    Ficha f(kCnpj, "2009");
    f.Abre();
    TFrInformacoesVesk& p = *f.pagina;
    TVeskLookupCombo* cpf = p.DblcResponsavel();
    Foca(cpf);
    Digita(cpf->Edit(), QString::fromLatin1(digitado));
    EXPECT_EQ(cpf->Texto(), QString::fromLatin1(digitado));
    Tab();
    EXPECT_TRUE(f.Mensagens().isEmpty());
    EXPECT_EQ(Focado(), p.DeNomeResp());
    EXPECT_EQ(f.d.vesk.ObtemResponsavel().ObtemNi(), "11144477735");
    EXPECT_EQ(cpf->Texto(), "111.444.777-35");
    Digita(p.DeNomeResp(), "ANA LIMA");

    Foca(p.DeRespNoCnpj());
    EXPECT_EQ(Cabecalho("RESP_PF"), "111444777");
    Digita(p.DeRespNoCnpj(), QString::fromLatin1(digitado));
    Tab();
    EXPECT_TRUE(f.Mensagens().isEmpty());
    EXPECT_EQ(f.d.vesk.ObtemResponsavelCnpj().ObtemNi(), "11144477735");
  }
}

TEST(FInformacoesVeskBanco, DeclarantNameIsRequiredToLeave) {
  Ficha f(kCnpj, "2009");
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  Foca(p.DeNome());
  p.DeNome()->selectAll();
  Tecla(p.DeNome(), Qt::Key_Delete);
  Foca(p.DblcResponsavel());
  EXPECT_EQ(f.Mensagens(), QStringList{Msg(94)});
  EXPECT_EQ(Focado(), p.DeNome());
  EXPECT_FALSE(p.PodeSair());
  Digita(p.DeNome(), u("EMPRESA NOVA"));
  Foca(p.DblcResponsavel());
  EXPECT_TRUE(f.Mensagens().isEmpty());
  EXPECT_TRUE(p.PodeSair());
  EXPECT_EQ(Ficha::Controle("SELECT NM_NM_EMPR FROM VESKS")["NM_NM_EMPR"], "EMPRESA NOVA");
}

TEST(FInformacoesVeskBanco, EnterMovesOnAndCtrlBGoesBack) {
  Ficha f(kCpfDeclarante, "2009", [](Ficha& x) { x.d.vesk.AtribuiSituacaoEspecial(1); });
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  Foca(p.RbSimEncerramento());
  Tecla(p.RbSimEncerramento(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.CbTipoEvento());  // an individual's special situation goes on to its event
  Tecla(p.CbTipoEvento(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.EdDataEvento()->Edit());
  Tecla(p.EdDataEvento()->Edit(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DblcResponsavel()->Edit());
  Tecla(p.DblcResponsavel()->Edit(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(Focado(), p.EdDataEvento()->Edit());
  // The e-mail goes back to the name.
  Tecla(p.EdDataEvento()->Edit(), Qt::Key_Return);
  Digita(p.DblcResponsavel()->Edit(), "52998224725");
  Tecla(p.DblcResponsavel()->Edit(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DeNomeResp());
  Digita(p.DeNomeResp(), "ANA LIMA");  // a person with a CPF has a name
  Foca(p.DeEmail());
  Tecla(p.DeEmail(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DeNome());
}

// Tab into a "Sim"/"Não" pair, forward or back, lands on the answer given,
// so that a Space there changes nothing; the next Tab leaves the pair.
TEST(FInformacoesVeskBanco, TabIntoAPairLandsOnTheAnswerGiven) {
  Ficha f(kCnpj, "2009", [](Ficha& x) { x.d.vesk.AtribuiSituacaoEspecial(1); });
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  ASSERT_TRUE(p.RbNaoRetificadora()->isChecked());
  ASSERT_TRUE(p.RbSimEncerramento()->isChecked());
  Foca(p.DeRespNoCnpj());
  Tab();
  EXPECT_EQ(Focado(), p.RbNaoRetificadora());
  Tab();
  EXPECT_EQ(Focado(), p.RbSimEncerramento());
  Tab(true);
  EXPECT_EQ(Focado(), p.RbNaoRetificadora());
  Tab(true);
  EXPECT_EQ(Focado(), p.DeRespNoCnpj());
  Tab();
  Tecla(Focado(), Qt::Key_Space);
  EXPECT_TRUE(p.RbNaoRetificadora()->isChecked());
  EXPECT_TRUE(f.Mensagens().isEmpty());
}

// "Natureza do declarante" with no value: the list opened with Alt+Down
// (or F4) highlights nothing, and Down then highlights its first entry.
TEST(FInformacoesVeskBanco, TheNatureListWithNoValueStartsAtItsFirstEntry) {
  Ficha f(kCnpj, "2009");
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  QComboBox* natureza = p.CbTipoDeclarante();
  natureza->setCurrentIndex(-1);
  for (const auto& [tecla, mod] : {std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)},
                                   std::pair{Qt::Key_F4, Qt::KeyboardModifiers()}}) {
    Foca(natureza);
    Tecla(natureza, tecla, mod);
    ASSERT_TRUE(natureza->view()->isVisible());
    EXPECT_EQ(natureza->view()->currentIndex().row(), -1);
    Tecla(natureza->view(), Qt::Key_Down);
    EXPECT_EQ(natureza->view()->currentIndex().row(), 0);
    Tecla(natureza->view(), Qt::Key_Escape);
    Processa();
    ASSERT_FALSE(natureza->view()->isVisible());
    EXPECT_EQ(natureza->currentIndex(), -1);
  }
}

// Tab walks the responsible person's group from the CPF to the e-mail and
// on out of the group, never back to the CPF.
// Without a CPF the person's fields are not stops: Tab from the blank CPF box
// leaves the group, and Shift+Tab from beyond it comes back to the CPF box.
TEST(FInformacoesVeskBanco, TabLeavesABlankResponsibleCpf) {
  Ficha f(kCnpj, "2009");
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  ASSERT_TRUE(p.DblcResponsavel()->Texto().trimmed().isEmpty());
  Foca(p.DblcResponsavel()->Edit());
  Tab();
  ASSERT_FALSE(p.GbResponsavel()->isAncestorOf(Focado())) << (Focado() ? Focado()->objectName().toStdString() : "");
  Tab(true);
  EXPECT_EQ(Focado(), p.DblcResponsavel()->Edit()) << (Focado() ? Focado()->objectName().toStdString() : "");
  EXPECT_TRUE(f.Mensagens().isEmpty()) << f.Mensagens().join(" / ").toStdString();
}

TEST(FInformacoesVeskBanco, TabLeavesTheResponsiblePersonsGroup) {
  Ficha f(kCnpj, "2009");
  f.Abre();
  TFrInformacoesVesk& p = *f.pagina;
  Foca(p.DblcResponsavel()->Edit());
  Digita(p.DblcResponsavel()->Edit(), "52998224725");
  Tab();
  ASSERT_EQ(Focado(), p.DeNomeResp());
  Digita(p.DeNomeResp(), "ANA LIMA");
  for (QWidget* w : {p.DeDDD(), p.DeTelefone(), p.DeRamal(), p.DeFax(), p.DeEmail()}) {
    Tab();
    EXPECT_EQ(Focado(), w) << (Focado() ? Focado()->objectName().toStdString() : "");
  }
  Tab();
  EXPECT_FALSE(p.GbResponsavel()->isAncestorOf(Focado())) << (Focado() ? Focado()->objectName().toStdString() : "");
  EXPECT_TRUE(f.Mensagens().isEmpty()) << f.Mensagens().join(" / ").toStdString();
}
