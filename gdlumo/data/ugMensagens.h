#pragma once
// Numbered messages of the labour-registry program. The checks answer a
// four-character message number; its text and the kind of box it is shown in
// ("CNF", "WAR", "INF", "ERR") live in the shipped message table, reached
// through a FonteMensagens that the table layer installs at start.

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace gdlumo {

// One row of the message table (CP1252 text).
struct Mensagem {
  std::string tipo;   // TpMensagem
  std::string texto;  // TxMensagem
};

class FonteMensagens {
public:
  virtual ~FonteMensagens() = default;
  // The row of that number (four characters, leading zeros), or nullopt when
  // the table holds none.
  virtual std::optional<Mensagem> busca(std::string_view numero) = 0;
};

// The source in use; not owned. Without one every number counts as missing.
void DefineFonteMensagens(FonteMensagens* fonte);
FonteMensagens* ObtemFonteMensagens();

// Name of a dialog's modal result: 1 "mrOk" ... 7 "mrNo"; 0 and any other
// value "Erro de Memoria".
std::string NomeResultado(int resultado);

// Shows the message of that number in the box its kind asks for and returns
// the name of the button that closed it. A question answers "mrYes" only when
// Yes was pressed, "mrNo" otherwise. A number missing from the table, or a
// row of an unknown kind, shows an error box saying so and answers "mrNo",
// so that no caller takes it for consent.
std::string MostraMensagemCodigo(std::string_view numero);
// The same with a sentence after the message's text (CP1252): why it
// applies. Empty: the message alone.
std::string MostraMensagemCodigo(std::string_view numero, std::string_view complemento);

// The establishment a message concerns. Named fields, because callers have
// passed the prefix and the registration type in both orders.
struct EstabelecimentoMensagem {
  std::string inscricao;      // 14 characters as stored
  std::string nome;
  std::string tipoInscricao;  // "1" CNPJ, "3" CEI
  std::string prefixo;
};

// Information box: the registration formatted by its type, "  - ", the
// prefix, "  - ", the name, three blanks, a carriage return and the text.
void MostraMensagemEstabelecimento(std::string_view numero, const EstabelecimentoMensagem& estabelecimento);

// "Deseja interromper?" with Yes and No; true for Yes.
bool ConfirmaInterrupcao();

// Applies ValidaTextoLivre to the box's text. On a refusal shows that
// message, gives the box the focus and answers false: the caller ends its
// event there, without a message of its own.
[[nodiscard]] bool ValidaTextoPesquisa(QLineEdit* caixa);

} // namespace gdlumo
