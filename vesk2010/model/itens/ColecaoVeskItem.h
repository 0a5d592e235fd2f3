#pragma once
// The items of one withholding source in the open declaration's database
// (VESK_ITENS, with the judicial values of each item in JUDICIAIS).
//
// Two reading modes: list mode (forward-only, by key, by beneficiary or in
// the order of the declaration text) for bulk work, and cursor mode for data
// entry, where four windows of the item procedures (first, previous, next,
// last) are walked as one list. Saves go through INCLUI_ATU_VESK_ITEM; in
// bulk mode (imports) duplicates are settled by the procedure, commits come
// in batches, and a declaration being created stages its items in IMPITENS.

#include "platform/firebird/FbServices.h"
#include "vesk2010/model/banco/Colecao.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

class TColecaoCodigoRetencao;
class TVesk;
class TVeskAnexo;
class TVeskItem;

// What an income proof gives the item collection to gather the items of its
// beneficiary: the beneficiary and where each item goes.
class IComprovanteItens {
public:
  virtual ~IComprovanteItens() = default;
  // Beneficiary kind ("1" individual, "2" legal entity) and number without
  // check digits.
  virtual std::string TipoBeneficiario() const = 0;
  virtual std::string NiSemDVBeneficiario() const = 0;
  virtual TVesk& Declaracao() const = 0;
  virtual void AdicionaItem(TVeskItem& item) = 0;
};

class TColecaoVeskItem : public TColecao {
public:
  // Answers of GravaItem. 0 to 4 are the save procedure's RESULTADO; the two
  // above are the program's own, for saves that stored nothing.
  enum Resultado : std::uint8_t {
    Mantido = 0,          // the item exists and was left unchanged
    Novo = 1,             // a new item was stored
    Substituido = 2,      // an existing item was replaced
    Somado = 3,           // an existing item received the sum
    DuplicadoArquivo = 4, // code and beneficiary repeated within the imported file
    SemChave = 5,         // declaration, source, code or beneficiary missing
    Falhou = 6,           // the procedure failed, or the database is unusable
  };
  // True only for the answers that stored the item.
  static bool Gravado(std::uint8_t resultado) {
    return resultado == Novo || resultado == Substituido || resultado == Somado;
  }

  // Bulk saves and list reads commit once more than this many are pending.
  static constexpr std::int32_t LoteConfirmacao = 50000;
  // Tests batch a few items instead of 50,000.
  void DefineLoteConfirmacao(std::int32_t lote) { loteConfirmacao_ = lote; }
  // A staged move of at least this many items rebuilds the secondary indexes
  // of VESK_ITENS and BENEFICIARIOS once instead of growing them row by row.
  static constexpr std::int64_t MinimoReconstrucao = 10000;
  // Tests rebuild after a few items.
  void DefineMinimoReconstrucao(std::int64_t minimo) { minimoReconstrucao_ = minimo; }
  // A read-only list walk reads its rows ahead on a connection of its own
  // when the source's stored totals count at least this many items: making
  // the connection costs milliseconds, which a short walk does not win back
  // (a declaration may have hundreds of small annex sources).
  static constexpr std::int64_t MinimoLeituraAdiante = 5000;
  // Tests read ahead from a few items.
  void DefineMinimoLeituraAdiante(std::int64_t minimo) { minimoLeituraAdiante_ = minimo; }
  // The same for the collections made from now on, which the walks make
  // for themselves (the generation's, the reports'): tests take a short
  // declaration through the read-ahead. Gives the one it replaces.
  static std::int64_t DefineMinimoLeituraAdiantePadrao(std::int64_t minimo) {
    return std::exchange(minimoLeituraAdiantePadrao_, minimo);
  }

  TColecaoVeskItem(TVesk& vesk, TVeskAnexo& fonte);
  ~TColecaoVeskItem() override;

  // 1 list mode, 0 cursor mode.
  void DefineModoLista(std::uint8_t lista);
  // 1 by key, 2 by beneficiary, 0 or 3 in the order of the declaration text;
  // taken at the next DefineModoLista(1).
  void DefineOrdem(std::uint8_t ordem) { ordem_ = ordem; }
  // The item's monthly amount series, as flags.
  enum SerieLida : std::uint8_t {
    LeRendimento = 1 << 0,
    LeDeducoes = 1 << 1,
    LePrevidenciaOficial = 1 << 2,
    LePrevidenciaPrivada = 1 << 3,
    LeDependentes = 1 << 4,
    LePensao = 1 << 5,
    LeImposto = 1 << 6,
    LeTodas = (1 << 7) - 1,
  };
  // List mode reads only these series; the others load as zero. For a walk
  // that only reads and prints some of the columns: the engine hands over
  // every value asked for, at a cost per value. All of them unless told;
  // taken at the next DefineModoLista(1).
  void DefineSeriesLidas(std::uint8_t series) { seriesLidas_ = series; }
  // A read-only list walk that only sums each series over the year: months
  // 1 to 12 load summed into month 1 (the engine hands over one figure
  // instead of twelve), month 13 as it is. Taken at the next
  // DefineModoLista(1).
  void DefineSomenteAnual(bool flag) { anual_ = flag; }
  std::uint8_t ModoLista() const { return modoLista_; }

  bool AbreCursor(Query& consulta, int direcao) override;
  void Primeiro() override;
  void Anterior() override;
  void Proximo() override;
  void Ultimo() override;
  bool CarregaPrimeiro(TObjeto& objeto) override;
  bool CarregaAnterior(TObjeto& objeto) override;
  bool CarregaProximo(TObjeto& objeto) override;
  bool CarregaUltimo(TObjeto& objeto) override;
  bool CarregaAtual(TObjeto& objeto) override;
  // A lean list answers from its own rows, without counting the items.
  bool Vazia() override;
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;
  // Cursor mode: back on the row of ChaveAtual when the cursor is empty.
  void Reposiciona();

  // Interactive: stores the flag; going to bulk mode stores the totals and,
  // outside staging, makes the procedure settle duplicates. Bulk mode also
  // switches the database to asynchronous writes until AtualizaEstatisticas.
  void DefineInterativo(bool flag) override;
  // Staging for a declaration the import creates. Leaving it in bulk mode
  // moves the staged items into VESK_ITENS; ImportacaoFalhou tells whether
  // that move failed.
  void DefineImportacao(bool flag) override;
  bool ImportacaoFalhou() const { return importacaoFalhou_; }
  std::uint8_t ControlaDuplicatas() const { return controlaDuplicatas_; }
  std::int32_t Contador() const { return contador_; }
  bool Interativo() const { return interativo_ != 0; }
  bool Importacao() const { return importacao_ != 0; }
  bool Preparada() const { return preparada_ != 0; }

  // A row of any item result into item, without touching the work items.
  void CarregaDaLinha(TVeskItem& item, Query& consulta);
  bool LocalizaItem(TVeskItem& item);
  bool CarregaItem(TVeskItem& item);
  void ExcluiItem(TVeskItem& item);
  // Items of every source of the declaration database; 0 when the count fails.
  int ObtemTotalItens();
  void CarregaItensComprovante(IComprovanteItens& comprovante);
  void CarregaJudiciais(TVeskItem& item);
  void LimpaJudiciais(TVeskItem& item);

  // Stores the item; answers one of Resultado. May throw EColecaoError 93.
  std::uint8_t GravaItem(TVeskItem& item);
  // Interactive saves that stand or fall together (a process re-coded
  // whole): from IniciaLote on they commit nothing and leave the source's
  // totals unstored; ConfirmaLote commits them and stores the totals,
  // DesfazLote undoes every save since IniciaLote (the caller then reads
  // back what it shows, the totals included).
  void IniciaLote();
  void ConfirmaLote();
  void DesfazLote();
  bool EmLote() const { return emLote_; }
  void GravaJudiciais(TVeskItem& item, bool excluir);
  // Cursor mode: an empty row at the end of the current window's cache.
  void NovaLinha();

  // Refreshes the index statistics (progress 1 to 100) and sets synchronous
  // writes again.
  void AtualizaEstatisticas(const std::function<void(int)>& progresso);

  // The saved copy (the item last loaded or saved) and the loaded copy (the
  // item as it was loaded, or as stored before the last save) that the
  // data-entry frame reads.
  TVeskItem& ItemGravado() { return *itemGravado_; }
  TVeskItem& ItemCarregado() { return *itemAnterior_; }
  // A walk that only reads (a report over a scratch copy): loads keep no
  // saved or loaded copy, which are emptied and stay so until it ends.
  void DefineSomenteLeitura(bool flag);

private:
  // Where a row holds the first month of each series (-1: the row does not
  // hold it) and the beneficiary's name, the first of the columns that
  // follow the amounts in their usual order.
  struct Leiaute {
    std::array<int, 7> serie;
    int nome;
    bool anual;  // each series as the year's figure and month 13
  };
  static const Leiaute kLeiauteCompleto;
  const Leiaute& LeiauteDe(const Query& consulta) const;

  bool EmCursor() const { return modoLista_ == 0; }
  // The lean list of a read-only walk (see SelecaoLista).
  void LeComJudiciais();
  bool TemJudiciais(Query& consulta, int coluna) const;
  Query& ConsultaBusca();
  Query* Janela(int i) const { return consultasAuxiliares_[static_cast<std::size_t>(i)].get(); }
  bool AbreJanela(Query& janela, int numReg);
  void FechaJanelasExtremas();
  bool DatasetVazio() const;
  void LimpaCarregado(TObjeto& objeto);
  void LeSeries(TVeskItem& item, Query& consulta, const Leiaute& leiaute);
  // Months 1 to 12 of a series of the stored item, read alone.
  void LeMeses(TVeskItem& item, int serie);
  bool PessoaJuridica(const TVeskItem& item) const;
  bool Regras2007() const;
  void ExecutaSql(const std::string& sql);
  void PreparaEncena();
  std::optional<std::pair<int, std::uint8_t>> Encena();
  bool DesativaIndices();
  void ReativaIndices();
  std::int64_t UltimaChave();
  void EscritaSincrona(bool sincrona);
  void GravaResumo();
  int Indice(int parametro) const { return indiceGrava_[static_cast<std::size_t>(parametro)]; }

  std::int32_t contador_ = 0;
  // Items staged since staging began, and the keys given before it. A move
  // of at least minimoReconstrucao_ items that at least doubles the items
  // builds the indexes of the tables it fills afresh instead of growing them.
  std::int64_t encenados_ = 0;
  std::int64_t chavesAntes_ = 0;
  std::int64_t minimoReconstrucao_ = MinimoReconstrucao;
  static inline std::int64_t minimoLeituraAdiantePadrao_ = MinimoLeituraAdiante;
  std::int64_t minimoLeituraAdiante_ = minimoLeituraAdiantePadrao_;
  std::int32_t loteConfirmacao_ = LoteConfirmacao;
  TVesk& vesk_;
  TVeskAnexo& fonte_;
  std::uint8_t modoLista_ = 255;  // no mode chosen yet
  std::string anexoFonte_;
  TColecaoCodigoRetencao* codigos_ = nullptr;  // not owned
  std::uint8_t ordem_ = 0;
  std::uint8_t seriesLidas_ = LeTodas;
  bool anual_ = false;
  Leiaute leiauteLista_ = kLeiauteCompleto;  // of the list select
  bool listaEnxuta_ = false;
  std::vector<int> comJudiciais_;  // sorted keys, for the lean list
  std::unique_ptr<TVeskItem> itemGravado_;
  std::unique_ptr<TVeskItem> itemSonda_;
  std::unique_ptr<TVeskItem> itemAnterior_;
  std::uint8_t preparada_ = 0;
  std::unique_ptr<Query> consultaJudiciais_;
  std::unique_ptr<Query> consultaPorBeneficiario_;
  std::unique_ptr<StoredProcedure> gravaJudicial_;
  std::unique_ptr<Query> encena_;  // the staging INSERT, once staging began
  std::unique_ptr<platform::fb::Services> configuracao_;
  std::uint8_t controlaDuplicatas_ = 0;
  bool escritaAssincrona_ = false;
  bool importacaoFalhou_ = false;
  bool emLote_ = false;
  bool somenteLeitura_ = false;
  // Places of the save procedure's named parameters (see kNomesGrava).
  std::array<int, 16> indiceGrava_{};
};

// The item collection of a source: one per source, made on first use for
// the declaration and that source and kept among the declaration's
// collections until the source frees its items (TVeskAnexo::LiberaItens) or
// goes, or the declaration frees its collections.
TColecaoVeskItem& ObtemItens(TVesk& vesk, TVeskAnexo& fonte);
// The declarant's own source.
TColecaoVeskItem& ObtemItens(TVesk& vesk);

} // namespace vesk
