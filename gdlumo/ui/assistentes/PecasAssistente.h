#pragma once
// Small pieces the wizard pages share: a text of the page (a word-wrapped
// label), the fixed-pitch face of the lists whose items are padded into
// columns with blanks, read-only boxes, the establishment combo of the base
// year and the "Estabelecimento selecionado" frame.

#include "gdlumo/data/ugListas.h"
#include "platform/table/Database.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace gdlumo {

QLabel* TextoAssistente(const QString& texto, QWidget* parent, const char* nome = nullptr);

// Fixed pitch, at the size the control inherits (the screen rule scales it).
void FonteFixa(QWidget* controle);

// A locked box: grey, read-only, out of the tab order.
QLineEdit* CaixaLeitura(QWidget* parent, const char* nome);

// "Informações do Ano-Base " and the program's base year.
QLabel* RotuloAnoBase(QWidget* parent);

// The drop-down list of establishments (fill it with
// PreencheComboEstabelecimentos); the chosen item's text is its hint.
QComboBox* NovaListaEstabelecimentos(QWidget* parent);
// Fills it with the base year's establishments that declare employees,
// none chosen.
void PreencheEstabelecimentosComEmpregados(QComboBox* lista);
// The chosen item read back (see LeItemEstabelecimento); nullopt when none.
std::optional<TItemEstabelecimento> EstabelecimentoEscolhido(const QComboBox* lista, bool aceitaCpf = false);

// "Estabelecimento selecionado ": registration as listed, prefix and name.
struct TQuadroEstabelecimento {
  QGroupBox* quadro;
  QLineEdit* inscricao;
  QLineEdit* prefixo;
  QLineEdit* nome;
  void Mostra(const TItemEstabelecimento& estabelecimento);
};
TQuadroEstabelecimento NovoQuadroEstabelecimento(QWidget* parent, const QString& rotuloInscricao,
                                                 const QString& rotuloNome);

// The program's base year as text.
std::string AnoBaseAssistente();

// The declaration tables the wizards write (the data-entry module's).
const platform::table::Database& BancoAssistente();

// A rule's answer is one of these message numbers.
bool UmDe(const std::string& numero, std::initializer_list<const char*> aceitos);

} // namespace gdlumo
