/*
 * Copies chosen establishments and their employee links from the file's tables te8emp and te8vinc
 * into bd8emp and bd8vinc under the target year, and keeps one te8imp row per choice with its
 * counters and outcome code. Choices travel as fixed-column text: ItemImportacao lays the columns
 * out, and EscolhaDoItem and PrefixoItemValido read them back by position. Importa first writes
 * all the te8imp rows, then handles each establishment in its own transaction, so a failure undoes
 * that one alone. The outcome codes and the prefixes taken are shared by the whole run, and are
 * put back by hand when a transaction fails.
 */
#include "gdlumo/file/ImportacaoEstabelecimentos.h"

#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/cadastro/ContagemVinculos.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Transaction.h"

#include <algorithm>
#include <exception>
#include <set>

namespace gdlumo {

using platform::table::Database;
using platform::table::Statement;
using platform::table::Transaction;

namespace {

constexpr const char* kZeros14 = "00000000000000";

// Copied from the file's establishment as they stand.
const char* const kCamposEstabelecimento[] = {
    "CoCgcCeiEstabelecimento", "CoCgcVinculado", "InInscrEstabelecimento", "NuVinculosEstabelecimento",
    "NoRazaoEstabelecimento", "EdEstabelecimento", "NuEnderecoEstabelecimento", "TxComplemEstabelecimento",
    "NoBairroEstabelecimento", "CoCepEstabelecimento", "CoMunicipio", "NoMunicEstabelecimento", "SgUf", "CoCnae2",
    "TxtCnae", "CoNaturezaJuridica", "TxtNatJur", "NuProprietEstabelecimento", "MeDataBase",
    "InLumoNegEstabelecimento", "InAtividadeAnoBase", "InOptanteSimples", "TxUsoEstabelecimento",
    "NuEstrangeirosEstabelec", "InOpcaoAberta", "NuDDD", "NuTelefone", "TxEmailEstabelecimento",
    "InEncerramentoAtividade", "DaEncerramentoAtividade", "InPorte", "InParticipaPAT", "NuVinculoPatMaior5",
    "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
    "PoCestaAlimento", "PoAlimentacaoConvenio", "InCentralizada", "VaGlobalSindical", "VaGlobalAssociativa",
    "VaGlobalAssistencial", "VaGlobalConfederativa"};

// Union CNPJs of all zeros are stored empty.
const char* const kCnpjsEstabelecimento[] = {"CoCNPJCentralizada", "CoCNPJSindical", "CoCNPJAssociativa",
                                             "CoCNPJAssistencial", "CoCNPJConfederativa"};
// Matched by exact name against the fields of bd8vinc, so a spelling or case that differs from the
// table's would silently copy the zeros as they are.
const char* const kCnpjsVinculo[] = {"CoCNPJSindical", "CoCNPJPrimAssociativa", "CoCNPJSegAssociativa",
                                     "CoCNPJAssistencial", "CoCNPJConfederativa"};

// The end is exclusive. The comparison goes through std::string, so it compares characters and not
// pointers.
bool contem(const char* const* inicio, const char* const* fim, const std::string& nome) {
  return std::any_of(inicio, fim, [&](const char* c) { return nome == c; });
}

// Builds an SQL expression, not a value. Only a field of exactly fourteen zeros becomes empty; a
// shorter run of zeros passes through unchanged. The name is pasted into the statement, so it must
// come from the code's own lists or the table structure.
std::string semZeros(const std::string& campo) {
  return "case when " + campo + " = '" + kZeros14 + "' then '' else " + campo + " end";
}

// A link is dismissed in a carry from the previous year unless its cause is
// none, or a retirement that keeps the worker.
bool desligado(const std::string& causa) { return causa != "00" && causa != "71" && causa != "78"; }

// Fills parameters 1 to n in order. A statement with more parameters than values needs the rest
// bound by the caller, as the name search for links does with its sixth.
void vincula(Statement& s, const std::vector<std::string>& valores) {
  for (size_t i = 0; i < valores.size(); ++i) s.bindCp1252(static_cast<int>(i + 1), valores[i]);
}

} // namespace

// Lists the file's establishments of one year in row order. The braces fill the result by
// position, so the order of the selected columns and that of the struct's members must change
// together.
std::vector<EstabelecimentoArquivo> EstabelecimentosArquivo(const Database& banco, int anoArquivo) {
  std::vector<EstabelecimentoArquivo> r;
  Transaction leitura(banco, {"te8emp"}, Transaction::Mode::Read);
  Statement s = leitura.prepare(
      "select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NoRazaoEstabelecimento, InInscrEstabelecimento, "
      "NuVinculosEstabelecimento from te8emp where AnBase = ? order by rowid");
  s.bindCp1252(1, std::to_string(anoArquivo));
  while (s.step())
    r.push_back({s.columnCp1252(0), s.columnCp1252(1), s.columnCp1252(2), s.columnCp1252(3), s.columnCp1252(4)});
  return r;
}

// The layout is a contract with EscolhaDoItem and PrefixoItemValido: registration at 0 to 17,
// prefix at 20 and 21, name at 24 to 53, links from 56, with two blanks between columns. Moving
// the prefix column breaks the reading of every choice.
std::string ItemImportacao(const EstabelecimentoArquivo& e) {
  std::string nome = e.razaoSocial.substr(0, std::min<size_t>(30, e.razaoSocial.size()));
  std::string inscricao = FormataCnpjCei(e.inscricao, e.tipoInscricao);
  inscricao.resize(std::max<size_t>(18, inscricao.size()), ' ');
  std::string prefixo = e.prefixo;
  prefixo.resize(2, ' ');
  nome.resize(30, ' ');
  return inscricao.substr(0, 18) + "  " + prefixo + "  " + nome + "  " + e.vinculos;
}

// Undoes the first two columns of ItemImportacao. Eighteen characters with two dots, a slash and a
// dash leave 14 digits.
EscolhaImportacao EscolhaDoItem(const std::string& item) {
  std::string inscricao;
  for (char c : item.substr(0, std::min<size_t>(18, item.size())))
    if (c != '.' && c != '/' && c != '-') inscricao += c;
  inscricao = Apara(inscricao);
  // Puts exactly two zeros in front, which brings a 12-digit registration to 14; it does not fill
  // other lengths up to 14.
  if (inscricao.size() < 14) inscricao = "00" + inscricao;
  // The size test keeps substr from throwing on an item shorter than the prefix column; such an
  // item gives an empty prefix.
  return {inscricao, item.size() > 20 ? item.substr(20, 2) : std::string()};
}

// True only when both prefix positions hold a non-blank: "G1" passes, while "G " is trimmed to one
// character and fails.
bool PrefixoItemValido(const std::string& item) {
  return item.size() > 20 && Apara(item.substr(20, 2)).size() >= 2;
}

// Counts in base 36 with the digits before the letters: "G9" gives "GA", "GZ" gives "H0" and "ZZ"
// wraps to "00". A short prefix is first filled with zeros on the right, so "G" counts as "G0".
// Letters must be upper case.
std::string IncrementaPrefixo(const std::string& prefixo) {
  std::string p = prefixo;
  p.resize(2, '0');
  auto avanca = [](char c) { return c == '9' ? 'A' : c == 'Z' ? '0' : static_cast<char>(c + 1); };
  // The carry is decided before the second character advances; afterwards its 'Z' would already be
  // '0' and the carry would be lost.
  if (p[1] == 'Z') p[0] = avanca(p[0]);
  p[1] = avanca(p[1]);
  return p;
}

// The series given out by the import runs from "G0" to "ZZ". Since "00" lies outside it, this test
// also ends the search in ProximoPrefixoLivre after the wrap.
bool PrefixoNovoImportacao(const std::string& prefixo) {
  const std::string p = platform::cp1252UpperText(prefixo);
  auto digitoOuLetra = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
  return p.size() == 2 && p[0] >= 'G' && p[0] <= 'Z' && digitoOuLetra(p[1]);
}

// Returns the first prefix from `inicial` on that is not stored: with G0 and G1 in use and a start
// at G0, the answer is G2. Nothing is reserved, so the caller must store the row in the same
// transaction.
std::optional<std::string> ProximoPrefixoLivre(Transaction& transacao, const std::string& ano,
                                               const std::string& inscricao, const std::string& inicial) {
  // Every stored prefix of the registration at once: the search walks at
  // most the 20 x 36 prefixes of the series.
  std::set<std::string> usados;
  Statement s = transacao.prepare(
      "select upper(NuPrefixoEstabelecimento) from bd8emp where AnBase = ? and CoCgcCeiEstabelecimento = ?");
  vincula(s, {ano, inscricao});
  while (s.step()) usados.insert(s.columnCp1252(0));
  // The series ends at "ZZ": after it come the prefixes clerks type, where
  // a later import of the same file would not know the establishment again.
  for (std::string candidato = platform::cp1252UpperText(inicial); PrefixoNovoImportacao(candidato);
       candidato = IncrementaPrefixo(candidato)) {
    if (!usados.count(candidato)) return candidato;
  }
  // Reached when the series is used up from the start onwards, and also when the start itself lies
  // outside the series.
  return std::nullopt;
}

// The in-memory copy of one te8imp row. Changes made during the import reach the table only
// through gravaLinha.
struct TImportacaoEstabelecimentos::Linha {
  long long linhaRelatorio = 0; // rowid in te8imp
  long long linhaArquivo = 0;   // rowid in te8emp, 0 when the file has none
  std::string inscricao, prefixo, ceiVinculado, tipoInscricao, vinculos;
  std::string prefixoArquivo; // the file's, whatever prefix is written
  // Links skipped as dismissed, links found already stored, and links inserted.
  long long desligados = 0, duplicados = 0, importados = 0;
  std::string coImp, seq;
};

// What one establishment's transaction works with.
struct TImportacaoEstabelecimentos::Estado {
  // Only a reference: the state must be destroyed before its transaction is.
  Transaction& transacao;
  std::string alvo;        // target year
  std::string prefixo;     // prefix written: the new one, else the file's
  bool criado = false;     // a Bd8emp row of ours exists
  Statement duplicado;     // by PIS and admission
  Statement duplicadoNome; // the same and the name, for a PIS of zeros
  Statement insere;
};

// The carry rules apply only to the year just before: base 2024 with file 2023. Any other pair of
// years, equal ones included, is copied without dropping dismissed links.
TImportacaoEstabelecimentos::TImportacaoEstabelecimentos(const Database& banco, int anoBase, int anoArquivo)
    : banco_(banco), anoBase_(anoBase), anoArquivo_(anoArquivo), anterior_(anoArquivo == anoBase - 1) {}

// Seq is the place of the code in order of first appearance during the run: codes A, B, A give 1,
// 2, 1. A later call for the same row replaces its code, but the earlier code keeps its number.
void TImportacaoEstabelecimentos::registra(Linha& linha, const std::string& codigo) {
  auto it = std::find(codigos_.begin(), codigos_.end(), codigo);
  if (it == codigos_.end()) it = codigos_.insert(codigos_.end(), codigo);
  linha.coImp = codigo;
  linha.seq = std::to_string(it - codigos_.begin() + 1);
}

// Leaves the commit to the caller, so the counters are stored together with the data they describe
// or not at all. The prefix is written again because the import may have changed it.
void TImportacaoEstabelecimentos::gravaLinha(Transaction& transacao, const Linha& linha) {
  transacao.exec("update te8imp set NuPrefixoEstabelecimento = ?, NuTotalDesligados = ?, NuTotalDuplicados = ?, "
                 "NuTotalImportados = ?, CoImp = ?, Seq = ? where rowid = ?",
                 {linha.prefixo, std::to_string(linha.desligados), std::to_string(linha.duplicados),
                  std::to_string(linha.importados), linha.coImp, linha.seq, std::to_string(linha.linhaRelatorio)});
}

// False means only that nothing was chosen. True means the run reached its end, even if
// establishments were refused or failed; their outcome is in te8imp.
bool TImportacaoEstabelecimentos::Importa(const std::vector<EscolhaImportacao>& escolhas,
                                          const ProgressoImportacao& progresso, std::size_t itensLista) {
  CriaTabelaTrabalho(banco_, "TE8Imp", EstruturaTE8Imp());
  if (escolhas.empty()) return false;
  const std::string alvo = std::to_string(anoBase_);
  const std::string anoArquivo = std::to_string(anoArquivo_);

  std::vector<Linha> linhas;
  long long vinculosArquivo = 0;
  {
    // Committed before the first establishment is tried, so each choice has its report row even
    // when its own import is rolled back later.
    Transaction t(banco_, {"te8imp", "te8emp", "te8vinc"});
    Statement localiza = t.prepare(
        "select rowid, CoCgcVinculado, InInscrEstabelecimento, NuVinculosEstabelecimento from te8emp where "
        "AnBase = ? and CoCgcCeiEstabelecimento = ? collate nocase and NuPrefixoEstabelecimento = ? collate nocase "
        "order by rowid limit 1");
    for (const auto& e : escolhas) {
      Linha l;
      l.inscricao = e.inscricao;
      l.prefixo = e.prefixo;
      l.prefixoArquivo = e.prefixo;
      // SQLite refuses new bindings on a statement that is still running, so the reset must come
      // first.
      localiza.reset();
      vincula(localiza, {anoArquivo, e.inscricao, e.prefixo});
      // Without a match linhaArquivo stays 0 and the type stays empty. The choice still gets its
      // report row.
      if (localiza.step()) {
        l.linhaArquivo = localiza.columnInt(0);
        l.ceiVinculado = localiza.columnCp1252(1);
        l.tipoInscricao = localiza.columnCp1252(2);
        l.vinculos = localiza.columnCp1252(3);
      }
      t.exec("insert into te8imp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoCgcVinculado, "
             "InInscrEstabelecimento, NuVinculosEstabelecimento, NuTotalDesligados, NuTotalDuplicados, "
             "NuTotalImportados, CoImp, Seq) values (?, ?, ?, ?, ?, ?, '0', '0', '0', '', '')",
             {alvo, l.inscricao, l.prefixo, l.ceiVinculado, l.tipoInscricao, l.vinculos});
      // Must directly follow the insert, since another insert on the connection would change the
      // answer.
      l.linhaRelatorio = std::stoll(t.scalar("select last_insert_rowid()"));
      linhas.push_back(std::move(l));
    }
    vinculosArquivo = std::stoll(t.scalar("select count(*) from te8vinc"));
    t.commit();
  }

  // Few links for the establishments listed: the bar moves per
  // establishment; else per link.
  const double itens = static_cast<double>(linhas.size());
  const auto lista = static_cast<long long>(std::max(itensLista, linhas.size()));
  // With 5 establishments listed, 50 links move the bar per establishment and 51 move it per link.
  porVinculo_ = vinculosArquivo > 10 * lista;
  passoVinculo_ = vinculosArquivo > 0 ? 100.0 / static_cast<double>(vinculosArquivo) : 0;
  progresso_ = 0;
  // Run state starts empty, so a second call on the same object numbers its codes from 1 again and
  // does not avoid the prefixes of the first.
  codigos_.clear();
  prefixosTomados_.clear();
  // Points at the caller's function and is good only during this call, hence the reset at the end.
  notifica_ = progresso ? &progresso : nullptr;

  for (Linha& l : linhas) {
    if (!porVinculo_) {
      // The sum is kept as a fraction and cut only when reported: three establishments show 33,
      // then 66.
      progresso_ += 100.0 / itens;
      if (notifica_) (*notifica_)(static_cast<int>(progresso_));
    }
    const std::string inscricao = l.inscricao.size() == 12 ? "00" + l.inscricao : l.inscricao;
    const std::string rCnpj = ValidaCnpjCei(inscricao);
    const std::string rTipo = ValidaTipoInscricaoEstabelecimento(l.tipoInscricao);
    const std::string rPorTipo =
        ValidaCnpjCeiPorTipo(campo::Inscricao(l.inscricao), campo::TipoInscricao(l.tipoInscricao));
    const std::string rPrefixo = ValidaPrefixo(l.prefixo);
    // ValidaCnpjCei accepts with any of these three codes, while the other rules pass with "0000".
    const bool cnpjValido = rCnpj == "0050" || rCnpj == "0051" || rCnpj == "0052";
    if (!cnpjValido || rTipo != "0000" || rPorTipo != "0000" || rPrefixo != "0000") {
      // The first failing rule tells why.
      registra(l, !cnpjValido ? rCnpj : rTipo != "0000" ? rTipo : rPorTipo != "0000" ? rPorTipo : rPrefixo);
      // A refused establishment touches nothing but its report row, whose counters stay at zero.
      Transaction t(banco_, {"te8imp"});
      gravaLinha(t, l);
      t.commit();
      continue;
    }
    // A rollback restores the tables but not memory, so the codes, the taken prefixes and the row
    // are copied before the attempt.
    const auto codigosAntes = codigos_;
    const auto tomadosAntes = prefixosTomados_;
    const Linha antes = l;
    try {
      Transaction t(banco_, {"bd8emp", "bd8vinc", "te8emp", "te8vinc", "te8imp"});
      {
        // The inner block destroys the state, and with it the prepared statements, before the
        // commit.
        Estado estado{t, alvo, l.prefixo, false, {}, {}, {}};
        importaEstabelecimento(l, estado);
      }
      gravaLinha(t, l);
      t.commit();
    } catch (const std::exception&) {
      // Nothing of the establishment stays; the others go on.
      codigos_ = codigosAntes;
      prefixosTomados_ = tomadosAntes;
      l = antes;
      registra(l, kImportFalhaGravacao);
      // The failed transaction ended when the try block was left, so this is a new one. An error
      // here is not caught and ends the import.
      Transaction t(banco_, {"te8imp"});
      gravaLinha(t, l);
      t.commit();
    }
  }
  notifica_ = nullptr;
  return true;
}

// Finds the row that an earlier import of the same file stored under a prefix of the series, so
// that repeating the import completes it instead of creating a second copy. Empty when no row
// meets all the tests.
std::optional<TImportacaoEstabelecimentos::Armazenado>
TImportacaoEstabelecimentos::armazenadoEmOutroPrefixo(Transaction& t, const std::string& alvo, const Linha& l) const {
  // The prefixes the file itself gives this registration belong to those
  // establishments of the file, and so do the ones this import took.
  std::set<std::string> doArquivo;
  {
    Statement s = t.prepare("select upper(NuPrefixoEstabelecimento) from te8emp where AnBase = ? and "
                            "CoCgcCeiEstabelecimento = ? collate nocase");
    vincula(s, {std::to_string(anoArquivo_), l.inscricao});
    while (s.step()) doArquivo.insert(s.columnCp1252(0));
  }
  // A linked CEI is mostly blank, so it alone does not tell an
  // establishment: the one an earlier import stored also has the file's
  // name, under a prefix the import gives out. Any other row under another
  // prefix is someone else's establishment.
  const std::string nome = platform::cp1252UpperText(
      Apara(t.scalar("select NoRazaoEstabelecimento from te8emp where rowid = ?", {std::to_string(l.linhaArquivo)})));
  // Upper case because importaEstabelecimento stores the keys of prefixosTomados_ that way.
  const std::string inscricao = platform::cp1252UpperText(l.inscricao);
  const std::string cei = CompletaComZeros(Apara(l.ceiVinculado), 14);
  std::optional<Armazenado> achado;
  Statement s = t.prepare("select rowid, NuPrefixoEstabelecimento, CoCgcVinculado, InLumoNegEstabelecimento, "
                          "NoRazaoEstabelecimento from bd8emp where AnBase = ? and CoCgcCeiEstabelecimento = ? "
                          "collate nocase");
  vincula(s, {alvo, l.inscricao});
  while (s.step()) {
    const std::string prefixo = s.columnCp1252(1);
    const std::string maiusculo = platform::cp1252UpperText(prefixo);
    if (!PrefixoNovoImportacao(maiusculo)) continue;
    if (doArquivo.count(maiusculo) || prefixosTomados_.count({inscricao, maiusculo})) continue;
    if (CompletaComZeros(Apara(s.columnCp1252(2)), 14) != cei) continue;
    if (platform::cp1252UpperText(Apara(s.columnCp1252(4))) != nome) continue;
    // The first in the order the prefixes are given out, which within the
    // series is the order of the characters.
    if (achado && platform::cp1252UpperText(achado->prefixo) < maiusculo) continue;
    // The prefix is kept as stored, not in upper case, because the link searches that use it ask
    // for no case folding.
    achado = Armazenado{s.columnInt(0), prefixo, s.columnCp1252(3) == "1"};
  }
  return achado;
}

// Works in three steps: settle which stored row, if any, is this establishment and which prefix to
// write; build the copy statements; then choose what to copy from the year and from the negative
// flags of both sides. It never commits.
void TImportacaoEstabelecimentos::importaEstabelecimento(Linha& l, Estado& e) {
  // Not in the file: the report row keeps zero counters and an empty code.
  if (l.linhaArquivo == 0) return;
  Transaction& t = e.transacao;
  const std::string arquivoLinha = std::to_string(l.linhaArquivo);
  const bool arquivoNegativo = t.scalar("select InLumoNegEstabelecimento from te8emp where rowid = ?",
                                        {arquivoLinha}) == "1";

  // The establishment as stored for the target year.
  std::string linhaArmazenada;
  bool armazenadoNegativo = false;
  {
    Statement s = t.prepare("select rowid, CoCgcVinculado, InLumoNegEstabelecimento from bd8emp where AnBase = ? "
                            "and CoCgcCeiEstabelecimento = ? collate nocase and NuPrefixoEstabelecimento = ? "
                            "collate nocase limit 1");
    vincula(s, {e.alvo, l.inscricao, l.prefixoArquivo});
    // When no row has the file's prefix, that prefix is free and is kept, and the establishment
    // counts as new.
    if (s.step()) {
      // Both zero-filled: a linked CEI stored blank is none, as the file's zeros.
      if (CompletaComZeros(Apara(s.columnCp1252(1)), 14) == CompletaComZeros(Apara(l.ceiVinculado), 14)) {
        linhaArmazenada = std::to_string(s.columnInt(0));
        armazenadoNegativo = s.columnCp1252(2) == "1";
      } else {
        // Ends the open search before bd8emp is queried again; its columns must not be read after
        // this.
        s = Statement();
        if (const auto outro = armazenadoEmOutroPrefixo(t, e.alvo, l)) {
          // An earlier import of this file gave it a prefix of its own.
          linhaArmazenada = std::to_string(outro->linha);
          armazenadoNegativo = outro->negativo;
          e.prefixo = outro->prefixo;
          l.prefixo = outro->prefixo;
        } else {
          // Another establishment under this registration and prefix: this
          // one takes the next free prefix.
          const auto novo = ProximoPrefixoLivre(t, e.alvo, l.inscricao, "G0");
          if (!novo) {
            // Nothing has been written yet, so the caller's commit stores only the report row with
            // this code.
            registra(l, kImportSemPrefixoLivre);
            return;
          }
          e.prefixo = *novo;
          l.prefixo = *novo;
          registra(l, kImportNovoPrefixo);
        }
        // Keeps a later establishment of this run, with the same registration, linked CEI and
        // name, from taking this row as its own earlier import.
        prefixosTomados_.insert({platform::cp1252UpperText(l.inscricao), platform::cp1252UpperText(e.prefixo)});
      }
    }
  }
  const bool armazenado = !linhaArmazenada.empty();

  // The copy of the file's establishment into Bd8emp, as a new row or over
  // the stored one.
  std::string colunas = "AnBase, NuPrefixoEstabelecimento, InSindicalizada, InAvisoCnae";
  // Must stay in step with the column list. The two marks take the target year and the prefix, so
  // the file's rowid is the third parameter. A carry from the previous year blanks InSindicalizada
  // and sets InAvisoCnae to 1.
  std::string valores = std::string("?, ?, ") + (anterior_ ? "''" : "InSindicalizada") + ", " +
                        (anterior_ ? "1" : "0");
  for (const char* c : kCamposEstabelecimento) {
    colunas += std::string(", ") + c;
    valores += std::string(", ") + c;
  }
  for (const char* c : kCnpjsEstabelecimento) {
    colunas += std::string(", ") + c;
    valores += ", " + semZeros(c);
  }
  // May be called once per link; the flag makes sure only the first call inserts.
  auto criaEstabelecimento = [&] {
    if (e.criado) return;
    t.exec("insert into bd8emp (" + colunas + ") select " + valores + " from te8emp where rowid = ?",
           {e.alvo, e.prefixo, arquivoLinha});
    e.criado = true;
  };
  // Keeps the stored row's rowid but replaces all the listed columns, and marks the establishment
  // so that its links are recounted.
  auto copiaSobreArmazenado = [&] {
    t.exec("update bd8emp set (" + colunas + ") = (select " + valores + " from te8emp where rowid = ?) where rowid = ?",
           {e.alvo, e.prefixo, arquivoLinha, linhaArmazenada});
    e.criado = true;
  };

  // The file's links of the establishment, in file order.
  struct Vinculo {
    long long linha;
    std::string pis, admissao, nome, causa;
  };
  std::vector<Vinculo> vinculos;
  {
    Statement s = t.prepare("select rowid, CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, "
                            "CoCausaDesligamento from te8vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? "
                            "collate nocase and NuPrefixoEstabelecimento = ? collate nocase order by rowid");
    // The file's own prefix, because te8vinc knows nothing of a new prefix given above.
    vincula(s, {std::to_string(anoArquivo_), l.inscricao, l.prefixoArquivo});
    while (s.step())
      vinculos.push_back({s.columnInt(0), s.columnCp1252(1), s.columnCp1252(2), s.columnCp1252(3),
                          s.columnCp1252(4)});
  }

  // Each link: left out when already stored, else copied.
  const bool anterior = anterior_;
  std::string colunasVinculo, valoresVinculo;
  // Driven by the structure of bd8vinc, so a column added there joins the copy by itself and must
  // then exist in te8vinc too, unless it gets a constant here. In a carry from the previous year
  // the hours become "000", the union mark is blanked and empty days of leave become "000".
  for (const auto& campo : banco_.structure("bd8vinc").fields) {
    const std::string& c = campo.name;
    std::string valor = c;
    if (c == "AnBase")
      valor = "?1";
    else if (c == "NuPrefixoEstabelecimento")
      valor = "?2";
    else if (c == "NuSequencialRegistro")
      valor = "''";
    else if (contem(std::begin(kCnpjsVinculo), std::end(kCnpjsVinculo), c))
      valor = semZeros(c);
    else if (anterior && c.rfind("HoTrabalhadas", 0) == 0)
      valor = "'000'";
    else if (anterior && c == "InSindicalizadoVinculo")
      valor = "''";
    else if (anterior && c == "QtDiasAfas")
      valor = "case when coalesce(QtDiasAfas, '') = '' then '000' else QtDiasAfas end";
    colunasVinculo += (colunasVinculo.empty() ? "" : ", ") + c;
    valoresVinculo += (valoresVinculo.empty() ? "" : ", ") + valor;
  }
  e.insere = t.prepare("insert into bd8vinc (" + colunasVinculo + ") select " + valoresVinculo +
                       " from te8vinc where rowid = ?3");
  const std::string chave = "select 1 from bd8vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? and "
                            "NuPrefixoEstabelecimento = ? and CoPisPasepEmpregado = ? and DaAdmissaoEmpregado = ?";
  // Also catches a link repeated within the file, since the first copy is already visible inside
  // the transaction.
  e.duplicado = t.prepare(chave + " limit 1");
  e.duplicadoNome = t.prepare(chave + " and NoEmpregado = ? collate nocase limit 1");

  auto importa = [&](const Vinculo& v) {
    // A PIS of zeros can be shared by several workers admitted on one day, so the name must tell
    // them apart.
    const bool semPis = v.pis == "00000000000";
    Statement& busca = semPis ? e.duplicadoNome : e.duplicado;
    busca.reset();
    vincula(busca, {e.alvo, l.inscricao, e.prefixo, v.pis, v.admissao});
    if (semPis) busca.bindCp1252(6, v.nome);
    if (busca.step()) {
      ++l.duplicados;
    } else {
      e.insere.reset();
      e.insere.bindCp1252(1, e.alvo);
      e.insere.bindCp1252(2, e.prefixo);
      e.insere.bindInt(3, v.linha);
      e.insere.step();
      ++l.importados;
    }
    // Moves the bar for duplicates as well as for copies.
    if (porVinculo_) {
      progresso_ += passoVinculo_;
      if (notifica_) (*notifica_)(static_cast<int>(progresso_));
    }
  };

  if (anterior_) {
    if (!armazenado) {
      // A negative establishment is created even without links; the others wait for their first
      // link that is kept.
      if (arquivoNegativo) criaEstabelecimento();
      for (const Vinculo& v : vinculos) {
        if (desligado(v.causa)) {
          ++l.desligados;
          continue;
        }
        // The establishment before its links; one whose links are all
        // dismissed is not created.
        criaEstabelecimento();
        importa(v);
      }
    } else if (arquivoNegativo) {
      // A negative declaration adds nothing to an establishment already stored, so neither row nor
      // links are touched.
      registra(l, kImportNegativoExistente);
    } else if (armazenadoNegativo) {
      const long long antes = l.importados;
      for (const Vinculo& v : vinculos) {
        if (desligado(v.causa)) {
          // The code is set link by link, so the report shows the one belonging to the last link.
          registra(l, kImportDesligadosOmitidos);
          ++l.desligados;
          continue;
        }
        registra(l, kImportNegativoCompletado);
        importa(v);
      }
      // Overwrites the negative row only if a link really went in; when all were dismissed or
      // duplicates it stays as it was.
      if (l.importados > antes) copiaSobreArmazenado();
    } else {
      // Both sides have links: the stored establishment's own data stay, and only missing links
      // are added.
      for (const Vinculo& v : vinculos) {
        if (desligado(v.causa))
          ++l.desligados;
        else
          importa(v);
      }
    }
  } else if (armazenado) {
    if (arquivoNegativo) {
      registra(l, kImportNegativoExistente);
    } else {
      if (armazenadoNegativo) {
        // Unlike the carry from the previous year, the row is replaced first, whether or not a
        // link follows.
        copiaSobreArmazenado();
        registra(l, kImportNegativoCompletado);
      }
      // No link is left out for its dismissal cause here.
      for (const Vinculo& v : vinculos) importa(v);
    }
  } else {
    criaEstabelecimento();
    for (const Vinculo& v : vinculos) importa(v);
  }

  // The counters follow what is stored, not what the file said.
  if (e.criado || l.importados > 0) RecontaVinculos(t, {e.alvo, l.inscricao, e.prefixo});
}

} // namespace gdlumo
