#pragma once
// What the import wizard's tests share: a program folder with fresh copies
// of the shipped databases whose drive C: is that folder, its catalogue,
// declaration texts made by the layout writers or by hand, and the wizard
// shown and driven through its buttons. Dialogs are scripted (bancos).

#include "vesk2010/layout/TextoCompletoTeste.h"
#include "vesk2010/db/ItensVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// QStrings in the failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace importacaoteste {

namespace fs = std::filesystem;
using vesk::TFoAssistImportacao;

inline QString u(const char* t) { return QString::fromUtf8(t); }

// A 730-column line with the texts at their (1-based) columns.
inline std::string Linha(std::vector<std::pair<int, std::string>> campos) {
  std::string l(730, ' ');
  for (const auto& [coluna, texto] : campos) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

// A declarant record. situacao: column 33; pessoa: column 34 ("1" CPF,
// "2" CNPJ); natureza: the generation indicator of column 35; depositario:
// column 41.
struct Tipo1 {
  std::string ni = textoteste::kCnpj;
  std::string ano = "2009";
  std::string situacao = "1";
  std::string pessoa = "2";
  std::string natureza = "0";
  std::string depositario = "0";
  std::string nome = "EMPRESA TESTE";
  std::string Texto() const {
    const std::string numero = pessoa == "1" ? "000" + ni : ni;
    return Linha({{1, "00000001"},
                  {9, "1"},
                  {10, numero},
                  {24, "VESK"},
                  {28, ano},
                  {32, "O"},
                  {33, situacao},
                  {34, pessoa},
                  {35, natureza},
                  {36, "0"},
                  {37, "2010"},
                  {41, depositario},
                  {43, nome}});
  }
};

inline void Grava(const fs::path& nome, const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\r\n";
  testsupport::writeFile(nome, s);
}

// A valid CNPJ of the root of textoteste::kCnpj with another order number.
inline std::string Filial(const char* ordem) {
  const std::string base = std::string(textoteste::kCnpj).substr(0, 8) + ordem;
  return base + vesk::TNi::CalculaDVCnpj(base);
}

// The program folder, drive C: on it, and the catalogue.
class Programa {
public:
  Programa() {
    platform::DriveTable::instance().set({{'C', platform::Drive{Pasta(), platform::DriveType::Fixed, 0}}});
    catalogo = std::make_unique<vesk::TColecaoVesk>();
    fs::create_directories(Entrada());
  }
  ~Programa() {
    catalogo.reset();
    platform::DriveTable::instance().reset();
  }
  fs::path Pasta() const { return bancos.Dados().parent_path(); }
  fs::path Entrada() const { return Pasta() / "entrada"; }
  fs::path Dados() const { return bancos.Dados(); }

  // A declaration in the catalogue (its database connected to v).
  void Cataloga(vesk::TVesk& v, const std::string& ni, const char* ano, const char* nome = "EMPRESA TESTE") {
    v.ObtemContribuinte().AtribuiNi(ni);
    v.ObtemContribuinte().Nome.CarregaNome(nome);
    v.AtribuiAnoCalendario(ano);
    v.CalculaRegras2007();
    if (v.ObtemContribuinte().TipoNi() == vesk::TiposNi::Cnpj) v.AtribuiNatureza(v.EntradaNatureza(0));
    catalogo->IncluiDeclaracao(v);
    catalogo->Reabre();
    EXPECT_TRUE(catalogo->AbreDeclaracao(v));
  }

  // The first row of a select on the declaration database.
  static std::map<std::string, std::string> Le(const std::string& sql) {
    return testsupport::BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoDeclaracao(), sql);
  }
  static int Conta(const std::string& sql) { return std::stoi(Le(sql).at("N")); }
  static std::map<std::string, std::string> Catalogado(const std::string& sql) {
    return testsupport::BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(), sql);
  }

  testsupport::BancosVesk bancos;
  std::unique_ptr<vesk::TColecaoVesk> catalogo;
};

// The wizard over the program's catalogue, shown and active.
class Assistente {
public:
  explicit Assistente(Programa& p) : a(nullptr) {
    EXPECT_TRUE(a.Prepara(*p.catalogo, ""));
    testsupport::MostraAtiva(&a);
  }
  // Page 2 with the file (and the kind) chosen.
  void Arquivo(const fs::path& nome, bool comprovante = false) {
    if (a.PaginaAtual == 1) testsupport::Clica(a.BtnAvancar());
    (comprovante ? a.RBComprovante() : a.RBDeclaracao())->setChecked(true);
    a.EdArquivo()->setText(QString::fromStdString(nome.string()));
  }
  void Avanca() { testsupport::Clica(a.BtnAvancar()); }
  void Conclui() { testsupport::Clica(a.BtnOK()); }
  void Volta() { testsupport::Clica(a.BtnRetornar()); }
  void Cancela() { testsupport::Clica(a.CancelBtn()); }
  // Voltar, Avançar, Concluir, Cancelar.
  std::vector<bool> Botoes() const {
    return {a.BtnRetornar()->isEnabled(), a.BtnAvancar()->isEnabled(), a.BtnOK()->isEnabled(),
            a.CancelBtn()->isEnabled()};
  }

  TFoAssistImportacao a;
};

// The descriptions the last import wrote, for failure messages.
inline std::string Achados(const TFoAssistImportacao& a) {
  return testsupport::readFile(vesk::TArquivosErro::Pasta() / (a.NomeArquivoErroImportacao + ".dsc"));
}

class Medidor : public vesk::TMedidor {
public:
  void DefineMinimo(std::int64_t) override {}
  void DefineMaximo(std::int64_t v) override { maximo = v; }
  void DefinePosicao(std::int64_t v) override { posicao = v; }
  std::int64_t Posicao() const override { return posicao; }
  std::int64_t Maximo() const override { return maximo; }
  std::int64_t maximo = 0, posicao = 0;
};

// A delivery file made by the generation, in a program folder of its own,
// from a stored 2009 declaration of textoteste::kCnpj (nature 0, a court
// depositary): two beneficiaries of its own under 0561 and a court process
// (the process form of the court annex) with one; copied to destino. nome,
// when given, receives the name the generation gave it (its header
// record's own checksum counts that name).
inline void GeraEntrega(const fs::path& destino, std::string* nome = nullptr) {
  Programa p;
  vesk::TErros erros;
  vesk::TVesk v;
  v.DefineErros(&erros);
  v.ObtemContribuinte().AtribuiNi(textoteste::kCnpj);
  v.AtribuiAnoCalendario("2009");
  v.CalculaRegras2007();
  v.DefineScp(false);
  testsupport::Identifica(v, "EMPRESA ENTREGUE");
  v.AtribuiNatureza(v.EntradaNatureza(0));
  v.DefineDepositarioJudicial(1);
  p.catalogo->IncluiDeclaracao(v);
  using testsupport::Cpf;
  ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(
      testsupport::GravaItemDe(v, nullptr, "0561", Cpf(1), {{"I", 1, 100000}, {"T", 1, 1000}})));
  ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(
      testsupport::GravaItemDe(v, nullptr, "0561", Cpf(2), {{"I", 2, 200000}, {"T", 2, 2000}})));
  vesk::TAnexoFC processo(v, 1);
  v.TipoAnexo = 1;
  testsupport::GravaFonteAnexo(v, processo, "20090012345670001", "");
  v.TipoAnexo = 0;
  ASSERT_TRUE(vesk::TColecaoVeskItem::Gravado(
      testsupport::GravaItemDe(v, &processo, "5936", Cpf(3), {{"I", 3, 300000}, {"T", 3, 3000}})));
  vesk::LiberaAnexos(v);

  vesk::TArquivoVesk driver;
  vesk::TArquivoVesk::ParametrosGeracao g;
  g.Chaves = {"2009" + std::string(vesk::TNi::SemDVCnpj(textoteste::kCnpj))};
  g.Unidade = 'C';
  g.Pasta = "C:\\QUALQUER";
  g.Estado = "DF";
  g.QuantidadeEsperada = 3;
  Medidor linhas, compactacao, copia;
  const bool cancelar = false;
  std::string resultado;
  ASSERT_EQ(driver.GeraDeclaracao(resultado, cancelar, v, *p.catalogo, &linhas, &compactacao, &copia, g), 0)
      << p.bancos.dialogos.texts().join("|").toStdString();
  fs::copy_file(vesk::CaminhoLocal(resultado), destino, fs::copy_options::overwrite_existing);
  if (nome) *nome = vesk::CaminhoLocal(resultado).filename().string();
}

// Runs acao at the next pass of the event loop in which the condition holds
// (for a wizard whose work pumps events while the test's click runs it);
// given up when dono goes. sempre: at every such pass (an answer for every
// question, so that a question asked again fails the test instead of
// waiting for ever).
inline void Quando(QObject* dono, std::function<bool()> condicao, std::function<void()> acao, bool sempre = false) {
  auto* timer = new QTimer(dono);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, condicao, acao, sempre] {
    if (!condicao()) return;
    if (!sempre) {
      timer->stop();
      timer->deleteLater();
    }
    acao();
  });
  timer->start();
}

// Every duplicate of the import the wizard runs next is kept as stored, the
// answer applied to all.
inline void MantemTodos(TFoAssistImportacao* a) {
  Quando(a, [a] { return a->DecisaoPendente(); },
         [a] {
           testsupport::Clica(a->RBManter());
           testsupport::Clica(a->CBTodosReg());
           testsupport::Clica(a->BtnAvancar());
         },
         true);
}

} // namespace importacaoteste
