#pragma once
// A declaration of many items for the tests that interrupt long writes: a
// text of n beneficiaries made by the writers, and its import into the
// declaration of the catalogue (made by the import when it is not there).

#include "tests/vesk2010/layout/DeclaracoesTeste.h"
#include "tests/vesk2010/db/ItensVesk.h"

#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/DecisaoItemImportado.h"

#include <functional>

namespace textoteste {

// A text of the declarant kCnpj for 2009 with n beneficiaries of code 0561,
// their CPFs numbered from primeiro on; false when a writer failed.
inline bool EscreveTextoItens(const fs::path& nome, int primeiro, int n) {
  Declaracao d(kCnpj, "2009");
  TVesk& v = d.vesk;
  v.AtribuiNatureza(v.ObtemNaturezas().BuscaNatureza(3));
  v.CalculaVersaoLeiaute();
  v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
  v.ObtemResponsavelCnpj().CarregaNi("11144477735");
  TResponsavel& r = v.ObtemResponsavel();
  r.CarregaNi("11144477735");
  r.Nome.CarregaNome("FULANO DE TAL");
  r.Fone.DDD.CarregaDDD("0061");
  r.Fone.Numero.CarregaNumero("32345678");
  r.Email.CarregaEmail("A@B.COM");
  TArquivoVesk driver;
  TEstadoGeracao& estado = driver.Estado();
  estado.Inicia();
  std::uint32_t& crc = driver.CRCDeclaracao();
  ArquivoTexto texto;
  if (!texto.Cria(nome)) return false;
  bool ok = TRegistroTipo1().GravaLinha(v, texto, "", 0, driver.Recibo(), crc, estado.ContadorLinhas) == 0;
  TRegistroTipo2 tipo2;
  std::string anterior(34, '0'), atual;
  estado.Acumuladores.Zera();
  for (int i = 0; i < n && ok; ++i) {
    // Names and amounts vary, so that the text does not pack too small.
    std::string nomeBeneficiario = "BENEFICIARIO";
    for (unsigned k = static_cast<unsigned>(i) + 7, letras = 0; letras < 27; k = k * 7 + 3, ++letras)
      nomeBeneficiario += letras % 9 == 0 ? std::string(" ") + static_cast<char>('A' + k % 26)
                                           : std::string(1, static_cast<char>('A' + k % 26));
    auto item = Item(v, v, "0561", testsupport::Cpf(primeiro + i).c_str(), nomeBeneficiario);
    item->Rendimentos().Rendimento(1 + i % 12).AtribuiValor((1000 + i * 37 % 9973) * R);
    item->Rendimentos().ImpostoRetido(1 + i % 12).AtribuiValor((10 + i % 50) * R);
    ok = tipo2.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores, estado.ContadorLinhas,
                          texto) == 0;
  }
  ok = ok && TRegistroTipo3().GravaLinha(v, crc, n, estado.Acumuladores, estado.ContadorLinhas, texto, "0561") == 0;
  texto.Fecha();
  return ok;
}

// Replaces every item that exists already, without asking again.
struct SubstituiItens : IDecisaoItemImportado {
  void DecideAcaoVeskItem(TVeskItem&, TVeskItem& lido, std::uint8_t& lembrada, TVeskItem&) override {
    lido.DefineAcao(2);
    lembrada = 2;
  }
};

// The declaration of those texts as the import wizard knows it.
inline void IdentificaAlvo(TVesk& alvo, TErros& erros) {
  alvo.DefineErros(&erros);
  alvo.ObtemContribuinte().AtribuiNi(kCnpj);
  alvo.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
  alvo.AtribuiAnoCalendario("2009");
  alvo.CalculaRegras2007();
  alvo.DefineAnoLeiaute("2009");
  alvo.AtribuiNatureza(alvo.ObtemNaturezas().BuscaNatureza(3));
}

// Imports texto into alvo; the progress of the run goes to progresso.
inline std::uint16_t ImportaTexto(TColecaoVesk& catalogo, TVesk& alvo, const fs::path& texto,
                                  const TProgressoImportacao& progresso = {}) {
  TArquivoVesk driver;
  TImportacaoArquivo importacao(driver);
  platform::CancelFlag cancelar;
  SubstituiItens decisao;
  TParametrosImportacao p;
  p.anoAssistente = "2009";
  p.decisao = &decisao;
  TContadoresImportacao contadores;
  std::string nomeErro;
  return importacao.ImportaArquivo(cancelar, catalogo, progresso, nomeErro, texto, alvo, contadores, p);
}

// The declaration file of kCnpj for 2009 in a data folder.
inline fs::path ArquivoDeclaracao(const fs::path& dados) { return dados / ("VESK2010" + std::string(kCnpj) + "2009.FDB"); }

} // namespace textoteste
