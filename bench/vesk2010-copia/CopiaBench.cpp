// Backup and restore of about 1 GB of databases (the control database and
// nine declarations of about 118 MB each, 100,000 beneficiaries and items
// with their monthly values) through the wizards, against the library's
// Comprimir and Descomprimir called directly on the same files in the same
// run. The restore through the wizard is also split into unpacking, the
// outside-database guard over every unpacked database, and the checks and
// moves. Each figure is the best of three runs, taken in turn; beside the
// wall-clock time, the processor time of the program and of the processes
// it started (the guard's), which a busy machine disturbs less.
//   build/release/bench/vesk2010-copia/vesk2010_copia_bench [declarations] [MB each]
// The first run builds one declaration database of the size asked for and
// keeps it in $TMPDIR/vesk2010-copia-bench for later runs.

#include "bench/comum/BenchVesk.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/wizards/AssistCopSeg.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"
#include "vesknet10/Vesknet10.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <sys/resource.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Relogio = std::chrono::steady_clock;

struct Tempo {
  double parede = 0, cpu = 0;
};

double Cpu() {
  double total = 0;
  for (int quem : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage uso{};
    getrusage(quem, &uso);
    for (const timeval& t : {uso.ru_utime, uso.ru_stime})
      total += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  }
  return total;
}

Tempo Mede(const std::function<void()>& trabalho) {
  const auto inicio = Relogio::now();
  const double cpu = Cpu();
  trabalho();
  return {std::chrono::duration<double>(Relogio::now() - inicio).count(), Cpu() - cpu};
}

void Executa(platform::fb::Database& banco, const std::string& sql) {
  platform::fb::Transaction t(&banco);
  platform::fb::Query q(&t);
  q.setSql(sql);
  q.execute();
  t.commit();
}

// One declaration database of about mb megabytes: individuals with twelve
// months of income, deductions and tax withheld under one code.
fs::path Grande(const fs::path& modelo, int mb) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path pasta = fs::path(tmp && *tmp ? tmp : "/tmp") / "vesk2010-copia-bench";
  const fs::path arquivo = pasta / ("declaracao-" + std::to_string(mb) + "MB.FDB");
  std::error_code ec;
  if (fs::exists(arquivo, ec) && fs::file_size(arquivo, ec) >= static_cast<std::uintmax_t>(mb) * 1024 * 1024)
    return arquivo;
  fs::create_directories(pasta);
  fs::copy_file(modelo, arquivo, fs::copy_options::overwrite_existing);
  std::cout << "building a declaration database of " << mb << " MB (once)..." << std::flush;
  platform::fb::Database banco(arquivo.string());
  banco.setParams({"user_name=sysdba", std::string("password=") + vesk::TColecao::SenhaBanco});
  banco.connect();
  std::string meses;
  for (const char* serie : {"REND", "DED", "IRRF"})
    for (int m = 1; m <= 12; ++m) meses += std::string(", ") + serie + (m < 10 ? "_0" : "_") + std::to_string(m);
  // 100,000 numbers a statement, from digits joined five times (the
  // statements take no local variables here: ":" marks a parameter).
  const std::string numeros =
      " WITH RECURSIVE D AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM D WHERE X < 9) "
      "SELECT {BASE} + A.X + 10 * B.X + 100 * C.X + 1000 * E.X + 10000 * F.X AS I FROM D A, D B, D C, D E, D F";
  std::string valores;
  for (int s = 0; s < 3; ++s)
    for (int m = 1; m <= 12; ++m) valores += ", I * " + std::to_string(s + 1) + ".37 + " + std::to_string(m * 11);
  for (long base = 0;; base += 100000) {
    std::string n = numeros;
    n.replace(n.find("{BASE}"), 6, std::to_string(base));
    Executa(banco, "INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) SELECT '1', "
                   "LPAD(I, 9, '0'), 'BENEFICIARIO NUMERO ' || I || ' DA SILVA', 'BENEFICIARIO NUMERO ' || I || "
                   "' DA SILVA' FROM (" + n + ")");
    Executa(banco, "INSERT INTO VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ" + meses +
                       ") SELECT I + 1, 1, '0561', '1', LPAD(I, 9, '0')" + valores + " FROM (" + n + ")");
    banco.disconnect(platform::fb::Database::EndAction::Commit);
    if (fs::file_size(arquivo) >= static_cast<std::uintmax_t>(mb) * 1024 * 1024) break;
    banco.connect();
  }
  std::cout << " done\n";
  return arquivo;
}

// The best of the runs, wall clock and processor time each.
Tempo Melhor(const std::vector<Tempo>& v) {
  Tempo m{1e30, 1e30};
  for (const Tempo& t : v) {
    m.parede = std::min(m.parede, t.parede);
    m.cpu = std::min(m.cpu, t.cpu);
  }
  return m;
}

std::string Compara(const char* nome, const std::vector<Tempo>& direto, const char* nomeAssistente,
                    const std::vector<Tempo>& assistente) {
  const Tempo d = Melhor(direto), a = Melhor(assistente);
  std::ostringstream s;
  s << std::fixed << std::setprecision(2) << nome << " " << d.parede << " s (cpu " << d.cpu << " s), "
    << nomeAssistente << " " << a.parede << " s (cpu " << a.cpu << " s): " << a.parede / d.parede << "x (cpu "
    << a.cpu / d.cpu << "x)";
  return s.str();
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int quantas = argc > 1 ? std::atoi(argv[1]) : 9;
  const int mb = argc > 2 ? std::atoi(argv[2]) : 90;
  platform::ScriptedDialogs dialogos;
  QTemporaryDir raiz;
  const fs::path c = raiz.path().toStdString();
  const fs::path programa = c / "prog";
  if (!benchvesk::PreparaPrograma(programa)) return 1;
  fs::create_directories(c / "d");
  platform::DriveTable::instance().set({{'C', platform::Drive{c, platform::DriveType::Fixed, 0}},
                                        {'D', platform::Drive{c / "d", platform::DriveType::Fixed, 0}}});
  const fs::path grande = Grande(benchvesk::PastaDados() / "VESK2010PD.FDB", mb);

  std::uintmax_t total = 0;
  {
    vesk::TColecaoVesk catalogo;
    for (int i = 0; i < quantas; ++i) {
      vesk::TErros erros;
      vesk::TVesk v;
      v.DefineErros(&erros);
      v.ObtemContribuinte().AtribuiNi(benchvesk::Cpf(1000 + i));
      v.ObtemContribuinte().Nome.CarregaNome("DECLARANTE DO BENCHMARK");
      v.AtribuiAnoCalendario("2009");
      catalogo.IncluiDeclaracao(v);
      fs::copy_file(grande, programa / "DADOS" / v.Arquivo, fs::copy_options::overwrite_existing);
      total += fs::file_size(programa / "DADOS" / v.Arquivo);
    }
  }
  vesk::TColecao::FechaConexoes();
  total += fs::file_size(programa / "DADOS" / "Vesk.FDB");
  std::cout << quantas << " declarations and the control database: " << std::fixed << std::setprecision(1)
            << static_cast<double>(total) / (1024.0 * 1024 * 1024) << " GB\n";

  std::vector<Tempo> comprimir, descomprimir, copia, restauracao, desempacota, verifica, move, conclui;
  for (int vez = 0; vez < 3; ++vez) {
    comprimir.push_back(Mede([&] {
      const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
      vesk::TColecao::FechaConexoes();
      for (const auto& a : lista.arquivos) {
        std::string caminho = a.biblioteca;
        AdicionaArquivo(caminho.data());
      }
      if (Comprimir("D:\\direto.cmp", nullptr) != 1) std::cerr << "Comprimir failed\n";
    }));
    descomprimir.push_back(Mede([&] {
      fs::remove_all(c / "d" / "saida");
      fs::create_directories(c / "d" / "saida");
      if (Descomprimir("D:\\direto.cmp", "D:\\saida", nullptr) != 1) std::cerr << "Descomprimir failed\n";
    }));
    fs::remove_all(c / "d" / "saida");

    copia.push_back(Mede([&] {
      vesk::TFormAssistCopSeg w(nullptr);
      w.show();
      w.BtnAvancar()->click();
      w.BtnAvancar()->click();
      w.EdArquivo()->setText(QStringLiteral("D:\\assistente.cmp"));
      w.BtnAvancar()->click();
      if (w.PaginaAtual != 5) std::cerr << "the backup wizard did not finish\n";
    }));
    restauracao.push_back(Mede([&] {
      vesk::TFormAssistRestCopSeg w(nullptr);
      w.show();
      w.BtnAvancar()->click();
      w.BtnAvancar()->click();
      w.EdArquivo()->setText(QStringLiteral("D:\\assistente.cmp"));
      w.BtnAvancar()->click();
      if (w.PaginaAtual == 6) w.BtnAvancar()->click();
      if (w.PaginaAtual != 4) std::cerr << "the restore wizard did not finish\n";
    }));
    vesk::TColecao::FechaConexoes();

    // The same restore, step by step.
    {
      vesk::TRestauracaoCopia r;
      r.PreparaPastaTrabalho();
      desempacota.push_back(Mede([&] { r.Descompacta("D:\\assistente.cmp", nullptr); }));
      // The guard alone over the same files, as the restore runs it below.
      verifica.push_back(Mede([&] {
        for (const auto& e : fs::directory_iterator(programa / "DADOS" / "TEMP"))
          if (e.path().extension() == ".FDB")
            platform::fb::verifyOutsideDatabase(e.path().string(), platform::fb::verificationTimeFor(e.path().string()));
      }));
      move.push_back(Mede([&] {
        int n = 0;
        if (!r.AbreControle(n) || !r.RestauraBancoCompleto({})) std::cerr << "restore failed: " << r.Falha() << "\n";
      }));
      conclui.push_back(Mede([&] { r.Conclui(); }));
    }
    vesk::TColecao::FechaConexoes();
  }
  for (const QString& t : dialogos.texts())
    if (!t.startsWith(QString::fromUtf8("Esta cópia"))) std::cout << "message: " << t.toStdString() << "\n";

  std::cout << "backup:  " << Compara("Comprimir", comprimir, "wizard", copia) << "\n";
  std::cout << "restore: " << Compara("Descomprimir", descomprimir, "wizard", restauracao) << "\n";
  std::cout << std::setprecision(2) << "restore step by step (wall clock): unpacking " << Melhor(desempacota).parede
            << " s, checks and moves " << Melhor(move).parede << " s (the guard over the " << quantas + 1
            << " databases alone: " << Melhor(verifica).parede << " s), the previous set and the work folder removed "
            << Melhor(conclui).parede << " s\n";
  std::cout << "restore without the guard: "
            << (Melhor(restauracao).parede - Melhor(verifica).parede) / Melhor(descomprimir).parede << "x\n";
  return 0;
}
