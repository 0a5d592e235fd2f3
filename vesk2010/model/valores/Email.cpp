#include "vesk2010/model/valores/Email.h"

#include "vesk2010/model/valores/Texto.h"

namespace vesk {
namespace {

bool letra(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digito(unsigned char c) { return c >= '0' && c <= '9'; }

bool atomo(unsigned char c) {
  if (c < 33 || c == 127) return false;
  switch (c) {
  case '"': case '(': case ')': case ',': case '.': case '/': case ':': case ';':
  case '<': case '>': case '@': case '[': case ']': case '\\': return false;
  default: return true;
  }
}

// Reads the address through the automaton; true when it ends inside a domain
// label after at least one dot of the domain.
bool enderecoValido(std::string_view texto) {
  int estado = 1;
  bool pontoNoDominio = false;
  for (char ch : texto) {
    const auto c = static_cast<unsigned char>(ch);
    int proximo = 0;
    switch (estado) {
    case 1:
    case 6: proximo = atomo(c) ? 2 : c == '"' ? 3 : 0; break;
    case 2: proximo = c == '@' ? 7 : c == '.' ? 6 : atomo(c) ? 2 : 0; break;
    case 3: proximo = c == '\\' ? 4 : c == '"' ? 5 : c == '\r' ? 0 : 3; break;
    case 4: proximo = 3; break;
    case 5: proximo = c == '@' ? 7 : c == '.' ? 6 : 0; break;
    case 7: proximo = letra(c) ? 8 : 0; break;
    case 8:
      if (c == '.') pontoNoDominio = true;
      proximo = c == '.' ? 7 : c == '-' ? 9 : (digito(c) || letra(c)) ? 8 : 0;
      break;
    case 9: proximo = c == '-' ? 9 : (digito(c) || letra(c)) ? 8 : 0; break;
    }
    if (!proximo) return false;
    estado = proximo;
  }
  // The address must end inside a label: after the at sign or a dot nothing
  // of the domain would be left.
  return estado == 8 && pontoNoDominio;
}

TErro pendencia(std::uint16_t numero, std::uint8_t tipo, const std::string& email, std::string_view aQuemPertence,
                std::uint8_t objeto, std::string_view quemEh) {
  return TErro::CreatePendencia({.numero = numero,
                                 .argumentos = email,
                                 .tipo = tipo,
                                 .botoes = Botao::Ok,
                                 .aQuemPertence = std::string(aQuemPertence),
                                 .quemEh = std::string(quemEh),
                                 .objeto = objeto});
}

} // namespace

std::uint16_t TEmail::Valida(std::string_view texto) const {
  if (texto.empty() && PermiteVazio()) return 0;
  if (texto.size() > 50) return 98;
  // Also stands for a character typed that the code page lacks; never part
  // of an address, quoted or not.
  if (texto.find(TTexto::kForaDoCp1252) != std::string_view::npos) return 98;
  return enderecoValido(texto) ? 0 : 98;
}

void TEmail::AtribuiTexto(std::string_view texto) {
  if (const std::uint16_t n = Valida(texto)) throw EEmailInvalido(TErro::Create(n, std::string(texto)));
  email_ = texto;
  NotificaAlteracao();
}

void TEmail::CarregaEmail(std::string_view texto) {
  const std::uint16_t n = Valida(texto);
  email_ = texto;
  NotificaAlteracao();
  if (n && erros_) erros_->Adiciona(EEmailInvalido(TErro::Create(n, email_)));
}

void TEmail::ValidaPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                             std::string_view quemEh) const {
  if (Valida(email_))
    erros.Adiciona(EEmailInvalido(pendencia(98, TipoDialogo::Erro, email_, aQuemPertence, objeto, quemEh)));
  else if (TTexto::Apara(email_).empty())
    erros.Adiciona(EEmailInvalido(pendencia(99, TipoDialogo::Aviso, email_, aQuemPertence, objeto, quemEh)));
}

} // namespace vesk
