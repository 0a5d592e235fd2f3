/*
 * Walks the beneficiaries with the collection's cursor and hands each printable proof to the
 * layout. Prepara must come before the run: it loads the first beneficiary and puts the collection
 * in number order, which the destructor undoes. Each pass begins in AntesDeImprimir and pulls
 * proofs through PrecisaDados until the walk or the slice ends. Registrar ties the passes
 * together: on, the pass is new, notes where it began and logs; off, it repeats the same slice
 * from that point without logging again.
 */
#include "vesk2010/reports/comprovantes/FoImprComprovante.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/reports/comum/Preview.h"

namespace vesk {

namespace {

TFoImprComprovante* FoImprComprovante = nullptr;

} // namespace

void TFoImprComprovante::Executa(TVesk& vesk, const std::string& ni, bool visualizar) {
  // A run in progress is left alone.
  if (FoImprComprovante) return;
  TFoImprComprovante form(vesk);
  FoImprComprovante = &form;
  struct Limpa {
    ~Limpa() { FoImprComprovante = nullptr; }
  } limpa;
  form.Prepara(ni);
  form.Executa(visualizar);
}

TFoImprComprovante::TFoImprComprovante(TVesk& vesk)
    : TFoRelato(QStringLiteral("Comprovantes de rendimentos")), Declaracao(vesk) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
  Relatorio.needData = [this] { return PrecisaDados(); };
  MontaBandas();
}

// Beneficiarios is null when Prepara never ran, and then there is no order or list mode to give
// back.
TFoImprComprovante::~TFoImprComprovante() {
  ArquivoErros.Fecha();
  // The proofs before the beneficiary they are linked to.
  ComprovanteAtual = nullptr;
  ComprovantePF.reset();
  ComprovantePJ.reset();
  if (Beneficiarios) {
    Beneficiarios->DefineOrdem(ordemAnterior_);
    Beneficiarios->DefineModoLista(listaAnterior_);
  }
}

std::filesystem::path TFoImprComprovante::CaminhoLog() { return TArquivosErro::Arquivo("ImprComp.err"); }

void TFoImprComprovante::Prepara(const std::string& ni) {
  Beneficiario = std::make_unique<TBeneficiarioVesk>(&Declaracao);
  Beneficiarios = &ObtemBeneficiarios(Declaracao);
  ordemAnterior_ = Beneficiarios->Ordem();
  listaAnterior_ = Beneficiarios->ModoLista();
  // By number, one beneficiary at a time through the cursor, which can be
  // placed at the beneficiary a slice begins with.
  Beneficiarios->DefineOrdem(0);
  Beneficiarios->DefineModoLista(false);
  Comprovantes = &ObtemComprovantes(Declaracao);
  Primeiro = true;
  // Declined, or while the data folder's gate keeps it shut, the run goes
  // on without log lines.
  if (const std::filesystem::path log = CaminhoLog(); !log.empty()) CriaArquivoTexto(ArquivoErros, log);
  ContadorDados = 0;
  UmBeneficiario = !ni.empty();
  if (UmBeneficiario)
    Beneficiario->CarregaNi(ni);
  else
    Beneficiarios->CarregaPrimeiro(*Beneficiario);
  MaisFatias = false;
  Registrar = true;
  // The total is stored scaled, so dividing by kEscala gives the whole count. At zero, progress is
  // neither counted nor shown, which also avoids a division by zero.
  TotalDados = static_cast<int>(Declaracao.ObtemResumoTotal().TOT_BENEF.Valor() / TNumero::kEscala);
}

// Beneficiario still holds the one that did not fit in the last slice, so a new pass takes it as
// its start. Primeiro makes the walk use it as loaded; without that the first step would skip it.
void TFoImprComprovante::AntesDeImprimir() {
  if (Registrar) {
    NiInicioFatia = Beneficiario->ObtemNiFormatado();
    ContadorInicioFatia = ContadorDados;
  } else {
    // The same slice again: from the beneficiary it began with.
    Beneficiario->CarregaNi(NiInicioFatia);
    ContadorDados = ContadorInicioFatia;
  }
  Beneficiarios->Localiza(*Beneficiario);
  Primeiro = true;
  ParteIN4 = false;
  PreviewAssociado = AssociarPreview;
  InicioGeracao(true);
  MaisFatias = false;
  novoComprovante_ = false;
  paginaInicio_ = 1;
}

void TFoImprComprovante::GeraProximasPaginas() {
  AssociarPreview = true;
  Registrar = true;
  Relatorio.prepare();
}

// Serves the direct print: a further job is wanted only if the last pass stopped at the page
// limit. Registrar goes back on so that this job notes its own start.
bool TFoImprComprovante::OutroTrabalho() {
  if (!MaisFatias) return false;
  Registrar = true;
  return true;
}

bool TFoImprComprovante::PrecisaDados() {
  const bool mais = ProximoComprovante();
  if (TotalDados > 0)
    Relatorio.setProgress(static_cast<int>(static_cast<long long>(ContadorDados) * 100 / TotalDados));
  if (mais)
    PreencheComprovante();
  else
    Registrar = false;
  return mais;
}

// Finds the next proof to print and answers false at the end of the walk or slice. A beneficiary
// passed over goes round the loop again; with one chosen beneficiary the second round ends the
// run, so an unprintable one yields no page.
bool TFoImprComprovante::ProximoComprovante() {
  // The IN4 part of the beneficiary just printed, on pages of its own and
  // without a slice test.
  if (!Primeiro && ComprovanteAtual && ComprovanteAtual == ComprovantePJ.get() && !ParteIN4 &&
      ComprovantePJ->TemParteIN4()) {
    ParteIN4 = true;
    IndiceRendimento = 0;
    linhasImpressas_ = 0;
    return true;
  }
  ParteIN4 = false;
  while (!Beneficiarios->NoFim()) {
    if (Primeiro) {
      Primeiro = false;
    } else if (UmBeneficiario) {
      return false;
    } else {
      Beneficiarios->CarregaProximo(*Beneficiario);
      if (Beneficiarios->NoFim()) return false;
    }
    PreparaComprovante();
    // Nothing to show, or neither a CPF nor a CNPJ: passed over silently.
    if (!ComprovanteAtual || !ComprovanteAtual->TemRendimentos()) continue;
    if (!Imprimivel()) {
      if (Registrar) RegistraNaoImprimivel();
      continue;
    }
    // A pass ends between proofs once it has its pages; this beneficiary
    // begins the next slice or print job.
    if (Relatorio.pageNumber() >= PaginasPorFatia) {
      MaisFatias = true;
      if (PreviewAssociado) {
        Registrar = false;
        HabilitaProximasPaginas();
      }
      return false;
    }
    novoComprovante_ = true;
    linhasImpressas_ = 0;
    return true;
  }
  return false;
}

// The two proof objects are made once, linked to the one Beneficiario, and reused. Limpa before
// Carrega keeps the previous beneficiary's values out of this proof.
void TFoImprComprovante::PreparaComprovante() {
  switch (Beneficiario->TipoNi()) {
    case TiposNi::Cpf:
      if (!ComprovantePF) ComprovantePF = std::make_unique<TComprovantePF>(*Beneficiario);
      ComprovanteAtual = ComprovantePF.get();
      break;
    case TiposNi::Cnpj:
      if (!ComprovantePJ) ComprovantePJ = std::make_unique<TComprovantePJ>(*Beneficiario);
      ComprovanteAtual = ComprovantePJ.get();
      IndiceRendimento = 0;
      break;
    default:
      ComprovanteAtual = nullptr;
      break;
  }
  if (!ComprovanteAtual) return;
  ComprovanteAtual->Limpa();
  Comprovantes->Carrega(*ComprovanteAtual);
  // A legal person with IN4 lines only prints its IN4 part at once.
  if (ComprovanteAtual == ComprovantePJ.get() && ComprovantePJ->TemParteIN4() && !ComprovantePJ->TemParteComum())
    ParteIN4 = true;
  ComprovanteAtual->DefineAlterado(false);
  if (TotalDados > 0) ContadorDados += ComprovanteAtual->QuantidadeItens();
}

// A legal person needs only PodeImprimir; an individual must also have a value to show. The test
// order matters, as TemValor dereferences ComprovantePF, which may not exist yet.
bool TFoImprComprovante::Imprimivel() {
  if (!ComprovanteAtual->PodeImprimir()) return false;
  return ComprovanteAtual != ComprovantePF.get() || TemValor();
}

bool TFoImprComprovante::TemValor() {
  TComprovantePF& c = *ComprovantePF;
  const TQuadroRendTributaveis& q3 = c.Quadro3;
  const bool detalhado = q3.Detalhado();
  const TMonetario* valores[] = {
      &c.Quadro3.TotalRendimentos(),
      detalhado ? &q3.Linha02 : &q3.PrevidenciaOficial,
      detalhado ? &q3.Linha03 : &q3.PrevidenciaPrivada,
      detalhado ? &q3.Linha04 : &q3.PensaoAlimenticia,
      &c.Quadro3.TotalImpostoRetido(),
      &c.Quadro4.Linha01, &c.Quadro4.Linha02, &c.Quadro4.Linha03, &c.Quadro4.Linha04, &c.Quadro4.Linha05,
      &c.Quadro4.Linha07, &c.Quadro4.Linha08,
      &c.Quadro5.Linha01, &c.Quadro5.TotalLinha02,
  };
  for (const TMonetario* v : valores)
    if (v->Valor() != 0) return true;
  return !c.SemValores();
}

void TFoImprComprovante::RegistraNaoImprimivel() {
  if (!ArquivoErros.Aberto()) return;
  GravaLinha(ArquivoErros, Beneficiario->ObtemNiFormatado() + ";" + Beneficiario->Nome.ObtemTexto());
}

// Moves to the next monthly income of the part being printed and stays on it, so the index must be
// advanced before the following search. With codes regular, IN4, regular, the regular part stops
// at 0 and 2, the IN4 part at 1.
bool TFoImprComprovante::LinhaRendimento() {
  if (ComprovanteAtual != ComprovantePJ.get() || !ComprovantePJ) return false;
  const int n = ComprovantePJ->QuantidadeRendimentosMensais();
  while (IndiceRendimento < n && ComprovantePJ->RendimentoMensal(IndiceRendimento).CodigoIN4() != ParteIN4)
    ++IndiceRendimento;
  return IndiceRendimento < n;
}

// A proof that began on engine page 12 is on its page 3 when the engine reaches 14.
int TFoImprComprovante::PaginaComprovante() const { return Relatorio.pageNumber() - paginaInicio_ + 1; }

QString TFoImprComprovante::TextoRodapeBeneficiario() const {
  return PaginaComprovante() > 1 ? QStringLiteral("Beneficiário: ") + textoBeneficiario_ : QString();
}

} // namespace vesk
