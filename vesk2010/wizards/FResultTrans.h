#pragma once
// The sending frame: it hands each delivery file of its list to the revenue
// authority's transmission library and shows one result line per file with
// the library's message. The library is installed apart from the program:
// pon-dax.ini in the Windows folder ([Pon-Dax] Versao, at least 200801, and
// Path, its folder) names where VIXCOR21.DLL is; it is loaded for one
// sending of the whole list and freed right after. The generation and
// analyse-and-write wizards embed the frame to send the file just written;
// the transmission wizard sends the files chosen in the finder.
//
// A result line is two status characters and the file's path: "30" being
// sent, "20" accepted (result 0), "40" sent with a warning (2, 1004, 4896,
// 6200), "10" refused or failed; lines without a status are not sent yet.

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSplitter;

namespace vesk {

class TGauge;

// The certificate choice of the wizard that starts a sending.
inline bool TransmiteComCertificado = false;
// The bar that ProgressoTransmissao moves (the frame's, while it sends).
inline TGauge* GaugeTransmissao = nullptr;
// The progress call-back handed to the compression library: moves
// GaugeTransmissao to the percentage and lets the windows repaint.
void ProgressoTransmissao(std::int32_t percentual);

// EnviarDeclaracaoEx of the transmission library: the window, the delivery
// file's path (a 256-byte buffer), the certificate flag, a 1024-byte buffer
// for its message and a 128-byte buffer the program does not read.
using TEnviarDeclaracaoEx = std::int32_t (*)(void* janela, char* caminho, std::int32_t certificado, char* mensagem,
                                             char* retorno);

class TFrResultTrans : public QWidget {
  Q_OBJECT
public:
  static constexpr std::size_t TamanhoCaminho = 256;
  static constexpr std::size_t TamanhoMensagem = 1024;
  static constexpr std::size_t TamanhoRetorno = 128;

  explicit TFrResultTrans(QWidget* parent = nullptr);
  ~TFrResultTrans() override;

  // The lines of the list (CP1252): callers put the delivery files' full
  // paths here, then call Transmite.
  std::vector<std::string>& ObtemLista() { return linhas_; }
  // Sends the whole list and shows the results.
  void Transmite();
  // The binding and the sending loop (Transmite calls it).
  void EnviaDeclaracoes();
  // Empties the message box and the messages of the last sending.
  void Limpa();

  // The library's message for each line, in the list's order.
  const std::vector<std::string>& MensagensEnvio() const { return mensagensEnvio_; }
  // At least one file of the last sending got result 0 or 2.
  bool AlgumaTransmitida() const { return algumaTransmitida_; }

  // Shows the message of a line in MeErro (a click on the line does it).
  void MostraMensagem(int linha);

  QWidget* PnTrans() const { return pnTrans_; }
  QWidget* PnDownLoad() const { return pnDownLoad_; }
  QListWidget* LbxResultado() const { return lbxResultado_; }
  QPlainTextEdit* MeErro() const { return meErro_; }
  QLabel* LbPondavix() const { return lbPondavix_; }
  QLabel* LbSite() const { return lbSite_; }
  QLabel* LbDescomp() const { return lbDescomp_; }
  TGauge* GgDescomp() const { return ggDescomp_; }

  // The message shown instead of sending a file whose path does not fit
  // the library's buffer.
  static const char* const MensagemCaminhoLongo;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  // The download panel with a message in place of the results.
  void MostraDownload(const QString& mensagem);
  void AtualizaLista();
  void AtualizaLinha(int linha);

  std::vector<std::string> linhas_;
  std::vector<std::string> mensagensEnvio_;
  bool algumaTransmitida_ = false;
  QWidget* pnTrans_ = nullptr;
  QWidget* pnDownLoad_ = nullptr;
  QListWidget* lbxResultado_ = nullptr;
  QPlainTextEdit* meErro_ = nullptr;
  QLabel* lbPondavix_ = nullptr;
  QLabel* lbSite_ = nullptr;
  QLabel* lbDescomp_ = nullptr;
  TGauge* ggDescomp_ = nullptr;
};

} // namespace vesk
