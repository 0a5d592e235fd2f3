/*
 * Reads a type 1 line in two ways: an analysis that checks it while filling a declaration, and an
 * import that merges it into a declaration and its catalogue row. The analysis leaves at its first
 * refusal, except that errors found in the declaration's own list still let the closing step run.
 * The import gathers its findings as texts and goes on past many of them; the line fails when the
 * declarant is refused, the declaration's list holds errors, a pending text is left or the
 * catalogue throws. Both work directly on the caller's declaration, and a refusal does not roll
 * back what was already loaded. The gathered findings can then be joined into one message.
 */
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/CamposLeitura.h"
#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <algorithm>
#include <cctype>

namespace vesk {

namespace {

std::string Mascara(std::string_view numero, bool cpf) {
  std::string t(numero);
  if (cpf) TNi::FormataCpf(t);
  else TNi::FormataCnpj(t);
  return t;
}

std::string Maiusculas(std::string_view t) {
  std::string s(t);
  // The cast to unsigned char matters: toupper is undefined for negative values, which accented
  // bytes would give where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// Joined error texts of a list ("" when it holds no error).
std::string TextoErros(const TErros* erros) {
  if (!erros) return {};
  bool temErro = false;
  std::string texto;
  JuntaErros(*erros, temErro, texto);
  return temErro ? texto : std::string();
}

// Entries of any other dialogue type, such as warnings, do not count, so a list can be non-empty
// and still give false here.
bool TemErros(const TErros* erros) {
  if (!erros) return false;
  for (const TErro& e : *erros)
    if (e.TipoDialogo() == TipoDialogo::Erro) return true;
  return false;
}

std::string Prefixo(int numeroLinha) { return "Linha: " + std::to_string(numeroLinha) + " - "; }

// ------------------------------------------------------------------ analysis

class Analise {
public:
  Analise(TRegistroTipo1& r, TAnaliseTipo1& a, const std::string& l) : registro(r), a(a), linha(l), vesk(a.vesk) {}

  bool Executa();

private:
  // Valid; rejected for the errors of the declaration's list (the closing
  // checks still run); or rejected for good.
  enum class Resultado { Valida, ErrosDaLista, Recusada };

  Resultado Recusa(std::uint16_t numero, std::string_view argumentos = {}) {
    Rejeita(numero, argumentos);
    return Resultado::Recusada;
  }
  // Returns false in every case so that a check can log and leave in one statement. The gravar
  // flag is handed on to the logging call.
  bool Rejeita(std::uint16_t numero, std::string_view argumentos = {}) {
    std::string texto;
    RegistraErroLinhaLog(a.gravar, numero, argumentos, a.mensagens, a.linhasRejeitadas, texto, linha, a.numeroLinha,
                         a.contadorErros);
    return false;
  }
  // The declaration's errors joined, with the line prefix.
  bool RejeitaErros() {
    const std::string texto = Prefixo(a.numeroLinha) + TextoErros(vesk.Erros()) + ".";
    if (a.gravar) {
      GravaLinha(a.mensagens, texto);
      GravaLinha(a.linhasRejeitadas, linha);
    }
    ++a.contadorErros;
    return false;
  }
  Resultado Responsaveis();
  bool Final();

  TRegistroTipo1& registro;
  TAnaliseTipo1& a;
  const std::string& linha;
  TVesk& vesk;
  bool pessoaFisica = false;
};

bool Analise::Executa() {
  // Taken before any check, so the caller has the receipt columns even for a line that is refused.
  a.reciboAnterior = std::string(Colunas(linha, 165, 176));

  const char tipo = Coluna(linha, 34);
  std::string numero;
  if (tipo == '2') {
    // Columns 10 to 23 hold 14 digits, a full CNPJ; its first 8 are the root shared by all
    // establishments. The base is stored before the number is validated, so a refused line leaves
    // it set too.
    numero = std::string(Colunas(linha, 10, 23));
    a.baseDeclarante = numero.substr(0, 8);
    if (TNi::ValidaCnpj(numero, false, false) != 0) return Rejeita(78, Mascara(numero, false));
  } else if (tipo == '1') {
    pessoaFisica = true;
    // A CPF has 11 digits and sits at the right of the 14-column field, hence the start at 13 and
    // the demand that columns 10 to 12 be zeros. The base is the 9 digits before the two check
    // digits.
    numero = std::string(Colunas(linha, 13, 23));
    a.baseDeclarante = numero.substr(0, 9);
    if (TNi::ValidaCpf(numero, false) != 0) return Rejeita(406, Mascara(numero, true));
    if (Colunas(linha, 10, 12) != "000") return Rejeita(230, "CPF do declarante");
  } else {
    return Rejeita(204);
  }

  if (Maiusculas(Colunas(linha, 24, 27)) != "VESK") return Rejeita(205);
  if (Colunas(linha, 37, 40) != "2010") return Rejeita(207);
  // The gaps between these ranges are used elsewhere: 165 to 176 is the receipt number, 406 to 552
  // the person responsible.
  if (!ColunasEmBranco(linha, 123, 164) || !ColunasEmBranco(linha, 177, 405) || !ColunasEmBranco(linha, 553, 717))
    return Rejeita(208);

  TContribuinte& declarante = vesk.ObtemContribuinte();
  declarante.DefineTipoNi(pessoaFisica ? TiposNi::Cpf : TiposNi::Cnpj);
  const char c41 = Coluna(linha, 41);
  if (c41 != '0' && c41 != '1') return Rejeita(278);
  vesk.DefineDepositarioJudicial(c41 == '1' ? 1 : 0);

  TResponsavel& responsavel = vesk.ObtemResponsavel();
  // The rules on empty values are set before the loads that follow. An individual has no separate
  // person responsible before the CNPJ, so that field may be empty only for a CPF declarant.
  vesk.ObtemResponsavelCnpj().DefinePermiteVazio(pessoaFisica);
  responsavel.Fone.Ramal.DefinePermiteVazio(true);
  responsavel.Fax.Numero.DefinePermiteVazio(true);
  responsavel.Email.DefinePermiteVazio(true);
  declarante.Nome.DefinePermiteVazio(false);
  vesk.ObtemEstabelecimento().DefinePermiteVazio(false);
  responsavel.DefinePermiteVazio(false);
  responsavel.Nome.DefinePermiteVazio(false);
  responsavel.Fone.DDD.DefinePermiteVazio(false);
  responsavel.Fone.Numero.DefinePermiteVazio(false);
  declarante.CarregaNi(numero);

  const std::string ano(Colunas(linha, 28, 31));
  // Comparing text gives the order of the years because the length is fixed at four characters.
  if (ano.size() != 4 || ano < "2003" || ano > "2010") return Rejeita(90);
  vesk.CarregaAnoCalendario(ano);

  // Coluna gives '\0' for a column the line does not reach; a short line is treated here as having
  // a blank event type.
  const char c122 = Coluna(linha, 122) == '\0' ? ' ' : Coluna(linha, 122);
  if (c122 != ' ') {
    if (!pessoaFisica) return Rejeita(385);
    if (c122 != '1' && c122 != '2') return Rejeita(274);
    if (ano == "2003") return Rejeita(365);
    vesk.TipoEvento = static_cast<std::int16_t>(c122 - '0');
  } else {
    vesk.TipoEvento = 0;
  }

  // A name must start in its first column. A wholly blank name passes this test and is left to
  // CarregaNome, with empty names disallowed above.
  if (Coluna(linha, 43) == ' ' && !ColunasEmBranco(linha, 43, 102)) return Rejeita(394);
  declarante.Nome.CarregaNome(Colunas(linha, 43, 102));
  vesk.CarregaTipoDeclaracao(Colunas(linha, 32, 32));

  const char c33 = Coluna(linha, 33);
  if (c33 != '1' && c33 != '2') return Rejeita(206);
  vesk.CarregaSituacaoEspecial(c33 == '2' ? 1 : 0);
  const bool especial = c33 == '2';

  const std::string data = ConvencoesCampo::LeData(linha, 114);
  vesk.DefineDataEvento(data);
  const bool dataEmBranco = data == "  /  /    ";
  // The year is at least 2003 by now, so this refuses any event date for 2003. From 2004 on, date
  // and special situation must come together: a special line without a date gives 239, a date on a
  // normal line gives 269.
  if (!dataEmBranco && ano <= "2003") return Rejeita(364, Colunas(linha, 114, 122));
  if (ano >= "2004") {
    if (dataEmBranco && especial) return Rejeita(239);
    if (!dataEmBranco && !especial) return Rejeita(269);
    // Only results 235 and 244 refuse the line; any other result of the date check is passed over
    // here.
    if (const std::uint16_t n = vesk.ValidaDataEvento(data); n == 235 || n == 244) return Rejeita(n, data);
  }

  const std::string scp = Apara(Colunas(linha, 42, 42));
  const int anoNumero = std::stoi(ano);
  // Column 42 is checked with the real situation for years after 2007 and for a normal 2007 line,
  // and as if normal for years before 2007. A special 2007 line is refused by neither test, and
  // its value then only matters if it is "1".
  if (!TRegistroTipo1::ValidaSocioOstensivo(scp, especial, anoNumero) && (ano > "2007" || (ano == "2007" && !especial)))
    return Rejeita(346);
  if (!TRegistroTipo1::ValidaSocioOstensivo(scp, false, anoNumero) && ano < "2007") return Rejeita(346);
  vesk.DefineScp(vesk.ObtemVersaoLeiaute() >= 6 && Coluna(linha, 42) == '1');

  // For an individual the event type and the special situation go together: '2' in column 33 needs
  // '1' or '2' in column 122, and '1' in column 33 needs a blank there.
  if (pessoaFisica) {
    if (especial && c122 == ' ') return Rejeita(241);
    if (especial && c122 != '1' && c122 != '2') return Rejeita(274);
    if (!especial && (c122 == '1' || c122 == '2')) return Rejeita(270);
  }

  // Skipped when the list already holds errors; those are reported further down through
  // RejeitaErros. Otherwise the list is tested again after each setter, so that an error can be
  // tied to the step that raised it.
  if (!TemErros(vesk.Erros())) {
    const char c35 = Coluna(linha, 35);
    if (!EhDigito(c35)) return Rejeita(60);
    vesk.DefineIndicadorGeracao(c35 - '0');
    if (TemErros(vesk.Erros())) return RejeitaErros();
    vesk.DefineDepositarioJudicial(c41 == '0' ? 0 : 1);
    if (TemErros(vesk.Erros())) return Rejeita(16);
    // Digits 3, 4 and 6 set the flag in every accepted year, 8 only from 2007: an 8 in a 2006 line
    // leaves it alone.
    if (c35 == '3' || c35 == '4' || c35 == '6' || (c35 == '8' && ano >= "2007")) vesk.DefineAdministradorFundos(1);
    const TNatureza* natureza = vesk.ObtemNatureza();
    if (vesk.ObtemVersaoLeiaute() >= 6 && vesk.ObtemScp() && natureza &&
        (natureza->Codigo() == 1 || natureza->Codigo() == 2))
      return Rejeita(399);
  }

  const char c36 = Coluna(linha, 36);
  if (c36 != '0' && c36 != '1') return Rejeita(225);
  if (c36 == '1' && ano < "2002") return Rejeita(227);
  registro.IndicadorValoresJudiciais = c36 != '0';

  const std::string recibo = Apara(a.reciboAnterior);
  // Only a declaration of type "R" may carry a receipt number, and even there it may be blank. If
  // present it must be 12 digits and pass its own validation.
  if (vesk.ObtemTipoDeclaracao() == "R" && ano >= "2002") {
    if (!recibo.empty() && (recibo.size() != 12 || !SomenteDigitos(recibo) || TNumeroRecibo::Valida(recibo) != 0))
      return Rejeita(84);
  } else if (!recibo.empty()) {
    return Rejeita(86);
  }

  if (!pessoaFisica) {
    vesk.ObtemResponsavelCnpj().CarregaNi(Apara(Colunas(linha, 103, 113)));
    if (TemErros(vesk.Erros())) return RejeitaErros();
  }

  const Resultado r = Responsaveis();
  if (r == Resultado::Recusada) return false;
  // Called on its own line because writing the call after && would skip it when the list had
  // errors. After those errors the layout version is still calculated, though the result stays
  // false; an outright refusal has already left.
  const bool final = Final();
  return r == Resultado::Valida && final;
}

Analise::Resultado Analise::Responsaveis() {
  TResponsavel& responsavel = vesk.ObtemResponsavel();
  responsavel.CarregaNi(Apara(Colunas(linha, 406, 416)));
  if (Coluna(linha, 417) == ' ' || Coluna(linha, 417) == '\0') return Recusa(396);
  responsavel.Nome.CarregaNome(Apara(Colunas(linha, 417, 476)));
  // A part of the wrong width is refused below for its width (230), not for
  // its digits.
  auto parte = [&](auto& destino, int inicio, int fim, std::size_t largura, auto carrega) {
    const std::string texto = Apara(Colunas(linha, inicio, fim));
    // With no list attached, the load cannot add its errors to the declaration's list. For example
    // "11 " cut to two digits fits the DDD, while a lone "1" is loaded silently and then refused
    // for its width. The list is attached again after the load.
    if (texto.size() != largura) destino.DefineErros(nullptr);
    (destino.*carrega)(texto);
    destino.DefineErros(vesk.Erros());
  };
  parte(responsavel.Fone.DDD, 479, 480, 2, &TFoneDDD::CarregaDDD);
  parte(responsavel.Fone.Numero, 481, 488, 8, &TFoneNumero::CarregaNumero);
  parte(responsavel.Fone.Ramal, 489, 494, 6, &TFoneRamal::CarregaRamal);
  parte(responsavel.Fax.Numero, 495, 502, 8, &TFoneNumero::CarregaNumero);
  responsavel.Email.CarregaEmail(Apara(Colunas(linha, 503, 552)));
  vesk.DefineDataEvento(ConvencoesCampo::LeData(linha, 114));
  if (const char c = Coluna(linha, 122); c != ' ' && c != '\0' && EhDigito(c)) vesk.TipoEvento = static_cast<std::int16_t>(c - '0');
  // Tested before the error list, so wrong filler columns are reported in preference to errors
  // gathered by the loads above.
  if (Colunas(linha, 477, 478) != "00") return Recusa(100, "477 e 478");
  // These errors win over the width checks below. The person data is emptied, and the result lets
  // the caller still run the closing step.
  if (TemErros(vesk.Erros())) {
    RejeitaErros();
    vesk.DefineVeskDk({});
    vesk.ObtemResponsavelCnpj().Limpa();
    responsavel.Limpa();
    return Resultado::ErrosDaLista;
  }
  // Widths are measured after trimming, so each part must fill its columns; a blank extension or
  // fax number is refused as well.
  if (Apara(Colunas(linha, 479, 480)).size() != 2) return Recusa(230, "DDD");
  if (Apara(Colunas(linha, 481, 488)).size() != 8)
    return Recusa(230, platform::utf8ToCp1252("telefone do responsável pelo preenchimento da declaração"));
  if (Apara(Colunas(linha, 489, 494)).size() != 6)
    return Recusa(230, platform::utf8ToCp1252("ramal do responsável pelo preenchimento da declaração"));
  if (Apara(Colunas(linha, 495, 502)).size() != 8)
    return Recusa(230, platform::utf8ToCp1252("fax do responsável pelo preenchimento da declaração"));
  ++a.contadorValidas;
  return Resultado::Valida;
}

bool Analise::Final() {
  const char c41 = Coluna(linha, 41);
  if (vesk.DepositarioJudicial == 0 && (c41 == '0' || c41 == '1')) vesk.DefineDepositarioJudicial(c41 == '1' ? 1 : 0);
  const std::string cpf = Apara(Colunas(linha, 103, 113));
  // Loaded again from the line because the error path in Responsaveis has emptied it.
  vesk.ObtemResponsavelCnpj().CarregaNi(cpf);
  vesk.CalculaVersaoLeiaute();
  if (pessoaFisica && !cpf.empty()) return Rejeita(341, cpf);
  return true;
}


// ------------------------------------------------------------------ import

class Importacao {
public:
  Importacao(TRegistroTipo1& r, TImportacaoTipo1& a, const std::string& l) : registro(r), a(a), linha(l), vesk(a.vesk) {}

  bool Executa();

private:
  // A finding of the line ("Linha: N - message."), written by the caller.
  void Reporta(std::uint16_t numero, std::string_view argumentos = {}) {
    a.achados.push_back(TextoErroLinha(a.numeroLinha, numero, argumentos));
  }
  void Escreve(const std::string& texto) { a.achados.push_back(texto); }
  void Aviso(std::uint16_t numero) {
    Escreve(Prefixo(a.numeroLinha) + " AVISO: " + TErro::FormataMensagem(numero, {}));
  }
  bool Declarante();
  bool Recarrega(const std::string& numero);
  // The code is written only when a nature was chosen; on false the caller's variable keeps its
  // value.
  bool CodigoNatureza(std::uint8_t& codigo) const {
    if (!a.natureza) return false;
    codigo = a.natureza->Codigo();
    return true;
  }

  TRegistroTipo1& registro;
  TImportacaoTipo1& a;
  const std::string& linha;
  TVesk& vesk;
  bool pessoaFisica = false;
};

// The declaration cleared and loaded again for another declarant: name and
// year kept, the catalogue consulted; the chosen nature must be allowed.
bool Importacao::Recarrega(const std::string& numero) {
  // Copied out first because Limpa wipes the declaration. Name and year are loaded twice: once so
  // that the catalogue gets them, and once more because opening the declaration may replace them.
  const std::string nome = vesk.ObtemContribuinte().Nome.ObtemTexto();
  const std::string ano = vesk.ObtemAnoCalendario();
  vesk.Limpa();
  vesk.ObtemContribuinte().CarregaNi(numero);
  vesk.ObtemContribuinte().Nome.CarregaNome(nome);
  vesk.CarregaAnoCalendario(ano);
  a.catalogo.AbreDeclaracao(vesk);
  vesk.ObtemContribuinte().Nome.CarregaNome(nome);
  vesk.CarregaAnoCalendario(ano);
  std::uint8_t codigo = 0;
  // Having no chosen nature and having one that is missing from the declaration's list end the
  // same way, with message 15.
  TNatureza* natureza = CodigoNatureza(codigo) ? vesk.ObtemNaturezas().BuscaNatureza(codigo) : nullptr;
  if (!natureza) {
    Reporta(15);
    return false;
  }
  // An individual's generation indicator is always 9.
  vesk.DefineIndicadorGeracao(pessoaFisica ? 9 : codigo);
  return true;
}

bool Importacao::Declarante() {
  const TContribuinte& atual = vesk.ObtemContribuinte();
  const std::string numeroAtual = atual.ObtemNi();
  // A declarant already loaded decides the kind; column 34 counts only when there is none yet.
  pessoaFisica = numeroAtual.empty() ? Coluna(linha, 34) == '1' : atual.TipoNi() == TiposNi::Cpf;
  if (pessoaFisica) {
    if (!numeroAtual.empty()) vesk.DefineIndicadorGeracao(9);
    const std::string cpf(Colunas(linha, 13, 23));
    if (TNi::ValidaCpf(cpf, false) != 0) {
      Reporta(406, Mascara(cpf, true));
      return false;
    }
    if (cpf != numeroAtual) {
      // An individual's declaration cannot change owner: another CPF is accepted only while no
      // number is loaded. A legal entity is more flexible below, where another CNPJ of the same
      // root reloads the declaration.
      if (!numeroAtual.empty()) {
        Reporta(17);
        return false;
      }
      return Recarrega(cpf);
    }
    return true;
  }
  const std::string cnpj(Colunas(linha, 10, 23));
  if (TNi::ValidaCnpj(cnpj, false, false) != 0) {
    Reporta(78, Mascara(cnpj, false));
    return false;
  }
  // One legal entity per file: its establishments share the CNPJ root.
  if (!numeroAtual.empty() && TNi::RaizCnpj(cnpj) != TNi::RaizCnpj(numeroAtual)) {
    Reporta(18);
    return false;
  }
  if (cnpj != numeroAtual) return Recarrega(cnpj);
  return true;
}

bool Importacao::Executa() {
  if (!Declarante()) return false;
  // A shift of 2 moves the year, type, situation and nature columns only: the situation is then
  // read from column 31 instead of 33. Columns from 42 onwards are read at their usual place.
  const int d = a.deslocamento == 2 ? 2 : 0;
  const std::string& ano = vesk.ObtemAnoCalendario();
  const std::string& anoLeiaute = vesk.ObtemAnoLeiaute();
  // In this combination the special situation is ignored: the event date is cleared here and the
  // situation is later taken as normal.
  const bool leiaute2009Ano2008 = anoLeiaute == "2009" && ano == "2008";

  // Situation and event (reported, the line goes on).
  const char situacao = Coluna(linha, 33 - d);
  const std::string data = ConvencoesCampo::LeData(linha, 114);
  const bool dataEmBranco = ColunasEmBranco(linha, 114, 121);
  if (situacao != '1' && situacao != '2') {
    Reporta(206, std::string(1, situacao == '\0' ? ' ' : situacao));
  } else if (situacao == '1') {
    if (!dataEmBranco) Reporta(269, Colunas(linha, 114, 121));
  } else if (leiaute2009Ano2008) {
    vesk.DefineDataEvento({});
  } else if (ano < "2004") {
    if (!dataEmBranco) Reporta(364, Colunas(linha, 114, 121));
  } else if (data != "  /  /    ") {
    if (!TVesk::LeDataEvento(data).isValid()) {
      Reporta(235, data);
      vesk.DefineDataEvento({});
    } else {
      vesk.DefineDataEvento(data);
    }
  }
  const std::string tipoEvento = Apara(Colunas(linha, 122, 122));
  // The order of the tests decides the single finding given. An event type "3" of an individual in
  // 2002 is reported as 365 for its year, never as 274 for its value.
  if (!pessoaFisica && !tipoEvento.empty()) {
    Reporta(385);
  } else if (tipoEvento.empty()) {
    vesk.TipoEvento = 0;
  } else if (ano <= "2003") {
    Reporta(365);
  } else if (vesk.ObtemSituacaoEspecialOrigem() == 0) {
    Reporta(270);
  } else if (tipoEvento != "1" && tipoEvento != "2") {
    Reporta(274);
  } else {
    vesk.TipoEvento = static_cast<std::int16_t>(tipoEvento[0] - '0');
  }

  // Errors in the declaration's list end the import before the catalogue is opened; findings that
  // were only reported do not.
  if (TemErros(vesk.Erros())) {
    Escreve(Prefixo(a.numeroLinha) + TextoErros(vesk.Erros()) + ".");
    return false;
  }

  // Special situation as the file's layout version writes it.
  const std::string& versao = a.versaoLeiaute;
  // The code for a special situation depends on the layout version: '4' counts only under "2001",
  // '3' under "2001" and the 97, 99 and 00 versions, and '2' under the others.
  bool especial = false;
  if (versao.starts_with("97") || versao.starts_with("99") || versao.starts_with("00"))
    especial = situacao == '3';
  else if (versao == "2001")
    especial = situacao == '3' || situacao == '4' || situacao == '5';
  else
    especial = situacao == '2' && !leiaute2009Ano2008;

  const char tipo = Coluna(linha, 32 - d);
  if (tipo != 'R' && tipo != 'O') Reporta(61);
  // Any character but 'R' is taken as "O", also after message 61 has been reported.
  const std::string tipoLido = tipo == 'R' ? "R" : "O";

  // The names as the writer puts them (upper case, accents folded, single
  // blanks, 60 columns): the program's own text matches the declaration it
  // came from.
  if (ConvencoesCampo::NomeEscrito(vesk.ObtemContribuinte().Nome.ObtemTexto(), pessoaFisica) !=
      ConvencoesCampo::NomeEscrito(Colunas(linha, 43, 102), pessoaFisica))
    Reporta(10);

  // With the shift the year has two digits, so "98" becomes "1998". Such a year is below 2003 and
  // is therefore not compared with the declaration's year in the next test.
  const std::string anoLido = d ? "19" + std::string(Colunas(linha, 28, 29)) : std::string(Colunas(linha, 28, 31));
  if (anoLido >= "2003" && anoLido <= "2009" && anoLido.size() == 4 && anoLido != ano) {
    Reporta(11);
    const bool declaracao2007 = ano > "2007" || (ano == "2007" && vesk.ObtemSituacaoEspecial() == 0);
    const bool arquivoAnterior = anoLeiaute < "2007" || (ano == "2007" && especial);
    // For example, a 2008 declaration with layout year 2006 and a line of 2006 gets 11 and then
    // 368. Layout year 2008 with a 2007 declaration is exempt from the second message.
    if (declaracao2007 && arquivoAnterior && !(anoLeiaute == "2008" && ano == "2007"))
      Reporta(368);
  }

  if (ano > "1997") {
    const char natureza = Coluna(linha, 35 - d);
    const bool digito = EhDigito(natureza);
    // A digit that differs from the declaration's indicator only gives a warning; the indicator is
    // not changed. For individuals a blank, 0 or 9 is accepted without comparison.
    if (!pessoaFisica) {
      if (!digito) Reporta(60);
      else if (natureza - '0' != vesk.ObtemIndicadorGeracao()) Aviso(ano < "1999" ? 13 : 12);
    } else if (natureza != ' ' && natureza != '0' && natureza != '9') {
      if (!digito) Reporta(60);
      else if (natureza - '0' != vesk.ObtemIndicadorGeracao()) Aviso(12);
    }
  }

  const std::string scp = Apara(Colunas(linha, 42, 42));
  const int anoNumero = std::atoi(ano.c_str());
  const bool scpValido = TRegistroTipo1::ValidaSocioOstensivo(scp, especial, anoNumero);
  // A value that draws the warning also leaves the declaration's SCP flag as it was. Otherwise the
  // flag is set or cleared, and it can be set only from layout version 6.
  if (!scpValido && (anoLeiaute > "2007" || (anoLeiaute == "2007" && !especial))) {
    Aviso(346);
  } else if (!scpValido && ano < "2007") {
    Aviso(346);
  } else {
    vesk.DefineScp(vesk.ObtemVersaoLeiaute() > 5 && Coluna(linha, 42) == '1');
  }

  // Loading: the catalogue row, with what the line says kept.
  const std::string nome = vesk.ObtemContribuinte().Nome.ObtemTexto();
  // Real copies are needed: ano is held by reference, and opening the declaration may overwrite
  // what it refers to.
  const std::string anoGuardado = ano;
  const std::uint8_t especialGuardada = vesk.ObtemSituacaoEspecial();
  const std::string tipoGuardado = vesk.ObtemTipoDeclaracao();
  // Empty values are allowed before opening the row, since a stored declaration may lack any of
  // these fields.
  vesk.ObtemContribuinte().Nome.DefinePermiteVazio(true);
  vesk.ObtemEstabelecimento().DefinePermiteVazio(true);
  vesk.ObtemResponsavelCnpj().DefinePermiteVazio(true);
  TResponsavel& responsavel = vesk.ObtemResponsavel();
  responsavel.Nome.DefinePermiteVazio(true);
  responsavel.Fone.DDD.DefinePermiteVazio(true);
  responsavel.Fone.Numero.DefinePermiteVazio(true);
  responsavel.Fone.Ramal.DefinePermiteVazio(true);
  responsavel.Fax.Numero.DefinePermiteVazio(true);
  responsavel.Email.DefinePermiteVazio(true);
  const bool existe = a.catalogo.AbreDeclaracao(vesk);
  vesk.ObtemContribuinte().Nome.CarregaNome(nome);
  vesk.CarregaAnoCalendario(anoGuardado);
  // Provisional for an accepted line: near the end the type becomes the one held before the load
  // if the row exists, or the one read from the line if it is new.
  vesk.CarregaTipoDeclaracao("O");
  std::string pendente;
  {
    // The count before and after shows whether this very load added an error; only then is the
    // last entry taken. A non-empty pendente at the end rejects the line.
    const std::uint16_t antes = vesk.Erros() ? vesk.Erros()->Quantidade() : 0;
    vesk.CarregaSituacaoEspecial(especial ? 1 : 0);
    if (vesk.Erros() && vesk.Erros()->Quantidade() > antes)
      pendente = vesk.Erros()->ObtemErro(static_cast<std::uint16_t>(vesk.Erros()->Quantidade() - 1)).Texto();
  }

  // Person responsible before the CNPJ.
  const std::string cpfResponsavelCnpj = Apara(Colunas(linha, 103, 113));
  if (pessoaFisica) {
    if (!cpfResponsavelCnpj.empty()) pendente = "AVISO: " + TErro::ObtemMensagem(384);
  } else if (!cpfResponsavelCnpj.empty()) {
    TErros erros;
    TRespCnpj& respCnpj = vesk.ObtemResponsavelCnpj();
    // A local list keeps this person's errors apart from the declaration's. The declaration's list
    // must be attached again before the block ends, because the local one is destroyed there.
    respCnpj.DefineErros(&erros);
    respCnpj.CarregaNi(cpfResponsavelCnpj);
    respCnpj.DefineErros(vesk.Erros());
    if (!erros.Vazia()) {
      const std::string texto = erros.ObtemErro(0).Texto();
      pendente = pendente.empty() ? texto : pendente + ". " + texto;
      respCnpj.Limpa();
      Escreve(Prefixo(a.numeroLinha) + texto);
    }
  }

  // Person responsible for filling in the declaration.
  if (!ColunasEmBranco(linha, 406, 416)) {
    TErros erros;
    responsavel.DefineErros(&erros);
    responsavel.CarregaNi(Apara(Colunas(linha, 406, 416)));
    // Writes the finding without a line prefix and empties both pendente and the local list, so a
    // finding made here does not reject the line by itself.
    auto mensagem = [&](std::uint16_t numero, std::string argumentos = {}) {
      Escreve(TErro::FormataMensagem(numero, argumentos));
      pendente.clear();
      erros.Limpa();
    };
    std::string nomeResponsavel = Apara(Colunas(linha, 417, 476));
    if (nomeResponsavel.empty()) {
      mensagem(387);
    } else if (std::string copia = nomeResponsavel; TNomeContribuinte::ValidaNome(copia, TiposNi::Cpf, false) != 0) {
      mensagem(388, nomeResponsavel);
    } else {
      responsavel.Nome.CarregaNome(nomeResponsavel);
    }
    if (ano > "2002") {
      const std::string_view ddd = Colunas(linha, 479, 480);
      if (ddd.size() == 2 && SomenteDigitos(ddd)) responsavel.Fone.DDD.CarregaDDD(ddd);
      else mensagem(101);
    } else {
      // Up to 2002 the DDD takes four columns with leading zeros: "0011" passes through the number
      // 11 and is loaded as "11". Later years use the last two columns only.
      const std::string_view ddd = Colunas(linha, 477, 480);
      if (ddd.size() == 4 && SomenteDigitos(ddd)) {
        responsavel.Fone.DDD.CarregaDDD(std::to_string(std::stoi(std::string(ddd))));
      } else {
        responsavel.Fone.DDD.CarregaDDD(Colunas(linha, 479, 480));
        mensagem(101);
      }
    }
    const std::string_view fone = Colunas(linha, 481, 488);
    if (fone.size() == 8 && SomenteDigitos(fone)) responsavel.Fone.Numero.CarregaNumero(fone);
    else mensagem(149);
    const std::string_view ramal = Colunas(linha, 489, 494);
    if (ramal.size() == 6 && SomenteDigitos(ramal)) responsavel.Fone.Ramal.CarregaRamal(ramal);
    else mensagem(150);
    const std::string_view fax = Colunas(linha, 495, 502);
    if (fax.size() == 8 && SomenteDigitos(fax)) responsavel.Fax.Numero.CarregaNumero(fax);
    else mensagem(150);
    responsavel.Email.CarregaEmail(Apara(Colunas(linha, 503, 552)));
    responsavel.DefineErros(vesk.Erros());
  } else {
    // A blank CPF of the person responsible rejects the line, and this text replaces any pending
    // one.
    pendente = TErro::ObtemMensagem(386);
  }

  const char c36 = Coluna(linha, 36);
  if (c36 == '0' || c36 == '1') {
    registro.IndicadorValoresJudiciais = c36 == '1';
    registro.IndicadorJudicialValido = true;
  } else {
    // An invalid indicator gives only a warning: the validity flag is cleared and the earlier
    // indicator value stays in the record.
    registro.IndicadorJudicialValido = false;
    Escreve("AVISO: " + TErro::FormataMensagem(225, {}));
  }

  const bool erros = TemErros(vesk.Erros());
  if (erros || !pendente.empty()) {
    std::string texto = TextoErros(vesk.Erros());
    // List errors come first, then the pending text: "A" and "B" give "A; B". The person's data is
    // emptied only when the list itself had errors.
    if (!pendente.empty()) texto = texto.empty() ? pendente : texto + "; " + pendente;
    vesk.DefineVeskDk({});
    if (erros) responsavel.Limpa();
    Escreve(Prefixo(a.numeroLinha) + texto + ".");
    return false;
  }

  ++a.aceitas;
  if (existe) {
    a.jaExistia = true;
    // An existing declaration keeps the type and situation it had in memory before the load, not
    // those of the line, and is not saved here.
    vesk.CarregaTipoDeclaracao(tipoGuardado);
    vesk.CarregaSituacaoEspecial(especialGuardada);
    const TNatureza* natureza = vesk.ObtemNatureza();
    // The caller's value replaces the stored one only if it is non-zero and different, the nature
    // code is 7, and the layout version is 6 or the year is after 2007.
    if (a.administradorFundos != 0 && a.administradorFundos != vesk.AdministradorFundos && natureza &&
        natureza->Codigo() == 7 && (vesk.ObtemVersaoLeiaute() == 6 || ano > "2007"))
      vesk.AdministradorFundos = a.administradorFundos;
  } else {
    a.catalogo.IncluiDeclaracao(vesk);
    // The line's values are loaded again between including and saving, so that Grava works on them
    // whatever the inclusion did to the declaration.
    vesk.ObtemContribuinte().Nome.CarregaNome(nome);
    vesk.CarregaAnoCalendario(anoGuardado);
    vesk.CarregaTipoDeclaracao(tipoLido);
    vesk.CarregaSituacaoEspecial(especial ? 1 : 0);
    a.catalogo.Grava(vesk);
  }
  // The first accepted line sets the base if it is still empty: 9 digits of a CPF or 8 of a CNPJ.
  if (a.baseDeclarante.empty()) {
    const std::string numero = vesk.ObtemContribuinte().ObtemNi();
    a.baseDeclarante = numero.substr(0, pessoaFisica ? 9 : 8);
  }
  return true;
}

} // namespace

bool AnalisaLinhaTipo1(TRegistroTipo1& registro, TAnaliseTipo1& a, const std::string& linha) {
  return Analise(registro, a, linha).Executa();
}

// The first finding keeps its line prefix and the others lose theirs: "Linha: 5 - A." and "Linha:
// 5 - B." become "Linha: 5 - A; B.". A single finding is returned unchanged, and an empty list
// gives an empty text.
std::string JuntaAchados(const std::vector<std::string>& achados) {
  if (achados.empty()) return {};
  if (achados.size() == 1) return achados.front();
  auto semPonto = [](std::string t) {
    while (!t.empty() && (t.back() == '.' || t.back() == ' ')) t.pop_back();
    return t;
  };
  auto corpo = [&](std::string t) {
    if (t.starts_with("Linha: ")) {
      const std::size_t traco = t.find(" - ");
      if (traco != std::string::npos) t.erase(0, traco + 3);
    }
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return semPonto(t);
  };
  std::string texto = semPonto(achados.front());
  // Holds the bodies without prefix or closing full stop, so the same message is recognised
  // whether or not it was written with a line number.
  std::vector<std::string> ditos{corpo(achados.front())};
  for (std::size_t i = 1; i < achados.size(); ++i) {
    // A finding that also made the line's rejection is said once.
    std::string t = corpo(achados[i]);
    if (std::find(ditos.begin(), ditos.end(), t) != ditos.end()) continue;
    texto += "; " + t;
    ditos.push_back(std::move(t));
  }
  return texto + ".";
}

bool ImportaLinhaTipo1(TRegistroTipo1& registro, TImportacaoTipo1& a, const std::string& linha) {
  // Only TErro is caught; other exceptions reach the caller. Findings gathered before the throw
  // stay in the list, ahead of the catalogue's message.
  try {
    return Importacao(registro, a, linha).Executa();
  } catch (const TErro& e) {
    // A catalogue that refuses the declaration: the line is rejected with
    // the catalogue's message.
    a.achados.push_back(Prefixo(a.numeroLinha) + e.Texto());
    return false;
  }
}

} // namespace vesk
