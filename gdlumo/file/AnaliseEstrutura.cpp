/*
 * Checks a file of fixed 550-character records and loads it into work tables. AnalisaArquivo
 * copies the file into a folder of its own, opens the copy and hands it to a Percurso, which takes
 * one record at a time, tests its form, its number and its place after the previous record, and
 * passes it to CargaArquivoLumo. The first fault ends the walk and goes as rows into Te8stru.
 * Order matters: a record is judged against the one kept from the step before, and the totals in
 * the closing record against the counts gathered on the way.
 */
#include "gdlumo/file/AnaliseEstrutura.h"

#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/BufferRegistro.h"
#include "gdlumo/file/CargaArquivoLumo.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/files/WorkFolder.h"
#include "platform/table/Table.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

constexpr int kRegistro = 550;
constexpr std::size_t kBufferMaximo = 32'767;
constexpr std::size_t kBlocoCopia = 32'766;
constexpr char kCtrlZ = 26;

struct FechaArquivo {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Arquivo = std::unique_ptr<std::FILE, FechaArquivo>;

bool imprimivel(char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126; }
bool digito(char c) { return c >= '0' && c <= '9'; }

std::string zerosEsquerda(long long valor, int largura) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*lld", largura, valor);
  return texto;
}

// Moves a 0..100 position by whole points of an accumulated amount.
class Avanco {
public:
  Avanco(const ProgressoAnalise& progresso, int& posicao) : progresso_(progresso), posicao_(posicao) {}
  void inicia(double passo) {
    passo_ = passo;
    acumulado_ = 0;
  }
  // True when the position moved.
  bool soma(double quantidade) {
    if (passo_ <= 0) return false;
    acumulado_ += quantidade;
    if (acumulado_ <= passo_) return false;
    // What is left after the whole points is carried on, so rounding does not build up: with a
    // step of 21.74 records the 22nd moves the position by 1 and leaves 0.26.
    const double k = std::floor(acumulado_ / passo_);
    acumulado_ -= k * passo_;
    define(posicao_ + static_cast<int>(std::min(k, 100.0)));
    return true;
  }
  void define(int posicao) {
    posicao = std::clamp(posicao, 0, 100);
    if (posicao == posicao_) return;
    posicao_ = posicao;
    if (progresso_) progresso_(posicao_);
  }

private:
  const ProgressoAnalise& progresso_;
  int& posicao_;
  double passo_ = 0, acumulado_ = 0;
};

} // namespace

// One walk over the work copy.
class TAnaliseEstrutura::Percurso {
public:
  Percurso(TAnaliseEstrutura& dono, std::FILE* copia, long long tamanho, CargaArquivoLumo& carga,
           const fs::path& pastaBanco, std::string anoBase, bool modoImportacao, Avanco& avanco)
      : dono_(dono), copia_(copia), tamanho_(tamanho), carga_(carga), pastaBanco_(pastaBanco),
        anoBase_(std::move(anoBase)), importacao_(modoImportacao), avanco_(avanco) {
    // A small file gets one byte more than its length, a larger one the maximum; three records is
    // the least, which leaves room for the passo_ + 1 bytes that the loop asks of garante.
    const std::size_t n = tamanho_ < static_cast<long long>(kBufferMaximo)
                              ? std::max<std::size_t>(static_cast<std::size_t>(tamanho_) + 1, 3 * kRegistro)
                              : kBufferMaximo;
    buffer_.assign(n, '\0');
  }

  void executa();

  bool falha = false, interrompido = false, retificacao = false;
  std::int32_t estabelecimentos = 0, vinculos = 0;

private:
  // One row of the fault report. tipoCampo tells what conteudo holds: "0" the sequence, "1" the
  // record type, "2" the sign in column 280, "3" a count from the closing record, "5" what stands
  // at posicao, "6" and "7" the counts made here, "8" the inscricao, "9" and "A" the expected and
  // the available bytes. posicao is a 1-based column, or empty.
  struct LinhaFalha {
    bool anterior; // P: the previous accepted record, else C: the current one
    std::string tipoCampo, posicao, conteudo;
  };

  // This view and registro() point into buffer_ and hold only until the next garante, which may
  // move the bytes.
  VisaoRegistro atual() const { return VisaoRegistro(buffer_.data() + inicio_, fim_ - inicio_); }
  VisaoRegistro anterior() const { return VisaoRegistro(anterior_.data(), tamanhoAnterior_); }
  std::string_view registro() const { return std::string_view(buffer_.data() + inicio_, kRegistro); }
  bool mesmaChave() const { return inscricao_ == inscricaoAnterior_ && prefixo_ == prefixoAnterior_; }

  void garante(std::size_t n);
  bool verificaInterrupcao();
  void registraFalha(int codigo, const std::vector<LinhaFalha>& linhas);
  std::string tipo(const VisaoRegistro& r) const { return ExibeCaractere(r.em(23), true); }
  LinhaFalha tipoAtual() const { return {false, "1", "", tipo(atual())}; }
  LinhaFalha tipoAnteriorLinha() const { return {true, "1", "", tipo(anterior())}; }
  LinhaFalha sinalAnterior() const { return {true, "2", "", ExibeCaractere(anterior().em(280), true)}; }
  bool falhaImprimiveis(int primeira, int ultima);
  void falhaNaoNumerico(int coluna, int tamanho, const char* tipoCampo, bool campoInteiro);
  void fechaEstabelecimento();

  bool carregaZero();
  bool carregaUm();
  bool carregaDois();
  bool carregaNove();

  TAnaliseEstrutura& dono_;
  std::FILE* copia_;
  long long tamanho_;
  CargaArquivoLumo& carga_;
  fs::path pastaBanco_;
  std::string anoBase_;
  bool importacao_;
  Avanco& avanco_;

  std::vector<char> buffer_;
  std::size_t inicio_ = 0, fim_ = 0;
  bool esgotado_ = false;

  int largura_ = 0, tipoQuebra_ = QuebraNenhuma;
  std::size_t passo_ = kRegistro;
  long long lidos_ = 0;

  long long sequencia_ = 0;
  std::string inscricao_, prefixo_;
  // '4' is no accepted record type; it stands for "no record yet".
  char tipo_ = '4';
  long long sequenciaAnterior_ = 0;
  std::string inscricaoAnterior_, prefixoAnterior_;
  char tipoAnterior_ = '4';
  // A copy, because the buffer may have moved on by the time a fault shows the previous record;
  // the extra bytes take its line end.
  std::vector<char> anterior_ = std::vector<char>(kRegistro + 28, '\0');
  std::size_t tamanhoAnterior_ = 0;

  // negativo_ comes from the sign of the last type 1 record: '1' there means that no type 2 record
  // may follow it.
  bool estabelecimentoCarregado_ = false, negativo_ = false;
  std::string tipoInscricao_, ceiVinculado_, anoArmazenado_;
  int vinculosEstabelecimento_ = 0, estrangeiros_ = 0;
};

// n must not exceed the buffer's size. The unread tail is moved to the front first to make room,
// and the bytes behind it are cleared so that nothing of an older record can be taken for data. On
// return there are at least n bytes, or fewer with esgotado_ set; a read error throws.
void TAnaliseEstrutura::Percurso::garante(std::size_t n) {
  while (fim_ - inicio_ < n && !esgotado_) {
    if (inicio_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + inicio_, fim_ - inicio_);
      fim_ -= inicio_;
      inicio_ = 0;
      std::memset(buffer_.data() + fim_, 0, buffer_.size() - fim_);
    }
    const std::size_t lidos = std::fread(buffer_.data() + fim_, 1, buffer_.size() - fim_, copia_);
    if (lidos == 0) {
      if (std::ferror(copia_)) throw std::runtime_error("Erro de leitura do arquivo de trabalho");
      esgotado_ = true;
    }
    fim_ += lidos;
  }
}

// The events must be pumped before the flag is read, or a request still waiting in the queue would
// be missed. Answering No clears the flag, so the walk goes on and a later request asks again.
bool TAnaliseEstrutura::Percurso::verificaInterrupcao() {
  platform::pumpEvents();
  if (!dono_.interrupcao_.isSet()) return false;
  if (ConfirmaInterrupcao()) return true;
  dono_.interrupcao_.clear();
  return false;
}

void TAnaliseEstrutura::Percurso::executa() {
  garante(buffer_.size());
  // The shortest valid file has a type 0, a type 1 and a type 9 record, even without line ends.
  if (tamanho_ < 3 * kRegistro) {
    registraFalha(1924, {{false, "", "", ""}});
    return;
  }
  tipoQuebra_ = atual().TipoQuebraLinha(kRegistro + 2);
  largura_ = tipoQuebra_ == QuebraCrLf || tipoQuebra_ == QuebraLfCr ? 2 : tipoQuebra_ == QuebraNenhuma ? 0 : 1;
  passo_ = static_cast<std::size_t>(kRegistro + largura_);
  // The copy took the first 8 points, so the records share the other 92: 2000 records give a step
  // of about 21.74.
  avanco_.inicia(static_cast<double>(tamanho_ / static_cast<long long>(passo_)) / 92.0);

  for (;;) {
    // The one byte beyond the record settles the end: with no more than a record left, garante has
    // met the end of the file and esgotado_ is set.
    garante(passo_ + 1);
    const std::size_t disponivel = fim_ - inicio_;
    if (disponivel == 0) break;
    ++lidos_;
    const VisaoRegistro r = atual();

    // After the closing record only an end is allowed: no bytes at all, or a last piece of at most
    // one record's length that starts with Ctrl-Z.
    if (tipoAnterior_ == '9') {
      if (disponivel <= passo_ && esgotado_ && r.em(1) == kCtrlZ) return;
      registraFalha(1903, {tipoAnteriorLinha(), {false, "5", "1", ExibeCaractere(r.em(1), true)}});
      return;
    }
    if (disponivel < passo_) {
      registraFalha(1904, {{false, "9", "", std::to_string(passo_)}, {false, "A", "", std::to_string(disponivel)}});
      return;
    }
    // A line end among the 550 characters means that the record is out of step; it is looked for
    // first so that the fields below are not read from the wrong columns.
    const int quebra = PrimeiraQuebraLinha(r.faixa(1, kRegistro));
    if (quebra <= kRegistro) {
      registraFalha(1923, {{false, "5", std::to_string(quebra), ExibeCaractere(r.em(quebra), true)}});
      return;
    }
    if (!r.TemQuebraLinhaTipo(static_cast<int>(passo_), tipoQuebra_)) {
      // The column of the first line-end character that is not the expected one.
      const char esperado = tipoQuebra_ == QuebraCrLf || tipoQuebra_ == QuebraCr ? '\r' : '\n';
      const int coluna = largura_ == 2 && r.em(kRegistro + 1) == esperado ? kRegistro + 2 : kRegistro + 1;
      std::string conteudo = ExibeCaractere(r.em(kRegistro + 1), imprimivel(r.em(kRegistro + 2)));
      if (largura_ == 2) conteudo += ExibeCaractere(r.em(kRegistro + 2), true);
      registraFalha(1900, {{false, "5", std::to_string(coluna), conteudo}});
      return;
    }
    if (!SoDigitos(r.faixa(1, 6))) {
      falhaNaoNumerico(1, 6, "0", true);
      return;
    }
    // Converted only after the digit test, since ConverteInteiro answers 0 for other texts; the
    // number must equal the count of records read, so gaps and repeats both stop here.
    sequencia_ = ConverteInteiro(r.faixa(1, 6));
    if (sequencia_ != lidos_) {
      std::vector<LinhaFalha> linhas;
      if (lidos_ > 1) linhas.push_back({true, "0", "", std::string(anterior().faixa(1, 6))});
      linhas.push_back({false, "0", "", std::string(r.faixa(1, 6))});
      registraFalha(1902, linhas);
      return;
    }
    if (!SoDigitos(r.faixa(7, 14))) {
      falhaNaoNumerico(7, 14, "8", true);
      return;
    }
    // The key as the work tables store it (a field stops at a NUL byte), so
    // that the walk and the look-up in Te8emp compare the same thing.
    inscricao_ = std::string(r.faixa(7, 14));
    prefixo_ = r.CopiaCampo(21, 2);
    if (!digito(r.em(23))) {
      falhaNaoNumerico(23, 1, "1", false);
      return;
    }
    tipo_ = r.em(23);

    if (avanco_.soma(1)) platform::pumpEvents();
    if (verificaInterrupcao()) {
      interrompido = true;
      return;
    }
    if (sequencia_ == 1 && tipo_ != '0') {
      registraFalha(1907, {tipoAtual()});
      return;
    }
    bool segue = false;
    // Each of these answers false once it has recorded a fault, which ends the walk with that
    // single fault in the table.
    switch (tipo_) {
    case '0': segue = carregaZero(); break;
    case '1': segue = carregaUm(); break;
    case '2': segue = carregaDois(); break;
    case '9': segue = carregaNove(); break;
    default: registraFalha(1921, {tipoAtual()}); break;
    }
    if (!segue) return;

    // Replaced only now that the record is accepted: the checks above still needed the previous
    // one.
    std::memcpy(anterior_.data(), buffer_.data() + inicio_, passo_);
    tamanhoAnterior_ = passo_;
    inicio_ += passo_;
    sequenciaAnterior_ = sequencia_;
    inscricaoAnterior_ = inscricao_;
    prefixoAnterior_ = prefixo_;
    tipoAnterior_ = tipo_;
  }

  avanco_.define(100);
  platform::pumpEvents(true);
  if (tipoAnterior_ != '9') registraFalha(1905, {tipoAnteriorLinha()});
}

void TAnaliseEstrutura::Percurso::falhaNaoNumerico(int coluna, int tamanho, const char* tipoCampo,
                                                   bool campoInteiro) {
  // PrimeiroNaoDigito counts from 1, hence the - 1: a letter as third character of the field at
  // column 7 is reported at column 9.
  const std::string_view campo = atual().faixa(coluna, tamanho);
  const int k = PrimeiroNaoDigito(campo);
  const char c = atual().em(coluna + k - 1);
  const std::string conteudo =
      campoInteiro && SoImprimiveis(campo) ? std::string(campo) : ExibeCaractere(c, true);
  registraFalha(1922, {{false, tipoCampo, std::to_string(coluna + k - 1), conteudo}});
}

bool TAnaliseEstrutura::Percurso::falhaImprimiveis(int primeira, int ultima) {
  const int k = PrimeiroNaoImprimivel(atual().faixa(primeira, ultima - primeira + 1));
  // A result beyond the range's length means that nothing was found; for 271 to 280 that is 11.
  if (k > ultima - primeira + 1) return false;
  const int coluna = primeira + k - 1;
  registraFalha(1901, {{false, "5", std::to_string(coluna), ExibeCaractere(atual().em(coluna), true)}});
  return true;
}

// Runs when the next type 1 record or the closing record arrives, since only then are the
// establishment's counts complete. It must come before the next CarregaEstabelecimento; the first
// type 1 record finds nothing loaded and only resets the counters.
void TAnaliseEstrutura::Percurso::fechaEstabelecimento() {
  if (estabelecimentoCarregado_) carga_.FechaEstabelecimento(vinculosEstabelecimento_, estrangeiros_);
  vinculosEstabelecimento_ = 0;
  estrangeiros_ = 0;
}

bool TAnaliseEstrutura::Percurso::carregaZero() {
  if (falhaImprimiveis(271, 280)) return false;
  if (sequencia_ != 1 || tipoAnterior_ != '4' || lidos_ != 1) {
    registraFalha(1906, {tipoAtual()});
    return false;
  }
  carga_.CarregaCabecalho(registro());
  const char c = atual().em(223);
  retificacao = c == '1' || c == 'X' || c == 'x';
  return true;
}

bool TAnaliseEstrutura::Percurso::carregaUm() {
  const VisaoRegistro r = atual();
  const char sinal = r.em(280);
  // Only a non-digit stops here; 2 to 9 are refused further down with 1912, after the order, year
  // and duplicate tests.
  if (!digito(sinal)) {
    registraFalha(1922, {{false, "2", "280", ExibeCaractere(sinal, true)}});
    return false;
  }
  if (falhaImprimiveis(228, 265)) return false;
  fechaEstabelecimento();

  // The first type 1 record must be the second of the file and repeat the 16 characters of
  // inscricao and prefixo from the type 0 record.
  if (tipoAnterior_ == '0' && (lidos_ != 2 || r.faixa(7, 16) != anterior().faixa(7, 16))) {
    registraFalha(1908, {tipoAnteriorLinha(), tipoAtual()});
    return false;
  }
  // Two type 1 records in a row are right only when the first has sign '1' and the keys differ:
  // sign '0' calls for type 2 records in between, and an equal key is a repeat.
  if (tipoAnterior_ == '1') {
    if (!negativo_) {
      registraFalha(1909, {tipoAnteriorLinha(), sinalAnterior(), tipoAtual()});
      return false;
    }
    if (mesmaChave()) {
      registraFalha(1910, {tipoAnteriorLinha(), tipoAtual()});
      return false;
    }
  }

  // The current layout stores the record's own year, which must be the
  // caller's; the previous layout expects and stores its label.
  const std::string& rotulo = dono_.um_.Item(23).Rotulo;
  const bool leiauteAtual = rotulo == std::to_string(ParametrosPrograma().AnoBasePrograma);
  const std::string ano(r.faixa(295, 4));
  const std::string esperado = leiauteAtual ? anoBase_ : rotulo;
  const std::string armazenado = leiauteAtual ? ano : rotulo;
  if (!SoDigitos(ano) || ano != esperado) {
    registraFalha(1911, {{false, "5", "295", SoImprimiveis(ano) ? ano : std::string()}});
    return false;
  }
  const std::string cei = "00" + r.CopiaCampo(283, 12);

  if (auto sequencia = carga_.SequenciaEstabelecimento(armazenado, inscricao_, prefixo_)) {
    // MontaRegistroEstabelecimento: the earlier record as far as its fault rows show it.
    std::string texto = CompletaComBrancos(*sequencia, 6) + inscricao_ + CompletaComBrancos(prefixo_, 2) + "1";
    // The 6 + 14 + 2 + 1 characters put the "1" in column 23, where tipoAnteriorLinha reads it.
    // The real previous record may be overwritten because the walk ends here.
    texto.resize(kRegistro, ' ');
    std::memset(anterior_.data(), 0, anterior_.size());
    std::memcpy(anterior_.data(), texto.data(), texto.size());
    tamanhoAnterior_ = texto.size();
    estabelecimentoCarregado_ = false;
    registraFalha(1910, {tipoAnteriorLinha(), tipoAtual()});
    return false;
  }
  if (sinal != '0' && sinal != '1') {
    registraFalha(1912, {{false, "2", "", ExibeCaractere(sinal, true)}});
    return false;
  }
  negativo_ = sinal == '1';
  tipoInscricao_ = std::string(1, r.em(279));
  ceiVinculado_ = cei;
  anoArmazenado_ = armazenado;
  carga_.CarregaEstabelecimento(registro(), armazenado, cei);
  estabelecimentoCarregado_ = true;
  ++estabelecimentos;
  return true;
}

bool TAnaliseEstrutura::Percurso::carregaDois() {
  int codigo = 0;
  std::vector<LinhaFalha> linhas;
  // The order of the cases picks the message. After a type 1 record with another key, sign '1'
  // means that this type 2 has no establishment of its own (1913), sign '0' that the establishment
  // lacks its type 2 records (1915). With the same key only sign '1' is wrong (1914). After a type
  // 2 the key must stay the same (1916), and straight after type 0 there is no establishment at
  // all (1913).
  if (tipoAnterior_ == '1' && !mesmaChave()) {
    codigo = negativo_ ? 1913 : 1915;
    linhas = negativo_ ? std::vector<LinhaFalha>{tipoAtual()}
                       : std::vector<LinhaFalha>{tipoAnteriorLinha(), sinalAnterior(), tipoAtual()};
  } else if (tipoAnterior_ == '1' && negativo_) {
    codigo = 1914;
    linhas = {tipoAnteriorLinha(), sinalAnterior(), tipoAtual()};
  } else if (tipoAnterior_ == '2' && !mesmaChave()) {
    codigo = 1916;
    linhas = {tipoAnteriorLinha(), tipoAtual()};
  } else if (tipoAnterior_ == '0') {
    codigo = 1913;
    linhas = {tipoAtual()};
  }
  if (codigo) {
    registraFalha(codigo, linhas);
    return false;
  }
  if (atual().faixa(95, 2) != "10") ++estrangeiros_;
  // The last member can be true only with the previous layout: the current one has already
  // required the record's year to equal anoBase_.
  ContextoVinculo contexto{anoArmazenado_, inscricao_, prefixo_, ceiVinculado_, tipoInscricao_,
                           importacao_ && anoArmazenado_ != anoBase_};
  carga_.CarregaVinculo(registro(), contexto);
  ++vinculos;
  ++vinculosEstabelecimento_;
  return true;
}

bool TAnaliseEstrutura::Percurso::carregaNove() {
  if (falhaImprimiveis(36, 280)) return false;
  // The last establishment has no type 1 record after it, so its counts are closed here.
  fechaEstabelecimento();
  if (tipoAnterior_ == '0') {
    registraFalha(1917, {tipoAnteriorLinha(), tipoAtual()});
    return false;
  }
  if (tipoAnterior_ == '1' && !negativo_) {
    registraFalha(1915, {tipoAnteriorLinha(), sinalAnterior(), tipoAtual()});
    return false;
  }
  if (!mesmaChave()) {
    registraFalha(1918, {tipoAnteriorLinha(), tipoAtual()});
    return false;
  }
  const VisaoRegistro r = atual();
  // Text that is not all digits counts as 0, while mostra gives the characters themselves for the
  // fault row, or nothing if they cannot be printed.
  auto contagem = [&](int coluna) {
    const std::string_view t = r.faixa(coluna, 6);
    return SoDigitos(t) ? ConverteInteiro(t) : 0;
  };
  auto mostra = [&](int coluna) {
    const std::string_view t = r.faixa(coluna, 6);
    return SoImprimiveis(t) ? std::string(t) : std::string();
  };
  if (contagem(24) != estabelecimentos) {
    registraFalha(1919, {tipoAtual(), {false, "3", "", mostra(24)}, {false, "6", "", std::to_string(estabelecimentos)}});
    return false;
  }
  if (contagem(30) != vinculos) {
    registraFalha(1920, {tipoAtual(), {false, "3", "", mostra(30)}, {false, "7", "", std::to_string(vinculos)}});
    return false;
  }
  carga_.CarregaTrailer(registro());
  return true;
}

// Adds one row per element of linhas, reading the previous and current records where they lie, so
// both must still be in place. It runs at most once in a walk, as each caller then stops.
void TAnaliseEstrutura::Percurso::registraFalha(int codigo, const std::vector<LinhaFalha>& linhas) {
  falha = true;
  platform::table::Database banco("GDLUMO", pastaBanco_);
  CriaTabelaTrabalho(banco, "Te8stru", EstruturaTe8Stru());
  platform::table::Table tabela(banco, "Te8stru");
  tabela.open();
  for (const LinhaFalha& linha : linhas) {
    const VisaoRegistro r = linha.anterior ? anterior() : atual();
    const std::string_view seq = r.faixa(1, 6);
    const bool seqDigitos = seq.size() == 6 && SoDigitos(seq);
    std::string sequencia;
    if (linha.anterior) {
      sequencia = codigo != 1902 && seqDigitos ? std::string(seq) : zerosEsquerda(sequenciaAnterior_, 6);
    } else {
      const std::string esperada = zerosEsquerda(sequenciaAnterior_ + 1, 6);
      // The record's own digits are shown only when they are the number due next, as 000042 after
      // 000041. Message 1902 is about the number itself, so there the counted one is shown.
      sequencia = codigo != 1902 && seqDigitos && ConverteInteiro(seq) == sequenciaAnterior_ + 1 ? std::string(seq)
                                                                                                  : esperada;
    }
    const std::string_view inscricao = r.faixa(7, 16);
    tabela.insert();
    tabela.setValue("AnBase", anoBase_);
    tabela.setValue("CoMsg", std::to_string(codigo));
    tabela.setValue("Sequencia", sequencia);
    tabela.setValue("InscricaoPrefixo",
                    inscricao.size() == 16 && SoImprimiveis(inscricao) ? std::string(inscricao) : std::string());
    tabela.setValue("TipoCampo", linha.tipoCampo);
    tabela.setValue("PosicaoInicial", linha.posicao);
    tabela.setValue("Conteudo", linha.conteudo);
    tabela.post();
  }
  tabela.close();
}

TAnaliseEstrutura::TAnaliseEstrutura() { CarregaLeiauteAtual(); }

TAnaliseEstrutura::~TAnaliseEstrutura() = default;

void TAnaliseEstrutura::CarregaLeiauteAnterior() {
  PreencheLeiaute(true, zero_, um_, dois_, nove_);
  tamanhoRegistro_ = kRegistro;
}

void TAnaliseEstrutura::CarregaLeiauteAtual() {
  PreencheLeiaute(false, zero_, um_, dois_, nove_);
  tamanhoRegistro_ = kRegistro;
}

bool TAnaliseEstrutura::CopiaArquivoTrabalho(const fs::path& origem, const fs::path& copia,
                                             const ProgressoAnalise& progresso) {
  Arquivo entrada(std::fopen(origem.c_str(), "rb"));
  if (!entrada) return false;
  // The copy takes its name once whole.
  platform::AtomicFile saida;
  if (!saida.create(copia)) return false;
  std::fseek(entrada.get(), 0, SEEK_END);
  const long tamanho = std::ftell(entrada.get());
  std::fseek(entrada.get(), 0, SEEK_SET);
  std::vector<char> bloco(kBlocoCopia + 1);
  int posicao = 0;
  Avanco avanco(progresso, posicao);
  // The size serves the progress alone. The copy moves from 0 to 8: with 80000 bytes the step is
  // 10000, and a first block of 32766 moves it 3 points and carries 2766 on.
  avanco.inicia(tamanho > 0 ? static_cast<double>(tamanho) / 8.0 : 0);
  for (;;) {
    const std::size_t lidos = std::fread(bloco.data(), 1, kBlocoCopia, entrada.get());
    if (lidos == 0) {
      if (std::ferror(entrada.get())) return false;
      break;
    }
    if (!saida.write(bloco.data(), lidos)) return false;
    if (avanco.soma(static_cast<double>(lidos))) platform::pumpEvents();
  }
  if (!saida.commit()) return false;
  avanco.define(8);
  return true;
}

std::uint8_t TAnaliseEstrutura::AnalisaArquivo(const fs::path& arquivo, std::uint16_t anoBase,
                                               const ProgressoAnalise& progresso, const fs::path& pastaBanco,
                                               bool manterCopia, std::int32_t& estabelecimentos,
                                               std::int32_t& vinculos, bool analise, bool modoImportacao) {
  (void)analise;
  // Set up again in each run, because LeiauteAnterior may have changed since the constructor chose
  // the current layout.
  if (LeiauteAnterior)
    CarregaLeiauteAnterior();
  else
    CarregaLeiauteAtual();
  // A relative path is taken from the program folder.
  const fs::path origem = arquivo.is_relative() ? platform::programFolder() / arquivo : arquivo;
  interrupcao_.clear();
  const std::string anoTexto = std::to_string(anoBase).substr(0, 4);

  // -1 lies outside the range, so that define(0) counts as a change and reaches the callback.
  int posicao = -1;
  Avanco avanco(progresso, posicao);
  avanco.define(0);
  platform::table::Database banco("GDLUMO", pastaBanco);
  banco.deleteTable("Te8Stru");

  // The work copy is made in a folder of the program's own beside the
  // tables, never at its name among them: a file of the clerk's named so
  // stays as it is, and what a run killed midway left goes at the next run.
  // The folder goes, with the copy, however the run ends.
  platform::WorkFolder trabalho;
  std::error_code erroPasta;
  const bool pastaFeita = trabalho.make(
      pastaBanco, "analise", [](std::string_view nome) { return nome == kArquivoTrabalho; }, erroPasta);
  const fs::path copia = trabalho.path() / kArquivoTrabalho;
  // Declared after trabalho and so destroyed before it: the copy is closed when its folder goes.
  Arquivo leitura;
  if (pastaFeita && CopiaArquivoTrabalho(origem, copia, [&](int p) { avanco.define(p); }))
    leitura.reset(std::fopen(copia.c_str(), "rb"));
  if (!leitura) {
    platform::showMessage(QString::fromUtf8("Ocorreu erro na c\xC3\xB3pia do arquivo ") +
                              QString::fromStdString(arquivo.string()),
                          platform::DialogType::Warning, platform::Button::Ok);
    return FalhaCopiaTrabalho;
  }
  avanco.define(8);
  long long tamanho = 0;
  {
    std::error_code erro;
    const auto n = fs::file_size(copia, erro);
    tamanho = erro ? 0 : static_cast<long long>(n);
  }

  CargaArquivoLumo carga(pastaBanco, zero_, um_, dois_, nove_, LeiauteAnterior);
  bool falha = false, interrompido = false, retificacao = false;
  // A table that cannot be written (a full disk, a file in the way) ends the
  // check with its message; the caller stays where it is and loads nothing.
  const auto falhaTabela = [&](const platform::table::TableError& e) {
    leitura.reset();
    // Closing may fail as well; that second error is dropped so that the message shows the first.
    try {
      carga.Fecha(true);
    } catch (const platform::table::TableError&) {
    }
    platform::showMessage(QString::fromUtf8("Ocorreu erro na grava\xC3\xA7\xC3\xA3o das tabelas de trabalho: ") +
                              platform::cp1252ToQString(e.what()),
                          platform::DialogType::Warning, platform::Button::Ok);
    return FalhaTabelasTrabalho;
  };
  try {
    carga.CriaTabelas();
    Percurso percurso(*this, leitura.get(), tamanho, carga, pastaBanco, anoTexto, modoImportacao, avanco);
    // The counts live in percurso, which is gone once the exception leaves this block, so they are
    // copied out first.
    try {
      percurso.executa();
    } catch (...) {
      estabelecimentos = percurso.estabelecimentos;
      vinculos = percurso.vinculos;
      throw;
    }
    falha = percurso.falha;
    interrompido = percurso.interrompido;
    retificacao = percurso.retificacao;
    estabelecimentos = percurso.estabelecimentos;
    vinculos = percurso.vinculos;
  } catch (const platform::table::TableError& e) {
    return falhaTabela(e);
  } catch (...) {
    // Errors other than a table's, such as the read error thrown by garante, go on to the caller
    // after the copy and the tables are closed.
    leitura.reset();
    try {
      carga.Fecha(true);
    } catch (...) {
    }
    throw;
  }
  // Closed before keep below takes the file out of the folder.
  leitura.reset();
  try {
    carga.Fecha(falha || interrompido);
  } catch (const platform::table::TableError& e) {
    return falhaTabela(e);
  }
  // Kept only where no file has its name in the tables' folder.
  if (!falha && !interrompido && manterCopia) {
    std::error_code erro;
    trabalho.keep(kArquivoTrabalho, pastaBanco / kArquivoTrabalho, erro);
  }
  if (falha) return EstruturaComFalha;
  if (interrompido) return AnaliseInterrompida;
  return retificacao ? EstruturaRetificacao : EstruturaValida;
}

} // namespace gdlumo
