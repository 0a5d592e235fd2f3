#include "vesk2010/wizards/PesquisaDeclaracoes.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/valores/Ni.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGeradas = "Geradas.xml";

char Maiuscula(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string Maiusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Maiuscula(c);
  return r;
}

// Wildcards as the system matched file names: "?" one character, "*" any
// run; case ignored.
bool Casa(std::string_view nome, std::string_view padrao) {
  std::size_t n = 0, p = 0, estrela = std::string_view::npos, volta = 0;
  while (n < nome.size()) {
    if (p < padrao.size() && (padrao[p] == '?' || Maiuscula(padrao[p]) == Maiuscula(nome[n]))) {
      ++n;
      ++p;
    } else if (p < padrao.size() && padrao[p] == '*') {
      estrela = p++;
      volta = n;
    } else if (estrela != std::string_view::npos) {
      p = estrela + 1;
      n = ++volta;
    } else {
      return false;
    }
  }
  while (p < padrao.size() && padrao[p] == '*') ++p;
  return p == padrao.size();
}

std::string SemBrancosFinais(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Trecho(std::string_view s, std::size_t inicio1, std::size_t tamanho) {
  if (inicio1 - 1 >= s.size()) return {};
  return std::string(s.substr(inicio1 - 1, tamanho));
}

QDateTime Horario(const fs::file_time_type& t) {
  const auto sistema = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::file_clock::to_sys(t));
  return QDateTime::fromMSecsSinceEpoch(sistema.time_since_epoch().count());
}

std::string NomeCp1252(const fs::path& p) { return platform::utf8ToCp1252(p.filename().string()); }

void EscapaXml(std::string& saida, std::string_view texto) {
  for (char c : texto) {
    switch (c) {
      case '&': saida += "&amp;"; break;
      case '<': saida += "&lt;"; break;
      case '>': saida += "&gt;"; break;
      case '"': saida += "&quot;"; break;
      case '\'': saida += "&apos;"; break;
      default: saida += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;  // XML allows no control characters
    }
  }
}

} // namespace

std::string TDeclaracaoGerada::CpfCnpj() const {
  std::string t = NrPfPj;
  TNi::FormataPorTamanho(t);
  return t;
}

std::string TDeclaracaoGerada::HashFormatado() const {
  std::string t = Hash;
  TNumeroRecibo::Formata(t);
  return t;
}

std::string TDeclaracaoGerada::CaminhoCompleto() const { return Caminho + "\\" + NomeArquivo; }

bool TPesquisaDeclaracoes::NomeDeEntrega(std::string_view nome) {
  // "???????????*-VESK-2010-????-*-*.*", cut so that no trigraph forms.
  static constexpr std::string_view kPadrao = "??????????" "?*-VESK-2010-???" "?-*-*.*";
  // "*.*" also takes a name without an extension, as the system's search did.
  return Casa(nome, kPadrao) || Casa(nome, kPadrao.substr(0, kPadrao.size() - 2));
}

bool TPesquisaDeclaracoes::LeCabecalho(std::string_view cabecalho, TDeclaracaoGerada& linha) {
  // The first volume ("0" alone, "1" of several) of a 2010 delivery file
  // of this layout.
  if (cabecalho.size() < 124 || (cabecalho[123] != '0' && cabecalho[123] != '1')) return false;
  if (Maiusculas(cabecalho.substr(0, 12)) != "VESK    2010" || cabecalho.substr(16, 4) != "2080") return false;
  linha.Ano = Trecho(cabecalho, 13, 4);
  linha.Tipo = cabecalho[20] != '0' ? "Retificadora" : "Original";
  linha.InPfPj = cabecalho[35] == '1' ? "1" : "2";
  linha.NrPfPj = Trecho(cabecalho, 22, linha.InPfPj == "1" ? 11 : 14);
  linha.Nome = SemBrancosFinais(Trecho(cabecalho, 40, 60));
  linha.Hash.clear();
  if (linha.ComRecibo) {
    const std::string base = Trecho(cabecalho, 102, 10);
    std::string digitos;
    TNumeroRecibo::CalculaDV(base, digitos);
    linha.Hash = base + digitos;
  }
  return true;
}

void TPesquisaDeclaracoes::PesquisaPasta(const fs::path& pasta, const std::string& pastaUnidade,
                                         std::vector<TDeclaracaoGerada>& achadas) const {
  std::error_code erro;
  std::vector<fs::directory_entry> arquivos;
  std::set<std::string> nomes;  // upper case, for the receipts
  for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const std::string nome = NomeCp1252(it->path());
    nomes.insert(Maiusculas(nome));
    if (NomeDeEntrega(nome)) arquivos.push_back(*it);
  }
  for (const fs::directory_entry& entrada : arquivos) {
    TDeclaracaoGerada linha;
    linha.NomeArquivo = NomeCp1252(entrada.path());
    const std::size_t ponto = linha.NomeArquivo.rfind('.');
    const std::string semExtensao = Maiusculas(linha.NomeArquivo.substr(0, ponto));
    if (ponto != std::string::npos && Maiusculas(linha.NomeArquivo.substr(ponto)) == ".REC") continue;
    linha.ComRecibo = nomes.count(semExtensao + ".REC") != 0;
    if (Modo == SemRecibo && linha.ComRecibo) continue;
    if (Modo == ComRecibo && !linha.ComRecibo) continue;
    std::string cabecalho;
    LeInicioArquivo(entrada.path(), cabecalho);
    if (cabecalho.empty() || !LeCabecalho(cabecalho, linha)) continue;
    std::error_code e;
    const auto quando = entrada.last_write_time(e);
    if (!e) linha.DataGera = Horario(quando);
    linha.Caminho = pastaUnidade;
    achadas.push_back(std::move(linha));
  }
}

std::vector<TDeclaracaoGerada> TPesquisaDeclaracoes::Pesquisa() const {
  std::vector<TDeclaracaoGerada> achadas;
  const platform::DriveTable& tabela = platform::DriveTable::instance();
  for (char letra = 'A'; letra <= 'Z'; ++letra) {
    const auto unidade = tabela.drive(letra);
    // No drive, or no medium or not ready: its size cannot be read.
    if (!unidade || unidade->type == platform::DriveType::None || !tabela.totalSpace(letra)) continue;
    const bool cd = unidade->type == platform::DriveType::CdRom;
    const std::string raiz = std::string(1, letra) + ":";
    try {
      // With mode 0 the CD flag asks for the roots of CD drives only.
      if (Modo == SemRecibo && IncluiCD) {
        if (cd) PesquisaPasta(unidade->folder, raiz, achadas);
        continue;
      }
      if ((unidade->type == platform::DriveType::Removable || (cd && IncluiCD)) && (letra == 'A' || letra == 'B')) {
        PesquisaPasta(unidade->folder, raiz, achadas);
        continue;
      }
      const fs::path leiaute = platform::resolveNoCase(unidade->folder / "Declaracoes Gravadas OZT" / "Vesk2010");
      std::error_code erro;
      if (!fs::is_directory(leiaute, erro)) continue;
      const std::string raizLeiaute = raiz + "\\" + NomeCp1252(leiaute.parent_path()) + "\\" + NomeCp1252(leiaute);
      // One folder per CPF/CNPJ, in it one per year: both levels are searched.
      auto subpastas = [](const fs::path& pasta) {
        std::vector<fs::path> r;
        std::error_code e;
        for (fs::directory_iterator it(pasta, e), fim; !e && it != fim; it.increment(e)) {
          std::error_code d;
          if (it->path().filename().string().starts_with('.') || !it->is_directory(d)) continue;
          r.push_back(it->path());
        }
        return r;
      };
      for (const fs::path& ni : subpastas(leiaute)) {
        const std::string niUnidade = raizLeiaute + "\\" + NomeCp1252(ni);
        PesquisaPasta(ni, niUnidade, achadas);
        for (const fs::path& ano : subpastas(ni)) PesquisaPasta(ano, niUnidade + "\\" + NomeCp1252(ano), achadas);
      }
    } catch (const std::exception&) {
      // A drive that fails part-way only ends that drive.
    }
  }
  Ordena(achadas);
  return achadas;
}

void TPesquisaDeclaracoes::Ordena(std::vector<TDeclaracaoGerada>& linhas) {
  std::stable_sort(linhas.begin(), linhas.end(), [](const TDeclaracaoGerada& a, const TDeclaracaoGerada& b) {
    if (a.InPfPj != b.InPfPj) return a.InPfPj < b.InPfPj;
    if (a.NrPfPj != b.NrPfPj) return a.NrPfPj < b.NrPfPj;
    return a.DataGera < b.DataGera;
  });
}

bool TPesquisaDeclaracoes::GravaGeradas(const std::vector<TDeclaracaoGerada>& linhas) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Geradas>\r\n";
  for (const TDeclaracaoGerada& l : linhas) {
    const std::pair<const char*, std::string> campos[] = {
        {"CPF_CNPJ", l.CpfCnpj()},
        {"ANO", l.Ano},
        {"DATA_GERA", l.DataGera.isValid() ? l.DataGera.toString(Qt::ISODate).toStdString() : std::string()},
        {"HASH", l.Hash},
        {"TIPO", l.Tipo},
        {"NOME_ARQUIVO", l.NomeArquivo},
        {"CAMINHO", l.Caminho},
        {"NOME", l.Nome},
        {"IN_PF_PJ", l.InPfPj},
        {"NR_PF_PJ", l.NrPfPj}};
    xml += "  <Declaracao";
    for (const auto& [nome, valor] : campos) {
      xml += ' ';
      xml += nome;
      xml += "=\"";
      EscapaXml(xml, valor);
      xml += '"';
    }
    xml += "/>\r\n";
  }
  xml += "</Geradas>\r\n";
  return static_cast<bool>(TPastaDados::EscreveTexto(kGeradas, xml));
}

fs::path TPesquisaDeclaracoes::ArquivoGeradas() { return TPastaDados::Arquivo(kGeradas).caminho; }

} // namespace vesk
