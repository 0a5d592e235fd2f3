/*
 * Turns each run of consecutive lines for one beneficiary into a single work item, which the
 * import saves and the analysis and report reading merely check. A call needs a current line
 * already in entrada_; it empties the item, gathers the run by reading one line ahead, then checks
 * line by line while loading the amounts into the shared item. One marked line rejects the whole
 * group, so the item is used further only when no line is marked. The driver's previous key
 * carries the ascending order from call to call, and the counters move even when no log is
 * written.
 */
#include "vesk2010/layout/leitura/LeitorBeneficiario.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/DecisaoItemImportado.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <algorithm>

namespace vesk {

namespace {

std::string Prefixo(int numero) { return "Linha: " + std::to_string(numero) + " - "; }

// Warnings alone do not count, so a list can be non-empty and still give false here.
bool TemErros(const TErros& erros) {
  for (const TErro& e : erros)
    if (e.TipoDialogo() == TipoDialogo::Erro) return true;
  return false;
}

std::string TextoErros(const TErros& erros) {
  bool temErro = false;
  std::string texto;
  JuntaErros(erros, temErro, texto);
  return texto;
}

std::string TextoAvisos(const TErros& erros) {
  bool temErro = false, temAviso = false;
  std::string avisos, textoErros;
  JuntaErrosAvisos(erros, temErro, temAviso, avisos, textoErros);
  return avisos;
}

const std::string& CpfBeneficiario() {
  static const std::string t = platform::utf8ToCp1252("CPF do beneficiário");
  return t;
}

// Code and beneficiary (columns 24-42), blanks read as zeros when asked.
std::string ChaveGrupo(std::string_view linha, bool brancosZeros) {
  // Nineteen columns: the code in 24-27, the beneficiary type in 28 and the number in 29-42.
  // Comparing them as text gives the order the groups must follow.
  const std::string chave(Colunas(linha, 24, 42));
  return brancosZeros ? BrancosParaZeros(chave) : chave;
}

} // namespace

TLeitorBeneficiario::TLeitorBeneficiario(char tipoRegistro, TVesk& vesk, TVeskAnexo& fonte, TVeskItem& item,
                                         TEntradaTexto entrada, ArquivoTexto* mensagens, ArquivoTexto* rejeitadas,
                                         std::string& chaveAnterior, TContadoresLeitura& contadores)
    : tipo_(tipoRegistro), vesk_(vesk), fonte_(fonte), item_(item), entrada_(entrada), mensagens_(mensagens),
      rejeitadas_(rejeitadas), chaveAnterior_(chaveAnterior), contadores_(contadores) {}

std::string TLeitorBeneficiario::TextoRejeicao(int numero, const std::vector<TLinhaGrupo>& grupo) {
  std::string texto = Prefixo(numero) + "Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): ";
  for (const TLinhaGrupo& l : grupo)
    if (l.marcada) texto += std::to_string(l.numero) + ", ";
  return texto + " deste arquivo.";
}

// Lines that are empty or hold only spaces are skipped but still counted, so the numbers in the
// messages match the position in the text. At the end the current line is emptied and
// linhaPendente goes false, which tells the driver to stop.
bool TLeitorBeneficiario::LeProxima() {
  std::string& linha = entrada_.linha;
  while (LeLinha(entrada_.arquivo, linha)) {
    ++entrada_.numeroLinha;
    if (linha.find_first_not_of(' ') != std::string::npos) {
      entrada_.linhaPendente = true;
      return true;
    }
  }
  linha.clear();
  entrada_.linhaPendente = false;
  return false;
}

// For type 2 the source in columns 10-23 is left out, so a line with another source stays in the
// group and is reported there with 222. For type 5 a change of source starts a new group.
std::string TLeitorBeneficiario::ChaveColheita(const std::string& linha, Modo modo) const {
  std::string chave(1, Coluna(linha, 9));
  if (tipo_ == '5') chave += Colunas(linha, 10, 23);
  return chave + ChaveGrupo(linha, modo == Modo::Importacao);
}

bool TLeitorBeneficiario::BeneficiarioEmBranco(const std::string& linha) const {
  return ColunasEmBranco(linha, 29, 42);
}

// The variant flags and the records of variants read add up over the lines of one group, so they
// must be emptied together with the item before the next one.
void TLeitorBeneficiario::IniciaGrupo() {
  item_.Limpa();
  lidasAnterior_ = {};
  lidas2007_ = {};
  leuDeposito_ = leuSuspensa_ = leuCompensacao_ = leuOrdinaria_ = false;
}

// Expects the first line of the group as the current line. On return the current line is the first
// one after the group, or the input has ended.
void TLeitorBeneficiario::ColheGrupo(Modo modo) {
  grupo_.clear();
  const std::string chave = ChaveColheita(entrada_.linha, modo);
  for (;;) {
    grupo_.push_back({entrada_.linha, entrada_.numeroLinha, {}, false});
    // Decided before LeProxima, which overwrites the current line. The next line is read even when
    // the group is complete, so the caller finds it waiting; with the limit of 8 for type 2, a
    // ninth line with the same key opens a new group.
    const bool fim = BeneficiarioEmBranco(entrada_.linha) || grupo_.size() >= MaximoGrupo();
    if (!LeProxima() || fim) return;
    if (ChaveColheita(entrada_.linha, modo) != chave) return;
  }
}

void TLeitorBeneficiario::Marca(TLinhaGrupo& l, const std::string& texto) {
  l.mensagem = Prefixo(l.numero) + texto;
  l.marcada = true;
}

void TLeitorBeneficiario::MarcaMensagem(TLinhaGrupo& l, std::uint16_t numero, std::string_view argumentos) {
  l.mensagem = TextoErroLinha(l.numero, numero, argumentos);
  l.marcada = true;
}

// Message and line are written as a pair, or not at all when either file is absent, so the two
// files stay in step.
void TLeitorBeneficiario::Escreve(const std::string& mensagem, const std::string& linha) {
  if (!mensagens_ || !rejeitadas_) return;
  GravaLinha(*mensagens_, mensagem);
  GravaLinha(*rejeitadas_, linha);
}

// The warning is counted even when it is not written. The line goes to the rejected-lines file
// with it, although the warning itself does not reject the group.
void TLeitorBeneficiario::Aviso(const TLinhaGrupo& l, const std::string& texto, bool escrever) {
  if (escrever) Escreve(texto, l.linha);
  ++contadores_.avisos;
}

// Every line of the group goes out, not just the faulty ones: a marked line with its own message,
// the others with a text naming the marked lines. A group of three lines adds 3 to
// linhasRejeitadas and 1 to beneficiariosRejeitados.
void TLeitorBeneficiario::Rejeita(bool escrever) {
  for (const TLinhaGrupo& l : grupo_) {
    if (escrever) Escreve(l.marcada ? l.mensagem : TextoRejeicao(l.numero, grupo_), l.linha);
    ++contadores_.linhasRejeitadas;
  }
  ++contadores_.beneficiariosRejeitados;
}

// Decides the layout of the amounts, which is narrower than the declaration's own 2007 rules. With
// those rules on, year 2007 with a special situation still reads the earlier layout, while 2008
// reads the 2007 one whatever the situation. Years compare as text.
bool TLeitorBeneficiario::Regras2007Arquivo() const {
  if (tipo_ != '2' || !vesk_.Regras().Regras2007()) return false;
  const std::string& ano = vesk_.ObtemAnoLeiaute();
  return !(ano < "2007" || (ano == "2007" && vesk_.ObtemSituacaoEspecialOrigem() != 0));
}

// The two-character marker has more variants per kind than the one-character one, so the same
// index means different things: 3 is compensation in the first and deposit in the second. An index
// outside the ranges sets no flag.
void TLeitorBeneficiario::NotaVariante(int v, bool doisCaracteres) {
  if (doisCaracteres) {
    if (v >= 0 && v <= 2) leuOrdinaria_ = true;
    else if (v == 3) leuCompensacao_ = true;
    else if (v >= 4 && v <= 6) leuSuspensa_ = true;
    else if (v == 7) leuDeposito_ = true;
    return;
  }
  if (v == 0) leuOrdinaria_ = true;
  else if (v == 1) leuCompensacao_ = true;
  else if (v == 2) leuSuspensa_ = true;
  else if (v == 3) leuDeposito_ = true;
}

// The index given to NotaVariante must come from the same layout as the value reader, because the
// last argument selects how that index is understood.
std::string TLeitorBeneficiario::LeTextoValores(const std::string& linha) {
  std::string texto;
  const int tipoFonte = fonte_.ObtemContribuinte().TipoNi() == TiposNi::Cpf ? 1 : 2;
  if (Regras2007Arquivo()) {
    LeValoresLeiaute2007(linha, tipoFonte, texto, item_, lidas2007_);
    NotaVariante(IndiceVariante2007(Coluna(linha, 688), Coluna(linha, 689)), true);
  } else {
    LeValoresLeiauteAnterior(linha, tipoFonte, texto, item_, lidasAnterior_);
    NotaVariante(IndiceVarianteAnterior(Coluna(linha, 688), false), false);
  }
  return texto;
}

bool TLeitorBeneficiario::LeValores(TLinhaGrupo& l, bool escreverAvisos) {
  const std::string texto = LeTextoValores(l.linha);
  if (!texto.empty()) {
    Marca(l, texto);
    return false;
  }
  TErros erros;
  // The flags cover all lines read so far, and the item holds their amounts together. In a group
  // with an ordinary line followed by a suspended one, the first line runs ValidaValores and the
  // second ValidaValoresSubJudice.
  if (leuDeposito_) item_.ValidaDepositoJudicial(erros);
  else if (leuSuspensa_) item_.ValidaValoresSubJudice(erros);
  else if (leuCompensacao_) item_.ValidaCompensacao(erros);
  else if (leuOrdinaria_) item_.ValidaValores(erros);
  // Depends on the declaration's rules and not on the layout read, so the sums are also made for a
  // type 2 line that came in the earlier layout.
  if (vesk_.Regras().Regras2007() && tipo_ != '5') {
    item_.Rendimentos().SomaDeducoes();
    item_.SubJudice().SomaDeducoes();
  }
  if (TemErros(erros)) {
    Marca(l, TextoErros(erros) + ".");
    return false;
  }
  // Errors have already returned, so only warnings are left. The message is emptied after use
  // because the line stays unmarked.
  if (!erros.Vazia()) {
    l.mensagem = Prefixo(l.numero) + TextoAvisos(erros) + ".";
    Aviso(l, l.mensagem, escreverAvisos);
    l.mensagem.clear();
  }
  return true;
}

// ---------------------------------------------------------------- import

bool TLeitorBeneficiario::RecusaLinha(std::uint16_t numero) {
  // Refuses one line before any group is gathered: it counts as a rejected line but not as a
  // rejected beneficiary. The following lines of the same beneficiary come back as calls of their
  // own. The result is false so that callers can return it directly.
  const int numeroRecusada = entrada_.numeroLinha;
  const std::string recusada = entrada_.linha;
  Escreve(TextoErroLinha(numeroRecusada, numero, {}), recusada);
  ++contadores_.linhasRejeitadas;
  LeProxima();
  return false;
}

// Runs before the group is gathered, on its first line only. It returns false after the line has
// been refused and the next one read, so the caller must not touch the current line again.
bool TLeitorBeneficiario::VerificaDeclaranteImportacao(TImportacaoBeneficiario& importacao) {
  const std::string& linha = entrada_.linha;
  TContribuinte& declarante = vesk_.ObtemContribuinte();
  // A CPF takes the 11 columns 13-23 behind three zeros, while a CNPJ fills all 14 columns 10-23.
  const bool pessoaFisica = Colunas(linha, 10, 12) == "000";
  auto recusa = [&](std::uint16_t numero) { return RecusaLinha(numero); };
  const std::string cpf(Colunas(linha, 13, 23));
  const std::string cnpj(Colunas(linha, 10, 23));
  bool recarregada = false;
  // A declaration with no number yet takes it from the line, provided it is valid for its kind.
  if (declarante.ObtemNi().empty()) {
    if (pessoaFisica && TNi::ValidaCpf(cpf, false) == 0) declarante.CarregaNi(cpf);
    else if (!pessoaFisica && TNi::ValidaCnpj(cnpj, false, false) == 0) declarante.CarregaNi(cnpj);
  }
  const std::string atual = declarante.ObtemNi();
  if (declarante.TipoNi() == TiposNi::Cpf) {
    if (cpf != atual) return recusa(17);
  } else {
    if (TNi::ValidaCnpj(cnpj, false, false) != 0) return recusa(78);
    // Two establishments share the root of the CNPJ and differ after it. A different root is
    // another company and is refused with 18.
    if (TNi::RaizCnpj(cnpj) != TNi::RaizCnpj(atual)) return recusa(18);
    if (cnpj != atual) {
      // Another establishment of the same company: its own declaration.
      const std::string nome = declarante.Nome.ObtemTexto();
      // Name and year are copied out before Limpa and put back after it, and the 2007 rules are
      // worked out again once the year is in place.
      const std::string ano = vesk_.ObtemAnoCalendario();
      vesk_.Limpa();
      vesk_.ObtemContribuinte().CarregaNi(cnpj);
      vesk_.ObtemContribuinte().Nome.CarregaNome(nome);
      vesk_.CarregaAnoCalendario(ano);
      vesk_.CalculaRegras2007();
      recarregada = true;
    }
  }
  // Once a declaration is open and the number has not changed, later groups skip the preparation.
  if (vesk_.ObtemVeskDk().empty() || recarregada) return PreparaDeclaracao(importacao, recarregada);
  return true;
}

bool TLeitorBeneficiario::PreparaDeclaracao(TImportacaoBeneficiario& importacao, bool) {
  const std::string& linha = entrada_.linha;
  auto recusa = [&](std::uint16_t numero) { return RecusaLinha(numero); };
  TContribuinte& declarante = vesk_.ObtemContribuinte();
  const bool pessoaFisica = declarante.TipoNi() == TiposNi::Cpf;
  if (pessoaFisica ? TNi::ValidaCpf(Colunas(linha, 13, 23), false) != 0
                   : TNi::ValidaCnpj(Colunas(linha, 10, 23), false, false) != 0)
    return recusa(pessoaFisica ? 77 : 78);
  // Kept so that the name and year of this import prevail over whatever the declaration holds
  // after AbreDeclaracao.
  const std::string nome = declarante.Nome.ObtemTexto();
  const std::string ano = vesk_.ObtemAnoCalendario();
  const bool existe = importacao.catalogo.AbreDeclaracao(vesk_);
  vesk_.ObtemContribuinte().Nome.CarregaNome(nome);
  vesk_.CarregaAnoCalendario(ano);
  TNatureza* natureza =
      importacao.natureza ? vesk_.ObtemNaturezas().BuscaNatureza(importacao.natureza->Codigo()) : nullptr;
  // Also reached when no nature was chosen for the import. It comes before the count and the
  // saving, so a refused line adds no declaration.
  if (!natureza) return recusa(15);
  ++contadores_.declaracoes;
  // An existing declaration keeps its nature and is saved with the name and year put back. A new
  // one gets the chosen nature before it is included. The item collection is told which case it
  // is: true for new, false for existing.
  if (existe) {
    importacao.catalogo.Grava(vesk_);
    importacao.itens().DefineImportacao(false);
  } else {
    vesk_.AtribuiNatureza(natureza);
    importacao.catalogo.IncluiDeclaracao(vesk_);
    importacao.itens().DefineImportacao(true);
    importacao.catalogo.Grava(vesk_);
  }
  importacao.itens().DefineModoLista(1);
  importacao.itens().DefineInterativo(false);
  // The first 9 digits of a CPF or the first 8 of a CNPJ. Filled once, so later establishments of
  // the same company leave it alone.
  if (importacao.baseDeclarante.empty())
    importacao.baseDeclarante = declarante.ObtemNi().substr(0, pessoaFisica ? 9 : 8);
  return true;
}

bool TLeitorBeneficiario::ImportaLinha(TImportacaoBeneficiario& importacao) {
  IniciaGrupo();
  try {
    if (tipo_ == '2' && !VerificaDeclaranteImportacao(importacao)) return false;

    // Taken before ColheGrupo, which moves the current line on to the next group.
    const std::string chave = ChaveGrupo(entrada_.linha, true);
    // A key that repeats or goes back turns import mode off in the collection instead of rejecting
    // the group. Here it comes on again only when a new declaration is prepared.
    if (!(chaveAnterior_ < chave)) importacao.itens().DefineImportacao(false);
    ColheGrupo(Modo::Importacao);

    const bool regras2007 = vesk_.Regras().Regras2007();
    const TContribuinte& fonte = fonte_.ObtemContribuinte();
    const std::string campoFonte = ConvencoesCampo::CampoNi(fonte.ObtemNi());
    // A fault ends the checks of its line but not the loop, so each faulty line of the group gets
    // its own message.
    for (std::size_t i = 0; i < grupo_.size(); ++i) {
      TLinhaGrupo& l = grupo_[i];
      const std::string& linha = l.linha;
      if (linha.size() != static_cast<std::size_t>(LeiauteDeclaracao::TamanhoLinha)) {
        MarcaMensagem(l, 228);
        continue;
      }
      const char tipoBenef = Coluna(linha, 28);
      if (tipo_ == '5') {
        // Text in these columns only gives a warning on import, whereas the analysis rejects the
        // line with the same message 208.
        if (!ColunasEmBranco(linha, 689, 697)) {
          l.mensagem = Prefixo(l.numero) + " AVISO: " + TErro::FormataMensagem(208, {});
          Aviso(l, l.mensagem, true);
          l.mensagem.clear();
        }
        if (fonte.ObtemNiFormatado().empty()) {
          MarcaMensagem(l, 21);
          continue;
        }
        if (Colunas(linha, 10, 23) != ConvencoesCampo::NiComDV(fonte.ObtemNi())) {
          MarcaMensagem(l, 20);
          continue;
        }
      }
      if (tipoBenef != '1' && tipoBenef != '2') {
        MarcaMensagem(l, 26);
        continue;
      }
      if (tipo_ == '2' && Colunas(linha, 10, 23) != campoFonte) {
        MarcaMensagem(l, 222);
        continue;
      }
      if (tipoBenef == '1' && Colunas(linha, 29, 31) != "000") {
        MarcaMensagem(l, 230, CpfBeneficiario());
        continue;
      }
      if (tipo_ == '2' && regras2007) {
        const char c689 = Coluna(linha, 689);
        if (c689 != '1' && c689 != '2' && c689 != '3' && c689 != '0' && c689 != ' ') {
          MarcaMensagem(l, 404, "2");
          continue;
        }
        // These four markers are refused for a CNPJ beneficiary; the same pairs pass for a CPF.
        const std::string_view par = Colunas(linha, 688, 689);
        if (tipoBenef == '2' && (par == "01" || par == "02" || par == "21" || par == "22")) {
          MarcaMensagem(l, 350);
          continue;
        }
      }

      // The line's fields into the item.
      const std::string codigo(Colunas(linha, 24, 27));
      TCodigoRetencao& linhaCodigo = item_.CodigoRetencao();
      linhaCodigo.DefineCodigo(codigo);
      linhaCodigo.Ano = vesk_.ObtemAnoCalendario();
      linhaCodigo.DefineAnexo(tipo_ == '2' ? "0" : "1");
      const std::string numero(tipoBenef == '1' ? Colunas(linha, 32, 42) : Colunas(linha, 29, 42));
      // The number is loaded once because it is part of the group's key. The name is not, so it is
      // loaded and checked on every line, and the last line's name stays in the item.
      if (i == 0) item_.Beneficiario().CarregaNi(numero);
      item_.Beneficiario().Nome.CarregaNome(Colunas(linha, 43, 102));

      if (tipo_ == '5' && (numero == fonte.ObtemNi() ||
                           (tipoBenef == '2' && TNi::RaizCnpj(numero) == TNi::RaizCnpj(fonte.ObtemNi())))) {
        MarcaMensagem(l, 251);
        // What the number and name reported belongs to this line only.
        if (vesk_.Erros()) vesk_.Erros()->Limpa();
        continue;
      }
      // The declaration's error list receives what loading the number and name found. It is
      // emptied after use, or the next line would be marked for the same errors.
      if (vesk_.Erros() && TemErros(*vesk_.Erros())) {
        Marca(l, TextoErros(*vesk_.Erros()) + ".");
        vesk_.Erros()->Limpa();
        continue;
      }
      if (const std::uint16_t n = item_.ValidaCodigo()) {
        MarcaMensagem(l, n, codigo);
        continue;
      }
      if (const std::uint16_t n = item_.ValidaBeneficiarioDeclarante()) {
        // Finding 345 is only a warning for type 2; with any other number, or for type 5, the line
        // is marked.
        if (n == 345 && tipo_ == '2') {
          Aviso(l, Prefixo(l.numero) + " AVISO: " + TErro::FormataMensagem(345, {}), true);
        } else {
          MarcaMensagem(l, n, codigo);
          continue;
        }
      }
      // The result is not needed here: a failed line is already marked, and the test after the
      // loop finds it.
      LeValores(l, true);
    }

    if (std::any_of(grupo_.begin(), grupo_.end(), [](const TLinhaGrupo& l) { return l.marcada; })) {
      Rejeita(true);
      return false;
    }
    // Reached only by groups with no marked line, so a rejected group does not move the order
    // reference.
    chaveAnterior_ = chave;
    Grava(importacao);
    return true;
  } catch (const TErro& e) {
    // A database refusal ends this group, not the import.
    if (grupo_.empty()) grupo_.push_back({entrada_.linha, entrada_.numeroLinha, {}, false});
    grupo_.front().mensagem = Prefixo(grupo_.front().numero) + e.Texto();
    grupo_.front().marcada = true;
    Rejeita(true);
    return false;
  }
}

void TLeitorBeneficiario::Grava(TImportacaoBeneficiario& importacao) {
  // A decision remembered from an earlier item is applied at the first save, without asking again.
  item_.DefineAcao(importacao.decisaoLembrada);
  item_.DefineVeskItemDk({});
  item_.AnexoCodigo = tipo_ == '2' ? "0" : "1";
  std::uint8_t resposta = importacao.itens().GravaItem(item_);
  auto conta = [&](std::uint8_t r) {
    // Answer 1 counts in position 0, 2 in position 1 and 3 in position 2; other answers are not
    // counted.
    if (r >= 1 && r <= 3) ++contadores_.respostas[static_cast<std::size_t>(r - 1)];
  };
  if (resposta >= 1 && resposta <= 3) {
    conta(resposta);
    ++contadores_.beneficiariosAceitos;
    return;
  }
  if (resposta == TColecaoVeskItem::DuplicadoArquivo) {
    Escreve(TextoErroLinha(grupo_.front().numero, 50, {}), grupo_.front().linha);
    ++contadores_.beneficiariosRejeitados;
    return;
  }
  // The stored item was kept. The user is asked only when there is someone to ask and no decision
  // is remembered; otherwise the stored item stands and no counter moves.
  if (resposta != TColecaoVeskItem::Mantido || importacao.decisaoLembrada != 0 || !importacao.decisao) return;
  auto armazenado = TVeskItem::Create(vesk_, fonte_);
  auto soma = TVeskItem::Create(vesk_, fonte_);
  // The copy carries the imported item's identification, with which CarregaItem then brings in the
  // stored one for the comparison.
  item_.CopiaPara(*armazenado);
  if (!importacao.itens().CarregaItem(*armazenado)) return;
  importacao.decisao->DecideAcaoVeskItem(*armazenado, item_, importacao.decisaoLembrada, *soma);
  // Replace (2) and sum (3) need a second save, and the beneficiary counts as accepted only if
  // that save answers 1 to 3. Any other choice leaves the stored item as it is.
  if (item_.Acao() == 2 || item_.Acao() == 3) {
    resposta = importacao.itens().GravaItem(item_);
    conta(resposta);
    if (resposta >= 1 && resposta <= 3) ++contadores_.beneficiariosAceitos;
  }
}

// ---------------------------------------------------------------- analysis

bool TLeitorBeneficiario::AnalisaLinha(TAnaliseBeneficiario& analise) { return Analisa(analise, Modo::Analise); }

bool TLeitorBeneficiario::LeParaRelatorio(TAnaliseBeneficiario& analise) {
  return Analisa(analise, Modo::Relatorio);
}

// Both reading modes share these checks. The report reading leaves out those on line numbers,
// marker order and unused columns, and writes nothing, but it still counts and still rejects
// groups.
bool TLeitorBeneficiario::Analisa(TAnaliseBeneficiario& analise, Modo modo) {
  IniciaGrupo();
  const bool relatorio = modo == Modo::Relatorio;
  const bool escrever = !relatorio && analise.gravar;
  ColheGrupo(modo);

  const bool regras2007 = vesk_.Regras().Regras2007();
  // With the marker the key has 21 characters instead of 19, so the lines of one beneficiary can
  // be told apart and must themselves ascend.
  const bool chaveComMarcador = !relatorio && regras2007 && tipo_ == '2';
  const TContribuinte& fonte = fonte_.ObtemContribuinte();
  const bool fontePf = fonte.TipoNi() == TiposNi::Cpf;
  const std::string campoFonte =
      tipo_ == '2' ? ConvencoesCampo::CampoNi(fonte.ObtemNi()) : ConvencoesCampo::NiComDV(fonte.ObtemNi());
  // A working copy that moves line by line; chaveAnterior_ changes only when the whole group is
  // accepted.
  std::string chave = chaveAnterior_;
  std::string marcadorAnterior;

  for (std::size_t i = 0; i < grupo_.size(); ++i) {
    TLinhaGrupo& l = grupo_[i];
    const std::string& linha = l.linha;
    // Done before any check, so faulty lines enter the CRC as well.
    LeiauteDeclaracao::AlimentaCRC(analise.crc, linha);
    const char tipoBenef = Coluna(linha, 28);
    const std::string marcador(tipo_ == '2' && regras2007 ? Colunas(linha, 688, 689) : Colunas(linha, 688, 688));
    const std::string numero(tipoBenef == '1' ? Colunas(linha, 32, 42) : Colunas(linha, 29, 42));
    const std::string codigo(Colunas(linha, 24, 27));
    const std::string chaveLinha = ChaveGrupo(linha, false) + (chaveComMarcador ? marcador : std::string());

    // Stops at the first finding, so a line has at most one message. The returns use the comma
    // operator: the line is marked, then false is returned.
    auto verifica = [&]() -> bool {
      if (linha.size() != static_cast<std::size_t>(LeiauteDeclaracao::TamanhoLinha)) {
        MarcaMensagem(l, 228);
        return false;
      }
      if (tipo_ == '2') {
        // The number's validity is tested once per group; the comparison with the source just
        // below runs on every line.
        if (i == 0) {
          if (fontePf) {
            const std::string_view cpf = Colunas(linha, 13, 23);
            if (TNi::ValidaCpf(cpf, false) != 0) return MarcaMensagem(l, 77, cpf), false;
            if (Colunas(linha, 10, 12) != "000") return MarcaMensagem(l, 230, "CPF do declarante"), false;
          } else if (TNi::ValidaCnpj(Colunas(linha, 10, 23), false, false) != 0) {
            return MarcaMensagem(l, 78, Colunas(linha, 10, 23)), false;
          }
        }
        if (Colunas(linha, 10, 23) != campoFonte) return MarcaMensagem(l, 222), false;
        if (tipoBenef != '1' && tipoBenef != '2') return MarcaMensagem(l, 26), false;
      }
      if (!relatorio) {
        if (Colunas(linha, 1, 8) != ZerosEsquerda(l.numero, 8)) return MarcaMensagem(l, 214), false;
        if (!regras2007 && !ColunasEmBranco(linha, 689, 689)) return MarcaMensagem(l, 371, "689"), false;
        if (i > 0 && marcador < marcadorAnterior) return MarcaMensagem(l, 370), false;
        // For type 2, column 689 may belong to the marker, so the columns that must be blank start
        // one later than for type 5.
        if (!ColunasEmBranco(linha, tipo_ == '2' ? 690 : 689, 697)) return MarcaMensagem(l, 208), false;
      }
      if (tipo_ == '5') {
        // Tested on the first line only, since the other lines carry the same key and could not be
        // greater than it.
        if (i == 0 && !(chaveAnterior_ < ChaveGrupo(linha, false))) return MarcaMensagem(l, 212), false;
        if (fonte.ObtemNiFormatado().empty()) return MarcaMensagem(l, 21), false;
        if (TNi::ValidaCnpj(Colunas(linha, 10, 23), false, false) != 0) return MarcaMensagem(l, 78), false;
        if (Coluna(linha, 43) == ' ' && !ColunasEmBranco(linha, 43, 102)) return MarcaMensagem(l, 395), false;
        if (Colunas(linha, 10, 23) != campoFonte) return MarcaMensagem(l, 20), false;
        if (tipoBenef != '1' && tipoBenef != '2') return MarcaMensagem(l, 26), false;
        if (TNi::ValidaPorTipo(numero, tipoBenef == '1' ? TiposNi::Cpf : TiposNi::Cnpj, false, false) != 0)
          return MarcaMensagem(l, 76, numero), false;
        std::string nome(Colunas(linha, 43, 102));
        if (const std::uint16_t n =
                TNomeContribuinte::ValidaNome(nome, tipoBenef == '1' ? TiposNi::Cpf : TiposNi::Cnpj, false))
          return MarcaMensagem(l, n, nome), false;
        if (tipoBenef == '1' && Colunas(linha, 29, 31) != "000")
          return MarcaMensagem(l, 230, CpfBeneficiario()), false;
        if (numero == fonte.ObtemNi() ||
            (tipoBenef == '2' && TNi::RaizCnpj(numero) == TNi::RaizCnpj(fonte.ObtemNi())))
          return MarcaMensagem(l, 251), false;
      } else {
        const std::uint16_t n = tipoBenef == '1' ? TNi::ValidaCpf(numero, false) : TNi::ValidaCnpj(numero, false, false);
        if (n != 0) return MarcaMensagem(l, tipoBenef == '1' ? 77 : 78, numero), false;
        if (regras2007 && !relatorio) {
          const char c689 = Coluna(linha, 689);
          if (c689 != '1' && c689 != '2' && c689 != '3' && c689 != '0' && c689 != ' ')
            return MarcaMensagem(l, 404, "2"), false;
        }
        const std::string_view par = Colunas(linha, 688, 689);
        if (regras2007 && tipoBenef == '2' && (par == "01" || par == "02" || par == "21" || par == "22"))
          return MarcaMensagem(l, 350), false;
        if (Coluna(linha, 43) == ' ' && !ColunasEmBranco(linha, 43, 102)) return MarcaMensagem(l, 395), false;
        // With the marker, each line is compared with the one before it: markers 01 and 02 pass,
        // while 01 twice gives 374. Without it the lines of a group have equal keys, so each is
        // compared with the last accepted group instead.
        const std::string& base = chaveComMarcador ? chave : chaveAnterior_;
        if (!(base < chaveLinha)) return MarcaMensagem(l, chaveComMarcador ? 374 : 212), false;
        if (tipoBenef == '1' && Colunas(linha, 29, 31) != "000")
          return MarcaMensagem(l, 230, CpfBeneficiario()), false;
      }

      TCodigoRetencao& linhaCodigo = item_.CodigoRetencao();
      linhaCodigo.DefineCodigo(codigo);
      linhaCodigo.Ano = vesk_.ObtemAnoCalendario();
      linhaCodigo.DefineAnexo(tipo_ == '2' ? "0" : "1");
      if (i == 0) item_.Beneficiario().CarregaNi(numero);
      item_.Beneficiario().Nome.CarregaNome(Colunas(linha, 43, 102));
      if (vesk_.Erros() && TemErros(*vesk_.Erros())) {
        TErros& erros = *vesk_.Erros();
        // Type 5 reports just the number of the first finding, type 2 the texts of all errors
        // joined.
        if (tipo_ == '5') MarcaMensagem(l, erros.ObtemErro(0).Numero());
        else Marca(l, TextoErros(erros) + ".");
        erros.Limpa();
        return false;
      }
      if (const std::uint16_t n = item_.ValidaCodigo()) return MarcaMensagem(l, n, codigo), false;
      const std::uint16_t nb =
          tipo_ == '2' ? item_.ValidaBeneficiarioRaizDeclarante() : item_.ValidaBeneficiarioDeclarante();
      if (nb != 0) return MarcaMensagem(l, nb, codigo), false;
      // Set before the amounts are read, so it holds even if this line or its group is rejected
      // afterwards. Nothing here sets it back to false.
      if (tipo_ == '2' && vesk_.ObtemVersaoLeiaute() >= 6 &&
          item_.Beneficiario().ObtemNumeroBasico() == vesk_.ObtemContribuinte().ObtemNumeroBasico())
        analise.beneficiarioDeclarante = true;
      return LeValores(l, escrever);
    };
    // The result is not used because the line carries its own mark. Key and marker advance even
    // after a fault, so the next line is compared with its real neighbour.
    verifica();
    chave = chaveLinha;
    marcadorAnterior = marcador;
  }

  // The rules over the whole item make sense only when every line has been loaded. A failure is
  // put on the first line, and the others get the text that refers to it; warnings from this check
  // are not reported.
  if (std::none_of(grupo_.begin(), grupo_.end(), [](const TLinhaGrupo& l) { return l.marcada; })) {
    TErros erros;
    item_.ValidaRegras(erros);
    if (TemErros(erros)) {
      Marca(grupo_.front(), TextoErros(erros) + ".");
    }
  }
  // Findings left over from this group, such as warnings, must not be taken for findings of the
  // next one.
  if (vesk_.Erros()) vesk_.Erros()->Limpa();

  if (std::any_of(grupo_.begin(), grupo_.end(), [](const TLinhaGrupo& l) { return l.marcada; })) {
    Rejeita(escrever);
    return false;
  }
  // With the marker, chave is already the full key of the last line; otherwise the 19 columns are
  // taken from it. The form must match the one the next group is compared with.
  chaveAnterior_ = chaveComMarcador ? chave : ChaveGrupo(grupo_.back().linha, false);
  ++contadores_.beneficiariosAceitos;
  return true;
}

} // namespace vesk
