/*
 * Turns the lines of a declaration text into model objects that a report can print. The declarant
 * comes first, because its year sets the layout and rules by which the items are created. LeFundo
 * and LeProcesso then load a source, and LeBeneficiario reads the group under it into the matching
 * item and leaves the following line to the walk. The objects are used again for the next record,
 * so a report must print what it got before reading on.
 */
#include "vesk2010/reports/comum/LeitoresRelato.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/reports/comum/LeituraTextoRelato.h"

#include <QDate>

namespace vesk {

namespace {

const std::string kChaveInicial(34, '0');

} // namespace

TLeitoresRelato::TLeitoresRelato(TLeituraTextoRelato& texto)
    : texto_(texto), chaveDeclarante_(kChaveInicial), chaveAnexo_(kChaveInicial) {
  vesk_.DefineErros(&erros_);
  vesk_.DefineFonteDk({});
  fundo_ = std::make_unique<TAnexoFC>(vesk_);
  judicial_ = std::make_unique<TAnexoFC>(vesk_, 1);
  // Last, because the items are built on the declaration and both sources.
  CriaItens();
}

TLeitoresRelato::~TLeitoresRelato() {
  // The items go before the sources they were created on, whatever the order of the members.
  itemDeclarante_.reset();
  itemFundo_.reset();
  itemJudicial_.reset();
}

void TLeitoresRelato::CriaItens() {
  // The sources read their codes' deductions by the rules of their year.
  fundo_->Regras2007 = judicial_->Regras2007 = vesk_.Regras2007;
  itemDeclarante_ = TVeskItem::Create(vesk_, vesk_);
  itemFundo_ = TVeskItem::Create(vesk_, *fundo_);
  itemJudicial_ = TVeskItem::Create(vesk_, *judicial_);
}

bool TLeitoresRelato::AbreTexto(const std::filesystem::path& arquivo) {
  if (!texto_.Abre(arquivo)) return false;
  if (texto_.ProcuraDeclarante()) {
    LeDeclarante();
    if (texto_.FimTexto()) texto_.MaisDados = false;
  } else {
    // No declarant: the search read the whole text.
    texto_.MaisDados = false;
  }
  return true;
}

bool TLeitoresRelato::ProximaLinha() {
  // The end of the text alone does not stop the walk: its last line may still wait in the buffer,
  // which MaisDados tells. Only both together, or a read error, end it.
  if (texto_.ErroLeitura || (texto_.FimTexto() && !texto_.MaisDados)) return false;
  if (texto_.Proxima()) return true;
  texto_.MaisDados = false;
  return false;
}

bool TLeitoresRelato::Continua() {
  if (!texto_.FimTexto()) return true;
  // Cleared here so that a later ProximaLinha stops as well.
  texto_.MaisDados = false;
  return false;
}

void TLeitoresRelato::LeDeclarante() {
  erros_.Limpa();
  chaveDeclarante_ = kChaveInicial;
  TAnaliseTipo1 a{false,     semLog_, semLog_, texto_.NumeroLinha, erros1_, validas1_, vesk_, reciboAnterior_,
                  baseDeclarante_};
  AnalisaLinhaTipo1(tipo1_, a, texto_.LinhaAtual);
  // The order matters: the line has just filled in the year, the layout year is set from it,
  // version and rules are worked out next, and the items come last because they take over those
  // rules.
  vesk_.DefineAnoLeiaute(vesk_.ObtemAnoCalendario());
  vesk_.CalculaVersaoLeiaute();
  vesk_.CalculaRegras2007();
  CriaItens();
}

TVeskItem& TLeitoresRelato::LeBeneficiario(char tipo) {
  erros_.Limpa();
  TEntradaTexto entrada = texto_.Entrada();
  TAnaliseBeneficiario analise{false, crc_, beneficiarioDeclarante_};
  TVeskItem* item = nullptr;
  if (tipo == '8') {
    item = itemJudicial_.get();
    TLeitorBeneficiarioJudicial leitor(vesk_, *judicial_, *item, entrada, nullptr, nullptr, chaveAnexo_, contadores_,
                                       ultimoCodigoJudicial_, nullptr);
    leitor.LeParaRelatorio(analise);
  } else {
    // Type '2' goes to the declaration itself with the declarant's order key; any type other than
    // '2' and '8' goes to the fund with the source's key.
    item = tipo == '2' ? itemDeclarante_.get() : itemFundo_.get();
    TVeskAnexo& fonte = tipo == '2' ? static_cast<TVeskAnexo&>(vesk_) : *fundo_;
    TLeitorBeneficiario leitor(tipo, vesk_, fonte, *item, entrada, nullptr, nullptr,
                               tipo == '2' ? chaveDeclarante_ : chaveAnexo_, contadores_);
    leitor.LeParaRelatorio(analise);
  }
  // Has to follow each group read: without it the next Proxima would read over the line the reader
  // left in the buffer.
  texto_.Devolvida();
  return *item;
}

void TLeitoresRelato::LeFundo() {
  erros_.Limpa();
  // Each source starts its own key, so its beneficiaries are not held against those of the source
  // before.
  chaveAnexo_ = kChaveInicial;
  LeParaRelatorioTipo4(tipo4_, texto_.LinhaAtual, *fundo_, aceitas_, rejeitadas_);
}

void TLeitoresRelato::LeProcesso() {
  erros_.Limpa();
  chaveAnexo_ = kChaveInicial;
  // The court reader gets this code with each group, so the code of the previous source must not
  // carry over.
  ultimoCodigoJudicial_.clear();
  TAnaliseFonte a{false, texto_.NumeroLinha, aceitas_, rejeitadas_, semLog_, semLog_, nullptr};
  AnalisaLinhaTipo7(tipo7_, a, processos_, ultimosProcessos_, texto_.LinhaAtual, *judicial_);
}

QString TLeitoresRelato::TextoEvento(bool dividido) const {
  if (!vesk_.ObtemSituacaoEspecial()) return {};
  QString texto = QStringLiteral("Data do evento: ");
  const QDate data = TVesk::LeDataEvento(vesk_.ObtemDataEvento());
  if (data.isValid() && data != QDate(1899, 12, 30)) texto += data.toString(QStringLiteral("dd/MM/yyyy"));
  const bool pj = vesk_.ObtemContribuinte().TipoNi() == TiposNi::Cnpj;
  // dividido changes only the spacing around the hyphen, not the wording.
  if (dividido) {
    if (pj) return texto + QStringLiteral("     -    Extinção");
    return texto + (vesk_.TipoEvento == 1 ? QStringLiteral("    -    Encerramento de espólio")
                                          : QStringLiteral("     -    Saída definitiva do país"));
  }
  if (pj) return texto + QStringLiteral("   -   Extinção");
  return texto + (vesk_.TipoEvento == 1 ? QStringLiteral("   -   Encerramento de espólio")
                                        : QStringLiteral("   -   Saída definitiva do país"));
}

} // namespace vesk
