#pragma once
// A declaration on disk for the structure checker's tests: the stored tables
// and every shipped code table in one database folder, the code-table data
// module open over it, the writer's files in the "Transmite" folder, and the
// checker's runs with their fault rows.
#include "DeclaracaoTeste.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "platform/windows/Dialogs.h"

#include <memory>

namespace gdlumo::teste {

// ASCII upper-case texts, so that what the file carries reads back as stored.
inline Linha estabelecimentoAscii(const std::string& inscricao = kInscricao, const std::string& prefixo = "00") {
  Linha l = estabelecimentoPadrao(inscricao, prefixo);
  l["NoRazaoEstabelecimento"] = "PADARIA SAO JOAO LTDA";
  l["NoMunicEstabelecimento"] = "SAO PAULO";
  l["EdEstabelecimento"] = "RUA DAS FLORES";
  l["TxComplemEstabelecimento"] = "SALA 2";
  l["NoBairroEstabelecimento"] = "CENTRO";
  l["TxEmailEstabelecimento"] = "CONTATO@PADARIA.COM.BR";
  l["TxUsoEstabelecimento"] = "USO LIVRE";
  return l;
}

inline Linha vinculoAscii(const std::string& pis, const std::string& nome, const std::string& inscricao = kInscricao,
                          const std::string& prefixo = "00") {
  Linha l = vinculoPadrao(pis, nome, inscricao, prefixo);
  l["TxUsoEmpregado"] = "MATR 77";
  l["CoMunicipioTrabalho"] = "3550308";
  l["CoMotivoPrimAfas"] = "10";
  l["DaInicioprimeiroAfas"] = "0103";
  l["DaFinalPrimeiroAfas"] = "1503";
  l["QtDiasAfas"] = "015";
  l["VaGlobalFerias"] = "00012345";
  return l;
}

inline Linha responsavelAscii() {
  Linha l = responsavelPadrao();
  l["NoResponsavelArquivo"] = "CONTABIL EXATA";
  l["EdLogradouroRespArquivo"] = "AV PAULISTA";
  l["NoBairroRespArquivo"] = "BELA VISTA";
  l["NoMunicipioRespArquivo"] = "SAO PAULO";
  l["TxEMailRespArquivo"] = "FISCAL@EXATA.COM.BR";
  l["NoResponsavelDeclaracao"] = "MARIA DA SILVA";
  return l;
}

struct Execucao {
  std::uint8_t resultado = 0;
  std::int32_t estabelecimentos = -1, vinculos = -1;
  std::vector<int> progresso;
};

class AnaliseTeste {
public:
  AnaliseTeste() {
    auto script = platform::table::readTableScript(testsupport::sourceDir() / "gdlumo/tables/tabelas.def");
    platform::table::buildTables(decl.banco(), script, testsupport::sourceDir() / "gdlumo/tables/dados");
    dm = std::make_unique<TdmGDLumo>(decl.dados());
    for (const char* nome : {"Te8emp", "Te8vinc", "Te8resp"}) decl.banco().deleteTable(nome);
    dialogos.setDefaultAnswer(platform::Result::Yes);
  }

  // Writes the stored declaration; the files, by name.
  std::vector<fs::path> grava() {
    EXPECT_EQ(GravaArquivoDeclaracao(nullptr, 'C', decl.dados(), {}, false, false, "10032010", "101010"),
              GravacaoConcluida);
    return decl.arquivos();
  }

  Execucao analisa(const fs::path& arquivo, bool importacao = false) {
    Execucao e;
    e.resultado = analise.AnalisaArquivo(arquivo, 2009, [&](int p) { e.progresso.push_back(p); }, decl.dados(),
                                         false, e.estabelecimentos, e.vinculos, false, importacao);
    return e;
  }

  std::vector<Linha> linhas(const std::string& tabela) const {
    return decl.banco().tableExists(tabela) ? linhasDe(decl.banco(), tabela) : std::vector<Linha>{};
  }

  // The fault rows: Sequencia|InscricaoPrefixo|TipoCampo|PosicaoInicial|Conteudo, after the code.
  std::vector<std::string> falhas() const {
    std::vector<std::string> r;
    for (const auto& l : linhas("Te8stru"))
      r.push_back(l.at("CoMsg") + " " + l.at("Sequencia") + "|" + l.at("InscricaoPrefixo") + "|" +
                  l.at("TipoCampo") + "|" + l.at("PosicaoInicial") + "|" + l.at("Conteudo"));
    return r;
  }

  bool tabelasTrabalho() const {
    return decl.banco().tableExists("Te8emp") || decl.banco().tableExists("Te8vinc") ||
           decl.banco().tableExists("Te8resp");
  }

  DeclaracaoTeste decl;
  platform::ScriptedDialogs dialogos;
  std::unique_ptr<TdmGDLumo> dm;
  TAnaliseEstrutura analise;
};

} // namespace gdlumo::teste
