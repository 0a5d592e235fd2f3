/*
 * Reads the lines that open an annex source, types 4 and 7, and loads the number and name into the
 * shared fonte. The import checks the source against those already stored, binds a new declaration
 * to the catalogue before its first source, and saves the source; the analysis only checks and
 * counts. Loads put faults in two lists, the source's and the declaration's, so the text must be
 * written before the lists are emptied. Type 7 lines go through a Tipo7 object made for one line,
 * which takes the process or the lawyer form by the declaration's year.
 */
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/leitura/AnaliseTotais.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/layout/linha/ListaDeFundoClubes.h"
#include "vesk2010/layout/linha/ListaDeProcessos.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"

#include <algorithm>

namespace vesk {

namespace {

std::string Prefixo(int numero) { return "Linha: " + std::to_string(numero) + " - "; }

// Null lists pass, and entries with a dialog type other than Erro do not refuse a source.
bool ComErros(const TErros* erros) {
  return erros && std::any_of(erros->begin(), erros->end(),
                              [](const TErro& e) { return e.TipoDialogo() == TipoDialogo::Erro; });
}

// The errors the source collected: its own list and, for its identity, the
// declaration's.
bool FonteComErros(TAnexoFC& fonte) { return ComErros(fonte.Erros()) || ComErros(fonte.Vesk().Erros()); }

// Joins both lists in a fixed order, source first. No closing point is added here;
// EscreveErrosFonte does that.
std::string TextoErrosFonte(TAnexoFC& fonte) {
  bool temErro = false;
  std::string texto;
  if (fonte.Erros()) JuntaErros(*fonte.Erros(), temErro, texto);
  if (fonte.Vesk().Erros()) JuntaErros(*fonte.Vesk().Erros(), temErro, texto);
  return texto;
}

// Both lists have to be emptied together, or a fault in a refused source's number would refuse the
// next line as well.
void LimpaErros(TAnexoFC& fonte) {
  if (fonte.Erros()) fonte.Erros()->Limpa();
  if (fonte.Vesk().Erros()) fonte.Vesk().Erros()->Limpa();
}

// FormataCnpj works in place, so it is given a copy.
std::string Cnpj(std::string_view n) {
  std::string t(n);
  TNi::FormataCnpj(t);
  return t;
}

std::string FormataPorTamanho(std::string_view n) {
  std::string t(n);
  TNi::FormataPorTamanho(t);
  return t;
}

// "12.345.678" for a CNPJ root.
std::string RaizFormatada(std::string_view n) {
  const std::string r(TNi::RaizCnpj(n));
  // A shorter root is returned as it is, because substr would throw when asked to start past its
  // end.
  if (r.size() < 8) return r;
  return r.substr(0, 2) + "." + r.substr(2, 3) + "." + r.substr(5, 3);
}

// Writes "Linha: N - message" and the line; counts it.
void Registra(ArquivoTexto& mensagens, ArquivoTexto& linhas, bool gravar, std::uint16_t numero,
              std::string_view argumentos, const std::string& linha, int& numeroLinha, int& contador) {
  std::string texto;
  RegistraErroLinhaLog(gravar, numero, argumentos, mensagens, linhas, texto, linha, numeroLinha, contador);
}

// The source's errors written with the line prefix (once) and a final point.
void EscreveErrosFonte(TAnexoFC& fonte, bool gravar, ArquivoTexto& mensagens, ArquivoTexto& linhas,
                       const std::string& linha, int numeroLinha, int& contador) {
  std::string texto = TextoErrosFonte(fonte);
  if (texto.find("Linha: ") == std::string::npos) texto = Prefixo(numeroLinha) + texto + ".";
  if (gravar) {
    GravaLinha(mensagens, texto);
    GravaLinha(linhas, linha);
  }
  // The finding is counted even when gravar is off and nothing is written.
  ++contador;
}

// The declaration being imported made ready in the catalogue: found and
// saved again, or added with the chosen nature.
void VinculaDeclaracao(TImportacaoFonte& a, TVesk& vesk, TAnexoFC& fonte, bool naturezaFundos) {
  // Copies, because opening a stored declaration can replace the name and the year in vesk. Both
  // are put back afterwards, so the values of the file being imported win.
  const std::string nome = vesk.ObtemContribuinte().Nome.ObtemTexto();
  const std::string ano = vesk.ObtemAnoCalendario();
  const bool existe = a.catalogo.AbreDeclaracao(vesk);
  vesk.ObtemContribuinte().Nome.CarregaNome(nome);
  vesk.CarregaAnoCalendario(ano);
  if (naturezaFundos)
    if (TNatureza* n = vesk.ObtemNaturezas().BuscaNatureza(3)) vesk.AtribuiNatureza(n);
  if (existe) {
    a.catalogo.Grava(vesk);
    // The item collection is put in import mode only for a declaration that was not in the
    // catalogue yet.
    fonte.ObtemItens().DefineImportacao(false);
  } else {
    a.catalogo.IncluiDeclaracao(vesk);
    fonte.ObtemItens().DefineImportacao(true);
    vesk.ObtemContribuinte().Nome.CarregaNome(nome);
    vesk.CarregaAnoCalendario(ano);
    // For a new declaration the chosen nature comes after nature 3 and replaces it, if the
    // declaration has it.
    if (a.natureza)
      if (TNatureza* n = vesk.ObtemNaturezas().BuscaNatureza(a.natureza->Codigo())) vesk.AtribuiNatureza(n);
    // Saved once more, since name, year and nature were set after the declaration was added.
    a.catalogo.Grava(vesk);
  }
}

// '1' gives court kind 0, '2' gives kind 1, and anything else gives 255, a court not known yet.
std::uint8_t TipoJusticaColuna(char c) { return c == '1' ? 0 : (c == '2' ? 1 : 255); }

// Column 27 must name the court while the declaration follows the 2007
// rules, unless the file's layout year predates them.
bool JusticaInvalida(const TVesk& vesk, char c) {
  // Columns '1' and '2' pass under any rules. With the 2007 rules on, a blank column passes for a
  // 2006 layout, and for a 2007 layout only when there is a special-situation origin.
  if (c == '1' || c == '2') return false;
  if (!vesk.Regras().Regras2007()) return false;
  const std::string& ano = vesk.ObtemAnoLeiaute();
  const bool isento = ano < "2007" || (ano == "2007" && vesk.ObtemSituacaoEspecialOrigem() != 0);
  return !isento;
}

} // namespace

// ------------------------------------------------------------------ type 4

bool ImportaLinhaTipo4(TRegistroTipo4&, TImportacaoFonte& a, const std::string& linha, TAnexoFC& fonte) {
  TVesk& vesk = fonte.Vesk();
  // Registra and EscreveErrosFonte need a counter, but the import keeps its own in a.rejeitadas,
  // so their count is dropped.
  int descarte = 0;
  // A refusal writes the message, counts the line and empties the source and both lists, so that
  // the next line starts from nothing.
  auto recusa = [&](std::uint16_t numero, std::string_view argumentos = {}) {
    Registra(a.mensagens, a.linhasRejeitadas, true, numero, argumentos, linha, a.numeroLinha, descarte);
    ++a.rejeitadas;
    fonte.Limpa();
    LimpaErros(fonte);
    return false;
  };
  try {
    // No chosen nature is read as 8, a code that is not accepted here, so the line is refused with
    // 187.
    const int codigo = a.natureza ? a.natureza->Codigo() : 8;
    const bool natureza2007 = vesk.Regras().Regras2007() && (codigo == 3 || codigo == 4 || codigo == 7);
    // Code 0 passes under any rules, while 3, 4 and 7 need the 2007 rules. The declarant must also
    // be marked as a fund administrator.
    if ((codigo != 0 && !natureza2007) || vesk.AdministradorFundos == 0) return recusa(187);
    const std::string declarante = vesk.ObtemContribuinte().ObtemNi();
    if (TNi::ValidaCnpj(declarante, false, false) != 0) return recusa(78);
    // Filled reserved columns only give a warning. The line is copied to the rejected lines, but
    // its source is still read and may be accepted.
    if (!ColunasEmBranco(linha, 24, 42) || !ColunasEmBranco(linha, 103, 717)) {
      GravaLinha(a.mensagens, Prefixo(a.numeroLinha) + " AVISO: " + TErro::FormataMensagem(208, {}));
      GravaLinha(a.linhasRejeitadas, linha);
      ++a.avisos;
    }
    // An empty value here means the declaration is not bound to the catalogue yet. This waits for
    // the checks above, so a line they refuse does not add a declaration.
    if (vesk.ObtemVeskDk().empty()) {
      VinculaDeclaracao(a, vesk, fonte, true);
      ++a.declaracoes;
      // Only the first declaration bound sets the base: the first 8 digits of its CNPJ.
      if (a.baseDeclarante.empty()) a.baseDeclarante = declarante.substr(0, 8);
    }
    // Emptied before loading so that nothing of the previous source mixes with this one.
    fonte.Limpa();
    fonte.ObtemContribuinte().CarregaNi(Colunas(linha, 10, 23));
    fonte.ObtemContribuinte().Nome.CarregaNome(Colunas(linha, 43, 102));
    std::string resposta;
    a.anexos.VerificaFundoDuplicado(fonte.ObtemContribuinte().ObtemNiSemDV(), resposta);
    // Any answer but "SemErro" means the fund is already there. With no remembered decision the
    // line is refused with 265; with one it goes on, and a non-empty answer replaces the name read
    // from the line.
    if (resposta != "SemErro") {
      if (a.decisaoLembrada == 0) return recusa(265);
      if (!resposta.empty()) fonte.ObtemContribuinte().Nome.CarregaNome(resposta);
    }
    // The faults of the number and name loaded above are looked at only here, just before the
    // source would be stored.
    if (FonteComErros(fonte)) {
      EscreveErrosFonte(fonte, true, a.mensagens, a.linhasRejeitadas, linha, a.numeroLinha, descarte);
      fonte.Limpa();
      LimpaErros(fonte);
      ++a.rejeitadas;
      return false;
    }
    ++a.aceitas;
    a.anexos.GravaFonte(fonte);
    return true;
  } catch (const TErro& e) {
    // A thrown error is reported like a refusal, with the line prefix added here because e.Texto()
    // is the bare message.
    GravaLinha(a.mensagens, Prefixo(a.numeroLinha) + e.Texto());
    GravaLinha(a.linhasRejeitadas, linha);
    ++a.rejeitadas;
    fonte.Limpa();
    return false;
  }
}

bool AnalisaLinhaTipo4(TRegistroTipo4& registro, TAnaliseFonte& a, const std::string& linha, TAnexoFC& fonte) {
  TVesk& vesk = fonte.Vesk();
  // sempre writes the message even when a.gravar is off, and limpa empties the source. The count
  // in a.erros grows in both cases.
  auto rejeita = [&](std::uint16_t numero, bool sempre, bool limpa) {
    Registra(a.mensagens, a.linhasRejeitadas, sempre || a.gravar, numero, {}, linha, a.numeroLinha, a.erros);
    if (limpa) fonte.Limpa();
    return false;
  };
  if (vesk.AdministradorFundos == 0) return rejeita(187, true, true);
  if (TNi::ValidaCnpj(vesk.ObtemContribuinte().ObtemNi(), false, false) != 0) return rejeita(78, true, true);
  // From layout version 5 on, columns 103-717 must be wholly blank; in earlier versions columns
  // 151-164 may be filled.
  const bool reservado = vesk.ObtemVersaoLeiaute() >= 5
                             ? ColunasEmBranco(linha, 24, 42) && ColunasEmBranco(linha, 103, 717)
                             : ColunasEmBranco(linha, 24, 42) && ColunasEmBranco(linha, 103, 150) &&
                                   ColunasEmBranco(linha, 165, 717);
  if (!reservado) return rejeita(208, false, false);
  fonte.Limpa();
  fonte.ObtemContribuinte().CarregaNi(Colunas(linha, 10, 23));
  // The name must start in its first column. This is tested before the load, so the finding is 397
  // and not a fault of the name itself.
  if (Coluna(linha, 43) == ' ' || Coluna(linha, 43) == '\0') return rejeita(397, false, true);
  fonte.ObtemContribuinte().Nome.CarregaNome(Colunas(linha, 43, 102));
  if (FonteComErros(fonte)) {
    EscreveErrosFonte(fonte, a.gravar, a.mensagens, a.linhasRejeitadas, linha, a.numeroLinha, a.erros);
    fonte.Limpa();
    LimpaErros(fonte);
    return false;
  }
  ++a.aceitas;
  // Contagem counts accepted lines only.
  ++registro.Contagem;
  return true;
}

// A faulty source is dropped and counted without any message, since this function has no file to
// write to.
bool LeParaRelatorioTipo4(TRegistroTipo4& registro, const std::string& linha, TAnexoFC& fonte, int& aceitas,
                          int& rejeitadas) {
  fonte.Limpa();
  fonte.ObtemContribuinte().CarregaNi(Colunas(linha, 10, 23));
  fonte.ObtemContribuinte().Nome.CarregaNome(Colunas(linha, 43, 102));
  if (FonteComErros(fonte)) {
    fonte.Limpa();
    LimpaErros(fonte);
    ++rejeitadas;
    return false;
  }
  ++aceitas;
  ++registro.Contagem;
  return true;
}

// ------------------------------------------------------------------ type 7

namespace {

// Works on one type 7 line. It holds references only, so the line and the source must outlive it.
class Tipo7 {
public:
  Tipo7(const std::string& linha, TAnexoFC& fonte) : linha(linha), fonte(fonte), vesk(fonte.Vesk()) {}

  bool Importa(TImportacaoFonte& a);
  bool Analisa(TAnaliseFonte& a, TListaDeProcessos& processos, TUltimosProcessos& ultimos);

private:
  bool ImportaProcesso(TImportacaoFonte& a);
  bool ImportaAdvogado(TImportacaoFonte& a);
  bool AnalisaProcesso(TAnaliseFonte& a, TUltimosProcessos& ultimos);
  bool AnalisaAdvogado(TAnaliseFonte& a, TListaDeProcessos& processos);
  // Loads and checks the lawyer of a process-form line; 0 when it passes.
  struct Falha {
    // Zero means the lawyer passed. Otherwise the caller refuses the line with this message number
    // and arguments.
    std::uint16_t numero = 0;
    std::string argumentos;
  };
  Falha AdvogadoImportacao(TColecaoAnexo& anexos, TImportacaoFonte& a);
  // A finding of the analysis; governado: written only when the analysis
  // writes its findings; limpa: the source is cleared. Always false.
  bool Rejeita(TAnaliseFonte& a, std::uint16_t numero, std::string_view argumentos, bool governado, bool limpa);

  const std::string& linha;
  TAnexoFC& fonte;
  TVesk& vesk;
  int descarte = 0;
};

bool Tipo7::Rejeita(TAnaliseFonte& a, std::uint16_t numero, std::string_view argumentos, bool governado,
                    bool limpa) {
  // With governado false the message is written even if a.gravar is off; with it true, a.gravar
  // decides. Both count in a.erros.
  Registra(a.mensagens, a.linhasRejeitadas, !governado || a.gravar, numero, argumentos, linha, a.numeroLinha,
           a.erros);
  if (limpa) fonte.Limpa();
  return false;
}

// Returns the failure instead of writing it, so that ImportaProcesso can write, count and clear
// through its one refusal path.
Tipo7::Falha Tipo7::AdvogadoImportacao(TColecaoAnexo& anexos, TImportacaoFonte& a) {
  const char tipo = Coluna(linha, 65);
  TAdvogadoAnexo& advogado = fonte.Advogado();
  // With no number there is no lawyer to load, and the name columns are not looked at.
  if (ColunasEmBranco(linha, 66, 79)) return {};
  if (tipo == '1') {
    // Digits before the 11-digit CPF are reported but do not refuse the line; the CPF is read from
    // columns 69-79 all the same.
    if (Colunas(linha, 66, 68) != "000") {
      Registra(a.mensagens, a.linhasRejeitadas, true, 230, "CPF do Advogado", linha, a.numeroLinha, descarte);
    }
    const std::string cpf(Colunas(linha, 69, 79));
    if (TNi::ValidaCpf(cpf, true) != 0) return {77, {}};
    advogado.DefineTipoNi(TiposNi::Cpf);
    advogado.CarregaNi(cpf);
  } else {
    const std::string cnpj(Colunas(linha, 66, 79));
    if (TNi::ValidaCnpj(cnpj, false, true) != 0) return {78, {}};
    std::string resposta;
    anexos.VerificaFonteDuplicada(cnpj, resposta);
    // A lawyer's firm may not also be a fund of this declaration, nor, below, share the 8-digit
    // root of the declarant.
    if (resposta == "JaTemFundo") return {253, RaizFormatada(cnpj)};
    if (TNi::RaizCnpj(cnpj) == TNi::RaizCnpj(vesk.ObtemContribuinte().ObtemNi())) return {257, Cnpj(cnpj)};
    advogado.DefineTipoNi(TiposNi::Cnpj);
    advogado.CarregaNi(cnpj);
  }
  std::string nome = Apara(Colunas(linha, 80, 139));
  // The name is optional here: a blank one passes, and only a filled one is checked and loaded.
  if (!nome.empty()) {
    if (const std::uint16_t n =
            TNomeContribuinte::ValidaNome(nome, tipo == '1' ? TiposNi::Cpf : TiposNi::Cnpj, true))
      return {n, nome};
    advogado.Nome.CarregaNome(nome);
  }
  return {};
}

bool Tipo7::ImportaProcesso(TImportacaoFonte& a) {
  auto recusa = [&](std::uint16_t numero, std::string_view argumentos = {}) {
    Registra(a.mensagens, a.linhasRejeitadas, true, numero, argumentos, linha, a.numeroLinha, descarte);
    ++a.rejeitadas;
    fonte.Limpa();
    LimpaErros(fonte);
    return false;
  };
  const bool novo = vesk.ObtemVeskDk().empty();
  const int codigo = a.natureza ? a.natureza->Codigo() : 8;
  // The nature counts only under the 2007 rules, where 0, 3, 4 and 7 pass. With none chosen the
  // code is 8 and the line is refused with 259.
  if (codigo != 0 && codigo != 3 && codigo != 4 && codigo != 7 && vesk.Regras().Regras2007()) return recusa(259);
  if (const TVerificacaoJudicial d = VerificaDepositario(vesk); d.numero) return recusa(d.numero, d.argumentos);
  // Blank columns are tested before the fill, because filling would turn them into seventeen zeros
  // and give 79 instead of 82.
  if (ColunasEmBranco(linha, 10, 26)) return recusa(82);
  const std::string numero = CompletaZeros17(Apara(Colunas(linha, 10, 26)));
  if (numero == std::string(17, '0')) return recusa(79);
  const char justica = Coluna(linha, 27);
  if (JusticaInvalida(vesk, justica)) return recusa(349);
  const char tipoAdvogado = Coluna(linha, 65);
  if (tipoAdvogado != '1' && tipoAdvogado != '2' && tipoAdvogado != ' ' && tipoAdvogado != '\0')
    return recusa(264, std::string(" ") + tipoAdvogado + " ");
  // A number without a type cannot be read as CPF or CNPJ, so it is refused.
  if ((tipoAdvogado == ' ' || tipoAdvogado == '\0') && !ColunasEmBranco(linha, 66, 79)) return recusa(264, "   ");
  fonte.Limpa();
  const std::string declarante = vesk.ObtemContribuinte().ObtemNi();
  if (TNi::ValidaCnpj(declarante, false, false) != 0) return recusa(78);
  // Binding waits for the checks on the line's number, court and lawyer type and on the
  // declarant's CNPJ, so a line refused by these does not add a declaration.
  if (novo) {
    VinculaDeclaracao(a, vesk, fonte, false);
    ++a.declaracoes;
    if (a.baseDeclarante.empty()) a.baseDeclarante = declarante.substr(0, 8);
  }

  fonte.Limpa();
  TContribuinte& id = fonte.ObtemContribuinte();
  // The number type is set before the number, so that the load treats it as a process number.
  id.DefineTipoNi(TiposNi::Processo);
  id.DefineTipoFonte(1);
  // A source without its process number would be stored with none: the
  // line is refused.
  if (const std::uint16_t n = TNi::ValidaPorTipo(numero, TiposNi::Processo, false, false)) return recusa(n);
  id.CarregaNi(numero);

  if (tipoAdvogado == '1' || tipoAdvogado == '2') {
    const Falha f = AdvogadoImportacao(a.anexos, a);
    if (f.numero) return recusa(f.numero, f.argumentos);
  }
  if (FonteComErros(fonte)) {
    EscreveErrosFonte(fonte, true, a.mensagens, a.linhasRejeitadas, linha, a.numeroLinha, descarte);
    fonte.Limpa();
    LimpaErros(fonte);
    ++a.rejeitadas;
    return false;
  }
  id.Nome.Limpa();
  // Stays at 255 when column 27 names no court. For some layout years the type 8 import then takes
  // the court from the first beneficiary's code.
  fonte.TipoJustica = TipoJusticaColuna(justica);
  ++a.aceitas;
  a.anexos.GravaFonte(fonte);
  return true;
}

bool Tipo7::ImportaAdvogado(TImportacaoFonte& a) {
  auto recusa = [&](std::uint16_t numero, std::string_view argumentos = {}) {
    Registra(a.mensagens, a.linhasRejeitadas, true, numero, argumentos, linha, a.numeroLinha, descarte);
    ++a.rejeitadas;
    fonte.Limpa();
    LimpaErros(fonte);
    return false;
  };
  const bool novo = vesk.ObtemVeskDk().empty();
  const int codigo = a.natureza ? a.natureza->Codigo() : 8;
  // Natures 0, 3 and 4 pass whichever rules apply; with none chosen the code is 8 and the line is
  // refused with 259.
  if (codigo != 0 && codigo != 3 && codigo != 4) return recusa(259);
  if (const TVerificacaoJudicial d = VerificaDepositario(vesk); d.numero) return recusa(d.numero, d.argumentos);
  fonte.Limpa();
  // Loaded only to search the stored sources. The faults of this trial are dropped at once, since
  // a CPF does not fit the 14 columns as a CNPJ.
  fonte.ObtemContribuinte().CarregaNi(Colunas(linha, 10, 23));
  LimpaErros(fonte);
  // A stored source of kind 0 under the same number refuses the line; court sources are kind 1. A
  // declaration not yet bound is not searched.
  if (!novo && a.anexos.Carrega(fonte) && fonte.ObtemContribuinte().TipoFonte() == 0)
    return recusa(253, FormataPorTamanho(Colunas(linha, 10, 23)));
  const std::string declarante = vesk.ObtemContribuinte().ObtemNi();
  if (TNi::ValidaCnpj(declarante, false, false) != 0) return recusa(78);
  const char tipo = Coluna(linha, 34);
  // A CNPJ source may not share the 8-digit root of the declarant.
  if (tipo == '2' && Colunas(linha, 10, 17) == TNi::RaizCnpj(declarante)) return recusa(268);
  std::string resposta;
  a.anexos.VerificaFonteDuplicada(std::string(Colunas(linha, 10, 23)), resposta);
  const std::string formatado = FormataPorTamanho(Colunas(linha, 10, 23));
  if (resposta == "JaTemFundo") return recusa(253, formatado);
  // A source that is already a process is accepted once a decision is remembered. The argument is
  // the root: the first ten characters of 12.345.678/0001-95 are 12.345.678.
  if (resposta == "JaTemProcesso" && a.decisaoLembrada == 0) return recusa(266, formatado.substr(0, 10));
  if (novo) {
    VinculaDeclaracao(a, vesk, fonte, false);
    ++a.declaracoes;
    if (a.baseDeclarante.empty()) a.baseDeclarante = declarante.substr(0, 8);
  }
  // The trial search above has filled the source, so it is emptied before the real load.
  fonte.Limpa();
  LimpaErros(fonte);
  TContribuinte& id = fonte.ObtemContribuinte();
  id.DefineTipoFonte(1);
  // Any type but '1' is read as a CNPJ over the full 14 columns; a CPF uses the last 11.
  if (tipo != '1') {
    id.DefineTipoNi(TiposNi::Cnpj);
    id.CarregaNi(Colunas(linha, 10, 23));
  } else {
    id.DefineTipoNi(TiposNi::Cpf);
    id.CarregaNi(Colunas(linha, 13, 23));
  }
  id.Nome.CarregaNome(Colunas(linha, 43, 102));
  if (FonteComErros(fonte)) {
    EscreveErrosFonte(fonte, true, a.mensagens, a.linhasRejeitadas, linha, a.numeroLinha, descarte);
    fonte.Limpa();
    LimpaErros(fonte);
    ++a.rejeitadas;
    return false;
  }
  ++a.aceitas;
  a.anexos.GravaFonte(fonte);
  return true;
}

// The form follows the declaration's year, the same test the type 8 reader uses, so that sources
// and beneficiaries are read by matching column maps.
bool Tipo7::Importa(TImportacaoFonte& a) {
  try {
    return vesk.ObtemAnoApos2005() ? ImportaProcesso(a) : ImportaAdvogado(a);
  } catch (const TErro& e) {
    GravaLinha(a.mensagens, Prefixo(a.numeroLinha) + e.Texto());
    GravaLinha(a.linhasRejeitadas, linha);
    ++a.rejeitadas;
    fonte.Limpa();
    return false;
  }
}

bool Tipo7::AnalisaProcesso(TAnaliseFonte& a, TUltimosProcessos& ultimos) {
  if (const TVerificacaoJudicial d = VerificaDepositario(vesk); d.numero)
    return Rejeita(a, d.numero, d.argumentos, false, true);
  if (NaturezaRecusaProcesso(vesk)) return Rejeita(a, 259, {}, false, true);
  if (ColunasEmBranco(linha, 10, 26)) return Rejeita(a, 82, {}, true, false);
  // The number must start in column 10. Numbers are compared as text further down, and a leading
  // blank would upset their order.
  if (Coluna(linha, 10) == ' ') return Rejeita(a, 79, {}, false, true);
  const char justica = Coluna(linha, 27);
  // Column 27 is demanded only from layout version 5 on.
  if (vesk.ObtemVersaoLeiaute() >= 5 && JusticaInvalida(vesk, justica)) return Rejeita(a, 349, {}, false, true);
  if (!ColunasEmBranco(linha, 28, 64) || !ColunasEmBranco(linha, 140, 617)) return Rejeita(a, 208, {}, true, false);

  fonte.Limpa();
  TContribuinte& id = fonte.ObtemContribuinte();
  id.DefineTipoNi(TiposNi::Processo);
  id.DefineTipoFonte(1);
  id.CarregaNi(CompletaZeros17(Apara(Colunas(linha, 10, 26))));
  fonte.TipoJustica = TipoJusticaColuna(justica);

  // A null character is treated as a blank, so the tests below need only one empty value.
  const char tipo = Coluna(linha, 65) == '\0' ? ' ' : Coluna(linha, 65);
  TAdvogadoAnexo& advogado = fonte.Advogado();
  const std::string nome = Apara(Colunas(linha, 80, 139));
  const std::string_view numero = Colunas(linha, 66, 79);
  const std::string declaranteRaiz(TNi::RaizCnpj(vesk.ObtemContribuinte().ObtemNi()));
  // A wrong CNPJ is not loaded here. It falls through to the later check, which reports it as 78
  // after the tests on type and missing fields.
  if (tipo == '2' && TNi::ValidaCnpj(numero, false, false) == 0) {
    advogado.DefineTipoNi(TiposNi::Cnpj);
    advogado.CarregaNi(numero);
    if (!nome.empty()) {
      if (Coluna(linha, 80) == ' ') return Rejeita(a, 398, {}, false, true);
      // A copy goes to ValidaNome, so the message shows the name as the line has it.
      std::string n = nome;
      if (const std::uint16_t r = TNomeContribuinte::ValidaNome(n, TiposNi::Cnpj, false))
        return Rejeita(a, r, "Nome Empresarial: " + nome, false, true);
    }
    // The source is kept after this finding, unlike after the name findings above.
    if (TNi::RaizCnpj(numero) == declaranteRaiz) return Rejeita(a, 257, Cnpj(numero), false, false);
  } else if (tipo == '1') {
    advogado.DefineTipoNi(TiposNi::Cpf);
    advogado.CarregaNi(Colunas(linha, 69, 79));
    if (!nome.empty()) {
      std::string n = nome;
      if (const std::uint16_t r = TNomeContribuinte::ValidaNome(n, TiposNi::Cpf, false))
        return Rejeita(a, r, "Nome: " + nome, false, true);
      // The blank before the name is reported only when the CPF is valid; a wrong CPF gets 77
      // further down instead.
      if (TNi::ValidaCpf(Colunas(linha, 69, 79), false) == 0 && Coluna(linha, 80) == ' ')
        return Rejeita(a, 398, {}, false, true);
    }
  }
  if (tipo != '1' && tipo != '2' && tipo != ' ') return Rejeita(a, 264, std::string(" ") + tipo + " ", true, true);
  // With a blank type the line is refused only if both the number and the name are filled.
  if (tipo == ' ' && !ColunasEmBranco(linha, 66, 79) && !ColunasEmBranco(linha, 80, 139))
    return Rejeita(a, 264, "   ", true, true);
  // A given type requires both the number and the name; one of them missing gives 382.
  if (tipo != ' ' && (ColunasEmBranco(linha, 66, 79) || ColunasEmBranco(linha, 80, 139)))
    return Rejeita(a, 382, {}, false, true);
  if (tipo != ' ' && !ColunasEmBranco(linha, 66, 79)) {
    if (tipo == '1') {
      // Reported and counted, but the reading goes on and the CPF itself is checked next.
      if (Colunas(linha, 66, 68) != "000")
        Registra(a.mensagens, a.linhasRejeitadas, true, 230, "CPF do Advogado", linha, a.numeroLinha, a.erros);
      if (TNi::ValidaCpf(Colunas(linha, 69, 79), false) != 0) return Rejeita(a, 77, {}, false, true);
    } else {
      if (TNi::ValidaCnpj(numero, false, false) != 0) return Rejeita(a, 78, {}, false, true);
      if (a.fundos) {
        TListaDeFundoClubes& fundos = *a.fundos;
        // The list keeps a reading position, so it is set back to the start before each search.
        fundos.Reinicia();
        while (fundos.Proximo())
          if (fundos.ObtemRaiz() == TNi::RaizCnpj(numero)) return Rejeita(a, 253, RaizFormatada(numero), false, true);
      }
    }
    std::string n = nome;
    if (!nome.empty()) {
      if (const std::uint16_t r = TNomeContribuinte::ValidaNome(n, tipo == '1' ? TiposNi::Cpf : TiposNi::Cnpj, false))
        return Rejeita(a, r, "Nome\\Nome Empresarial: " + nome, false, true);
      advogado.Nome.CarregaNome(nome);
    }
  }
  if (FonteComErros(fonte)) {
    EscreveErrosFonte(fonte, a.gravar, a.mensagens, a.linhasRejeitadas, linha, a.numeroLinha, a.erros);
    fonte.Limpa();
    LimpaErros(fonte);
    return false;
  }
  ++a.aceitas;
  const std::string processo(Colunas(linha, 10, 26));
  if (fonte.TipoJustica == 0) {
    // Each court has its own sequence, and numbers must rise strictly within it: a repeat gives
    // 389 or 390. The raw 17 columns have equal width, so text order fits. A source with no known
    // court is not ordered.
    if (!(ultimos.federal < processo)) return Rejeita(a, 389, processo, false, false);
    ultimos.federal = processo;
  } else if (fonte.TipoJustica == 1) {
    if (!(ultimos.trabalho < processo)) return Rejeita(a, 390, processo, false, false);
    ultimos.trabalho = processo;
  }
  return true;
}

bool Tipo7::AnalisaAdvogado(TAnaliseFonte& a, TListaDeProcessos& processos) {
  if (const TVerificacaoJudicial d = VerificaDepositario(vesk); d.numero)
    return Rejeita(a, d.numero, d.argumentos, false, true);
  if (NaturezaRecusaAdvogado(vesk)) return Rejeita(a, 259, {}, false, true);
  const std::string tipoTexto = Apara(Colunas(linha, 24, 41));
  // The whole field 24-41 must trim to a single '1' or '2', so stray text around the type gives
  // 264.
  if (tipoTexto != "1" && tipoTexto != "2") return Rejeita(a, 264, " " + tipoTexto + " ", true, false);
  // Columns 151-164 are left out of the blank test, so text there is accepted.
  if (!ColunasEmBranco(linha, 103, 150) || !ColunasEmBranco(linha, 165, 729)) return Rejeita(a, 208, {}, true, false);
  fonte.Limpa();
  TContribuinte& id = fonte.ObtemContribuinte();
  id.DefineTipoFonte(1);
  const bool cnpj = Coluna(linha, 34) == '2';
  id.DefineTipoNi(cnpj ? TiposNi::Cnpj : TiposNi::Cpf);
  id.CarregaNi(cnpj ? Colunas(linha, 10, 23) : Colunas(linha, 13, 23));
  if (cnpj && Colunas(linha, 10, 17) == TNi::RaizCnpj(vesk.ObtemContribuinte().ObtemNi()))
    return Rejeita(a, 268, {}, false, true);
  id.Nome.CarregaNome(Colunas(linha, 43, 102));
  if (FonteComErros(fonte)) {
    EscreveErrosFonte(fonte, a.gravar, a.mensagens, a.linhasRejeitadas, linha, a.numeroLinha, a.erros);
    fonte.Limpa();
    LimpaErros(fonte);
    return false;
  }
  ++a.aceitas;
  const std::string numero = id.ObtemNi();
  const std::string advogado = fonte.Advogado().ObtemNi();
  // The same number may come again only with the lawyer number it was first listed with; a
  // different one gives 340. A new number is added for later lines to be compared with.
  if (processos.Contem(numero)) {
    if (!processos.Confere(numero, advogado))
      return Rejeita(a, 340, fonte.Advogado().ObtemNiFormatado(), false, true);
  } else {
    processos.Adiciona(numero, advogado);
  }
  return true;
}

// Only the process form uses the last numbers for each court, and only the lawyer form uses the
// list of processes.
bool Tipo7::Analisa(TAnaliseFonte& a, TListaDeProcessos& processos, TUltimosProcessos& ultimos) {
  return vesk.ObtemAnoApos2005() ? AnalisaProcesso(a, ultimos) : AnalisaAdvogado(a, processos);
}

} // namespace

bool ImportaLinhaTipo7(TRegistroTipo7&, TImportacaoFonte& a, const std::string& linha, TAnexoFC& fonte) {
  return Tipo7(linha, fonte).Importa(a);
}

bool AnalisaLinhaTipo7(TRegistroTipo7&, TAnaliseFonte& a, TListaDeProcessos& processos, TUltimosProcessos& ultimos,
                       const std::string& linha, TAnexoFC& fonte) {
  return Tipo7(linha, fonte).Analisa(a, processos, ultimos);
}

} // namespace vesk
