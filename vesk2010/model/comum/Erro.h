#pragma once
// Numbered messages. A TErro is both the exception strict setters throw and an
// entry of the TErros lists that lenient loaders and checks fill. Texts are
// CP1252 (std::string), like the rest of the model.

#include "platform/windows/Dialogs.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// Dialog kind, which is also the severity of a listed message.
namespace TipoDialogo {
constexpr std::uint8_t Aviso = static_cast<std::uint8_t>(platform::DialogType::Warning);  // warning
constexpr std::uint8_t Erro = static_cast<std::uint8_t>(platform::DialogType::Error);     // error
constexpr std::uint8_t Informacao = static_cast<std::uint8_t>(platform::DialogType::Information);
constexpr std::uint8_t Confirmacao = static_cast<std::uint8_t>(platform::DialogType::Confirmation);
} // namespace TipoDialogo

// Button bits of a dialog (same bits as platform::Button).
// The dialogs service's buttons and results under the model's names.
namespace Botao {
namespace B = platform::Button;
constexpr std::uint16_t Sim = B::Yes, Nao = B::No, Ok = B::Ok, Cancelar = B::Cancel, Abortar = B::Abort,
                        Repetir = B::Retry, Ignorar = B::Ignore, Todos = B::All, NaoParaTodos = B::NoToAll,
                        SimParaTodos = B::YesToAll, Ajuda = B::Help;
} // namespace Botao

// Modal results (0 = nothing shown).
namespace Resposta {
namespace R = platform::Result;
constexpr int Nenhuma = R::None, Ok = R::Ok, Cancelar = R::Cancel, Abortar = R::Abort, Repetir = R::Retry,
              Ignorar = R::Ignore, Sim = R::Yes, Nao = R::No, Todos = R::All, NaoParaTodos = R::NoToAll,
              SimParaTodos = R::YesToAll;
} // namespace Resposta

// Every field of a message, named, so that callers cannot swap two of them:
//   TErro::CreatePendencia({.numero = 91, .argumentos = "a;b", .tipo = TipoDialogo::Aviso, .objeto = 12})
struct DadosErro {
  std::uint16_t numero = 0;
  std::string argumentos;            // values for the "%s" places, ";"-separated
  std::uint8_t tipo = TipoDialogo::Erro;
  std::uint16_t botoes = Botao::Ok;
  std::int32_t contextoAjuda = 0;
  std::string aQuemPertence;         // source key ("1" = the declarant itself)
  std::string quemEh;                // masked CPF/CNPJ the message is about
  std::uint8_t objeto = 0;           // object kind for the pending-issues list
};

class TErro : public std::exception {
public:
  // Error with an OK button (and Help when contextoAjuda > 0).
  static TErro Create(std::uint16_t numero, std::string argumentos = {}, std::int32_t contextoAjuda = 0);
  // Given kind and buttons; Help added when contextoAjuda > 0.
  static TErro CreateDialogo(std::uint16_t numero, std::string argumentos, std::uint8_t tipo, std::uint16_t botoes,
                             std::int32_t contextoAjuda = 0);
  // All fields, for the pending-issues list.
  static TErro CreatePendencia(DadosErro dados);

  explicit TErro(DadosErro dados);

  std::uint16_t Numero() const { return d_.numero; }
  const std::string& Argumentos() const { return d_.argumentos; }
  std::uint8_t TipoDialogo() const { return d_.tipo; }
  std::uint16_t Botoes() const { return d_.botoes; }
  std::int32_t ContextoAjuda() const { return d_.contextoAjuda; }
  const std::string& AQuemPertence() const { return d_.aQuemPertence; }
  const std::string& QuemEh() const { return d_.quemEh; }
  std::uint8_t Objeto() const { return d_.objeto; }
  const DadosErro& Dados() const { return d_; }

  // The text fixed at construction.
  const std::string& Mensagem() const { return mensagem_; }
  const char* what() const noexcept override { return mensagem_.c_str(); }
  // The text computed afresh from number and arguments.
  std::string Texto() const;
  // Shows the message; answers the modal result (0 when nothing was shown).
  int Mostra() const;

  // Raw text of a message; a number outside the table gives "Mensagem N".
  static std::string ObtemMensagem(std::uint16_t numero);
  static std::string FormataMensagem(std::uint16_t numero, std::string_view argumentos);
  // Fills "%s" places of any text the same way (used where a text is not in
  // the table).
  static std::string FormataTexto(std::string_view texto, std::string_view argumentos);

  // Shows a text through the dialogs service: minimises the search window
  // first and shows nothing (answers 0) while the pending-issues window exists.
  static int MostraMensagem(std::string_view texto, std::uint8_t tipo, std::int32_t contextoAjuda = 0,
                            std::uint16_t botoes = Botao::Ok);
  // The same, shown whatever window is open: for what the clerk must be told
  // even while the pending-issues window exists (the declaration it works
  // on being closed under it).
  static int MostraMensagemSempre(std::string_view texto, std::uint8_t tipo, std::int32_t contextoAjuda = 0,
                                  std::uint16_t botoes = Botao::Ok);
  // The same dialog with its buttons captioned from legendas, in order.
  static int MostraMensagemLegendas(std::string_view texto, std::uint8_t tipo, const std::vector<std::string>& legendas,
                                    std::uint16_t botoes);

private:
  DadosErro d_;
  std::string mensagem_;
};

// Origins of thrown messages.
#define VESK_ERRO_DERIVADO(Nome)                                  \
  class Nome : public TErro {                                     \
  public:                                                         \
    using TErro::TErro;                                           \
    explicit Nome(const TErro& e) : TErro(e) {}                   \
  };
VESK_ERRO_DERIVADO(EColecaoError)
VESK_ERRO_DERIVADO(EVeskError)
VESK_ERRO_DERIVADO(EVeskItemError)
VESK_ERRO_DERIVADO(EContribuinteInvalido)
VESK_ERRO_DERIVADO(ETipoDataEventoInvalida)
VESK_ERRO_DERIVADO(EFoneInvalido)
VESK_ERRO_DERIVADO(EEmailInvalido)
VESK_ERRO_DERIVADO(EMonetarioInvalido)
VESK_ERRO_DERIVADO(EAnexoInvalido)
VESK_ERRO_DERIVADO(EAnexoBeneficiarioInvalido)
#undef VESK_ERRO_DERIVADO

// Ordered list of messages; owns its entries.
class TErros {
public:
  std::uint16_t Quantidade() const { return static_cast<std::uint16_t>(itens_.size()); }
  const TErro& ObtemErro(std::uint16_t indice) const { return itens_.at(indice); }
  void Adiciona(TErro erro) { itens_.push_back(std::move(erro)); }
  void Limpa() { itens_.clear(); }
  bool Contem(std::uint16_t numero) const;
  void Remove(std::uint16_t numero);

  auto begin() const { return itens_.begin(); }
  auto end() const { return itens_.end(); }
  bool Vazia() const { return itens_.empty(); }

private:
  std::vector<TErro> itens_;
};

} // namespace vesk
