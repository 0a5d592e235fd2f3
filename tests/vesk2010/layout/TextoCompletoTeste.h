/*
 * Builds one declaration in memory and writes it as a text of twelve lines. The constructor fills
 * the declarant, the fund and the court source and gives each of the three sources two items.
 * Escreve then writes the declarant line, the declarant's own group, the fund with its group and
 * the court source with its group. The record writers share the driver's state and running
 * checksum, so a group's lines have to be written just before the line that closes it.
 */
#pragma once
// A declaration text with every record type, made by the writers into a
// data folder, for the drivers that read whole texts.

#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo5.h"
#include "vesk2010/layout/registros/RegistroTipo6.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/layout/registros/RegistroTipo8.h"
#include "vesk2010/layout/registros/RegistroTipo9.h"
#include "vesk2010/model/anexos/AnexoFC.h"

#include <gtest/gtest.h>

namespace textoteste {

// The declaration of the text: a fund administrator and judicial
// depositary, two beneficiaries in each of its three sources.
struct DeclaracaoCompleta {
  DeclaracaoCompleta() : d(kCnpj, "2009"), fundo(d.erros, kCnpjBeneficiario), processo(d.vesk, 1) {
    d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(3));
    d.vesk.DefineAdministradorFundos(1);
    d.vesk.DefineDepositarioJudicial(1);
    d.vesk.CalculaVersaoLeiaute();
    fundo.ObtemContribuinte().Nome.CarregaNome("FUNDO TESTE");
    processo.ObtemContribuinte().CarregaNi("12345678901234567");
    processo.TipoJustica = 1;
    processo.Advogado().CarregaNi(kCpfBeneficiario);
    processo.Advogado().Nome.CarregaNome("ADVOGADO TESTE");
    d.vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    d.vesk.ObtemResponsavelCnpj().CarregaNi("11144477735");
    TResponsavel& r = d.vesk.ObtemResponsavel();
    r.CarregaNi("11144477735");
    r.Nome.CarregaNome("FULANO DE TAL");
    r.Fone.DDD.CarregaDDD("0061");
    r.Fone.Numero.CarregaNumero("32345678");
    r.Email.CarregaEmail("A@B.COM");
    // Each pass adds one item per source, six in all. Both passes together give an income of 2 x
    // 10 + 2 x 20 + 2 x 30 = 120 and a tax of 2 x 1 + 2 x 3 + 2 x 3 = 14, and tests compare
    // against these totals.
    for (const char* ni : {kCpfBeneficiario, kCpf}) {
      proprios.push_back(Item(d.vesk, d.vesk, "0561", ni, "B"));
      proprios.back()->Rendimentos().Rendimento(12).AtribuiValor(10 * R);
      proprios.back()->Rendimentos().ImpostoRetido(12).AtribuiValor(1 * R);
      doFundo.push_back(Item(d.vesk, fundo, "6800", ni, "C"));
      doFundo.back()->Rendimentos().Rendimento(1).AtribuiValor(20 * R);
      doFundo.back()->Rendimentos().ImpostoRetido(1).AtribuiValor(3 * R);
      doProcesso.push_back(Item(d.vesk, processo, "5936", ni, "D"));
      doProcesso.back()->Rendimentos().Rendimento(2).AtribuiValor(30 * R);
      doProcesso.back()->Rendimentos().ImpostoRetido(2).AtribuiValor(3 * R);
    }
  }

  // Writes the text; false when a writer failed.
  bool Escreve(const fs::path& nome) {
    TArquivoVesk driver;
    TEstadoGeracao& estado = driver.Estado();
    estado.Inicia();
    // A reference, not a copy: the writers advance the driver's own checksum, which FinalizaCRC
    // completes at the end.
    std::uint32_t& crc = driver.CRCDeclaracao();
    ArquivoTexto texto;
    if (!texto.Cria(nome)) return false;
    // After the first failure the && chains skip the remaining writers, but the text is still
    // closed.
    bool ok = true;
    std::string anterior(34, '0'), atual;
    // Starts a group from zeroed sums and a key of 34 zeros. The sums stay filled on return
    // because the closing line takes them next.
    auto grupo = [&](auto& escritor, std::vector<std::unique_ptr<TVeskItem>>& itens) {
      estado.Acumuladores.Zera();
      anterior.assign(34, '0');
      // The group's size is the growth of the shared line counter, 2 here when both items are
      // written.
      const std::int32_t antes = estado.ContadorLinhas;
      for (auto& item : itens)
        ok = ok && escritor.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores,
                                       estado.ContadorLinhas, texto) == 0;
      return estado.ContadorLinhas - antes;
    };
    TRegistroTipo1 tipo1;
    ok = ok && tipo1.GravaLinha(d.vesk, texto, "", 0, driver.Recibo(), crc, estado.ContadorLinhas) == 0;
    TRegistroTipo2 tipo2;
    const std::int32_t n2 = grupo(tipo2, proprios);
    TRegistroTipo3 tipo3;
    ok = ok && tipo3.GravaLinha(d.vesk, crc, n2, estado.Acumuladores, estado.ContadorLinhas, texto, "0561") == 0;
    TRegistroTipo4 tipo4;
    ok = ok && tipo4.GravaLinha(fundo, crc, driver.Recibo(), estado, texto) == 0;
    TRegistroTipo5 tipo5;
    const std::int32_t n5 = grupo(tipo5, doFundo);
    TRegistroTipo6 tipo6;
    // Either item would do, since both have the same fund and code.
    ok = ok && tipo6.GravaLinha(*doFundo[0], crc, n5, estado.Acumuladores, estado.ContadorLinhas, texto, "6800") == 0;
    TRegistroTipo7 tipo7;
    ok = ok && tipo7.GravaLinha(processo, crc, texto, estado.ContadorLinhas) == 0;
    TRegistroTipo8 tipo8;
    const std::int32_t n8 = grupo(tipo8, doProcesso);
    TRegistroTipo9 tipo9;
    ok = ok && tipo9.GravaLinha(*doProcesso[0], crc, n8, estado.Acumuladores, estado.ContadorLinhas, texto,
                                "5936") == 0;
    texto.Fecha();
    crcFinal = driver.FinalizaCRC();
    return ok;
  }

  // Declared before the sources and items built from it, so it is destroyed after them.
  Declaracao d;
  FonteAnexo fundo;
  TAnexoFC processo;
  std::vector<std::unique_ptr<TVeskItem>> proprios, doFundo, doProcesso;
  // Stays 0 when the text could not be created.
  std::uint32_t crcFinal = 0;
};

} // namespace textoteste
