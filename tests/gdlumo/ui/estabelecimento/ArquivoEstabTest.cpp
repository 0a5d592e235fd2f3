// The establishment the form saves, against the declaration file: a union
// CNPJ left empty is stored empty and recorded as fourteen zeros, and the
// import of that file stores it empty again, so the row typed in the form and
// the row imported from its file are the same and record the same line. An
// older row holding the zeros opens, saves and records alike.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ImportacaoEstabelecimentos.h"
#include "platform/table/Transaction.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace estab_teste;
namespace fs = std::filesystem;

namespace {

const char* const kCnpjsVazios[] = {"CoCNPJCentralizada", "CoCNPJAssociativa", "CoCNPJAssistencial",
                                    "CoCNPJConfederativa"};
const std::string kZeros14(14, '0');

class ArquivoEstabTest : public ::testing::Test, public FormularioEstab {
protected:
  ArquivoEstabTest() {
    grava(banco(), "bd8resp",
          {{"InInscrResponsavel", "1"}, {"CoCgcCeiResponsavel", CnpjEstab()}, {"NoResponsavelArquivo", "PADARIA BOA"},
           {"NoResponsavelDeclaracao", "MARIA DA SILVA"}, {"CoCpfResponsavel", "52998224725"}});
  }

  fs::path transmite() const { return programa.pasta() / "Transmite"; }

  // The stored declaration recorded to the hard disk; its establishment record.
  std::string Registro1() {
    fs::remove_all(transmite());
    EXPECT_EQ(gdlumo::GravaArquivoDeclaracao(nullptr, 'C', programa.dados(), {}, false, false, "10032010", "101010"),
              gdlumo::GravacaoConcluida);
    const fs::path arquivo = transmite() / ("Lumo2009_" + CnpjEstab() + "0001G.dec");
    const std::string texto = testsupport::readFile(arquivo);
    EXPECT_EQ(texto.size() % 552, 0u) << arquivo;
    return texto.size() >= 2 * 552 ? texto.substr(552, 550) : std::string();
  }

  // The file recorded last, loaded and imported into emptied tables.
  void ImportaDoArquivo() {
    const fs::path arquivo = programa.pasta() / "copia.dec";
    fs::copy_file(transmite() / ("Lumo2009_" + CnpjEstab() + "0001G.dec"), arquivo);
    {
      platform::table::Transaction t(banco(), {"bd8emp", "bd8vinc"});
      t.exec("delete from bd8emp");
      t.exec("delete from bd8vinc");
      t.commit();
    }
    gdlumo::TAnaliseEstrutura analise;
    std::int32_t estabelecimentos = 0, vinculos = 0;
    ASSERT_EQ(analise.AnalisaArquivo(arquivo, 2009, {}, programa.dados(), false, estabelecimentos, vinculos, false,
                                     true),
              gdlumo::EstruturaValida)
        << falhas();
    gdlumo::TImportacaoEstabelecimentos importacao(banco(), 2009, 2009);
    ASSERT_TRUE(importacao.Importa({{CnpjEstab(), "00"}}));
  }

  // The checker's faults, code and column.
  std::string falhas() const {
    std::string r;
    platform::table::Table t(banco(), "Te8stru");
    t.open();
    for (t.first(); !t.eof(); t.next()) r += t.value("CoMsg") + "@" + t.value("PosicaoInicial") + " ";
    return r;
  }

  static void ZerosNoRegistro(const std::string& registro) {
    for (int coluna : {341, 387, 410, 435}) EXPECT_EQ(registro.substr(coluna - 1, 14), kZeros14) << coluna;
    EXPECT_EQ(registro.substr(364 - 1, 14), CnpjSindicato());
  }
};

TEST_F(ArquivoEstabTest, TypedAndImportedGiveTheSameRowAndTheSameLine) {
  Grava({{"CoCNPJCentralizada", ""}, {"CoCNPJSindical", ""}, {"VaGlobalSindical", "000000000"},
         {"CoCNPJAssociativa", ""}, {"CoCNPJAssistencial", ""}, {"CoCNPJConfederativa", ""}});
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000001), "ANA LIMA");
  Abre();
  Digita("deSindical", QString::fromStdString(CnpjSindicato()));
  Digita("deValorSindical", "123,45");
  Sai("dbrSindicato");
  dialogos.setDefaultAnswer(platform::Result::Ok);
  Ok();
  ASSERT_FALSE(janela->isVisible()) << (mensagens.numeros.empty() ? "" : mensagens.numeros.back());
  janela.reset();
  const Campos digitado = Linha();
  for (const char* campo : kCnpjsVazios) EXPECT_EQ(digitado.at(campo), "") << campo;
  EXPECT_EQ(digitado.at("CoCNPJSindical"), CnpjSindicato());

  const std::string linha = Registro1();
  ZerosNoRegistro(linha);

  ImportaDoArquivo();
  const Campos importado = Linha();
  ASSERT_FALSE(importado.empty());
  // The same row, but for what the file spells its own way and the loader
  // keeps as it stands: the closing date's zeros, the e-mail in capitals and
  // blank-padded as recorded, the company-use blanks; and the import's mark.
  for (const auto& [campo, valor] : digitado) {
    if (campo == "DaEncerramentoAtividade" || campo == "TxEmailEstabelecimento" || campo == "TxUsoEstabelecimento" ||
        campo == "InAvisoCnae")
      continue;
    EXPECT_EQ(importado.at(campo), valor) << campo;
  }
  EXPECT_EQ(Registro1(), linha);

  // The imported row opens with its union boxes empty.
  Abre();
  for (const char* nome : {"dbeCNPJCentralizada", "deAssociativa", "deAssistencial", "deConfederativa"})
    EXPECT_EQ(controle<gdlumo::TCaixaMascara>(nome)->Valor(), "") << nome;
}

TEST_F(ArquivoEstabTest, OlderRowWithZerosSavesEmptyAndRecordsTheSameLine) {
  Grava(); // the zeros of an older table
  const std::string antes = Registro1();
  ZerosNoRegistro(antes);
  Abre();
  for (const char* nome : {"dbeCNPJCentralizada", "deAssociativa", "deAssistencial", "deConfederativa"})
    EXPECT_EQ(controle<gdlumo::TCaixaMascara>(nome)->Valor(), "") << nome;
  dialogos.setDefaultAnswer(platform::Result::Ok);
  Ok();
  ASSERT_FALSE(janela->isVisible()) << (mensagens.numeros.empty() ? "" : mensagens.numeros.back());
  janela.reset();
  const Campos salvo = Linha();
  for (const char* campo : kCnpjsVazios) EXPECT_EQ(salvo.at(campo), "") << campo;
  EXPECT_EQ(Registro1(), antes);
}

// The file's free text is plain: an accented letter, a cedilla or an
// ordinal sign typed in a name or address box is refused with 0020, whose
// text says so, and nothing is stored; a letter pasted with a combining
// accent and a character the code page lacks are refused alike instead of
// turning into a question mark. Typed again without accents the texts are
// stored and recorded as typed, in capitals.
TEST_F(ArquivoEstabTest, AccentsAreRefusedAndTheTextTypedAgainIsRecorded) {
  struct Caso {
    const char* caixa;
    const char* sai;          // where the user goes next
    QString acentuado;
    const char* simples;
    int coluna;               // in the establishment record
  };
  const Caso casos[] = {
      {"deRazao", "deUsoEmpresa", QString::fromUtf8("Panificação São José"), "PANIFICACAO SAO JOSE", 24},
      {"deRazao", "deUsoEmpresa", QStringLiteral("JOSE\u0301 E FILHOS"), "JOSE E FILHOS", 24},
      {"deLogradouro", "deNumero", QString::fromUtf8("RUA JOÃO PESSOA"), "RUA JOAO PESSOA", 76},
      {"deComplemento", "deBairro", QString::fromUtf8("SALA Nº 2"), "SALA 2", 122},
      {"deBairro", "deCEP", QString::fromUtf8("CONCEIÇÃO"), "CONCEICAO", 143},
      {"deBairro", "deCEP", QStringLiteral("\u0141ODZ"), "LODZ", 143},
      {"deUsoEmpresa", "deRazao", QString::fromUtf8("AÇÃO"), "ACAO", 539},
  };
  Grava();
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000001), "ANA LIMA");
  const Campos antes = Linha();
  Abre();
  dialogos.setDefaultAnswer(platform::Result::Ok);
  std::map<int, std::string> gravados;
  for (const Caso& c : casos) {
    mensagens.numeros.clear();
    Digita(c.caixa, c.acentuado);
    Sai(c.sai);
    ASSERT_FALSE(mensagens.numeros.empty()) << c.simples;
    EXPECT_EQ(mensagens.numeros.back(), "0020") << c.simples;
    EXPECT_EQ(Foco(), c.caixa) << c.simples;
    EXPECT_TRUE(dialogos.texts().last().contains(QString::fromUtf8("acentuadas"))) << dialogos.texts().last().toStdString();
    Ok();
    EXPECT_TRUE(janela->isVisible()) << c.simples;
    EXPECT_EQ(Linha(), antes) << c.simples;
    Digita(c.caixa, QString::fromLatin1(c.simples).toLower());
    gravados[c.coluna] = c.simples;
  }
  mensagens.numeros.clear();
  Ok();
  ASSERT_FALSE(janela->isVisible()) << (mensagens.numeros.empty() ? "" : mensagens.numeros.back());
  janela.reset();
  const std::string registro = Registro1();
  for (const auto& [coluna, texto] : gravados)
    EXPECT_EQ(registro.substr(static_cast<size_t>(coluna - 1), texto.size()), texto);
  EXPECT_EQ(Linha().at("NoRazaoEstabelecimento"), "JOSE E FILHOS");
}

} // namespace
