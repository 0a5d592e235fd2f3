#pragma once
// Character and text tests, the length-and-digits tests with which the field
// rules begin, and filling and trimming of texts. Texts are CP1252 bytes as
// stored in the tables: digits without masks, amounts in cents, dates
// DDMMYYYY. Rule-style helpers answer a four-character message number,
// "0000" meaning valid.

#include <string>
#include <string_view>

namespace gdlumo {

// The text without blanks and control characters at both ends (every byte
// up to and including the blank), the trimming the rules apply to fields.
std::string Apara(std::string_view texto);

// The part of a text from a 1-based position, at most count characters; a
// position or count outside the text gives what is there (possibly nothing).
std::string Copia(std::string_view texto, int inicio, int quantidade);

// Character and text tests.
bool EhDigito(char c);
bool EhNumerico(std::string_view texto);      // trimmed, not empty, digits only
bool EhSoDigitos(std::string_view texto);     // untrimmed, not empty, digits only
bool EhTudoZero(std::string_view texto);      // untrimmed, not empty, all '0'
bool EhTextoImprimivel(std::string_view texto);  // blank..'~', no quotes; empty qualifies
bool EhAlfabetico(std::string_view texto);    // A-Z and a-z only; empty qualifies
// True means acceptable: no run of four equal characters that does not start
// with a blank.
bool VerificaCaracteresRepetidos(std::string_view texto);
// False when every character equals the first (eleven equal digits), and for
// an empty text; an all-'0' text is accepted.
bool TemCaracteresDistintos(std::string_view texto);
bool ValidaSintaxeEmail(std::string_view endereco);

// Rule-style helpers. The length is itself a decimal text ("8", "14"); one
// that is not a number counts as 0. "X" (not a message number) means longer
// than the field; the rules pass it on unchanged.
std::string ValidaTamanhoNumerico(std::string_view texto, std::string_view tamanho);
std::string ValidaTamanhoNumericoCurto(std::string_view texto, std::string_view tamanho);  // short: "3648"
std::string ValidaNumerico(std::string_view texto);     // "0000" or "0030"
std::string ValidaTextoLivre(std::string_view texto);   // "0000", "0010" or "0020"

// Filling and trimming.
std::string ObtemBrancos(int n);
std::string ObtemZeros(int n);
// Padded on the right with blanks (or on the left with zeros) to the width,
// then cut to its first width characters.
std::string CompletaComBrancos(std::string_view texto, int largura);
std::string PreencheComBrancos(std::string_view texto, int largura);
std::string CompletaComZeros(std::string_view texto, int largura);
std::string RetiraPontos(std::string_view texto);          // trimmed, without '.'
std::string RetiraZerosEsquerda(std::string_view texto);
std::string RetiraBrancosEsquerda(std::string_view texto);  // blanks only
std::string RetiraBrancosDireita(std::string_view texto);   // never shorter than one character
std::string RetiraBrancos(std::string_view texto);
int ContaPalavras(std::string_view texto);
// The first occurrence of antigo replaced by novo; when antigo does not occur
// (or is empty), novo is put in front of the whole text.
std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo);
// Optional leading blanks and sign, then digits only; 0 when the text is not
// an integer or does not fit.
int ConverteInteiro(std::string_view texto);
int Maior(int a, int b);

} // namespace gdlumo
