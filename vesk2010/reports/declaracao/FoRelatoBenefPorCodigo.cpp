#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigo.h"

#include "platform/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

TFoRelatoBenefPorCodigo* FoRelatoBenefPorCodigo = nullptr;
TFoRelatoBenefPorCodigo* FoRelatoBenefPorCodigoDed = nullptr;

// The key-ordered list: code by code.
constexpr std::uint8_t kOrdemChave = 1;

bool ProcessoComoFonte(const TAnexoFC& fonte) { return fonte.ObtemContribuinte().TipoNi() == TiposNi::Processo; }

} // namespace

TFoRelatoBenefPorCodigo::TFoRelatoBenefPorCodigo(TColecaoVesk& colecao, bool analitico, bool dividido)
    : TFoTotaisPorCodigo(analitico, dividido, false), colecao_(colecao) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

TFoRelatoBenefPorCodigo::~TFoRelatoBenefPorCodigo() {
  itemAnexo_.reset();
  if (anexoAtual_) anexoAtual_->LiberaItens();
  anexoAtual_.reset();
  itemDeclarante_.reset();
}

bool TFoRelatoBenefPorCodigo::Prepara(const TVesk& vesk) {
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

void TFoRelatoBenefPorCodigo::AbreItensAnexo() {
  itensAnexo_ = &anexoAtual_->ObtemItens();
  itensAnexo_->DefineOrdem(kOrdemChave);
  itensAnexo_->DefineModoLista(1);
  itensAnexo_->CarregaPrimeiro(*itemAnexo_);
}

void TFoRelatoBenefPorCodigo::AntesDeImprimir() {
  IniciaGeracao();
  faseAnexos_ = anexoEmCurso_ = false;
  codigoAtual_.clear();
  itensDeclarante_->CarregaPrimeiro(*itemDeclarante_);
  anexos_->CarregaPrimeiro(*anexoAtual_);
  AbreItensAnexo();
  ContadorDados = 0;
  InicioGeracao(false);
}

bool TFoRelatoBenefPorCodigo::MaisGrupos() { return !(itensDeclarante_->NoFim() && anexos_->NoFim()); }

void TFoRelatoBenefPorCodigo::AbreFonte() {
  codigoAtual_.clear();
  anexoEmCurso_ = true;
  const TContribuinte& id = anexoAtual_->ObtemContribuinte();
  const QString ni = Q(id.ObtemNiFormatado());
  DefineFonte(ni, Q(id.Nome.ObtemTexto()));
  HabilitacaoFundo(true);
  Relatorio.newPage();
  // Every source gets its own footer label.
  if (id.TipoFonte() == 0)
    DefineRodapeFonte(QStringLiteral("Fundo ou clube: ") + ni);
  else if (ProcessoComoFonte(*anexoAtual_))
    DefineRodapeFonte(QStringLiteral("Processo : ") + ni);
  else
    DefineRodapeFonte(QStringLiteral("Advogado/Esc. de advocacia: ") + ni);
  ImprimeDetalhe = false;
}

bool TFoRelatoBenefPorCodigo::ProximoItem() {
  // The declarant's own items.
  if (!itensDeclarante_->NoFim()) {
    const std::string& codigo = itemDeclarante_->CodigoRetencao().Codigo();
    if (!codigoAtual_.empty() && codigoAtual_ != codigo) {
      // The group ends; the item opens the next one.
      codigoAtual_ = codigo;
      return false;
    }
    if (codigoAtual_.empty()) codigoAtual_ = codigo;
    TomaItem(*itemDeclarante_);
    itensDeclarante_->CarregaProximo(*itemDeclarante_);
    return true;
  }
  if (!faseAnexos_) {
    faseAnexos_ = true;
    return false;
  }
  if (anexos_->NoFim()) return false;
  if (!anexoEmCurso_) {
    // The source's opening: its page, no item.
    AbreFonte();
    return true;
  }
  if (itensAnexo_->NoFim()) {
    ImprimeDetalhe = false;
    itensAnexo_ = nullptr;
    anexoAtual_->LiberaItens();
    anexoAtual_->Limpa();
    anexoAtual_->DefineFonteDk({});
    anexos_->CarregaProximo(*anexoAtual_);
    if (anexos_->NoFim()) return false;
    anexoEmCurso_ = false;
    AbreItensAnexo();
    return false;
  }
  const std::string& codigo = itemAnexo_->CodigoRetencao().Codigo();
  if (codigoAtual_ != codigo) {
    codigoAtual_ = codigo;
    return false;
  }
  TomaItem(*itemAnexo_);
  itensAnexo_->CarregaProximo(*itemAnexo_);
  return true;
}

void TFoRelatoBenefPorCodigo::AntesCabecalho() {
  if (!anexoAtual_) return;
  const TAnexoFC& f = *anexoAtual_;
  const TContribuinte& id = f.ObtemContribuinte();
  if (id.TipoFonte() != 1) {
    DefineTituloFonte(QStringLiteral("Fundo ou clube de investimentos:"), false);
    return;
  }
  if (!ProcessoComoFonte(f)) {
    // A court source identified by its lawyer: titled as one in both layouts.
    DefineTituloFonte(QStringLiteral("Advogado/Escritório de advocacia:"), false);
    return;
  }
  const TAdvogadoAnexo& adv = f.Advogado();
  const bool semAdvogado = Dividido() ? adv.ObtemNiFormatado().empty() && adv.Nome.ObtemTexto().empty()
                                      : platform::trim(adv.ObtemNi()).empty() && adv.Nome.ObtemTexto().empty();
  DefineTituloFonte(QStringLiteral("Processo :"), true);
  DefineNomeFonte(semAdvogado ? QStringLiteral("  Advogado/Esc. de advocacia: Não informado")
                              : QStringLiteral("  Advogado/Esc. de advocacia: ") + Q(adv.ObtemNiFormatado()) +
                                    (Dividido() ? QStringLiteral(" / ") : QStringLiteral("  / ")) +
                                    Q(adv.Nome.ObtemTexto()));
}

namespace {

void Imprime(TFoRelatoBenefPorCodigo*& instancia, const TVesk& vesk, TColecaoVesk& colecao, bool visualizar,
             bool analitico, bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoRelatoBenefPorCodigo> relato =
      dividido ? std::make_unique<TFoRelatoBenefPorCodigoDed>(colecao, analitico)
               : std::make_unique<TFoRelatoBenefPorCodigo>(colecao, analitico);
  instancia = relato.get();
  struct Limpa {
    TFoRelatoBenefPorCodigo*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(vesk)) return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeRelatoBenefPorCodigo(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar, bool analitico) {
  Imprime(FoRelatoBenefPorCodigo, vesk, colecao, visualizar, analitico, false);
}

void ImprimeRelatoBenefPorCodigoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar, bool analitico) {
  Imprime(FoRelatoBenefPorCodigoDed, vesk, colecao, visualizar, analitico, true);
}

} // namespace vesk
