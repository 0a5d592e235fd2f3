// Opening again a declaration this run closed normally, against the engine's
// plain attach of the same file and a read of its header row. A company of
// 2009 with N beneficiaries (default 5,000), one item each, is made through
// an import's staged bulk mode and closed as the program closes it. Then, R
// times each (default 15): the declaration is opened as the program opens
// it (its catalogue row, its database with what the opening does there) and
// its header row read; and the file is attached by a connection of its own
// and its header row read. Each ends with the connection's normal end, which
// is not timed. Target: the program's opening, median, within 1.5x of the
// plain attach's. The opening of the declaration's database alone, through a
// collection that reads nothing there, is shown too: what the program adds
// to it is what its collections read there (the totals); what writes the
// declaration is prepared at the first write, not at the opening. The plain
// attaches are made on a copy of the file (an
// engine started on the program's own file makes it one to check again), in
// turn with the program's openings. The program's first opening, of the file
// touched from outside, is checked, and shown beside them. Run from the
// optimised build:
//   build/release/bench/vesk2010-reabre/vesk2010_reabre_bench [N] [R]

#include "bench/comum/ItensBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace fb = platform::fb;
using Relogio = std::chrono::steady_clock;

namespace {

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The declaration's header row, read on the connection given.
bool LeCabecalho(fb::Database& banco) {
  fb::Transaction t(&banco);
  fb::Query q(&t, fb::Query::Mode::Forward);
  q.setSql("SELECT * FROM VESKS");
  q.open();
  const bool tem = !q.eof();
  q.close();
  t.commit();
  return tem;
}

// The program's opening of the declaration and the read of its header row;
// seconds, or a negative number when it failed. The connection is then ended
// as the program ends it, untimed.
double AbrePeloPrograma(vesk::TColecaoVesk& catalogo, vesk::TVesk& vesk) {
  const auto inicio = Relogio::now();
  const bool aberta = catalogo.AbreDeclaracao(vesk) && !vesk::TColecao::BancoDeclaracaoInutilizavel() &&
                      LeCabecalho(*vesk::TColecao::ObtemBancoDeclaracao());
  const double s = Segundos(inicio);
  vesk.LiberaColecoes();
  vesk::TColecao::DesligaBancoDeclaracao();
  return aberta ? s : -1;
}

// A collection over the declaration's database and nothing else: its
// opening is the database's own (the check, the attach, the version check,
// the indexes), without what the declaration's collections read there.
class SoBanco : public vesk::TColecao {
public:
  explicit SoBanco(const std::string& arquivo) { AbreBancoDeclaracao(arquivo, false); }
  bool AbreCursor(Query&, int) override { return false; }
  void CarregaObjeto(vesk::TObjeto&, Query&) override {}
};

double AbrePeloBanco(const std::string& nome) {
  const auto inicio = Relogio::now();
  bool aberta = false;
  {
    SoBanco banco(nome);
    aberta = !vesk::TColecao::BancoDeclaracaoInutilizavel() && LeCabecalho(*vesk::TColecao::ObtemBancoDeclaracao());
  }
  const double s = Segundos(inicio);
  vesk::TColecao::DesligaBancoDeclaracao();
  return aberta ? s : -1;
}

// The engine's plain attach and the same read.
double AbrePeloMotor(const std::string& arquivo) {
  fb::Database banco(arquivo);
  banco.addParam(std::string("user_name=") + vesk::TColecao::UsuarioBanco);
  banco.addParam(std::string("password=") + vesk::TColecao::SenhaBanco);
  const auto inicio = Relogio::now();
  banco.connect();
  const bool tem = LeCabecalho(banco);
  const double s = Segundos(inicio);
  banco.disconnect(fb::Database::EndAction::Commit);
  return tem ? s : -1;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 5000;
  const int rodadas = argc > 2 ? std::atoi(argv[2]) : 15;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!benchvesk::PreparaPrograma(programa)) return 1;
  platform::ScriptedDialogs dialogos;  // the waits are counted, nothing is shown

  vesk::TColecaoVesk catalogo;
  vesk::TErros erros;
  vesk::TVesk vesk;
  benchvesk::CriaEmpresa(catalogo, vesk, erros, false);
  const auto inicioCarga = Relogio::now();
  const long gravados = benchvesk::ImportaItens(vesk, vesk, n, {"0561"});
  catalogo.Grava(vesk);
  std::cout << "setup: " << gravados << " beneficiaries stored in " << Segundos(inicioCarga) << " s\n";
  vesk.LiberaColecoes();
  vesk::TColecao::DesligaBancoDeclaracao();
  const std::string arquivo = (programa / "DADOS" / vesk.Arquivo).string();

  // The plain attaches go to a copy of the file made now, byte for byte the
  // same declaration: an engine of this process started on the program's
  // own file would make it one to check again. The two take turns, so that
  // both meet the same load of a shared machine.
  const std::string copia = (programa / "COPIA.FDB").string();
  fs::copy_file(arquivo, copia);
  // The program's first opening: of a file from outside this run (the
  // import's session on it ended normally, but the check is shown here as
  // the first opening of a run meets it).
  fs::last_write_time(arquivo, fs::last_write_time(arquivo) + std::chrono::seconds(1));
  const qsizetype esperasAntes = dialogos.waits().size();
  const double deFora = AbrePeloPrograma(catalogo, vesk);
  const qsizetype checagensDeFora = dialogos.waits().size() - esperasAntes;
  std::vector<double> programaS, bancoS, motorS;
  for (int r = 0; r < rodadas; ++r) {
    programaS.push_back(AbrePeloPrograma(catalogo, vesk));
    bancoS.push_back(AbrePeloBanco(vesk.Arquivo));
    motorS.push_back(AbrePeloMotor(copia));
  }
  const qsizetype checagens = dialogos.waits().size() - esperasAntes - checagensDeFora;
  if (deFora < 0 || std::any_of(motorS.begin(), motorS.end(), [](double s) { return s < 0; }) ||
      std::any_of(programaS.begin(), programaS.end(), [](double s) { return s < 0; }) ||
      std::any_of(bancoS.begin(), bancoS.end(), [](double s) { return s < 0; })) {
    std::cerr << "the declaration did not open\n";
    return 1;
  }

  const double p = Mediana(programaS), b = Mediana(bancoS), m = Mediana(motorS);
  std::cout << std::fixed << std::setprecision(2);
  std::cout << "reopen closed normally (program): median " << p * 1000 << " ms over " << rodadas << " runs, "
            << checagens << " checks\n";
  std::cout << "its database alone (collection):  median " << b * 1000 << " ms\n";
  std::cout << "plain attach + header row:        median " << m * 1000 << " ms\n";
  std::cout << "open from outside:                " << deFora * 1000 << " ms, " << checagensDeFora << " check\n";
  std::cout << "ratio reopen / plain attach: " << p / m << " (target <= 1.50) " << (p <= 1.5 * m ? "OK" : "OVER")
            << "\n";
  std::cout << "ratio its database alone / plain attach: " << b / m << "\n";
  vesk::TColecao::FechaConexoes();
  return 0;
}
