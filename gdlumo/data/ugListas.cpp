/*
 * Fills a combo and two tick lists from queries and turns chosen or ticked items back into keys.
 * The fillers run one shared query, so each closes it before setting its SQL and again once the
 * list is full; two of them must not be interleaved. Establishment items carry their data only in
 * the text, whose columns LeItemEstabelecimento cuts apart again, so the two must change together.
 * Employee items also carry raw key fields, which ObtemVinculosMarcados reads back by position.
 */
#include "gdlumo/data/ugListas.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <stdexcept>

namespace gdlumo {

namespace {

// The data module must exist before a list is filled; without it this throws instead of
// dereferencing null. The reference is to the module's own query, so changes to it are seen by its
// other users.
Query& consulta() {
  TdmGDLumo* dm = dmGDLumo();
  if (!dm) throw std::logic_error("TdmGDLumo does not exist");
  return dm->quBd8Emp;
}

// Begins with "and", so it can only follow a where condition and has to come before an order by.
const char* const kFiltroComEmpregados = "and InLumoNegEstabelecimento = \"0\"";

// The registration takes columns 1 to 18 and the prefix starts at 21. A CNPJ such as
// 12.345.678/0001-95 uses all 18; a CEI uses 14 and is filled up. LeItemEstabelecimento relies on
// these columns.
std::string itemEstabelecimento(const Query& q) {
  return CompletaComBrancos(FormataCnpjCei(q.value("CoCgcCeiEstabelecimento"), q.value("InInscrEstabelecimento")),
                            18) +
         "  " + q.value("NuPrefixoEstabelecimento") + "  " + q.value("NoRazaoEstabelecimento");
}

QListWidgetItem* novoItem(QListWidget* lista, const std::string& texto) {
  // Passing lista to the constructor appends the item and makes the list its owner, so callers
  // must not delete it.
  auto* item = new QListWidgetItem(platform::cp1252ToQString(texto), lista);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}

bool marcado(const QListWidgetItem* item) { return item->checkState() == Qt::Checked; }

// The link's key travels in the item as CP1252 bytes, exactly as read.
constexpr int kPapelChave = Qt::UserRole + 1;
// The order must match campos in ObtemVinculosMarcados: a field moved here has to move there. Each
// name must also be in the select of PreencheListaEmpregados.
const char* const kCamposChave[] = {"CoPisPasepEmpregado",  "DaAdmissaoEmpregado", "NoEmpregado",
                                    "NuSequencialRegistro", "CoCgcVinculado",      "InInscrEstabelecimento",
                                    "DaDesligamentoEmpregado", "CoCbo"};
// Has to equal the number of names above, or stored keys fail the size test when read back and
// count as missing.
constexpr int kQuantosCamposChave = 8;

} // namespace

void PreencheComboEstabelecimentos(QComboBox* combo, std::string_view anoBase, char filtro) {
  Query& q = consulta();
  q.close();
  q.setSql({"Select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento,", "NoRazaoEstabelecimento, InInscrEstabelecimento",
            "from BD8Emp", "where anBase= :anBase"});
  if (filtro == 'N') q.addSql(kFiltroComEmpregados);
  q.setParam("anBase", anoBase);
  q.open();
  // Emptied only once the query is open, so an exception while opening leaves the former items in
  // place.
  combo->clear();
  for (q.first(); !q.eof(); q.next()) combo->addItem(platform::cp1252ToQString(itemEstabelecimento(q)));
  q.close();
}

void PreencheListaEstabelecimentos(QListWidget* lista, std::string_view anoBase, char filtro, char ordem) {
  lista->clear();
  Query& q = consulta();
  q.close();
  q.setSql({"Select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NoRazaoEstabelecimento, "
            "inInscrEstabelecimento",
            "from BD8Emp", "where anbase = :anobase"});
  if (filtro == 'N') q.addSql(kFiltroComEmpregados);
  // Appended last, since SQL wants the order by after the filter condition.
  q.addSql(ordem == '0' ? " order by CoCgcCeiEstabelecimento,NuPrefixoEstabelecimento"
                        : " order by NoRazaoEstabelecimento");
  q.setParam("anobase", anoBase);
  q.open();
  for (q.first(); !q.eof(); q.next()) novoItem(lista, itemEstabelecimento(q));
  q.close();
}

void PreencheListaEmpregados(QListWidget* lista, std::string_view anoBase, std::string_view inscricao,
                             std::string_view prefixo, char ordem) {
  lista->clear();
  Query& q = consulta();
  q.close();
  q.setSql({"Select CoPisPasepEmpregado, NoEmpregado, DaAdmissaoEmpregado, NuSequencialRegistro, CoCgcVinculado, "
            "InInscrEstabelecimento, DaDesligamentoEmpregado, CoCbo",
            "from BD8Vinc",
            "where AnBase = :anobase", "and CoCgcCeiEstabelecimento = :CoCgcCeiEstabelecimento",
            "and NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento",
            ordem == '0' ? "order by CoPisPasepEmpregado" : "order by NoEmpregado"});
  // These three values narrow the links to one establishment in one base year.
  q.setParam("anobase", anoBase);
  q.setParam("CoCgcCeiEstabelecimento", inscricao);
  q.setParam("NuPrefixoEstabelecimento", prefixo);
  q.open();
  for (q.first(); !q.eof(); q.next()) {
    std::string pis = FormataPis(q.value("CoPisPasepEmpregado"));
    std::string admissao = FormataData(q.value("DaAdmissaoEmpregado"));
    std::string nome = q.value("NoEmpregado");
    // The column sorted by comes first. Filling the name to 52 makes the PIS start at column 55
    // for names up to that length.
    QListWidgetItem* item = novoItem(lista, ordem == '0' ? pis + "  " + admissao + "  " + nome
                                                          : CompletaComBrancos(nome, 52) + "  " + pis + "  " + admissao);
    QList<QByteArray> chave;
    // Taken from the query and not from the formatted text, so the key keeps the table's form: a
    // date stays 01022003 here while the item shows 01/02/2003.
    for (const char* campo : kCamposChave) chave.append(QByteArray::fromStdString(q.value(campo)));
    item->setData(kPapelChave, QVariant::fromValue(chave));
  }
  q.close();
}

int ObtemEmpregadosMarcados(QListWidget* lista, std::vector<std::string>& marcados) {
  marcados.clear();
  for (int i = 0; i < lista->count(); ++i)
    if (marcado(lista->item(i))) marcados.push_back(platform::qstringToCp1252(lista->item(i)->text()));
  return static_cast<int>(marcados.size());
}

int ObtemVinculosMarcados(QListWidget* lista, std::vector<TVinculoMarcado>& marcados) {
  marcados.clear();
  for (int i = 0; i < lista->count(); ++i) {
    const QListWidgetItem* item = lista->item(i);
    if (!marcado(item)) continue;
    TVinculoMarcado m;
    m.texto = platform::qstringToCp1252(item->text());
    // An item without data under this role yields an empty list, fails the size test and is
    // returned with its text alone and temChave false.
    const auto chave = item->data(kPapelChave).value<QList<QByteArray>>();
    if (chave.size() == kQuantosCamposChave) {
      // Pointers to the members in the order of kCamposChave, so that chave[k] lands in the right
      // one: NoEmpregado, the third name, goes to nome.
      std::string* campos[] = {&m.pis,          &m.admissao,      &m.nome,         &m.sequencial,
                               &m.ceiVinculado, &m.tipoInscricao, &m.desligamento, &m.cbo};
      for (int k = 0; k < kQuantosCamposChave; ++k) *campos[k] = chave[k].toStdString();
      m.temChave = true;
    }
    marcados.push_back(std::move(m));
  }
  return static_cast<int>(marcados.size());
}

int ContaMarcados(QListWidget* lista) {
  int n = 0;
  for (int i = 0; i < lista->count(); ++i)
    if (marcado(lista->item(i))) ++n;
  return n;
}

std::uint16_t ObtemMaiorTamanhoItem(QListWidget* lista) {
  qsizetype maior = 0;
  for (int i = 0; i < lista->count(); ++i) maior = std::max(maior, lista->item(i)->text().size());
  // Capped before the narrowing cast, where 65536 would otherwise wrap to 0.
  return static_cast<std::uint16_t>(std::min<qsizetype>(maior, 0xFFFF));
}

std::string RetiraMascara(std::string_view texto) {
  std::string saida;
  // Blanks are kept, so a caller that wants bare digits trims as well.
  for (char c : texto)
    if (c != '.' && c != '/' && c != '-') saida += c;
  return saida;
}

TItemEstabelecimento LeItemEstabelecimento(std::string_view item, bool aceitaCpf) {
  TItemEstabelecimento e;
  e.inscricaoExibida = Apara(Copia(item, 1, 18));
  std::string n = Apara(RetiraMascara(e.inscricaoExibida));
  // The length tells the kinds apart: 12345.67890-12 leaves twelve digits and becomes
  // 00123456789012. Fourteen digits stay as they are, and so do eleven when aceitaCpf is false.
  if (n.size() == 12) n = "00" + n;
  else if (aceitaCpf && n.size() == 11) n = "000" + n;
  e.inscricao = n;
  // Columns 19 to 24 hold a two-character prefix with two blanks on each side, so trimming comes
  // before the cut.
  e.prefixo = Copia(Apara(Copia(item, 19, 6)), 1, 2);
  // Column 23 follows a two-character prefix directly; the trim removes the blanks before the
  // name. The count is larger than what remains, which means up to the end.
  e.nome = Apara(Copia(item, 23, static_cast<int>(item.size())));
  return e;
}

void MostraAvisoEstabelecimento(std::string_view anoBase, std::string_view inscricao, std::string_view prefixo) {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  // A cursor of its own, so that the forms' cursor on the establishments
  // keeps its index and position.
  Table t(dm->banco(), "Bd8emp.DB");
  t.open();
  // The key values go in the order base year, registration, prefix, and the registration must be
  // the 14-character form that LeItemEstabelecimento produces. An establishment that is not found
  // gives no notice and no error.
  if (!t.findKey({std::string(anoBase), std::string(inscricao), std::string(prefixo)})) return;
  std::string opcao = t.value("InOpcaoAberta");
  // Without a mark there is nothing to show, and the table is not written.
  if (opcao.empty()) return;
  // Indexed by the mark's digit. "2" has no message, so the numbers after it fall one behind: "3"
  // gives "0502" and "5" gives "0504".
  static const char* const kMensagens[] = {"0500", "0501", nullptr, "0502", "0503", "0504"};
  // Length and range are tested before the digit is used as an index.
  if (opcao.size() == 1 && opcao[0] >= '0' && opcao[0] <= '5' && kMensagens[opcao[0] - '0']) {
    EstabelecimentoMensagem estabelecimento;
    estabelecimento.inscricao = t.value("CoCgcCeiEstabelecimento");
    estabelecimento.nome = t.value("NoRazaoEstabelecimento");
    estabelecimento.tipoInscricao = t.value("InInscrEstabelecimento");
    estabelecimento.prefixo = t.value("NuPrefixoEstabelecimento");
    MostraMensagemEstabelecimento(kMensagens[opcao[0] - '0'], estabelecimento);
  }
  // Cleared after the box, so an exception while showing it leaves the mark for the next call.
  t.edit();
  t.setValue("InOpcaoAberta", "");
  t.post();
}

} // namespace gdlumo
