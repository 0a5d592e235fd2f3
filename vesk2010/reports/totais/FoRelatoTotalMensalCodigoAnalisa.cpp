/*
 * Feeds the monthly totals by withholding code from the records of a declaration text, using the
 * bands and sums of TFoTotalMensal. Prepara counts the records and opens the text before Executa
 * runs; beforePrint resets the state, and the base then calls ProximoGrupo for one record at a
 * time. Beneficiary records add to the sums, which outlast the unprinted master records until a
 * totals record lets the group print. A fund or court source turns the page and renames header and
 * footer.
 */
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigoAnalisa.h"

#include "platform/text/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/comum/CabecalhoRelato.h"

namespace vesk {

namespace {

TFoRelatoTotalMensalCodigoAnalisa* FoRelatoTotalMensalCodigoAnalisa = nullptr;

} // namespace

// The base gets the plain layout with its nine series and the text-fed captions. The captions are
// expressions because the declarant is read later, in Prepara, and cannot be looked up here.
TFoRelatoTotalMensalCodigoAnalisa::TFoRelatoTotalMensalCodigoAnalisa()
    : TFoTotalMensal(QStringLiteral("Relatório Total Mensal por Código"), false, true) {
  // This form's own captions of the declarant and the year.
  platform::report::Band& c = Cabecalho().Banda();
  auto pj = [this] { return DeclaracaoImpressa().ObtemContribuinte().TipoNi() == TiposNi::Cnpj; };
  c.label(QStringLiteral("QRLTitNomeDeclar"))->expression = [pj] {
    return pj() ? QStringLiteral("Nome Empresarial") : QStringLiteral("Nome");
  };
  c.label(QStringLiteral("Ano"))->expression = [this] { return LinhaAno(); };
  c.label(QStringLiteral("Ano"))->rect.setWidth(1300);
  c.label(QStringLiteral("Tipo"))->rect.moveLeft(1350);
  Relatorio.beforePrint = [this] {
    IniciaGeracao();
    ContadorDados = 0;
    InicioGeracao(false);
  };
}

TFoRelatoTotalMensalCodigoAnalisa::~TFoRelatoTotalMensalCodigoAnalisa() { texto_.Fecha(); }

bool TFoRelatoTotalMensalCodigoAnalisa::Prepara(const std::filesystem::path& arquivo) {
  // A negative count means failure and stops here, before the readers open the text.
  const int total = TotalDadosTexto(arquivo);
  if (total < 0) return false;
  TotalDados = total;
  return leitores_.AbreTexto(arquivo);
}

QString TFoRelatoTotalMensalCodigoAnalisa::LinhaAno() const {
  const TVesk& v = DeclaracaoImpressa();
  QString linha = QStringLiteral("Ano-Calendário: ") + Q(v.ObtemAnoCalendario());
  // The event of a declaration in the special situation, in the year line.
  if (v.ObtemSituacaoEspecial())
    linha += v.ObtemContribuinte().TipoNi() == TiposNi::Cnpj ? QStringLiteral("  -   EXTINÇÃO")
                                                               : QStringLiteral("  -   ESPÓLIO OU SAÍDA DEFINITIVA DO PAÍS");
  return linha;
}

bool TFoRelatoTotalMensalCodigoAnalisa::ProximoGrupo() {
  // At the end of the text the walk goes on just while a held-back line is pending, with MaisDados
  // true and LerProximaLinha false. A fund record on the last line can so still open its page.
  if (texto_.ErroLeitura || (texto_.FimTexto() && !texto_.MaisDados) ||
      (texto_.FimTexto() && texto_.LerProximaLinha)) {
    SemGrupo();
    return false;
  }
  if (!texto_.Proxima()) {
    texto_.MaisDados = false;
    SemGrupo();
    return false;
  }
  // The record starts without a group; of the types below, 3, 6 and 9 alone call IniciaGrupo.
  SemGrupo();
  const char tipo = texto_.Tipo();
  switch (tipo) {
  case '1':
    leitores_.LeDeclarante();
    break;
  case '2':
  case '5':
  case '8': {
    const TVeskItem& item = leitores_.LeBeneficiario(tipo);
    DefineCodigo(item.CodigoRetencao().Codigo(), item.CodigoRetencao().Resumo());
    Acumula(item);
    break;
  }
  case '3':
  case '6':
  case '9':
    // The code's totals record: the group prints with what added up.
    IniciaGrupo();
    break;
  case '4':
  case '7': {
    // The first fund or process line thus takes two calls. The flag is not set back, so later ones
    // go straight to their page.
    if (!declaranteTerminado_) {
      // The declarant's part ends with an empty record; the line waits.
      declaranteTerminado_ = true;
      texto_.LerProximaLinha = false;
      break;
    }
    QString identificacao, nome, rodape;
    if (tipo == '4') {
      leitores_.LeFundo();
      const TContribuinte& id = leitores_.Fundo().ObtemContribuinte();
      identificacao = Q(id.ObtemNiFormatado());
      nome = Q(id.Nome.ObtemTexto());
      DefineTituloFonte(QStringLiteral("Fundo ou Clube de Investimento:"), false);
      rodape = QStringLiteral("Fundo ou Clube: ") + identificacao;
    } else {
      // Court sources print like funds, each with its process.
      leitores_.LeProcesso();
      TAnexoFC& judicial = leitores_.Judicial();
      identificacao = Q(judicial.ObtemContribuinte().ObtemNiFormatado());
      const TAdvogadoAnexo& adv = judicial.Advogado();
      nome = !platform::trim(adv.ObtemNi()).empty()
                 ? QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) + QStringLiteral(" / ") +
                       Q(adv.Nome.ObtemTexto())
                 : QStringLiteral("  Advogado/Esc. de advocacia: Não informado");
      DefineTituloFonte(QStringLiteral("Processo: "), true);
      rodape = QStringLiteral("Processo: ") + identificacao;
    }
    DefineFonte(identificacao, nome);
    // The header gets the new source before newPage, the footer after it: a footer printed to
    // close the old page still names the earlier source.
    HabilitacaoFundo(true);
    Relatorio.newPage();
    DefineRodapeFonte(rodape);
    break;
  }
  default:
    break;
  }
  return true;
}

void ImprimeRelatoTotalMensalCodigoAnalisa(const std::filesystem::path& arquivo, bool visualizar) {
  if (FoRelatoTotalMensalCodigoAnalisa) return;
  auto relato = std::make_unique<TFoRelatoTotalMensalCodigoAnalisa>();
  FoRelatoTotalMensalCodigoAnalisa = relato.get();
  // Declared after relato, limpa is destroyed first: the pointer is cleared while the form still
  // exists, on the early return and on an exception too.
  struct Limpa {
    ~Limpa() { FoRelatoTotalMensalCodigoAnalisa = nullptr; }
  } limpa;
  if (!relato->Prepara(arquivo)) return;
  relato->Executa(visualizar);
}

} // namespace vesk
