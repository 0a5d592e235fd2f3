// "&Ok" of the employee form among 200,000 stored links: from the click to
// the saved link (the whole check with its look-ups by PIS, the link and
// the establishment's counts written in one transaction), against the
// look-up and count queries run alone on the same link, and against those
// and a committed write of the same two files (what any save pays to reach
// the disk). Two spreads of the links: 100 establishments of 2,000, and one
// establishment holding them all.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/ConsultasVinculo.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"
#include "platform/table/Transaction.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace gdlumo;
using benchcadastro::cnpj;
using benchcadastro::comZeros;
using platform::table::Database;
using platform::table::Table;

namespace {

// Both spreads divide this evenly: 200,000 over 100 establishments is 2,000 each, and over one it
// is the whole number.
constexpr int Total = 200000;
// An odd number of rounds, so the median is a measured value: index 15 of the 31 sorted times.
constexpr int Rodadas = 31;

double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

// Needs at least one value, since there is no check for an empty list. mede returns early when a
// round fails, so it gets here only with 31 entries in each list.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The body is zero-filled to ten digits and the check digit computed from it is appended, so the
// form's own check of the number can pass.
std::string pis(long long n) {
  std::string corpo = comZeros(n, 10);
  return corpo + CalculaDigitoPis(corpo);
}

// `estabelecimentos` establishments sharing the links; the form works on the
// first.
void preenche(const Database& banco, int estabelecimentos) {
  Table emp(banco, "Bd8emp");
  emp.open();
  // Numbers run upward from 11000000, so e = 0 is the establishment that mede puts in the form's
  // key.
  for (int e = 0; e < estabelecimentos; ++e) {
    emp.append();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", cnpj(11000000 + e));
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.setValue("NoRazaoEstabelecimento", "EMPRESA " + std::to_string(e));
    emp.setValue("InInscrEstabelecimento", "1");
    emp.setValue("CoCgcVinculado", "00000000000000");
    emp.setValue("InLumoNegEstabelecimento", "0");
    emp.post();
  }
  Table vinc(banco, "Bd8vinc");
  vinc.open();
  vinc.beginBatch(5000);
  // The remainder deals the links out in turn: with 100 establishments, links 0, 100, 200 and so
  // on go to the first; with one, they all do. The number bodies run from 1000000000 in steps of
  // 7919 up to 2583792081, so they do not repeat and stay below the 9100000000 range that mede
  // keeps for its new workers.
  for (int v = 0; v < Total; ++v) {
    vinc.append();
    vinc.setValue("AnBase", "2009");
    vinc.setValue("CoCgcCeiEstabelecimento", cnpj(11000000 + v % estabelecimentos));
    vinc.setValue("NuPrefixoEstabelecimento", "00");
    vinc.setValue("CoPisPasepEmpregado", pis(1000000000LL + v * 7919LL % 8000000000LL));
    vinc.setValue("NoEmpregado", std::string(1, char('A' + v % 26)) + "EMPREGADO " + std::to_string(v));
    vinc.setValue("DaAdmissaoEmpregado", "01022005");
    vinc.setValue("CoCgcVinculado", "00000000000000");
    vinc.setValue("InInscrEstabelecimento", "1");
    vinc.setValue("DaDesligamentoEmpregado", "0000");
    vinc.setValue("CoCbo", "411010");
    vinc.setValue("CoNacionalidade", v % 10 == 0 ? "20" : "10");
    vinc.setValue("VaJaneiroEmpregado", "000150000");
    vinc.post();
  }
  vinc.endBatch();
}

// Each call builds its own database in its own temporary folder, so the second spread starts
// without the links saved during the first. The folder is declared first and therefore removed
// last, after the form and the data modules are gone.
void mede(int estabelecimentos) {
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  preenche(banco, estabelecimentos);
  TdmGDLumo codigos(dados);
  TdmEntradaDados entrada(dados);
  platform::ScriptedDialogs dialogos;
  // Questions raised by the form's check are answered Yes, so a round runs through to the save
  // without a person.
  dialogos.setDefaultAnswer(platform::Result::Yes);

  const std::string inscricao = cnpj(11000000);
  TChaveVinculo chave;
  chave.anoBase = "2009";
  chave.inscricao = inscricao;
  chave.prefixo = "00";
  chave.razaoSocial = "EMPRESA 0";
  chave.tipoInscricao = "1";
  chave.ceiVinculado = "00000000000000";

  // One form serves all the rounds; Abre opens it again each time, so the cost of building it is
  // not in the measurements.
  TfmDadosEmpreg janela;
  bool semVinculos = false;
  std::vector<double> ok, consultas, escritas;
  for (int r = 0; r < Rodadas; ++r) {
    // A worker with a link in another establishment: the look-ups find it.
    const std::string novo = pis(9100000000LL + r);
    {
      // The link is stored under 11000001, not under the form's establishment, and with another
      // admission date, so the look-ups have something to find. The block ends the table's life
      // before the form is opened.
      Table vinc(banco, "Bd8vinc");
      vinc.open();
      vinc.append();
      for (const auto& [campo, valor] : std::vector<std::pair<const char*, std::string>>{
               {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", cnpj(11000001)}, {"NuPrefixoEstabelecimento", "00"},
               {"CoPisPasepEmpregado", novo}, {"NoEmpregado", "JOSE NOVO"}, {"DaAdmissaoEmpregado", "01022005"},
               {"InInscrEstabelecimento", "1"}, {"CoNacionalidade", "10"}, {"CoCbo", "411010"}})
        vinc.setValue(campo, valor);
      vinc.post();
    }
    // The key is shared state that tells the form which establishment it works on. It is set again
    // before each opening, so a round does not depend on what the previous one left there.
    ChaveVinculo() = chave;
    if (!janela.Abre(semVinculos)) return;
    // The boxes are looked up by object name, and findChild returns null for a name that does not
    // exist, so a box renamed in the form has to be renamed here too.
    janela.findChild<TCaixaMascara*>("dePisPasep")->DefineValor(QString::fromStdString(novo));
    janela.Caixa("deNomeEmpregado")->setText(QStringLiteral("JOSE NOVO"));
    janela.findChild<TCaixaMascara*>("deNacionalidade")->DefineValor(QStringLiteral("10"));
    janela.findChild<TCaixaMascara*>("deAdmissao")->DefineValor(QStringLiteral("01032009"));
    janela.findChild<TCaixaMascara*>("deCBO")->DefineValor(QStringLiteral("411010"));
    // Typed as a user would type it, with a point for thousands and a comma for decimals.
    janela.Caixa("edAbril")->setText(QStringLiteral("1.250,00"));
    ok.push_back(tempo([&] { janela.Ok(); }));
    // A form still showing after Ok() is taken as a refused save. The dialog texts give the
    // reason, and the run stops without medians, since a refused save would give a misleading
    // time.
    if (janela.isVisible()) {
      std::printf("the link was not saved: %s\n", dialogos.texts().join(" | ").toStdString().c_str());
      return;
    }
    // The same look-ups and counts, alone.
    consultas.push_back(tempo([&] {
      // These run after the save, so they also meet the link just written. The values passed to
      // ContaVinculosIguais repeat what was typed into the form; change them together.
      IdentidadesPis(entrada.quBuscaEmpreg, "2009", novo);
      ContaVinculosIguais(entrada.quBuscaEmpreg, {novo, inscricao, "1", "0000", "411010", "01032009"});
      // Both count queries take year, number and prefix in that order. They belong to the data
      // module and are used again in the next round, so they are closed before the parameters
      // change and once more after the run.
      for (platform::table::Query* q : {&entrada.quContaEmpreg, &entrada.quContaEstrang}) {
        q->close();
        q->setParam(0, "2009");
        q->setParam(1, inscricao);
        q->setParam(2, "00");
        q->open();
        q->close();
      }
    }));
    // A write of the same two files that must reach the disk, alone: the
    // part of the save no query can spare.
    escritas.push_back(tempo([&] {
      // Setting each column to itself asks for a write and leaves the data as it was, so later
      // rounds are not disturbed. The second update goes by worker and year, without naming the
      // establishment.
      platform::table::Transaction t(banco, {"bd8emp", "bd8vinc"});
      t.exec("update bd8emp set InOpcaoAberta = InOpcaoAberta where AnBase = ? and CoCgcCeiEstabelecimento = ?",
             {"2009", inscricao});
      t.exec("update bd8vinc set NoEmpregado = NoEmpregado where CoPisPasepEmpregado = ? and AnBase = ?",
             {novo, "2009"});
      // The commit is inside the timed span because reaching the disk is the cost this part is
      // meant to show.
      t.commit();
    }));
  }
  // The first ratio divides by the queries alone, the second by the queries and the write
  // together. With medians of 12, 2 and 6 ms they are 6.00 and 1.50.
  const double mOk = mediana(ok), mConsultas = mediana(consultas), mEscrita = mediana(escritas);
  std::printf("%d links, %d in the form's establishment: \"&Ok\" to the saved link %.1f ms (median of %d); "
              "look-ups and counts alone %.1f ms (ratio %.2f); with a committed write of both files alone "
              "(%.1f ms) %.1f ms (ratio %.2f)\n",
              Total, Total / estabelecimentos, mOk, Rodadas, mConsultas, mOk / mConsultas, mEscrita,
              mConsultas + mEscrita, mOk / (mConsultas + mEscrita));
  // The count is read back from the establishment's own record, as the save left it. The lambda
  // returns its value as a temporary that lives until printf has finished, so the c_str() pointer
  // stays valid.
  std::printf("  saved: %s links in the establishment\n",
              [&] {
                Table emp(banco, "Bd8emp");
                emp.open();
                emp.findKey({"2009", inscricao, "00"});
                return emp.value("NuVinculosEstabelecimento");
              }()
                  .c_str());
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Same number of links, two spreads: what differs between the two printed results is how many
  // links share the form's establishment.
  mede(100);
  mede(1);
  return 0;
}
