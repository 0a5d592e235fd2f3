/*
 * Turns rows of the three work tables into the texts that the consultation pages and grids show.
 * The Linhas functions run a query and copy each record into a map by field name; the Campos
 * functions take one such map and return a second one, from control name to display text. In
 * between, small helpers apply masks, blank out zero values and look up code names. Those lookups
 * go through the code tables of the data module, which they open on first use and reposition, so a
 * caller that relies on a table's current record must not expect it to stay put.
 */
#include "gdlumo/ui/consulta/ExibicaoConsulta.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Query.h"

namespace gdlumo {

namespace {

// Literals with accents are UTF-8 in this source while the row texts are CP1252, so such a literal
// has to pass through here before it is joined to a field or put in a page map.
std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// A missing field reads as empty instead of failing. The reference points into the row, or to the
// shared empty text, so it must not outlive the row.
const std::string& campo(const TLinhaConsulta& l, std::string_view nome) {
  static const std::string vazio;
  auto it = l.find(nome);
  return it == l.end() ? vazio : it->second;
}

// Neither blank nor made only of zeros.
bool preenchido(const std::string& valor) {
  // Used where a field of zeros means "not informed": "0000" and blanks both answer false, "0010"
  // answers true.
  const std::string s = Apara(valor);
  return !s.empty() && !EhTudoZero(s);
}

// Pieces of a code joined by separators: "1091-10/2" from ("1091102", {4, "-", 2, "/", 1}).
std::string mascara(const std::string& valor, std::initializer_list<std::pair<int, const char*>> partes) {
  std::string r;
  // Copia counts positions from 1. Each separator is added even when its piece comes out empty, so
  // callers that want nothing for an empty field must test for that first; text beyond the last
  // piece is dropped.
  int inicio = 1;
  for (const auto& [tamanho, separador] : partes) {
    r += Copia(valor, inicio, tamanho) + separador;
    inicio += tamanho;
  }
  return r;
}

// A masked box: its literals shown only over a stored text.
std::string mascaraCaixa(const std::string& valor, std::initializer_list<std::pair<int, const char*>> partes) {
  return Apara(valor).empty() ? "" : mascara(valor, partes);
}
// Eight digits, day first: "05031980" shows as "05/03/1980".
const std::initializer_list<std::pair<int, const char*>> kData = {{2, "/"}, {2, "/"}, {4, ""}};

std::string cei(const std::string& v) {
  // Expects the number in 14 positions and drops the first two after masking: "00123456789012"
  // becomes "0012-345-67.890-1/2" and then "12-345-67.890-1/2". The five separators are there
  // whatever the digits, so the text is long enough for substr(2).
  return mascara(v, {{2, ""}, {2, "-"}, {3, "-"}, {2, "."}, {3, "-"}, {1, "/"}, {1, ""}}).substr(2);
}

// Only the first four digits count: "3112" gives "31/12", and a field of zeros gives an empty box
// rather than "00/00".
std::string ddmm(const std::string& v) { return preenchido(v) ? Copia(v, 1, 2) + "/" + Copia(v, 3, 2) : ""; }

// The name of a code in its code table, or "" when the table has none.
std::string nomeCodigo(platform::table::Table* tabela, const std::string& codigo, const char* campoNome) {
  // A null table is how callers say that no code names are at hand; it gives the same answer as an
  // unknown code, so they need only one fallback.
  if (!tabela || codigo.empty()) return {};
  // The table is opened at the first lookup and left open for the next ones; findKey then moves
  // its current record, from which the name is read.
  if (!tabela->active()) tabela->open();
  if (!tabela->findKey({codigo})) return {};
  return Apara(tabela->value(campoNome));
}

std::string codigoENome(platform::table::Table* tabela, const std::string& codigo, const char* campoNome) {
  const std::string nome = nomeCodigo(tabela, codigo, campoNome);
  // Without a name the code stands alone, with no dangling separator.
  return nome.empty() ? codigo : codigo + " - " + nome;
}

// The fixed "1" is the CNPJ kind; blank or zero numbers are kept away from the formatter and show
// as empty.
std::string cnpj(const std::string& v) { return preenchido(v) ? FormataCnpjCei(Apara(v), "1") : ""; }

std::string sim(bool v) { return v ? "1" : "0"; }

} // namespace

std::string InscricaoGrade(const std::string& valor, const std::string& tipo) {
  // Without this test the masks below would show bare separators for an empty number. A CNPJ
  // "11222333000181" comes out as "11.222.333/0001-81".
  if (valor.empty()) return valor;
  if (tipo == "1") return mascara(valor, {{2, "."}, {3, "."}, {3, "/"}, {4, "-"}, {2, ""}});
  if (tipo == "2" || tipo == "3") return cei(valor);
  return valor;
}

std::string CeiVinculadoGrade(const std::string& valor) {
  const std::string s = Apara(valor);
  // Only a text of exactly fourteen zeros counts as a zero number here; it is the full width that
  // the mask in cei expects.
  if (s.empty() || s == "00000000000000") return {};
  return cei(s);
}

std::string TelefoneConsulta(const std::string& ddd, const std::string& numero) {
  std::string r;
  // The two parts are tested apart, so either can show alone. For "011" the first part is "(11)";
  // whatever follows the parenthesis, a space included, comes from FormataTelefone.
  if (preenchido(ddd)) r = "(" + RetiraZerosEsquerda(Apara(ddd)) + ")";
  if (preenchido(numero)) r = Apara(r) + FormataTelefone(Apara(numero));
  return r;
}

TCamposTela CamposResponsavel(const TLinhaConsulta& r) {
  // The plain auto return type drops the reference that campo gives, so each call yields a copy
  // that is independent of the row.
  auto c = [&r](std::string_view nome) { return campo(r, nome); };
  TCamposTela t;
  t["edEmail"] = c("TxEmailRespArquivo");
  const std::string tipo = c("InInscrResponsavel");
  // Only kinds "1", "3" and "4" go to the formatter; with another kind, or none, the number shows
  // as stored.
  t["edInscricao"] = (tipo == "1" || tipo == "3" || tipo == "4") ? FormataCnpjCeiCpf(c("CoCgcCeiResponsavel"), tipo)
                                                                 : c("CoCgcCeiResponsavel");
  t["edNomeRazaoSocialResponsavel"] = c("NoResponsavelArquivo");
  t["edTelefoneContato"] = TelefoneConsulta(c("NuFoneDDD"), c("NuFoneAssinante"));
  t["edLogradouroResponsavel"] = c("EdLogradouroRespArquivo");
  t["edComplementoResponsavel"] = c("TxComplementoRespArquivo");
  t["edBairro"] = c("NoBairroRespArquivo");
  t["edNomeMunicipio"] = c("NoMunicipioRespArquivo");
  t["edUF"] = c("SgUfRespArquivo");
  t["edNumeroResponsavel"] = RetiraZerosEsquerda(c("NuLogradouroRespArquivo"));
  t["mdCep"] = mascaraCaixa(c("CoCepRespArquivo"), {{5, "-"}, {3, ""}});
  t["mdCodigoMunicipio"] = mascaraCaixa(c("CoMunicipioRespArquivo"), {{2, "-"}, {5, ""}});
  const std::string retificacao = c("InRetificacao");
  // The flag is accepted in three spellings of true; any other text, or a missing field, leaves
  // the box unticked.
  t["ckRetificacao"] = sim(retificacao == "1" || retificacao == "T" || retificacao == "true");
  // mascaraCaixa blanks only an empty text and would show a zero date as "00/00/0000", hence the
  // separate test for zeros.
  t["mdDataRetificacao"] = c("DaRetificacao") == "00000000" ? "" : mascaraCaixa(c("DaRetificacao"), kData);
  t["edNomeResponsavel"] = c("NoResponsavelDeclaracao");
  t["edCoCrea"] = c("CoCrea") == "000000000000" ? "" : c("CoCrea");
  t["edCpfResponsavel"] = FormataCnpjCeiCpf(c("CoCpfResponsavel"), "4");
  t["mdDataNasc"] = mascaraCaixa(c("DaNascimentoRespArquivo"), kData);
  return t;
}

TCamposTela CamposEstabelecimento(const TLinhaConsulta& e, int anoBase, TdmGDLumo* codigos) {
  auto c = [&e](std::string_view nome) { return campo(e, nome); };
  TCamposTela t;
  // Anything but "0" counts as a declaration without employees, a missing field too. The same flag
  // drives the caption, the button and the total of links, so that they agree.
  const bool semEmpregados = c("InLumoNegEstabelecimento") != "0";
  t["paLumo"] = semEmpregados ? "LUMO sem Empregados" : "LUMO com Empregados";
  t["bbEmpregados"] = sim(!semEmpregados);
  // An unknown size keeps a single blank as its text, and the Simples suffix is appended to
  // whatever was chosen.
  const std::string porte = c("InPorte");
  std::string tipoEmpresa = porte == "1"   ? "Microempresa"
                            : porte == "2" ? "Pequeno Porte"
                            : porte == "3" ? "Outros"
                            : porte == "4" ? "Microempreend. Ind."
                                           : " ";
  if (c("InOptanteSimples") == "1") tipoEmpresa += " e Opta pelo Simples";
  t["paTipoEmpresa"] = tipoEmpresa;
  const std::string encerramento = c("DaEncerramentoAtividade");
  t["paEncerrou"] = c("InEncerramentoAtividade") == "1" ? "Encerrou as Atividades: " + FormataData(encerramento) : " ";
  const std::string seguinte = std::to_string(anoBase + 1);
  // Positions 5 to 8 of the closing date are its year. With anoBase 2023, "15022024" gives the
  // "Antecipação" caption with 2024; another year, or no date, gives the "Declaração" caption with
  // 2023.
  t["paInfo"] = Copia(encerramento, 5, 4) == seguinte ? u("Antecipação Ano-Base ") + seguinte
                                                      : u("Declaração Ano-Base ") + std::to_string(anoBase);
  t["paPAT"] = c("InParticipaPAT") == "1" ? "Participa do PAT" : u("Não Participa do PAT");
  // The control name is the field name with "ed" in front, so renaming either side breaks the
  // match without a compile error.
  for (const char* pat : {"NuVinculoPatMaior5", "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha",
                          "PoRefeicaoConvenio", "PoRefeicaoTransportadora", "PoCestaAlimento", "PoAlimentacaoConvenio"})
    t[std::string("ed") + pat] = c(pat);
  const std::string tipo = c("InInscrEstabelecimento");
  t["edInscricao"] = (tipo == "1" || tipo == "2" || tipo == "3") ? FormataCnpjCei(c("CoCgcCeiEstabelecimento"), tipo)
                                                                 : c("CoCgcCeiEstabelecimento");
  t["edPrefixo"] = c("NuPrefixoEstabelecimento");
  t["edUsoEmpresa"] = c("TxUsoEstabelecimento");
  t["edRazao"] = c("NoRazaoEstabelecimento");
  // The linked number is always formatted as kind "3", since the row's own kind describes the
  // establishment's inscription and not this one.
  t["edCGCVinculado"] = preenchido(c("CoCgcVinculado")) ? FormataCnpjCei(Apara(c("CoCgcVinculado")), "3") : "";
  t["edTotalVinculos"] = semEmpregados ? "" : RetiraZerosEsquerda(c("NuVinculosEstabelecimento"));
  t["edTelefone"] = TelefoneConsulta(c("NuDDD"), c("NuTelefone"));
  t["edLogradouro"] = c("EdEstabelecimento");
  t["edComplemento"] = c("TxComplemEstabelecimento");
  t["edBairro"] = c("NoBairroEstabelecimento");
  t["edNomeMunicipio"] = c("NoMunicEstabelecimento");
  t["edUF"] = c("SgUf");
  t["deEmail"] = c("TxEmailEstabelecimento");
  t["edNumero"] = preenchido(c("NuEnderecoEstabelecimento")) ? RetiraZerosEsquerda(c("NuEnderecoEstabelecimento")) : "";
  t["edCEP"] = mascara(c("CoCepEstabelecimento"), {{5, "-"}, {3, ""}});
  t["edCodMunicipio"] = mascara(c("CoMunicipio"), {{2, "-"}, {5, ""}});
  const std::string cnae = c("CoCnae2");
  // The key is searched without surrounding blanks, while the mask below works on the stored text.
  const std::string nomeCnae = nomeCodigo(codigos ? &codigos->taCNAE : nullptr, Apara(cnae), "NoCnae");
  // The mask is applied only when the name was found: "1091102" shows as "1091-10/2- " and the
  // name, but as plain "1091102" when codigos is null or the code is unknown.
  t["edCNAE"] = nomeCnae.empty() ? cnae : mascara(cnae, {{4, "-"}, {2, "/"}, {1, ""}}) + "- " + nomeCnae;
  const std::string natureza = c("CoNaturezaJuridica");
  const std::string nomeNatureza =
      nomeCodigo(codigos ? &codigos->taNatJu : nullptr, Apara(natureza), "NoNaturezaJuridica");
  // Same rule as for the CNAE: "2062" becomes "206-2- " and the name, or stays "2062" without one.
  t["edNatJuridica"] = nomeNatureza.empty() ? natureza : mascara(natureza, {{3, "-"}, {1, ""}}) + "- " + nomeNatureza;
  t["edDataBase"] = c("MeDataBase");
  t["edNumeroProp"] = RetiraZerosEsquerda(c("NuProprietEstabelecimento"));
  // Control and field names follow no common pattern here, so each pair is spelled out.
  const std::pair<const char*, const char*> cnpjs[] = {{"edCNPJSindicalE", "CoCNPJSindical"},
                                                       {"edCNPJAssociativaE", "CoCNPJAssociativa"},
                                                       {"edCNPJAssistencialE", "CoCNPJAssistencial"},
                                                       {"edCNPJConfederativaE", "CoCNPJConfederativa"},
                                                       {"edCNPJCentralizadaE", "CoCNPJCentralizada"}};
  for (const auto& [controle, nome] : cnpjs) t[controle] = cnpj(c(nome));
  const std::pair<const char*, const char*> valores[] = {{"edValorPrimAssociativaE", "VaGlobalAssociativa"},
                                                         {"edValorAssistencialE", "VaGlobalAssistencial"},
                                                         {"edValorConfederativaE", "VaGlobalConfederativa"},
                                                         {"edValorSindicalE", "VaGlobalSindical"}};
  for (const auto& [controle, nome] : valores) {
    std::string v = FormataValorCampo(c(nome));
    // An amount that comes back empty is replaced by nine zeros, so the box shows a formatted zero
    // instead of staying empty.
    if (v.empty()) v = "000000000";
    t[controle] = Apara(FormataValorTotal(v));
  }
  // Only the "Sim" choices are given; "0" stands for the other choice of the pair.
  t["rbCentralizadaSim"] = sim(c("InCentralizada") == "1");
  t["rbSindicalizadoSim"] = sim(c("InSindicalizada") == "1");
  return t;
}

TCamposTela CamposVinculo(const TLinhaConsulta& v, TdmGDLumo* codigos) {
  auto c = [&v](std::string_view nome) { return campo(v, nome); };
  // Takes a pointer to member so that the null test on codigos sits in one place: without the data
  // module each lookup below gets a null table and falls back to the plain code.
  auto tabela = [codigos](platform::table::Table TdmGDLumo::*membro) -> platform::table::Table* {
    return codigos ? &(codigos->*membro) : nullptr;
  };
  TCamposTela t;
  t["edPISPASEP"] = FormataPis(c("CoPisPasepEmpregado"));
  t["edNomeEmpregado"] = c("NoEmpregado");
  t["edDataNascimento"] = FormataData(c("DaNascimentoEmpregado"));
  t["edDataAdmissao"] = FormataData(c("DaAdmissaoEmpregado"));
  t["ednacionalidade"] = codigoENome(tabela(&TdmGDLumo::taNacionalidade), c("CoNacionalidade"), "NoNacionalidade");
  t["edGrauInstrucao"] = codigoENome(tabela(&TdmGDLumo::taInstrucao), c("CoInstrucao"), "NoInstrucao");
  t["edTipoRaca"] = codigoENome(tabela(&TdmGDLumo::taRaca), c("CoTipoRaca"), "NoRaca");
  t["edTipoAdmissao"] = codigoENome(tabela(&TdmGDLumo::taAdmissao), c("CoTipoAdmissao"), "NoTipoAdmissao");
  t["edTipoSalario"] =
      codigoENome(tabela(&TdmGDLumo::taSalario), c("CoTipoSalarioContratual"), "NoTipoSalarioContratual");
  t["edVinculo"] = codigoENome(tabela(&TdmGDLumo::taTpVinc), c("CoVinculo"), "NoVinculo");
  t["edAnoChegada"] = preenchido(c("AnChegadaEmpregado")) ? c("AnChegadaEmpregado") : "";
  const std::string sexo = c("InSexo");
  t["edSexo"] = sexo == "1" ? "M" : sexo == "2" ? "F" : " ";
  std::string deficiente = c("CoDeficienteFisico");
  // Code "0" gets its wording here, so it reads properly even without the table; a name found in
  // the table is appended after it in any case.
  if (deficiente == "0") deficiente += u(" -  Não é deficiente");
  const std::string nomeDeficiencia =
      nomeCodigo(tabela(&TdmGDLumo::taDeficiente), c("CoDeficienteFisico"), "NoTipoDeficiencia");
  if (!nomeDeficiencia.empty()) deficiente += " - " + nomeDeficiencia;
  t["edDeficienteFisico"] = deficiente;
  const std::string cpf = c("CoCpfEmpregado");
  // "12345678909" shows as "123.456.789-09"; a zero or blank number leaves the box empty.
  t["edCPF"] = preenchido(cpf) ? mascara(cpf, {{3, "."}, {3, "."}, {3, "-"}, {2, ""}}) : "";
  t["edCarteiraTrab"] = c("NuCartTrabEmpregado");
  t["edCTPSSerie"] = c("SeCartTrabEmpregado");
  t["edHoras"] = c("HoSemanaisEmpregado");
  // Amounts stored with nine digits. A blank one is formatted as nine zeros, so the box shows a
  // zero amount; oito does the same for the amounts of eight digits.
  auto nove = [&c](const char* nome) {
    const std::string s = c(nome);
    return Apara(FormataValorNoveDigitos(Apara(s).empty() ? "000000000" : s));
  };
  auto oito = [&c](const char* nome) {
    const std::string s = c(nome);
    return Apara(FormataValorOitoDigitos(Apara(s).empty() ? "00000000" : s));
  };
  // These are pieces of field and control names rather than texts to show, so "Marco" has to stay
  // without its cedilla.
  static const char* const meses[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  t["edSalarioContratual"] = nove("VaSalContratualEmpregado");
  for (const char* mes : meses) {
    // For "Janeiro" this reads VaJaneiroEmpregado into edJaneiro, and the lines below read
    // HoTrabalhadasJaneiro into edHorasJaneiro, where "000" hours show as empty.
    t[std::string("ed") + mes] = nove((std::string("Va") + mes + "Empregado").c_str());
    const std::string horas = c(std::string("HoTrabalhadas") + mes);
    t[std::string("edHoras") + mes] = horas == "000" ? "" : horas;
  }
  t["edValorAdiantamento"] = nove("Va13AdiantamentoEmpregado");
  t["edValorFinal"] = nove("Va13ParcelaFinalEmpregado");
  t["edAvisoPrevio"] = nove("VaAvisoPrevioEmpregado");
  const std::string cbo = c("CoCbo");
  const std::string nomeCbo = nomeCodigo(tabela(&TdmGDLumo::taCBO), cbo, "NoCbo");
  // "411010" with a known name shows as "4110-10 - " and the name; without one the code stays
  // unmasked.
  t["edCBO"] = nomeCbo.empty() ? cbo : mascara(cbo, {{4, "-"}, {2, ""}}) + " - " + nomeCbo;
  const std::string alvara = c("InAlvaraEmpregado");
  t["edAlvara"] = alvara == "1" || alvara == "X" ? "Sim" : u("Não");
  const std::string causa = c("CoCausaDesligamento");
  // "00" means no dismissal and shows as blanks. Unlike in codigoENome, the separator stays even
  // when the table has no name for the code.
  t["edDesligamento"] = causa == "00" ? "   "
                                      : causa + " - " +
                                            nomeCodigo(tabela(&TdmGDLumo::taDesl), causa, "NoCausaDesligamento");
  t["edDataDesligamento"] = ddmm(c("DaDesligamentoEmpregado"));
  for (const auto& [controle, nome] : {std::pair{"edAdiantamento", "Me13AdiantamentoEmpregado"},
                                       std::pair{"edFinal", "Me13ParcelaFinalEmpregado"}}) {
    const std::string mes = c(nome);
    // Month "00" is not filled in, so it never reaches ObtemNomeMes.
    t[controle] = preenchido(mes) ? mes + " - " + ObtemNomeMes(mes) : "";
  }
  // The three arrays run in parallel, one position per leave. The control names are irregular,
  // down to the capital in "EdTxTerAfas", and the page map tells upper from lower case, so they
  // are listed instead of built.
  const char* const codigosAfast[] = {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
  const char* const caixasCodigo[] = {"dePrimCod", "deSegCod", "deTerCod"};
  const char* const caixasNome[] = {"edTxPrimAfast", "edTxSegAfas", "EdTxTerAfas"};
  for (int i = 0; i < 3; ++i) {
    const std::string codigo = c(codigosAfast[i]);
    // One test clears both the code box and the name box, so a name is not shown without its code.
    const bool vazio = codigo == "00" || Apara(codigo).empty();
    t[caixasCodigo[i]] = vazio ? "" : codigo;
    t[caixasNome[i]] = vazio ? "" : nomeCodigo(tabela(&TdmGDLumo::TaAfastamento), codigo, "NoAfastamento");
  }
  // The lower-case "p" in the first name is carried into the control name, which must be spelled
  // the same way on the page.
  for (const char* data : {"DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas",
                           "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"})
    t[std::string("ed") + data] = ddmm(c(data));
  t["deAfastQtDias"] = c("QtDiasAfas") == "000" ? "" : c("QtDiasAfas");
  const std::string local = c("CoMunicipioTrabalho");
  // "3550308" shows as "35-50308"; zeros and blanks are tested first because mascara would still
  // add the hyphen.
  t["edLocalTrabalho"] = local == "0000000" || Apara(local).empty() ? "" : mascara(local, {{2, "-"}, {5, ""}});
  const std::pair<const char*, const char*> cnpjs[] = {{"edCNPJSindical", "CoCNPJSindical"},
                                                       {"edCNPJPrimAssociativa", "CoCNPJPrimAssociativa"},
                                                       {"edCNPJSegAssociativa", "CoCNPJSegAssociativa"},
                                                       {"edCNPJAssistencial", "CoCNPJAssistencial"},
                                                       {"edCNPJConfederativa", "CoCNPJConfederativa"}};
  for (const auto& [controle, nome] : cnpjs) t[controle] = cnpj(c(nome));
  for (const char* nome : {"VaGlobalPrimAssociativa", "VaGlobalSegAssociativa", "VaGlobalAssistencial",
                           "VaGlobalConfederativa", "VaGlobalSindical", "VaGlobalFerias", "VaGlobalMultas",
                           "VaGlobalBcoHoras", "VaGlobalDissidio", "VaGlobalGratificacoes"})
    t[std::string("ed") + nome] = oito(nome);
  // A count of "00" shows as an empty box, while the amounts above show their zeros.
  for (const auto& [controle, nome] : {std::pair{"edCompetenciaHoras", "QtCompBcoHoras"},
                                       std::pair{"edCompetenciaDissidio", "QtCompDissidio"},
                                       std::pair{"edCompetenciaGratificacoes", "QtCompGratificacoes"}})
    t[controle] = c(nome) == "00" ? "" : c(nome);
  t["rbSindicalizadoSim"] = sim(c("InSindicalizadoVinculo") == "1");
  return t;
}

namespace {

std::vector<TLinhaConsulta> linhas(platform::table::Query& q) {
  // The SQL and its parameters must be complete before this call, because the query is opened
  // here.
  q.open();
  std::vector<TLinhaConsulta> r;
  for (q.first(); !q.eof(); q.next()) {
    TLinhaConsulta l;
    // valueAt goes by position, in the same order as fieldNames. The values are copied into the
    // map, so the rows stay usable after the query is gone.
    for (int i = 0; i < static_cast<int>(q.fieldNames().size()); ++i)
      l.emplace(q.fieldNames()[static_cast<size_t>(i)], q.valueAt(i));
    r.push_back(std::move(l));
  }
  return r;
}

} // namespace

std::vector<TLinhaConsulta> LinhasEstabelecimentos(const platform::table::Database& banco) {
  // Asking first makes a missing table an empty result, so the select never runs against a table
  // that is not there.
  if (!banco.tableExists("Te8emp")) return {};
  platform::table::Query q(banco);
  q.setSql({"select * from Te8emp order by AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"});
  return linhas(q);
}

std::vector<TLinhaConsulta> LinhasResponsavel(const platform::table::Database& banco) {
  if (!banco.tableExists("Te8resp")) return {};
  platform::table::Query q(banco);
  q.setSql({"select * from te8Resp"});
  return linhas(q);
}

std::vector<TLinhaConsulta> LinhasVinculos(const platform::table::Database& banco, const TLinhaConsulta& estabelecimento,
                                           bool porNome) {
  if (!banco.tableExists("Te8vinc")) return {};
  auto c = [&estabelecimento](std::string_view nome) { return campo(estabelecimento, nome); };
  platform::table::Query q(banco);
  q.setSql({"select * from te8Vinc", "where AnBase = :AnBase", "and CoCgcCeiEstabelecimento = :CoCgcCeiEstabelecimento"});
  // The prefix decides both the clause and the parameter: a blank one is searched with "is null",
  // which has no parameter to set, so the setParam below depends on the same flag.
  const bool comPrefixo = !Apara(c("NuPrefixoEstabelecimento")).empty();
  // "is null" also finds a prefix stored as an empty text.
  q.addSql(comPrefixo ? "and NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento" : "and NuPrefixoEstabelecimento is null");
  // Has to be added last, since the order clause must follow all the conditions.
  q.addSql(porNome ? "Order by NoEmpregado" : "Order by CoPisPasepEmpregado");
  // The key values come from the establishment's row as stored, untrimmed, and are bound as
  // parameters rather than joined into the SQL, so quotes in them do no harm.
  q.setParam("AnBase", c("AnBase"));
  q.setParam("CoCgcCeiEstabelecimento", c("CoCgcCeiEstabelecimento"));
  if (comPrefixo) q.setParam("NuPrefixoEstabelecimento", c("NuPrefixoEstabelecimento"));
  return linhas(q);
}

} // namespace gdlumo
