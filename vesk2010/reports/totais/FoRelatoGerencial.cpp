/*
 * Prints one block of identification, counts and totals per catalogue row. The constructor lays
 * out the bands once, with labels whose texts are closures over the member bloco_; refilling that
 * member is what changes the printed values. The walk stays one row ahead: AntesDeImprimir loads
 * the first declaration, and PrecisaDados turns the loaded one into a block before it loads the
 * next. PreencheBloco reads the figures from the declaration's database, and a standard exception
 * raised there is shown as a message without ending the walk.
 */
#include "vesk2010/reports/totais/FoRelatoGerencial.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/valores/Monetario.h"

#include <cmath>
#include <stdexcept>

namespace vesk {

using platform::report::Align;
using platform::report::Band;
using platform::report::BandType;
namespace fb = platform::fb;

namespace {

// Set only while a report runs; ImprimeRelatoGerencial tests it to refuse a second, nested run.
TFoRelatoGerencial* FoRelatoGerencial = nullptr;

QString Q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }

// Goes from the database's floating value to the scaled integer that FormataValor takes. Rounding
// matters: at a scale of 100, 0.29 becomes 28.999999999999996, which truncation would turn into 28
// instead of 29.
QString Dinheiro(const fb::Value& v) {
  return Q(TMonetario::FormataValor(std::llround(v.asDouble() * TMonetario::kEscala), 2, true));
}

} // namespace

TFoRelatoGerencial::TFoRelatoGerencial(TColecaoVesk& colecao)
    : TFoRelato(QStringLiteral("Gerencial")), Colecao(colecao), erros_(std::make_unique<TErros>()),
      Declaracao(std::make_unique<TVesk>()) {
  // The declaration gets a raw pointer to the error list. In the class erros_ is declared before
  // Declaracao, so it is destroyed after it; keep that order.
  Declaracao->DefineErros(erros_.get());
  Relatorio.firstPageHeader = true;
  Relatorio.lastPageFooter = true;
  MontaBandas();
  Relatorio.beforePrint = [this] { AntesDeImprimir(); };
  Relatorio.needData = [this] { return PrecisaDados(); };
  // Each declaration's figures are read from its file on the report's own
  // connection: the walk of the catalogue leaves the declaration in use,
  // and its connection, as they are.
  Colecao.DefineSemTotais(true);
}

// The flag sits in the caller's catalogue, not in the report, so it has to be switched back here;
// this also happens when the run ends in an exception.
TFoRelatoGerencial::~TFoRelatoGerencial() { Colecao.DefineSemTotais(false); }

QString TFoRelatoGerencial::NomeCapitalizado(const std::string& nome) {
  const std::string normalizado = NormalizaTexto(nome, true);
  std::string texto;
  const int palavras = QuantidadePalavras(normalizado);
  // Words are numbered from 1, so the loop includes the count itself; a name without words gives
  // an empty text.
  for (int i = 1; i <= palavras; ++i) texto += ObtemPalavraCapitalizada(normalizado, i) + " ";
  return Q(texto);
}

// Runs once, from the constructor, before there is any data. Whatever differs between declarations
// must therefore be a closure evaluated at print time, not a value read here.
void TFoRelatoGerencial::MontaBandas() {
  using platform::report::sansFont;
  const double largura = Relatorio.bandWidth();

  Band& cabecalho = Relatorio.addBand(BandType::PageHeader, 180);
  cabecalho.addLabel(QStringLiteral("Titulo"), {0, 20, largura - 350, 80}, Relatorio.title()).font =
      sansFont(16, true);
  DesenhaLogotipo(cabecalho, largura, 0);
  cabecalho.addLine({0, 150, largura, 0}, 4);

  // One line per value, top to bottom; captions at the left, values from
  // 80 mm, amounts right-aligned on one column after "R$".
  constexpr double kLinha = 44;
  constexpr double kValor = 800;
  constexpr double kMoeda = 800;
  constexpr double kFimValor = 1250;
  // The height is unknown until the rows are placed; it starts at 0 and is set at the end of the
  // method.
  Band& bloco = Relatorio.addBand(BandType::Detail, 0);
  double y = 30;
  // Adds a caption and its value at the current y and moves y down one row. A row hidden by
  // visivel keeps its space, so the rows below stay in place for persons and companies alike.
  auto linha = [&](const QString& nome, std::function<QString()> legenda, std::function<QString()> valor,
                   bool dinheiro = false, std::function<bool()> visivel = nullptr) {
    auto& l = bloco.addLabel(QStringLiteral("Legenda") + nome, {0, y, kValor - 20, 40}, std::move(legenda));
    platform::report::Label* r = nullptr;
    if (dinheiro) r = &bloco.addLabel(QStringLiteral("Moeda") + nome, {kMoeda, y, 80, 40}, QStringLiteral("R$"));
    auto& v = dinheiro ? bloco.addLabel(nome, {kMoeda, y, kFimValor - kMoeda, 40}, std::move(valor), Align::Right)
                       : bloco.addLabel(nome, {kValor, y, largura - kValor, 40}, std::move(valor));
    if (visivel) {
      auto* pl = &l;
      auto* pv = &v;
      // The band has a single beforePrint, so each conditional row wraps the handler already there
      // and calls it first. Without that chain only the last of the three conditional rows would
      // be switched. The labels are held by address and must stay where they are while more are
      // added; r is null for rows without "R$".
      bloco.beforePrint = [anterior = bloco.beforePrint, pl, pv, r, visivel](Band& b, bool& imprime) {
        if (anterior) anterior(b, imprime);
        pl->visible = pv->visible = visivel();
        if (r) r->visible = pl->visible;
      };
    }
    y += kLinha;
  };
  // Wraps a constant caption as a function, the form linha expects; the UTF-8 text is converted
  // once, when the row is built.
  auto fixo = [](const char* texto) { return [t = QString::fromUtf8(texto)] { return t; }; };
  // A reference to the member itself, so the closures kept by the band remain valid after this
  // method returns. PreencheBloco must go on assigning to bloco_ in place.
  const Bloco& b = bloco_;
  auto pj = [&b] { return !b.pessoaFisica; };

  linha("Declarante", fixo("Declarante:"), [&b] { return b.declarante; });
  // The caption is a function too, because the kind of declarant can change from one block to the
  // next.
  linha("Nome", [&b] { return b.pessoaFisica ? QStringLiteral("Nome:") : QStringLiteral("Nome empresarial:"); },
        [&b] { return b.nome; });
  linha("Ano", fixo("Ano-calendário:"), [&b] { return b.ano; });
  linha("DataGravacao", fixo("Data de gravação:"), [&b] { return b.dataGravacao; });
  linha("Situacao",
        [&b] {
          return b.pessoaFisica ? QStringLiteral("Espólio/Saída definitiva do país:") : QStringLiteral("Extinção:");
        },
        [&b] { return b.situacaoEspecial; });
  linha("Volumes", fixo("Nº de volumes:"), [&b] { return b.volumes; });
  linha("Tipo", fixo("Tipo:"), [&b] { return b.tipo; });
  linha("ResponsavelCnpj", fixo("CPF do responsável perante CNPJ:"), [&b] { return b.responsavelCnpj; }, false, pj);
  linha("Responsavel", fixo("Responsável pelo preenchimento:"), [&b] { return b.responsavel; });
  linha("Beneficiarios", fixo("Qtde. beneficiários:"), [&b] { return b.beneficiarios; });
  linha("Fundos", fixo("Qtde. fundos/clubes:"), [&b] { return b.fundos; }, false, pj);
  linha("Processos", fixo("Qtde. processos:"), [&b] { return b.processos; }, false, pj);
  linha("Rendimentos", fixo("Rendimentos tributáveis:"), [&b] { return b.rendimentos; }, true);
  linha("Deducoes", fixo("Deduções:"), [&b] { return b.deducoes; }, true);
  linha("Imposto", fixo("Imposto retido na fonte:"), [&b] { return b.imposto; }, true);
  y += 10;
  bloco.addLabel(QStringLiteral("TituloCompensacao"), {0, y, largura, 40},
                 QStringLiteral("Compensação de imposto por decisão judicial"))
      .font = sansFont(8, true);
  y += kLinha;
  // Like a money row of linha, with the same right edge at 1250, but without the "R$" label and
  // without a visibility test.
  auto compensacao = [&](const QString& nome, const char* legenda, std::function<QString()> valor) {
    bloco.addLabel(QStringLiteral("Legenda") + nome, {0, y, kValor - 20, 40}, QString::fromUtf8(legenda));
    bloco.addLabel(nome, {kMoeda, y, kFimValor - kMoeda, 40}, std::move(valor), Align::Right);
    y += kLinha;
  };
  compensacao("CompensadoAno", "Ano-calendário:", [&b] { return b.compensadoAno; });
  compensacao("CompensadoAnteriores", "Anos anteriores:", [&b] { return b.compensadoAnteriores; });
  y += 10;
  bloco.addLabel(QStringLiteral("TituloSuspensa"), {0, y, largura, 40},
                 QStringLiteral("Totais referentes à exigibilidade suspensa"))
      .font = sansFont(8, true);
  y += kLinha;
  linha("RendimentosSuspensos", fixo("Rendimentos tributáveis:"), [&b] { return b.rendimentosSuspensos; }, true);
  linha("DeducoesSuspensas", fixo("Deduções:"), [&b] { return b.deducoesSuspensas; }, true);
  linha("ImpostoSuspenso", fixo("Imposto retido na fonte:"), [&b] { return b.impostoSuspenso; }, true);
  linha("Deposito", fixo("Depósito judicial:"), [&b] { return b.deposito; }, true);
  y += 10;
  bloco.addLabel(QStringLiteral("TituloCodigos"), {0, y, largura, 40}, QStringLiteral("Códigos constantes da declaração"))
      .font = sansFont(8, true);
  y += kLinha;
  bloco.addLabel(QStringLiteral("Codigos"), {0, y, largura, 40}, [&b] { return b.codigos; });
  y += kLinha + 20;
  bloco.addLine({0, y, largura, 0}, 2);
  // Worked through: the 15 rows from 30 end at 690, the compensation section at 832, the suspended
  // totals at 1062; the codes stand at 1116, the closing line at 1180, and the height becomes
  // 1210. A row added above moves all that follows it.
  bloco.setHeight(y + 30);

  MontaRodape();
}

void TFoRelatoGerencial::AntesDeImprimir() {
  Declaracao->Limpa();
  Colecao.CarregaPrimeiro(*Declaracao);
  ContadorDados = 0;
  InicioGeracao(false);
}

// The order is essential: the block is copied out first, because Limpa and CarregaProximo
// overwrite the declaration it is read from. The end is tested on entry, so the row loaded last
// still gets its block and an empty catalogue prints none.
bool TFoRelatoGerencial::PrecisaDados() {
  if (Colecao.NoFim()) {
    Progresso(false);
    return false;
  }
  PreencheBloco();
  Declaracao->Limpa();
  Colecao.CarregaProximo(*Declaracao);
  Progresso(true);
  return true;
}

// Works on a fresh local block and stores it at the end, so no value of the previous declaration
// can remain in a field left unfilled.
void TFoRelatoGerencial::PreencheBloco() {
  const TVesk& d = *Declaracao;
  Bloco b;
  const TContribuinte& declarante = d.ObtemContribuinte();
  b.declarante = Q(declarante.ObtemNiFormatado());
  // The length is that of the formatted number: a CPF has 11 digits and 3 separators, 14
  // characters, a CNPJ 14 digits and 4 separators, 18. Testing the bare digits against 14 would
  // pick the companies instead. Any other length, an empty number included, takes the company
  // captions.
  b.pessoaFisica = b.declarante.size() == 14;
  b.nome = Q(declarante.Nome.ObtemTexto());
  b.ano = Q(d.ObtemAnoCalendario());
  // An invalid date leaves the field empty. A time of exactly midnight is taken as no time and
  // prints the date alone.
  if (const QDateTime& gravacao = d.ObtemDataGeracao(); gravacao.isValid()) {
    b.dataGravacao = gravacao.toString(gravacao.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                                       : QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  }
  b.situacaoEspecial = d.ObtemSituacaoEspecial() ? QStringLiteral("Sim") : QStringLiteral("Não");
  b.volumes = QString::number(d.ObtemNumeroDisquetes());
  b.tipo = d.ObtemTipoDeclaracao() == "R" ? QStringLiteral("Retificadora") : QStringLiteral("Original");
  b.responsavelCnpj = Q(d.ObtemResponsavelCnpj().ObtemNiFormatado());
  const TResponsavel& responsavel = d.ObtemResponsavel();
  b.responsavel = Q(responsavel.ObtemNiFormatado()) + QStringLiteral("   ") +
                  NomeCapitalizado(responsavel.Nome.ObtemTexto());

  // The declaration's own database, on the report's own connection,
  // through the data folder's door. One that cannot be read is said and
  // prints without its figures; the declaration in use is not touched.
  const std::string& arquivo = d.Arquivo;
  // Declared outside the try so that the handler can still disconnect it and name its file. The
  // transaction lives inside, and is thus destroyed before the handler disconnects.
  fb::Database banco;
  std::string motivo;
  try {
    // A refused connection becomes an exception, so it shares the handler below, which shows the
    // reason unchanged.
    if (!TColecao::ConectaAvulso(arquivo, banco, motivo)) throw std::runtime_error(motivo);
    fb::Transaction transacao(&banco);
    // Runs one statement in the shared transaction and hands the opened query to leitura, which
    // must test eof itself before reading a field.
    auto consulta = [&](const std::string& sql, auto&& leitura) {
      fb::Query q(&transacao, fb::Query::Mode::Forward);
      q.setSql(sql);
      q.open();
      leitura(q);
      q.close();
    };
    // The statement must name its result QUANTOS, the column read here.
    auto conta = [&](const std::string& sql) {
      QString n = QStringLiteral("0");
      consulta(sql, [&](fb::Query& q) {
        if (!q.eof()) n = QString::number(q.field("QUANTOS").asInt64());
      });
      return n;
    };
    b.beneficiarios = conta("select count(*) as QUANTOS from BENEFICIARIOS");
    // Key 1 is the declarant's own source, so counting starts above it; IN_TIPO then separates
    // funds (0) from processes (1).
    b.fundos = conta("select count(*) as QUANTOS from FONTES where FONTE_DK > 1 and IN_TIPO = 0");
    b.processos = conta("select count(*) as QUANTOS from FONTES where FONTE_DK > 1 and IN_TIPO = 1");
    // The totals of the whole declaration: every source when the declarant
    // administers funds or is a judicial depositary, else its own source.
    const std::string totais = d.AdministradorFundos || d.DepositarioJudicial
                                   ? "select * from BUSCA_RESUMO_TOTAL"
                                   : "select * from RESUMOS where E_FONTE_DK = 1";
    // Zeros go in before the query: a declaration without a totals row prints zero amounts, while
    // one that could not be connected prints blanks.
    const QString zero = Q(TMonetario::FormataValor(0, 2, true));
    b.rendimentos = b.deducoes = b.imposto = b.compensadoAno = b.compensadoAnteriores = zero;
    b.rendimentosSuspensos = b.deducoesSuspensas = b.impostoSuspenso = b.deposito = zero;
    // Only the first row is read, so either select has to deliver its totals in one row.
    consulta(totais, [&](fb::Query& q) {
      if (q.eof()) return;
      b.rendimentos = Dinheiro(q.field("TOT_REND"));
      b.deducoes = Dinheiro(q.field("TOT_DED"));
      b.imposto = Dinheiro(q.field("TOT_IRRF"));
      b.compensadoAno = Dinheiro(q.field("TOT_ANO_ATU"));
      b.compensadoAnteriores = Dinheiro(q.field("TOT_ANO_ANT"));
      b.rendimentosSuspensos = Dinheiro(q.field("TOT_REND_SUBJUD"));
      b.deducoesSuspensas = Dinheiro(q.field("TOT_DED_SUBJUD"));
      b.impostoSuspenso = Dinheiro(q.field("TOT_IRRF_SUBJUD"));
      b.deposito = Dinheiro(q.field("TOT_DEP_SUBJUD"));
    });
    consulta("select distinct (trib_tribu) from vesk_itens", [&](fb::Query& q) {
      for (; !q.eof(); q.next()) b.codigos += Q(q.field("TRIB_TRIBU").asString()).trimmed() + QChar(' ');
    });
    transacao.commit();
    banco.disconnect(platform::fb::Database::EndAction::Commit);
  } catch (const std::exception& e) {
    // Only a database error gets the file name and the returned message around it; other
    // exceptions show their own text. The pieces are joined in Cp1252, hence the conversion of the
    // accented literals.
    const fb::Error* erro = dynamic_cast<const fb::Error*>(&e);
    banco.disconnect(fb::Database::EndAction::Rollback);
    TErro::MostraMensagem(erro ? MensagemRetornada(platform::utf8ToCp1252("Não foi possível ler o banco de dados ") +
                                                       CaminhoExibido(banco.fileName()) +
                                                       platform::utf8ToCp1252(". Mensagem retornada: "),
                                                   *erro)
                               : std::string(e.what()),
                          TipoDialogo::Erro);
  }
  // Reached after a failure as well: the identification still prints, with whatever figures had
  // been filled before the error.
  bloco_ = std::move(b);
}

void ImprimeRelatoGerencial(TColecaoVesk& colecao, bool visualizar) {
  if (FoRelatoGerencial) return;
  // Every declaration is read through the data folder's door: while its
  // gate keeps the folder shut, the report says why, once, and prints
  // nothing.
  if (const std::string bloqueio = TPastaDados::Bloqueio(); !bloqueio.empty()) {
    TErro::MostraMensagem(bloqueio, TipoDialogo::Erro);
    return;
  }
  TFoRelatoGerencial relato(colecao);
  FoRelatoGerencial = &relato;
  relato.TotalDados = colecao.ObtemQuantidade();
  try {
    relato.Executa(visualizar);
  } catch (...) {
    // The pointer refers to a local object; left set, it would dangle and block every later call.
    FoRelatoGerencial = nullptr;
    throw;
  }
  FoRelatoGerencial = nullptr;
}

} // namespace vesk
