/*
 * Narrows a CEP mismatch in stages: the municipality code's own rule, then the municipality's CEP
 * rule, then the state's, returning as soon as `estado` is settled. The rules share `mensagem`,
 * each overwriting the answer before it.
 */
#include "gdlumo/data/regras/CriticaMunicipio.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

void CriticaMunicipio(campo::Municipio codigo, std::string& nome, std::string& uf, campo::Cep cep,
                      std::string& mensagem, std::string& estado) {
  estado = "0";
  mensagem = ValidaMunicipio(codigo.valor());
  if (!regras::Aceito(mensagem)) {
    estado = "1";
    return;
  }
  auto& dm = regras::Tabelas();
  const std::string cod = Apara(codigo.valor());
  const std::string codigoUf = cod.substr(0, 2);
  regras::BuscaCodigo(dm.taMunicipio, cod);
  nome = dm.taMunicipio.value("NoMunicipio");
  const std::string cepMunicipal = dm.taMunicipio.value("CoCep");
  // With the state code not found, `uf` keeps the caller's value while `nome` is already replaced.
  if (regras::BuscaCodigo(dm.taUF, codigoUf)) uf = dm.taUF.value("SgUf");

  mensagem = ValidaCepMunicipio(cep, campo::Municipio{cod}, SemCepMunicipal::ConsultaExcecoes);
  if (regras::Aceito(mensagem)) return;
  // Kept because the state rule overwrites `mensagem`; estado "2" puts this answer back.
  const std::string doMunicipio = mensagem;
  mensagem = ValidaCepUf(cep, campo::CodigoUf{codigoUf});
  if (!regras::Aceito(mensagem)) {
    estado = "3";
    return;
  }
  if (!cepMunicipal.empty()) {
    estado = "2";
    mensagem = doMunicipio;
  } else {
    estado = "4";
  }
}

} // namespace gdlumo
