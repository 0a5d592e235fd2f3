// The establishment form on an establishment with 50,000 links: the time
// from showing the form to its loaded boxes (both counts run again), and the
// time of "&Ok" when it rewrites the linked CEI of every link and when it
// deletes every link of a declaration that became one without employees,
// each against the save's transaction alone.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/cadastro/GravacaoEstabelecimento.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace gdlumo;
using platform::table::Database;
using platform::table::Table;
using benchcadastro::cnpj;
using benchcadastro::comZeros;

namespace {

constexpr int Vinculos = 50000;

// Eleven digits of body and a check digit make the twelve of a CEI; the leading "00" brings it to
// the fourteen characters CoCgcVinculado holds, the same width as the all-zero value for none.
std::string cei(long long corpo) {
  std::string onze = comZeros(corpo, 11);
  return "00" + onze + CalculaDigitoCei(onze);
}

const std::string kCnpj = cnpj(11222333);

// An establishment that passes every check, and its links.
void preenche(const Database& banco) {
  // The fields are set by name before the single post, so the map's alphabetical order does not
  // matter. Values are stored as fixed-width text: number 123 is "000123" and the 50,000 links are
  // "050000". The form's save checks this record, so a field dropped here can stop Ok() from
  // saving.
  const std::map<std::string, std::string> campos{
      {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", kCnpj}, {"NuPrefixoEstabelecimento", "00"},
      {"NoRazaoEstabelecimento", "PADARIA BOA"}, {"InInscrEstabelecimento", "1"},
      {"CoCgcVinculado", "00000000000000"}, {"InLumoNegEstabelecimento", "0"},
      {"EdEstabelecimento", "RUA DAS FLORES"}, {"NuEnderecoEstabelecimento", "000123"},
      {"NoBairroEstabelecimento", "CENTRO"}, {"CoCepEstabelecimento", "01001000"}, {"CoMunicipio", "3550308"},
      {"NoMunicEstabelecimento", "SAO PAULO"}, {"SgUf", "SP"}, {"NuDDD", "11"}, {"NuTelefone", "32345678"},
      {"CoCnae2", "5611201"}, {"CoNaturezaJuridica", "2062"}, {"NuProprietEstabelecimento", "02"},
      {"MeDataBase", "05"}, {"InPorte", "1"}, {"InOptanteSimples", "1"}, {"InEncerramentoAtividade", "2"},
      {"InParticipaPAT", "2"}, {"InCentralizada", "2"}, {"CoCNPJSindical", cnpj(33444555)},
      {"VaGlobalSindical", "000012345"}, {"InSindicalizada", "2"}, {"InAtividadeAnoBase", "1"},
      {"NuVinculosEstabelecimento", comZeros(Vinculos, 6)}};
  Table emp(banco, "Bd8emp");
  emp.open();
  emp.append();
  for (const auto& [campo, valor] : campos) emp.setValue(campo, valor);
  emp.post();
  benchcadastro::GravaVinculos(banco, kCnpj, Vinculos, true);
}

double tempo(const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  Database banco("GDLUMO", dados);
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  TdmGDLumo codigos(dados);
  TdmEntradaDados entrada(dados);
  preenche(banco);
  platform::ScriptedDialogs dialogos;
  // Questions that come up during the saves are answered Yes, so the timed calls do not wait for a
  // person.
  dialogos.setDefaultAnswer(platform::Result::Yes);

  TfmDadosEstab janela;
  // The three key fields have to be set before show(), since the form loads the establishment they
  // name. Handling the pending events inside the timed span brings in the loading that showing the
  // form sets off. The second call, further down, is made only to load the form again, and its
  // time is dropped.
  auto abre = [&] {
    janela.AnoBaseEstab = "2009";
    janela.InscricaoEstab = kCnpj;
    janela.PrefixoEstab = "00";
    return tempo([&] {
      janela.show();
      QApplication::processEvents();
    });
  };
  double mostra = abre();
  // The number printed is the one the form worked out and put in its box, not the constant, so a
  // wrong count would show.
  std::printf("showing the form on %d links: %.0f ms (%s counted)\n", Vinculos, mostra,
              janela.findChild<QLineEdit*>("edTotalEmpreg")->text().toStdString().c_str());

  // A new linked CEI: every link rewritten.
  const std::string vinculado = cei(41000000001);
  // The box takes the twelve digits of the CEI, so the "00" in front is cut off. The full fourteen
  // characters are used again below as the links' previous value.
  janela.findChild<TCaixaMascara*>("meCeiVinc")->setText(QString::fromStdString(vinculado.substr(2)));
  double ok = tempo([&] { janela.Ok(); });
  std::printf("\"&Ok\" with a new linked CEI for %d links: %.0f ms\n", Vinculos, ok);
  {
    // This undoes the change the form has just saved: the links now hold the new CEI, which is
    // therefore the previous value, and they go back to zeros. The same 50,000 links are
    // rewritten, so the two times can be compared. It depends on the Ok() above having saved.
    GravacaoEstabelecimento g;
    g.campos = {{"CoCgcVinculado", "00000000000000"}};
    g.ceiVinculadoAnterior = vinculado;
    g.tipoInscricaoVinculos = "1";
    double so = tempo([&] { GravaEstabelecimento(banco, {"2009", kCnpj, "00"}, g); });
    std::printf("  the transaction alone (back to none): %.0f ms\n", so);
  }

  // Without employees: every link deleted.
  abre();
  // The change to a declaration without employees is made in two places, the form's choice and the
  // record in the data module, where preenche had stored "0". Both come before Ok().
  janela.findChild<TGrupoEscolha*>("dgTipoLumo")->Botao(1)->setChecked(true);
  entrada.ta8Empresa.setValue("InLumoNegEstabelecimento", "1");
  janela.findChild<TGrupoEscolha*>("dgEmAtividade")->setEnabled(true);
  double negativa = tempo([&] { janela.Ok(); });
  // Only this establishment's links were stored, so the count over the whole table is what the
  // save left undeleted.
  Table vinc(banco, "Bd8vinc");
  vinc.open();
  std::printf("\"&Ok\" without employees, deleting %d links: %.0f ms (links left: %lld)\n", Vinculos, negativa,
              vinc.recordCount());
  return 0;
}
