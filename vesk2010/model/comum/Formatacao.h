#pragma once
// Text and formatting helpers shared by the model, the text layout, the
// wizards and the reports. Texts are CP1252; "blank" is the space character.

#include "vesk2010/model/comum/Erro.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class ArquivoTexto;

// Month names, indexed 0..12 (12 = the thirteenth salary).
extern const std::array<std::string, 13> NomesMeses;
// "Jan".."Dez" and "13º".
extern const std::array<std::string, 13> AbreviaturasMeses;

// --- fixed width and zeros ---
std::string CompletaDireita(std::string_view texto, int tamanho);
std::string ZerosEsquerda(std::int64_t numero, int tamanho);
std::string ZerosEsquerdaValor(double valor, int tamanho);
std::string CompletaZeros17(std::string_view texto);
void RemoveZerosEsquerda(std::string& texto);
void RepeteCaractere(std::string& texto, int quantidade, char caractere);

// --- amounts ---
// a + b rounded through a fixed-point text of precisao significant digits and
// casas decimals (half away from zero). Throws std::runtime_error
// "Erro na totalização dos valores." when the conversion fails.
double SomaArredondada(int precisao, int casas, double a, double b);
// Amount field of a fixed-width line (1-based inicio) as "123,45" text.
std::string CampoValor(std::string_view linha, int inicio, int tamanho);

// --- tests ---
bool SomenteDigitos(std::string_view texto);
bool SomenteDigitosPontuacao(std::string_view texto);

// --- numbers read from outside files ---
// A text of digits only (leading zeros allowed) whose value is at most
// maximo; nothing for an empty text, any other character or a larger value.
// Whatever a damaged or crafted file holds, the value is safe for the
// arithmetic its reader does within that bound.
std::optional<std::int64_t> InteiroAte(std::string_view texto, std::int64_t maximo);

// --- words ---
int QuantidadePalavras(std::string_view texto);
std::string ObtemPalavra(std::string_view texto, int n);
std::string ObtemPalavraCapitalizada(std::string_view texto, int n);
void SeparaPalavrasNome(std::string_view nome, std::vector<std::string>& lista, bool semPreposicoes);
// Folder part of a path: up to and including the last caractere (empty when
// it does not occur).
std::string ExtraiAteUltimo(std::string_view texto, char caractere);
// Name part: what follows the last caractere (the whole text when absent).
std::string ExtraiAposUltimo(std::string_view texto, char caractere);

// --- normalisation ---
std::string NormalizaTexto(std::string_view texto, bool tratarApostrofo);
void NormalizaTextoPChar(std::string& texto);

// --- error lists ---
void JuntaErros(const TErros& erros, bool& temErro, std::string& texto);
void JuntaErrosAvisos(const TErros& erros, bool& temErro, bool& temAviso, std::string& textoAvisos,
                      std::string& textoErros);

// --- import error lines: "Linha: N - message" ---
std::string TextoErroLinha(int numeroLinha, std::uint16_t numero, std::string_view argumentos);

void RegistraErroLinha(int indice, std::uint16_t numero, std::string_view argumentos, ArquivoTexto& arquivo,
                       bool& erroNaLinha, std::string& textoLinha, std::vector<std::string>& textos,
                       int& numeroLinha, std::string& linha);
void RegistraErroLinhaMarcada(int indice, std::uint16_t numero, std::string_view argumentos, ArquivoTexto& arquivo,
                              bool& erroNaLinha, std::string& textoLinha, std::vector<std::string>& textos,
                              int& numeroLinha, std::string& linha, std::vector<bool>& marcadas);
void RegistraErroLinhaArquivo(bool gravar, std::uint16_t numero, std::string_view argumentos, ArquivoTexto& arquivo,
                              ArquivoTexto& arquivoMensagens, ArquivoTexto& arquivoLinhas, std::string& texto,
                              std::string& linha, int& numeroLinha, int& contadorErros, int& contadorRejeitadas);
void RegistraErroLinhaLog(bool gravar, std::uint16_t numero, std::string_view argumentos,
                          ArquivoTexto& arquivoMensagens, ArquivoTexto& arquivoLinhas, std::string& texto,
                          const std::string& linha, int& numeroLinha, int& contadorErros);

} // namespace vesk
