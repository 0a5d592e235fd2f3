#pragma once
// The list of catalogued declarations of the repair and head-office change
// windows: a query of the control database with a transaction of its own
// ("read_committed", "rec_version", "nowait"), its rows kept with the masked
// CPF/CNPJ and shown in the columns each window asks for, a double click or
// Enter that chooses, and, where the window wants it, the type-ahead search
// (the typed text is looked for once the user has paused).

#include "vesk2010/ui/ListaCatalogo.h"

#include <QDateTime>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::fb {
class Query;
class Transaction;
}

namespace vesk {

class TGradeCatalogo : public QTableWidget {
  Q_OBJECT
public:
  using Linha = TListaCatalogo::Linha;
  enum class Campo { CpfCnpj, Nome, Ano };
  struct Coluna {
    Campo campo;
    QString titulo;
    int caracteres;  // width in digits (the name takes the room left)
  };

  TGradeCatalogo(std::vector<Coluna> colunas, QWidget* pai = nullptr);
  ~TGradeCatalogo() override;

  // Runs the query on the control database and shows its rows, the first
  // one current; false (the database has told why) when it cannot be read.
  bool Abre(const std::vector<std::string>& sql);
  // Ends the query and its transaction.
  void Fecha();
  bool Aberta() const { return consulta_ != nullptr; }

  const std::vector<Linha>& Linhas() const { return linhas_; }
  const Linha* Atual() const;
  void Posiciona(int linha);

  // Type-ahead (off by default).
  void DefineBuscaDigitada(bool liga) { buscaDigitada_ = liga; }
  void TeclaDigitada(QChar c);
  void BuscaDigitada();
  QTimer* Timer1() { return &timer_; }

  // A double click or Enter on a row.
  std::function<void()> AoEscolher;

protected:
  void keyPressEvent(QKeyEvent* evento) override;

private:
  std::vector<Coluna> colunas_;
  std::unique_ptr<platform::fb::Transaction> transacao_;
  std::unique_ptr<platform::fb::Query> consulta_;
  std::vector<Linha> linhas_;
  bool buscaDigitada_ = false;
  QTimer timer_;
  QString textoDigitado_;
  QDateTime horaDigitacao_;
};

} // namespace vesk
