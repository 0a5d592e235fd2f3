// The read-only walk of a declaration's items against the engine's floor,
// and the generation's line phase, on declarations of 100,000 and 1,000,000
// items (or the sizes given). In one process and on the same declaration,
// K times in turn (default 5), each figure's median printed:
// - floor: the walk's own select, fetched through the client library into a
//   loop that touches every byte of every column and converts nothing;
// - walk: the item collection's read-only list walk as the generation reads
//   (by key, every series month by month), and as the list of beneficiaries
//   reads (by beneficiary, three series as the year's figures), each against
//   the floor of its own select;
// - generation: the whole delivery file, and its line phase (from the start
//   to the last item's line).
// Each declaration (codes 0561, 0588, 1708 and 3208; individuals and legal
// entities) is stored once through the bulk import and kept under the build
// folder (bench-dados/percurso-N) or under the folder given with -d (a
// declaration of 1,000,000 items takes about 600 MB, its delivery text 1.4
// GB more while it is generated), made again when the shipped databases
// change. Run from the optimised build:
//   build/release/bench/vesk2010-percurso/vesk2010_percurso_bench [N ...] [-k K] [-d FOLDER] [--sem-geracao]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/MarcadorBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using benchvesk::Agora;
using benchvesk::Instante;
using benchvesk::Marcador;

namespace {

constexpr const char* kDeclarante = "12345678000195";
constexpr const char* kChave = "2009123456780001";
// Changes whenever the stored declaration would differ.
constexpr int kFormato = 1;

struct Medida {
  double parede = 0, cpu = 0;
};

Medida Entre(const Instante& de, const Instante& ate) {
  return {std::chrono::duration<double>(ate.parede - de.parede).count(), ate.cpu - de.cpu};
}

double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The share of item i in the declaration: codes in the order of the text,
// so that the bulk import stores them as the generation reads them.
const char* Codigo(long i, long n) {
  const long p = i * 10 / n;
  return p < 5 ? "0561" : p < 7 ? "0588" : p < 8 ? "1708" : "3208";
}

std::string Cnpj(long n) {
  const std::string base = std::to_string(10000000 + n) + "0001";
  return base + vesk::TNi::CalculaDVCnpj(base);
}

// The items through the bulk import, as an imported text stores them.
void Povoa(vesk::TVesk& vesk, long n) {
  vesk::TColecaoVeskItem colecao(vesk, vesk);
  auto item = vesk::TVeskItem::Create(vesk, vesk);
  colecao.DefineImportacao(true);
  colecao.DefineModoLista(1);
  colecao.DefineInterativo(false);
  for (long i = 0; i < n; ++i) {
    const char* codigo = Codigo(i, n);
    const bool pj = std::strcmp(codigo, "1708") == 0;
    item->Limpa();
    item->Beneficiario().AtribuiNi(pj ? Cnpj(i) : benchvesk::Cpf(i));
    item->Beneficiario().Nome.CarregaNome(benchvesk::Nome(i));
    vesk::TCodigoRetencao& linha = item->CodigoRetencao();
    linha.DefineCodigo(codigo);
    linha.Ano = "2009";
    linha.DefineAnexo("0");
    vesk.ObtemCodigosRetencao().CarregaCodigo(linha);
    vesk::TRendimentosTributaveis& r = item->Rendimentos();
    const int meses = std::strcmp(codigo, "0561") == 0 ? 13 : 12;
    for (int m = 1; m <= meses; ++m) {
      if ((i + m) % 17 == 0) continue;  // a month without pay
      r.Rendimento(m).AtribuiValor((1000 + i % 997) * 10000 + (i % 100) * 100);
      r.ImpostoRetido(m).AtribuiValor((100 + i % 89) * 10000 + m * 25);
      if (pj) continue;
      r.PrevidenciaOficial(m).AtribuiValor((110 + i % 13) * 10000);
      if (i % 3 == 0) r.Dependentes(m).AtribuiValor(15008 * 100);
      if (i % 29 == 0) r.PensaoAlimenticia(m).AtribuiValor(300 * 10000);
      if (i % 7 == 0) r.PrevidenciaPrivada(m).AtribuiValor(50 * 10000);
    }
    r.SomaDeducoes();
    colecao.GravaItem(*item);
  }
  colecao.DefineImportacao(false);
  colecao.AtualizaEstatisticas({});
}

// What the stored declaration depends on: the shipped databases it was
// copied from, and this program's way of filling it.
std::string Assinatura() {
  std::ostringstream s;
  s << "formato " << kFormato << "\n";
  for (const char* nome : {"Vesk.FDB", "VESK2010PD.FDB"}) {
    const fs::path p = benchvesk::PastaDados() / nome;
    std::error_code ec;
    s << nome << " " << fs::file_size(p, ec) << " "
      << fs::last_write_time(p, ec).time_since_epoch().count() << "\n";
  }
  return s.str();
}

std::string Le(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void IdentificaDeclaracao(vesk::TVesk& vesk, vesk::TErros& erros) {
  vesk.DefineErros(&erros);
  vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
  vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
  vesk.AtribuiAnoCalendario("2009");
  vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
  vesk.CalculaRegras2007();
}

// The program folder of a declaration of n items, stored when missing or
// made from other databases.
fs::path Declaracao(const fs::path& guardadas, long n) {
  const fs::path pasta = guardadas / ("percurso-" + std::to_string(n));
  const fs::path marca = pasta / "feito";
  const std::string assinatura = Assinatura();
  if (fs::exists(marca) && Le(marca) == assinatura) {
    platform::setProgramFolder(pasta);
    return pasta;
  }
  fs::remove_all(pasta);
  if (!benchvesk::PreparaPrograma(pasta)) return {};
  const Instante inicio = Agora();
  {
    vesk::TColecaoVesk catalogo;
    vesk::TErros erros;
    vesk::TVesk vesk;
    IdentificaDeclaracao(vesk, erros);
    catalogo.IncluiDeclaracao(vesk);
    Povoa(vesk, n);
  }
  vesk::TColecao::FechaConexoes();
  std::ofstream(marca) << assinatura;
  std::cout << "stored " << n << " items in " << Entre(inicio, Agora()).parede << " s (once, kept in " << pasta
            << ")\n";
  return pasta;
}

// The declaration of the catalogue as the generation loads it.
bool Carrega(vesk::TColecaoVesk& catalogo, vesk::TVesk& vesk, vesk::TErros& erros) {
  vesk.DefineErros(&erros);
  vesk.ObtemContribuinte().CarregaNi(kDeclarante);
  vesk.CarregaAnoCalendario("2009");
  return catalogo.AbreDeclaracao(vesk);
}

// The list's select, as the collection made it for its walk.
class ColecaoVista : public vesk::TColecaoVeskItem {
public:
  using TColecaoVeskItem::TColecaoVeskItem;
  std::string Selecao() const { return consultaPrincipal_->sql(); }
};

// How a walk reads: the generation's (by key, every series month by month)
// or the list of beneficiaries' (by beneficiary, three series, the year's
// figures).
struct Leitura {
  const char* nome;
  std::uint8_t ordem;
  std::uint8_t series;
  bool anual;
};

const Leitura kLeituras[] = {
    {"generation's walk", 1, vesk::TColecaoVeskItem::LeTodas, false},
    {"list's walk", 2,
     vesk::TColecaoVeskItem::LeRendimento | vesk::TColecaoVeskItem::LeDeducoes | vesk::TColecaoVeskItem::LeImposto,
     true},
};

void Configura(vesk::TColecaoVeskItem& itens, const Leitura& l) {
  itens.DefineOrdem(l.ordem);
  itens.DefineSomenteLeitura(true);
  itens.DefineSeriesLidas(l.series);
  itens.DefineSomenteAnual(l.anual);
  itens.DefineModoLista(1);
}

// The floor: the select run and fetched through the client library, every
// byte of every column touched, nothing converted. Answers the rows.
long Piso(platform::fb::Database& banco, const std::string& selecao, std::int32_t fonte, std::uint64_t& soma) {
  std::string sql = selecao;
  const std::string parametro = ":FONTE_DK";
  sql.replace(sql.find(parametro), parametro.size(), "?");
  platform::fb::Transaction t(&banco, {"read", "read_committed", "rec_version", "nowait"});
  t.start();
  ISC_STATUS_ARRAY status{};
  isc_stmt_handle h = 0;
  auto falhou = [&status](const char* onde) {
    if (status[0] == 1 && status[1] != 0) {
      isc_print_status(status);
      std::cerr << "floor: " << onde << " failed\n";
      std::exit(1);
    }
  };
  isc_dsql_allocate_statement(status, banco.handle(), &h);
  falhou("allocate");
  std::vector<char> saidaMem(XSQLDA_LENGTH(200));
  auto* saida = reinterpret_cast<XSQLDA*>(saidaMem.data());
  saida->version = SQLDA_VERSION1;
  saida->sqln = 200;
  isc_dsql_prepare(status, t.handle(), &h, 0, sql.c_str(), SQL_DIALECT_V6, saida);
  falhou("prepare");
  std::vector<std::vector<char>> buffers(static_cast<std::size_t>(saida->sqld));
  std::vector<short> nulos(static_cast<std::size_t>(saida->sqld));
  for (int i = 0; i < saida->sqld; ++i) {
    XSQLVAR& v = saida->sqlvar[i];
    buffers[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(v.sqllen) + 2, 0);
    v.sqldata = buffers[static_cast<std::size_t>(i)].data();
    v.sqlind = &nulos[static_cast<std::size_t>(i)];
  }
  std::vector<char> entradaMem(XSQLDA_LENGTH(1));
  auto* entrada = reinterpret_cast<XSQLDA*>(entradaMem.data());
  entrada->version = SQLDA_VERSION1;
  entrada->sqln = 1;
  entrada->sqld = 1;
  short nuloEntrada = 0;
  entrada->sqlvar[0].sqltype = SQL_LONG | 1;
  entrada->sqlvar[0].sqllen = sizeof fonte;
  entrada->sqlvar[0].sqlscale = 0;
  entrada->sqlvar[0].sqldata = reinterpret_cast<char*>(&fonte);
  entrada->sqlvar[0].sqlind = &nuloEntrada;
  isc_dsql_execute(status, t.handle(), &h, SQL_DIALECT_V6, entrada);
  falhou("execute");
  long linhas = 0;
  while (isc_dsql_fetch(status, &h, SQL_DIALECT_V6, saida) == 0) {
    ++linhas;
    for (int i = 0; i < saida->sqld; ++i) {
      const XSQLVAR& v = saida->sqlvar[i];
      if ((v.sqltype & 1) && *v.sqlind < 0) continue;
      std::size_t tamanho = static_cast<std::size_t>(v.sqllen);
      const unsigned char* p = reinterpret_cast<const unsigned char*>(v.sqldata);
      if ((v.sqltype & ~1) == SQL_VARYING) {
        std::uint16_t len = 0;
        std::memcpy(&len, p, 2);
        tamanho = len;
        p += 2;
      }
      for (std::size_t k = 0; k < tamanho; ++k) soma += p[k];
    }
  }
  falhou("fetch");
  isc_dsql_free_statement(status, &h, DSQL_drop);
  t.commit();
  return linhas;
}

// The size of a file and an FNV-1a hash of its bytes: two texts that
// differ in a byte differ here.
std::string Impressao(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::uint64_t hash = 14695981039346656037ULL;
  std::uint64_t tamanho = 0;
  std::vector<char> bloco(1 << 20);
  while (f) {
    f.read(bloco.data(), static_cast<std::streamsize>(bloco.size()));
    const auto lidos = static_cast<std::size_t>(f.gcount());
    for (std::size_t i = 0; i < lidos; ++i) hash = (hash ^ static_cast<unsigned char>(bloco[i])) * 1099511628211ULL;
    tamanho += lidos;
  }
  std::ostringstream s;
  s << tamanho << " bytes, FNV-1a " << std::hex << std::setw(16) << std::setfill('0') << hash;
  return s.str();
}

struct Figuras {
  std::map<std::string, std::vector<double>> parede, cpu;
  void Anota(const std::string& nome, const Medida& m) {
    parede[nome].push_back(m.parede);
    cpu[nome].push_back(m.cpu);
  }
  double P(const std::string& nome) const { return Mediana(parede.at(nome)); }
  double C(const std::string& nome) const { return Mediana(cpu.at(nome)); }
};

bool Mede(const fs::path& guardadas, long n, int vezes, bool geracao) {
  const fs::path programa = Declaracao(guardadas, n);
  if (programa.empty()) return false;
  platform::DriveTable::instance().set({{'C', platform::Drive{programa, platform::DriveType::Fixed, 0}}});
  platform::ScriptedDialogs dialogos;
  Figuras f;
  bool ok = true;
  std::string impressao;
  {
    vesk::TColecaoVesk catalogo;
    for (int vez = 0; vez < vezes && ok; ++vez) {
      for (const Leitura& l : kLeituras) {
        vesk::TErros erros;
        vesk::TVesk vesk;
        if (!Carrega(catalogo, vesk, erros)) {
          std::cerr << "the declaration is not in the catalogue\n";
          return false;
        }
        std::string selecao;
        std::int32_t fonte = 0;
        {
          ColecaoVista itens(vesk, vesk);
          Configura(itens, l);
          selecao = itens.Selecao();
          fonte = std::stoi(vesk.ObtemFonteDk());
        }
        // Floor and walk in turn, the floor first on odd turns.
        long lidosPiso = 0, lidosPercurso = 0;
        std::uint64_t soma = 0;
        auto piso = [&] {
          const Instante i = Agora();
          lidosPiso = Piso(*vesk::TColecao::ObtemBancoDeclaracao(), selecao, fonte, soma);
          f.Anota(std::string(l.nome) + " floor", Entre(i, Agora()));
        };
        auto percurso = [&] {
          vesk::TColecaoVeskItem itens(vesk, vesk);
          Configura(itens, l);
          auto item = vesk::TVeskItem::Create(vesk, vesk);
          const Instante i = Agora();
          lidosPercurso = 0;
          for (itens.CarregaPrimeiro(*item); !itens.NoFim(); itens.CarregaProximo(*item)) ++lidosPercurso;
          f.Anota(l.nome, Entre(i, Agora()));
        };
        if (vez % 2) piso(), percurso();
        else percurso(), piso();
        if (lidosPiso != n || lidosPercurso != n) {
          std::cerr << l.nome << ": " << lidosPercurso << " items walked, " << lidosPiso << " rows fetched, of " << n
                    << "\n";
          ok = false;
        }
      }
      if (!geracao) continue;
      vesk::TErros erros;
      vesk::TVesk vesk;
      IdentificaDeclaracao(vesk, erros);
      vesk::TArquivoVesk driver;
      vesk::TArquivoVesk::ParametrosGeracao p;
      p.Chaves = {kChave};
      p.Unidade = 'C';
      p.Estado = "DF";
      p.QuantidadeEsperada = n;
      Marcador linhas, compactacao, copia;
      bool cancelar = false;
      std::string resultado;
      const Instante inicio = Agora();
      const auto numero = driver.GeraDeclaracao(resultado, cancelar, vesk, catalogo, &linhas, &compactacao, &copia, p);
      const Instante fim = Agora();
      if (numero != 0 || !linhas.terminado) {
        std::cerr << "the generation answered " << numero << "\n";
        for (const QString& t : dialogos.texts()) std::cerr << "message: " << t.toStdString() << "\n";
        ok = false;
        break;
      }
      f.Anota("generation", Entre(inicio, fim));
      f.Anota("generation's line phase", Entre(inicio, linhas.fim));
      const std::string marca = Impressao(programa / "DADOS" / "Declar.txt");
      if (!impressao.empty() && marca != impressao) {
        std::cerr << "the text differs from one generation to the next\n";
        ok = false;
      }
      impressao = marca;
      std::error_code ec;
      fs::remove(vesk::CaminhoLocal(resultado), ec);
      fs::remove(programa / "DADOS" / "Declar.txt", ec);
    }
  }
  vesk::TColecao::FechaConexoes();
  if (!ok) return false;

  std::cout << std::fixed << std::setprecision(3);
  std::cout << "\n" << n << " items, medians of " << vezes << " runs (wall s, processor s, microseconds an item)\n";
  auto linha = [&](const std::string& nome) {
    std::cout << "  " << std::left << std::setw(34) << nome << std::right << std::setw(9) << f.P(nome) << " s"
              << std::setw(9) << f.C(nome) << " s" << std::setw(9) << std::setprecision(2) << f.P(nome) * 1e6 / n
              << " us" << std::setprecision(3) << "\n";
  };
  for (const Leitura& l : kLeituras) {
    const std::string nome = l.nome;
    linha(nome + " floor");
    linha(nome);
    // The ratio of each run, then their median: a floor and a walk of one
    // run met the same load.
    std::vector<double> razoes;
    for (std::size_t k = 0; k < f.parede[nome].size(); ++k) razoes.push_back(f.parede[nome][k] / f.parede[nome + " floor"][k]);
    std::cout << "  " << std::left << std::setw(34) << (nome + " / floor") << std::right << std::setw(9)
              << std::setprecision(2) << Mediana(razoes) << std::setprecision(3) << "   (each run:";
    for (double r : razoes) std::cout << " " << std::setprecision(2) << r;
    std::cout << std::setprecision(3) << ")\n";
  }
  if (geracao) {
    linha("generation's line phase");
    linha("generation");
    std::cout << "  text " << impressao << "\n";
    std::cout << "  line phase / generation's floor    " << std::setprecision(2)
              << f.P("generation's line phase") / f.P(std::string(kLeituras[0].nome) + " floor") << std::setprecision(3)
              << "\n";
  }
  for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return true;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<long> tamanhos;
  int vezes = 5;
  bool geracao = true;
  fs::path guardadas = benchvesk::PastaDados().parent_path().parent_path() / "bench-dados";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-k" && i + 1 < argc) vezes = std::max(1, std::atoi(argv[++i]));
    else if (a == "-d" && i + 1 < argc) guardadas = fs::absolute(argv[++i]);
    else if (a == "--sem-geracao") geracao = false;
    else tamanhos.push_back(std::atol(a.c_str()));
  }
  if (tamanhos.empty()) tamanhos = {100000, 1000000};
  for (long n : tamanhos)
    if (!Mede(guardadas, n, vezes, geracao)) return 1;
  std::cout << "peak memory " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  return 0;
}
