#pragma once
// The list of catalogued declarations that the start, open and delete
// dialogs share: three filters above it (CPF/CNPJ, name, year) that rebuild
// the query on every change, the check-digit rule of the CPF/CNPJ filter
// (typing the right check digits keeps the list), the return to the last
// list that had rows with message 351, the key filter of the number and year
// filters, and the type-ahead search over the list. The delete dialog's list
// adds a check box column. The list is read as the other lists of the
// program are (GradeLista.h): a name too long for its column shows whole as
// its tool tip, the columns widen by dragging, and the list asks for the
// width that shows every name whole.

#include "vesk2010/ui/GradeLista.h"

#include <QTimer>
#include <QWidget>

#include <QDateTime>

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

class TListaCatalogo : public QWidget {
  Q_OBJECT
public:
  enum class Modo { Inicial, Abrir, Excluir };

  struct Linha {
    int veskDk = 0;
    std::string pessoa;   // IN_PF_PJ
    std::string numero;   // NR_PF_PJ, without check digits
    std::string nome;     // NM_NM_EMPR
    std::string ano;      // AN_RETENCA
    std::string arquivo;  // ARQUIVO (delete list)
    int status = 0;       // IN_STATUS
    std::string cpfCnpj;  // masked, with check digits
    int imagem = 0;       // 1 recorded, 2 transmitted, else 0
  };

  explicit TListaCatalogo(Modo modo, QWidget* parent = nullptr);
  ~TListaCatalogo() override;

  // Binds the query to the control database and opens it; false (after the
  // database's message) when it cannot be read.
  bool Abre();

  // A row of the catalogue as the query has it: the masked number with its
  // check digits, the columns the query has (VESK_DK, ARQUIVO, IN_STATUS).
  static Linha LeLinha(const platform::fb::Query& consulta);

  // The SQL of the initial list and of a filtered one.
  std::vector<std::string> SqlInicial() const;
  std::vector<std::string> SqlFiltro() const;
  std::string MontaFiltro() const;
  bool DVDigitado() const;
  void AplicaFiltro();

  const std::vector<Linha>& Linhas() const { return linhas_; }
  int LinhaAtual() const;
  const Linha* Atual() const;
  void Posiciona(int linha);
  // Rows ticked in the delete list, in the order they were ticked.
  std::vector<int> Selecionadas() const { return selecao_; }
  void AlternaSelecao(int linha);
  void LimpaSelecao();

  // Type-ahead: a typed character, and the search once the pause is over.
  void TeclaDigitada(QChar c);
  void BuscaDigitada();
  // The row a typed text finds: the first individual whose number starts
  // with it, else the first company, else the first masked number that
  // starts with it; -1 for none.
  static int LinhaDigitada(const std::vector<Linha>& linhas, const std::string& digitado);
  const QString& TextoDigitado() const { return textoDigitado_; }

  void HabilitaLista(bool habilitada);

  QLineEdit* edtCPFCNPJ() const { return edtCPFCNPJ_; }
  QLineEdit* edtNome() const { return edtNome_; }
  QLineEdit* edtAnoCalendario() const { return edtAnoCalendario_; }
  QTableWidget* Grade() const { return grade_; }
  QTimer* Timer1() { return &timer_; }

  // As wide as every column whole asks.
  QSize sizeHint() const override;

  // The list was double-clicked (or Enter pressed on it).
  std::function<void()> AoEscolher;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void changeEvent(QEvent* evento) override;

private:
  TGradeLista::Medida Mede(int coluna) const;
  void AjustaLinhas();
  bool executa(const std::vector<std::string>& sql);
  void preencheGrade();
  int colunaTexto() const { return modo_ == Modo::Excluir ? 1 : 0; }

  Modo modo_;
  QLineEdit* edtCPFCNPJ_ = nullptr;
  QLineEdit* edtNome_ = nullptr;
  QLineEdit* edtAnoCalendario_ = nullptr;
  TGradeLista* grade_ = nullptr;
  int larguraNomes_ = 0;  // the widest name of the rows, at the list's font
  std::unique_ptr<platform::fb::Transaction> transacao_;
  std::unique_ptr<platform::fb::Query> consulta_;
  std::vector<std::string> sqlAtual_;
  std::vector<Linha> linhas_;
  std::vector<int> selecao_;
  QTimer timer_;
  QString textoDigitado_;
  QDateTime horaDigitacao_;
  bool preenchendo_ = false;
};

} // namespace vesk
