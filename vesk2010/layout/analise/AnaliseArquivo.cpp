/*
 * Reads a declaration text line by line, checks it and answers whether it is valid. Each run is
 * one Execucao: its loop dispatches on the record type in column 9, keeps the last accepted type
 * in anterior_ to judge the order of records, and hands beneficiary groups to readers that may
 * read one line too far. Errors go to a pair of files and to counters, while the verdict is kept
 * apart in the driver's Valido. After the loop come the checks that need the whole text, then the
 * error files are named and the receipt is written.
 */
#include "vesk2010/layout/analise/AnaliseArquivo.h"

#include "vesk2010/layout/leitura/AnaliseTotais.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/comum/Cronometro.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include "platform/windows/Dialogs.h"

#include <QString>
#include <system_error>

namespace vesk {

namespace {

bool Branca(const std::string& linha) { return linha.find_first_not_of(' ') == std::string::npos; }

// Fills with zeros to eight places, so 12 becomes 00000012. A number of nine digits stays whole
// and then cannot equal the eight columns it is compared with.
std::string Oito(int n) {
  std::string s = std::to_string(n);
  return s.size() >= 8 ? s : std::string(8 - s.size(), '0') + s;
}

// One run: the state of the analysis and the objects it reads with.
class Execucao {
public:
  Execucao(TArquivoVesk& driver, TSomasCodigo& somas, TVesk& assistente, TContadoresAnalise& contadores)
      : driver_(driver), somas_(somas), assistente_(assistente), c_(contadores), vesk_(driver.DeclaracaoTrabalho()) {}

  bool Executa(platform::CancelFlag& cancelar, const TProgressoAnalise& progresso, std::string& nomeArquivoErro,
               const std::filesystem::path& texto, bool limitar);

private:
  // "Linha: N - message." as an error, with the line.
  void Erro(std::uint16_t numero, const std::string& linha, std::string_view argumentos = {}) {
    // Writes and counts the error but leaves driver_.Valido alone. A caller whose error makes the
    // text invalid has to clear it as well, as with 214; the repeated fund, 265, is reported
    // without doing so.
    std::string t;
    RegistraErroLinhaLog(true, numero, argumentos, erros_.Mensagens(), erros_.Linhas(), t, linha, numeroLinha_,
                         errosProprios_);
  }
  void ErroNaLinha1(std::uint16_t numero) {
    // For errors about the declaration as a whole, found when linha_ already holds the last line:
    // the saved declarant line and the number 1 are reported in its place.
    int um = 1;
    std::string t;
    RegistraErroLinhaLog(true, numero, {}, erros_.Mensagens(), erros_.Linhas(), t, linhaDeclarante_, um,
                         errosProprios_);
  }
  void Aviso(const std::string& texto, const std::string& linha) {
    // One entry goes to each file, so that message and line stay in step.
    GravaLinha(erros_.Mensagens(), "AVISO: " + texto + ".");
    GravaLinha(erros_.Linhas(), linha);
    ++avisosProprios_;
  }
  void Sincroniza() {
    // Totals are worked out afresh from their parts, not added to, so this may run any number of
    // times. Moved groups change sides: 10 accepted, 2 rejected and 1 moved give 9 and 3.
    c_.erros = errosProprios_ + leitura_.linhasRejeitadas;
    c_.avisos = avisosProprios_ + leitura_.avisos;
    c_.beneficiariosAceitos = leitura_.beneficiariosAceitos - movidos_;
    c_.beneficiariosRejeitados = leitura_.beneficiariosRejeitados + movidos_;
  }
  bool Apos(std::initializer_list<const char*> tipos) const {
    for (const char* t : tipos)
      if (anterior_ == t) return true;
    return false;
  }
  void Beneficiarios(char tipo);
  void CriaItens();
  bool FundoConhecido(const std::string& ni);
  void FonteJudicialDeFundo();
  void FimDoArquivo();
  void FimDoArquivoValido(bool indicador, bool suspensos);

  TArquivoVesk& driver_;
  TSomasCodigo& somas_;
  TVesk& assistente_;
  TContadoresAnalise& c_;
  TVesk& vesk_;
  TArquivosErro erros_;
  ArquivoTexto entrada_;

  std::string linha_;
  int numeroLinha_ = 0;
  // True while linha_ holds a line that was read but not yet handled. Together with ler_ it lets a
  // line read ahead by a beneficiary reader be dispatched in the next turn instead of being lost.
  bool pendente_ = false;
  bool ler_ = true;
  int errosProprios_ = 0;
  int avisosProprios_ = 0;
  int movidos_ = 0;
  TContadoresLeitura leitura_;

  // Type of the last record taken in order. The 0 stands for the start of the text, and a type 1
  // line is accepted after nothing else.
  std::string anterior_ = "0";
  bool foraDeOrdem_ = false;
  // False once a beneficiary group has been rejected, until the next total line of type 3 or the
  // next line of type 1, 4 or 7.
  bool grupoAceito_ = false;
  std::string marcador_;
  bool fundoVisto_ = false, judicialVisto_ = false, beneficiarioProprio_ = false;
  bool tamanhoInvalido_ = false;
  std::string linhaDeclarante_;
  std::string chaveDeclarante_ = std::string(34, '0');
  std::string chaveAnexo_ = std::string(34, '0');
  std::string ultimoCodigoJudicial_;
  std::string baseDeclarante_;
  std::string ultimoFundo_;
  TUltimosProcessos ultimosProcessos_;
  TRegistroTipo1 tipo1_;
  TRegistroTipo4 tipo4_;
  TRegistroTipo7 tipo7_;
  std::unique_ptr<TAnexoFC> fundo_;
  std::unique_ptr<TAnexoFC> judicial_;
  std::unique_ptr<TVeskItem> itemDeclarante_;
  std::unique_ptr<TVeskItem> itemFundo_;
  std::unique_ptr<TVeskItem> itemJudicial_;
};

void Execucao::Beneficiarios(char tipo) {
  const int primeiro = numeroLinha_;
  const std::string primeira = linha_;
  const int colunaMarcador = tipo == '8' && assistente_.ObtemAnoApos2005() ? 691 : 688;
  // Within one source the marker may stay equal or rise but not fall. The flag is turned into
  // error 211 at the end of the turn, so the group is still read here.
  if (!marcador_.empty() && std::string(1, Coluna(linha_, colunaMarcador)) < marcador_) foraDeOrdem_ = true;
  if (vesk_.Erros()) vesk_.Erros()->Limpa();
  // The reader works on the loop's own line, number and pending flag by reference. When it
  // returns, these describe where the text now stands, which may be several lines further on.
  TEntradaTexto entrada{entrada_, linha_, numeroLinha_, pendente_};
  TAnaliseBeneficiario analise{true, driver_.CRCDeclaracao(), beneficiarioProprio_};
  TVeskItem& item = tipo == '2' ? *itemDeclarante_ : tipo == '5' ? *itemFundo_ : *itemJudicial_;
  bool aceito = false;
  if (tipo == '8') {
    TLeitorBeneficiarioJudicial leitor(vesk_, *judicial_, item, entrada, &erros_.Mensagens(), &erros_.Linhas(),
                                       chaveAnexo_, leitura_, ultimoCodigoJudicial_, nullptr);
    aceito = leitor.AnalisaLinha(analise);
  } else {
    TVeskAnexo& fonte = tipo == '2' ? static_cast<TVeskAnexo&>(vesk_) : *fundo_;
    TLeitorBeneficiario leitor(tipo, vesk_, fonte, item, entrada, &erros_.Mensagens(), &erros_.Linhas(),
                               tipo == '2' ? chaveDeclarante_ : chaveAnexo_, leitura_);
    aceito = leitor.AnalisaLinha(analise);
  }
  if (!aceito) grupoAceito_ = false;
  if (tipo == '8' && aceito) {
    // A court source that is also a fund or club of the text had its group accepted by the reader.
    // It is counted in movidos_, so that Sincroniza shows it as rejected.
    driver_.FundoClubes().Reinicia();
    const std::string ni = judicial_->ObtemContribuinte().ObtemNi();
    while (driver_.FundoClubes().Proximo())
      if (driver_.FundoClubes().ObtemAtual() == ni) {
        ++movidos_;
        break;
      }
  }
  // With a line pending, this takes the marker from the line after the group, ready for the
  // comparison at the next call. At the end of the text there is nothing left to compare.
  marcador_ = pendente_ ? std::string(1, Coluna(linha_, colunaMarcador)) : std::string();
  const int linhas = pendente_ ? numeroLinha_ - primeiro : numeroLinha_ - primeiro + 1;
  if (aceito) {
    std::uint8_t& valido = driver_.Valido;
    int avisos = 0;
    TLogAnalise log{true, erros_.Mensagens(), erros_.Linhas(), numeroLinha_, errosProprios_};
    // Only accepted groups enter the sums that the total lines are checked against. anterior_ goes
    // along because this class sets it itself just for types 1, 3, 4, 6, 7 and 9.
    somas_.AcrescentaGrupo(TGrupoBeneficiario{tipo, item, linhas, primeiro, primeira, numeroLinha_, linha_}, valido,
                           anterior_, assistente_.ObtemAnoCalendario(), log, avisos);
    avisosProprios_ += avisos;
  }
  ler_ = !pendente_;
}

void Execucao::CriaItens() {
  // The sources read their codes' deductions by the rules of their year.
  fundo_->Regras2007 = judicial_->Regras2007 = vesk_.Regras2007;
  // Each item is tied to its source, so the sources must exist and have their rules before this
  // point.
  itemDeclarante_ = TVeskItem::Create(vesk_, vesk_);
  itemFundo_ = TVeskItem::Create(vesk_, *fundo_);
  itemJudicial_ = TVeskItem::Create(vesk_, *judicial_);
}

bool Execucao::FundoConhecido(const std::string& ni) {
  if (ni.empty()) return false;
  TListaDeFundoClubes& fundos = driver_.FundoClubes();
  // The list has a single shared cursor, and this search moves it. Do not call this in the middle
  // of another walk over the same list.
  fundos.Reinicia();
  while (fundos.Proximo())
    if (fundos.ObtemAtual() == ni) return true;
  return false;
}

// A court source or its lawyer may not be a fund or club of the same text.
void Execucao::FonteJudicialDeFundo() {
  const TAdvogadoAnexo& advogado = judicial_->Advogado();
  if (FundoConhecido(advogado.ObtemNi())) Erro(253, linha_, advogado.ObtemNiFormatado());
  const TContribuinte& fonte = judicial_->ObtemContribuinte();
  if (FundoConhecido(fonte.ObtemNi())) {
    const std::string formatado = fonte.ObtemNiFormatado();
    if (assistente_.ObtemAnoApos2005())
      Erro(253, linha_, formatado);
    else
      Erro(332, linha_, formatado.substr(0, 10));
  }
}

bool Execucao::Executa(platform::CancelFlag& cancelar, const TProgressoAnalise& progresso,
                       std::string& nomeArquivoErro, const std::filesystem::path& texto, bool limitar) {
  TCronometro cronometro;
  cronometro.Decorrido();
  // The driver can hold lists from an earlier run. Left in place, they would make each fund of
  // this text look repeated.
  driver_.Processos() = TListaDeProcessos{};
  driver_.FundoClubes() = TListaDeFundoClubes{};
  vesk_.DefineOperacao(2);

  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(texto, ec);
  // Returns before the error files are created, so a text that cannot be opened leaves
  // nomeArquivoErro and the counters as the caller passed them.
  if (ec || !entrada_.Abre(texto)) return false;
  // Noted now but reported by FimDoArquivo, and only when nothing else has made the text invalid,
  // since a more exact error is of more use.
  tamanhoInvalido_ = tamanho % TAnaliseArquivo::TamanhoComCRLF != 0;
  const auto maximo = static_cast<std::int64_t>(tamanho / TAnaliseArquivo::TamanhoEstimadoLinha);
  if (progresso.maximo) progresso.maximo(maximo);

  c_ = TContadoresAnalise{};
  somas_.Inicia();
  driver_.Valido = 1;
  nomeArquivoErro.clear();
  fundo_ = std::make_unique<TAnexoFC>(vesk_);
  judicial_ = std::make_unique<TAnexoFC>(vesk_, 1);
  // Needs both sources, which it dereferences. The items made here serve until a type 1 line gives
  // the year and they are made again.
  CriaItens();
  erros_.Cria();

  // parado ends the loop; interrompido also skips the end-of-file checks
  // (a later program year, or the text could not be read to its end).
  bool parado = false;
  bool interrompido = false;
  if (assistente_.ObtemAnoCalendario() > assistente_.AnoPrograma) {
    Erro(383, std::string(), assistente_.AnoPrograma);
    driver_.Valido = 0;
    parado = interrompido = true;
  }

  bool lida = false;
  bool limiteMostrado = false;
  while (!parado && !cancelar.isSet()) {
    // Nothing is read when a beneficiary reader has left a line pending, except that the first
    // turn has to read whatever the flags say.
    if (ler_ || !lida) {
      if (!LeLinha(entrada_, linha_)) {
        // No further line can mean the end of the text or a failed read. A failed read must not
        // pass for a complete text.
        interrompido = entrada_.Falhou();
        break;
      }
      ++numeroLinha_;
      pendente_ = true;
      lida = true;
    }
    ler_ = true;
    // Also catches a failure that happened while a beneficiary reader was reading ahead, which the
    // read above does not see when it is skipped.
    if (entrada_.Falhou()) {
      interrompido = true;
      break;
    }
    const char tipo = Coluna(linha_, 9);
    if (tipo == '1') AnoRegistroTipo1() = std::string(Colunas(linha_, 28, 31));

    if (numeroLinha_ == 1 && tipo != '1') {
      if (linha_.rfind("VESK", 0) == 0) {
        std::string segunda;
        // A first line with VESK followed by the mark of a packed volume means that a container
        // was chosen in place of its text. It gets its own error, 203, reported on the second
        // line, hence the step in the line number.
        if (LeLinha(entrada_, segunda) && Colunas(segunda, 2, 7) == "WQHCMP") {
          ++numeroLinha_;
          Erro(203, segunda);
        } else {
          Erro(202, linha_);
        }
      } else {
        Erro(202, linha_);
      }
      driver_.Valido = 0;
      break;
    }
    if (driver_.Valido && tipo == '1') {
      const std::string ano(Colunas(linha_, 28, 31));
      // Comparing as text orders four-digit years just as numbers would: 2003 and 2011 are
      // refused, 2004 and 2010 pass.
      if (ano < "2004" || ano > "2010") {
        Erro(89, linha_);
        driver_.Valido = 0;
        break;
      }
      if (Coluna(linha_, 34) == '2' && Coluna(linha_, 35) != '1' && Coluna(linha_, 35) != '2' && ano < "2005" &&
          Colunas(linha_, 18, 21) != "0001") {
        Erro(279, linha_);
        driver_.Valido = 0;
        break;
      }
    }
    if (progresso.avanca) progresso.avanca();
    // Gives the window a chance to handle a click on Cancel, which the loop condition tests at the
    // next turn.
    platform::pumpEvents();

    bool despacha = true;
    // An empty line is excused from the length check just at the end of the text. Anywhere else it
    // is error 228.
    const bool ultimaVazia = linha_.empty() && entrada_.Fim();
    if (linha_.size() == LeiauteDeclaracao::TamanhoLinha || ultimaVazia) {
      if (!SomenteDigitos(Colunas(linha_, 1, 8))) {
        Erro(213, linha_);
        driver_.Valido = 0;
        despacha = false;
      } else if (!linha_.empty() && Colunas(linha_, 1, 8) != Oito(numeroLinha_)) {
        Erro(214, linha_);
        driver_.Valido = 0;
        despacha = false;
      }
    } else {
      Erro(228, linha_);
      driver_.Valido = 0;
      despacha = false;
    }

    // A line with a bad length or number is not dispatched, so it does not change anterior_ and
    // does not enter the CRC.
    if (despacha) {
      switch (tipo) {
        case '1':
          if (!Apos({"0"})) {
            foraDeOrdem_ = true;
            break;
          }
          anterior_ = "1";
          if (vesk_.Erros()) vesk_.Erros()->Limpa();
          chaveDeclarante_ = std::string(34, '0');
          linhaDeclarante_ = linha_;
          {
            TAnaliseTipo1 a{true, erros_.Mensagens(), erros_.Linhas(), numeroLinha_, errosProprios_,
                            c_.declaracoes, vesk_, driver_.ReciboAnterior, baseDeclarante_};
            const int declaracoes = c_.declaracoes;
            const bool ok = AnalisaLinhaTipo1(tipo1_, a, linha_);
            if (!ok) {
              // Without a usable declarant line the records that follow have no year or source to
              // be read by, so the loop ends here.
              driver_.Valido = 0;
              parado = true;
              break;
            }
            // Makes sure the count rises by at least one, whether or not the line's analysis
            // raised it: from 0, both 0 and 1 come out as 1.
            c_.declaracoes = std::max(c_.declaracoes, declaracoes + 1);
          }
          // The readers of the lines that follow go by the year just read.
          vesk_.DefineAnoLeiaute(vesk_.ObtemAnoCalendario());
          vesk_.CalculaVersaoLeiaute();
          // Must come before CriaItens, which copies Regras2007 into both sources. The layout
          // version worked out just above is needed by the test that follows.
          vesk_.CalculaRegras2007();
          // Items and sources take the rule set of the year just read.
          CriaItens();
          if (vesk_.ObtemVersaoLeiaute() >= 6 && vesk_.ObtemIndicadorGeracao() == 7 &&
              vesk_.AdministradorFundos != assistente_.AdministradorFundos)
            vesk_.DefineAdministradorFundos(assistente_.AdministradorFundos);
          grupoAceito_ = true;
          // Lines of types 1, 3, 4, 6, 7 and 9 are fed here in the switch. For beneficiary lines
          // the running CRC goes to the readers by reference, so feeding them here too would count
          // them twice.
          LeiauteDeclaracao::AlimentaCRC(driver_.CRCDeclaracao(), linha_);
          driver_.GravaReciboTipoArquivo(vesk_);
          break;
        case '2':
          if (!Apos({"1", "2", "3"})) {
            foraDeOrdem_ = true;
            break;
          }
          Beneficiarios('2');
          break;
        case '5':
          if (!Apos({"4", "5", "6"})) {
            foraDeOrdem_ = true;
            break;
          }
          Beneficiarios('5');
          break;
        case '8':
          if (!Apos({"4", "5", "6", "7", "8", "9"})) {
            foraDeOrdem_ = true;
            break;
          }
          judicialVisto_ = true;
          Beneficiarios('8');
          break;
        case '3':
        case '6':
        case '9': {
          // A total line must close a group of its own kind: 3 after 2, 6 after 5, 9 after 8.
          const char* depois = tipo == '3' ? "2" : tipo == '6' ? "5" : "8";
          if (Apos({depois})) {
            anterior_ = std::string(1, tipo);
            // A rejected group is missing from the sums, so its total line would differ for that
            // reason alone and report a second error.
            if (grupoAceito_) {
              TLogAnalise log{true, erros_.Mensagens(), erros_.Linhas(), numeroLinha_, errosProprios_};
              bool confere = true;
              if (tipo == '3')
                confere = AnalisaLinhaTotais(log, vesk_.ObtemContribuinte(), somas_.Grupo(), linha_);
              else if (tipo == '6')
                confere = AnalisaLinhaTotais(log, fundo_->ObtemContribuinte(), somas_.Grupo(), linha_);
              else
                confere = AnalisaLinhaTotaisJudicial(log, judicial_->ObtemContribuinte(), vesk_, somas_.Grupo(),
                                                     linha_);
              if (!confere) driver_.Valido = 0;
            }
            LeiauteDeclaracao::AlimentaCRC(driver_.CRCDeclaracao(), linha_);
            somas_.Totalizado();
          } else {
            foraDeOrdem_ = true;
          }
          if (tipo == '9') judicialVisto_ = true;
          // Done even for a total line out of order, so that the next group starts from zero.
          somas_.ZeraAcumuladores();
          // Types 6 and 9 do not need this, because the line of type 4 or 7 that opens the next
          // source sets it.
          if (tipo == '3') grupoAceito_ = true;
          break;
        }
        case '4': {
          if (!Apos({"1", "3", "6"})) {
            foraDeOrdem_ = true;
            break;
          }
          fundoVisto_ = true;
          grupoAceito_ = true;
          anterior_ = "4";
          somas_.LimpaCodigos();
          if (vesk_.Erros()) vesk_.Erros()->Limpa();
          // A new source starts its beneficiaries over, so the order key goes back to its lowest
          // value. Otherwise the last beneficiary of the previous fund would set the floor.
          chaveAnexo_ = std::string(34, '0');
          TAnaliseFonte a{true, numeroLinha_, c_.fundosClubes, errosProprios_, erros_.Mensagens(), erros_.Linhas(),
                          &driver_.FundoClubes()};
          if (!AnalisaLinhaTipo4(tipo4_, a, linha_, *fundo_)) driver_.Valido = 0;
          LeiauteDeclaracao::AlimentaCRC(driver_.CRCDeclaracao(), linha_);
          const std::string ni = fundo_->ObtemContribuinte().ObtemNi();
          driver_.Recibo().write("Anexos", "CNPJ" + std::to_string(tipo4_.Contagem),
                                 fundo_->ObtemContribuinte().ObtemNiFormatado());
          bool repetido = false;
          // The search has to come before the number is added below, or each fund would find
          // itself and count as repeated.
          driver_.FundoClubes().Reinicia();
          while (driver_.FundoClubes().Proximo())
            if (driver_.FundoClubes().ObtemAtual() == ni) repetido = true;
          if (repetido) Erro(265, linha_);
          driver_.FundoClubes().Adiciona(ni);
          // Funds must come in strictly rising order of their number, so an equal one is out of
          // order too. A declarant that is a fund administrator is excused.
          if (ultimoFundo_ < ni || vesk_.AdministradorFundos)
            ultimoFundo_ = ni;
          else
            foraDeOrdem_ = true;
          break;
        }
        case '7': {
          if (!Apos({"1", "3", "6", "9"})) {
            foraDeOrdem_ = true;
            break;
          }
          judicialVisto_ = true;
          grupoAceito_ = true;
          anterior_ = "7";
          somas_.LimpaCodigos();
          if (vesk_.Erros()) vesk_.Erros()->Limpa();
          chaveAnexo_ = std::string(34, '0');
          // Markers are compared within one court source, so the last one of the previous source
          // must not count against the first of this one.
          marcador_.clear();
          ultimoCodigoJudicial_.clear();
          if (vesk_.ObtemContribuinte().TipoNi() == TiposNi::Cpf) {
            Erro(259, linha_);
          } else {
            TAnaliseFonte a{true, numeroLinha_, c_.fontesJudiciais, errosProprios_, erros_.Mensagens(),
                            erros_.Linhas(), &driver_.FundoClubes()};
            if (!AnalisaLinhaTipo7(tipo7_, a, driver_.Processos(), ultimosProcessos_, linha_, *judicial_))
              driver_.Valido = 0;
          }
          LeiauteDeclaracao::AlimentaCRC(driver_.CRCDeclaracao(), linha_);
          if (driver_.Valido) FonteJudicialDeFundo();
          ultimoFundo_ = judicial_->ObtemContribuinte().ObtemNi();
          break;
        }
        default:
          if (!Branca(linha_)) {
            Erro(28, linha_);
            driver_.Valido = 0;
          } else if (entrada_.Fim()) {
            parado = true;
          }
          break;
      }
    }
    // Gathers what the cases and Beneficiarios flagged, so a line gives at most one order error
    // however many rules it broke. It is cleared at once, so that the next line is judged by
    // itself.
    if (foraDeOrdem_) {
      Erro(211, linha_);
      driver_.Valido = 0;
      foraDeOrdem_ = false;
    }
    Sincroniza();
    if (progresso.paineis) progresso.paineis(c_.erros, c_.avisos);
    // Errors and warnings count together, so 9,990 errors and 10 warnings reach the limit. Setting
    // the cancel flag ends the loop and also skips the checks at the end of the text.
    if (limitar && !limiteMostrado && c_.erros + c_.avisos >= TAnaliseArquivo::LimiteOcorrencias) {
      limiteMostrado = true;
      platform::showMessage(QString::fromUtf8("Análise interrompida pois foi atingido o limite de 10.000 erros ou avisos."),
                            platform::DialogType::Information, platform::Button::Ok);
      cancelar.set();
    }
    if (!ler_ && !pendente_) break;
    // The end of the text ends the loop only when no line is waiting. A last line that was read
    // ahead still needs one more turn.
    if (ler_ && entrada_.Fim()) break;
  }

  // A text read only in part is never answered as valid.
  if (interrompido) driver_.Valido = 0;
  if (!cancelar.isSet() && !interrompido) FimDoArquivo();
  // Needed again because the checks at the end may have added errors and warnings since the last
  // turn of the loop.
  Sincroniza();

  if (!cancelar.isSet() && !interrompido && progresso.posicao) progresso.posicao(maximo);
  entrada_.Fecha();
  // If the text stopped before a declarant was read, the base is still empty and NomeFinal answers
  // the standard name.
  nomeArquivoErro = TArquivosErro::NomeFinal(baseDeclarante_);
  // A pair that did not take its name is not this run's: an earlier one
  // there, which is not ours to remove, is never read as its findings.
  if (!erros_.Finaliza(nomeArquivoErro)) nomeArquivoErro.clear();
  // Inverts the running CRC, so it must run once per text, after the last line has been fed.
  driver_.FinalizaCRC();
  driver_.GravaRecibo(somas_.PessoasFisicas(), somas_.PessoasJuridicas(), somas_.Totais(), vesk_);
  driver_.Estado().TotalControle = somas_.TotalControle();
  driver_.Estado().QuantidadeBeneficiarios = somas_.PessoasFisicas() + somas_.PessoasJuridicas();
  TArquivoIni::GravaValor("Tempo", "Analisar", cronometro.Decorrido());
  return driver_.Valido != 0;
}

void Execucao::FimDoArquivo() {
  const bool indicador = tipo1_.IndicadorValoresJudiciais;
  const bool suspensos = somas_.TemValoresSuspensos();
  if (driver_.Valido) FimDoArquivoValido(indicador, suspensos);
  // The indicator of suspended values is checked whatever came before.
  if (driver_.Valido && indicador && !suspensos) ErroNaLinha1(381);
  if (!indicador && suspensos) ErroNaLinha1(391);
  if (driver_.Valido && tamanhoInvalido_) {
    Erro(229, linha_);
    driver_.Valido = 0;
  }
}

void Execucao::FimDoArquivoValido(bool indicador, bool suspensos) {
  // A complete text ends with the declarant line or with a total line. If the last record taken
  // was a beneficiary or the opening line of a source, the text was cut short: error 342.
  if (!Apos({"1", "3", "6", "9"})) {
    Erro(342, linha_);
    driver_.Valido = 0;
  }
  // A court depositary must have at least one record of type 7, 8 or 9.
  if (driver_.Valido && vesk_.DepositarioJudicial && !judicialVisto_) {
    GravaLinha(erros_.Mensagens(), "ERRO: " + TErro::ObtemMensagem(373) + ".");
    GravaLinha(erros_.Linhas(), linhaDeclarante_);
    ++errosProprios_;
    driver_.Valido = 0;
  }
  if (!beneficiarioProprio_ && vesk_.ObtemScp() && vesk_.ObtemVersaoLeiaute() >= 6)
    Aviso(TErro::ObtemMensagem(vesk_.ObtemIndicadorGeracao() == 9 ? 378 : 377), linhaDeclarante_);
  // Looks for a reason why the declarant has no beneficiaries of its own. The branches are tried
  // in order and the first that applies decides, so at most one finding comes from here.
  if (driver_.Valido && !somas_.BeneficiarioDeclarante()) {
    // Left empty on purpose: a type R declaration from 2002 on may lack them, and matching here
    // keeps it from the branches below.
    if (vesk_.ObtemTipoDeclaracao() == "R" && vesk_.ObtemAnoCalendario() >= "2002") {
    } else if (!((vesk_.AdministradorFundos && fundoVisto_) || vesk_.DepositarioJudicial)) {
      Erro(152, linha_);
      driver_.Valido = 0;
    } else if (fundoVisto_ && !Apos({"3", "6", "9"})) {
      Erro(216, linha_);
      driver_.Valido = 0;
    } else if (vesk_.AdministradorFundos && !fundoVisto_) {
      // A fund administrator without funds is worth a warning, and the text remains valid.
      Aviso(TErro::ObtemMensagem(67), linhaDeclarante_);
    } else if (indicador != suspensos) {
      ErroNaLinha1(226);
      driver_.Valido = 0;
    }
  }
}

} // namespace

bool TAnaliseArquivo::AnalisaArquivo(platform::CancelFlag& cancelar, const TProgressoAnalise& progresso,
                                     std::string& nomeArquivoErro, const std::filesystem::path& texto,
                                     TVesk& assistente, TContadoresAnalise& contadores, bool limitar) {
  // Made anew for each call, so order, keys and line numbers start fresh. The driver and the sums
  // belong to the TAnaliseArquivo and keep the results after the run.
  Execucao execucao(driver_, somas_, assistente, contadores);
  return execucao.Executa(cancelar, progresso, nomeArquivoErro, texto, limitar);
}

std::uint8_t TAnaliseArquivo::Valido() const { return driver_.Valido; }

} // namespace vesk
