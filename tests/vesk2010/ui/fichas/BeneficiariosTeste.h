#pragma once
// The declaration editor with its three beneficiaries pages over a fixture
// declaration, shown offscreen with scripted dialogs, and what the tests of
// those pages read back: rows of VESK_ITENS, BENEFICIARIOS, JUDICIAIS and
// RESUMOS, and the go-to calls the pages make.

#include "FichaTeste.h"

#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridMeses.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QTabWidget>
#include <QToolButton>

#include <string>
#include <tuple>
#include <vector>

namespace testsupport {

// A company of nature 0 (a fund administrator and judicial depositary when
// asked), with the items and sources that monta stores.
inline std::function<void(Ficha&)> Declarante(bool fundos, bool judicial, std::function<void(Ficha&)> monta = {}) {
  return [=](Ficha& f) {
    vesk::TVesk& v = f.d.vesk;
    v.CalculaRegras2007();
    v.AtribuiNatureza(v.EntradaNatureza(0));
    v.DefineAdministradorFundos(fundos);
    v.DefineDepositarioJudicial(judicial);
    v.DefineScp(false);
    v.ObtemResumo().Zera();
    v.ObtemResumoTotal().Zera();
    if (monta) monta(f);
  };
}

// An annex source stored with its court kind (court sources; 255 none).
inline std::string Fonte(vesk::TVesk& v, std::int16_t tipo, const char* ni, const char* nome,
                         std::uint8_t justica = 255) {
  vesk::TAnexoFC f(v, tipo);
  f.ObtemContribuinte().DefineTipoFonte(tipo);
  f.ObtemContribuinte().AtribuiNi(ni);
  f.ObtemContribuinte().Nome.CarregaNome(nome);
  f.TipoJustica = justica;
  vesk::ObtemAnexos(v).Grava(f);
  return f.ObtemFonteDk();
}

class FichaBeneficiarios : public Ficha {
public:
  FichaBeneficiarios(const char* ni, const char* ano, const std::function<void(Ficha&)>& prepara = {})
      : Ficha(ni, ano, prepara) {
    using P = vesk::TFrDeclaracao;
    vesk = new vesk::TFrBeneficiarios(editor, "FrBeneficiariosVesk");
    anexo = new vesk::TFrBeneficiarios(editor, "FrBeneficiariosAnexo");
    adv = new vesk::TFrBeneficiarios(editor, "FrBeneficiariosAdv");
    editor->DefineFrame(P::TsBeneficiariosVesk, vesk);
    editor->DefineFrame(P::TsFundos, anexo);
    editor->DefineFrame(P::TsAdvogado, adv);
    janela->resize(680, 640);
    Processa();
  }

  // The editor opens the declaration with a go-to call-back that records.
  void Abre() {
    editor->DefineDeclaracao(&d.vesk);
    editor->DefineColecao(&d.Catalogo());
    editor->setEnabled(true);
    editor->PgDeclaracao()->setEnabled(true);
    editor->Abre(
        [this](const std::string& a, const std::string& i, int c) {
          idas.emplace_back(a, i, c);
          if (AoIr) AoIr();
        },
        janela.get());
    editor->show();
    Processa();
  }

  // The page of the frame shown and entered, as a page change does. The
  // first entry into an annex page starts a new source; unless novo, the
  // annex undo goes back to the source shown before (the first one stored),
  // as a user does to work on it.
  vesk::TFrBeneficiarios& Entra(vesk::TFrBeneficiarios* frame, bool novo = false) {
    using P = vesk::TFrDeclaracao;
    editor->AtivaPagina(frame == vesk ? P::TsBeneficiariosVesk : frame == anexo ? P::TsFundos : P::TsAdvogado);
    Processa();
    frame->FocaInicial();
    Processa();
    if (!novo && frame->NovoAnexoPendente() && frame->BbDesfazerFundo()->isEnabled()) {
      Clica(frame->BbDesfazerFundo());
      frame->FocaInicial();
      Processa();
    }
    return *frame;
  }

  // Typing: the code box, the CPF/CNPJ and the name, each left by Tab.
  static void Codigo(vesk::TFrBeneficiarios& f, const char* codigo) {
    Foca(f.DblcCodRet()->Edit());
    f.DblcCodRet()->Edit()->selectAll();
    Digita(f.DblcCodRet()->Edit(), QString::fromLatin1(codigo));
  }
  static void Texto(QLineEdit* e, const QString& texto) {
    Foca(e);
    e->selectAll();
    Digita(e, texto);
  }
  // A new item typed from its code to its name, leaving the name for the
  // income grid (the moment a new item is stored).
  static void NovoItem(vesk::TFrBeneficiarios& f, const char* codigo, const std::string& ni, const char* nome) {
    Codigo(f, codigo);
    Tab();
    Texto(f.DeCpfCnpjBenef(), QString::fromStdString(ni));
    Tab();
    Texto(f.DeNomeBenef(), QString::fromUtf8(nome));
    Tab();
  }
  // A value typed into a cell of a grid (column, row), stored by Enter.
  static void Celula(vesk::TVeskCustomGrid* g, int col, int row, const char* valor) {
    Foca(g);
    g->SelecionaCelula(col, row);
    Digita(g, QString::fromLatin1(valor));
    if (g->Editor()) Tecla(g->Editor(), Qt::Key_Return);
  }

  static int Conta(const std::string& sql) { return std::stoi(Declaracao(sql)["N"]); }
  static int Itens(const std::string& fonte = "1") {
    return Conta("SELECT COUNT(*) AS N FROM VESK_ITENS WHERE E_FONTE_DK = " + fonte);
  }
  // The item of that code and beneficiary number without check digits.
  static std::map<std::string, std::string> Item(const char* codigo, const std::string& base) {
    return Declaracao("SELECT * FROM VESK_ITENS WHERE TRIB_TRIBU = '" + std::string(codigo) + "' AND E_NR_PF_PJ = '" +
                      base + "'");
  }
  static std::map<std::string, std::string> Resumo(const std::string& fonte = "1") {
    return Declaracao("SELECT OK, TOT_BENEF, CAST(TOT_REND * 100 AS BIGINT) AS REND, "
                      "CAST(TOT_IRRF * 100 AS BIGINT) AS IRRF FROM RESUMOS WHERE E_FONTE_DK = " + fonte);
  }
  static std::string Nome(const std::string& base) {
    return Declaracao("SELECT NM_NM_EMPR FROM BENEFICIARIOS WHERE NR_PF_PJ = '" + base + "'")["NM_NM_EMPR"];
  }

  vesk::TFrBeneficiarios* vesk = nullptr;
  vesk::TFrBeneficiarios* anexo = nullptr;
  vesk::TFrBeneficiarios* adv = nullptr;
  std::vector<std::tuple<std::string, std::string, int>> idas;
  std::function<void()> AoIr;  // run by each go-to call
};

// Texts as gtest prints them.
inline std::vector<std::string> Textos(const QStringList& t) {
  std::vector<std::string> r;
  for (const QString& s : t) r.push_back(s.toStdString());
  return r;
}

// A number with its mask, by its length.
inline std::string Mascara(std::string ni) {
  vesk::TNi::FormataPorTamanho(ni);
  return ni;
}

// A CNPJ of that base (root and order, 12 digits) with its check digits.
inline std::string Cnpj(const std::string& base) { return base + vesk::TNi::CalculaDVCnpj(base); }

// Base of a CPF without its check digits, as the tables keep it.
inline std::string Base(const std::string& ni) { return ni.substr(0, ni.size() == 11 ? 9 : 12); }

} // namespace testsupport
