/*
 * Fills and reads the state box and the drive box of wizards that write a delivery file.
 * CriaCaixaEstados builds a two-column box, CarregaEstadosUF loads it from the control database,
 * and AjustaEstadoUF then holds typed text to that list, so the list must be loaded first. The
 * drive functions all look letters up in the same shared drive table.
 */
#include "vesk2010/wizards/geracao/UnidadesGravacao.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Erro.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

namespace vesk {

namespace {
// The load only reads: it sees the latest committed rows, and nowait makes a lock conflict fail at
// once instead of freezing the page.
const std::vector<std::string> kLeitura = {"read_committed", "rec_version", "nowait"};
} // namespace

QComboBox* CriaCaixaEstados(QWidget* pai) {
  auto* caixa = new QComboBox(pai);
  caixa->setObjectName(QStringLiteral("DBLCUF"));
  caixa->setEditable(true);
  caixa->setInsertPolicy(QComboBox::NoInsert);
  caixa->setMinimumWidth(200);
  caixa->setModel(new QStandardItemModel(0, 2, caixa));
  // The view shows both columns, while the box itself keeps showing column 0, the letters.
  auto* lista = new QTableView(caixa);
  lista->horizontalHeader()->hide();
  lista->verticalHeader()->hide();
  lista->verticalHeader()->setDefaultSectionSize(lista->fontMetrics().height() + 4);
  lista->horizontalHeader()->setStretchLastSection(true);
  lista->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista->setShowGrid(false);
  lista->setWordWrap(false);
  caixa->setView(lista);
  return caixa;
}

std::vector<std::string> CarregaEstadosUF(QComboBox& caixa) {
  std::vector<std::string> estados;
  caixa.clear();
  // Letters and name side by side when the box lists them in a table.
  auto* modelo = qobject_cast<QStandardItemModel*>(caixa.model());
  if (platform::fb::Database* controle = TColecao::ObtemBancoControle()) {
    try {
      platform::fb::Transaction t(controle, kLeitura);
      platform::fb::Query qry(&t);
      qry.setSql("Select * from TABUF");
      qry.open();
      for (qry.first(); !qry.isEmpty() && !qry.eof(); qry.next()) {
        const std::string sigla = qry.field("SG_UF").asString();
        const QString nome = platform::cp1252ToQString(qry.field("NM_UF").asString());
        // Code and row are added in the same pass, so an index in the vector matches the row in
        // the box. If the query fails midway, the states read so far stay in both.
        estados.push_back(sigla);
        auto* item = new QStandardItem(platform::cp1252ToQString(sigla));
        item->setData(nome, Qt::ToolTipRole);
        if (modelo) modelo->appendRow({item, new QStandardItem(nome)});
      }
      qry.close();
      t.commit();
    } catch (const platform::fb::Error& e) {
      TErro::MostraMensagem(e.what(), TipoDialogo::Erro);
    }
  }
  if (auto* lista = qobject_cast<QTableView*>(caixa.view())) lista->resizeColumnToContents(0);
  caixa.setCurrentIndex(-1);
  caixa.setEditText({});
  return estados;
}

bool AjustaEstadoUF(QComboBox& caixa) {
  QString t = caixa.currentText();
  const QString maiusculo = t.toUpper();
  if (maiusculo != t) {
    // Signals are blocked because setEditText would otherwise report this correction as another
    // edit.
    const QSignalBlocker bloqueio(&caixa);
    caixa.setEditText(maiusculo);
    t = maiusculo;
  }
  if (t.trimmed().size() > 2) {
    const QSignalBlocker bloqueio(&caixa);
    t = t.trimmed().left(2);
    caixa.setEditText(t);
  }
  // A single letter gives false but stays in the field, so the user can go on typing the second
  // one.
  bool valido = t.trimmed().size() == 2;
  if (valido && caixa.findText(t.trimmed(), Qt::MatchExactly) < 0) {
    // Not a state of the list: the field is emptied.
    const QSignalBlocker bloqueio(&caixa);
    caixa.setCurrentIndex(-1);
    caixa.setEditText({});
    valido = false;
  }
  return valido;
}

void CarregaUnidades(QComboBox& caixa) {
  const QSignalBlocker bloqueio(&caixa);
  caixa.clear();
  auto& tabela = platform::DriveTable::instance();
  for (char letra = 'A'; letra <= 'Z'; ++letra) {
    if (tabela.typeOf(letra) == platform::DriveType::None) continue;
    // The item shows "c:" but carries the upper-case 'C' as its data, which is what LetraUnidade
    // reads back.
    caixa.addItem(QString(QChar::fromLatin1(letra).toLower()) + QStringLiteral(":"), QChar::fromLatin1(letra));
  }
  caixa.setCurrentIndex(-1);
}

char LetraUnidade(const QComboBox& caixa) {
  const QVariant v = caixa.currentData();
  // With no drive selected the current data is an invalid QVariant, hence the 0.
  return v.isValid() ? v.toChar().toLatin1() : 0;
}

bool EhUnidadeCd(char letra) { return platform::DriveTable::instance().typeOf(letra) == platform::DriveType::CdRom; }

std::string TextoRecusaCd() {
  return platform::utf8ToCp1252(
      "A declaração não pode ser gravada diretamente em CD, deverá ser gravada primeiramente no disco rígido.");
}

bool EhUnidadeDisquete(char letra) {
  return platform::DriveTable::instance().typeOf(letra) == platform::DriveType::Removable &&
         (letra == 'A' || letra == 'B');
}

} // namespace vesk
