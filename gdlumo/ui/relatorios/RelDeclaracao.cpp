// "RelatorioCompleto" and "RelatorioResumido": the establishments of a
// declaration with their employee links, from the print wizard's statement
// (qrConsulta: responsible, establishment and link in one row, in the order
// the user chose). Each establishment starts a page with all its data; the
// complete report follows with every field of each link, the summary with
// one line per link.
#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/Leiautes.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/data/ExibicaoRelatorios.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/Cp1252.h"

namespace gdlumo {
namespace {

std::string u(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// Cells: two a line from the middle, or three; their labels' widths.
constexpr int kMeio = 54;
constexpr int kRotulo = 29;
constexpr int kTerco = 36;
constexpr int kRotulo3 = 21;

// Summary columns.
constexpr int kColunaNome = 16;
constexpr int kColunaAdmissao = 53;
constexpr int kColunaDesligamento = 64;
constexpr int kColunaCbo = 75;
constexpr int kFimSalario = 93;
constexpr int kColunaUso = 96;

std::string aparado(const TDadosRelatorio& d, std::string_view campo) { return Apara(d.Texto(campo)); }

// A code and its description, "10 - Celetista".
std::string codigo(const TDadosRelatorio& d, std::string_view campo, std::string_view descricao, int largura) {
  std::string s = Apara(d.Valor(campo));
  const std::string texto = Apara(d.Valor(descricao));
  if (!texto.empty()) s += (s.empty() ? "" : " - ") + texto;
  return TGradeRelatorio::Ajusta(s, largura);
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
    estabelecimento_.clear();
    vazio_ = dados_.Vazio();
    fim_ = false;
    naLista_ = false;
  }

  bool ProximoBloco(TBloco& b) override {
    if (fim_) return false;
    naLista_ = false;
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
    if (completo_)
      vinculoCompleto(b, linha);
    else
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
    inteira(b, 4, u("Endereço"), endereco);
    esquerda(b, 5, "CEP", d.Texto("CoCepEstabelecimento"));
    direita(b, 5, "Telefone", Apara(d.Texto("NuDDD").empty() ? d.Texto("NuTelefone")
                                                                : "(" + d.Valor("NuDDD") + ") " + d.Texto("NuTelefone")));
    std::string municipio = Apara(d.Texto("CoMunicipio") + " " + Apara(d.Valor("NoMunicEstabelecimento")));
    if (!Apara(d.Valor("SgUf")).empty()) municipio += "/" + Apara(d.Valor("SgUf"));
    inteira(b, 6, u("Município"), municipio);
    inteira(b, 7, "E-mail", d.Valor("TxEmailEstabelecimento"));
    inteira(b, 8, "CNAE", Apara(d.Texto("CoCnae2") + " " + Apara(d.Valor("TxtCnae"))));
    inteira(b, 9, u("Natureza jurídica"), Apara(d.Texto("CoNaturezaJuridica") + " " + Apara(d.Valor("TxtNatJur"))));
    esquerda(b, 10, u("Proprietários"), aparado(d, "NuProprietEstabelecimento"));
    direita(b, 10, u("Mês da data-base"), d.Valor("MeDataBase"));
    esquerda(b, 11, "Porte", d.Valor("InPorte"));
    direita(b, 11, "Optante pelo Simples", SimNao(d.Valor("InOptanteSimples")));
    esquerda(b, 12, "Em atividade no ano-base", SimNao(d.Valor("InAtividadeAnoBase")));
    direita(b, 12, u("Declaração sem empregados"), d.Valor("InLumoNegEstabelecimento") == "0" ? u("Não") : "Sim");
    esquerda(b, 13, "Encerramento das atividades", SimNao(d.Valor("InEncerramentoAtividade")));
    direita(b, 13, "Data do encerramento", aparado(d, "DaEncerramentoAtividade"));
    esquerda(b, 14, "Sindicalizada", SimNao(d.Valor("InSindicalizada")));
    direita(b, 14, "Centralizada", SimNao(d.Valor("InCentralizada")));
    esquerda(b, 15, "CNPJ da centralizadora", d.Texto("CoCNPJCentralizada"));
    direita(b, 15, u("Vínculos declarados"), aparado(d, "NuVinculosEstabelecimento"));
    esquerda(b, 16, "Participa do PAT", SimNao(d.Valor("InParticipaPAT")));
    direita(b, 16, u("Vínculos PAT até/acima 5 SM"),
            aparado(d, "NuVinculoPatMenor5") + " / " + aparado(d, "NuVinculoPatMaior5"));
    inteira(b, 17, "PAT, % dos empregados",
            u("serviço próprio ") + aparado(d, "PoServicoProprio") + u(", administração de cozinha ") +
                aparado(d, "PoAdmCozinha") + u(", refeição-convênio ") + aparado(d, "PoRefeicaoConvenio") + ",");
    b.Texto(18, kRotulo,
            u("refeição transportada ") + aparado(d, "PoRefeicaoTransportadora") + ", cesta de alimentos " +
                aparado(d, "PoCestaAlimento") + u(", alimentação-convênio ") + aparado(d, "PoAlimentacaoConvenio"));
    const std::pair<const char*, const char*> contribuicoes[] = {
        {"Associativa", "associativa"}, {"Sindical", "sindical"}, {"Assistencial", "assistencial"},
        {"Confederativa", "confederativa"}};
    int linha = 19;
    for (const auto& [campo, nome] : contribuicoes) {
      const std::string cnpj = aparado(d, std::string("CoCNPJ") + campo);
      const std::string valor = aparado(d, std::string("VaGlobal") + campo);
      inteira(b, linha++, u("Contribuição ") + nome,
              (cnpj.empty() ? std::string("-") : "CNPJ " + cnpj) + "   valor " + (valor.empty() ? "-" : valor));
    }
    inteira(b, linha++, u("Responsável pelo arquivo"),
            Apara(d.Valor("NoResponsavelArquivo")) + u("   inscrição ") + TextoOuValor(d, "CoCgcCeiResponsavel"));
    inteira(b, linha++, u("Responsável pela declaração"),
            Apara(d.Valor("NoResponsavelDeclaracao")) + "   CPF " + d.Texto("CoCpfResponsavel"));
    ++linha;
    if (!temVinculo()) b.Texto(linha, 0, u("Nenhum empregado declarado neste estabelecimento."));
    b.DefineLinhas(linha);
    primeiroVinculo_ = true;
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
    b.Texto(linha, kColunaNome, Ajusta(d.Valor("NoEmpregado"), kColunaAdmissao - kColunaNome - 1));
    b.Texto(linha, kColunaAdmissao, d.Texto("DaAdmissaoEmpregado"));
    b.Texto(linha, kColunaDesligamento, d.Texto("DaDesligamentoEmpregado"));
    b.Texto(linha, kColunaCbo, d.Valor("CoCbo"));
    b.TextoDireita(linha, kFimSalario, d.Texto("VaSalContratualEmpregado"));
    b.Texto(linha, kColunaUso, Ajusta(d.Valor("TxUsoEmpregado"), Colunas() - kColunaUso));
  }

  // Three cells a line.
  void celula3(TBloco& b, int linha, int coluna, std::string_view rotulo, std::string_view valor) {
    Celula(b, linha, coluna * kTerco, kTerco - 1, rotulo, valor, kRotulo3);
  }

  // A value and the months it covers ("1.234,56 em 3 meses").
  static std::string meses(const std::string& valor, const std::string& quantidade) {
    const std::string q = DisplayTrim(quantidade);
    if (q.empty() || q == "-") return valor;
    return valor + " em " + q + (q == "1" ? u(" mês") : " meses");
  }

  // An absence: its reason, start and end ("10 01/03 a 15/03").
  static std::string periodo(const std::string& motivo, const std::string& inicio, const std::string& fim) {
    std::string s = Apara(motivo);
    if (!inicio.empty() || !fim.empty()) s += " " + inicio + " a " + fim;
    return Apara(s);
  }

  void vinculoCompleto(TBloco& b, int l) {
    const TDadosRelatorio& d = dados_;
    b.Texto(l + 0, 0, "PIS/PASEP " + d.Texto("CoPisPasepEmpregado") + "  " + Ajusta(Apara(d.Valor("NoEmpregado")), 52),
            EstiloTexto::Negrito);
    Celula(b, l + 0, 80, Colunas() - 80, "Uso da empresa", d.Valor("TxUsoEmpregado"));
    celula3(b, l + 1, 0, "Nascimento", d.Texto("DaNascimentoEmpregado"));
    celula3(b, l + 1, 1, "Sexo", sexo(d.Valor("InSexo")));
    celula3(b, l + 1, 2, "CPF", d.Texto("CoCpfEmpregado"));
    celula3(b, l + 2, 0, u("Raça/cor"), codigo(d, "CoTipoRaca", "TxtRaca", 40));
    celula3(b, l + 2, 1, "Nacionalidade", codigo(d, "CoNacionalidade", "TxtNacionalidade", 40));
    celula3(b, l + 2, 2, u("Chegada ao país"), aparado(d, "AnChegadaEmpregado"));
    celula3(b, l + 3, 0, u("Instrução"), codigo(d, "CoInstrucao", "TxtInstrucao", 40));
    std::string ctps = Apara(d.Valor("NuCartTrabEmpregado"));
    if (!Apara(d.Valor("SeCartTrabEmpregado")).empty()) ctps += u(" série ") + Apara(d.Valor("SeCartTrabEmpregado"));
    celula3(b, l + 3, 1, "CTPS", ctps);
    celula3(b, l + 3, 2, u("Deficiência"), SimNao(d.Valor("InDeficienteFisico")) + " " + Apara(d.Valor("CoDeficienteFisico")));
    celula3(b, l + 4, 0, u("Alvará"), SimNao(d.Valor("InAlvaraEmpregado")));
    celula3(b, l + 4, 1, "Sindicalizado", SimNao(d.Valor("InSindicalizadoVinculo")));
    celula3(b, l + 4, 2, "Horas semanais", Apara(d.Valor("HoSemanaisEmpregado")));
    celula3(b, l + 5, 0, u("Admissão"), d.Texto("DaAdmissaoEmpregado"));
    celula3(b, l + 5, 1, u("Tipo de admissão"), codigo(d, "CoTipoAdmissao", "TxtAdmisao", 40));
    celula3(b, l + 5, 2, u("Vínculo"), codigo(d, "CoVinculo", "TxtVinculo", 40));
    celula3(b, l + 6, 0, "CBO", codigo(d, "CoCbo", "TxtCBO", 40));
    celula3(b, l + 6, 1, u("Salário contratual"), d.Texto("VaSalContratualEmpregado"));
    celula3(b, l + 6, 2, u("Tipo de salário"), codigo(d, "CoTipoSalarioContratual", "TxtSalario", 40));
    celula3(b, l + 7, 0, "Desligamento", d.Texto("DaDesligamentoEmpregado"));
    celula3(b, l + 7, 1, "Causa", Apara(aparado(d, "CoCausaDesligamento") + " " + Apara(d.Valor("TxtDesligamento"))));
    celula3(b, l + 7, 2, u("Aviso prévio"), d.Texto("VaAvisoPrevioEmpregado"));
    celula3(b, l + 8, 0, u("13º adiantamento"), d.Texto("Va13AdiantamentoEmpregado"));
    celula3(b, l + 8, 1, u("Mês do adiantamento"), d.Valor("Me13AdiantamentoEmpregado"));
    celula3(b, l + 8, 2, u("13º parcela final"), d.Texto("Va13ParcelaFinalEmpregado"));
    celula3(b, l + 9, 0, u("Mês da parcela final"), d.Valor("Me13ParcelaFinalEmpregado"));
    celula3(b, l + 9, 1, u("Município trabalho"),
            Apara(d.Texto("CoMunicipioTrabalho") + " " + Apara(d.Valor("SgUfTrabalho"))));
    celula3(b, l + 9, 2, "Dias afastado", aparado(d, "QtDiasAfas"));
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    static const char* const abreviados[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                             "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    b.Texto(l + 10, 0, u("Remuneração mensal"));
    for (int m = 0; m < 12; ++m) {
      const int linha = l + 11 + m / 6;
      const int coluna = (m % 6) * 18;
      b.Texto(linha, coluna, abreviados[m]);
      b.TextoDireita(linha, coluna + 16, d.Texto(std::string("Va") + nomes[m] + "Empregado"));
    }
    std::string horas;
    for (int m = 0; m < 12; ++m)
      horas += std::string(abreviados[m]) + " " + Apara(d.Valor(std::string("HoTrabalhadas") + nomes[m])) + "  ";
    Celula(b, l + 13, 0, Colunas(), "Horas trabalhadas", horas);
    const char* const inicios[] = {"DaInicioprimeiroAfas", "DaInicioSegundoAfas", "DaInicioTerceiroAfas"};
    const char* const finais[] = {"DaFinalPrimeiroAfas", "DaFinalSegundoAfas", "DaFinalTerceiroAfas"};
    const char* const motivos[] = {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
    for (int i = 0; i < 3; ++i)
      celula3(b, l + 14, i, std::to_string(i + 1) + u("º afastamento"),
              periodo(d.Valor(motivos[i]), d.Texto(inicios[i]), d.Texto(finais[i])));
    celula3(b, l + 15, 0, u("Férias indenizadas"), d.Texto("VaGlobalFerias"));
    celula3(b, l + 15, 1, "Banco de horas", meses(d.Texto("VaGlobalBcoHoras"), d.Valor("QtCompBcoHoras")));
    celula3(b, l + 15, 2, u("Dissídio coletivo"), meses(d.Texto("VaGlobalDissidio"), d.Valor("QtCompDissidio")));
    celula3(b, l + 16, 0, u("Gratificações"), meses(d.Texto("VaGlobalGratificacoes"), d.Valor("QtCompGratificacoes")));
    celula3(b, l + 16, 1, u("Multa rescisória"), d.Texto("VaGlobalMultas"));
    const std::pair<const char*, const char*> contribuicoes[] = {
        {"Associativa 1", "PrimAssociativa"}, {"Associativa 2", "SegAssociativa"}, {"Sindical", "Sindical_1"},
        {"Assistencial", "Assistencial_1"}, {"Confederativa", "Confederativa_1"}};
    for (int i = 0; i < 5; ++i) {
      const auto& [rotulo, campo] = contribuicoes[i];
      const std::string cnpj = aparado(d, std::string("CoCNPJ") + campo);
      Celula(b, l + 17 + i / 2, (i % 2) * kMeio, kMeio - 1, u("Contribuição ") + rotulo,
             (cnpj.empty() ? std::string("-") : cnpj) + "  " + d.Texto(std::string("VaGlobal") + campo), kRotulo);
    }
    b.Traco(l + 19);
    b.DefineLinhas(l + 21);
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
};

} // namespace

std::unique_ptr<TGradeRelatorio> CriaRelDeclaracao(const TContextoLeiaute& contexto, bool completo) {
  return std::make_unique<TRelDeclaracao>(contexto, completo);
}

} // namespace gdlumo
