#pragma once
// Exports of the payment-slip library. Every argument is a zero-terminated
// CP1252 text owned by the caller; the library only reads it. Each call
// checks its arguments, prints one page with both copies of the slip on the
// default printer and answers 1 when it printed, 0 when it did not (after
// telling the user why in its own message box).

#ifdef __cplusplus
extern "C" {
#endif

#define BOLK32CB_EXPORT __attribute__((visibility("default")))

// The ordinary slip. tipo "1" or "2"; validade (DDMMYYYY) is required for
// tipo 1.
BOLK32CB_EXPORT int BolkPreto(const char* nome, const char* telefone, const char* periodo,
                              const char* cpfCnpj, const char* codigoReceita,
                              const char* referencia, const char* vencimento,
                              const char* principal, const char* multa, const char* juros,
                              const char* total, const char* textoPrograma,
                              const char* observacao, const char* validade,
                              const char* textoSegundaVia, const char* domicilio,
                              const char* tipo);

// The slip of the simplified regime ("BOLK - SIMPLES").
BOLK32CB_EXPORT int BolkVerde(const char* nome, const char* telefone, const char* periodo,
                              const char* cnpj, const char* codigoReceita,
                              const char* receitaBruta, const char* percentual,
                              const char* principal, const char* multa, const char* juros,
                              const char* total, const char* textoPrograma,
                              const char* observacao, const char* vencimento,
                              const char* textoSegundaVia, const char* domicilio);

#ifdef __cplusplus
}
#endif
