// A child that tests end in the middle of one of the program's writers (the
// file-operation preload kills it there): the writer named by the first
// argument runs on the program folder of the second, drive C: being the
// third, with every question of the clerk answered as the first of "OK",
// "Sim" ... and a file asked for answered with the fourth argument.
//   declaracao   records the stored declaration into "Transmite"
//   retificacao  records the retification file from the work tables
//   resumo       records, then saves the summary as the PDF named
//   copia        makes the backup archive named of the declaration tables
//   restauracao  restores the backup archive named over the data folder
//                (the archive engine alone)
//   restaura     the restore window with the backup archive named, over the
//                tables the data modules hold open
//   inicio       what the program's start does with a restore a run left;
//                the boxes it showed are written into the file named, each
//                followed by a line "--"; exits 1 when the start stopped
//   entrega      hands the first recorded file of "Transmite" over to the
//                transmission program (C:\Lumonet.ini)
//   pendentes    keeps a form that could not be stored at the end, for the
//                next start (GDLumoPendentes.ini)
//   oferece      the start offers the kept forms back, answered "Não"
//   estrutura    records the declaration, then checks its structure,
//                keeping the work copy in the data folder
// Exits 0 when the writer said it wrote, 1 when it said it did not; the
// boxes it showed go into the file ESCRITOR_CAIXAS names, when set.
#include "gdlumo/backup/TBackupFile.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "gdlumo/ui/backup/RetomaRestauracao.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "gdlumo/ui/backup/TfmRestore00.h"
#include "gdlumo/ui/relatorios/ResumoGravacao.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/table/Table.h"

#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int grava(const fs::path& dados, bool retificacao) {
  std::vector<gdlumo::ItemEstabelecimento> itens;
  if (!retificacao) {
    const platform::table::Database banco("GDLUMO", dados);
    platform::table::Table emp(banco, "Bd8emp");
    emp.open();
    for (emp.first(); !emp.eof(); emp.next())
      itens.push_back({emp.value("AnBase") + emp.value("CoCgcCeiEstabelecimento") + emp.value("NuPrefixoEstabelecimento")});
  }
  return gdlumo::GravaArquivoDeclaracao(retificacao ? nullptr : &itens, 'C', dados, {}, retificacao, retificacao,
                                        "12022010", "101500");
}

int executa(const std::string& escritor, const fs::path& programa, const fs::path& alvo,
            platform::ScriptedDialogs& dialogos) {
  const fs::path dados = programa / "dados";
  if (escritor == "declaracao" || escritor == "retificacao")
    return grava(dados, escritor == "retificacao") == gdlumo::GravacaoConcluida ? 0 : 1;
  if (escritor == "resumo") {
    if (grava(dados, false) != gdlumo::GravacaoConcluida) return 1;
    gdlumo::TdmRaveRelatorios relatorios(dados);
    dialogos.answerFile(QString::fromStdString(alvo.string()));
    gdlumo::SalvaResumoGravacao("2009");
    return dialogos.texts().contains(QString::fromUtf8("Documento salvo com sucesso.")) ? 0 : 1;
  }
  if (escritor == "copia") {
    gdlumo::TBackupFile copia;
    copia.setBackupTitle(gdlumo::TituloCopia());
    return copia.Backup(gdlumo::ListaCopia(), alvo.string()) ? 0 : 1;
  }
  if (escritor == "restauracao") {
    gdlumo::TBackupFile copia;
    copia.setRestoreMode(gdlumo::TRestoreMode::rmAll);
    return copia.Restore(alvo.string(), dados.string()) ? 0 : 1;
  }
  if (escritor == "restaura") {
    gdlumo::TdmEntradaDados entrada(dados);
    entrada.ta8Empresa.open();
    entrada.ta8Empreg.open();
    gdlumo::TfmRestore00 janela;
    janela.show();
    dialogos.answer(platform::Result::Yes);
    dialogos.answerFile(QString::fromStdString(alvo.string()));
    janela.bbAction()->click();
    return dialogos.texts().contains(QString::fromUtf8("Restauração da cópia bem sucedida.")) ? 0 : 1;
  }
  if (escritor == "entrega") {
    gdlumo::TfmTransmite janela;
    janela.show();
    janela.BitBtnCClick();
    auto* lista = janela.findChild<QTreeWidget*>();
    if (!lista || lista->topLevelItemCount() == 0) return 1;
    lista->setCurrentItem(lista->topLevelItem(0));
    janela.btnTransmiteClick();
    return 0;
  }
  if (escritor == "pendentes") {
    if (!gdlumo::GuardaPendentes({{"Responsavel", {}, {{"deEmail", "guardado@exata.com.br"}}}})) return 1;
    return gdlumo::LePendentes().empty() ? 1 : 0;
  }
  if (escritor == "oferece") {
    dialogos.answer(platform::Result::No);
    gdlumo::OferecePendentes(nullptr);
    return gdlumo::LePendentes().empty() ? 0 : 1;
  }
  if (escritor == "estrutura") {
    if (grava(dados, false) != gdlumo::GravacaoConcluida) return 1;
    fs::path gravado;
    for (const auto& e : fs::directory_iterator(programa / "Transmite"))
      if (e.path().filename().string().ends_with("G.dec")) gravado = e.path();
    if (gravado.empty()) return 1;
    gdlumo::TAnaliseEstrutura analise;
    std::int32_t estabelecimentos = 0, vinculos = 0;
    const std::uint8_t r =
        analise.AnalisaArquivo(gravado, 2009, {}, dados, true, estabelecimentos, vinculos, true, false);
    return (r & (gdlumo::EstruturaComFalha | gdlumo::AnaliseInterrompida)) == 0 ? 0 : 1;
  }
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  platform::Application aplicacao(argc, argv);
  if (argc < 5) return 2;
  const fs::path programa = argv[2];
  platform::setProgramFolder(programa);
  platform::DriveTable::instance().set({{'C', {argv[3], platform::DriveType::Fixed, 0}}});
  gdlumo::ParametrosPrograma().DigitoSistemaOperacional = "9";
  platform::ScriptedDialogs dialogos;
  // As the program: before any table is opened.
  if (std::string(argv[1]) == "inicio") {
    const bool abre = gdlumo::RetomaRestauracaoInterrompida(programa / "dados");
    std::string textos;
    for (const QString& t : dialogos.texts()) textos += t.toStdString() + "\n--\n";
    std::FILE* f = std::fopen(argv[4], "wb");
    if (!f) return 2;
    std::fwrite(textos.data(), 1, textos.size(), f);
    std::fclose(f);
    return abre ? 0 : 1;
  }
  gdlumo::TdmGDLumo codigos(programa / "dados");
  const int r = executa(argv[1], programa, argv[4], dialogos);
  for (const QString& t : dialogos.texts()) std::fprintf(stderr, "%s\n", t.toUtf8().constData());
  // The boxes, each followed by a line "--", into the file ESCRITOR_CAIXAS
  // names, when it names one.
  if (const char* caixas = std::getenv("ESCRITOR_CAIXAS"); caixas && *caixas) {
    std::string textos;
    for (const QString& t : dialogos.texts()) textos += t.toStdString() + "\n--\n";
    if (std::FILE* f = std::fopen(caixas, "wb")) {
      std::fwrite(textos.data(), 1, textos.size(), f);
      std::fclose(f);
    }
  }
  return r;
}
