#pragma once
// "Transmissão via Internet": the declaration files of the base year in the
// program's "Transmite" folder or in the root of the diskette in A:, with
// their state (recorded, transmitted, retification, partition piece not yet
// analysed). From the chosen row it hands the file to the outside
// transmission program (through C:\Lumonet.ini, waiting for the program to
// end) and lists again; checks the receipt the program left beside the file
// and prints the transmission protocol; starts the analysis wizard; or
// checks the file's structure and opens its consultation.
//
// Print mode ("Imprimir Protocolo de Transmissão") is set by the callers
// with DefineModoImpressao before the window shows.

#include "gdlumo/ui/transmissao/ListagemTransmissao.h"
#include "gdlumo/ui/transmissao/ReciboTransmissao.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace gdlumo {

class TAnaliseEstrutura;

// What a consultation opens after the structure check: the file window on
// its fault panel (`comFalhas`) or the consultation pages over the loaded
// work tables. The consultation windows plug themselves in here.
using AberturaConsulta = std::function<void(QWidget* pai, bool comFalhas)>;
void DefineAberturaConsulta(AberturaConsulta abertura);

class TfmTransmite : public QDialog {
  Q_OBJECT
public:
  explicit TfmTransmite(QWidget* parent = nullptr);
  ~TfmTransmite() override;

  // The print callers' set-up: caption, print instructions, "&Imprime" in
  // place of "&Transmitir".
  void DefineModoImpressao();

  void BitBtnCClick();
  void BitBtnAClick();
  void btnTransmiteClick();
  void btnImprimeClick();
  void btnConsultaClick();
  void btAnaliseClick();
  void btnCancelarClick();
  void ConsultaArquivo(const std::filesystem::path& caminho);

  // The files of the rows, in row order.
  const std::vector<std::filesystem::path>& ArquivosListados() const { return arquivosListados_; }
  // Whether the next listing reads A:.
  bool Disquete() const { return disquete_; }

  QTreeWidget* EasyListview1() const { return lista_; }
  QPushButton* BitBtnC() const { return botaoC_; }
  QPushButton* BitBtnA() const { return botaoA_; }
  QPushButton* btnTransmite() const { return transmite_; }
  QPushButton* btnImprime() const { return imprime_; }
  QPushButton* btnConsulta() const { return consulta_; }
  QPushButton* btAnalise() const { return analise_; }
  QPushButton* btnCancelar() const { return cancelar_; }
  QCheckBox* chkCertif() const { return certificado_; }
  QPlainTextEdit* memoTransmite() const { return memoTransmite_; }
  QPlainTextEdit* memoImprime() const { return memoImprime_; }
  QProgressBar* prCarregarArq() const { return barra_; }
  QLabel* laStatus() const { return status_; }
  QLineEdit* edtTexto() const { return texto_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;
  void reject() override;

private:
  void AddColumns(int quantidade);
  bool esperaDisquete();
  void adicionaLinha(const TArquivoListado& arquivo);
  void limpaLista();
  void habilitaAcoes(bool sim);
  int linhaSelecionada() const;
  int figuraSelecionada() const;
  void GeraRelatorio(const TCamposRecibo& campos);

  std::vector<std::filesystem::path> arquivosListados_;
  bool disquete_ = false;
  bool verificando_ = false;
  std::unique_ptr<TAnaliseEstrutura> analiseEstrutura_;

  QTreeWidget* lista_;
  QPushButton* botaoC_;
  QPushButton* botaoA_;
  QPushButton* transmite_;
  QPushButton* imprime_;
  QPushButton* consulta_;
  QPushButton* analise_;
  QPushButton* cancelar_;
  QCheckBox* certificado_;
  QPlainTextEdit* memoTransmite_;
  QPlainTextEdit* memoImprime_;
  QProgressBar* barra_;
  QLabel* status_;
  QLineEdit* texto_;
};

// The main window's commands: "&Transmitir Declaração" (transmission mode)
// and "Protocolo de Transmissão" (print mode), each with a fresh window.
void ExecutaTransmissao(QWidget* parent);
void ExecutaImpressaoProtocolo(QWidget* parent);

} // namespace gdlumo
