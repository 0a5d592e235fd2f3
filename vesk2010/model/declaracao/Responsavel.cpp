/*
 * Extends the taxpayer's clearing, error-list and pending-issue steps to phone, fax and e-mail.
 */
#include "vesk2010/model/declaracao/Responsavel.h"

namespace vesk {

void TResponsavel::Limpa() {
  TContribuinte::Limpa();
  Fone.Limpa();
  Fax.Limpa();
  Email.Limpa();
}

void TResponsavel::DefineErros(TErros* erros) {
  TContribuinte::DefineErros(erros);
  Fone.DefineErros(erros);
  Fax.DefineErros(erros);
  Email.DefineErros(erros);
}

void TResponsavel::ValidaPendencias(TErros& erros) {
  const std::string cpf = ObtemNiFormatado();
  // Each flag is set just before the check that depends on it: number, name and phone are
  // mandatory, while fax and e-mail may stay blank.
  DefinePermiteVazio(false);
  ValidaNiPendencia(erros, cpf, 12, cpf);
  ValidaNomePendencia(erros, cpf, 13, cpf);
  Fone.DDD.DefinePermiteVazio(false);
  Fone.Numero.DefinePermiteVazio(false);
  Fone.ValidaDDDPendencia(erros, cpf, 14, cpf);
  Fone.ValidaNumeroPendencia(erros, cpf, 15, cpf);
  Fax.DDD.DefinePermiteVazio(true);
  Fax.Numero.DefinePermiteVazio(true);
  Fax.ValidaNumeroPendencia(erros, cpf, 17, cpf);
  Email.DefinePermiteVazio(true);
  Email.ValidaPendencia(erros, cpf, 18, cpf);
}

} // namespace vesk
