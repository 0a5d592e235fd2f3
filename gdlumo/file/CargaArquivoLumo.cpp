/*
 * Turns the raw records of a declaration file into rows of three work tables, adding the readable
 * text behind each coded value. CriaTabelas must run first, because the loaders use the tables and
 * row writers it creates without checking them. The header row has to exist before the trailer is
 * loaded, and an establishment's counts are written after its links, into the row on which the
 * cursor still stands. A link row takes its establishment's identity from the context passed in,
 * not from the establishment table. Fecha ends the run, after which nothing can be loaded until
 * the tables are created again.
 */
#include "gdlumo/file/CargaArquivoLumo.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/table/Table.h"

namespace gdlumo {

using platform::table::IndexDef;
using platform::table::OpenMode;
using platform::table::Table;

namespace {

constexpr size_t kLimiteCache = 4096; // codes kept per code table and run

// Changes ASCII letters only, whatever the locale: CP1252 bytes above 127 pass through untouched,
// so an accented lower-case letter stays lower case.
std::string maiusculas(std::string t) {
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

// True for exactly "1", "x" or "X". An empty value, or one with a blank around the mark, counts as
// not marked.
bool marcado(const std::string& t) {
  const std::string u = maiusculas(t);
  return u == "1" || u == "X";
}

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

// A link item outside identity and contract, with the value an import of
// another year gives it (nullopt: left empty).
struct ItemRestante {
  // Number under which the layout's type 2 field table knows the value; it is used only when the
  // value is read from the record.
  int item;
  const char* campo;
  std::optional<std::string> importacao;
};

// The list is built on the first call and shared by every later one. Item numbers must match the
// type 2 layout, and the names must match fields of Te8vinc, since Linha skips an unknown name
// without an error.
const std::vector<ItemRestante>& itensRestantes() {
  static const std::vector<ItemRestante> itens = [] {
    std::vector<ItemRestante> r{{16, "VaSalContratualEmpregado", zeros(9)}};
    const char* meses[] = {"VaJaneiroEmpregado", "VaFevereiroEmpregado", "VaMarcoEmpregado",  "VaAbrilEmpregado",
                           "VaMaioEmpregado",    "VaJunhoEmpregado",     "VaJulhoEmpregado",  "VaAgostoEmpregado",
                           "VaSetembroEmpregado", "VaOutubroEmpregado",  "VaNovembroEmpregado", "VaDezembroEmpregado"};
    // Twelve consecutive items: i = 0 gives item 23 for January and i = 11 gives item 34 for
    // December. The order of the names is therefore part of the mapping.
    for (int i = 0; i < 12; ++i) r.push_back({23 + i, meses[i], zeros(9)});
    r.push_back({35, "Va13AdiantamentoEmpregado", zeros(9)});
    r.push_back({36, "Me13AdiantamentoEmpregado", "00"});
    r.push_back({37, "Va13ParcelaFinalEmpregado", zeros(9)});
    r.push_back({38, "Me13ParcelaFinalEmpregado", "00"});
    r.push_back({40, "InDeficienteFisico", ""});
    r.push_back({42, "VaAvisoPrevioEmpregado", zeros(9)});
    const char* afastamentos[] = {"CoMotivoPrimAfas",     "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas",
                                  "CoMotivoSeguAfas",     "DaInicioSegundoAfas",  "DaFinalSegundoAfas",
                                  "CoMotivoTercAfas",     "DaInicioTerceiroAfas", "DaFinalTerceiroAfas",
                                  "QtDiasAfas"};
    for (int i = 0; i < 10; ++i) r.push_back({45 + i, afastamentos[i], std::nullopt});
    r.push_back({55, "VaGlobalFerias", zeros(8)});
    r.push_back({56, "VaGlobalBcoHoras", zeros(8)});
    r.push_back({57, "QtCompBcoHoras", std::nullopt});
    r.push_back({58, "VaGlobalDissidio", zeros(8)});
    r.push_back({59, "QtCompDissidio", std::nullopt});
    r.push_back({60, "VaGlobalGratificacoes", zeros(8)});
    r.push_back({61, "QtCompGratificacoes", std::nullopt});
    r.push_back({62, "VaGlobalMultas", zeros(8)});
    const char* sindicais[] = {"CoCNPJPrimAssociativa", "VaGlobalPrimAssociativa", "CoCNPJSegAssociativa",
                               "VaGlobalSegAssociativa", "CoCNPJSindical",         "VaGlobalSindical",
                               "CoCNPJAssistencial",    "VaGlobalAssistencial",    "CoCNPJConfederativa",
                               "VaGlobalConfederativa"};
    // Registration numbers and amounts alternate. An even i is a number left empty on import (i =
    // 0, item 63); an odd i is an amount set to eight zeros (i = 1, item 64). The last is item 72;
    // item 73, the municipality of work, is handled apart in CarregaVinculo.
    for (int i = 0; i < 10; ++i)
      r.push_back({63 + i, sindicais[i], i % 2 ? std::optional<std::string>(zeros(8)) : std::nullopt});
    const char* horas[] = {"HoTrabalhadasJaneiro", "HoTrabalhadasFevereiro", "HoTrabalhadasMarco",
                           "HoTrabalhadasAbril",   "HoTrabalhadasMaio",      "HoTrabalhadasJunho",
                           "HoTrabalhadasJulho",   "HoTrabalhadasAgosto",    "HoTrabalhadasSetembro",
                           "HoTrabalhadasOutubro", "HoTrabalhadasNovembro",  "HoTrabalhadasDezembro"};
    for (int i = 0; i < 12; ++i) r.push_back({74 + i, horas[i], std::nullopt});
    r.push_back({86, "InSindicalizadoVinculo", "2"});
    r.push_back({87, "CoDeficienteFisico", ""});
    return r;
  }();
  return itens;
}

} // namespace

// The row being written to one work table; field positions found once.
class CargaArquivoLumo::Linha {
public:
  explicit Linha(Table& tabela) : tabela_(tabela) {}
  // A negative position is remembered too, so a field the table lacks is searched for only once.
  int indice(std::string_view campo) {
    auto it = indices_.find(campo);
    if (it == indices_.end()) it = indices_.emplace(std::string(campo), tabela_.fieldIndex(campo)).first;
    return it->second;
  }
  // A field the table lacks is skipped silently, so a misspelled name shows up as an empty column
  // and not as an error. The row must already be in insert or edit state.
  void define(std::string_view campo, std::string_view valor) {
    const int i = indice(campo);
    if (i >= 0) tabela_.field(i).setAsString(valor);
  }
  void logico(std::string_view campo, bool valor) {
    const int i = indice(campo);
    if (i >= 0) tabela_.field(i).setAsBoolean(valor);
  }
  // Reads the value back from the current row, which is how the loaders get a code they have just
  // defined. Gives an empty string for a field the table lacks.
  std::string valor(std::string_view campo) {
    const int i = indice(campo);
    return i >= 0 ? tabela_.field(i).asString() : std::string();
  }

private:
  // Held by reference: a Linha serves one Table object and must not be used after that object is
  // gone.
  Table& tabela_;
  MapaNomeCampo<int> indices_;
};

// The four field tables are kept by reference and must outlive this object. leiauteAnterior has to
// agree with the layout they describe, because it decides which items are replaced by fixed values
// instead of being read.
CargaArquivoLumo::CargaArquivoLumo(const std::filesystem::path& pastaBanco, const TArquivoLumoTipoZero& zero,
                                   const TArquivoLumoTipoUm& um, const TArquivoLumoTipoDois& dois,
                                   const TArquivoLumoTipoNove& nove, bool leiauteAnterior)
    : banco_("GDLUMO", pastaBanco), zero_(zero), um_(um), dois_(dois), nove_(nove), anterior_(leiauteAnterior) {}

CargaArquivoLumo::~CargaArquivoLumo() {
  // After an explicit Fecha the table pointers are null and this call does nothing. The catch is
  // needed because an exception leaving a destructor would end the process.
  try {
    Fecha(false);
  } catch (...) {
    // Closing after a failure only rolls back what was not committed.
  }
}

void CargaArquivoLumo::CriaTabelas() {
  const std::string pasta = banco_.folder().string();
  // Te8emp needs its index: SequenciaEstabelecimento searches it by year, registration and prefix.
  CriaTabelaPelaEstrutura("Bd8emp", "Te8emp", pasta, true);
  CriaTabelaPelaEstrutura("Bd8vinc", "Te8vinc", pasta, false);
  IndexDef chave;
  // An SQLite index cannot share its table's name: the key takes the name the
  // primary keys of the shipped tables have.
  chave.name = "Main";
  // Year, registration and prefix come first, the same three values that select an establishment's
  // links when a declaration is written. NuSequencialRegistro is part of the key, so two links
  // equal in all other key fields can both be stored as long as their sequence numbers differ.
  chave.fields = platform::table::splitFieldList(
      "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento;CoPisPasepEmpregado;DaAdmissaoEmpregado;NoEmpregado;"
      "NuSequencialRegistro;CoCgcVinculado;InInscrEstabelecimento;DaDesligamentoEmpregado;CoCbo");
  chave.primary = true;
  banco_.addIndex("Te8vinc", chave);
  CriaTabelaPelaEstrutura("Bd8resp", "Te8resp", pasta, false);

  emp_ = std::make_unique<Table>(banco_, "Te8emp");
  vinc_ = std::make_unique<Table>(banco_, "Te8vinc");
  resp_ = std::make_unique<Table>(banco_, "Te8resp");
  // Opened only after all three tables and the extra index exist. The batch begun here on each
  // table is ended by Fecha.
  for (Table* t : {emp_.get(), vinc_.get(), resp_.get()}) {
    t->open(OpenMode::Exclusive);
    t->beginBatch(2000);
  }
  // New writers for the new Table objects: the old ones would hold references and field positions
  // of the previous run.
  linhaEmp_ = std::make_unique<Linha>(*emp_);
  linhaVinc_ = std::make_unique<Linha>(*vinc_);
  linhaResp_ = std::make_unique<Linha>(*resp_);
  estabelecimentoAtual_ = false;
  textos_.clear();
}

void CargaArquivoLumo::Fecha(bool exclui) {
  // The writers refer to the tables, so they go first.
  linhaEmp_.reset();
  linhaVinc_.reset();
  linhaResp_.reset();
  for (auto* t : {&emp_, &vinc_, &resp_}) {
    // Lets Fecha be called again, or after a CriaTabelas that stopped before all tables were made.
    if (!*t) continue;
    if ((*t)->active()) {
      // When the tables are about to be removed there is nothing worth committing, so the batch is
      // not ended.
      if (!exclui) (*t)->endBatch();
      (*t)->close();
    }
    t->reset();
  }
  // Removal comes after every table is closed, since they were opened for exclusive use.
  if (exclui)
    for (const char* nome : {"Te8resp", "Te8emp", "Te8vinc"}) banco_.deleteTable(nome);
}

// Looks up the text of a code, cut to limite bytes. Gives an empty string when the table is
// missing or closed, the code is blank or the code is unknown, so a bad code never stops the load.
// A lookup moves the cursor of the code table.
std::string CargaArquivoLumo::texto(Table* codigos, std::string_view chave, std::string_view campo, size_t limite) {
  const std::string codigo = Apara(chave);
  if (!codigos || codigo.empty() || !codigos->active()) return {};
  // The cache key is the table and the code, without campo or limite. Each code table must
  // therefore be asked for one field and one limit only, as the loaders do; a second field would
  // get the text of the first.
  auto& cache = textos_[codigos];
  auto it = cache.find(codigo);
  if (it != cache.end()) return it->second;
  std::string r;
  if (codigos->findKey({codigo})) r = codigos->value(campo).substr(0, limite);
  // Unknown codes are cached as empty text as well. Once a table has 4096 entries, further codes
  // are still found but searched for each time.
  if (cache.size() < kLimiteCache) cache.emplace(codigo, r);
  return r;
}

void CargaArquivoLumo::CarregaCabecalho(std::string_view registro) {
  Linha& l = *linhaResp_;
  auto campo = [&](int item) { return zero_.Campo(registro, item); };
  resp_->insert();
  l.logico("InReciboParaRespArquivo", marcado(campo(5)));
  l.define("CoCgcCeiResponsavel", Apara(campo(6)));
  l.define("InInscrResponsavel", Apara(campo(7)));
  l.define("NoResponsavelArquivo", Apara(campo(8)));
  l.define("EdLogradouroRespArquivo", Apara(campo(9)));
  l.define("NuLogradouroRespArquivo", campo(10));
  l.define("TxComplementoRespArquivo", Apara(campo(11)));
  l.define("NoBairroRespArquivo", Apara(campo(12)));
  l.define("CoCepRespArquivo", campo(13));
  l.define("CoMunicipioRespArquivo", campo(14));
  l.define("NoMunicipioRespArquivo", Apara(campo(15)));
  l.define("SgUfRespArquivo", campo(16));
  l.define("NuFoneDDD", campo(17));
  l.define("NuFoneAssinante", campo(18));
  l.logico("InRetificacao", marcado(campo(19)));
  l.define("DaRetificacao", campo(20));
  l.define("DaGeracao", campo(21));
  l.define("TxEMailRespArquivo", campo(22));
  l.define("NoResponsavelDeclaracao", campo(23));
  l.define("CoCpfResponsavel", campo(24));
  // Also kept in the program parameters, from which the declaration writer copies it when it is
  // constructed; the header must be loaded before that for the value to be carried over.
  const std::string crea = campo(25);
  l.define("CoCrea", crea);
  ParametrosPrograma().CreaDeclaracao = crea;
  // The previous layout has no birth date: its item stays unfilled.
  l.define("DaNascimentoRespArquivo", campo(26));
  resp_->post();
}

// The year and the linked registration come from the caller, not from the record, so that they
// agree with what the link rows receive through ContextoVinculo.
void CargaArquivoLumo::CarregaEstabelecimento(std::string_view registro, const std::string& anoArmazenado,
                                              const std::string& ceiVinculado) {
  Linha& l = *linhaEmp_;
  auto campo = [&](int item) { return um_.Campo(registro, item); };
  TdmGDLumo* dm = dmGDLumo();
  emp_->insert();
  l.define("NuSequencialRegistro", campo(1));
  l.define("CoCgcCeiEstabelecimento", campo(2));
  l.define("NuPrefixoEstabelecimento", campo(3));
  l.define("NoRazaoEstabelecimento", Apara(campo(5)));
  l.define("EdEstabelecimento", Apara(campo(6)));
  l.define("NuEnderecoEstabelecimento", campo(7));
  l.define("TxComplemEstabelecimento", Apara(campo(8)));
  l.define("NoBairroEstabelecimento", Apara(campo(9)));
  l.define("CoCepEstabelecimento", campo(10));
  l.define("CoMunicipio", campo(11));
  l.define("NoMunicEstabelecimento", Apara(campo(12)));
  l.define("SgUf", campo(13));
  l.define("NuDDD", campo(14));
  l.define("NuTelefone", campo(15));
  l.define("CoCnae2", campo(16));
  // The code is read back from the row, so CoCnae2 must be defined before this line. Without the
  // data module the text stays empty. The same holds for the other code and text pairs.
  l.define("TxtCnae", texto(dm ? &dm->taCNAE : nullptr, l.valor("CoCnae2"), "NoCnae", std::string::npos));
  l.define("CoNaturezaJuridica", campo(17));
  l.define("TxtNatJur",
           texto(dm ? &dm->taNatJu : nullptr, l.valor("CoNaturezaJuridica"), "NoNaturezaJuridica", std::string::npos));
  l.define("NuProprietEstabelecimento", campo(18));
  l.define("MeDataBase", campo(19));
  l.define("InInscrEstabelecimento", campo(20));
  l.define("InLumoNegEstabelecimento", campo(21));
  l.define("CoCgcVinculado", ceiVinculado);
  l.define("AnBase", anoArmazenado);

  const std::string pat = maiusculas(campo(24));
  // X counts as 1 and a single blank as 2; anything else, an empty value included, is stored as
  // read, in upper case.
  l.define("InParticipaPAT", pat == "1" || pat == "X" ? "1" : pat == "2" || pat == " " ? "2" : pat);
  l.define("InOptanteSimples", marcado(campo(27)) ? "1" : "2");
  l.define("TxUsoEstabelecimento", campo(28));
  const char* pats[] = {"NuVinculoPatMenor5", "NuVinculoPatMaior5", "PoServicoProprio", "PoAdmCozinha",
                        "PoRefeicaoConvenio", "PoRefeicaoTransportadora", "PoCestaAlimento",
                        "PoAlimentacaoConvenio"};
  // Items 29 to 36 in order. In the previous layout they are not read: the first two, which are
  // counts, get six zeros and the other six get three.
  for (int i = 0; i < 8; ++i) l.define(pats[i], anterior_ ? zeros(i < 2 ? 6 : 3) : campo(29 + i));
  l.define("InEncerramentoAtividade", marcado(campo(37)) ? "1" : "2");
  l.define("DaEncerramentoAtividade", campo(38));
  const std::string porte = maiusculas(campo(39));
  // Anything but 1 to 4 becomes a blank.
  l.define("InPorte", porte == "1" || porte == "2" || porte == "3" || porte == "4" ? porte : " ");
  l.define("TxEmailEstabelecimento", campo(40));
  const char* contribuicoes[] = {"CoCNPJAssociativa", "VaGlobalAssociativa",  "CoCNPJSindical",
                                 "VaGlobalSindical",  "CoCNPJAssistencial",   "VaGlobalAssistencial",
                                 "CoCNPJConfederativa", "VaGlobalConfederativa"};
  // Items 41 to 48, registration number and amount in turn. For the previous layout an even i gets
  // 14 zeros and an odd i gets nine.
  for (int i = 0; i < 8; ++i) l.define(contribuicoes[i], anterior_ ? zeros(i % 2 ? 9 : 14) : campo(41 + i));
  // The previous layout reads only the unionised indicator of this block.
  l.define("InAtividadeAnoBase", anterior_ ? std::string() : campo(49));
  l.define("CoCNPJCentralizada", anterior_ ? zeros(14) : campo(50));
  l.define("InSindicalizada", campo(51));
  l.define("InCentralizada", anterior_ ? std::string(" ") : campo(52));
  emp_->post();
  // Set only after the post, so that FechaEstabelecimento never edits a row that was not stored.
  estabelecimentoAtual_ = true;
}

void CargaArquivoLumo::FechaEstabelecimento(int vinculos, int estrangeiros) {
  // Does nothing before the first establishment, or after a duplicate was found, when the cursor
  // is on the earlier row and the counts would land there.
  if (!estabelecimentoAtual_) return;
  char texto[16];
  emp_->edit();
  // Padded to at least six digits: 12 becomes 000012, while a longer number keeps all its digits.
  // The buffer holds any int.
  std::snprintf(texto, sizeof texto, "%06d", vinculos);
  linhaEmp_->define("NuVinculosEstabelecimento", texto);
  std::snprintf(texto, sizeof texto, "%05d", estrangeiros);
  linhaEmp_->define("NuEstrangeirosEstabelec", texto);
  emp_->post();
}

std::optional<std::string> CargaArquivoLumo::SequenciaEstabelecimento(const std::string& ano,
                                                                      const std::string& inscricao,
                                                                      const std::string& prefixo) {
  // The values must come in the order of the index fields.
  if (!emp_->findKey({ano, inscricao, prefixo})) return std::nullopt;
  // The cursor stays on the earlier row; the walk ends at this fault.
  estabelecimentoAtual_ = false;
  return linhaEmp_->valor("NuSequencialRegistro");
}

void CargaArquivoLumo::CarregaVinculo(std::string_view registro, const ContextoVinculo& contexto) {
  Linha& l = *linhaVinc_;
  auto campo = [&](int item) { return dois_.Campo(registro, item); };
  TdmGDLumo* dm = dmGDLumo();
  // Gives a null table when there is no data module, which texto answers with an empty string.
  auto tabela = [&](Table TdmGDLumo::*membro) { return dm ? &(dm->*membro) : nullptr; };
  vinc_->insert();
  l.define("NuSequencialRegistro", campo(1));
  l.define("AnBase", contexto.anoArmazenado);
  l.define("CoCgcCeiEstabelecimento", contexto.inscricao);
  l.define("NuPrefixoEstabelecimento", contexto.prefixo);
  l.define("CoCgcVinculado", contexto.ceiVinculado);
  l.define("InInscrEstabelecimento", contexto.tipoInscricao);

  l.define("CoPisPasepEmpregado", campo(5));
  l.define("NoEmpregado", Apara(campo(6)));
  l.define("DaNascimentoEmpregado", campo(7));
  l.define("CoNacionalidade", campo(8));
  l.define("TxtNacionalidade",
           texto(tabela(&TdmGDLumo::taNacionalidade), l.valor("CoNacionalidade"), "NoNacionalidade", std::string::npos));
  l.define("AnChegadaEmpregado", campo(9));
  l.define("CoInstrucao", campo(10));
  l.define("TxtInstrucao", texto(tabela(&TdmGDLumo::taInstrucao), l.valor("CoInstrucao"), "NoInstrucao", 100));
  l.define("CoCpfEmpregado", campo(11));
  l.define("NuCartTrabEmpregado", campo(12));
  l.define("SeCartTrabEmpregado", campo(13));
  l.define("DaAdmissaoEmpregado", campo(14));
  l.define("CoTipoAdmissao", campo(15));
  l.define("TxtAdmisao", texto(tabela(&TdmGDLumo::taAdmissao), l.valor("CoTipoAdmissao"), "NoTipoAdmissao", 100));
  l.define("CoTipoSalarioContratual", campo(17));
  l.define("TxtSalario", texto(tabela(&TdmGDLumo::taSalario), l.valor("CoTipoSalarioContratual"),
                               "NoTipoSalarioContratual", std::string::npos));
  l.define("HoSemanaisEmpregado", campo(18));
  l.define("CoCbo", campo(19));
  l.define("TxtCBO", texto(tabela(&TdmGDLumo::taCBO), l.valor("CoCbo"), "NoCbo", 100));
  l.define("CoVinculo", campo(20));
  l.define("TxtVinculo", texto(tabela(&TdmGDLumo::taTpVinc), l.valor("CoVinculo"), "NoVinculo", 100));
  l.define("CoCausaDesligamento", campo(21));
  l.define("TxtDesligamento",
           texto(tabela(&TdmGDLumo::taDesl), l.valor("CoCausaDesligamento"), "NoCausaDesligamento", 100));
  l.define("DaDesligamentoEmpregado", campo(22));
  l.define("CoTipoRaca", campo(39));
  l.define("TxtRaca", texto(tabela(&TdmGDLumo::taRaca), l.valor("CoTipoRaca"), "NoRaca", 100));
  l.define("InSexo", campo(44));
  l.define("CoMunicipioTrabalho", campo(73));
  const std::string municipio = l.valor("CoMunicipioTrabalho");
  l.define("NoMunicipioTrabalho",
           texto(tabela(&TdmGDLumo::taMunicipio), municipio, "NoMunicipio", std::string::npos));
  // The first two characters of the municipality code are the key of the state table: a code
  // beginning with 35 looks up 35. An empty code gives an empty state.
  l.define("SgUfTrabalho", maiusculas(texto(tabela(&TdmGDLumo::taUF), Apara(municipio).substr(0, 2), "SgUf",
                                            std::string::npos)));

  for (const auto& item : itensRestantes()) {
    // On an import of another year these items are not read from the record at all. An item
    // without a fixed value is written empty, so nullopt and "" end the same way here.
    if (contexto.zeraValores)
      l.define(item.campo, item.importacao.value_or(std::string()));
    else
      l.define(item.campo, campo(item.item));
  }
  // Items 43 and 41 stay outside the list, so they are taken from the record even when zeraValores
  // is set.
  l.define("InAlvaraEmpregado", campo(43));
  l.define("TxUsoEmpregado", campo(41));
  vinc_->post();
}

void CargaArquivoLumo::CarregaTrailer(std::string_view registro) {
  // Goes back to the row CarregaCabecalho inserted and completes it; the trailer adds no row of
  // its own.
  resp_->first();
  resp_->edit();
  linhaResp_->define("NuRespostaPesquisa", nove_.Campo(registro, 9));
  resp_->post();
}

} // namespace gdlumo
