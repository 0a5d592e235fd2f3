#pragma once
// How every record type of the declaration text writes and reads its fields:
// free texts cut or blank-padded, names normalised (upper case, accents
// folded, single blanks), registration numbers in 14 columns, amounts as 15
// digits of cents, counts and phone parts zero-filled, dates DDMMYYYY.
// Columns count from 1, as the layout tables give them; texts are CP1252.

#include <QDate>

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class TMonetario;

namespace ConvencoesCampo {

constexpr int LarguraNome = 60;
constexpr int LarguraEmail = 50;
constexpr int LarguraNi = 14;
constexpr int LarguraValor = 15;

// ---------------------------------------------------------------- writing

void AcrescentaBrancos(std::string& linha, int quantidade);
// Free text cut to the width or padded on the right with blanks.
void AcrescentaTexto(std::string& linha, std::string_view texto, int largura);
// A name normalised (apostrophes handled for a person) and cut or padded.
void AcrescentaNome(std::string& linha, std::string_view nome, bool pessoaFisica, int largura = LarguraNome);
// The name as AcrescentaNome writes it, without blanks at either end: what a
// reader compares a stored name with (and the name read, folded the same
// way, so that an outside text in lower case or with accents matches too).
std::string NomeEscrito(std::string_view nome, bool pessoaFisica, int largura = LarguraNome);
// An e-mail address, normalised as a company name (so in upper case), 50.
void AcrescentaEmail(std::string& linha, std::string_view email);

// The stored number trimmed and followed by its check digits when it lacks
// them (a 9-digit CPF base or a 12-digit CNPJ base); any other number as it is.
std::string NiComDV(std::string_view ni);
// The 14 columns of a registration number: a CNPJ as its 14 digits, a CPF as
// "000" and its 11 digits; cut or blank-padded to 14.
std::string CampoNi(std::string_view ni);
// A court-annex source number of the lawyer form: with its check digits,
// "000" in front when shorter than 12 characters, cut or padded to 14.
std::string CampoNiAnexo(std::string_view ni);
// A process number: trimmed, left-filled with "0" to 17, cut to 17.
std::string CampoProcesso(std::string_view numero);

// Cents of an amount held in ten-thousandths, rounded half away from zero;
// a negative amount counts as zero.
std::int64_t Centavos(std::int64_t dezMilesimos);
// An amount: 15 digits of cents, zero-filled, negatives as zeros (the value
// TMonetario::FormataCampoFixo gives, without building a text of its own).
void AcrescentaValor(std::string& linha, std::int64_t dezMilesimos);
void AcrescentaValor(std::string& linha, const TMonetario& valor);
// A total already in cents, zero-filled to 15 (only the last 15 digits of a
// larger sum, so that the line keeps its width).
void AcrescentaTotal(std::string& linha, std::int64_t centavos);
constexpr std::string_view ValorZero = "000000000000000";
// A count zero-filled to the width (only the last digits when it is wider).
void AcrescentaContagem(std::string& linha, std::int64_t numero, int largura);
// A phone part: the digits prefixed with zeros and cut to their last
// largura characters (area code 2, number 8, extension 6).
void AcrescentaFone(std::string& linha, std::string_view digitos, int largura);
// DDMMYYYY, or 8 blanks for an invalid (absent) date.
void AcrescentaData(std::string& linha, const QDate& data);

// ---------------------------------------------------------------- reading

// The slice of a line from column coluna (1-based) of largura characters;
// shorter or empty past the end of the line.
std::string_view Trecho(std::string_view linha, int coluna, int largura);
// The slice with blanks removed at both ends.
std::string TrechoAparado(std::string_view linha, int coluna, int largura);
bool TrechoEmBranco(std::string_view linha, int coluna, int largura);
// Eight date columns rebuilt as "DD/MM/YYYY" ("  /  /    " when blank).
std::string LeData(std::string_view linha, int coluna);
// A count read back: false when the slice is empty or holds a non-digit.
bool LeContagem(std::string_view linha, int coluna, int largura, std::int64_t& numero);

} // namespace ConvencoesCampo

} // namespace vesk
