#pragma once
// The five pages of the consultation of a loaded declaration file: the
// responsible (TfmConsulta01), the establishments (02), one establishment
// (03), its links (04) and one link (05). Each page hides itself while the
// next is up; Voltar walks back one page, Fechar ends the whole
// consultation (and the file window with it). They read the work tables
// Te8resp, Te8emp and Te8vinc of the program's database folder.

#include "gdlumo/ui/consulta/ExibicaoConsulta.h"
#include "gdlumo/ui/declaracao/TDialogoCadeia.h"

#include <QSize>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace gdlumo {

class TdmGDLumo;

// What the pages share while one file is consulted.
struct TSessaoConsulta {
  platform::table::Database banco;
  TdmGDLumo* codigos = nullptr;
  int anoBase = 2009;
  std::vector<TLinhaConsulta> estabelecimentos;
  int estabelecimento = 0;  // current row
  std::vector<TLinhaConsulta> vinculos;
  int vinculo = 0;
  bool encerrada = false;  // a Fechar ended the consultation
};

class TPaginaConsulta : public TDialogoCadeia {
  Q_OBJECT
public:
  TPaginaConsulta(const QString& titulo, TSessaoConsulta& sessao, QWidget* parent);

  QPushButton* bbFechar() const { return fechar_; }
  // Hides this page and shows `proxima` modally; afterwards shows this page
  // again, or ends it too when the consultation was ended.
  void Abre(TPaginaConsulta* proxima);
  // Fechar: the consulted file's receipt is forgotten and every page ends.
  void EncerraConsulta();

protected:
  QPushButton* Botao(const QString& texto, const char* nome);
  // Buttons along the bottom, the Fechar button last; the screen rule.
  void Monta(QWidget* conteudo, std::initializer_list<QPushButton*> botoes, QSize largo);
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void reject() override;

  TSessaoConsulta& sessao_;

private:
  QPushButton* fechar_ = nullptr;
};

class TfmConsulta02;
class TfmConsulta03;
class TfmConsulta04;
class TfmConsulta05;

class TfmConsulta01 : public TPaginaConsulta {
  Q_OBJECT
public:
  TfmConsulta01(TSessaoConsulta& sessao, TfmConsulta02* lista, QWidget* parent);
  QPushButton* bbDisquete() const { return conteudo_; }
  QPushButton* bbRelatorio() const { return relatorio_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TfmConsulta02* lista_;
  QPushButton* conteudo_;
  QPushButton* relatorio_;
};

class TfmConsulta02 : public TPaginaConsulta {
  Q_OBJECT
public:
  TfmConsulta02(TSessaoConsulta& sessao, TfmConsulta03* estabelecimento, QWidget* parent);
  QTableWidget* grEmp() const { return grade_; }
  QLabel* paInfo() const { return info_; }
  QPushButton* bbConsultar() const { return consultar_; }
  QPushButton* bbVoltar() const { return voltar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void consulta();
  TfmConsulta03* estabelecimento_;
  QTableWidget* grade_;
  QLabel* info_;
  QPushButton* consultar_;
  QPushButton* voltar_;
};

class TfmConsulta03 : public TPaginaConsulta {
  Q_OBJECT
public:
  TfmConsulta03(TSessaoConsulta& sessao, TfmConsulta04* vinculos, QWidget* parent);
  QTabWidget* Paginas() const { return paginas_; }
  QPushButton* bbAnterior() const { return anterior_; }
  QPushButton* bbProximo() const { return proximo_; }
  QPushButton* bbEmpregados() const { return empregados_; }
  QPushButton* bbVoltar() const { return voltar_; }
  void ExibeEstabelecimento();
  void AtualizaNavegacao();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TfmConsulta04* vinculos_;
  QTabWidget* paginas_;
  QPushButton* anterior_;
  QPushButton* proximo_;
  QPushButton* empregados_;
  QPushButton* voltar_;
};

class TfmConsulta04 : public TPaginaConsulta {
  Q_OBJECT
public:
  TfmConsulta04(TSessaoConsulta& sessao, TfmConsulta05* vinculo, QWidget* parent);
  QTableWidget* grEmpregados() const { return grade_; }
  QRadioButton* rbPis() const { return pis_; }
  QRadioButton* rbNome() const { return nome_; }
  QPushButton* bbConsultar() const { return consultar_; }
  QPushButton* bbVoltar() const { return voltar_; }
  void PesquisaEmpregados(bool porNome);
  // The establishment's links by PIS, before the page is shown from the
  // establishment page (coming back from a link keeps the order and row).
  void Prepara();

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void consulta();
  TfmConsulta05* vinculo_;
  QTableWidget* grade_;
  QRadioButton* pis_;
  QRadioButton* nome_;
  QPushButton* consultar_;
  QPushButton* voltar_;
};

class TfmConsulta05 : public TPaginaConsulta {
  Q_OBJECT
public:
  TfmConsulta05(TSessaoConsulta& sessao, QWidget* parent);
  QTabWidget* Paginas() const { return paginas_; }
  QPushButton* bbAnterior() const { return anterior_; }
  QPushButton* bbProximo() const { return proximo_; }
  QPushButton* bbVoltar() const { return voltar_; }
  void ExibeVinculo();
  void AtualizaNavegacao();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  QTabWidget* paginas_;
  QPushButton* anterior_;
  QPushButton* proximo_;
  QPushButton* voltar_;
};

// The five pages of one consultation, made together and freed together.
class TPaginasConsulta {
public:
  TPaginasConsulta(QWidget* pai, const platform::table::Database& banco);
  ~TPaginasConsulta();
  // Shows the responsible page modally; answers once the consultation ended.
  void Executa();

  TSessaoConsulta& Sessao() { return sessao_; }
  TfmConsulta01* Pagina1() const { return p1_.get(); }
  TfmConsulta02* Pagina2() const { return p2_.get(); }
  TfmConsulta03* Pagina3() const { return p3_.get(); }
  TfmConsulta04* Pagina4() const { return p4_.get(); }
  TfmConsulta05* Pagina5() const { return p5_.get(); }

private:
  TSessaoConsulta sessao_;
  std::unique_ptr<TfmConsulta01> p1_;
  std::unique_ptr<TfmConsulta02> p2_;
  std::unique_ptr<TfmConsulta03> p3_;
  std::unique_ptr<TfmConsulta04> p4_;
  std::unique_ptr<TfmConsulta05> p5_;
};

} // namespace gdlumo
