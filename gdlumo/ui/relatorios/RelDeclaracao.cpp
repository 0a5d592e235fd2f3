// "RelatorioCompleto" and "RelatorioResumido": the establishments of a
// declaration with their employee links, from the print wizard's statement
// (qrConsulta: responsible, establishment and link in one row, in the order
// the user chose). Each establishment starts a page with all its data; the
// complete report follows with every field of each link, the summary with
// one line per link. A complete link is two blocks, its data and then its
// values, so that values which no longer fit go to the next page under the
// link's name; no text is cut, long ones wrap in their column.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/data/ExibicaoRelatorios.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Query.h"

#include <map>

namespace gdlumo {
namespace {

std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// Cells: two a line from the middle, or three; their labels' widths.
constexpr int kMeio = 54;
constexpr int kRotulo = 29;
constexpr int kTerco = 36;
constexpr int kRotulo3 = 20;
constexpr int kColunaUsoVinculo = 80;

// Tables of a link: six months a line, or five columns; the last column of
// the first one and the step.
constexpr int kFimMes = 27;
constexpr int kLarguraMes = 16;
constexpr int kFimColuna = 31;
constexpr int kLarguraColuna = 19;

// Summary columns.
constexpr int kColunaNome = 16;
constexpr int kColunaAdmissao = 53;
constexpr int kColunaDesligamento = 64;
constexpr int kColunaCbo = 75;
constexpr int kFimSalario = 93;
constexpr int kColunaUso = 96;

std::string aparado(const TDadosRelatorio& d, std::string_view campo) { return Apara(d.Texto(campo)); }

// Code tables: those whose names a link keeps cut to its description's
// width, and the kinds of disability and the absence reasons, which the
// link holds only by code.
struct TTabelaCodigos {
  const char* nome;
  const char* codigo;
  const char* descricao;
};
constexpr TTabelaCodigos kRaca{"Tb8raca", "CoRaca", "NoRaca"};
constexpr TTabelaCodigos kInstrucao{"tb8INSTR", "CoInstrucao", "NoInstrucao"};
constexpr TTabelaCodigos kAdmissao{"tb8TPADM", "CoTipoAdmissao", "NoTipoAdmissao"};
constexpr TTabelaCodigos kVinculo{"tb8vinc", "CoVinculo", "NoVinculo"};
constexpr TTabelaCodigos kCbo{"tb8cbo", "CoCbo", "NoCbo"};
constexpr TTabelaCodigos kDesligamento{"tb8DESL", "CoCausaDesligamento", "NoCausaDesligamento"};
constexpr TTabelaCodigos kDeficiencia{"tbDefi", "CoTipoDeficiencia", "NoTipoDeficiencia"};
constexpr TTabelaCodigos kAfastamento{"tb8Afast", "CoAfastamento", "NoAfastamento"};

std::string ouTraco(const std::string& valor) { return valor.empty() ? "-" : valor; }

// A code and its description, "10 - Celetista", whole.
std::string codigo(const std::string& valor, const std::string& descricao) {
  std::string s = Apara(valor);
  const std::string texto = Apara(descricao);
  if (!texto.empty()) s += (s.empty() ? "" : " - ") + texto;
  return s;
}

// The establishment's size as its form names it.
std::string porte(const std::string& valor) {
  static const char* const nomes[] = {"Microempresa", "Empresa de pequeno porte",
                                      "Empresa ou órgão não classificado nos itens anteriores",
                                      "Microempreendedor individual"};
  if (valor.size() == 1 && valor[0] >= '1' && valor[0] <= '4') return valor + " - " + u(nomes[valor[0] - '1']);
  return valor;
}

std::string sexo(const std::string& valor) {
  if (valor == "1") return "Masculino";
  if (valor == "2") return "Feminino";
  return valor;
}

class TRelDeclaracao : public TLeiauteLumo {
public:
  TRelDeclaracao(const TContextoLeiaute& c, bool completo)
      : TLeiauteLumo(c, c.Parametro("TipoRelatorio"), c.Parametro("AnoBase"), c.Parametro("Versao"),
                     QPageLayout::Landscape),
        dados_(c.modulo.Consulta()), completo_(completo), classificacao_(c.Parametro("Classificacao")),
        recibo_(Apara(c.Parametro("CoCrea"))) {}

protected:
  void Inicia() override {
    dados_.Abre();
    dados_.Primeiro();
    nomesCodigos_.clear();
    valoresPendentes_ = false;
    continuaVinculo_ = false;
    estabelecimento_.clear();
    vazio_ = dados_.Vazio();
    fim_ = false;
    naLista_ = false;
  }

  bool ProximoBloco(TBloco& b) override {
    if (fim_) return false;
    naLista_ = false;
    continuaVinculo_ = false;
    if (valoresPendentes_) {
      valoresPendentes_ = false;
      naLista_ = true;
      continuaVinculo_ = true;
      valoresVinculo(b, 0);
      dados_.Proximo();
      return true;
    }
    if (vazio_) {
      b.Texto(0, 0, u("Nenhum estabelecimento a imprimir."));
      fim_ = true;
      return true;
    }
    if (dados_.Fim()) {
      fim_ = true;
      return false;
    }
    const std::string chave = dados_.Valor("AnBase") + "|" + dados_.Valor("CoCgcCeiEstabelecimento") + "|" +
                              dados_.Valor("NuPrefixoEstabelecimento");
    if (chave != estabelecimento_) {
      estabelecimento_ = chave;
      nomeEstabelecimento_ = identificacao();
      blocoEstabelecimento(b);
      if (!temVinculo()) dados_.Proximo();
      return true;
    }
    naLista_ = true;
    int linha = 0;
    // The list's heading goes with its first link, onto the next page if
    // that is where the link goes.
    if (primeiroVinculo_) {
      primeiroVinculo_ = false;
      naLista_ = false;
      b.Texto(linha++, 0, u("EMPREGADOS"), EstiloTexto::Negrito);
      if (!completo_) colunas(b, linha++);
    }
    if (completo_) {
      vinculoCompleto(b, linha);
      valoresPendentes_ = true;
      return true;
    }
    vinculoResumido(b, linha);
    dados_.Proximo();
    return true;
  }

  void CabecalhoProprio(TBloco& b, int linha) override {
    if (!classificacao_.empty()) Celula(b, linha, 0, kMeio, "Empregados classificados por", classificacao_);
    if (!recibo_.empty()) Celula(b, linha, kMeio, Colunas() - kMeio, u("Recibo de entrega nº"), recibo_);
    if (!naLista_) return;
    b.Texto(linha + 1, 0, nomeEstabelecimento_ + u(" (continuação)"), EstiloTexto::Negrito);
    if (!completo_) colunas(b, linha + 2);
    if (continuaVinculo_) b.Texto(linha + 2, 0, vinculo_ + u(" (continuação)"), EstiloTexto::Negrito);
  }

private:
  bool temVinculo() const { return !dados_.Valor("AnBase_1").empty() || !dados_.Valor("NoEmpregado").empty(); }

  std::string identificacao() const {
    return u("Estabelecimento ") + TextoOuValor(dados_, "CoCgcCeiEstabelecimento") + " - " +
           dados_.Valor("NuPrefixoEstabelecimento") + "  " + nome();
  }

  std::string nome() const {
    const std::string texto = dados_.Texto("NoRazaoEstabelecimento");
    return Apara(texto.empty() ? dados_.Valor("NoRazaoEstabelecimento") : texto);
  }

  // Two cells a line, or one across the page.
  void esquerda(TBloco& b, int linha, std::string_view rotulo, std::string_view valor) {
    Celula(b, linha, 0, kMeio, rotulo, valor, kRotulo);
  }
  void direita(TBloco& b, int linha, std::string_view rotulo, std::string_view valor) {
    Celula(b, linha, kMeio, Colunas() - kMeio, rotulo, valor, kRotulo);
  }
  void inteira(TBloco& b, int linha, std::string_view rotulo, std::string_view valor) {
    Celula(b, linha, 0, Colunas(), rotulo, valor, kRotulo);
  }

  void blocoEstabelecimento(TBloco& b) {
    const TDadosRelatorio& d = dados_;
    b.NovaPagina = true;
    b.Texto(0, 0, u("ESTABELECIMENTO"), EstiloTexto::Negrito);
    esquerda(b, 1, u("Inscrição"), TextoOuValor(d, "CoCgcCeiEstabelecimento"));
    direita(b, 1, "Prefixo", d.Valor("NuPrefixoEstabelecimento"));
    inteira(b, 2, u("Razão social"), nome());
    esquerda(b, 3, "CEI vinculado", aparado(d, "CoCgcVinculado"));
    direita(b, 3, "Uso da empresa", d.Valor("TxUsoEstabelecimento"));
    std::string endereco = Apara(d.Valor("EdEstabelecimento"));
    const std::string numero = aparado(d, "NuEnderecoEstabelecimento");
    if (!numero.empty() && numero != "-") endereco += ", " + numero;
    if (!Apara(d.Valor("TxComplemEstabelecimento")).empty()) endereco += " " + Apara(d.Valor("TxComplemEstabelecimento"));
    if (!Apara(d.Valor("NoBairroEstabelecimento")).empty()) endereco += " - " + Apara(d.Valor("NoBairroEstabelecimento"));
    int linha = 4;
    linha += longa(b, linha, u("Endereço"), endereco);
    esquerda(b, linha, "CEP", d.Texto("CoCepEstabelecimento"));
    direita(b, linha++, "Telefone", Apara(d.Texto("NuDDD").empty() ? d.Texto("NuTelefone")
                                                                    : "(" + d.Valor("NuDDD") + ") " + d.Texto("NuTelefone")));
    std::string municipio = Apara(d.Texto("CoMunicipio") + " " + Apara(d.Valor("NoMunicEstabelecimento")));
    if (!Apara(d.Valor("SgUf")).empty()) municipio += "/" + Apara(d.Valor("SgUf"));
    inteira(b, linha++, u("Município"), municipio);
    inteira(b, linha++, "E-mail", d.Valor("TxEmailEstabelecimento"));
    linha += longa(b, linha, "CNAE", codigo(d.Texto("CoCnae2"), d.Valor("TxtCnae")));
    linha += longa(b, linha, u("Natureza jurídica"), codigo(d.Texto("CoNaturezaJuridica"), d.Valor("TxtNatJur")));
    esquerda(b, linha, u("Proprietários"), aparado(d, "NuProprietEstabelecimento"));
    direita(b, linha++, u("Mês da data-base"), d.Valor("MeDataBase"));
    inteira(b, linha++, "Porte", porte(d.Valor("InPorte")));
    esquerda(b, linha, "Optante pelo Simples", SimNao(d.Valor("InOptanteSimples")));
    direita(b, linha++, "Em atividade no ano-base", SimNao(d.Valor("InAtividadeAnoBase")));
    esquerda(b, linha, u("Declaração sem empregados"), d.Valor("InLumoNegEstabelecimento") == "0" ? u("Não") : "Sim");
    direita(b, linha++, u("Vínculos declarados"), aparado(d, "NuVinculosEstabelecimento"));
    esquerda(b, linha, "Encerramento das atividades", SimNao(d.Valor("InEncerramentoAtividade")));
    direita(b, linha++, "Data do encerramento", aparado(d, "DaEncerramentoAtividade"));
    esquerda(b, linha, "Sindicalizada", SimNao(d.Valor("InSindicalizada")));
    direita(b, linha++, "Centralizada", SimNao(d.Valor("InCentralizada")));
    esquerda(b, linha++, "CNPJ da centralizadora", d.Texto("CoCNPJCentralizada"));
    esquerda(b, linha, "Participa do PAT", SimNao(d.Valor("InParticipaPAT")));
    direita(b, linha++, u("Vínculos PAT até/acima 5 SM"),
            ouTraco(aparado(d, "NuVinculoPatMenor5")) + " / " + ouTraco(aparado(d, "NuVinculoPatMaior5")));
    const std::pair<const char*, const char*> pat[] = {
        {"serviço próprio", "PoServicoProprio"},           {"administração de cozinha", "PoAdmCozinha"},
        {"refeição-convênio", "PoRefeicaoConvenio"},       {"refeição transportada", "PoRefeicaoTransportadora"},
        {"cesta de alimentos", "PoCestaAlimento"},         {"alimentação-convênio", "PoAlimentacaoConvenio"}};
    std::string percentuais;
    for (const auto& [nome, campo] : pat) {
      const std::string valor = aparado(d, campo);
      percentuais += (percentuais.empty() ? "" : ", ") + u(nome) + " " + ouTraco(valor);
    }
    linha += longa(b, linha, "PAT, % dos empregados", percentuais);
    const std::pair<const char*, const char*> contribuicoes[] = {
        {"Associativa", "associativa"}, {"Sindical", "sindical"}, {"Assistencial", "assistencial"},
        {"Confederativa", "confederativa"}};
    for (const auto& [campo, nome] : contribuicoes) {
      const std::string cnpj = aparado(d, std::string("CoCNPJ") + campo);
      const std::string valor = aparado(d, std::string("VaGlobal") + campo);
      inteira(b, linha++, u("Contribuição ") + nome,
              (cnpj.empty() ? std::string("-") : "CNPJ " + cnpj) + "   valor " + (valor.empty() ? "-" : valor));
    }
    linha += longa(b, linha, u("Responsável pelo arquivo"),
                   Apara(d.Valor("NoResponsavelArquivo")) + u("   inscrição ") + TextoOuValor(d, "CoCgcCeiResponsavel"));
    linha += longa(b, linha, u("Responsável pela declaração"),
                   Apara(d.Valor("NoResponsavelDeclaracao")) + "   CPF " + d.Texto("CoCpfResponsavel"));
    ++linha;
    if (!temVinculo()) b.Texto(linha, 0, u("Nenhum empregado declarado neste estabelecimento."));
    b.DefineLinhas(linha);
    primeiroVinculo_ = true;
  }

  // A value that may take more lines than one, across the page.
  int longa(TBloco& b, int linha, std::string_view rotulo, std::string_view valor) {
    return CelulaLonga(b, linha, 0, Colunas(), rotulo, valor, kRotulo);
  }

  void colunas(TBloco& b, int linha) {
    b.Texto(linha, 0, "PIS/PASEP", EstiloTexto::Negrito);
    b.Texto(linha, kColunaNome, "Nome", EstiloTexto::Negrito);
    b.Texto(linha, kColunaAdmissao, u("Admissão"), EstiloTexto::Negrito);
    b.Texto(linha, kColunaDesligamento, "Desligam.", EstiloTexto::Negrito);
    b.Texto(linha, kColunaCbo, "CBO", EstiloTexto::Negrito);
    b.TextoDireita(linha, kFimSalario, u("Salário"), EstiloTexto::Negrito);
    b.Texto(linha, kColunaUso, "Uso empresa", EstiloTexto::Negrito);
    b.Traco(linha);
  }

  void vinculoResumido(TBloco& b, int linha) {
    const TDadosRelatorio& d = dados_;
    b.Texto(linha, 0, d.Texto("CoPisPasepEmpregado"));
    // A long name goes on in its column on the lines below.
    const auto nome = QuebraLinhas(Apara(d.Valor("NoEmpregado")), kColunaAdmissao - kColunaNome - 1);
    for (size_t i = 0; i < nome.size(); ++i) b.Texto(linha + static_cast<int>(i), kColunaNome, nome[i]);
    b.Texto(linha, kColunaAdmissao, d.Texto("DaAdmissaoEmpregado"));
    b.Texto(linha, kColunaDesligamento, d.Texto("DaDesligamentoEmpregado"));
    b.Texto(linha, kColunaCbo, d.Valor("CoCbo"));
    b.TextoDireita(linha, kFimSalario, d.Texto("VaSalContratualEmpregado"));
    b.Texto(linha, kColunaUso, Ajusta(d.Valor("TxUsoEmpregado"), Colunas() - kColunaUso));
  }

  // Three cells a line, and a value across the page after the same labels.
  void celula3(TBloco& b, int linha, int coluna, std::string_view rotulo, std::string_view valor) {
    const int inicio = coluna * kTerco;
    Celula(b, linha, inicio, (coluna == 2 ? Colunas() : inicio + kTerco - 1) - inicio, rotulo, valor, kRotulo3);
  }
  int linhaInteira(TBloco& b, int linha, std::string_view rotulo, std::string_view valor) {
    return CelulaLonga(b, linha, 0, Colunas(), rotulo, valor, kRotulo3);
  }

  // A value and the months it covers ("1.234,56 em 3 meses").
  static std::string meses(const std::string& valor, const std::string& quantidade) {
    const std::string q = DisplayTrim(quantidade);
    if (q.empty() || q == "-") return valor;
    return valor + " em " + q + (q == "1" ? u(" mês") : " meses");
  }

  // A 13th-salary instalment and the month it was paid in.
  static std::string parcela13(const std::string& valor, const std::string& mes) {
    if (!EhNumerico(mes) || EhTudoZero(mes)) return valor;
    const std::string nome = ObtemNomeMes(mes);
    return valor + u(", mês ") + mes + (nome.empty() ? "" : " - " + nome);
  }

  // An absence: its reason and period ("10 - Acidente do trabalho típico, de
  // 01/03 a 15/03").
  std::string afastamento(const std::string& motivo, const std::string& inicio, const std::string& fim) {
    std::string s = codigo(motivo, nomeCodigo(kAfastamento, motivo));
    if (!inicio.empty() || !fim.empty()) s += ", de " + inicio + " a " + fim;
    return s;
  }

  // Hours of a month without leading zeros.
  static std::string horas(const std::string& valor) {
    const std::string h = Apara(valor);
    if (h.empty()) return h;
    return EhTudoZero(h) ? "0" : RetiraZerosEsquerda(h);
  }

  // "Não", or "Sim" and the kind of disability with its name.
  std::string deficiencia() {
    const std::string indicador = dados_.Valor("InDeficienteFisico");
    const std::string tipo = Apara(dados_.Valor("CoDeficienteFisico"));
    if (indicador != "1" || tipo.empty() || EhTudoZero(tipo)) return SimNao(indicador);
    return "Sim, " + codigo(tipo, nomeCodigo(kDeficiencia, tipo));
  }

  // The link's personal and contract data; its values follow in a block
  // of their own, which may go to the next page.
  void vinculoCompleto(TBloco& b, int l) {
    const TDadosRelatorio& d = dados_;
    vinculo_ = "PIS/PASEP " + d.Texto("CoPisPasepEmpregado") + "  " + Ajusta(Apara(d.Valor("NoEmpregado")), 52);
    b.Texto(l, 0, vinculo_, EstiloTexto::Negrito);
    Celula(b, l++, kColunaUsoVinculo, Colunas() - kColunaUsoVinculo, "Uso da empresa", d.Valor("TxUsoEmpregado"));
    celula3(b, l, 0, "Nascimento", d.Texto("DaNascimentoEmpregado"));
    celula3(b, l, 1, "Sexo", sexo(d.Valor("InSexo")));
    celula3(b, l++, 2, "CPF", d.Texto("CoCpfEmpregado"));
    celula3(b, l, 0, "CTPS", Apara(d.Valor("NuCartTrabEmpregado")));
    celula3(b, l, 1, u("Série da CTPS"), Apara(d.Valor("SeCartTrabEmpregado")));
    celula3(b, l++, 2, u("Chegada ao país"), aparado(d, "AnChegadaEmpregado"));
    celula3(b, l, 0, u("Alvará"), SimNao(d.Valor("InAlvaraEmpregado")));
    celula3(b, l, 1, "Sindicalizado", SimNao(d.Valor("InSindicalizadoVinculo")));
    celula3(b, l++, 2, "Horas semanais", Apara(d.Valor("HoSemanaisEmpregado")));
    celula3(b, l, 0, u("Admissão"), d.Texto("DaAdmissaoEmpregado"));
    celula3(b, l, 1, u("Salário contratual"), d.Texto("VaSalContratualEmpregado"));
    celula3(b, l++, 2, u("Tipo de salário"), codigo(d.Valor("CoTipoSalarioContratual"), d.Valor("TxtSalario")));
    celula3(b, l, 0, "Desligamento", d.Texto("DaDesligamentoEmpregado"));
    celula3(b, l, 1, u("Aviso prévio"), d.Texto("VaAvisoPrevioEmpregado"));
    celula3(b, l++, 2, "Dias afastado", DisplayTrim(d.Valor("QtDiasAfas")));
    Celula(b, l, 0, kMeio - 1, u("13º adiantamento"),
           parcela13(d.Texto("Va13AdiantamentoEmpregado"), d.Valor("Me13AdiantamentoEmpregado")), kRotulo3);
    Celula(b, l++, kMeio, Colunas() - kMeio, u("13º parcela final"),
           parcela13(d.Texto("Va13ParcelaFinalEmpregado"), d.Valor("Me13ParcelaFinalEmpregado")), kRotulo3);
    l += linhaInteira(b, l, "Nacionalidade", codigo(d.Valor("CoNacionalidade"), d.Valor("TxtNacionalidade")));
    l += linhaInteira(b, l, u("Raça/cor"), descricao(kRaca, "CoTipoRaca", "TxtRaca"));
    l += linhaInteira(b, l, u("Instrução"), descricao(kInstrucao, "CoInstrucao", "TxtInstrucao"));
    l += linhaInteira(b, l, u("Deficiência"), deficiencia());
    l += linhaInteira(b, l, u("Tipo de admissão"), descricao(kAdmissao, "CoTipoAdmissao", "TxtAdmisao"));
    l += linhaInteira(b, l, u("Vínculo"), descricao(kVinculo, "CoVinculo", "TxtVinculo"));
    l += linhaInteira(b, l, "CBO", descricao(kCbo, "CoCbo", "TxtCBO"));
    const std::string causa = aparado(d, "CoCausaDesligamento");
    l += linhaInteira(b, l, "Causa desligamento",
                      causa == "-" ? causa : descricao(kDesligamento, "CoCausaDesligamento", "TxtDesligamento"));
    std::string municipio = Apara(Apara(d.Texto("CoMunicipioTrabalho")) + " " + Apara(d.Valor("NoMunicipioTrabalho")));
    if (!Apara(d.Valor("SgUfTrabalho")).empty()) municipio += "/" + Apara(d.Valor("SgUfTrabalho"));
    l += linhaInteira(b, l, u("Município trabalho"), Apara(municipio));
    // A blank line before the values, on this page or the next.
    b.DefineLinhas(l + 1);
  }

  // The link's monthly values and hours, absences, yearly values and union
  // contributions, in tables with the names above their columns.
  void valoresVinculo(TBloco& b, int l) {
    const TDadosRelatorio& d = dados_;
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    static const char* const abreviados[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                             "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    for (int semestre = 0; semestre < 2; ++semestre) {
      b.Texto(l, 0, u("Mês"), EstiloTexto::Negrito);
      b.Texto(l + 1, 0, u("Remuneração"));
      b.Texto(l + 2, 0, "Horas");
      for (int i = 0; i < 6; ++i) {
        const int m = semestre * 6 + i;
        const int fim = kFimMes + i * kLarguraMes;
        b.TextoDireita(l, fim, abreviados[m], EstiloTexto::Negrito);
        b.TextoDireita(l + 1, fim, d.Texto(std::string("Va") + nomes[m] + "Empregado"));
        b.TextoDireita(l + 2, fim, horas(d.Valor(std::string("HoTrabalhadas") + nomes[m])));
      }
      l += 3;
    }
    const char* const inicios[] = {"DaInicioprimeiroAfas", "DaInicioSegundoAfas", "DaInicioTerceiroAfas"};
    const char* const finais[] = {"DaFinalPrimeiroAfas", "DaFinalSegundoAfas", "DaFinalTerceiroAfas"};
    const char* const motivos[] = {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
    // A line for each absence, one line when there is none.
    bool afastado = false;
    for (int i = 0; i < 3; ++i) {
      const std::string motivo = Apara(d.Valor(motivos[i]));
      if (motivo.empty() || EhTudoZero(motivo)) continue;
      afastado = true;
      l += linhaInteira(b, l, std::to_string(i + 1) + u("º afastamento"),
                        afastamento(motivo, d.Texto(inicios[i]), d.Texto(finais[i])));
    }
    if (!afastado) l += linhaInteira(b, l, "Afastamentos", "-");
    const char* const verbas[] = {"Férias indenizadas", "Multa rescisória", "Banco de horas", "Dissídio coletivo",
                                  "Gratificações"};
    const char* const valores[] = {"Ferias", "Multas", "BcoHoras", "Dissidio", "Gratificacoes"};
    const char* const competencias[] = {nullptr, nullptr, "QtCompBcoHoras", "QtCompDissidio", "QtCompGratificacoes"};
    b.Texto(l + 1, 0, "Valor");
    b.Texto(l + 2, 0, "Meses");
    for (int i = 0; i < 5; ++i) {
      const int fim = kFimColuna + i * kLarguraColuna;
      b.TextoDireita(l, fim, u(verbas[i]), EstiloTexto::Negrito);
      b.TextoDireita(l + 1, fim, d.Texto(std::string("VaGlobal") + valores[i]));
      if (competencias[i]) b.TextoDireita(l + 2, fim, DisplayTrim(d.Valor(competencias[i])));
    }
    l += 3;
    const char* const contribuicoes[] = {"Associativa 1", "Associativa 2", "Sindical", "Assistencial", "Confederativa"};
    const char* const campos[] = {"PrimAssociativa", "SegAssociativa", "Sindical_1", "Assistencial_1",
                                  "Confederativa_1"};
    b.Texto(l, 0, u("Contribuição"), EstiloTexto::Negrito);
    b.Texto(l + 1, 0, "CNPJ");
    b.Texto(l + 2, 0, "Valor");
    for (int i = 0; i < 5; ++i) {
      const int fim = kFimColuna + i * kLarguraColuna;
      const std::string cnpj = aparado(d, std::string("CoCNPJ") + campos[i]);
      b.TextoDireita(l, fim, contribuicoes[i], EstiloTexto::Negrito);
      b.TextoDireita(l + 1, fim, cnpj.empty() ? std::string("-") : cnpj);
      b.TextoDireita(l + 2, fim, d.Texto(std::string("VaGlobal") + campos[i]));
    }
    // The rule that closes the link goes on the blank line below its last
    // row: a rule in that row's own line would run through its letters.
    b.Traco(l + 3);
    b.DefineLinhas(l + 4);
  }

  // A link's code and its description. The link keeps the first 100
  // characters of the code table's name; the table gives the rest.
  std::string descricao(const TTabelaCodigos& tabela, const char* campoCodigo, const char* campoTexto) {
    const std::string valor = Apara(dados_.Valor(campoCodigo));
    std::string texto = Apara(dados_.Valor(campoTexto));
    if (!texto.empty()) {
      const std::string nome = nomeCodigo(tabela, valor);
      if (nome.size() > texto.size() && nome.starts_with(texto)) texto = nome;
    }
    return codigo(valor, texto);
  }

  // The name of a code in its table ("" when the table holds none).
  std::string nomeCodigo(const TTabelaCodigos& tabela, const std::string& valor) {
    auto nomes = nomesCodigos_.find(tabela.nome);
    if (nomes == nomesCodigos_.end()) nomes = nomesCodigos_.emplace(tabela.nome, leNomes(tabela)).first;
    const auto nome = nomes->second.find(valor);
    return nome == nomes->second.end() ? std::string() : nome->second;
  }

  std::map<std::string, std::string> leNomes(const TTabelaCodigos& tabela) const {
    std::map<std::string, std::string> nomes;
    const platform::table::Database& banco = Modulo().Banco();
    if (!banco.tableExists(tabela.nome)) return nomes;
    platform::table::Query q(banco);
    q.setSql({std::string("select ") + tabela.codigo + ", " + tabela.descricao + " from " + tabela.nome});
    q.open();
    for (q.first(); !q.eof(); q.next()) nomes.emplace(Apara(q.valueAt(0)), Apara(q.valueAt(1)));
    return nomes;
  }

  TDadosRelatorio& dados_;
  bool completo_;
  std::string classificacao_;
  std::string recibo_;
  std::string estabelecimento_;
  std::string nomeEstabelecimento_;
  bool vazio_ = true;
  bool fim_ = true;
  bool naLista_ = false;
  bool primeiroVinculo_ = false;
  bool valoresPendentes_ = false;  // the current link's values are the next block
  bool continuaVinculo_ = false;   // the block about to print holds a link's values
  std::string vinculo_;  // the PIS and name of the link whose values follow
  std::map<std::string, std::map<std::string, std::string>> nomesCodigos_;  // by table, read on first use
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelDeclaracao(const TContextoLeiaute& contexto, bool completo) {
  return std::make_unique<TRelDeclaracao>(contexto, completo);
}

} // namespace gdlumo
