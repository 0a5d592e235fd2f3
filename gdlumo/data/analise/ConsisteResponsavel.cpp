// Checks of the responsible person's record (record type 0). All of them run:
// the run's limit is not tested between them.
#include "gdlumo/data/analise/ExecucaoAnalise.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasDeclaracao.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

namespace {

constexpr auto E = Severidade::Erro;
constexpr auto W = Severidade::Aviso;
constexpr auto R = TipoRegistro::Responsavel;

bool ok(const std::string& resposta) { return resposta == "0000"; }

bool umDe(const std::string& a, std::initializer_list<const char*> lista) {
  for (const char* x : lista)
    if (a == x) return true;
  return false;
}

std::string tipoResponsavel(const std::string& t) {
  if (t == "1") return "1 (CNPJ)";
  if (t == "3") return "3 (CEI)";
  if (t == "4") return "4 (CPF)";
  return t;
}

} // namespace

std::string ExecucaoAnalise::codigoUf(std::string_view sigla) {
  if (!uf_->findKey({std::string(sigla)})) return "";
  return uf_->value("CoUf");
}

void ExecucaoAnalise::consisteInscricaoResponsavel() {
  const std::string tipo = r("InInscrResponsavel");
  const std::string t = tipo.substr(0, 1);
  const std::string n = r("CoCgcCeiResponsavel");
  std::string a, b = "0000";
  if (t == "4") {
    a = ValidaInscricao(n, 11);
    if (!umDe(a, {"0000", "0056"})) b = ValidaCnpjCei(n);
  } else {
    a = ValidaCnpjCei(n);
    if (!umDe(a, {"0000", "0050", "0051", "0052"})) b = ValidaInscricao(n, 11);
  }
  if (umDe(b, {"0050", "0051", "0052", "0056"})) {
    b = "0000";
  } else if (!umDe(a, {"0000", "0050", "0051", "0052", "0056"})) {
    registra(E, R, a, "1599", n);
    conta();
  }
  if (!ok(b)) return;
  std::string c = ValidaTipoInscricaoResponsavel(t);
  if (!ok(c)) {
    registra(E, R, c, "1601", tipoResponsavel(t));
    conta();
    return;
  }
  std::string d = ValidaCnpjCeiPorTipo(campo::Inscricao{n}, campo::TipoInscricao{t});
  if (!ok(d)) {
    conta();
    registra(E, R, d, "1601", tipoResponsavel(t));
    registra(E, R, d, "1599", n);
  }
}

void ExecucaoAnalise::consisteUfMunicipioCep(TipoRegistro tipo, const std::string& uf, const std::string& municipio,
                                             const std::string& cep) {
  std::string a = ValidaUfMunicipio(campo::Municipio{municipio}, campo::SiglaUf{uf});
  if (!ok(a)) {
    registra(E, tipo, a, "1610", municipio);
    registra(E, tipo, a, "1612", uf);
    conta();
  }
  const std::string coUf = codigoUf(uf);
  a = ValidaCepUf(campo::Cep{cep}, campo::CodigoUf{coUf});
  if (!ok(a)) {
    registra(E, tipo, a, "1609", cep);
    registra(E, tipo, a, "1612", uf);
    conta();
  }
}

void ExecucaoAnalise::consisteResponsavel() {
  limpaContexto();
  resp_->first();
  std::string a;

  consisteInscricaoResponsavel();  // 1

  {  // 2
    std::string nome = RetiraBrancos(r("NoResponsavelArquivo"));
    a = ValidaRazaoSocial(nome, campo::Inscricao{""});
    if (!ok(a)) { registra(E, R, a, "1604", nome); conta(); }
  }
  {  // 3
    std::string rua = RetiraBrancos(r("EdLogradouroRespArquivo"));
    a = ValidaLogradouro(rua);
    if (!ok(a)) { registra(E, R, a, "1605", rua); conta(); }
  }
  const std::string numero = r("NuLogradouroRespArquivo");
  a = ValidaNumeroLogradouro(numero);  // 4
  if (!ok(a)) { registra(E, R, a, "1606", numero); conta(); }
  {  // 5
    std::string compl_ = RetiraBrancos(r("TxComplementoRespArquivo"));
    a = ValidaComplemento(compl_);
    if (!ok(a)) {
      registra(E, R, a, "1607", compl_); conta();
    } else if (a = ValidaComplementoSemNumero(campo::NumeroLogradouro{numero}, campo::Complemento{compl_}); !ok(a)) {
      registra(E, R, a, "1606", numero); registra(E, R, a, "1607", compl_); conta();
    }
  }
  {  // 6
    std::string bairro = RetiraBrancos(r("NoBairroRespArquivo"));
    a = ValidaBairro(bairro);
    if (!ok(a)) { registra(E, R, a, "1608", bairro); conta(); }
  }
  const std::string cep = r("CoCepRespArquivo");
  a = ValidaCep(cep);  // 7
  if (!ok(a)) { registra(E, R, a, "1609", cep); conta(); }
  const std::string municipio = r("CoMunicipioRespArquivo");
  a = ValidaMunicipio(municipio);  // 8
  if (!ok(a)) {
    registra(E, R, a, "1610", municipio); conta();
  } else if (a = ValidaCepMunicipio(campo::Cep{cep}, campo::Municipio{municipio}, SemCepMunicipal::Aceita); !ok(a)) {
    registra(E, R, a, "1609", cep); registra(E, R, a, "1610", municipio); conta();
  }
  {  // 9
    std::string nome = RetiraBrancos(r("NoMunicipioRespArquivo"));
    a = ValidaNomeMunicipio(nome);
    if (!ok(a)) { registra(E, R, a, "3667", nome); conta(); }
  }
  const std::string uf = RetiraBrancos(r("SgUfRespArquivo"));
  a = ValidaUf(uf);  // 10
  if (!ok(a)) {
    registra(E, R, a, "1612", uf); conta();
  } else {
    consisteUfMunicipioCep(R, uf, RetiraBrancos(municipio), cep);
  }
  const std::string ddd = RetiraBrancos(r("NuFoneDDD"));
  a = ValidaDdd(ddd);  // 11
  if (!ok(a)) {
    registra(E, R, a, "1613", ddd); conta();
  } else if (a = ValidaDddUf(campo::Ddd{ddd}, campo::CodigoUf{codigoUf(uf)}); !ok(a)) {
    registra(W, R, a, "1612", uf); registra(W, R, a, "1613", ddd);
  }
  const std::string fone = RetiraBrancos(r("NuFoneAssinante"));
  a = ValidaTelefone(fone);  // 12
  if (!ok(a)) {
    registra(E, R, a, "1614", fone); conta();
  } else if (a = ValidaTelefoneCompleto(campo::Ddd{ddd}, campo::Telefone{fone}); !ok(a)) {
    registra(E, R, a, "1613", ddd); registra(E, R, a, "1614", fone); conta();
  }
  const bool retificacao = resp_->fieldByName("InRetificacao").asBoolean();
  {  // 13
    const std::string data = r("DaRetificacao");
    a = ValidaDataRetificacao(retificacao, data);
    if (!a.empty() && !ok(a)) {
      registra(E, R, a, "1615", data);
      registra(E, R, a, "1660", retificacao ? "Assinalado para retifica\xE7\xE3o" : "N\xE3o assinalado");
      conta();
    }
  }
  {  // 14
    const std::string data = r("DaGeracao");
    a = ValidaDataGeracao(data);
    if (!ok(a)) { registra(E, R, a, "1616", data); conta(); }
  }
  {  // 15
    std::string email = r("TxEMailRespArquivo");
    a = ValidaEmail(email);
    if (!ok(a)) { registra(E, R, a, "1617", email); conta(); }
  }
  {  // 16
    const std::string crea = r("CoCrea");
    const char* indicador = retificacao ? "1" : "2";
    a = ValidaCreaObrigatorio(crea, retificacao ? TipoDeclaracao::Retificadora : TipoDeclaracao::Original);
    if (!ok(a)) {
      registra(E, R, a, "3736", crea); registra(E, R, a, "1660", indicador); conta();
    } else if (a = ValidaCrea(crea); !ok(a)) {
      registra(E, R, a, "3736", crea); conta();
    }
  }
  const std::string cpf = r("CoCpfResponsavel");
  a = ValidaCpfResponsavel(cpf);  // 17
  if (!ok(a)) { registra(E, R, a, "3737", cpf); conta(); }
  a = ValidaCpfResponsavelInscricao(campo::Inscricao{r("CoCgcCeiResponsavel")}, campo::Cpf{cpf},
                                    campo::TipoInscricao{r("InInscrResponsavel")});  // 18
  if (!ok(a)) { registra(E, R, a, "3737", cpf); conta(); }
  {  // 19
    std::string nome = r("NoResponsavelDeclaracao");
    a = ValidaNomeResponsavel(nome);
    if (!ok(a)) { registra(E, R, a, "3738", nome); conta(); }
  }
  {  // 20
    const std::string data = r("DaNascimentoRespArquivo");
    a = ValidaDataNascimento(data);
    if (ok(a)) a = ValidaNascimentoResponsavel(data);
    if (!ok(a)) { registra(E, R, a, "3760", data); conta(); }
  }
}

} // namespace gdlumo
