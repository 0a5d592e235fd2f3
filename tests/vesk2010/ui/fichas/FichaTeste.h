#pragma once
// The declaration editor with the header and summary pages over a fixture
// declaration database, shown offscreen with scripted dialogs: what the page
// tests of this folder share. Tests that use it start the embedded engine.

#include "vesk2010/db/ItensVesk.h"
#include "vesk2010/ui/support/DeclaracaoTeste.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/ui/fichas/FResumo.h"

#include <QVBoxLayout>

#include <functional>
#include <map>
#include <ostream>
#include <string>

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace testsupport {

// The text a numbered message shows.
inline QString Msg(std::uint16_t numero, const std::string& argumentos = {}) {
  return platform::cp1252ToQString(vesk::TErro::FormataMensagem(numero, argumentos));
}

class Ficha {
public:
  // A declaration of that number and year, stored; prepara sets it up
  // before its header is stored again (its database exists by then).
  Ficha(const char* ni, const char* ano, const std::function<void(Ficha&)>& prepara = {}) : d(ni, ano) {
    // As the main window's declaration: the responsible's contacts may be
    // empty.
    vesk::TResponsavel& r = d.vesk.ObtemResponsavel();
    for (vesk::TDadoBasico* v : {static_cast<vesk::TDadoBasico*>(&r.Fone.DDD),
                                 static_cast<vesk::TDadoBasico*>(&r.Fone.Numero),
                                 static_cast<vesk::TDadoBasico*>(&r.Fone.Ramal),
                                 static_cast<vesk::TDadoBasico*>(&r.Fax.Numero),
                                 static_cast<vesk::TDadoBasico*>(&r.Email),
                                 static_cast<vesk::TDadoBasico*>(&d.vesk.ObtemResponsavelCnpj())})
      v->DefinePermiteVazio(true);
    d.vesk.DefineDataEvento("30/12/1899");
    if (prepara) prepara(*this);
    d.Catalogo().Grava(d.vesk);
    d.vesk.CarregaTotais();
    janela = std::make_unique<JanelaTeste>();
    auto* l = new QVBoxLayout(janela.get());
    l->setContentsMargins(0, 0, 0, 0);
    editor = new vesk::TFrDeclaracao(janela.get());
    l->addWidget(editor);
    pagina = new vesk::TFrInformacoesVesk(editor);
    pagina->Reabre = [this] { ++reaberturas; };
    pagina->MostraComprovante = [this](bool visivel) { comprovante = visivel ? 1 : 0; };
    editor->DefineFrame(vesk::TFrDeclaracao::TsInformacoes, pagina);
    resumo = new vesk::TFrResumo;
    editor->DefineFrame(vesk::TFrDeclaracao::TsResumo, resumo);
    janela->resize(700, 470);
    janela->Mostra();
  }

  // The editor opens the declaration, as the main window does.
  void Abre() {
    editor->DefineDeclaracao(&d.vesk);
    editor->DefineColecao(&d.Catalogo());
    editor->setEnabled(true);
    editor->PgDeclaracao()->setEnabled(true);
    editor->Abre({}, janela.get());
    editor->show();
    Processa();
  }

  // An annex source of the type with one item, stored.
  std::string Anexo(std::int16_t tipo, const char* ni, const char* nome) {
    vesk::TAnexoFC f(d.vesk, tipo);
    GravaFonteAnexo(d.vesk, f, ni, nome);
    GravaItemDe(d.vesk, &f, tipo == 0 ? "6800" : "5936", Cpf(90 + tipo), {{"I", 1, 10000}});
    return f.ObtemFonteDk();
  }

  // The first row of a select on the declaration's or the control database.
  static std::map<std::string, std::string> Declaracao(const std::string& sql) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoDeclaracao(), sql);
  }
  static std::map<std::string, std::string> Controle(const std::string& sql) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(), sql);
  }
  static int Fontes(int tipo) {
    return std::stoi(Declaracao("SELECT COUNT(*) AS N FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = " +
                                std::to_string(tipo))["N"]);
  }

  QStringList Mensagens() { return janela->Mensagens(); }
  platform::ScriptedDialogs& Dialogos() { return janela->dialogos; }

  DeclaracaoTeste d;
  std::unique_ptr<JanelaTeste> janela;  // after d: its dialogs are the ones in use
  vesk::TFrDeclaracao* editor = nullptr;
  vesk::TFrInformacoesVesk* pagina = nullptr;
  vesk::TFrResumo* resumo = nullptr;
  int reaberturas = 0;
  int comprovante = -1;
};

// Company and individual numbers of the fixtures.
inline constexpr const char* kCnpj = "11222333000181";
inline constexpr const char* kCpfDeclarante = "52998224725";

} // namespace testsupport
