/*
 * Adapts the two C calls to the shared slip code. Each call packs its parameters into an array,
 * has the reader for its model turn that array into one data record, and hands the record, or
 * nullopt when an argument was refused, to imprimeBolk, whose answer goes straight back to the
 * caller.
 */
#include "bolk32cb/Bolk32cb.h"

#include "bolk32cb/ImpressaoBolk.h"

extern "C" int BolkPreto(const char* nome, const char* telefone, const char* periodo,
                         const char* cpfCnpj, const char* codigoReceita, const char* referencia,
                         const char* vencimento, const char* principal, const char* multa,
                         const char* juros, const char* total, const char* textoPrograma,
                         const char* observacao, const char* validade, const char* textoSegundaVia,
                         const char* domicilio, const char* tipo) {
  // Positions must match the field table in leArgumentosPreto: two swapped entries still compile
  // and put each text in the wrong field.
  const char* const argumentos[bolk::kArgumentosPreto] = {
      nome,  telefone, periodo, cpfCnpj,       codigoReceita, referencia, vencimento,      principal, multa,
      juros, total,    textoPrograma, observacao, validade,   textoSegundaVia, domicilio, tipo};
  return bolk::imprimeBolk(bolk::Modelo::Preto, bolk::leArgumentosPreto(argumentos));
}

extern "C" int BolkVerde(const char* nome, const char* telefone, const char* periodo, const char* cnpj,
                         const char* codigoReceita, const char* receitaBruta, const char* percentual,
                         const char* principal, const char* multa, const char* juros, const char* total,
                         const char* textoPrograma, const char* observacao, const char* vencimento,
                         const char* textoSegundaVia, const char* domicilio) {
  // Same rule with leArgumentosVerde, whose order differs: vencimento comes fourteenth, and cnpj
  // lands in cpfCnpj.
  const char* const argumentos[bolk::kArgumentosVerde] = {
      nome,  telefone, periodo, cnpj,          codigoReceita, receitaBruta, percentual,      principal,
      multa, juros,    total,   textoPrograma, observacao,    vencimento,   textoSegundaVia, domicilio};
  return bolk::imprimeBolk(bolk::Modelo::Verde, bolk::leArgumentosVerde(argumentos));
}
