/*
 * Changes many links of an establishment in one transaction: deleting ticked links, moving them to
 * a new establishment, or setting one code on all of them. The delete and the transfer turn ticked
 * items into rowids through linhasMarcadas before they touch a link, then recount the
 * establishments involved. Each of the three operations also writes a mark to InOpcaoAberta and
 * clears it before the commit, so a committed run ends with an empty mark. The rest are reads in
 * read transactions: counts, existence checks and single fields of an establishment.
 */
#include "gdlumo/data/cadastro/VinculosEmLote.h"

#include "gdlumo/data/cadastro/ContagemVinculos.h"
#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/table/Transaction.h"

#include <string_view>
#include <unordered_map>

namespace gdlumo {

using platform::table::Transaction;

namespace {

// Pending-operation marks of InOpcaoAberta.
constexpr const char* MarcaTransferencia = "3";
constexpr const char* MarcaExclusaoMultipla = "4";
constexpr const char* MarcaAlteracaoVinculo = "5";

// Without the where, for DescreveCodigos, which takes a bare condition.
const char* const kCondicaoEstabelecimento =
    "AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?";
const char* const kOndeEstabelecimento =
    " where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?";

// In the order of the placeholders in kOndeEstabelecimento.
std::vector<std::string> valores(const TChaveEstabelecimento& chave) {
  return {chave.anoBase, chave.inscricao, chave.prefixo};
}

// The mark's value goes before the key because the set placeholder comes first. An empty opcao
// clears the mark.
void marca(Transaction& transacao, const TChaveEstabelecimento& chave, std::string_view opcao) {
  transacao.exec(std::string("update bd8emp set InOpcaoAberta = ?") + kOndeEstabelecimento,
                 {std::string(opcao), chave.anoBase, chave.inscricao, chave.prefixo});
}

// selecao must stop before the where and yield one number. A count does so even when no row
// matches, which gives stoll a digit to parse.
long long conta(Transaction& transacao, std::string_view selecao, const TChaveEstabelecimento& chave) {
  return std::stoll(transacao.scalar(std::string(selecao) + kOndeEstabelecimento, valores(chave)));
}

// The link fields of the primary key after the establishment's, joined by a
// character no stored text holds.
std::string chaveLigada(std::initializer_list<std::string_view> campos) {
  // A terminator after each field keeps neighbours apart: PIS "12" with admission "3" and PIS "1"
  // with admission "23" would both read "123" without it.
  std::string chave;
  for (std::string_view campo : campos) {
    chave.append(campo);
    chave.push_back('\0');
  }
  return chave;
}

// The field order has to equal the column order of the query in linhasMarcadas, or ticked items
// would not be found.
std::string chaveDe(const TVinculoMarcado& m) {
  return chaveLigada({m.pis, m.admissao, m.nome, m.sequencial, m.ceiVinculado, m.tipoInscricao, m.desligamento,
                      m.cbo});
}

// The rows of the ticked links that are stored under the establishment, in
// the order ticked: one indexed pass over its links, each key taking the
// first of its rows in key order that no earlier item took.
std::vector<long long> linhasMarcadas(Transaction& transacao, const TChaveEstabelecimento& estabelecimento,
                                      const std::vector<TVinculoMarcado>& marcados) {
  // ids holds the rows that share a key, in query order. usadas says how many were handed out, so
  // ids[usadas] is the next free one.
  struct Linhas {
    std::vector<long long> ids;
    size_t usadas = 0;
  };
  std::unordered_map<std::string, Linhas> porChave;
  {
    auto consulta = transacao.prepare(
        std::string("select rowid, CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, "
                    "CoCgcVinculado, InInscrEstabelecimento, DaDesligamentoEmpregado, CoCbo from bd8vinc") +
        kOndeEstabelecimento +
        " order by AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
        "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, CoCgcVinculado, InInscrEstabelecimento, "
        "DaDesligamentoEmpregado, CoCbo");
    consulta.bindCp1252(1, estabelecimento.anoBase);
    consulta.bindCp1252(2, estabelecimento.inscricao);
    consulta.bindCp1252(3, estabelecimento.prefixo);
    while (consulta.step()) {
      std::string campos[8];
      // Column 0 is the rowid, so field 0 sits in column 1.
      for (int c = 0; c < 8; ++c) campos[c] = consulta.columnCp1252(c + 1);
      porChave[chaveLigada({campos[0], campos[1], campos[2], campos[3], campos[4], campos[5], campos[6], campos[7]})]
          .ids.push_back(consulta.columnInt(0));
    }
  }
  std::vector<long long> linhas;
  linhas.reserve(marcados.size());
  // If two rows share a key that is ticked three times, the first two items take one row each and
  // the third is skipped. A rowid therefore cannot appear twice in the result.
  for (const TVinculoMarcado& m : marcados) {
    // Items flagged as having no key are passed over without a lookup.
    if (!m.temChave) continue;
    auto achado = porChave.find(chaveDe(m));
    if (achado == porChave.end() || achado->second.usadas >= achado->second.ids.size()) continue;
    linhas.push_back(achado->second.ids[achado->second.usadas++]);
  }
  return linhas;
}

} // namespace

long long ExcluiVinculosMarcados(const platform::table::Database& banco, const TChaveEstabelecimento& estabelecimento,
                                 const std::vector<TVinculoMarcado>& marcados) {
  Transaction transacao(banco, {"bd8emp", "bd8vinc"});
  marca(transacao, estabelecimento, MarcaExclusaoMultipla);
  // The whole list is resolved before the first delete, so the lookup sees the links complete.
  const std::vector<long long> linhas = linhasMarcadas(transacao, estabelecimento, marcados);
  {
    auto exclui = transacao.prepare("delete from bd8vinc where rowid = ?");
    for (long long linha : linhas) {
      // The one prepared statement serves every row, and needs a reset before each new binding.
      exclui.reset();
      exclui.bindInt(1, linha);
      exclui.step();
    }
  }
  // Runs after the deletes, so that the counters match what is left.
  RecontaVinculos(transacao, estabelecimento);
  marca(transacao, estabelecimento, "");
  transacao.commit();
  // This is the number of rows found and deleted, which can be lower than the number of items
  // ticked.
  return static_cast<long long>(linhas.size());
}

ResultadoTransferencia TransfereVinculos(const platform::table::Database& banco, const TChaveEstabelecimento& origem,
                                         const TDestinoTransferencia& destino,
                                         const std::vector<TVinculoMarcado>& marcados, long long* movidos) {
  // Zeroed at once, so an early return or an exception leaves 0 rather than an old value.
  if (movidos) *movidos = 0;
  // The transfer stays in the origin's year; a year in destino.chave is not used.
  const TChaveEstabelecimento alvo{origem.anoBase, destino.chave.inscricao, destino.chave.prefixo};
  const std::string semCeiVinculado = "00000000000000";
  Transaction transacao(banco, {"bd8emp", "bd8vinc"});
  // Returns before the first write, so an existing target is left untouched.
  if (conta(transacao, "select count(*) from bd8emp", alvo) > 0) return ResultadoTransferencia::DestinoExiste;

  // The links are found under the origin's key, so this has to come before the moves change that
  // key. The list's size also supplies the new row's first counter: 3 links give "000003".
  const std::vector<long long> linhas = linhasMarcadas(transacao, origem, marcados);
  // The new establishment: only what identifies it, the rest zeros of their
  // widths or empty, for the user to fill in its form.
  transacao.exec(
      "insert into bd8emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, InInscrEstabelecimento, "
      "InLumoNegEstabelecimento, CoCgcVinculado, NuEnderecoEstabelecimento, CoCepEstabelecimento, CoMunicipio, "
      "CoCnae2, CoNaturezaJuridica, NuProprietEstabelecimento, NuVinculosEstabelecimento, NuEstrangeirosEstabelec, "
      "NuVinculoPatMaior5, NuVinculoPatMenor5, PoAdmCozinha, PoServicoProprio, PoRefeicaoConvenio, "
      "PoRefeicaoTransportadora, PoCestaAlimento, PoAlimentacaoConvenio, InPorte, InOptanteSimples, "
      "InParticipaPAT, InAtividadeAnoBase, InOpcaoAberta) "
      "values (?, ?, ?, ?, '0', ?, '000000', '00000000', '0000000', '', '0000', '00', ?, '00000', '000000', "
      "'000000', '000', '000', '000', '000', '000', '000', ' ', ' ', ' ', '1', ?)",
      {alvo.anoBase, alvo.inscricao, alvo.prefixo, destino.tipoInscricao, semCeiVinculado,
       CompletaComZeros(std::to_string(linhas.size()), 6), MarcaTransferencia});
  {
    // The year is not updated because both establishments share it. The linked CEI becomes the
    // same fourteen zeros as in the new establishment's row, so a search that compares the two,
    // like PesquisaVinculos, still matches.
    auto move = transacao.prepare(
        "update bd8vinc set CoCgcCeiEstabelecimento = ?, NuPrefixoEstabelecimento = ?, InInscrEstabelecimento = ?, "
        "CoCgcVinculado = ? where rowid = ?");
    for (long long linha : linhas) {
      move.reset();
      move.bindCp1252(1, alvo.inscricao);
      move.bindCp1252(2, alvo.prefixo);
      move.bindCp1252(3, destino.tipoInscricao);
      move.bindCp1252(4, semCeiVinculado);
      move.bindInt(5, linha);
      move.step();
    }
  }
  // Both sides are recounted, since the origin loses the links that the target gains.
  RecontaVinculos(transacao, origem);
  RecontaVinculos(transacao, alvo);
  // Clears the "3" that the insert wrote into the new row.
  marca(transacao, alvo, "");
  transacao.commit();
  // Set after the commit, so the caller is not told of moves that were undone.
  if (movidos) *movidos = static_cast<long long>(linhas.size());
  return ResultadoTransferencia::Concluida;
}

ResultadoAlteracaoVinculo AlteraCodigoVinculo(const platform::table::Database& banco,
                                              const TChaveEstabelecimento& estabelecimento, const std::string& codigo) {
  std::vector<std::string> tabelas{"bd8emp", "bd8vinc"};
  // DescreveCodigos works through this transaction, so the code tables have to be named when it
  // opens.
  for (const std::string& t : TabelasCodigos("bd8vinc")) tabelas.push_back(t);
  Transaction transacao(banco, tabelas);
  // Without links the return comes before the first write, and no mark is set.
  if (conta(transacao, "select count(*) from bd8vinc", estabelecimento) == 0)
    return ResultadoAlteracaoVinculo::SemVinculos;
  marca(transacao, estabelecimento, MarcaAlteracaoVinculo);
  // CoVinculo is not among the eleven key fields, so giving all the links the same value cannot
  // make two keys collide.
  transacao.exec(std::string("update bd8vinc set CoVinculo = ?") + kOndeEstabelecimento,
                 {codigo, estabelecimento.anoBase, estabelecimento.inscricao, estabelecimento.prefixo});
  // The new code's description with it.
  DescreveCodigos(transacao, "bd8vinc", kCondicaoEstabelecimento, valores(estabelecimento));
  marca(transacao, estabelecimento, "");
  transacao.commit();
  return ResultadoAlteracaoVinculo::Concluida;
}

long long ContaVinculosEstabelecimento(const platform::table::Database& banco, const TChaveEstabelecimento& chave) {
  // Read mode and a single table are enough for a count.
  Transaction leitura(banco, {"bd8vinc"}, Transaction::Mode::Read);
  return conta(leitura, "select count(*) from bd8vinc", chave);
}

// Tests one full key, unlike the overload that takes the database alone and asks for an
// establishment of any year.
bool ExisteEstabelecimento(const platform::table::Database& banco, const TChaveEstabelecimento& chave) {
  Transaction leitura(banco, {"bd8emp"}, Transaction::Mode::Read);
  return conta(leitura, "select count(*) from bd8emp", chave) > 0;
}

namespace {

// A column name cannot be bound as a parameter, so campo is pasted into the SQL and has to be a
// fixed name from the code, as both callers pass. coalesce turns a null field into an empty text,
// which leaves nullopt to mean that the row does not exist.
std::optional<std::string> campoEstabelecimento(const platform::table::Database& banco,
                                                const TChaveEstabelecimento& chave, const char* campo) {
  Transaction leitura(banco, {"bd8emp"}, Transaction::Mode::Read);
  auto consulta =
      leitura.prepare(std::string("select coalesce(") + campo + ", '') from bd8emp" + kOndeEstabelecimento);
  consulta.bindCp1252(1, chave.anoBase);
  consulta.bindCp1252(2, chave.inscricao);
  consulta.bindCp1252(3, chave.prefixo);
  if (!consulta.step()) return std::nullopt;
  return consulta.columnCp1252(0);
}

} // namespace

std::optional<std::string> CeiVinculadoEstabelecimento(const platform::table::Database& banco,
                                                       const TChaveEstabelecimento& chave) {
  return campoEstabelecimento(banco, chave, "CoCgcVinculado");
}

std::optional<std::string> TipoInscricaoEstabelecimento(const platform::table::Database& banco,
                                                        const TChaveEstabelecimento& chave) {
  return campoEstabelecimento(banco, chave, "InInscrEstabelecimento");
}

// Searches across years and prefixes and takes the newest row that has a name: if 2022 has an
// empty name and 2021 a filled one, the answer is the 2021 name.
std::string NomeEstabelecimentoInscricao(const platform::table::Database& banco, const std::string& inscricao) {
  Transaction leitura(banco, {"bd8emp"}, Transaction::Mode::Read);
  return leitura.scalar("select NoRazaoEstabelecimento from bd8emp where CoCgcCeiEstabelecimento = ? and "
                        "coalesce(NoRazaoEstabelecimento, '') <> '' order by AnBase desc, "
                        "CoCgcCeiEstabelecimento desc, NuPrefixoEstabelecimento desc limit 1",
                        {inscricao});
}

} // namespace gdlumo
