/*
 * Describes the layouts of five work tables as field lists and creates a table from such a list in
 * a given database. Each layout function builds its list on the first call and returns a reference
 * to that same constant object from then on. The caller picks the layout and passes it with a
 * table name to the creating function, which does not check that the two belong together.
 */
#include "gdlumo/data/EstruturasTrabalho.h"

namespace gdlumo {

using namespace platform::table;

namespace {

// The number is the field's width in characters. Dates, counts and codes are also declared as text
// in these layouts, so a width of 6 holds a count up to 999999.
FieldDef texto(const char* nome, int tamanho) { return FieldDef{nome, FieldType::Text, tamanho}; }
FieldDef logico(const char* nome) { return FieldDef{nome, FieldType::Boolean, 0}; }

} // namespace

// The static object lives until the program ends, so callers may keep the reference. Conteudo is
// 52 wide, the same as razaosocial and noempregado, so a value of either fits in it whole.
const TableStructure& EstruturaTe8ErrWa() {
  static const TableStructure estrutura{{texto("errwar", 3), texto("inscricao", 14), texto("tipoinscricao", 1),
                                         texto("prefixo", 2), texto("tiporegistro", 1), texto("retorno", 4),
                                         texto("razaosocial", 52), texto("copispasep", 11),
                                         texto("noempregado", 52), texto("DaAdmissao", 8), texto("usoempresa", 12),
                                         texto("lbl", 4), texto("Conteudo", 52), texto("Sequencial", 6),
                                         texto("CoCgcVinculado", 14)},
                                        {}};
  return estrutura;
}

// Holds the establishment and the responsible person side by side in one record. Their address,
// telephone and e-mail fields have matching widths, such as 40 for the street and 8 for the postal
// code, but the names differ: 52 for the establishment against 40 for the responsible person.
// Widen a field in one block and its counterpart may need the same.
const TableStructure& EstruturaTe8ProID() {
  static const TableStructure estrutura{
      {texto("NuDisquete", 2),
       texto("AnBase", 4),
       texto("CoCgcCeiEstabelecimento", 14),
       texto("NuPrefixoEstabelecimento", 2),
       texto("InInscrEstabelecimento", 1),
       texto("NoRazaoEstabelecimento", 52),
       texto("EdEstabelecimento", 40),
       texto("NuEnderecoEstabelecimento", 6),
       texto("TxComplemEstabelecimento", 21),
       texto("NoBairroEstabelecimento", 19),
       texto("CoCepEstabelecimento", 8),
       texto("CoMunicipio", 7),
       texto("NoMunicEstabelecimento", 30),
       texto("SgUf", 2),
       texto("NuDDD", 2),
       texto("NuTelefone", 8),
       texto("TxEMailEstabelecimento", 45),
       texto("CoCgcCeiResponsavel", 14),
       texto("InInscrResponsavel", 1),
       texto("NoResponsavelArquivo", 40),
       texto("EdLogradouroRespArquivo", 40),
       texto("NuLogradouroRespArquivo", 6),
       texto("TxComplementoRespArquivo", 21),
       texto("NoBairroRespArquivo", 19),
       texto("CoCepRespArquivo", 8),
       texto("CoMunicipioRespArquivo", 7),
       texto("NoMunicipioRespArquivo", 30),
       texto("SgUfRespArquivo", 2),
       texto("NuFoneDDD", 2),
       texto("NuFoneAssinante", 8),
       texto("TxEMailRespArquivo", 45),
       logico("InReciboParaRespArquivo"),
       logico("InRetificacao"),
       texto("DaGeracao", 8),
       texto("HoSenha", 6),
       texto("NuEstabelecimentos", 6),
       texto("NuVinculos", 6),
       texto("InEncerramentoAtividade", 1),
       texto("DaEncerramentoAtividade", 8)},
      {}};
  return estrutura;
}

// The fields it shares with EstruturaTe8ProID have the same names and widths, so their values pass
// between the two without being cut.
const TableStructure& EstruturaTe8ProES() {
  static const TableStructure estrutura{{texto("NuDisquete", 2), texto("CoCgcCeiEstabelecimento", 14),
                                         texto("NuPrefixoEstabelecimento", 2), texto("CoCgcVinculado", 14),
                                         texto("InInscrEstabelecimento", 1), texto("NoRazaoEstabelecimento", 52),
                                         texto("NuVinculosEstabelecimento", 6),
                                         texto("DaEncerramentoAtividade", 8)},
                                        {}};
  return estrutura;
}

// InscricaoPrefixo is 16 wide, room for a 14-character registration followed by a 2-character
// prefix, which the other layouts keep in separate fields. Conteudo takes 20 characters here,
// against 52 in EstruturaTe8ErrWa.
const TableStructure& EstruturaTe8Stru() {
  static const TableStructure estrutura{{texto("AnBase", 4), texto("CoMsg", 4), texto("Sequencia", 6),
                                         texto("InscricaoPrefixo", 16), texto("TipoCampo", 1),
                                         texto("PosicaoInicial", 3), texto("Conteudo", 20)},
                                        {}};
  return estrutura;
}

// The link count and the three totals are each 6 wide, like the counts of the other layouts.
const TableStructure& EstruturaTE8Imp() {
  static const TableStructure estrutura{
      {texto("AnBase", 4), texto("CoCgcCeiEstabelecimento", 14), texto("NuPrefixoEstabelecimento", 2),
       texto("CoCgcVinculado", 14), texto("InInscrEstabelecimento", 1), texto("NuVinculosEstabelecimento", 6),
       texto("NuTotalDesligados", 6), texto("NuTotalDuplicados", 6), texto("NuTotalImportados", 6),
       texto("CoImp", 4), texto("Seq", 3)},
      {}};
  return estrutura;
}

// Nothing is caught here, so an exception from createTable reaches the caller.
void CriaTabelaTrabalho(const Database& banco, std::string_view nome, const TableStructure& estrutura) {
  banco.createTable(nome, estrutura);
}

} // namespace gdlumo
