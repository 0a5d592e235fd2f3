// Containers of earlier program years, built here byte by byte: short
// records, optional header record, per-piece streams, keyed data.

#include "support/ConteinerTeste.h"
#include "vesknet10/Implode.h"

#include "Ambiente.h"

#include <array>

using namespace vesknettest;

namespace {

// Memory stands in for the files of the compressor: input is taken from the view in, starting at
// pos, and output is appended to out. The view owns nothing, so the string behind it must outlive
// the call.
struct Canal {
  std::string_view in;
  std::size_t pos = 0;
  std::string out;
};
// Gives at most the number of bytes asked for and moves pos past them, so ten bytes asked for in
// fours come as 4, 4, 2 and then 0. The zero is how the compressor learns that its input has
// ended.
unsigned leC(char* b, unsigned* n, void* p) {
  auto* c = static_cast<Canal*>(p);
  std::size_t k = std::min<std::size_t>(*n, c->in.size() - c->pos);
  std::copy_n(c->in.data() + c->pos, k, b);
  c->pos += k;
  return static_cast<unsigned>(k);
}
void gravaC(char* b, unsigned* n, void* p) { static_cast<Canal*>(p)->out.append(b, *n); }

// Runs the whole text through implode in one call. The address of c goes along as the opaque
// pointer that both callbacks cast back to Canal, so c has to live until implode returns.
std::string comprime(std::string_view s) {
  Canal c{s};
  auto* w = vesknet::newWorkArea();
  vesknet::implode(leC, gravaC, *w, &c, vesknet::kBinaryLiterals, 4096);
  vesknet::deleteWorkArea(w);
  return c.out;
}

// Appends the n lowest bytes of v, least significant first, whatever the byte order of the
// machine: 2000 (0x7D0) becomes D0 07 00 00, and with n = 2 the number 1 becomes 01 00.
void le32(std::string& s, std::uint32_t v, int n = 4) {
  for (int i = 0; i < n; ++i, v >>= 8) s += static_cast<char>(v & 0xFF);
}

// One legacy volume: [header record] + short volume header + pieces.
std::string volumeLegado(const std::vector<std::pair<std::string, std::string>>& arquivos,
                         std::array<std::uint8_t, 4> chave = {}, const std::string& registro = "",
                         std::uint16_t numero = 1, bool mais = false) {
  // The volume header carries the sum of the unpacked sizes and stands before the pieces, so the
  // sum is made in a pass of its own.
  std::uint32_t total = 0;
  for (const auto& a : arquivos) total += static_cast<std::uint32_t>(a.second.size());
  std::string v = registro;
  // The length is given outright because the literal ends in a NUL that belongs to the record: one
  // length byte (6), six letters and the NUL make 8.
  v += std::string("\x06WQHCMP\0", 8);
  le32(v, 0);
  le32(v, numero, 2);
  for (auto k : chave) v += static_cast<char>(k);
  v += static_cast<char>(mais ? 1 : 0);
  le32(v, total);
  le32(v, 2000);
  // The key position runs on from piece to piece and does not start again with each file. If the
  // first piece packs to 5 bytes, the second one begins with chave[1].
  unsigned posChave = 0;
  for (const auto& [nome, dados] : arquivos) {
    std::string z = comprime(dados);
    for (auto& ch : z) ch = static_cast<char>(ch ^ chave[posChave++ % 4]);
    std::string e;
    // The name field takes 33 bytes, a length byte and 32 places filled with NULs. A longer name
    // would be cut by the resize while its length byte still counted all of it.
    e += static_cast<char>(nome.size());
    e += nome;
    e.resize(33, '\0');
    e += '\0';
    e += '\0';
    le32(e, static_cast<std::uint32_t>(dados.size()));
    le32(e, 0);
    // Position of the next piece, counted from the start of the volume with the optional record
    // included. The 47 is the full piece header: 33 + 2 + three numbers of 4. Without a record the
    // volume header ends at 27, so a first piece packed to 20 bytes gives 27 + 47 + 20 = 94.
    le32(e, static_cast<std::uint32_t>(v.size() + 47 + z.size()));
    v += e + z;
  }
  return v;
}

} // namespace

class Legado : public ComUnidades {};

TEST_F(Legado, RestoresPlainAndKeyedContainers) {
  const std::vector<std::pair<std::string, std::string>> arquivos = {{"PASTA\\UM.TXT", std::string(3000, 'u') + "fim"},
                                                                     {"DOIS.DAT", "dois"}};
  // The last member goes to DescomprimirLegado as its third argument. The case with a real key
  // needs 1 there, since its pieces were XORed after packing.
  struct {
    const char* nome;
    std::array<std::uint8_t, 4> chave;
    int decodifica;
  } casos[] = {{"sem chave", {0, 0, 0, 0}, 0}, {"chave zero decodificada", {0, 0, 0, 0}, 1}, {"com chave", {7, 0x81, 0x33, 0xFE}, 1}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    escreve("L/VELHO.CMP", volumeLegado(arquivos, caso.chave));
    std::string arq = "C:\\L\\VELHO.CMP", dest = "C:\\RESTO";
    // Emptied in each round, so that the files read below come from this container and not from
    // the round before.
    fs::remove_all(c("RESTO"));
    EXPECT_EQ(LEGADO::DescomprimirLegado(arq.data(), dest.data(), caso.decodifica), 0);
    EXPECT_EQ(le("RESTO/UM.TXT"), arquivos[0].second);  // bare name
    EXPECT_EQ(le("RESTO/DOIS.DAT"), "dois");
  }
  EXPECT_TRUE(dialogs.shown().empty());
  char caminho[] = "C:\\L\\VELHO.CMP";
  // Read the answer by its value, not by the name: 1 here, where the volume says nothing follows,
  // and 0 in TwoVolumesAndTheHelpers, where it says that more volumes do.
  EXPECT_EQ(LEGADO::EhMultiVolume(caminho), 1);
}

TEST_F(Legado, KeepsFoldersOnlyInsideTheDestination) {
  LEGADO::PreservaDiretorio(1);
  escreve("L/P.CMP", volumeLegado({{"SUB\\A.TXT", "a"}}));
  std::string arq = "C:\\L\\P.CMP", dest = "C:\\R";
  EXPECT_EQ(LEGADO::DescomprimirLegado(arq.data(), dest.data(), 0), 0);
  EXPECT_EQ(le("R/SUB/A.TXT"), "a");
  // With folders kept, this name joined to C:\R would land in C:\FORA.TXT, one level above the
  // destination. The whole run is refused with 3 and one box.
  escreve("L/H.CMP", volumeLegado({{"..\\FORA.TXT", "x"}}));
  arq = "C:\\L\\H.CMP";
  EXPECT_EQ(LEGADO::DescomprimirLegado(arq.data(), dest.data(), 0), 3);
  EXPECT_FALSE(fs::exists(c("FORA.TXT")));
  EXPECT_EQ(dialogs.shown().size(), 1u);
  // The setting outlasts the call, and the other tests expect bare names. The checks above are
  // EXPECTs, which do not leave the test when they fail, so this line is still reached.
  LEGADO::PreservaDiretorio(0);
}

// A delivery file of an earlier year goes to the legacy reader, keyed.
TEST_F(Legado, OldDeliveryFileThroughDescomprimirVesk) {
  std::string registro = "VESK98";
  registro.resize(217, ' ');
  escreve("L/VESK98.DEC", volumeLegado({{"RECIBO.INI", "[Declaracao]\r\n"}, {"DECLAR.TXT", std::string(2000, 'd')}},
                                       {1, 2, 3, 4}, registro));
  // This export has no argument for the key, so it has to undo the XOR by itself. It also answers
  // 1 for success, where DescomprimirLegado answers 0.
  ASSERT_EQ(DescomprimirVesk("C:\\L\\VESK98.DEC", "C:\\SAIDA", registraProgresso), 1);
  EXPECT_EQ(le("SAIDA/DECLAR.TXT"), std::string(2000, 'd'));
  EXPECT_EQ(le("SAIDA/RECIBO.INI"), "[Declaracao]\r\n");
}

TEST_F(Legado, TwoVolumesAndTheHelpers) {
  // Volume 1 says more volumes follow; the second (copied into the same path
  // when asked) completes the run.
  escreve("L/M.CMP", volumeLegado({{"A.TXT", "aaa"}}, {}, "", 1, true));
  char caminho[] = "C:\\L\\M.CMP";
  EXPECT_EQ(LEGADO::EhMultiVolume(caminho), 0);
  std::string arq = caminho, dest = "C:\\R";
  // The scripted Cancel answers the request for volume 2, and the run ends with 105, a code apart
  // from the 3 of a refused container.
  dialogs.answer(platform::Result::Cancel);
  EXPECT_EQ(LEGADO::DescomprimirLegado(arq.data(), dest.data(), 0), 105);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Por favor, copie o volume número 2 para o caminho C:\\L.")});
  // A run that did not end well puts nothing in place, not even a file it
  // had whole.
  EXPECT_FALSE(fs::exists(c("R/A.TXT")));
  dialogs.clear();
  escreve("L/U.CMP", volumeLegado({{"A.TXT", "aaa"}}, {}, ""));
  std::string uma = "C:\\L\\U.CMP";
  EXPECT_EQ(LEGADO::DescomprimirLegado(uma.data(), dest.data(), 0), 0) << dialogs.texts().join("|").toStdString();
  EXPECT_EQ(le("R/A.TXT"), "aaa");

  escreve("L/CRC.TXT", "123456789");
  char crc[] = "C:\\L\\CRC.TXT";
  // 0xCBF43926 is the well-known check value of CRC-32 for the nine digits 123456789.
  EXPECT_EQ(LEGADO::CalculaCRC(crc), 0xCBF43926u);
  char falta[] = "C:\\L\\FALTA.TXT";
  dialogs.clear();
  // A file that cannot be opened gives 0 and a box. Zero can also be a real CRC, so the box is
  // what tells the two apart.
  EXPECT_EQ(LEGADO::CalculaCRC(falta), 0u);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Não foi possível abrir arquivo C:\\L\\FALTA.TXT para leitura.")});
}

// A full device (a file-size limit stands for it): the write fails at the
// latest when the output is put in place, the run fails (not done, not
// cancelled), and the file that was there under the output's name stays.
TEST_F(Legado, FullDeviceFailsTheRun) {
  std::string registro = "VESK98";
  registro.resize(217, ' ');
  escreve("L/VESK98.DEC", volumeLegado({{"RECIBO.INI", "[Declaracao]\r\n"}, {"DECLAR.TXT", std::string(2000, 'd')}},
                                       {1, 2, 3, 4}, registro));
  escreve("SAIDA/RECIBO.INI", "anterior");
  {
    // The limit object lives as long as this block, so the checks on the folder below are made
    // after it has gone.
    const LimiteArquivo cheio(10);
    EXPECT_EQ(DescomprimirVesk("C:\\L\\VESK98.DEC", "C:\\SAIDA", registraProgresso), 0);
  }
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Erro de  escrita em arquivo.")});
  EXPECT_EQ(le("SAIDA/RECIBO.INI"), "anterior");
  EXPECT_FALSE(fs::exists(c("SAIDA/DECLAR.TXT")));
}

// Names the system would take for another file, met in an older delivery
// file: refused in the clerk's words, and nothing of the file written.
TEST_F(Legado, NamesTheSystemWouldConfuseAreRefused) {
  std::string registro = "VESK98";
  registro.resize(217, ' ');
  escreve("SAIDA/Vesk.FDB", "catalogo");
  // Taken once, before the first case, and compared after each one. Since RECIBO.INI is a good
  // first piece in every container, an equal picture shows that it was not written ahead of the
  // refusal either.
  const auto antes = testsupport::RetratoPasta(c("SAIDA"));
  const std::vector<std::pair<std::string, std::string>> recibo = {{"RECIBO.INI", "[Declaracao]\r\n"}};
  struct {
    std::string nome;
    QString texto;
  } casos[] = {
      {"recibo.ini", QString::fromUtf8("O arquivo C:\\L\\V.DEC está danificado ou não foi gravado por este programa: "
                                       "contém dois arquivos de nome \"recibo.ini\".")},
      {"DECLAR.TXT ", QString::fromUtf8("O arquivo C:\\L\\V.DEC está danificado ou não foi gravado por este programa: "
                                        "contém um arquivo de nome inválido, \"DECLAR.TXT \".")},
      {"DECLAR.", QString::fromUtf8("O arquivo C:\\L\\V.DEC está danificado ou não foi gravado por este programa: "
                                    "contém um arquivo de nome inválido, \"DECLAR.\".")},
      {"VESK.FDB", QString::fromUtf8("O arquivo C:\\L\\V.DEC contém o arquivo VESK.FDB e a pasta C:\\SAIDA já tem o "
                                     "arquivo Vesk.FDB, cujo nome difere dele só em maiúsculas e minúsculas. Nada foi "
                                     "descompactado.")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto arquivos = recibo;
    arquivos.emplace_back(caso.nome, std::string(2000, 'o'));
    escreve("L/V.DEC", volumeLegado(arquivos, {}, registro));
    dialogs.clear();
    EXPECT_EQ(DescomprimirVesk("C:\\L\\V.DEC", "C:\\SAIDA", nullptr), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{caso.texto}) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(testsupport::RetratoPasta(c("SAIDA")), antes);
  }
}
