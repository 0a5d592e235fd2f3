/*
 * Loads the print wizards' stored choices from Vesk.ini and writes them back one key at a time. Le
 * starts from the struct's defaults and lets LeValor replace a field only with a value from that
 * field's accepted list.
 */
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"

#include "platform/files/IniFile.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include <initializer_list>

namespace vesk {

namespace {

void LeValor(const platform::IniFile& ini, const char* secao, const char* chave,
             std::initializer_list<const char*> aceitos, std::string& destino) {
  const auto valor = ini.find(secao, chave);
  if (!valor) return;
  // The comparison is exact, case included: "CPF" is taken for Ordenacao, while "cpf" matches
  // nothing and leaves "Alfabetica" in place.
  for (const char* a : aceitos)
    if (*valor == a) destino = a;
}

} // namespace

std::filesystem::path TOpcoesRelatorio::Arquivo() { return TPastaDados::Arquivo("Vesk.ini").caminho; }

TOpcoesRelatorio TOpcoesRelatorio::Le() {
  TOpcoesRelatorio o;
  const platform::IniFile ini(Arquivo());
  LeValor(ini, "Relatorio", "Tipo", {"ListaBeneficiario", "TotaisCodigo", "TotalMensalCodigo", "Gerencial"}, o.Tipo);
  LeValor(ini, "Relatorio", "Detalhamento", {"Sintetico", "Analitico"}, o.Detalhamento);
  LeValor(ini, "Beneficiarios", "Ordenacao", {"Alfabetica", "CPF"}, o.Ordenacao);
  LeValor(ini, "Relatorio", "Impressao", {"Visualizar", "Imprimir"}, o.Impressao);
  LeValor(ini, "Comprovante", "Beneficiarios", {"Todos", "Um"}, o.Comprovante);
  return o;
}

bool TOpcoesRelatorio::Grava(const char* secao, const char* chave, const std::string& valor) {
  platform::IniFile ini(Arquivo());
  if (ini.write(secao, chave, valor)) return true;
  // A failed write is reported with the file's path and the reason before false is answered.
  AvisaAjustesNaoGravados(ini.path(), ini.failure());
  return false;
}

} // namespace vesk
