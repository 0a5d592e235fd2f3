// Checks of an employee link (record type 2) in their fixed order: identity,
// documents, contract, bond and dismissal here; the months, the leaves and
// contributions and the two query checks in their own files.
#include "gdlumo/data/analise/ExecucaoAnalise.h"
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "gdlumo/data/regras/RegrasDesligamento.h"
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

namespace {

constexpr auto E = Severidade::Erro;
constexpr auto W = Severidade::Aviso;
constexpr auto V = TipoRegistro::Vinculo;

bool ok(const std::string& resposta) { return resposta == "0000"; }

std::string tipoCgcCei(const std::string& t) {
  if (t == "1") return "1 (CGC)";
  if (t == "2") return "2 (CEI)";
  return t;
}

std::string parte(const std::string& s, size_t inicio, size_t tamanho) {
  return s.size() > inicio ? s.substr(inicio, tamanho) : std::string();
}

} // namespace

void ExecucaoAnalise::consisteCtps() {
  const std::string numero = v("NuCartTrabEmpregado");
  const std::string serie = v("SeCartTrabEmpregado");
  const std::string nacionalidade = v("CoNacionalidade");
  const std::string cpf = v("CoCpfEmpregado");
  const std::string vinculo = v("CoVinculo");
  const std::string desligamento = v("DaDesligamentoEmpregado");
  std::string a = ValidaNumeroCtps(numero);
  if (!ok(a)) { registra(E, V, a, "0212", numero); conta(); }
  a = ValidaSerieCtps(serie);
  if (!ok(a)) { registra(E, V, a, "3700", serie); conta(); }
  a = ValidaNumeroCtpsTamanho(campo::NumeroCtps{numero}, campo::Vinculo{vinculo});
  if (!ok(a)) { registra(E, V, a, "1630", numero); registra(E, V, a, "1638", vinculo); conta(); return; }
  a = ValidaCtpsNumeroSerie(campo::NumeroCtps{numero}, campo::SerieCtps{serie});
  if (!ok(a)) { registra(E, V, a, "1630", numero); registra(E, V, a, "3700", serie); conta(); return; }
  a = ValidaSerieCtpsFormato(campo::SerieCtps{serie}, campo::Nacionalidade{nacionalidade}, campo::NumeroCtps{numero});
  if (!ok(a)) {
    // Logged without counting.
    registra(E, V, a, "1630", numero); registra(E, V, a, "3700", serie); registra(E, V, a, "1627", nacionalidade);
    return;
  }
  a = ValidaCtpsCpf(campo::NumeroCtps{numero}, campo::Cpf{cpf}, campo::Vinculo{vinculo},
                    campo::DataDesligamento{desligamento});
  if (a == "3759") {
    registra(W, V, a, "1631", cpf);
  } else if (!ok(a)) {
    registra(E, V, a, "1630", numero); registra(E, V, a, "1631", cpf); conta();
  }
}

void ExecucaoAnalise::consisteTipoVinculo() {
  const std::string b = v("CoVinculo");
  const std::string pis = v("CoPisPasepEmpregado");
  const std::string tipo = e("InInscrEstabelecimento");
  const std::string nascimento = v("DaNascimentoEmpregado");
  std::string a = ValidaVinculo(b);
  if (!ok(a)) { registra(E, V, a, "1638", b); conta(); return; }
  a = ValidaVinculoPis(campo::Vinculo{b}, campo::Pis{pis});
  if (!ok(a)) { registra(E, V, a, "1638", b); registra(E, V, a, "1624", pis); conta(); }
  a = ValidaVinculoInscricao(campo::Vinculo{b}, campo::TipoInscricao{tipo});
  if (!ok(a)) { registra(E, V, a, "1638", b); registra(E, V, a, "1601", tipoCgcCei(tipo)); conta(); return; }
  a = ValidaIdadeAprendiz(campo::Vinculo{b}, campo::DataNascimento{nascimento},
                          campo::DataAdmissao{v("DaAdmissaoEmpregado")},
                          campo::IndicadorDeficiencia{v("InDeficienteFisico")});
  if (!ok(a) && a != "3510") { registra(E, V, a, "1638", b); registra(E, V, a, "1626", nascimento); conta(); }
  const std::string cnae = e("CoCnae2");
  a = ValidaVinculoCnae(campo::Vinculo{b}, campo::Cnae{cnae});
  if (!ok(a)) { registra(W, V, a, "1638", b); registra(W, V, a, "1618", cnae); }
  const std::string natureza = e("CoNaturezaJuridica");
  a = ValidaVinculoNatureza(campo::Vinculo{b}, campo::NaturezaJuridica{natureza});
  if (!ok(a)) { registra(W, V, a, "1638", b); registra(W, V, a, "1619", natureza); }
}

void ExecucaoAnalise::consisteDesligamento() {
  const std::string d = v("DaDesligamentoEmpregado");
  const std::string y = std::to_string(AnoBaseRegras);
  const std::string ref = anoRef();
  const std::string encerramento = RetiraBrancos(e("DaEncerramentoAtividade"));
  const std::string anoEncerramento = parte(encerramento, 4, 4);
  const std::string causa = v("CoCausaDesligamento");
  std::string a = ValidaDataDesligamento(campo::DataDesligamento{d}, campo::Ano{y});
  if (!ok(a)) { registra(E, V, a, "1640", d); conta(); return; }
  a = ValidaDataDesligamentoCausa(campo::DataDesligamento{d}, campo::CausaDesligamento{causa});
  if (!ok(a)) { registra(E, V, a, "1640", d); registra(E, V, a, "1639", causa); conta(); }
  if (ref != y && d == "0000") {
    registra(E, V, "0294", "1640", d); registra(E, V, "0294", "1658", ref); conta();
  } else if (!causa.empty() && causa != "00" && causa != "71" && causa != "78" && causa != "80" &&
             (anoEncerramento == y || anoEncerramento.empty())) {
    const std::string ferias = v("VaGlobalFerias"), multas = v("VaGlobalMultas"), banco = v("VaGlobalBcoHoras"),
                      dissidio = v("VaGlobalDissidio"), gratificacoes = v("VaGlobalGratificacoes");
    a = ValidaVerbasRescisorias(VerbasRescisorias{ferias, multas, banco, dissidio, gratificacoes});
    if (!ok(a)) {
      registra(W, V, a, "3658", ferias); registra(W, V, a, "3659", multas); registra(W, V, a, "3660", banco);
      registra(W, V, a, "3662", dissidio); registra(W, V, a, "3664", gratificacoes);
    }
  }
  const std::string admissao = v("DaAdmissaoEmpregado");
  a = ValidaDesligamentoAdmissao(campo::DataDesligamento{d}, campo::DataAdmissao{admissao}, campo::Ano{ref});
  if (!ok(a)) { registra(E, V, a, "1640", d); registra(E, V, a, "1632", admissao); conta(); }
  a = ValidaDesligamentoEncerramento(campo::DataDesligamento{d}, campo::DataEncerramento{encerramento},
                                     campo::Ano{ref});
  if (!ok(a)) { registra(E, V, a, "1640", d + ref); registra(E, V, a, "3619", encerramento); conta(); }
}

void ExecucaoAnalise::consisteVinculo() {
  pisContexto_ = v("CoPisPasepEmpregado");
  avisoSalarioDado_ = false;
  admissaoContexto_ = v("DaAdmissaoEmpregado");
  {
    const std::string ano = std::to_string(AnoBaseRegras);
    anoReferencia_ = AnoBaseRegras;
    if (e("InEncerramentoAtividade") == "1" && parte(e("DaEncerramentoAtividade"), 4, 4) != ano)
      anoReferencia_ = AnoBaseRegras + 1;
  }
  const std::string ref = anoRef();
  const std::string admissao = v("DaAdmissaoEmpregado");
  const std::string nascimento = v("DaNascimentoEmpregado");
  const std::string nacionalidade = v("CoNacionalidade");
  const std::string chegada = v("AnChegadaEmpregado");
  const std::string vinculo = v("CoVinculo");
  const std::string instrucao = v("CoInstrucao");
  std::string a;
  auto parar = [this] { return excedeuLimite(); };

  if (parar()) return;
  {  // 1
    const std::string pis = v("CoPisPasepEmpregado");
    const std::string tipo = e("InInscrEstabelecimento");
    a = ValidaPis(pis);
    if (!ok(a)) {
      registra(E, V, a, "1624", pis); conta();
    } else if (a = ValidaPisInscricao(campo::Pis{pis}, campo::TipoInscricao{tipo}); !ok(a)) {
      registra(E, V, a, "1624", pis); registra(E, V, a, "1601", tipoCgcCei(tipo)); conta();
    }
  }
  if (parar()) return;
  a = ValidaDataAdmissao(admissao);  // 2
  if (!ok(a)) {
    registra(E, V, a, "1632", admissao); conta();
  } else {
    a = ValidaAdmissaoAnoBase(campo::DataAdmissao{admissao}, campo::Ano{ref});
    if (!ok(a)) { registra(E, V, a, "1632", admissao); registra(E, V, a, "1658", ref); conta(); }
    const std::string encerramento = e("DaEncerramentoAtividade");
    a = ValidaAdmissaoEncerramento(campo::DataEncerramento{encerramento}, campo::DataAdmissao{admissao});
    if (!ok(a)) { registra(E, V, a, "1632", admissao); registra(E, V, a, "1669", encerramento); conta(); }
    a = ValidaIdadeAdmissao(campo::DataNascimento{nascimento}, campo::DataAdmissao{admissao});
    if (!ok(a)) {
      const Severidade s = a == "0171" ? W : E;
      registra(s, V, a, "1632", admissao); registra(s, V, a, "1626", nascimento);
      if (s == E) conta();
    }
    a = ValidaAdmissaoChegada(campo::AnoChegada{chegada}, campo::DataAdmissao{admissao},
                              campo::Nacionalidade{nacionalidade});
    if (!ok(a)) { registra(E, V, a, "1632", admissao); registra(E, V, a, "1628", chegada); conta(); }
  }
  if (parar()) return;
  consisteVinculoDuplicado();  // 3
  if (parar()) return;
  {  // 4
    std::string nome = v("NoEmpregado");
    a = ValidaNomeEmpregado(nome, campo::Pis{pisContexto_});
    if (!ok(a)) { registra(E, V, a, "1625", nome); conta(); }
  }
  if (parar()) return;
  a = ValidaDataNascimento(nascimento);  // 5
  if (!ok(a)) {
    registra(E, V, a, "1626", nascimento);  // not counted
  } else if (a = ValidaNascimentoAnoBase(campo::DataNascimento{nascimento}, campo::Ano{ref}); !ok(a)) {
    const Severidade s = a == "0176" ? W : E;
    registra(s, V, a, "1626", nascimento); registra(s, V, a, "1658", ref);
    if (s == E) conta();
  }
  const std::string indicadorDef = v("InDeficienteFisico");
  if (parar()) return;
  {  // 6
    const std::string tipoDef = v("CoDeficienteFisico");
    a = ValidaTipoDeficiencia(campo::TipoDeficiencia{tipoDef}, campo::IndicadorDeficiencia{indicadorDef}, variante());
    if (!ok(a)) { registra(E, V, a, "3620", indicadorDef); registra(E, V, a, "3623", tipoDef); conta(); }
  }
  if (parar()) return;
  a = ValidaIndicadorDeficiencia(indicadorDef);  // 7
  if (!ok(a)) { registra(E, V, a, "3620", indicadorDef); conta(); }
  if (parar()) return;
  {  // 8
    const std::string raca = v("CoTipoRaca");
    a = ValidaRaca(raca);
    if (a == "3518") {
      registra(W, V, a, "1667", raca);
    } else if (!ok(a)) {
      registra(E, V, a, "1667", raca); conta();
    } else if (RetiraBrancos(raca).empty()) {
      registra(W, V, "0480", "1667", raca);
    }
  }
  if (parar()) return;
  a = ValidaNacionalidade(nacionalidade);  // 9
  if (!ok(a)) { registra(E, V, a, "1627", nacionalidade); conta(); }
  if (parar()) return;
  {  // 10
    const std::string sexo = v("InSexo");
    a = ValidaSexo(sexo);
    if (!ok(a)) { registra(E, V, a, "3523", sexo); conta(); }
  }
  if (parar()) return;
  a = ValidaAnoChegada(chegada);  // 11
  if (!ok(a)) {
    registra(E, V, a, "1628", chegada); conta();
  } else {
    const std::string nac3 = nacionalidade.substr(0, 3);
    a = ValidaChegadaNacionalidade(campo::AnoChegada{chegada}, campo::Nacionalidade{nac3});
    if (!ok(a)) {
      registra(E, V, a, "1628", chegada); registra(E, V, a, "1627", nacionalidade); conta();
    } else {
      a = ValidaChegadaAnoBase(campo::AnoChegada{chegada}, campo::Ano{ref}, campo::Nacionalidade{nacionalidade});
      if (!ok(a)) { registra(E, V, a, "1628", chegada); registra(E, V, a, "1658", ref); conta(); }
      a = ValidaChegadaNascimento(campo::AnoChegada{chegada}, campo::DataNascimento{nascimento},
                                  campo::Nacionalidade{nacionalidade});
      if (!ok(a)) { registra(E, V, a, "1628", chegada); registra(E, V, a, "1626", nascimento); conta(); }
    }
  }
  if (parar()) return;
  a = ValidaInstrucao(instrucao);  // 12
  if (!ok(a)) { registra(E, V, a, "1629", instrucao); conta(); }
  if (parar()) return;
  consisteCtps();  // 13
  if (parar()) return;
  {  // 14
    const std::string cpf = v("CoCpfEmpregado");
    a = ValidaCpfEmpregado(cpf);
    if (!ok(a)) {
      registra(E, V, a, "1631", cpf);  // not counted
    } else if (a = ValidaCpfObrigatorio(campo::Cpf{cpf}, campo::Vinculo{vinculo},
                                        campo::DataDesligamento{v("DaDesligamentoEmpregado")},
                                        campo::IndicadorAlvara{v("InAlvaraEmpregado")});
               !ok(a)) {
      registra(E, V, a, "1631", cpf); conta();
    }
  }
  if (parar()) return;
  {  // 15
    const std::string tipo = v("CoTipoAdmissao");
    a = ValidaTipoAdmissao(tipo);
    if (!ok(a)) { registra(E, V, a, "1633", tipo); conta(); }
  }
  const std::string salario = v("VaSalContratualEmpregado");
  if (parar()) return;
  a = ValidaValorSalario(salario);  // 16
  if (!ok(a)) { registra(E, V, a, "1634", salario); conta(); }
  if (parar()) return;
  {  // 17
    const std::string tipo = v("CoTipoSalarioContratual");
    a = ValidaTipoSalario(tipo);
    if (!ok(a)) {
      registra(E, V, a, "1635", tipo); conta();
    } else if (a = ValidaSalarioContratual(campo::ValorCentavos{salario}, campo::TipoSalario{tipo},
                                           campo::Vinculo{vinculo});
               a == "0232") {
      registra(E, V, a, "1635", tipo); registra(E, V, a, "1634", salario); conta();
    } else if (!ok(a)) {
      registra(W, V, a, "1634", salario); registra(W, V, a, "1635", tipo);
    }
  }
  if (parar()) return;
  {  // 18
    const std::string horas = v("HoSemanaisEmpregado");
    a = ValidaHorasSemanais(horas);
    if (!ok(a)) { registra(E, V, a, "1636", horas); conta(); }
  }
  if (parar()) return;
  {  // 19
    const std::string cbo = v("CoCbo");
    a = ValidaCbo(cbo);
    if (a == "3645") {
      registra(W, V, a, "1637", cbo);
    } else if (!ok(a)) {
      registra(E, V, a, "1637", cbo); conta();
    } else if (a = ValidaCboInstrucao(campo::Instrucao{instrucao}, campo::Cbo{cbo}); !ok(a)) {
      registra(E, V, a, "1637", cbo); registra(E, V, a, "1629", instrucao); conta();
    }
  }
  if (parar()) return;
  consisteTipoVinculo();  // 20
  if (parar()) return;
  {  // 21
    const std::string alvara = v("InAlvaraEmpregado");
    a = ValidaIndicadorAlvara(alvara);
    if (!ok(a)) {
      registra(E, V, a, "3621", alvara); conta();
    } else if (a = ValidaMenorAprendizAlvara(campo::IndicadorAlvara{alvara}, campo::DataNascimento{nascimento},
                                             campo::Vinculo{vinculo}, campo::DataAdmissao{admissao});
               !ok(a)) {
      registra(E, V, a, "3621", alvara); registra(E, V, a, "1638", vinculo); registra(E, V, a, "1626", nascimento);
      conta();
    }
  }
  if (parar()) return;
  {  // 22
    causaDesligamento_ = v("CoCausaDesligamento").substr(0, 3);
    a = ValidaCausaDesligamento(causaDesligamento_);
    const std::string indicador = e("InEncerramentoAtividade");
    if (!ok(a)) {
      registra(E, V, a, "1639", causaDesligamento_); conta();
    } else if (a = ValidaCausaEncerramento(campo::IndicadorEncerramento{indicador}, campo::Ano{anoChave_},
                                           campo::CausaDesligamento{causaDesligamento_},
                                           campo::Ano{std::to_string(AnoBaseRegras)});
               !ok(a)) {
      registra(E, V, a, "1639", causaDesligamento_); registra(E, V, a, "3618", indicador); conta();
    }
  }
  if (parar()) return;
  consisteDesligamento();  // 23
  if (parar()) return;
  {  // 24
    const std::string aviso = v("VaAvisoPrevioEmpregado");
    a = ValidaAvisoPrevio(aviso);
    if (!ok(a)) {
      registra(E, V, a, "3511", aviso); conta();
    } else if (a = ValidaAvisoPrevioCausa(campo::ValorCentavos{aviso},
                                          campo::CausaDesligamento{v("CoCausaDesligamento")});
               !ok(a)) {
      registra(E, V, a, "1639", causaDesligamento_); registra(E, V, a, "3511", aviso); conta();
    }
  }
  valorAnterior_ = "0";
  for (int mes = 1; mes <= 12; ++mes) {  // 25-36
    if (parar()) return;
    consisteRemuneracaoMes(mes);
  }
  for (int passo = 0; passo < 4; ++passo) {  // 37-40
    if (parar()) return;
    consiste13Salario(passo);
  }
  if (parar()) return;
  consisteRemuneracaoInformada();  // 41
  if (parar()) return;
  consiste13Media();  // 42
  for (int k = 0; k < 3; ++k) {  // 43-45
    if (parar()) return;
    consisteMotivoAfastamento(k);
  }
  for (int k = 0; k < 3; ++k) {  // 46-51
    if (parar()) return;
    consisteDataAfastamento(k, true);
    if (parar()) return;
    consisteDataAfastamento(k, false);
  }
  if (parar()) return;
  consisteDiasAfastamento();  // 52
  if (parar()) return;
  consisteOrdemAfastamentos();  // 53
  if (parar()) return;
  {  // 54
    const std::string texto = RetiraBrancos(v("TxUsoEmpregado"));
    a = ValidaTextoUso(texto);
    if (!ok(a)) { registra(E, V, a, "1623", texto); conta(); }
  }
  if (parar()) return;
  consisteMunicipioTrabalho();  // 55
  for (int i = 0; i < 5; ++i) {  // 56-60
    if (parar()) return;
    consisteCnpjContribuicaoVinc(i);
  }
  for (int i = 0; i < 5; ++i) {  // 61-65
    if (parar()) return;
    consisteValorContribuicaoVinc(i);
  }
  for (int i = 0; i < 8; ++i) {  // 66-73
    if (parar()) return;
    consisteValorGlobal(i);
  }
  mesDesligamentoHoras_ = parte(v("DaDesligamentoEmpregado"), 2, 2);
  admissaoMesAnoHoras_ = parte(admissao, 2, 6);
  for (int mes = 1; mes <= 12; ++mes) {  // 74-85
    if (parar()) return;
    consisteHorasMes(mes);
  }
  if (parar()) return;
  {  // 86
    const std::string sind = v("InSindicalizadoVinculo");
    a = ValidaIndicadorSindicalizado(sind);
    if (!ok(a)) { registra(E, V, a, "3703", sind); conta(); }
  }
  if (parar()) return;
  consisteIdentidadePis();  // 87
}

} // namespace gdlumo
