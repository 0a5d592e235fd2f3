#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigo.h"

#include "platform/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

TFoRelatoTotalMensalCodigo* FoRelatoTotalMensalCodigo = nullptr;
TFoRelatoTotalMensalCodigo* FoRelatoTotalMensalCodigoDed = nullptr;

constexpr std::uint8_t kOrdemChave = 1;

bool ProcessoComoFonte(const TAnexoFC& fonte) { return fonte.ObtemContribuinte().TipoNi() == TiposNi::Processo; }

} // namespace

TFoRelatoTotalMensalCodigo::TFoRelatoTotalMensalCodigo(TColecaoVesk& colecao, bool dividido)
    : TFoTotalMensal(dividido ? QStringLiteral("Mensal por código - total") : QStringLiteral("Total mensal por código"),
                     dividido, false),
      colecao_(colecao) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

TFoRelatoTotalMensalCodigo::~TFoRelatoTotalMensalCodigo() {
  itemAnexo_.reset();
  if (anexoAtual_) anexoAtual_->LiberaItens();
  anexoAtual_.reset();
  itemDeclarante_.reset();
}

bool TFoRelatoTotalMensalCodigo::Prepara(const TVesk& vesk) {
  if (!declaracao_.Carrega(vesk, colecao_)) return false;
  TVesk& v = declaracao_.Declaracao();
  itensDeclarante_ = &ObtemItens(v);
  itensDeclarante_->DefineOrdem(kOrdemChave);
  itensDeclarante_->DefineModoLista(1);
  itemDeclarante_ = TVeskItem::Create(v, v);
  anexoAtual_ = std::make_unique<TAnexoFC>(v, 1);
  anexoAtual_->DefineFonteDk("0");
  anexos_ = &ObtemAnexos(v);
  anexos_->AbreImpressao();
  itemAnexo_ = TVeskItem::Create(v, *anexoAtual_);
  TotalDados = declaracao_.QuantidadeItens();
  return true;
}

void TFoRelatoTotalMensalCodigo::AbreItensAnexo() {
  itensAnexo_ = &anexoAtual_->ObtemItens();
  itensAnexo_->DefineOrdem(kOrdemChave);
  itensAnexo_->DefineModoLista(1);
  itensAnexo_->CarregaPrimeiro(*itemAnexo_);
}

void TFoRelatoTotalMensalCodigo::AntesDeImprimir() {
  IniciaGeracao();
  declaranteTerminado_ = anexoIniciado_ = false;
  itensDeclarante_->CarregaPrimeiro(*itemDeclarante_);
  anexos_->CarregaPrimeiro(*anexoAtual_);
  AbreItensAnexo();
  ContadorDados = 0;
  InicioGeracao(false);
}

void TFoRelatoTotalMensalCodigo::Grupo(TColecaoVeskItem& itens, TVeskItem& item) {
  IniciaGrupo();
  ZeraAcumuladores();
  const std::string codigo = item.CodigoRetencao().Codigo();
  DefineCodigo(codigo, item.CodigoRetencao().Resumo());
  while (!itens.NoFim() && item.CodigoRetencao().Codigo() == codigo) {
    Acumula(item);
    itens.CarregaProximo(item);
  }
}

bool TFoRelatoTotalMensalCodigo::ProximoGrupo() {
  if (itensDeclarante_->NoFim() && !declaranteTerminado_) {
    // The first record after the declarant's items prints nothing.
    declaranteTerminado_ = true;
    SemGrupo();
    return true;
  }
  if (!itensDeclarante_->NoFim()) {
    Grupo(*itensDeclarante_, *itemDeclarante_);
    return true;
  }
  if (anexos_->NoFim()) return false;
  if (!anexoIniciado_) {
    // A source begins: its page, no group.
    anexoIniciado_ = true;
    const TContribuinte& id = anexoAtual_->ObtemContribuinte();
    const QString ni = Q(id.ObtemNiFormatado());
    DefineFonte(ni, Q(id.Nome.ObtemTexto()));
    HabilitacaoFundo(true);
    Relatorio.newPage();
    if (id.TipoFonte() == 0) {
      DefineRodapeFonte(QStringLiteral("Fundo ou clube: ") + ni);
    } else if (ProcessoComoFonte(*anexoAtual_)) {
      DefineRodapeFonte(QStringLiteral("Processo : ") + ni);
      const TAdvogadoAnexo& adv = anexoAtual_->Advogado();
      DefineFonte(ni + QStringLiteral(" Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                      QStringLiteral(" ") + Q(adv.Nome.ObtemTexto()),
                  Q(id.Nome.ObtemTexto()));
    } else {
      DefineRodapeFonte(QStringLiteral("Advogado/Esc. de advocacia: ") + ni);
    }
    SemGrupo();
    return true;
  }
  if (itensAnexo_->NoFim()) {
    ZeraAcumuladores();
    SemGrupo();
    itensAnexo_ = nullptr;
    anexoAtual_->LiberaItens();
    anexoAtual_->Limpa();
    anexoAtual_->DefineFonteDk({});
    anexos_->CarregaProximo(*anexoAtual_);
    if (anexos_->NoFim()) return false;
    anexoIniciado_ = false;
    AbreItensAnexo();
    return true;
  }
  Grupo(*itensAnexo_, *itemAnexo_);
  return true;
}

void TFoRelatoTotalMensalCodigo::AntesCabecalho() {
  // The fund line shows on every page of an annex, also on one that begins
  // with a new code.
  if (!anexoAtual_) return;
  const TAnexoFC& f = *anexoAtual_;
  const TContribuinte& id = f.ObtemContribuinte();
  if (id.TipoFonte() != 1) {
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimentos: "), false);
    return;
  }
  if (!ProcessoComoFonte(f)) {
    DefineTituloFonte(QStringLiteral("Advogado/Escritório de advocacia:"), false);
    return;
  }
  const TAdvogadoAnexo& adv = f.Advogado();
  DefineTituloFonte(QStringLiteral("Processo :"), true);
  if (Dividido())
    DefineNomeFonte(adv.ObtemNiFormatado().empty() && adv.Nome.ObtemTexto().empty()
                        ? QStringLiteral("  Advogado/Esc. de advocacia: Não preenchido")
                        : QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                              QStringLiteral(" / ") + Q(adv.Nome.ObtemTexto()));
  else
    DefineNomeFonte(QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                    QStringLiteral("  / ") + Q(adv.Nome.ObtemTexto()));
}

namespace {

void Imprime(TFoRelatoTotalMensalCodigo*& instancia, const TVesk& vesk, TColecaoVesk& colecao, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoTotalMensalCodigo> relato =
      dividido ? std::make_unique<TFoRelatoTotalMensalCodigoDed>(colecao)
               : std::make_unique<TFoRelatoTotalMensalCodigo>(colecao);
  instancia = relato.get();
  struct Limpa {
    TFoRelatoTotalMensalCodigo*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(vesk)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoTotalMensalCodigo(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoTotalMensalCodigo, vesk, colecao, visualizar, false);
}

void ImprimeRelatoTotalMensalCodigoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar) {
  Imprime(FoRelatoTotalMensalCodigoDed, vesk, colecao, visualizar, true);
}

} // namespace vesk
