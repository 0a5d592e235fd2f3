// The receipt and the listing without the window: the count and
// registration formats, the receipt's fields, its check through the
// library laid in the program folder (sound, changed, short, no library,
// a library without the export), and the listing of a folder that holds a
// whole, a transmitted, a partition, a tampered, a garbage and a misnamed
// file.
#include "TransmissaoTeste.h"

#include "ValorControle.h"
#include "gdlumo/ui/transmissao/ListagemTransmissao.h"
#include "gdlumo/ui/transmissao/ReciboTransmissao.h"

#include <cstdio>
#include <fstream>

using namespace gdlumo;
using namespace transmissao_teste;

namespace {

// Columns 1-90 of a receipt and its check value in columns 91-100.
std::string recibo(const std::string& inicio = "500012345") {
  // The parts have 9, 14, 10, 5, 6, 8, 4, 2 and 32 characters, which makes 90. The registration
  // thus fills columns 10-23, the date 45-52 and the hash 59-90. A beginning that is not nine
  // characters long moves all of them and fails the size check.
  std::string l = inicio + "12345678000195" + "0987654321" + "00012" + "012345" + "10032010" + "1432" + "  " +
                  "0123456789ABCDEF0123456789ABCDEF";
  EXPECT_EQ(l.size(), 90u);
  // The largest 32-bit value, 4294967295, has ten digits, so with zero padding the text is ten
  // characters for any value and the whole line has 100.
  char digitos[16];
  std::snprintf(digitos, sizeof digitos, "%010u",
                static_cast<unsigned>(lumonet_substituto::ValorControle(
                    reinterpret_cast<const unsigned char*>(l.data()), 90)));
  return l + digitos;
}

TEST(FormatosRecibo, CountsAndRegistrations) {
  // Leading zeros and blanks go, though one zero is kept for "000000", and a dot is set before the
  // last three digits. Seven digits, or text with a letter in it, come back unchanged.
  const std::pair<const char*, const char*> milhar[] = {
      {"000123", "123"},   {"012345", "12.345"}, {"001000", "1.000"}, {"123456", "123.456"},
      {"00012", "12"},     {"000000", "0"},      {"1234567", "1234567"}, {" 9999", "9.999"}, {"12a", "12a"}};
  for (const auto& [entrada, saida] : milhar) EXPECT_EQ(FormataMilhar(entrada), saida) << entrada;
  EXPECT_EQ(FormataInscricao("12345678000195"), "12.345.678/0001-95");
  // Not a valid CNPJ: the CEI mask.
  EXPECT_EQ(FormataInscricao("00111222333444"), "11122.23334-44");
  // The first digit, followed by "90", is put in front of the nine digits: 3 gives "390" and 9
  // gives "990". A number that begins with 1 gets no prefix.
  EXPECT_EQ(NumeroCrea("300000001"), "390300000001");
  EXPECT_EQ(NumeroCrea("900000001"), "990900000001");
  EXPECT_EQ(NumeroCrea("100000001"), "100000001");
}

TEST(FormatosRecibo, ProtocolFieldsOfAReceipt) {
  const TCamposRecibo c = CamposRecibo(recibo());
  EXPECT_EQ(c.numero, "590500012345");
  EXPECT_EQ(c.cnpj, "12.345.678/0001-95");
  EXPECT_EQ(c.crcArquivo, "0987654321");
  EXPECT_EQ(c.estabelecimentos, "12");
  EXPECT_EQ(c.vinculos, "12.345");
  // The date field already ends with the word and the blank that join it to the time, with \xE0 as
  // the single Cp1252 byte of the accented letter.
  EXPECT_EQ(c.data, "10/03/2010 \xE0s ");
  EXPECT_EQ(c.hora, "14:32");
  EXPECT_EQ(c.hash, "0123.4567.89AB.CDEF.0123.4567.89AB.CDEF");
  EXPECT_EQ(c.crcRecibo, recibo().substr(90));
}

TEST(ValorControleSubstitutos, IsTheCommonCrc32) {
  // These nine digits and 0xCBF43926 are the well-known check pair of CRC-32. They tie the check
  // values that recibo() writes to the standard algorithm and not merely to themselves.
  const std::string t = "123456789";
  EXPECT_EQ(lumonet_substituto::ValorControle(reinterpret_cast<const unsigned char*>(t.data()), t.size()),
            0xCBF43926u);
}

class ConferenciaRecibo_ : public TransmissaoTeste {};

// The steps build on one another in the same program folder: first no library, then a working one,
// then one without the function. Moving a step changes the answer that is expected.
TEST_F(ConferenciaRecibo_, TheLibraryOfTheProgramFolderDecides) {
  std::string bom = recibo();
  std::string mudado = bom;
  // Changes column 100 alone. The line keeps its length and its data, so the check value is the
  // one thing that can make it invalid.
  mudado[99] = mudado[99] == '0' ? '1' : '0';
  // No library: a short line is refused before the library is looked for.
  EXPECT_EQ(VerificaCRC(bom.substr(0, 95)), ConferenciaRecibo::Invalido);
  EXPECT_EQ(VerificaCRC(bom), ConferenciaRecibo::SemBiblioteca);

  instalaBiblioteca();
  EXPECT_EQ(VerificaCRC(bom), ConferenciaRecibo::Valido);
  // Another number with its own check value is valid too, so the answer does not depend on one
  // known receipt.
  EXPECT_EQ(VerificaCRC(recibo("300000777")), ConferenciaRecibo::Valido);
  EXPECT_EQ(VerificaCRC(mudado), ConferenciaRecibo::Invalido);
  EXPECT_EQ(VerificaCRC(bom.substr(0, 99)), ConferenciaRecibo::Invalido);
  // Columns past 100 do not take part.
  EXPECT_EQ(VerificaCRC(bom + "xyz"), ConferenciaRecibo::Valido);

  // A library of that name without the export.
  instalaBiblioteca(SEM_EXPORTACAO_ARQUIVO);
  // The same line was valid a moment ago. An answer or a library kept from the earlier calls would
  // fail here.
  EXPECT_EQ(VerificaCRC(bom), ConferenciaRecibo::SemFuncao);
}

class Listagem : public TransmissaoTeste {};

TEST_F(Listagem, WholeFilesOnlyWhenTheirHashVerifies) {
  poe(kNomeInteiro, arquivoInteiro());
  poe("Lumo2009_123456780001950002G.dec", arquivoInteiro());
  // A receipt with the declaration's base name is what marks it as transmitted, and its first nine
  // digits become the number listed: 300000777 is shown as 390300000777.
  poe("Lumo2009_123456780001950002G.rec", recibo("300000777") + "\r\n");
  // Small letters in the name and capitals in the extension are accepted as well. The name also
  // tests the order, since "l" sorts after "L" in byte order.
  poe("lumo2009_123456780001950003g.DEC", arquivoParticao());
  poe("Lumo2009_123456780001950004G.dec", arquivoAdulterado());
  poe("Lumo2009_123456780001950005G.dec", "lixo\r\n");
  poe("Lumo2009_teste.dec", arquivoInteiro());
  // Not looked at: another year, another kind, hidden, a folder.
  poe("Lumo2008_123456780001950001G.dec", "lixo");
  poe("Lumo2009_123456780001950001G.txt", "lixo");
  poe(".Lumo2009_oculto.dec", "lixo");
  // A folder whose name fits the pattern must not be taken for a declaration.
  fs::create_directories(transmite() / "Lumo2009_pasta.dec");

  std::vector<std::string> recusados;
  const TResultadoListagem r =
      ListaDeclaracoes(transmite(), 2009, [&](const std::string& nome) { recusados.push_back(nome); });
  EXPECT_TRUE(r.encontrouArquivo);
  // Refused files are reported in name order through the callback and are left out of the result.
  // Of the six names that fit, two are refused and four remain.
  EXPECT_EQ(recusados, (std::vector<std::string>{"Lumo2009_123456780001950004G.dec",
                                                 "Lumo2009_123456780001950005G.dec"}));
  ASSERT_EQ(r.arquivos.size(), 4u);
  const TArquivoListado& inteiro = r.arquivos[0];
  EXPECT_EQ(inteiro.nome, kNomeInteiro);
  EXPECT_EQ(inteiro.figura, FiguraGravada);
  EXPECT_FALSE(inteiro.particao);
  EXPECT_EQ(inteiro.crea, "");
  EXPECT_EQ(inteiro.inscricao, "12.345.678/0001-95");
  EXPECT_EQ(inteiro.prefixo, "00");
  // The part number follows the file name: the copy named ...0002G has the same content and is
  // listed as "02".
  EXPECT_EQ(inteiro.sequencial, "01");
  EXPECT_EQ(inteiro.estabelecimentos, "1");
  EXPECT_EQ(inteiro.vinculos, "2");
  EXPECT_FALSE(inteiro.retificadora);
  // Compares the 21 bytes of the name itself, one byte for each accented letter, and leaves out
  // what follows it in the field.
  EXPECT_EQ(inteiro.razaoSocial.substr(0, 21), "PADARIA S\xE3O JO\xE3O LTDA");

  EXPECT_EQ(r.arquivos[1].figura, FiguraTransmitida);
  EXPECT_EQ(r.arquivos[1].crea, "390300000777");
  EXPECT_EQ(r.arquivos[1].sequencial, "02");

  EXPECT_EQ(r.arquivos[2].nome, "Lumo2009_teste.dec");
  EXPECT_EQ(r.arquivos[2].figura, FiguraGravada);

  EXPECT_EQ(r.arquivos[3].nome, "lumo2009_123456780001950003g.DEC");
  EXPECT_EQ(r.arquivos[3].figura, FiguraNaoAnalisada);
  EXPECT_TRUE(r.arquivos[3].particao);
}

TEST_F(Listagem, ShortRecordsAndUnreadableFilesAreStructureErrors) {
  std::string semTrailer = arquivoParticao();
  // A record takes 552 bytes, so this keeps the first two and drops the trailer.
  semTrailer.resize(552 * 2);  // header and one establishment: no counts
  std::string cabecalhoCurto = arquivoParticao().substr(0, 300) + "\r\n";
  std::string umaLinha = arquivoParticao().substr(0, 552);
  // A five-byte record is pushed in between two whole ones, so the length of records after the
  // header is tested too.
  poe("Lumo2009_a.dec", semTrailer.substr(0, 552) + "123\r\n" + semTrailer.substr(552));
  poe("Lumo2009_b.dec", cabecalhoCurto);
  poe("Lumo2009_c.dec", umaLinha);
  poe("Lumo2009_d.dec", "");
  const fs::path fechado = poe("Lumo2009_e.dec", arquivoParticao());
  fs::permissions(fechado, fs::perms::none);
  // Whether the file can be read depends on the user who runs the test. An ordinary user gets five
  // refusals and an empty list, while root gets four refusals and this file listed.
  const bool legivel = static_cast<bool>(std::ifstream(fechado));  // root reads it anyway

  std::vector<std::string> recusados;
  const TResultadoListagem r =
      ListaDeclaracoes(transmite(), 2009, [&](const std::string& nome) { recusados.push_back(nome); });
  fs::permissions(fechado, fs::perms::owner_all);
  std::vector<std::string> esperados{"Lumo2009_a.dec", "Lumo2009_b.dec", "Lumo2009_c.dec", "Lumo2009_d.dec"};
  if (!legivel) esperados.push_back("Lumo2009_e.dec");
  EXPECT_EQ(recusados, esperados);
  EXPECT_EQ(r.arquivos.size(), legivel ? 1u : 0u);
}

TEST_F(Listagem, AnEmptyFolderFindsNothing) {
  // An empty callback is enough here because there is no file to refuse.
  const TResultadoListagem r = ListaDeclaracoes(transmite(), 2009, {});
  EXPECT_FALSE(r.encontrouArquivo);
  EXPECT_TRUE(r.arquivos.empty());
}

} // namespace
