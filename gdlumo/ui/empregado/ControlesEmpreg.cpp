/*
 * Describes a seven-page data entry form as three static lists: pages, groups on those pages, and
 * controls inside those groups. No widget is made here; the entries only carry names, positions,
 * texts, masks and table fields. The lists are tied together by plain values: a group holds the
 * index of its page, and a control holds the name of its group. Nothing here checks these links,
 * so a renamed group has to be changed in its controls as well. The control list is put together
 * by monta on the first call of ControlesEmpreg, and ControleEmpregDe searches it.
 */
#include "gdlumo/ui/empregado/ControlesEmpreg.h"

#include <memory>
#include <string>

namespace gdlumo {

namespace {

using T = TipoControleEmpreg;

// Spelled without accents, because these strings become parts of control and field names: March
// gives edMarco, VaMarcoEmpregado and HoTrabalhadasMarco. The captions come from kRotulosMeses,
// and both arrays are read with the same index, month minus 1, so their order must stay the same.
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
const char* const kRotulosMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                     "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

const char* const kMascaraCnpj = "99.999.999/9999-99;0;";

// Strings that live as long as the program (names built for the months).
const char* guarda(std::string texto) {
  // The vector holds pointers to strings, not strings, because it grows: moving a short string
  // such as lbValor0 can move its characters too, and the c_str pointers handed out earlier would
  // dangle. This way each string stays where it was allocated, and nothing changes it afterwards.
  static std::vector<std::unique_ptr<std::string>> textos;
  textos.push_back(std::make_unique<std::string>(std::move(texto)));
  // The first call comes from inside monta, while the list in ControlesEmpreg is still being
  // built. The vector above is therefore completed before that list and destroyed after it at the
  // end of the program.
  return textos.back()->c_str();
}

// Builds the control list page by page: a literal list for pages 1 to 3 and the opening text of
// page 4, then loops over small tables where rows repeat one pattern. linha and coluna are places
// inside the group named in grupo, not on the page. The order of the entries is not always the
// order on screen: txVinculo follows dgAlvara, yet stands above it, because dgAlvara is on row 1.
std::vector<ControleEmpreg> monta() {
  // Designated initializers must follow the order in which ControleEmpreg declares its members,
  // and a member left out keeps its default, so an entry without tipo gets the default kind.
  // tamanho leaves out the punctuation of the mask: 999.999.999-99 of deCPF has 3 + 3 + 3 + 2 =
  // 11. The two are written separately, so a change to one calls for a look at the other.
  // deDataDeslig takes four digits, day and month; deAnoDeslig beside it has no campo, so its year
  // is not tied to a field here.
  std::vector<ControleEmpreg> c = {
      // Page 1: personal data.
      {.nome = "dePisPasep", .grupo = "gbIdentificacao", .campo = "CoPisPasepEmpregado", .tamanho = 11,
       .mascara = "999.99999.99.9;0;", .ajuda = 63, .rotulo = "Código PIS/PASEP",
       .dica = "Informe o código PIS/PASEP do empregado."},
      {.nome = "deNomeEmpregado", .grupo = "gbIdentificacao", .coluna = 1, .campo = "NoEmpregado", .tamanho = 52,
       .ajuda = 64, .rotulo = "Nome do empregado / servidor", .dica = "Informe o Nome do Empregado.",
       .maiusculas = true},
      {.nome = "deNascimento", .grupo = "gbIdentificacao", .coluna = 2, .campo = "DaNascimentoEmpregado",
       .tamanho = 8, .mascara = "99/99/9999;0;", .ajuda = 65, .rotulo = "Data de Nascimento (dd/mm/aaaa)",
       .dica = "Informe a Data de Nascimento do Empregado no formato dia/mês/ano."},
      {.nome = "deRaca", .grupo = "gbRaca", .campo = "CoTipoRaca", .tamanho = 1, .ajuda = 66,
       .dica = "Informe a Raça/Cor do Empregado ou selecione-o clicando no botão ao lado"},
      {.nome = "sbRaca", .tipo = T::Botao, .grupo = "gbRaca", .coluna = 1},
      {.nome = "edTxRaca", .tipo = T::Descricao, .grupo = "gbRaca", .coluna = 2},
      {.nome = "dgDeficiencia", .tipo = T::Escolha, .grupo = "gbPortador", .campo = "InDeficienteFisico",
       .ajuda = 176, .dica = "Informe se o empregado é portador de deficiência.", .itens = "Sim |Não"},
      {.nome = "deDeficiente", .grupo = "gbTipoDeficiencia", .campo = "CoDeficienteFisico", .tamanho = 1,
       .ajuda = 194, .dica = "Informe o Tipo de Deficiência do Empregado ou selecione-o clicando no botão ao lado"},
      {.nome = "sbDeficiente", .tipo = T::Botao, .grupo = "gbTipoDeficiencia", .coluna = 1},
      {.nome = "edTxDeficiente", .tipo = T::Descricao, .grupo = "gbTipoDeficiencia", .coluna = 2, .ajuda = 194},
      {.nome = "cbSexo", .tipo = T::Lista, .grupo = "gbSexo", .ajuda = 68, .dica = "Informe o sexo do Empregado"},
      {.nome = "deNacionalidade", .grupo = "gbNacionalidade", .campo = "CoNacionalidade", .tamanho = 2,
       .mascara = "99;0;", .ajuda = 69,
       .dica = "Informe o código da Nacionalidade do Empregado ou selecione-o clicando no botão ao lado"},
      {.nome = "sbNacionalidade", .tipo = T::Botao, .grupo = "gbNacionalidade", .coluna = 1},
      {.nome = "edTxNacionalidade", .tipo = T::Descricao, .grupo = "gbNacionalidade", .coluna = 2},
      {.nome = "deAnoChegada", .grupo = "gbNacionalidade", .coluna = 3, .campo = "AnChegadaEmpregado", .tamanho = 4,
       .mascara = "9999;0;", .ajuda = 70, .rotulo = "Ano de chegada",
       .dica = "Informe o Ano de Chegada ao país, para empregado estrangeiro ou naturalizado."},
      {.nome = "deInstrucao", .grupo = "gbInstrucao", .campo = "CoInstrucao", .tamanho = 2, .ajuda = 71,
       .dica = "Informe o Grau de Instrução do Empregado ou selecione-o clicando no botão ao lado"},
      {.nome = "sbInstrucao", .tipo = T::Botao, .grupo = "gbInstrucao", .coluna = 1},
      {.nome = "edTxInstrucao", .tipo = T::Descricao, .grupo = "gbInstrucao", .coluna = 2},
      {.nome = "deCarteiraTrab", .grupo = "gbCarteira", .campo = "NuCartTrabEmpregado", .tamanho = 8,
       .mascara = "99999999;0;", .ajuda = 72, .rotulo = "Número",
       .dica = "Informe o Número da Carteira de Trabalho do Empregado", .maiusculas = true},
      {.nome = "deCarteiraTrabSerie", .grupo = "gbCarteira", .coluna = 1, .campo = "SeCartTrabEmpregado",
       .tamanho = 5, .ajuda = 72, .rotulo = "Série", .dica = "Informe a Série da Carteira de Trabalho do Empregado",
       .maiusculas = true},
      {.nome = "deCPF", .grupo = "gbCpf", .campo = "CoCpfEmpregado", .tamanho = 11, .mascara = "999.999.999-99;0;",
       .ajuda = 73, .dica = "Informe o CPF do Empregado."},
      {.nome = "deUsoEmpregado", .grupo = "gbUsoEmpresa", .campo = "TxUsoEmpregado", .tamanho = 12, .ajuda = 74,
       .dica = "Informação de uso exclusivo da empresa.", .maiusculas = true},

      // Page 2: admission.
      {.nome = "txAdmissao", .tipo = T::Rotulo, .grupo = "gbAdmissao", .colunas = 4,
       .rotulo = "Informe a data de admissão do empregado/servidor na empresa/entidade ou a data da "
                 "transferência/movimentação  para o novo local de trabalho. "},
      {.nome = "deAdmissao", .grupo = "gbAdmissao", .linha = 1, .campo = "DaAdmissaoEmpregado", .tamanho = 8,
       .mascara = "99/99/9999;0;", .ajuda = 75, .rotulo = "Data (dd/mm/aaaa)",
       .dica = "Informe a Data de Admissão/Transferência do Empregado no formato dia/mês/ano."},
      {.nome = "deTipoAdmissao", .grupo = "gbAdmissao", .linha = 1, .coluna = 1, .campo = "CoTipoAdmissao",
       .tamanho = 1, .mascara = "9;0;", .ajuda = 76, .rotulo = "Cód.",
       .dica = "Informe o tipo de Admissão/Transferência do Empregado ou selecione-o clicando no botão ao lado"},
      {.nome = "sbAdmissao", .tipo = T::Botao, .grupo = "gbAdmissao", .linha = 1, .coluna = 2},
      {.nome = "edTxAdmissao", .tipo = T::Descricao, .grupo = "gbAdmissao", .linha = 1, .coluna = 3,
       .rotulo = "Tipo de Admissão"},
      {.nome = "txSalario", .tipo = T::Rotulo, .grupo = "gbSalario", .colunas = 5,
       .rotulo = "Informe o valor  do último mês trabalhado no ano-base e deve corresponder ao tipo de salário. "
                 "Informar em REAIS (com centavos)."},
      {.nome = "edSalario", .tipo = T::Valor, .grupo = "gbSalario", .linha = 1, .campo = "VaSalContratualEmpregado",
       .tamanho = 10, .ajuda = 124,
       .rotulo = "Valor (R$)",
       .dica = "Informe o valor do Salário Contratual do Empregado, em reais (com centavos)."},
      {.nome = "deHoras", .grupo = "gbSalario", .linha = 1, .coluna = 1, .campo = "HoSemanaisEmpregado",
       .tamanho = 2, .mascara = "99;0;", .ajuda = 78, .rotulo = "Horas",
       .dica = "Informe o número de horas normais de trabalho por semana."},
      {.nome = "deTipoSalContratual", .grupo = "gbSalario", .linha = 1, .coluna = 2,
       .campo = "CoTipoSalarioContratual", .tamanho = 1, .mascara = "9;0;", .ajuda = 79, .rotulo = "Cód.",
       .dica = "Informe o Tipo de Salário de acordo com o contrato de trabalho ou selecione-o clicando no botão ao "
               "lado"},
      {.nome = "sbSalarioContratual", .tipo = T::Botao, .grupo = "gbSalario", .linha = 1, .coluna = 3},
      {.nome = "edTxSalContratual", .tipo = T::Descricao, .grupo = "gbSalario", .linha = 1, .coluna = 4,
       .rotulo = "Tipo de Salário Contratual"},
      {.nome = "deCBO", .grupo = "gbCbo", .campo = "CoCbo", .tamanho = 6, .mascara = "a999-99;0;", .ajuda = 80,
       .dica = "Informe o código de ocupação ou selecione-o clicando no botão ao lado"},
      {.nome = "tabInnerAd", .tipo = T::Sentinela, .grupo = "gbCbo"},
      {.nome = "sbCBO", .tipo = T::Botao, .grupo = "gbCbo", .coluna = 1},
      {.nome = "edTxCBO", .tipo = T::DescricaoLonga, .grupo = "gbCbo", .coluna = 2, .tabela = "tb8cbo.DB",
       .titulo = "NoCbo"},

      // Page 3: the bond, the dismissal, the place of work.
      {.nome = "deVinculo", .grupo = "gbVinculo", .linha = 1, .campo = "CoVinculo", .tamanho = 2, .ajuda = 81,
       .dica = "Informe o tipo de vínculo empregatício ou relação de emprego ou selecione-o clicando no botão ao "
               "lado"},
      {.nome = "sbVinculo", .tipo = T::Botao, .grupo = "gbVinculo", .linha = 1, .coluna = 1},
      {.nome = "edTxVinculo", .tipo = T::DescricaoLonga, .grupo = "gbVinculo", .linha = 1, .coluna = 2,
       .tabela = "tb8vinc.DB", .titulo = "NoVinculo"},
      {.nome = "dgAlvara", .tipo = T::Escolha, .grupo = "gbVinculo", .linha = 1, .coluna = 3,
       .campo = "InAlvaraEmpregado", .ajuda = 82, .rotulo = "Alvará",
       .dica = "Informe se existe alvará autorizando o trabalho do menor de 16 anos de idade"},
      {.nome = "txVinculo", .tipo = T::Rotulo, .grupo = "gbVinculo", .colunas = 4,
       .rotulo = "Informe o tipo de vínculo empregatício ou relação de emprego. No caso do empregado/servidor "
                 "possuir dois vínculos com o mesmo empregador, as informações devem ser prestadas separadamente."},
      {.nome = "deCodDeslig", .grupo = "gbDesligamento", .linha = 1, .campo = "CoCausaDesligamento", .tamanho = 2,
       .ajuda = 90, .rotulo = "Código",
       .dica = "Informe a causa do desligamento de emprego ou selecione-o clicando no botão ao lado."},
      {.nome = "sbDesligamento", .tipo = T::Botao, .grupo = "gbDesligamento", .linha = 1, .coluna = 1},
      {.nome = "edTxDesligamento", .tipo = T::DescricaoLonga, .grupo = "gbDesligamento", .linha = 1, .coluna = 2,
       .colunas = 3, .rotulo = "Descrição", .tabela = "tb8DESL.DB", .titulo = "NoCausaDesligamento"},
      {.nome = "deDataDeslig", .grupo = "gbDesligamento", .linha = 2, .campo = "DaDesligamentoEmpregado",
       .tamanho = 4, .mascara = "99/99/;0;", .ajuda = 89, .rotulo = "Dia/Mês/Ano",
       .dica = "Informe o dia e mês do desligamento."},
      {.nome = "edAvisoPrevio", .tipo = T::Valor, .grupo = "gbDesligamento", .linha = 2, .coluna = 3,
       .campo = "VaAvisoPrevioEmpregado", .tamanho = 10,
       .ajuda = 94, .rotulo = "Aviso Prévio Indenizado (R$)",
       .dica = "Informe o valor do aviso prévio recebido pelo empregado, em reais (com centavos)."},
      {.nome = "deAnoDeslig", .grupo = "gbDesligamento", .linha = 2, .coluna = 1, .colunas = 2, .tamanho = 4,
       .ajuda = 89},
      {.nome = "txDesligamento", .tipo = T::Rotulo, .grupo = "gbDesligamento", .colunas = 5,
       .rotulo = "Desligamento, extinção de emprego, transferência  e redistribuição só devem ser informados se "
                 "ocorreram durante o ano-base."},
      {.nome = "deMunicipioTrabalho", .grupo = "gbLocalTrabalho", .campo = "CoMunicipioTrabalho", .tamanho = 8,
       .mascara = "99-99999;0;", .ajuda = 166, .rotulo = "Código",
       .dica = "Informe o código do município onde o empregado esteja trabalhando ou prestando serviço ou "
               "selecione-o clicando no botão ao lado"},
      {.nome = "bbCodMunicipio", .tipo = T::Botao, .grupo = "gbLocalTrabalho", .coluna = 1,
       .dica = "Selecione o Código do Município."},
      {.nome = "deNomeMunicipioTrabalho", .tipo = T::Descricao, .grupo = "gbLocalTrabalho", .coluna = 2,
       .campo = "NoMunicipioTrabalho", .rotulo = "Nome"},
      {.nome = "tabInnerVinc", .tipo = T::Sentinela, .grupo = "gbLocalTrabalho"},
      {.nome = "deSiglaUFTrabalho", .tipo = T::Descricao, .grupo = "gbLocalTrabalho", .coluna = 3,
       .campo = "SgUfTrabalho", .tamanho = 2, .rotulo = "UF"},

      // Page 4: leaves.
      {.nome = "txAfastamento", .tipo = T::Rotulo, .grupo = "gbAfastamento", .colunas = 6,
       .rotulo = "Selecione o motivo do afastamento do empregado/servidor.No caso do empregado/servidor afastado "
                 "por mais de um motivo no ano-base, informar o motivo correspondente a cada afastamento. "}};

  // The three leaves, a row each.
  struct Afastamento {
    // Caption of the row's label. The label's own name is made from codigo instead, as in
    // lbdePrimCod.
    const char* ordem;
    const char* codigo;
    const char* botao;
    // Spelling matters: the third row has EdTxTerAfas, with a capital E, and ControleEmpregDe
    // compares letter by letter, so edTxTerAfas finds nothing.
    const char* descricao;
    const char* inicio;
    const char* fim;
    // This and the next two are names of table fields, not of controls. They go into campo
    // unchanged, with irregular capitals such as those of DaInicioprimeiroAfas.
    const char* campoCodigo;
    const char* campoInicio;
    const char* campoFim;
    // Hints are carried per row because the texts are not identical: the second leave's code hint
    // begins with a space and the first leave's start hint ends with one, while the others use the
    // shared constants.
    const char* dicaCodigo;
    const char* dicaInicio;
  };
  const char* const dicaCodigo = "Informe o código de Afastamento ou selecione-o clicando no botão ao lado";
  const char* const dicaInicio = "Informe a Data Inicio do Afastamento no formato dia/mês.";
  // The rows are filled by position and each member is a const char*, so two swapped strings still
  // compile; a code field put in the place of a date field would show only at run time.
  const Afastamento afastamentos[] = {
      {"Primeiro Afastamento", "dePrimCod", "sbPrimAfastamento", "edTxPrimAfast", "dePrimInicio", "dePrimFinal",
       "CoMotivoPrimAfas", "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", dicaCodigo,
       "Informe a Data Inicio do Afastamento no formato dia/mês. "},
      {"Segundo Afastamento", "deSegCod", "sbSegAfastamento", "edTxSegAfas", "deSegInicio", "deSegFinal",
       "CoMotivoSeguAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas",
       " Informe o código de Afastamento ou selecione-o clicando no botão ao lado", dicaInicio},
      {"Terceiro Afastamento", "deTerCod", "sbTerAfastamento", "EdTxTerAfas", "deTerInicio", "deTerFinal",
       "CoMotivoTercAfas", "DaInicioTerceiroAfas", "DaFinalTerceiroAfas", dicaCodigo, dicaInicio},
  };
  int linha = 1;
  // Each leave adds six controls on one row: its label, then code, button, description, start date
  // and end date in columns 1 to 5. Row 0 belongs to the text txAfastamento, so the three leaves
  // take rows 1, 2 and 3.
  for (const Afastamento& a : afastamentos) {
    c.push_back({.nome = guarda(std::string("lb") + a.codigo), .tipo = T::Rotulo, .grupo = "gbAfastamento",
                 .linha = linha, .rotulo = a.ordem});
    c.push_back({.nome = a.codigo, .grupo = "gbAfastamento", .linha = linha, .coluna = 1, .campo = a.campoCodigo,
                 .tamanho = 2, .ajuda = 85, .rotulo = "Cód.", .dica = a.dicaCodigo});
    c.push_back({.nome = a.botao, .tipo = T::Botao, .grupo = "gbAfastamento", .linha = linha, .coluna = 2});
    c.push_back({.nome = a.descricao, .tipo = T::Descricao, .grupo = "gbAfastamento", .linha = linha, .coluna = 3});
    c.push_back({.nome = a.inicio, .grupo = "gbAfastamento", .linha = linha, .coluna = 4, .campo = a.campoInicio,
                 .tamanho = 4, .mascara = "99/99;0;", .ajuda = 86, .rotulo = "Data Inicio (dd/mm)",
                 .dica = a.dicaInicio});
    c.push_back({.nome = a.fim, .grupo = "gbAfastamento", .linha = linha, .coluna = 5, .campo = a.campoFim,
                 .tamanho = 4, .mascara = "99/99;0;", .ajuda = 86, .rotulo = "Data Final (dd/mm)",
                 .dica = "Informe a Data Final de Afastamento no formato dia/mês."});
    ++linha;
  }
  // linha has reached 4 after the three leaves, so the total stands in column 5 right under the
  // end dates. A further leave in the table would move it down by itself.
  c.push_back({.nome = "deAfastQtDias", .grupo = "gbAfastamento", .linha = linha, .coluna = 5, .campo = "QtDiasAfas",
               .tamanho = 3, .ajuda = 87, .rotulo = "Total de Dias",
               .dica = "Informe a Quantidade de Dias Afastados no Ano-Base"});

  // Page 5: the union contributions, a row each.
  c.push_back({.nome = "lbCnpjSindical", .tipo = T::Rotulo, .grupo = "gbSindicais", .coluna = 1,
               .rotulo = "CNPJ da entidade sindical beneficiária"});
  // The two headings stand above columns 1 and 2. Column 0 holds the titles of the contributions
  // and has no heading.
  c.push_back({.nome = "lbValorSindical", .tipo = T::Rotulo, .grupo = "gbSindicais", .coluna = 2,
               .rotulo = "Valor Total Recolhido (R$)"});
  struct Contribuicao {
    // Null for the second associative contribution, which continues the row above it: the loop
    // then adds no label, but still adds both boxes.
    const char* titulo;
    const char* cnpj;
    const char* campoCnpj;
    // Also gives the label its name: deValorSindical becomes lbdeValorSindical. One row spells it
    // devalorPrimeiroAssociativa, with a small v, and a search by name has to use that spelling.
    const char* valor;
    const char* campoValor;
    const char* dicaCnpj;
    const char* dicaValor;
  };
  const Contribuicao contribuicoes[] = {
      {"Contribuição (Tributo) Sindical", "deCNPJSindical", "CoCNPJSindical", "deValorSindical", "VaGlobalSindical",
       "Informe o CNPJ da entidade sindical de empregados beneficiada com a contribuição sindical.",
       "Informe o valor total repassado a título de contribuição sindical deste trabalhador."},
      {"Contribuição Associativa", "deCNPJPrimeiroAssociativa", "CoCNPJPrimAssociativa",
       "devalorPrimeiroAssociativa", "VaGlobalPrimAssociativa",
       "Informe o CNPJ da entidade sindical de empregados beneficiada com a contribuição associativa.",
       "Informe o valor total repassado a título de contribuição associativa deste trabalhador."},
      {nullptr, "deCNPJSegundoAssociativa", "CoCNPJSegAssociativa", "deValorSegundoAssociativa",
       "VaGlobalSegAssociativa", "Informe o CNPJ da entidade sindical de empregados beneficiada com a contribuição associativa.",
       "Informe o valor total repassado a título de contribuição associativa deste trabalhador."},
      {"Contribuição Assistencial", "deCNPJAssistencial", "CoCNPJAssistencial", "deValorAssistencial",
       "VaGlobalAssistencial", "Informe o CNPJ da entidade sindical de empregados beneficiada com a contribuição assistencial.",
       "Informe o valor total repassado a título de contribuição assistencial deste trabalhador."},
      {"Contribuição Confederativa", "deCNPJConfederativa", "CoCNPJConfederativa", "deValorConfederativa",
       "VaGlobalConfederativa", "Informe o CNPJ da entidade sindical de empregados beneficiada com a contribuição confederativa.",
       "Informe o valor total repassado a título de contribuição confederativa deste trabalhador."},
  };
  linha = 1;
  for (const Contribuicao& k : contribuicoes) {
    if (k.titulo)
      c.push_back({.nome = guarda(std::string("lb") + k.valor), .tipo = T::Rotulo, .grupo = "gbSindicais",
                   .linha = linha, .rotulo = k.titulo});
    c.push_back({.nome = k.cnpj, .grupo = "gbSindicais", .linha = linha, .coluna = 1, .campo = k.campoCnpj,
                 .tamanho = 14, .mascara = kMascaraCnpj, .ajuda = 167, .dica = k.dicaCnpj});
    c.push_back({.nome = k.valor, .tipo = T::Valor, .grupo = "gbSindicais", .linha = linha, .coluna = 2,
                 .campo = k.campoValor, .tamanho = 10, .ajuda = 167, .dica = k.dicaValor});
    ++linha;
    // True only once, after the first contribution: that one was placed on row 1 and linha is now
    // 2. The question about union membership takes row 2 and linha becomes 3, so the other four
    // contributions land on rows 3 to 6 and never meet the test.
    if (linha == 2) {
      c.push_back({.nome = "dbrSindicalizado", .tipo = T::Escolha, .grupo = "gbSindicais", .linha = linha,
                   .coluna = 1, .campo = "InSindicalizadoVinculo", .ajuda = 199,
                   .rotulo = "Empregado é filiado a sindicato?",
                   .dica = "Informar se o empregado é filiado a sindicato."});
      ++linha;
    }
  }

  // Page 6: the months, January to June on the left, July to December on
  // the right; then the 13th salary.
  c.push_back({.nome = "lbRemuneracoes", .tipo = T::Rotulo, .grupo = "gbRemuneracoes",
               .rotulo = "Remunerações Mensais - "});
  c.push_back({.nome = "txRemuneracoes", .tipo = T::Rotulo, .grupo = "gbRemuneracoes", .coluna = 1, .colunas = 5,
               .rotulo = "Informar para cada empregado/servidor, exclusivamente, as remunerações referentes ao "
                         "ano-base, devidas em cada mês."});
  c.push_back({.nome = "lbHorasExtras", .tipo = T::Rotulo, .grupo = "gbRemuneracoes", .linha = 1,
               .rotulo = "Hora Extras - "});
  c.push_back({.nome = "txHorasExtras", .tipo = T::Rotulo, .grupo = "gbRemuneracoes", .linha = 1, .coluna = 1,
               .colunas = 5, .rotulo = "Informar o total de horas extras trabalhadas se houver."});
  // The group is a grid of two halves, each with three columns for month, value and overtime
  // hours. 3 * metade + 1 and + 2 put the headings over columns 1 and 2 on the left, 4 and 5 on
  // the right; the month names in columns 0 and 3 get none.
  for (int metade = 0; metade < 2; ++metade) {
    c.push_back({.nome = guarda("lbValor" + std::to_string(metade)), .tipo = T::Rotulo, .grupo = "gbRemuneracoes",
                 .linha = 2, .coluna = 3 * metade + 1, .rotulo = "Valor (R$)"});
    c.push_back({.nome = guarda("lbHoraExtra" + std::to_string(metade)), .tipo = T::Rotulo,
                 .grupo = "gbRemuneracoes", .linha = 2, .coluna = 3 * metade + 2, .rotulo = "Hora Extra"});
  }
  for (int m = 1; m <= 12; ++m) {
    // The months start on row 3, under the headings, and the remainder takes July back up there:
    // June gives 3 + 5 % 6 = 8, July 3 + 6 % 6 = 3, December 3 + 11 % 6 = 8.
    const int l = 3 + (m - 1) % 6;
    // The whole-number division has to come first: June gives 5 / 6 * 3 = 0 and July 6 / 6 * 3 =
    // 3. Multiplying first would give 5 * 3 / 6 = 2 for June, a column in the middle of the left
    // half.
    const int coluna = (m - 1) / 6 * 3;
    c.push_back({.nome = guarda(std::string("lb") + kMeses[m - 1]), .tipo = T::Rotulo, .grupo = "gbRemuneracoes",
                 .linha = l, .coluna = coluna, .rotulo = kRotulosMeses[m - 1]});
    // For March this makes edMarco with the field VaMarcoEmpregado. The joined names go through
    // guarda because a temporary string would be gone at the end of the statement, while the entry
    // stays in the list.
    c.push_back({.nome = guarda(std::string("ed") + kMeses[m - 1]), .tipo = T::Valor, .grupo = "gbRemuneracoes",
                 .linha = l, .coluna = coluna + 1,
                 .campo = guarda(std::string("Va") + kMeses[m - 1] + "Empregado"), .tamanho = 10, .ajuda = 91,
                 .dica = m == 6 ? "Informe a remuneração no mês, em reais , em reais (com centavos)."
                                : "Informe a remuneração no mês, em reais (com centavos)."});
    // The month has to be part of the name: deHoras alone is the box for weekly hours on page 2,
    // with another field. March gives deHorasMarco and HoTrabalhadasMarco.
    c.push_back({.nome = guarda(std::string("deHoras") + kMeses[m - 1]), .grupo = "gbRemuneracoes", .linha = l,
                 .coluna = coluna + 2, .campo = guarda(std::string("HoTrabalhadas") + kMeses[m - 1]), .tamanho = 3,
                 .ajuda = 178, .dica = "Informe o total de horas extras efetivamente trabalhadas no mês."});
  }
  // Two groups with the same four parts: month, button, description and value. GruposEmpreg places
  // both inside gb13Salario, and each counts its columns afresh. The hint of deMesParcelaFinal
  // offers 99 besides a month, so code that reads or checks that box has to reckon with it.
  const std::vector<ControleEmpreg> decimoTerceiro = {
      {.nome = "deMesAdiantamento", .grupo = "gbAdiantamento", .campo = "Me13AdiantamentoEmpregado", .tamanho = 2,
       .ajuda = 95, .rotulo = "Mês",
       .dica = "Informe o mês do pagamento do adiantamento do 13 salário ou selecione-o clicando no botão ao lado"},
      {.nome = "sbMesAdiantamento", .tipo = T::Botao, .grupo = "gbAdiantamento", .coluna = 1},
      {.nome = "edTxAdiantamento", .tipo = T::Descricao, .grupo = "gbAdiantamento", .coluna = 2},
      {.nome = "edAdiantamento", .tipo = T::Valor, .grupo = "gbAdiantamento", .coluna = 3,
       .campo = "Va13AdiantamentoEmpregado", .tamanho = 10,
       .ajuda = 95, .rotulo = "Valor (R$)",
       .dica = "Informe o valor da parcela do 13º salário, em reais ( com centavos)."},
      {.nome = "deMesParcelaFinal", .grupo = "gbParcelaFinal", .campo = "Me13ParcelaFinalEmpregado", .tamanho = 2,
       .ajuda = 96, .rotulo = "Mês",
       .dica = "Informe o mês do pagamento da parcela final ou única (99) do 13 salário ou selecione-o clicando no "
               "botão ao lado"},
      {.nome = "sbMesParcelaFinal", .tipo = T::Botao, .grupo = "gbParcelaFinal", .coluna = 1},
      {.nome = "edTxParcelaFinal", .tipo = T::Descricao, .grupo = "gbParcelaFinal", .coluna = 2},
      {.nome = "edParcelaFinal", .tipo = T::Valor, .grupo = "gbParcelaFinal", .coluna = 3,
       .campo = "Va13ParcelaFinalEmpregado", .tamanho = 10,
       .ajuda = 96, .rotulo = "Valor (R$)",
       .dica = "Informe o valor da parcela do 13º salário, em reais (com centavos)."},
  };
  c.insert(c.end(), decimoTerceiro.begin(), decimoTerceiro.end());

  // Page 7: values paid at the rescission.
  c.push_back({.nome = "lbValorTotal", .tipo = T::Rotulo, .grupo = "gbVerbas", .coluna = 1,
               .rotulo = "VALOR TOTAL ( R$)"});
  c.push_back({.nome = "lbQtdeMeses", .tipo = T::Rotulo, .grupo = "gbVerbas", .coluna = 2,
               .rotulo = "QTDE DE MESES"});
  struct Verba {
    const char* titulo;
    const char* valor;
    const char* campoValor;
    const char* dica;
    // Null, together with campoMeses, for the amounts that have no count of months: the
    // indemnified holidays and the FGTS fines. The loop tests meses alone, so the two must be set
    // or left null together.
    const char* meses;
    const char* campoMeses;
  };
  const Verba verbas[] = {
      {"Férias Indenizadas", "deValorGlobalFerias", "VaGlobalFerias",
       "Informe o valor total das férias pagas na rescisão, incluindo o adicional constitucional.", nullptr, nullptr},
      {"Multas Rescisórias do FGTS", "deValorGlobalMultas", "VaGlobalMultas",
       "Informe a multa de 40% sobre o saldo do fgts depositado pela empresa.", nullptr, nullptr},
      {"Banco de Horas", "deValorGlobalBcoHoras", "VaGlobalBcoHoras",
       "Informe o valor total das horas-extras pagas na rescisão contratual.", "deCompetenciaHoras",
       "QtCompBcoHoras"},
      {"Reajuste Coletivo", "deValorGlobalDissidio", "VaGlobalDissidio",
       "Informe o valor total do acréscimo salarial pago na rescisão contratual, em reais com centavos.",
       "deCompetenciaDissidio", "QtCompDissidio"},
      {"Gratificações", "deValorGlobalGratificacoes", "VaGlobalGratificacoes",
       "Informe o valor total das gratificações pagas na rescisão contratual.", "deCompetenciaGratificacoes",
       "QtCompGratificacoes"},
  };
  linha = 1;
  for (const Verba& v : verbas) {
    c.push_back({.nome = guarda(std::string("lb") + v.valor), .tipo = T::Rotulo, .grupo = "gbVerbas",
                 .linha = linha, .rotulo = v.titulo});
    c.push_back({.nome = v.valor, .tipo = T::Valor, .grupo = "gbVerbas", .linha = linha, .coluna = 1,
                 .campo = v.campoValor, .tamanho = 10, .ajuda = 168, .dica = v.dica});
    // Without a count the third cell of the row stays empty, but linha still advances, so each
    // count is level with its amount: Banco de Horas has both on row 3.
    if (v.meses)
      c.push_back({.nome = v.meses, .grupo = "gbVerbas", .linha = linha, .coluna = 2, .campo = v.campoMeses,
                   .tamanho = 2, .ajuda = 168, .dica = "Informe a quantidade de meses que ocorreu o fato gerador."});
    ++linha;
  }
  return c;
}

} // namespace

// A page's place in this list is its number in GruposEmpreg, counted from 0: gbVerbas has 6 and so
// belongs to tVerbas, the seventh. A page put in or taken out before the end shifts those numbers,
// and the groups of the pages behind it need new ones.
const std::vector<PaginaEmpreg>& PaginasEmpreg() {
  static const std::vector<PaginaEmpreg> paginas = {
      {"tDadosPessoais", "Dados Pessoais do Empregado/Servidor"},
      {"tAdmissao", "Informações Admissão"},
      {"tVinculo", "Vínculo Empregatício"},
      {"tAfastamento", "Afastamento"},
      {"tSindicais", "Informações Sindicais"},
      {"tRemuneracoes", "Remunerações Mensais"},
      {"tVerbas", "Verbas Pagas na Rescisão"},
  };
  return paginas;
}

const std::vector<GrupoEmpreg>& GruposEmpreg() {
  // Filled by position: name, page index, title, row, column and, where needed, the number of
  // columns covered and the enclosing group. On page 0 the rows are three columns wide: gbSexo
  // takes column 0 and gbNacionalidade columns 1 and 2. gbAdiantamento and gbParcelaFinal are
  // placed inside gb13Salario, so their row 0 does not collide with gbRemuneracoes, which has row
  // 0 of the page itself. Their width of 1 is spelled out because the enclosing group comes after
  // it.
  static const std::vector<GrupoEmpreg> grupos = {
      {"gbIdentificacao", 0, "Identificação do empregado / servidor", 0, 0, 3},
      {"gbRaca", 0, "Raça/Cor", 1, 0},
      {"gbPortador", 0, "Portador de Deficiência", 1, 1},
      {"gbTipoDeficiencia", 0, "Tipo de Deficiência", 1, 2},
      {"gbSexo", 0, "Sexo", 2, 0},
      {"gbNacionalidade", 0, "Nacionalidade", 2, 1, 2},
      // The row's whole width: the longest level is a whole sentence.
      {"gbInstrucao", 0, "Grau de instrução ", 3, 0, 3},
      {"gbCarteira", 0, "Carteira de Trabalho ", 4, 0},
      {"gbCpf", 0, "CPF ", 4, 1},
      {"gbUsoEmpresa", 0, "Para uso da Empresa", 4, 2},
      {"gbAdmissao", 1, "Admissão/Transferência/Movimentação", 0, 0},
      {"gbSalario", 1, "Salário Contratual / Vencimento Básico", 1, 0},
      {"gbCbo", 1, "Código Brasileiro de Ocupações (CBO) ", 2, 0},
      {"gbVinculo", 2, "Vínculo ", 0, 0},
      {"gbDesligamento", 2, "Desligamento/Movimentação/Aposentadoria", 1, 0},
      {"gbLocalTrabalho", 2, "Local de Trabalho", 2, 0},
      {"gbAfastamento", 3, "Afastamento", 0, 0},
      {"gbSindicais", 4, "Informações Sindicais Laborais", 0, 0},
      {"gbRemuneracoes", 5, "Remunerações Mensais e Horas Extras Mensais", 0, 0},
      {"gb13Salario", 5, "13 salário ", 1, 0},
      {"gbAdiantamento", 5, "Adiantamento ", 0, 0, 1, "gb13Salario"},
      {"gbParcelaFinal", 5, "Parcela Final ", 0, 1, 1, "gb13Salario"},
      {"gbVerbas", 6, "Verbas Pagas na Rescisão", 0, 0},
  };
  return grupos;
}

const std::vector<ControleEmpreg>& ControlesEmpreg() {
  // Built once, on the first call, even if several threads make it together. The list is const, so
  // references and pointers to its entries stay valid until the program ends.
  static const std::vector<ControleEmpreg> controles = monta();
  return controles;
}

// Goes through the list from the start and stops at the first match, so a name used twice would
// hide the later entry. The result points into the static list: the caller does not free it, and
// has to be ready for null, which an unknown name gives.
const ControleEmpreg* ControleEmpregDe(std::string_view nome) {
  for (const ControleEmpreg& c : ControlesEmpreg())
    if (nome == c.nome) return &c;
  return nullptr;
}

// Months count from 1 and the array from 0, so 3 gives Marco. The range is tested before the array
// is read. The result fits the prefixes used in monta: ed joined with month 3 is edMarco, which
// ControleEmpregDe finds.
const char* IdentificadorMes(int mes) { return mes >= 1 && mes <= 12 ? kMeses[mes - 1] : ""; }

} // namespace gdlumo
