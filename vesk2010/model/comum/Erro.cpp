/*
 * Builds messages from a number and its arguments and shows them as dialogs. The Create functions
 * all end in the constructor, which formats the text through ObtemMensagem and FormataTexto.
 * Mostra goes through MostraMensagem, which opens no dialog while the FoPendencias window exists;
 * MostraMensagemSempre and MostraMensagemLegendas open one regardless. Texts are CP1252 here and
 * become QString just before the dialog. TErros looks up and removes errors by number.
 */
#include "vesk2010/model/comum/Erro.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/TabelaMensagens.h"

#include <algorithm>

namespace vesk {

TErro::TErro(DadosErro dados) : d_(std::move(dados)) {
  // A help context brings the help button with it, whatever buttons were asked for.
  if (d_.contextoAjuda > 0) d_.botoes |= Botao::Ajuda;
  mensagem_ = FormataMensagem(d_.numero, d_.argumentos);
}

TErro TErro::Create(std::uint16_t numero, std::string argumentos, std::int32_t contextoAjuda) {
  return TErro(DadosErro{.numero = numero,
                         .argumentos = std::move(argumentos),
                         .tipo = TipoDialogo::Erro,
                         .botoes = Botao::Ok,
                         .contextoAjuda = contextoAjuda});
}

TErro TErro::CreateDialogo(std::uint16_t numero, std::string argumentos, std::uint8_t tipo, std::uint16_t botoes,
                           std::int32_t contextoAjuda) {
  return TErro(DadosErro{.numero = numero,
                         .argumentos = std::move(argumentos),
                         .tipo = tipo,
                         .botoes = botoes,
                         .contextoAjuda = contextoAjuda});
}

TErro TErro::CreatePendencia(DadosErro dados) { return TErro(std::move(dados)); }

std::string TErro::Texto() const { return FormataMensagem(d_.numero, d_.argumentos); }

int TErro::Mostra() const { return MostraMensagem(Texto(), d_.tipo, d_.contextoAjuda, d_.botoes); }

std::string TErro::ObtemMensagem(std::uint16_t numero) {
  if (const std::string* t = TextoMensagem(numero)) return *t;
  // Never expected; a clear text is better than reading outside the table.
  return "Mensagem " + std::to_string(numero);
}

std::string TErro::FormataMensagem(std::uint16_t numero, std::string_view argumentos) {
  return FormataTexto(ObtemMensagem(numero), argumentos);
}

std::string TErro::FormataTexto(std::string_view modelo, std::string_view args) {
  // Plain text replacement only: argument text is never interpreted, and each
  // "%s" takes the next ";"-separated argument in turn.
  std::string texto(modelo);
  const size_t n = args.size();
  size_t p = 0;  // read position (0-based)
  size_t s = 0;  // start of the current argument
  bool placeholder = false;
  for (size_t i = 0; i + 1 < texto.size(); ++i) {
    if (texto[i] != '%' || texto[i + 1] != 's') continue;
    placeholder = true;
    std::string arg;
    // With "%s e %s" and "A;B" the first placeholder takes "A" and leaves p and s at 2; the second
    // reaches the last character, takes "B" and leaves p at 3. When p equals n, nothing is left
    // over.
    while (p < n) {
      if (args[p] == ';') {
        arg.assign(args.substr(s, p - s));
        s = p + 1;
        ++p;
        break;
      }
      // The last argument needs no closing ";": the end of args closes it.
      if (p == n - 1) {
        arg.assign(args.substr(s, p - s + 1));
        ++p;
        break;
      }
      ++p;
    }
    if (!arg.empty()) {
      texto.replace(i, 2, arg);
    } else {
      // A missing or empty argument also removes the character after the placeholder, so "Item %s
      // lido" becomes "Item lido" without a double blank.
      texto.erase(i, std::min<size_t>(3, texto.size() - i));
    }
  }
  // Arguments not consumed are appended: model "%s" with "A;B" gives "A: B", and a model without
  // placeholders gets the whole argument text.
  if (!args.empty() && (!placeholder || p < n)) {
    texto += ": ";
    texto.append(args.substr(p));
  }
  // A question mark anywhere, even inside an argument, keeps the period off.
  if (texto.find('?') == std::string::npos) texto += '.';
  return texto;
}

int TErro::MostraMensagem(std::string_view texto, std::uint8_t tipo, std::int32_t contextoAjuda,
                          std::uint16_t botoes) {
  if (JanelasPrincipais::FoPendencias) {
    if (JanelasPrincipais::FoPesquisar) JanelasPrincipais::FoPesquisar->setWindowState(Qt::WindowMinimized);
    // No dialog was shown, so callers must be ready for Nenhuma instead of a button's answer.
    return Resposta::Nenhuma;
  }
  return MostraMensagemSempre(texto, tipo, contextoAjuda, botoes);
}

int TErro::MostraMensagemSempre(std::string_view texto, std::uint8_t tipo, std::int32_t contextoAjuda,
                                std::uint16_t botoes) {
  if (JanelasPrincipais::FoPesquisar) JanelasPrincipais::FoPesquisar->setWindowState(Qt::WindowMinimized);
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = static_cast<platform::DialogType>(tipo);
  r.buttons = botoes;
  r.helpContext = contextoAjuda;
  return platform::dialogs().message(r);
}

int TErro::MostraMensagemLegendas(std::string_view texto, std::uint8_t tipo, const std::vector<std::string>& legendas,
                                  std::uint16_t botoes) {
  // Unlike MostraMensagemSempre, this neither minimises FoPesquisar nor passes a help context.
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = static_cast<platform::DialogType>(tipo);
  r.buttons = botoes;
  for (const auto& l : legendas) r.buttonCaptions << platform::cp1252ToQString(l);
  return platform::dialogs().message(r);
}

bool TErros::Contem(std::uint16_t numero) const {
  return std::any_of(itens_.begin(), itens_.end(), [&](const TErro& e) { return e.Numero() == numero; });
}

void TErros::Remove(std::uint16_t numero) {
  // Removes every entry with that number, not just the first.
  std::erase_if(itens_, [&](const TErro& e) { return e.Numero() == numero; });
}

} // namespace vesk
