// The current declaration of the main window: obtaining it and the
// catalogue, opening it in the editor, closing and reopening it, the page
// change and the go-to-field call-back.
#include "vesk2010/ui/TVesk2010.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/RecuperaArquivo.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/ui/FDeclaracao.h"

#include <QMetaObject>
#include <QScopedValueRollback>
#include <QTabWidget>

#include <cerrno>

namespace vesk {

namespace {

bool consultaFechamento(QWidget* janela) {
  if (!janela) return true;
  bool pode = true;
  if (janela->metaObject()->indexOfMethod("PodeFechar()") >= 0)
    QMetaObject::invokeMethod(janela, "PodeFechar", Qt::DirectConnection, Q_RETURN_ARG(bool, pode));
  return pode;
}

// Rolls back a transaction of the declaration; a failure changes nothing
// (the connection's end rolls it back in any case).
void desfaz(platform::fb::Transaction* transacao) {
  if (!transacao || !transacao->active()) return;
  try {
    transacao->rollback();
  } catch (const platform::fb::Error&) {
  }
}

} // namespace

TVesk& TVesk2010::ObtemDeclaracao() {
  if (!vesk_) {
    errosVesk_ = std::make_unique<TErros>();
    vesk_ = std::make_unique<TVesk>();
    vesk_->DefineErros(errosVesk_.get());
    TResponsavel& r = vesk_->ObtemResponsavel();
    for (TDadoBasico* d : {static_cast<TDadoBasico*>(&r.Fone.DDD), static_cast<TDadoBasico*>(&r.Fone.Numero),
                           static_cast<TDadoBasico*>(&r.Fone.Ramal), static_cast<TDadoBasico*>(&r.Fax.DDD),
                           static_cast<TDadoBasico*>(&r.Fax.Numero), static_cast<TDadoBasico*>(&r.Fax.Ramal),
                           static_cast<TDadoBasico*>(&r.Email), static_cast<TDadoBasico*>(&vesk_->ObtemResponsavelCnpj())})
      d->DefinePermiteVazio(true);
  }
  return *vesk_;
}

TColecaoVesk& TVesk2010::ObtemColecaoVesk() {
  if (!colecao_) colecao_ = std::make_unique<TColecaoVesk>();
  return *colecao_;
}

void TVesk2010::FecharColecoes() {
  frDeclaracao_->DefineDeclaracao(nullptr);
  frDeclaracao_->DefineColecao(nullptr);
  vesk_.reset();
  colecao_.reset();
  TColecao::DesligaBancoDeclaracao();
  TColecao::FechaConexoes();
}

bool TVesk2010::AbrirDeclaracao() {
  if (TColecao::BancoControleInutilizavel() || TColecao::BancoDeclaracaoInutilizavel()) {
    TColecao::DesligaBancoDeclaracao();
    TColecao::ReabilitaBancoDeclaracao();
    return false;
  }
  TVesk& v = ObtemDeclaracao();
  if (CalculaResumo) CalculaResumo(v);
  declaracaoAberta_ = true;
  frDeclaracao_->DefineDeclaracao(&v);
  frDeclaracao_->DefineColecao(&ObtemColecaoVesk());
  frDeclaracao_->setEnabled(true);
  frDeclaracao_->PgDeclaracao()->setEnabled(true);
  frDeclaracao_->Abre([this](const std::string& a, const std::string& i, int c) { PosicionaCampo(a, i, c); }, this);
  atualizaMenus();
  frDeclaracao_->DefineSincronizacao(Acao(Comando::MiSincronizar)->isChecked());
  frDeclaracao_->show();
  frDeclaracao_->Frame(TFrDeclaracao::TsInformacoes)->FocaInicial();
  v.DefineScp(false);
  update();
  return true;
}

bool TVesk2010::FecharDeclaracao() {
  const QScopedValueRollback<bool> fechando(fechando_, true);
  // A copy of a removed file exists; at the program's end no copy keeps the
  // declaration open: the program holds the file and asks the clerk before
  // it ends (DadosRetidos.h).
  auto preservada = [] { return TColecao::PreservaArquivoDeclaracao() || FimDoPrograma(); };
  // The pages and the declaration go, and the connection ends.
  auto solta = [this] {
    if (frDeclaracao_->isEnabled()) frDeclaracao_->Fecha();
    frDeclaracao_->DefineDeclaracao(nullptr);
    vesk_.reset();
    errosVesk_.reset();
    TColecao::DesligaBancoDeclaracao();
    declaracaoAberta_ = false;
  };
  if (TColecao::BancoDeclaracaoInutilizavel()) {
    if (!declaracaoAberta_) return true;
    // The pending-issues check reads the same database: it stops first.
    if (!consultaFechamento(JanelasPrincipais::FoPendencias)) return false;
    // A close asked for before is this one, which tells what keeps it.
    descarteAgendado_ = false;
    consultaFechamento(JanelasPrincipais::FoPesquisar);
    // Nothing the pages hold is saved: the work the failed step left is
    // rolled back before anything that ends a transaction runs, then the
    // pages and the declaration go and the connection ends undoing the rest.
    desfaz(vesk_->TransacaoColecoes());
    desfaz(vesk_->TransacaoAnexos());
    // A file removed meanwhile holds what was saved before: it goes only
    // once a copy of it exists (or at the program's end: preservada).
    if (!preservada()) return false;
    solta();
    // The unusable database is no longer attached: the next declaration
    // opens afresh.
    TColecao::ReabilitaBancoDeclaracao();
    atualizaMenus();
    update();
    return true;
  }
  bool resultado = true;
  if (declaracaoAberta_) {
    // The pending-issues window refuses while its check runs: the
    // declaration it reads stays open.
    if (!consultaFechamento(JanelasPrincipais::FoPendencias)) {
      atualizaMenus();
      return false;
    }
    descarteAgendado_ = false;
    resultado = consultaFechamento(JanelasPrincipais::FoPesquisar) && resultado;
    // A file removed while open is the declaration's only copy: the
    // declaration lets go of it only once a copy exists elsewhere.
    if (frDeclaracao_->PodeSair() && preservada()) {
      solta();
    } else {
      resultado = false;
    }
  }
  atualizaMenus();
  update();
  return resultado;
}

void TVesk2010::ReabrirDeclaracao() {
  TVesk copia;
  TErros erros;
  copia.DefineErros(&erros);
  ObtemDeclaracao().CopiaPara(copia);
  if (!FecharDeclaracao()) return;
  TVesk& v = ObtemDeclaracao();
  v.DefineVeskDk({});
  v.ObtemContribuinte().AtribuiBase(copia.ObtemContribuinte().ObtemNiSemDV());
  v.AtribuiAnoCalendario(copia.ObtemAnoCalendario());
  if (!ObtemColecaoVesk().AbreDeclaracao(v)) return;
  // Under the rules it is opened with now, its totals are recomputed.
  v.ObtemResumoTotal().OK = 0;
  AbrirDeclaracao();
}

void TVesk2010::FrDeclaracaoChange() {
  using P = TFrDeclaracao;
  static const int contextos[6] = {12000, 12010, 50100, 50500, 50200, 50300};
  const P::Pagina pagina = frDeclaracao_->PaginaAtiva();
  frDeclaracao_->PgDeclaracao()->setProperty("ContextoAjuda", contextos[pagina]);
  if (pagina == P::TsResumo && CalculaResumo && !Ocupado) {
    Ocupado = 1;
    int r = 0;
    try {
      r = CalculaResumo(ObtemDeclaracao());
    } catch (...) {
      Ocupado = 0;
      throw;
    }
    Ocupado = 0;
    if (r != 1) {
      frDeclaracao_->AtivaPagina(static_cast<P::Pagina>(frDeclaracao_->PaginaAnterior()));
      FrDeclaracaoChange();
      return;
    }
  }
  frDeclaracao_->Frame(pagina)->FocaInicial();
}

void TVesk2010::PosicionaCampo(const std::string& chaveAnexo, const std::string& chaveItem, int campo) {
  using P = TFrDeclaracao;
  TFrDeclaracao& fr = *frDeclaracao_;
  if (!declaracaoAberta_) return;
  const bool noComprovante = fr.PaginaAtiva() == P::TsComprovante;
  auto podeMudar = [&] { return !noComprovante || fr.Frame(P::TsComprovante)->SaiDaPagina(); };
  // The annex frame: the court frame for sources of kind 1, else the funds'.
  int tipo = fr.Frame(P::TsFundos)->TipoDaFonte(chaveAnexo);
  if (tipo < 0) tipo = fr.Frame(P::TsAdvogado)->TipoDaFonte(chaveAnexo);
  const bool haAnexos = tipo >= 0;
  P::Pagina anexo = tipo == 1 ? P::TsAdvogado : P::TsFundos;
  auto processa = [] { platform::pumpEvents(true); };
  auto foca = [&](P::Pagina pagina, int codigo) {
    if (fr.PaginaAtiva() == pagina) fr.Frame(pagina)->FocaCampo(codigo);
  };
  auto vai = [&](P::Pagina pagina) {
    if (fr.PaginaLigada(pagina)) fr.AtivaPagina(pagina);
  };
  if (campo == 0 || campo == 3 || campo == 41) {
    fr.Frame(P::TsComprovante)->PosicionaItem(chaveItem);
    processa();
    if (campo == 41) vai(P::TsComprovante);
    if (campo != 41) foca(P::TsComprovante, campo);
    return;
  }
  if (campo == 1 || campo == 42 || campo > 46) return;
  if ((campo >= 6 && campo <= 18) || campo == 43) {
    vai(P::TsInformacoes);
    processa();
    foca(P::TsInformacoes, campo);
    return;
  }
  if (campo == 2 || (campo >= 19 && campo <= 24)) {
    const bool muda = podeMudar();
    fr.Frame(P::TsBeneficiariosVesk)->PosicionaItem(chaveItem);
    if (muda && !(campo == 2 && noComprovante)) vai(P::TsBeneficiariosVesk);
    processa();
    if (campo != 2) foca(P::TsBeneficiariosVesk, campo);
    return;
  }
  if (!haAnexos) return;
  if (campo == 5) {
    if (noComprovante) {
      fr.Frame(anexo)->PosicionaAnexo(chaveAnexo, tipo);
      fr.Frame(anexo)->PosicionaItem(chaveItem);
    }
    if (podeMudar()) vai(P::TsAdvogado);
    processa();
    return;
  }
  // The process, court and municipality of a court item (44-46) go where
  // its other fields go.
  if ((campo >= 33 && campo <= 40) || campo >= 44) anexo = P::TsAdvogado;
  const bool muda = podeMudar();
  if (campo == 25 || campo == 26 || campo == 33 || campo == 34) {
    fr.Frame(anexo)->PosicionaAnexo(chaveItem, anexo == P::TsAdvogado ? 1 : tipo);
  } else {
    fr.Frame(anexo)->PosicionaAnexo(chaveAnexo, tipo);
    fr.Frame(anexo)->PosicionaItem(chaveItem);
  }
  if (muda && !(campo == 4 && noComprovante)) vai(anexo);
  processa();
  if (campo != 4) foca(anexo, campo);
}

void TVesk2010::ConcluiAlteracaoMatriz() {
  const std::string arquivo = ObtemDeclaracao().Arquivo;
  const std::string arquivoAnterior = ObtemDeclaracao().ArquivoAnterior;
  if (ObtemDeclaracao().ArquivoTrocado && FecharDeclaracao()) {
    TColecao::DesligaBancoDeclaracao();
    // The previous file is renamed over the new name in one step, through
    // the door: a file that had that name is replaced only by the
    // declaration's data, never removed first. The mark goes only once the
    // file has its new name.
    TPastaDados::TResposta r;
    r.erro = EINVAL;
    if (!arquivo.empty() && !arquivoAnterior.empty()) r = TPastaDados::Renomeia(arquivoAnterior, arquivo, true);
    if (r) {
      ObtemDeclaracao().ArquivoTrocado = 0;
      ObtemDeclaracao().ArquivoAnterior.clear();
    } else if (r.bloqueada) {
      TErro::MostraMensagem(r.motivo, TipoDialogo::Erro);
    } else {
      TErro::MostraMensagem(platform::utf8ToCp1252("Não foi possível renomear o arquivo ") + arquivoAnterior +
                                platform::utf8ToCp1252(" para ") + arquivo + ": " + platform::TextoCausa(r.erro) + ".",
                            TipoDialogo::Erro);
    }
  }
  TColecao::DesligaBancoDeclaracao();
  FecharColecoes();
}

} // namespace vesk
