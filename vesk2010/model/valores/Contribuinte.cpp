/*
 * Checks and keeps a taxpayer's number and name, the kind of the number choosing which rules the
 * name must meet. A check answers 0 or an error number, and tidies the name it is given as it
 * goes. Assigning throws on a bad name and keeps the old one, while loading stores the name anyway
 * and adds the error to the attached list. Each change of number or kind is passed on to Nome, so
 * that both halves agree on the rules.
 */
#include "vesk2010/model/valores/Contribuinte.h"

#include "vesk2010/model/valores/Texto.h"

namespace vesk {
namespace {

bool letraSimples(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// À Á Â Ã Ç É Ê Í Ó Ô Õ Ú Ü in CP1252, and their lower case (+0x20).
bool letraAcentuada(unsigned char c) {
  // Folds lower case onto upper, so one list serves both: 0xE7 becomes 0xC7 and is accepted, while
  // 0xFF becomes 0xDF and is refused.
  if (c >= 0xE0) c = static_cast<unsigned char>(c - 0x20);
  switch (c) {
  case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC7: case 0xC9: case 0xCA:
  case 0xCD: case 0xD3: case 0xD4: case 0xD5: case 0xDA: case 0xDC: return true;
  default: return false;
  }
}

bool permitidoPessoa(unsigned char c) { return c == ' ' || letraSimples(c) || letraAcentuada(c); }

bool permitidoEmpresa(unsigned char c) {
  if (permitidoPessoa(c) || (c >= '0' && c <= '9')) return true;
  switch (c) {
  case '!': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case '-': case '.':
  case '/': case ':': case '<': case '>': case '?': case '_': case '@': case '`': return true;
  default: return false;
  }
}

std::uint16_t validaPessoa(std::string& nome) {
  nome = TTexto::Apara(nome);
  // The first offending character decides the answer: "JO4O#" gives 145, "JO#O4" gives 147. After
  // an erase the index stays put, because the next character has moved into that place; a run of
  // any length so shrinks to one space.
  for (std::size_t i = 0; i < nome.size();) {
    const auto c = static_cast<unsigned char>(nome[i]);
    if (c >= '0' && c <= '9') return 145;
    if (!permitidoPessoa(c)) return 147;
    if (c == ' ' && i > 0 && nome[i - 1] == ' ')
      nome.erase(i, 1);
    else
      ++i;
  }
  std::vector<std::string_view> palavras;
  const std::string_view texto = nome;
  for (std::size_t i = 0; i < texto.size();) {
    if (texto[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t fim = std::min(texto.find(' ', i), texto.size());
    palavras.push_back(texto.substr(i, fim - i));
    i = fim;
  }
  if (palavras.empty()) return 142;
  if (palavras.size() > 15) return 141;
  for (std::string_view palavra : palavras) {
    if (palavra.size() > 20) return 143;
    // Four equal characters in a row are refused, three are not: "ANNNNA" gives 144, "ANNNA"
    // passes. The comparison is by byte, so "Aaaa" passes too.
    for (std::size_t i = 3; i < palavra.size(); ++i)
      if (palavra[i] == palavra[i - 1] && palavra[i] == palavra[i - 2] && palavra[i] == palavra[i - 3]) return 144;
  }
  return 0;
}

std::uint16_t validaEmpresa(std::string& nome) {
  nome = TTexto::Apara(nome);
  for (std::size_t i = 0; i < nome.size();) {
    const auto c = static_cast<unsigned char>(nome[i]);
    if (!permitidoEmpresa(c)) return 147;
    if (c == ' ' && i > 0 && nome[i - 1] == ' ')
      nome.erase(i, 1);
    else
      ++i;
  }
  // Measured after the spaces are squeezed: "A  B" has become "A B", three characters, and gives
  // 95.
  if (nome.size() < 4) return 95;
  // One unaccented letter is enough, but there must be one: "1234" gives 95, "123A" passes.
  for (char c : nome)
    if (letraSimples(static_cast<unsigned char>(c))) return 0;
  return 95;
}

TErro pendencia(std::uint16_t numero, std::string argumentos, std::string_view aQuemPertence, std::uint8_t objeto,
                std::string_view quemEh) {
  return TErro::CreatePendencia({.numero = numero,
                                 .argumentos = std::move(argumentos),
                                 .tipo = TipoDialogo::Erro,
                                 .botoes = Botao::Ok,
                                 .aQuemPertence = std::string(aQuemPertence),
                                 .quemEh = std::string(quemEh),
                                 .objeto = objeto});
}

} // namespace

std::uint16_t TNomeContribuinte::ValidaNome(std::string& nome, std::uint8_t tipo, bool permiteVazio) {
  // Tested before any trimming, so a name of spaces alone is not taken as empty and gives 142 for
  // a person or 95 for a company.
  if (permiteVazio && nome.empty()) return 0;
  switch (tipo) {
  case TiposNi::Cpf: return validaPessoa(nome);
  case TiposNi::PorTamanho:
  case TiposNi::Cnpj: return validaEmpresa(nome);
  default: return 0;
  }
}

std::string TNomeContribuinte::ListaCaracteresInvalidos(std::string& nome, std::uint8_t tipo) {
  nome = TTexto::Apara(nome);
  std::string lista = " ";
  for (char c : nome) {
    const auto u = static_cast<unsigned char>(c);
    // Digits are listed for a person as well: "JO#O4", refused with 147 for its "#", yields " # 4
    // ". A repeated character is listed each time it occurs.
    if (tipo == TiposNi::Cpf ? !permitidoPessoa(u) : !permitidoEmpresa(u)) {
      lista.push_back(c == TTexto::kForaDoCp1252 ? '?' : c);
      lista.push_back(' ');
    }
  }
  return lista;
}

void TNomeContribuinte::AtribuiTexto(std::string_view texto) {
  // This permission outlasts the call, even one that throws, and CarregaNome consults it later.
  DefinePermiteVazio(true);
  std::string nome(texto);
  const std::uint16_t n = ValidaNome(nome, tipo_, true);
  if (n == 147) throw EContribuinteInvalido(TErro::Create(147, ListaCaracteresInvalidos(nome, tipo_)));
  if (n) throw EContribuinteInvalido(TErro::Create(n, nome));
  nome_ = std::move(nome);
  NotificaAlteracao();
}

void TNomeContribuinte::CarregaNome(std::string_view texto) {
  std::string nome(texto);
  const std::uint16_t n = ValidaNome(nome, tipo_, PermiteVazio());
  // Stored before the error is reported, so a refused name stays available for correction. It is
  // copied, not moved, because the error below still needs the text.
  nome_ = nome;
  NotificaAlteracao();
  if (n && erros_) erros_->Adiciona(EContribuinteInvalido(TErro::Create(n, std::move(nome))));
}

void TNomeContribuinte::Limpa() {
  nome_.clear();
  NotificaAlteracao();
}

void TContribuinte::AtribuiNi(std::string_view texto) {
  // The number goes in first: the kind read afterwards is the one it left, and Nome must check by
  // that one.
  TNiContribuinte::AtribuiNi(texto);
  Nome.DefineTipo(TipoNi());
}

void TContribuinte::CarregaNi(std::string_view texto) {
  TNiContribuinte::CarregaNi(texto);
  Nome.DefineTipo(TipoNi());
}

void TContribuinte::DefineErros(TErros* erros) {
  TNiContribuinte::DefineErros(erros);
  Nome.DefineErros(erros);
}

void TContribuinte::DefineTipoNi(std::uint8_t tipo) {
  TNiContribuinte::DefineTipoNi(tipo);
  Nome.DefineTipo(tipo);
}

std::uint16_t TContribuinte::ValidaNi() const { return ValidaPorTipo(digitos_, TipoNi(), exigeMatriz_, PermiteVazio()); }

std::uint16_t TContribuinte::ValidaNome() const {
  // The check rewrites its argument, so it works on a copy and the stored name stays as it is.
  std::string copia = Nome.ObtemTexto();
  return TNomeContribuinte::ValidaNome(copia, TipoNi(), PermiteVazio());
}

std::uint16_t TContribuinte::ValidaIdentificacao() const {
  // The name is looked at only once the number passes, so a caller hears of one problem at a time.
  if (const std::uint16_t n = ValidaNi()) return n;
  return ValidaNome();
}

void TContribuinte::ValidaNiPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                                      std::string_view quemEh) const {
  if (const std::uint16_t n = ValidaNi())
    erros.Adiciona(EContribuinteInvalido(pendencia(n, digitos_, aQuemPertence, objeto, quemEh)));
}

void TContribuinte::ValidaNomePendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                                        std::string_view quemEh) const {
  if (const std::uint16_t n = ValidaNome())
    erros.Adiciona(EContribuinteInvalido(
        pendencia(n, Nome.ObtemTexto() + " " + ObtemNiFormatado(), aQuemPertence, objeto, quemEh)));
}

void TContribuinte::CopiaPara(TContribuinte& destino) const {
  // Replacing the list destroys the one the destination owned before, so the new one must be
  // attached at once, and before the loads below, which report into it.
  destino.errosProprios_ = std::make_unique<TErros>();
  destino.DefineErros(destino.errosProprios_.get());
  // The number goes before the name, whose check depends on the kind the number sets. Loading
  // rather than assigning lets a name that fails its check be copied too. An empty number clears
  // only the number half, as the name is dealt with separately below.
  if (!ObtemNiFormatado().empty())
    destino.CarregaNi(ObtemNiFormatado());
  else
    destino.TNiContribuinte::Limpa();
  const std::string nome = Nome.ObtemTexto();
  if (!nome.empty())
    destino.Nome.CarregaNome(nome);
  else
    destino.Nome.Limpa();
}

void TContribuinte::Limpa() {
  TNiContribuinte::Limpa();
  Nome.Limpa();
}

void TContribuinte::DefineAlterado(bool alterado) {
  TNiContribuinte::DefineAlterado(alterado);
  Nome.DefineAlterado(alterado);
}

bool TContribuinte::Alterado() const { return TNiContribuinte::Alterado() || Nome.Alterado(); }

} // namespace vesk
