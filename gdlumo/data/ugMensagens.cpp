/*
 * Looks up numbered messages in a source set from outside, shows each in the box its kind asks for
 * and answers with the name of the result. Each box goes through mostra, which converts the text
 * from CP1252 and sets the caption. A number not found still produces a box. DefineFonteMensagens
 * has to run first; until then each lookup fails.
 */
#include "gdlumo/data/ugMensagens.h"

#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QLineEdit>

namespace gdlumo {
namespace {

// Not owned: nothing here deletes it, so the source must outlive its use or be reset to null.
FonteMensagens* gFonte = nullptr;

std::optional<Mensagem> buscaMensagem(std::string_view numero) {
  if (!gFonte) return std::nullopt;
  return gFonte->busca(numero);
}

// CP1252: "não", "inválido".
std::string textoAusente(std::string_view numero) {
  return "Mensagem " + std::string(numero) + " n\xE3o encontrada na tabela de mensagens.";
}

std::string textoTipoInvalido(std::string_view numero, const Mensagem& m) {
  return m.texto + "\r\n\r\nMensagem " + std::string(numero) + " com tipo inv\xE1lido na tabela de mensagens.";
}

int mostra(const std::string& texto, platform::DialogType tipo, std::uint16_t botoes) {
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = tipo;
  r.buttons = botoes;
  // This program's questions are captioned "Confirme"; the other kinds keep
  // the platform's captions.
  if (tipo == platform::DialogType::Confirmation) r.caption = QStringLiteral("Confirme");
  return platform::dialogs().message(r);
}

} // namespace

void DefineFonteMensagens(FonteMensagens* fonte) { gFonte = fonte; }
FonteMensagens* ObtemFonteMensagens() { return gFonte; }

std::string NomeResultado(int resultado) {
  static const char* const nomes[] = {"Erro de Memoria", "mrOk", "mrCancel", "mrAbort",
                                      "mrRetry",         "mrIgnore", "mrYes", "mrNo"};
  // The first name also answers for numbers outside 0 to 7, which keeps the index in range: 1
  // gives mrOk, 6 gives mrYes, 8 gives "Erro de Memoria".
  if (resultado < 0 || resultado > 7) return nomes[0];
  return nomes[resultado];
}

std::string MostraMensagemCodigo(std::string_view numero) { return MostraMensagemCodigo(numero, {}); }

std::string MostraMensagemCodigo(std::string_view numero, std::string_view complemento) {
  using platform::DialogType;
  namespace Button = platform::Button;
  auto m = buscaMensagem(numero);
  // Trailing blanks go first, so that exactly one blank stands between the text and a complement
  // that does not itself begin with one.
  if (m && !complemento.empty()) m->texto = RetiraBrancosDireita(m->texto) + " " + std::string(complemento);
  if (!m) {
    mostra(textoAusente(numero), DialogType::Error, Button::Ok);
    return "mrNo";
  }
  // The kind is a fixed-width field: its padding is not part of it.
  std::string tipo = RetiraBrancosDireita(m->tipo);
  // Any result but Yes counts as mrNo, however the box was left.
  if (tipo == "CNF") {
    int r = mostra(m->texto, DialogType::Confirmation, Button::Yes | Button::No);
    return r == platform::Result::Yes ? "mrYes" : "mrNo";
  }
  DialogType caixa = DialogType::Information;
  if (tipo == "WAR") caixa = DialogType::Warning;
  else if (tipo == "INF") caixa = DialogType::Information;
  else if (tipo == "ERR") caixa = DialogType::Error;
  else {
    // An unknown kind still shows the message text, and the answer mrNo keeps a caller that waits
    // for mrYes from going on.
    mostra(textoTipoInvalido(numero, *m), DialogType::Error, Button::Ok);
    return "mrNo";
  }
  return NomeResultado(mostra(m->texto, caixa, Button::Ok));
}

void MostraMensagemEstabelecimento(std::string_view numero, const EstabelecimentoMensagem& e) {
  auto m = buscaMensagem(numero);
  // The message's kind is not consulted: found or not, the text goes under the establishment's
  // heading in an information box.
  std::string texto = m ? m->texto : textoAusente(numero);
  std::string cabecalho =
      FormataCnpjCei(e.inscricao, e.tipoInscricao) + "  - " + e.prefixo + "  - " + e.nome + "   " + "\r";
  mostra(cabecalho + texto, platform::DialogType::Information, platform::Button::Ok);
}

bool ConfirmaInterrupcao() {
  // The type is Information, so mostra does not set the caption "Confirme" although this is a
  // question.
  return mostra("Deseja interromper?", platform::DialogType::Information,
                platform::Button::Yes | platform::Button::No) == platform::Result::Yes;
}

bool ValidaTextoPesquisa(QLineEdit* caixa) {
  if (!caixa) return false;
  std::string resposta = ValidaTextoLivre(platform::qstringToCp1252(caixa->text()));
  // "0000" means the text was accepted; any other answer is itself the number of the message to
  // show. The focus then returns to the field so that the user can correct it.
  if (resposta == "0000") return true;
  MostraMensagemCodigo(resposta);
  caixa->setFocus();
  return false;
}

} // namespace gdlumo
