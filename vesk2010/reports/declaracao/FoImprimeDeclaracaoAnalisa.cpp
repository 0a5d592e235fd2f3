/*
 * Prints the complete declaration from a declaration text. An entry routine builds one report
 * object, lets it count and open the text, asks whether to go on when the declarant record has
 * errors, and then runs it. While it runs, each call of Proximo takes one line from the readers,
 * and the line's type decides whether an item prints, a source opens on a new page or nothing
 * shows. The text and the readers share the current line, so a record must be read before the next
 * line is asked for. The caption texts of a source are built from the record just read.
 */
#include "vesk2010/reports/declaracao/FoImprimeDeclaracaoAnalisa.h"

#include "platform/windows/Dialogs.h"
#include "platform/text/Text.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// Not null only while the report of that layout is running. Each layout has its own pointer, so a
// running plain report does not keep the split one from starting.
TFoImprimeDeclaracaoAnalisa* FoImprimeDeclaracaoAnalisa = nullptr;
TFoImprimeDeclaracaoAnalisa* FoImprimeDeclaracaoAnalisaDed = nullptr;

} // namespace

TFoImprimeDeclaracaoAnalisa::TFoImprimeDeclaracaoAnalisa(bool dividido) : TFoDeclaracaoCompleta(dividido, true) {
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
}

TFoImprimeDeclaracaoAnalisa::~TFoImprimeDeclaracaoAnalisa() { texto_.Fecha(); }

bool TFoImprimeDeclaracaoAnalisa::Prepara(const std::filesystem::path& arquivo) {
  // A negative count means a text that could not be counted; Prepara then gives up before the
  // readers open anything.
  const int total = TotalDadosTexto(arquivo);
  if (total < 0) return false;
  TotalDados = total;
  return leitores_.AbreTexto(arquivo);
}

void TFoImprimeDeclaracaoAnalisa::AntesDeImprimir() {
  // Kept in a local because the flag is cleared below, while IniciaGeracao still has to know
  // whether this is the first generation.
  const bool primeira = PrimeiraImpressao;
  if (primeira) {
    ContadorDados = 0;
    FechaFonte();
    ImprimeDetalhe = true;
    semLinhaDeclarante_ = true;
    PrimeiraImpressao = false;
  }
  // A later slice reads on where the text stood; one that starts inside an
  // annex section keeps its box.
  IniciaGeracao(primeira);
}

TTextosFonte TFoImprimeDeclaracaoAnalisa::TextosFundo() {
  const TContribuinte& id = leitores_.Fundo().ObtemContribuinte();
  TTextosFonte t;
  t.titulo = QStringLiteral("Fundo ou Clube de Investimento:");
  t.tituloIdentificacao = QStringLiteral("CNPJ");
  t.tituloNome = QStringLiteral("Nome Empresarial");
  t.identificacao = Q(id.ObtemNiFormatado());
  t.nome = Q(id.Nome.ObtemTexto());
  t.rodape = QStringLiteral("Fundo clube: ");
  return t;
}

TTextosFonte TFoImprimeDeclaracaoAnalisa::TextosProcesso() {
  const TAnexoFC& fonte = leitores_.Judicial();
  const TContribuinte& id = fonte.ObtemContribuinte();
  const TAdvogadoAnexo& adv = fonte.Advogado();
  // The NI alone decides: a lawyer record with a name but a blank NI is shown as not informed.
  const bool comAdvogado = !platform::trim(adv.ObtemNi()).empty();
  const bool apos2005 = DeclaracaoImpressa().ObtemAnoApos2005();
  TTextosFonte t;
  t.identificacao = Q(id.ObtemNiFormatado());
  if (Dividido()) {
    // Every year: the process with its lawyer joined by one blank.
    t.titulo = QStringLiteral("Processo: ");
    t.tituloIdentificacao = QStringLiteral("Número");
    if (comAdvogado) {
      // TextosFonte() still gives the previous source's texts here, because AbreFonte replaces
      // them only after this function has returned.
      const std::uint8_t tipo = adv.TipoNi();
      if (tipo == TiposNi::Cpf || tipo == TiposNi::Cnpj)
        t.tituloNome = TituloAdvogado(tipo);
      else
        // Any other kind keeps the caption the box had.
        t.tituloNome = TextosFonte().tituloNome.isEmpty() ? QStringLiteral("Nome Empresarial") : TextosFonte().tituloNome;
      t.nome = Q(adv.ObtemNiFormatado()) + QStringLiteral(" ") + Q(adv.Nome.ObtemTexto());
    } else {
      t.tituloNome = TituloAdvogado(TiposNi::PorTamanho);
      t.nome = QStringLiteral("Não informado");
    }
    // In the split layout the box captions do not depend on the year, but the footer's prefix
    // does.
    t.rodape = apos2005 ? QStringLiteral("Processo: ") : QStringLiteral("Adv/Esc. advocacia: ");
  } else if (apos2005) {
    t.titulo = QStringLiteral("Processo: ");
    t.tituloIdentificacao = QStringLiteral("Número");
    t.tituloNome = TituloAdvogado(adv.TipoNi());
    t.nome = comAdvogado ? Q(adv.ObtemNiFormatado()) + QStringLiteral("  ") + Q(adv.Nome.ObtemTexto())
                         : QStringLiteral("Não informado");
    t.rodape = QStringLiteral("Processo: ");
  } else {
    // Up to 2005 the lawyer or law firm is the source.
    const bool cpf = id.TipoNi() == TiposNi::Cpf;
    t.titulo = QStringLiteral("Advogado/Escritório de advocacia");
    t.tituloIdentificacao = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    t.tituloNome = cpf ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial");
    t.nome = Q(id.Nome.ObtemTexto());
    t.rodape = QStringLiteral("Advogado/Esc. de advocacia: ");
  }
  return t;
}

bool TFoImprimeDeclaracaoAnalisa::Proximo() {
  // An item line leaves this on; the branches with nothing to show switch it off for their own
  // call.
  ImprimeDetalhe = true;
  if (!leitores_.ProximaLinha()) {
    ImprimeDetalhe = false;
    return false;
  }
  const char tipo = texto_.Tipo();
  switch (tipo) {
  case 'V':
    ImprimeDetalhe = false;
    // The record prints nothing, yet the walk goes on to the next line unless the readers say it
    // must stop.
    return leitores_.Continua();
  case '1':
    leitores_.LeDeclarante();
    ImprimeDetalhe = false;
    return leitores_.Continua();
  case '2':
    semLinhaDeclarante_ = false;
    ImprimeItem(leitores_.LeBeneficiario('2'));
    return true;
  case '4':
  case '7':
    if (semLinhaDeclarante_) {
      // The declarant has no item of its own: this call prints nothing,
      // the first page carries the header and the title band only, and the
      // same line opens its section at the next call.
      semLinhaDeclarante_ = false;
      ImprimeDetalhe = false;
      texto_.LerProximaLinha = false;
      return true;
    }
    if (tipo == '4')
      leitores_.LeFundo();
    else
      leitores_.LeProcesso();
    // Tested before the box is touched, so a record that stops the readers neither changes the
    // source nor starts a page.
    if (!leitores_.Continua()) return false;
    // The box has to be set before newPage, because the header of the new page is what shows it.
    AbreFonte(tipo == '4' ? TextosFundo() : TextosProcesso());
    Relatorio.newPage();
    ImprimeDetalhe = false;
    return true;
  case '5':
  case '8':
    ImprimeItem(leitores_.LeBeneficiario(tipo));
    return true;
  default:
    // Totals records and anything else print nothing.
    ImprimeDetalhe = false;
    return leitores_.Continua();
  }
}

QString TFoImprimeDeclaracaoAnalisa::TextoEvento() const {
  const TVesk& v = DeclaracaoImpressa();
  if (!v.ObtemSituacaoEspecial()) return {};
  // The split layout gives only the date here and leaves the kind of event to TextoEncerra; the
  // plain layout takes its whole line from TextoEventoPorTipo.
  if (Dividido()) return QStringLiteral("Data do evento: ") + DataEvento(v);
  return TextoEventoPorTipo(v);
}

QString TFoImprimeDeclaracaoAnalisa::TextoEncerra() const {
  const TVesk& v = DeclaracaoImpressa();
  if (!Dividido() || !v.ObtemSituacaoEspecial()) return {};
  if (v.ObtemContribuinte().TipoNi() != TiposNi::Cpf) return QStringLiteral("-    Extinção");
  // For a CPF only event type 1 is told apart; any other value prints as the departure from the
  // country.
  return v.TipoEvento == 1 ? QStringLiteral("-    Encerramento de espólio") : QStringLiteral("-    Saída definitiva do país");
}

namespace {

void Imprime(TFoImprimeDeclaracaoAnalisa*& instancia, const std::filesystem::path& arquivo, bool visualizar,
             bool dividido) {
  if (instancia) return;
  std::unique_ptr<TFoImprimeDeclaracaoAnalisa> relato =
      dividido ? std::make_unique<TFoImprimeDeclaracaoAnalisaDed>() : std::make_unique<TFoImprimeDeclaracaoAnalisa>();
  instancia = relato.get();
  // Clears the pointer on every way out, including the early returns and an exception. It is
  // declared after relato and so is destroyed first: the pointer is null again before the report
  // object goes.
  struct Limpa {
    TFoImprimeDeclaracaoAnalisa*& p;
    ~Limpa() { p = nullptr; }
  } limpa{instancia};
  if (!relato->Prepara(arquivo)) return;
  // Asked straight, not through the numbered messages: those stay silent
  // while the pending-issues window is open, and the report would vanish
  // without a word.
  if (relato->ErrosDeclarante() > 0 &&
      platform::showMessage(QStringLiteral("A declaração apresentou erros, deseja imprimí-la mesmo assim?"),
                            platform::DialogType::Error, platform::Button::Yes | platform::Button::No) !=
          platform::Result::Yes)
    return;
  relato->Executa(visualizar);
}

} // namespace

void ImprimeDeclaracaoAnalisa(const std::filesystem::path& arquivo, bool visualizar) {
  Imprime(FoImprimeDeclaracaoAnalisa, arquivo, visualizar, false);
}

void ImprimeDeclaracaoAnalisaDed(const std::filesystem::path& arquivo, bool visualizar) {
  Imprime(FoImprimeDeclaracaoAnalisaDed, arquivo, visualizar, true);
}

} // namespace vesk
