#pragma once
// The declaration choice of the print wizard: the catalogued declarations
// of 2004 on, filtered by CPF/CNPJ, name and year as the user types (the
// texts reach the database as bound patterns, so an apostrophe or a "%" is
// just a character), the check-digit rule of the number filter (typing the
// right check digits keeps the list), the return to the last list with
// message 351 when a filter matches nothing, and the type-ahead search over
// the list.

#include "vesk2010/ui/ListaCatalogo.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace platform::fb {
class Query;
class Transaction;
}

namespace vesk {

class TCatalogoRelatorios : public QWidget {
  Q_OBJECT
public:
  using Linha = TListaCatalogo::Linha;

  // The filter texts the query binds (empty: no condition).
  struct Filtro {
    std::string cpfCnpj, nome, ano;
  };

  explicit TCatalogoRelatorios(QWidget* parent = nullptr);
  ~TCatalogoRelatorios() override;

  // Binds the query to the control database and lists every declaration of
  // 2004 on; false (the database has told why) when it cannot be read.
  bool Abre();
  void Fecha();
  bool Aberta() const;

  // The LIKE pattern of a filter text: "%", "_" and "\" escaped, "%" added.
  static std::string Padrao(const std::string& texto);
  // Whether the number filter holds a number with its right check digit(s).
  static bool DVDigitado(const std::string& texto);
  void AplicaFiltro();

  const std::vector<Linha>& Linhas() const { return linhas_; }
  const Linha* Atual() const;
  void Posiciona(int linha);

  void TeclaDigitada(QChar c);
  void BuscaDigitada();
  // Keys that reach the window unused (the focus on a button, say) feed
  // the search too while the list is shown.
  void OuveJanela(QWidget* janela);

  QLineEdit* edtCPFCNPJ() const { return edtCPFCNPJ_; }
  QLineEdit* edtNome() const { return edtNome_; }
  QLineEdit* edtAnoCalendario() const { return edtAnoCalendario_; }
  QTableWidget* DBGrDeclaracao() const { return grade_; }
  QTimer* Timer1() { return &timer_; }

  // A double click on the list or Enter on it.
  std::function<void()> AoEscolher;
  // After the list was read again.
  std::function<void()> AoMudar;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  Filtro FiltroAtual() const;
  bool Executa(const Filtro& filtro);
  void Preenche();

  QLineEdit* edtCPFCNPJ_ = nullptr;
  QLineEdit* edtNome_ = nullptr;
  QLineEdit* edtAnoCalendario_ = nullptr;
  QTableWidget* grade_ = nullptr;
  std::unique_ptr<platform::fb::Transaction> transacao_;
  std::unique_ptr<platform::fb::Query> consulta_;
  Filtro filtroAtual_;
  std::vector<Linha> linhas_;
  QTimer timer_;
  QWidget* janela_ = nullptr;
  QString textoDigitado_;
  QDateTime horaDigitacao_;
};

} // namespace vesk
