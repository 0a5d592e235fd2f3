// The print commands of the main window: the nine items of the print menu
// and the five of the analyser, which run the print wizards and hand the
// report code they answer to the report entries, and the generation command
// with the receipt of the file it wrote.
#include "vesk2010/ui/TVesk2010.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/printing/PrintJob.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/trabalho/PastaGravacao.h"
#include "vesk2010/reports/comprovantes/FoImprComprovante.h"
#include "vesk2010/reports/declaracao/FoImprimeDeclaracaoAnalisa.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigo.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigoAnalisa.h"
#include "vesk2010/reports/declaracao/FoRelatoDeclaracao.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenef.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenefAnalisa.h"
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"
#include "vesk2010/reports/totais/FoRelatoGerencial.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigo.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigoAnalisa.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/fichas/FComprovante.h"
#include "vesk2010/ui/impressao/ReciboGravacao.h"
#include "vesk2010/ui/impressao/RegrasImpressao.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"
#include "vesk2010/wizards/impressao/AssistRelatorios.h"
#include "vesk2010/wizards/impressao/AssistRelatoriosAnalisa.h"
#include "vesk2010/wizards/impressao/DescomprimeDeclaracao.h"

#include <QApplication>

#include <vector>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The title the print wizard shows for each print type.
const char* tituloImpressao(int tipo) {
  switch (tipo) {
    case 1: return "Declaração completa";
    case 2: return "Recibo de entrega";
    case 3: return "Comprovante de rendimento";
    case 5: return "Lista de beneficiários";
    case 6: return "Totais por código - analítico";
    case 7: return "Totais por código - sintético";
    case 8: return "Total mensal por código";
    case 9: return "Gerencial";
    default: return "";
  }
}

// The name normalisation reads the print type: it goes back to 0 when a
// print command ends, however it ends.
struct FimImpressao {
  ~FimImpressao() { TipoImpressao = 0; }
};

// The scratch declaration a print works on, with its own error list.
struct DeclaracaoRascunho {
  DeclaracaoRascunho() { vesk.DefineErros(&erros); }
  TErros erros;
  TVesk vesk;
};

void semDados() {
  TErro::MostraMensagem(platform::utf8ToCp1252("Não existem dados a serem impressos."), TipoDialogo::Aviso);
}

} // namespace

void TVesk2010::ligaImpressao() {
  using C = Comando;
  const std::pair<C, int> itens[] = {{C::actImpDecComp, 1},       {C::actImpRecibo, 2},
                                     {C::actImpCompRendTodos, 3}, {C::actImpCompRendUmBenef, 4},
                                     {C::actImpListaBenef, 5},    {C::actImpTotCodAnalitico, 6},
                                     {C::actImpTotCodSintetico, 7}, {C::actImpTotMensCod, 8},
                                     {C::actImpGerencial, 9}};
  // The items run under the busy flag of their command.
  for (const auto& [comando, tipo] : itens)
    DefineExecucao(comando, [this, tipo = tipo] {
      TipoImpressao = tipo;
      despachaImpressao();
    });
  const std::pair<C, int> analise[] = {{C::actImpAnDecComp, 1},
                                       {C::actImpAnRecibo, 2},
                                       {C::actImpAnListaCodBen, 3},
                                       {C::actImpAnTotCodAnalitico, 4},
                                       {C::actImpAnTotCodSintetico, 5}};
  for (const auto& [comando, codigo] : analise)
    DefineExecucao(comando, [this, codigo = codigo] { despachaAnalise(codigo); });
  DefineExecucao(C::MiGravarWqh, [this] { gravaEntrega(); });
}

void TVesk2010::MiImprimirClick() {
  FimImpressao fim;
  QApplication::processEvents();
  guardado([this] { despachaImpressao(); });
}

void TVesk2010::ImprimeAnalise(int codigo) {
  guardado([this, codigo] { despachaAnalise(codigo); });
}

void TVesk2010::MiGravarWqhClick() {
  QApplication::processEvents();
  guardado([this] { gravaEntrega(); });
}

void TVesk2010::despachaImpressao() {
  FimImpressao fim;
  const int tipo = TipoImpressao;
  const std::string titulo = platform::utf8ToCp1252(tituloImpressao(tipo));
  // What is typed in the income proof shown goes to the database first.
  if (declaracaoAberta_)
    if (auto* comprovante = dynamic_cast<TFrComprovante*>(frDeclaracao_->Frame(TFrDeclaracao::TsComprovante)))
      comprovante->GravaComprovante();
  QApplication::processEvents();

  std::vector<std::string> arquivos;
  DeclaracaoRascunho rascunho;
  TVesk& vesk = rascunho.vesk;
  bool especial = false;
  std::string ano;
  const bool aberta = declaracaoAberta_;
  if (aberta) {
    ObtemDeclaracao().CopiaPara(vesk);
    vesk.Arquivo = ObtemDeclaracao().Arquivo;
    especial = ObtemDeclaracao().ObtemSituacaoEspecial() != 0;
    ano = ObtemDeclaracao().ObtemAnoCalendario();
  }
  if (!ImpressoraPronta()) {
    AvisaSemImpressora();
    return;
  }
  if (!PodeAbrirForm(u("FoAssistRelatorios"))) return;
  AvisaEstadoImpressora();
  std::string ni;
  const int codigo = ExecutaAssistRelatorios(arquivos, vesk, ObtemColecaoVesk(), titulo, ni, this);
  // A cancelled wizard prints nothing and says nothing.
  if (codigo == CodigoRelatorio::Nenhum) return;
  if (!aberta) {
    // The wizard loaded the declaration chosen in the catalogue.
    especial = vesk.ObtemSituacaoEspecial() != 0;
    ano = vesk.ObtemAnoCalendario();
  }

  if (tipo == 9) {
    if (ObtemColecaoVesk().Vazia()) {
      semDados();
      return;
    }
  } else if (tipo != 2) {
    TColecaoVeskItem itens(vesk, vesk);
    if (itens.Vazia() && ObtemAnexos(vesk).Vazia()) {
      semDados();
      return;
    }
  }

  TColecaoVesk& catalogo = ObtemColecaoVesk();
  const bool dividido = LeiauteDividido(ano, especial);
  auto comprovantes = [&](const std::string& beneficiario, bool visualizar) {
    if (vesk.ObtemResumoTotal().TOT_BENEF.Valor() > 0) TFoImprComprovante::Executa(vesk, beneficiario, visualizar);
  };
  switch (codigo) {
    case 1:
    case 3:
      (dividido ? ImprimeRelatoBenefPorCodigoDed : ImprimeRelatoBenefPorCodigo)(vesk, catalogo, true, codigo == 3);
      break;
    case 2:
    case 4: ImprimeRelatoBenefPorCodigo(vesk, catalogo, false, codigo == 4); break;
    case 5: (dividido ? ImprimeRelatoListaBenefDed : ImprimeRelatoListaBenef)(vesk, catalogo, true); break;
    case 6: ImprimeRelatoListaBenef(vesk, catalogo, false); break;
    case 7:
    case 8: ImprimeRelatoGerencial(catalogo, codigo == 7); break;
    case 10: (dividido ? ImprimeRelatoDeclaracaoDed : ImprimeRelatoDeclaracao)(vesk, catalogo, true); break;
    case 11: ImprimeRelatoDeclaracao(vesk, catalogo, false); break;
    // The receipts are read from a work folder of their own: nothing of the
    // data folder is theirs to remove.
    case 12: ImprimeRelatoRecibo(arquivos, false, {}); break;
    case 14:
    case 15: comprovantes({}, codigo == 14); break;
    case 18:
    case 19: comprovantes(ni, codigo == 18); break;
    case 16:
    case 17:
      if (auto* pendencias = qobject_cast<TFoPendencias*>(JanelasPrincipais::FoPendencias.data())) {
        pendencias->Frame()->Visualizar = codigo == 16;
        pendencias->Frame()->BbImprimirClick();
      }
      break;
    case 20:
      (dividido ? ImprimeRelatoTotalMensalCodigoDed : ImprimeRelatoTotalMensalCodigo)(vesk, catalogo, true);
      break;
    case 21: ImprimeRelatoTotalMensalCodigo(vesk, catalogo, false); break;
    default: break;
  }
}

void TVesk2010::despachaAnalise(int codigo) {
  FimImpressao fim;
  std::vector<std::string> arquivos;
  DeclaracaoRascunho rascunho;
  // Only an installed printer is asked for here, not the default one.
  if (!platform::printingAvailable()) {
    AvisaSemImpressora();
    return;
  }
  const int relatorio = ExecutaAssistRelatoriosAnalisa(arquivos, rascunho.vesk, codigo, this);
  if (relatorio == CodigoRelatorio::Nenhum) return;
  if (relatorio == CodigoRelatorio::Recibos) {
    ImprimeRelatoRecibo(arquivos, false, {});
    return;
  }
  for (const std::string& arquivo : arquivos) {
    // Each file's text in a work folder of its own, gone with it; the
    // unpacking has told the user why it failed.
    TPastaDados::TDescompactacao pasta;
    if (!DescomprimeDeclaracao(arquivo, pasta, this)) continue;
    const fs::path texto = pasta.Entrada("DECLAR.TXT");
    const CabecalhoTexto cabecalho = LeCabecalhoTexto(texto);
    if (!cabecalho.temDados) {
      platform::showMessage(u("Não há dados a serem impressos"), platform::DialogType::Custom);
      return;
    }
    const bool dividido = LeiauteDividido(cabecalho.ano, cabecalho.especial);
    switch (relatorio) {
      case 1:
      case 3:
        (dividido ? ImprimeRelatoBenefPorCodigoAnalisaDed : ImprimeRelatoBenefPorCodigoAnalisa)(texto, true,
                                                                                              relatorio == 3);
        break;
      case 2:
      case 4: ImprimeRelatoBenefPorCodigoAnalisa(texto, false, relatorio == 4); break;
      case 5: (dividido ? ImprimeRelatoListaBenefAnalisaDed : ImprimeRelatoListaBenefAnalisa)(texto, true); break;
      case 6: ImprimeRelatoListaBenefAnalisa(texto, false); break;
      case 10: (dividido ? ImprimeDeclaracaoAnalisaDed : ImprimeDeclaracaoAnalisa)(texto, true); break;
      case 11: ImprimeDeclaracaoAnalisa(texto, false); break;
      case 21: ImprimeRelatoTotalMensalCodigoAnalisa(texto, false); break;
      default: ImprimeRelatoTotalMensalCodigoAnalisa(texto, true); break;
    }
  }
}

void TVesk2010::gravaEntrega() {
  if (!declaracaoAberta_ && PodeAbrirForm(u("FoAbreDeclaracao")) && FecharDeclaracao() &&
      ExecutaAbreDeclaracao(ObtemDeclaracao(), ObtemColecaoVesk(), u("Abrir declaração para gravação"), this) &&
      PodeAbrirForm(u("FoInformacoesVESK")))
    AbrirDeclaracao();
  if (!declaracaoAberta_ || !PodeAbrirForm(u("FoAssistGeracao"))) return;
  // The writing's work folder stays until its receipt is printed.
  std::shared_ptr<TPastaGravacao> trabalho;
  std::string arquivo;
  if (ExecutaAssistGeracao(this, arquivo, ObtemDeclaracao(), ObtemColecaoVesk(), &trabalho))
    ImprimeReciboGravacao(arquivo, trabalho.get());
}

} // namespace vesk
