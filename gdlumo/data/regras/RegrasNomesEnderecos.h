#pragma once
// Rules of the free-text fields: company names, the employee's and the
// responsible person's names, address lines and e-mail. Free text holds the
// characters from the blank to '~' without quotes and no run of four equal
// characters. The rules taking a std::string& write the trimmed text back
// into the caller's variable.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

// NoRazaoEstabelecimento or NoResponsavelArquivo; the CNPJ (possibly empty)
// binds fixed registrations to the beginning their company name must have.
std::string ValidaRazaoSocial(std::string& razaoSocial, campo::Inscricao cnpj);
// NoEmpregado, against the register of wrongly issued PIS numbers.
std::string ValidaNomeEmpregado(std::string& nome, campo::Pis pis);
std::string ValidaNomeResponsavel(std::string& nome);  // NoResponsavelDeclaracao
std::string ValidaLogradouro(std::string& logradouro);
std::string ValidaNumeroLogradouro(std::string_view numero);  // six digits
std::string ValidaComplemento(std::string& complemento);
std::string ValidaBairro(std::string& bairro);
// An address needs a house number or a complement.
std::string ValidaComplementoSemNumero(campo::NumeroLogradouro numero, campo::Complemento complemento);
std::string ValidaEmail(std::string& email);  // optional

} // namespace gdlumo
