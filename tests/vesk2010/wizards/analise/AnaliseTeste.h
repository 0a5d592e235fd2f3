#pragma once
// What the tests of the analysis wizards share: a program folder with fresh
// copies of the shipped databases, drives C: (fixed), A:, B: and E:
// (removable) of temporary folders, D: the program folder, the tests'
// transmission library, and declaration texts in C:\entrada: the layout writers' complete
// text (clean) and variants of it made line by line.

#include "PondavixTeste.h"

#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/layout/TextoCompletoTeste.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "vesk2010/wizards/analise/AssistAnaliseComum.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace analiseteste {

namespace fs = std::filesystem;

inline QString u(const char* t) { return QString::fromUtf8(t); }

// A 730-column line with the texts at their (1-based) columns.
inline std::string Linha(std::vector<std::pair<int, std::string>> campos) {
  std::string l(730, ' ');
  for (const auto& [coluna, texto] : campos) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

// A declarant line: year (28-31), declarant kind (34), generation indicator
// (35), special situation (33), judicial depositary (41), name (43-102).
inline std::string Declarante(const std::string& ano, const std::string& indicador = "0", const char* situacao = "0",
                              const char* depositario = "0", const char* nome = "EMPRESA TESTE") {
  return Linha({{1, "00000001"}, {9, "1"}, {10, textoteste::kCnpj}, {24, "VESK"}, {28, ano}, {32, "O"},
                {33, situacao}, {34, "2"}, {35, indicador}, {36, "0"}, {37, "2010"}, {41, depositario},
                {43, nome}});
}

inline std::vector<std::string> LeLinhas(const fs::path& nome) {
  std::vector<std::string> v;
  vesk::ArquivoTexto a;
  if (!a.Abre(nome)) return v;
  for (std::string l; a.LeLinha(l);) v.push_back(l);
  return v;
}

inline void GravaLinhas(const fs::path& nome, const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\r\n";
  testsupport::writeFile(nome, s);
}

// Columns 1-8 numbered again from 1.
inline void Renumera(std::vector<std::string>& linhas) {
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    linhas[i].replace(0, 8, std::string(8 - n.size(), '0') + n);
  }
}

class Analise : public testsupport::ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    platform::setProgramFolder(bancos.Dados().parent_path());
    // The data folder, where the receipt settings are packed from, lies on a
    // drive of its own.
    platform::DriveTable::instance().setDrive('D', {bancos.Dados().parent_path(), platform::DriveType::Fixed, 0});
    fs::create_directories(C() / "entrada");
    textoteste::DeclaracaoCompleta completa;
    ASSERT_TRUE(completa.Escreve(Local("Completa.txt")));
    completa_ = LeLinhas(Local("Completa.txt"));
    ASSERT_EQ(completa_.size(), 12u);
  }

  // The local file of a text in C:\entrada, and its name as the user types it.
  fs::path Local(const std::string& nome) const { return C() / "entrada" / nome; }
  static QString Digitado(const std::string& nome) { return QString::fromStdString("C:\\entrada\\" + nome); }

  // The complete text's lines, changed by altera, written to nome.
  template <class F>
  QString Variante(const std::string& nome, F altera) {
    std::vector<std::string> linhas = completa_;
    altera(linhas);
    GravaLinhas(Local(nome), linhas);
    return Digitado(nome);
  }
  // The complete text with an unknown record type in its fourth line (the
  // line is rejected) and, when limite, 10,050 more such lines.
  QString ComErros(int extras = 0) {
    return Variante(extras ? "Limite.txt" : "Erros.txt", [extras](std::vector<std::string>& l) {
      std::string invalida = l[1];
      invalida[8] = 'X';
      l.insert(l.begin() + 3, static_cast<std::size_t>(1 + extras), invalida);
      Renumera(l);
    });
  }

  // Every delivery file anywhere on a drive folder.
  static std::vector<fs::path> Entregas(const fs::path& raiz) {
    std::vector<fs::path> r;
    for (const auto& e : fs::recursive_directory_iterator(raiz))
      if (e.path().extension() == ".dec") r.push_back(e.path());
    return r;
  }

  // Voltar, Avançar, Concluir, Cancelar.
  static std::vector<bool> Botoes(const vesk::TFormAssist& a) {
    return {a.BtnRetornar()->isEnabled(), a.BtnAvancar()->isEnabled(), a.BtnOK()->isEnabled(),
            a.CancelBtn()->isEnabled()};
  }
  // The texts of row r of the sample grid, columns de to ate.
  static std::vector<std::string> Celulas(const vesk::TFoAssistAnaliseComum& a, int r, int de, int ate) {
    std::vector<std::string> v;
    for (int c = de; c <= ate; ++c) v.push_back(a.GrdImpDecl()->ObtemTextoCelula(c, r).toStdString());
    return v;
  }
  // The number of filled rows of the sample grid.
  static int LinhasAmostra(const vesk::TFoAssistAnaliseComum& a) {
    int n = 0;
    while (n < 20 && !a.GrdImpDecl()->ObtemTextoCelula(0, n + 1).isEmpty()) ++n;
    return n;
  }

  testsupport::BancosVesk bancos;
  std::vector<std::string> completa_;
};

} // namespace analiseteste
