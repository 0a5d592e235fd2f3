/*
 * Turns the lines of one beneficiary of a court-decision source into a single item, for import,
 * analysis or report. A run gathers the lines that share a key into grupo_ and loads them one
 * after another into the shared item_; one marked line rejects the whole group. The process and
 * lawyer forms have different column maps, and processo_ picks between them once, at construction.
 * The previous key and last code are references owned by the caller, so they carry order and court
 * from group to group. Loads report faults through the error lists of source and declaration,
 * which must be emptied before the next line.
 */
#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/leitura/AnaliseTotais.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <algorithm>

namespace vesk {

namespace {

const std::string& NumeroProcesso() {
  static const std::string t = platform::utf8ToCp1252("número do processo");
  return t;
}

const std::string& CpfBeneficiario() {
  static const std::string t = platform::utf8ToCp1252("CPF do beneficiário");
  return t;
}

// A null list counts as no errors, and entries with a dialog type other than Erro do not make a
// line fail.
bool TemErros(const TErros* erros) {
  if (!erros) return false;
  return std::any_of(erros->begin(), erros->end(),
                     [](const TErro& e) { return e.TipoDialogo() == TipoDialogo::Erro; });
}

// JuntaErros joins the messages without a closing point, so it is added here. Callers test
// TemErros first, because an empty list would still give a lone point.
std::string TextoErros(const TErros& erros) {
  bool temErro = false;
  std::string texto;
  JuntaErros(erros, temErro, texto);
  return texto + ".";
}

// Columns 10-26 trimmed and left-filled with zeros to 17.
std::string Processo17(std::string_view linha) { return CompletaZeros17(Apara(Colunas(linha, 10, 26))); }

bool AlgumaMarcada(const std::vector<TLinhaGrupo>& grupo) {
  return std::any_of(grupo.begin(), grupo.end(), [](const TLinhaGrupo& l) { return l.marcada; });
}

} // namespace

// processo_ is read from the declaration once, so the declaration's year must be set before the
// reader is built.
TLeitorBeneficiarioJudicial::TLeitorBeneficiarioJudicial(TVesk& vesk, TAnexoFC& fonte, TVeskItem& item,
                                                         TEntradaTexto entrada, ArquivoTexto* mensagens,
                                                         ArquivoTexto* rejeitadas, std::string& chaveAnterior,
                                                         TContadoresLeitura& contadores, std::string& ultimoCodigo,
                                                         TColecaoAnexo* anexos)
    : TLeitorBeneficiario('8', vesk, fonte, item, entrada, mensagens, rejeitadas, chaveAnterior, contadores),
      anexo_(fonte), ultimoCodigo_(ultimoCodigo), anexos_(anexos), processo_(vesk.ObtemAnoApos2005()) {}

// Lines with equal keys belong to one beneficiary. The process number is zero-filled first, so
// "123" and the same number already written with fourteen leading zeros give one key.
std::string TLeitorBeneficiarioJudicial::ChaveColheita(const std::string& linha, Modo modo) const {
  std::string chave(1, Coluna(linha, 9));
  if (processo_) {
    chave += Processo17(linha);
    chave += Colunas(linha, 27, 30);
    // The import leaves out column 31, the beneficiary type, and reads blanks in the number as
    // zeros. The other modes compare columns 31-45 exactly as written.
    if (modo == Modo::Importacao) chave += BrancosParaZeros(Colunas(linha, 32, 45));
    else chave += Colunas(linha, 31, 45);
    return chave;
  }
  chave += Colunas(linha, 24, 27);
  const bool fontePf = anexo_.ObtemContribuinte().ObtemNi().size() == 11;
  // An 11-digit source number sits in columns 13-23 of the 14-column field. Outside the import the
  // three columns before it are left out of the key for such a source.
  chave += modo != Modo::Importacao && fontePf ? Colunas(linha, 13, 23) : Colunas(linha, 10, 23);
  chave += Colunas(linha, 28, 42);
  return chave;
}

// The type column just before the number is not looked at, so a line with a type and no number
// still counts as blank.
bool TLeitorBeneficiarioJudicial::BeneficiarioEmBranco(const std::string& linha) const {
  return processo_ ? ColunasEmBranco(linha, 32, 45) : ColunasEmBranco(linha, 29, 42);
}

// Loads the amounts of one line into item_ and hands back the text the loaders wrote about them.
// The loader and the variant noted must belong to the same layout, so they are chosen together in
// each branch.
std::string TLeitorBeneficiarioJudicial::LeTextoValores(const std::string& linha) {
  std::string texto;
  if (!processo_) {
    const int tipoFonte = anexo_.ObtemContribuinte().ObtemNi().size() == 11 ? 1 : 2;
    LeValoresLeiauteAnterior(linha, tipoFonte, texto, item_, lidasAnterior_);
    NotaVariante(IndiceVarianteAnterior(Coluna(linha, 688), false), false);
    return texto;
  }
  const std::string& ano = vesk_.ObtemAnoLeiaute();
  // Four-digit years compare correctly as text. A 2007 layout year counts as the 2007 layout only
  // when the declaration has no special-situation origin.
  const bool leiaute2007 = ano > "2007" || (ano == "2007" && vesk_.ObtemSituacaoEspecialOrigem() == 0);
  // Only an import looks at the layout year. With the 2007 rules on and a 2006 layout, the import
  // takes the older loader below while analysis and report take this one.
  if (vesk_.Regras().Regras2007() && (leiaute2007 || !importando_)) {
    CarregaValoresDeducoesProcesso(linha, texto, item_, lidas2007_);
    NotaVariante(IndiceVariante2007(Coluna(linha, 691), Coluna(linha, 692)), true);
  } else {
    CarregaValoresProcesso(linha, texto, item_, lidasAnterior_);
    NotaVariante(IndiceVarianteAnterior(Coluna(linha, 691), true), false);
  }
  return texto;
}

// The code, year and annex are set on the item's own record, through a reference, before the
// lookup in the source's collection. ValidaCodigo and CodigoEspecial read that record afterwards,
// so callers must come here first.
void TLeitorBeneficiarioJudicial::CarregaCodigo(const std::string& codigo) {
  TCodigoRetencao& linha = item_.CodigoRetencao();
  linha.DefineCodigo(codigo);
  linha.Ano = vesk_.ObtemAnoCalendario();
  linha.DefineAnexo("2");
  anexo_.ObtemCodigosRetencao().CarregaCodigo(linha);
}

// With the 2007 rules the court kind decides: kind 1 with 5928 gives 344, kind 0 with 5936 gives
// 343, and an unknown kind (255) passes. Without them the last accepted code decides: 5936 after
// 5928 gives 343, 5928 after 5936 gives 344, and with no last code any code passes.
std::uint16_t TLeitorBeneficiarioJudicial::CodigoDaJustica(const std::string& codigo, bool regras2007) const {
  if (regras2007) {
    if (anexo_.TipoJustica == 1 && codigo != "5936") return 344;
    if (anexo_.TipoJustica == 0 && codigo != "5928") return 343;
    return 0;
  }
  if (!ultimoCodigo_.empty() && codigo != ultimoCodigo_) return ultimoCodigo_ != "5928" ? 344 : 343;
  return 0;
}

// The message and the count use the current line, so both come before LeProxima moves on. The line
// is counted even when nothing is written, and the constant false lets callers return the call
// directly.
bool TLeitorBeneficiarioJudicial::PulaLinha(std::uint16_t numero, std::string_view argumentos, bool escrever) {
  if (escrever) Escreve(TextoErroLinha(entrada_.numeroLinha, numero, argumentos), entrada_.linha);
  ++contadores_.linhasRejeitadas;
  anexo_.Limpa();
  LeProxima();
  return false;
}

// ---------------------------------------------------------------- import

bool TLeitorBeneficiarioJudicial::ImportaLinhaProcesso(TLinhaGrupo& l, bool primeira) {
  // The checks run in order and the first that fails marks the line and leaves. The values are
  // read last, so they come only from a line whose identity and code have passed.
  const std::string& linha = l.linha;
  const std::string codigo(Colunas(linha, 27, 30));
  const TContribuinte& fonte = anexo_.ObtemContribuinte();
  if (linha.size() != static_cast<std::size_t>(LeiauteDeclaracao::TamanhoLinha)) return MarcaMensagem(l, 228), false;
  if (fonte.ObtemNiFormatado().empty()) return MarcaMensagem(l, 23), false;
  const std::string_view numero = Colunas(linha, 10, 26);
  // The field has 17 columns. A 14-digit source number therefore matches when three zeros stand
  // before it; a 17-digit process number matches as it is.
  if (numero != fonte.ObtemNi() && numero != "000" + fonte.ObtemNi()) return MarcaMensagem(l, 320), false;

  const std::string& ano = vesk_.ObtemAnoLeiaute();
  const bool origem = vesk_.ObtemSituacaoEspecialOrigem() != 0;
  if (anexo_.TipoJustica == 255 && ((ano == "2006" && !origem) || (ano == "2007" && origem))) {
    // A process without its court: the code of its first beneficiary tells it.
    CarregaCodigo(codigo);
    // The code has to be valid before its CodigoEspecial is used to name the court.
    if (const std::uint16_t n = item_.ValidaCodigo()) return MarcaMensagem(l, n, codigo), false;
    anexo_.ObtemContribuinte().DefineTipoNi(TiposNi::Processo);
    const std::int32_t especial = item_.CodigoRetencao().CodigoEspecial;
    // Special code 2 gives court kind 1 and special code 1 gives kind 0; any other value leaves
    // the court unknown at 255.
    anexo_.TipoJustica = especial == 2 ? 1 : (especial == 1 ? 0 : 255);
    // The source is stored again so that the court kind found here stays with it.
    if (anexos_) anexos_->GravaFonte(anexo_);
  }
  if (Apara(numero).size() < 17) return MarcaMensagem(l, 230, NumeroProcesso()), false;
  // This has to follow the binding of the court above, because under the 2007 rules the code is
  // compared with TipoJustica. Only message 344 takes the code as its argument.
  if (const std::uint16_t n = CodigoDaJustica(codigo, vesk_.Regras().Regras2007()))
    return MarcaMensagem(l, n, n == 344 ? codigo : std::string()), false;
  // Errors already waiting in the declaration's list are charged to this line and removed; left
  // there, they would refuse the following lines as well.
  if (TemErros(vesk_.Erros())) {
    Marca(l, TextoErros(*vesk_.Erros()));
    vesk_.Erros()->Limpa();
    return false;
  }
  const char tipoBenef = Coluna(linha, 31);
  if (tipoBenef != '1' && tipoBenef != '2') return MarcaMensagem(l, 26), false;

  // A CPF fills the last 11 of the 14 columns, 35-45, and a CNPJ fills all of 32-45.
  item_.Beneficiario().CarregaNi(tipoBenef == '1' ? Colunas(linha, 35, 45) : Colunas(linha, 32, 45));
  item_.Beneficiario().Nome.CarregaNome(Colunas(linha, 46, 105));
  // The group shares one item, so these fields are reset only once, before its first line is
  // loaded.
  if (primeira) {
    item_.Processo().Limpa();
    item_.Vara().Limpa();
    item_.Municipio().Limpa();
  }
  CarregaCodigo(codigo);
  // The loads above report into either list. The source's list is taken first, and the list whose
  // text is used is the one emptied.
  if (TemErros(anexo_.Erros()) || TemErros(vesk_.Erros())) {
    TErros& erros = TemErros(anexo_.Erros()) ? *anexo_.Erros() : *vesk_.Erros();
    Marca(l, TextoErros(erros));
    erros.Limpa();
    return false;
  }
  if (const std::uint16_t n = item_.ValidaCodigo()) return MarcaMensagem(l, n, codigo), false;
  if (const std::uint16_t n = item_.ValidaBeneficiarioDeclarante()) return MarcaMensagem(l, n, codigo), false;
  return LeValores(l, true);
}

// Follows the same order as the process form, on the lawyer form's columns: code in 24-27,
// beneficiary type in 28 and number in 29-42.
bool TLeitorBeneficiarioJudicial::ImportaLinhaAdvogado(TLinhaGrupo& l, bool primeira,
                                                       const std::string& anoAssistente) {
  const std::string& linha = l.linha;
  const std::string codigo(Colunas(linha, 24, 27));
  const TContribuinte& fonte = anexo_.ObtemContribuinte();
  if (linha.size() != static_cast<std::size_t>(LeiauteDeclaracao::TamanhoLinha)) return MarcaMensagem(l, 228), false;
  if (fonte.ObtemNiFormatado().empty()) return MarcaMensagem(l, 23), false;
  const std::string_view numero = Colunas(linha, 10, 23);
  // The field has 14 columns, so an 11-digit CPF matches with three zeros before it.
  if (numero != fonte.ObtemNi() && numero != "000" + fonte.ObtemNi()) return MarcaMensagem(l, 22), false;
  if (TemErros(vesk_.Erros())) {
    Marca(l, TextoErros(*vesk_.Erros()));
    vesk_.Erros()->Limpa();
    return false;
  }
  const char tipoBenef = Coluna(linha, 28);
  if (tipoBenef != '1' && tipoBenef != '2') return MarcaMensagem(l, 26), false;
  if (tipoBenef == '1' && Colunas(linha, 29, 31) != "000") return MarcaMensagem(l, 230, CpfBeneficiario()), false;
  item_.Beneficiario().CarregaNi(tipoBenef == '1' ? Colunas(linha, 32, 42) : Colunas(linha, 29, 42));
  item_.Beneficiario().Nome.CarregaNome(Colunas(linha, 43, 102));
  CarregaCodigo(codigo);
  // Process, court division and town belong to the group and are taken from its first line.
  // CarregaCodigo has already run, since the check on column 689 needs the special code it loads.
  if (primeira) {
    item_.Processo().AtribuiTexto(Apara(Colunas(linha, 690, 706)));
    item_.Vara().AtribuiTexto(Apara(Colunas(linha, 707, 709)));
    item_.Municipio().AtribuiTexto(Apara(Colunas(linha, 710, 729)));
    if (anoAssistente >= "2005") {
      const std::int32_t especial = item_.CodigoRetencao().CodigoEspecial;
      const char c689 = Coluna(linha, 689);
      // Special code 1 requires '1' in column 689 and special code 2 requires '2'. A special code
      // 1 with '2' there gives 281.
      if (especial == 1 && c689 != '1') return MarcaMensagem(l, 281, codigo), false;
      if (especial == 2 && c689 != '2') return MarcaMensagem(l, 282, codigo), false;
    }
  }
  if (TemErros(anexo_.Erros()) || TemErros(vesk_.Erros())) {
    TErros& erros = TemErros(anexo_.Erros()) ? *anexo_.Erros() : *vesk_.Erros();
    Marca(l, TextoErros(erros));
    erros.Limpa();
    return false;
  }
  if (const std::uint16_t n = item_.ValidaCodigo()) return MarcaMensagem(l, n, codigo), false;
  if (const std::uint16_t n = item_.ValidaBeneficiarioDeclarante()) return MarcaMensagem(l, n, codigo), false;
  return LeValores(l, true);
}

// LeTextoValores is reached through the base class and cannot be told the mode, so the flag is
// raised around the run. Importa turns a TErro into a rejection, so the flag is lowered after that
// too.
bool TLeitorBeneficiarioJudicial::ImportaLinha(TImportacaoBeneficiario& importacao) {
  importando_ = true;
  const bool r = Importa(importacao);
  importando_ = false;
  return r;
}

// Finds the source if needed, gathers the group, checks its lines and then stores or rejects it as
// a whole. The shared key and code change only on the way to acceptance.
bool TLeitorBeneficiarioJudicial::Importa(TImportacaoBeneficiario& importacao) {
  IniciaGrupo();
  item_.ItemJudicial = 1;
  try {
    if (!processo_ && anexo_.ObtemContribuinte().ObtemNi().empty() && vesk_.ObtemAnoLeiaute() == "2005" &&
        anexos_) {
      // The source of a lawyer-form text, found by its number: a CPF first,
      // then a CNPJ. The number that does not fit leaves its fault in the
      // declaration's list (where the identity reports), which the driver
      // emptied for this line: a try is no finding of the line.
      anexo_.ObtemContribuinte().CarregaNi(Colunas(entrada_.linha, 13, 23));
      if (!anexos_->Carrega(anexo_)) {
        anexo_.ObtemContribuinte().CarregaNi(Colunas(entrada_.linha, 10, 23));
        if (!anexos_->Carrega(anexo_)) anexo_.Limpa();
      }
      if (anexo_.Erros()) anexo_.Erros()->Limpa();
      if (vesk_.Erros()) vesk_.Erros()->Limpa();
    }
    const std::string chave = processo_ ? std::string(Colunas(entrada_.linha, 27, 30)) +
                                              BrancosParaZeros(Colunas(entrada_.linha, 32, 45))
                                        : std::string(Colunas(entrada_.linha, 24, 42));
    // A key that is equal to or below the previous one is not refused here; it only turns off the
    // import mode of the item collection. The analysis refuses the same case with 212.
    if (!(chaveAnterior_ < chave)) importacao.itens().DefineImportacao(false);
    // Taken before ColheGrupo reads further lines; after that the opening line is reached through
    // grupo_.front().
    const bool processoCurto = processo_ && Apara(Colunas(entrada_.linha, 10, 26)).size() != 17;
    ColheGrupo(Modo::Importacao);
    const std::string codigo(processo_ ? Colunas(grupo_.front().linha, 27, 30) : Colunas(grupo_.front().linha, 24, 27));

    if (processoCurto) {
      MarcaMensagem(grupo_.front(), 230, NumeroProcesso());
    } else {
      // The results are ignored on purpose: the remaining lines are still checked after a failure,
      // so that each can get its own message, and the marks decide below.
      for (std::size_t i = 0; i < grupo_.size(); ++i) {
        if (processo_) ImportaLinhaProcesso(grupo_[i], i == 0);
        else ImportaLinhaAdvogado(grupo_[i], i == 0, importacao.anoAssistente);
      }
    }
    if (AlgumaMarcada(grupo_)) {
      Rejeita(true);
      return false;
    }
    chaveAnterior_ = chave;
    Grava(importacao);
    // Later groups of the process form are held to this code, so it is recorded only after Grava
    // has returned.
    if (processo_) ultimoCodigo_ = codigo;
    return true;
  } catch (const TErro& e) {
    // An exception may come before the group was gathered. The current line then stands in for it,
    // so that there is a line to mark and reject.
    if (grupo_.empty()) grupo_.push_back({entrada_.linha, entrada_.numeroLinha, {}, false});
    Marca(grupo_.front(), e.Texto());
    Rejeita(true);
    return false;
  }
}

// ---------------------------------------------------------------- analysis

bool TLeitorBeneficiarioJudicial::AnalisaLinha(TAnaliseBeneficiario& analise) {
  return Analisa(analise, Modo::Analise);
}

// Report mode skips the order check and most column checks, writes no messages and leaves
// ultimoCodigo_ as it was.
bool TLeitorBeneficiarioJudicial::LeParaRelatorio(TAnaliseBeneficiario& analise) {
  return Analisa(analise, Modo::Relatorio);
}

// Findings on the opening line skip that line alone; after ColheGrupo a finding rejects the group.
// Nothing is stored here: an accepted group leaves its data in item_ for the caller.
bool TLeitorBeneficiarioJudicial::Analisa(TAnaliseBeneficiario& analise, Modo modo) {
  IniciaGrupo();
  item_.ItemJudicial = 1;
  const bool relatorio = modo == Modo::Relatorio;
  const bool escrever = !relatorio && analise.gravar;
  const bool regras2007 = vesk_.Regras().Regras2007();
  // A reference to the reader's current line, not a copy. What is needed from the opening line,
  // such as chave and fontePf, is worked out before ColheGrupo.
  const std::string& atual = entrada_.linha;
  TContribuinte& fonte = anexo_.ObtemContribuinte();

  // Findings on the line that opens the group: the line alone is skipped.
  if (const TVerificacaoJudicial d = VerificaDepositario(vesk_); d.numero != 0)
    return PulaLinha(d.numero, d.argumentos, !relatorio);
  if (processo_) {
    // These refusals pass true to PulaLinha, so they are written even when analise.gravar is off.
    if (!relatorio) {
      if (NaturezaRecusaProcesso(vesk_)) return PulaLinha(259, {}, true);
      if (!ColunasEmBranco(atual, 693, 699)) return PulaLinha(208, {}, true);
      const char c691 = Coluna(atual, 691), c692 = Coluna(atual, 692);
      // With the 2007 rules, column 692 may be blank only when column 691 holds '3': "1" and blank
      // gives 357, "3" and blank passes. Without them column 692 must be blank, and a null
      // character counts as blank.
      if (regras2007 ? (c691 != '3' && c692 == ' ') : (c692 != ' ' && c692 != '\0')) return PulaLinha(357, {}, true);
      if (Apara(Colunas(atual, 10, 26)).size() < 17) return PulaLinha(230, NumeroProcesso(), true);
    }
  } else if (NaturezaRecusaAdvogado(vesk_)) {
    // The line is counted but gets no message. With the key emptied, the next group passes the
    // order check whatever its own key is.
    chaveAnterior_.clear();
    return PulaLinha(0, {}, false);
  }

  // The group must follow the previous one.
  const std::string chave = processo_ ? std::string(Colunas(atual, 27, 30)) + std::string(Colunas(atual, 31, 45))
                                      : std::string(Colunas(atual, 24, 27)) + std::string(Colunas(atual, 28, 42));
  // Keys must rise strictly, so a repeated beneficiary is refused too. Only the opening line is
  // rejected, and the previous key stays, so the next line is compared with the last accepted
  // group.
  if (!relatorio && !(chaveAnterior_ < chave)) {
    grupo_.assign(1, {atual, entrada_.numeroLinha, {}, false});
    MarcaMensagem(grupo_.front(), 212);
    Rejeita(escrever);
    LeProxima();
    return false;
  }

  // The lawyer-form source as the line writes it.
  std::uint16_t falhaCnpj = 0;
  bool fontePf = false;
  if (!processo_) {
    falhaCnpj = TNi::ValidaCnpj(Colunas(atual, 10, 23), false, false);
    // The 14 columns are tried as a CNPJ first and their last 11 as a CPF second. When both fail,
    // the CNPJ fault is kept and reported on the lines of the group below.
    if (falhaCnpj != 0 && TNi::ValidaCpf(Colunas(atual, 13, 23), false) == 0) {
      fontePf = true;
      falhaCnpj = 0;
    }
  }

  ColheGrupo(modo);
  std::string indicadorAnterior;
  for (std::size_t i = 0; i < grupo_.size(); ++i) {
    TLinhaGrupo& l = grupo_[i];
    const std::string& linha = l.linha;
    // The line enters the CRC before its checks, so a marked line counts in it as well.
    LeiauteDeclaracao::AlimentaCRC(analise.crc, linha);
    const std::string indicador(processo_ ? (regras2007 ? Colunas(linha, 691, 692) : Colunas(linha, 691, 691))
                                          : Colunas(linha, 688, 688));
    // A lambda lets a failed check leave the line early while the loop still records the indicator
    // and goes on.
    auto verifica = [&]() -> bool {
      if (!relatorio && linha.size() != static_cast<std::size_t>(LeiauteDeclaracao::TamanhoLinha))
        return MarcaMensagem(l, 228), false;
      if (processo_) {
        const std::string codigo(Colunas(linha, 27, 30));
        const char tipoBenef = Coluna(linha, 31);
        if (!relatorio) {
          if (Apara(Colunas(linha, 10, 26)).size() < 17) return MarcaMensagem(l, 230, NumeroProcesso()), false;
          if (fonte.ObtemNiFormatado().empty()) return MarcaMensagem(l, 23), false;
          if (!regras2007 && !ColunasEmBranco(linha, 692, 692)) return MarcaMensagem(l, 371, "692"), false;
          // Indicators may repeat but not go down inside a group: "1" after "3" gives 370.
          if (i > 0 && indicador < indicadorAnterior) return MarcaMensagem(l, 370), false;
          if (Coluna(linha, 46) == ' ' && !ColunasEmBranco(linha, 46, 105)) return MarcaMensagem(l, 395), false;
          if (!ColunasEmBranco(linha, 693, 699))
            return MarcaMensagem(l, 208, platform::utf8ToCp1252("Posição 693 à 699")), false;
          // The false argument makes the analysis compare with the last code recorded, even under
          // the 2007 rules.
          if (const std::uint16_t n = CodigoDaJustica(codigo, false))
            return MarcaMensagem(l, n, n == 344 ? codigo : std::string()), false;
          const std::string_view numero = Colunas(linha, 10, 26);
          if (numero != fonte.ObtemNi() && numero != "000" + fonte.ObtemNi()) return MarcaMensagem(l, 320), false;
          if (TemErros(vesk_.Erros())) {
            Marca(l, TextoErros(*vesk_.Erros()));
            vesk_.Erros()->Limpa();
            return false;
          }
          if (tipoBenef != '1' && tipoBenef != '2') return MarcaMensagem(l, 26), false;
          if (tipoBenef == '2' && TNi::ValidaCnpj(Colunas(linha, 32, 45), false, false) != 0)
            return MarcaMensagem(l, 78, Colunas(linha, 32, 45)), false;
          if (tipoBenef == '1' && TNi::ValidaCpf(Colunas(linha, 35, 45), false) != 0)
            return MarcaMensagem(l, 77, Colunas(linha, 35, 45)), false;
        }
        // The type is set before the number so that it is loaded as a process number. In the
        // analysis the match with the source was checked above; the report goes straight to this
        // load.
        fonte.DefineTipoNi(TiposNi::Processo);
        fonte.CarregaNi(Processo17(linha));
        item_.Beneficiario().CarregaNi(tipoBenef == '1' ? Colunas(linha, 35, 45) : Colunas(linha, 32, 45));
        std::string nome = Apara(Colunas(linha, 46, 105));
        if (!relatorio) {
          if (const std::uint16_t n =
                  TNomeContribuinte::ValidaNome(nome, tipoBenef == '1' ? TiposNi::Cpf : TiposNi::Cnpj, false))
            return MarcaMensagem(l, n, nome), false;
        }
        item_.Beneficiario().Nome.CarregaNome(nome);
        if (i == 0) {
          item_.Processo().AtribuiTexto(Processo17(linha));
          item_.Vara().Limpa();
          item_.Municipio().Limpa();
        }
        // The CPF field has three columns to spare, and they must hold zeros. This check applies
        // to the report as well.
        if (tipoBenef == '1' && Colunas(linha, 32, 34) != "000")
          return MarcaMensagem(l, 230, CpfBeneficiario()), false;
        if (TemErros(anexo_.Erros())) {
          Marca(l, TextoErros(*anexo_.Erros()));
          anexo_.Erros()->Limpa();
          return false;
        }
        CarregaCodigo(codigo);
        if (const std::uint16_t n = item_.ValidaCodigo()) return MarcaMensagem(l, n, codigo), false;
        if (const std::uint16_t n = item_.ValidaBeneficiarioDeclarante()) return MarcaMensagem(l, n, codigo), false;
        return LeValores(l, escrever);
      }

      // Lawyer form.
      const std::string codigo(Colunas(linha, 24, 27));
      const char tipoBenef = Coluna(linha, 28);
      if (!relatorio) {
        if (vesk_.ObtemAnoCalendario() < "2005" && !ColunasEmBranco(linha, 690, 697))
          return MarcaMensagem(l, 208), false;
        if (Colunas(linha, 1, 8) != ZerosEsquerda(l.numero, 8)) return MarcaMensagem(l, 214), false;
        if (fonte.ObtemNiFormatado().empty()) return MarcaMensagem(l, 23), false;
        if (falhaCnpj != 0) return MarcaMensagem(l, falhaCnpj), false;
        if (Coluna(linha, 43) == ' ' && !ColunasEmBranco(linha, 43, 102)) return MarcaMensagem(l, 395), false;
        // The comparison uses the width found for the opening line, 11 digits for a CPF source and
        // 14 for a CNPJ.
        if ((fontePf ? Colunas(linha, 13, 23) : Colunas(linha, 10, 23)) != fonte.ObtemNi())
          return MarcaMensagem(l, 22), false;
        if (TemErros(vesk_.Erros())) {
          Marca(l, TextoErros(*vesk_.Erros()));
          vesk_.Erros()->Limpa();
          return false;
        }
        if (tipoBenef != '1' && tipoBenef != '2') return MarcaMensagem(l, 26), false;
      }
      item_.Beneficiario().CarregaNi(tipoBenef == '1' ? Colunas(linha, 32, 42) : Colunas(linha, 29, 42));
      item_.Beneficiario().Nome.CarregaNome(Colunas(linha, 43, 102));
      if (i == 0) {
        item_.Processo().AtribuiTexto(Apara(Colunas(linha, 690, 706)));
        item_.Vara().AtribuiTexto(Apara(Colunas(linha, 707, 709)));
        item_.Municipio().AtribuiTexto(Apara(Colunas(linha, 710, 729)));
      }
      if (tipoBenef == '1' && Colunas(linha, 29, 31) != "000") return MarcaMensagem(l, 230, CpfBeneficiario()), false;
      if (TemErros(anexo_.Erros())) {
        Marca(l, TextoErros(*anexo_.Erros()));
        anexo_.Erros()->Limpa();
        return false;
      }
      CarregaCodigo(codigo);
      if (const std::uint16_t n = item_.ValidaCodigo()) return MarcaMensagem(l, n, codigo), false;
      if (const std::uint16_t n = item_.ValidaBeneficiarioDeclarante()) return MarcaMensagem(l, n, codigo), false;
      return LeValores(l, escrever);
    };
    verifica();
    indicadorAnterior = indicador;
  }
  // What the lines left in the declaration's list is dropped here so that it cannot mark the next
  // group.
  if (vesk_.Erros()) vesk_.Erros()->Limpa();

  if (!AlgumaMarcada(grupo_)) {
    if (processo_ && !relatorio) ultimoCodigo_ = std::string(Colunas(grupo_.front().linha, 27, 30));
    TErros erros;
    // These rules need the item as the whole group built it, so they run only when no line is
    // marked. Their errors belong to no single line and go on the first one.
    item_.ValidaRegras(erros);
    if (TemErros(&erros)) Marca(grupo_.front(), TextoErros(erros));
  }
  if (AlgumaMarcada(grupo_)) {
    Rejeita(escrever);
    return false;
  }
  // Only an accepted group moves the key, so a rejected one does not raise the bar for the groups
  // after it.
  chaveAnterior_ = chave;
  ++contadores_.beneficiariosAceitos;
  return true;
}

} // namespace vesk
