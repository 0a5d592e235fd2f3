#pragma once
// What the restore tells the clerk, in one place (CP1252 texts; paths in
// drive-letter form).

#include "vesk2010/model/trabalho/Troca.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vesk::textos_restauracao {

// The folder in sight, in the data folder, where a take-back keeps what it
// could not delete: its name for the time of the restore ("2026-12-15
// 14.11"). A file name, not a text: UTF-8.
std::string NomePastaGuardados(const std::string& quando);

// Why a write or a move failed, after a colon (the one table of causes,
// CausaSistema.h).
std::string Causa(int erro);
std::string CausaMovimento(int erro);

// "a, b e c".
std::string Lista(const std::vector<std::string>& itens);

// Before anything moved.
std::string NadaRestauradoEmUso(const std::vector<std::string>& nomes);
std::string NadaRestauradoSemPasta(const std::filesystem::path& temp, int erro);
// TEMP of the data folder is a file (or anything but a folder), which stays.
std::string NadaRestauradoTempArquivo(const std::filesystem::path& temp);
std::string NadaRestauradoPastaLigada(const std::filesystem::path& temp);
std::string NadaRestauradoOutroDisco(const std::filesystem::path& temp);
std::string NadaRestauradoSemPreparo(int erro);
std::string NadaRestauradoSemGravacao(const std::filesystem::path& arquivo);
// A file the swap would set aside is a link, or has other names.
std::string NadaRestauradoLigado(const std::filesystem::path& arquivo);
std::string FalhaMovimento(const TTroca::TFalhaMovimento& falha);
// Everything in place, but the journal of the work folder could not say so
// on its disk, which is named.
std::string NaoGravada(const std::filesystem::path& trabalho, int erro);

// The data folder after a take-back: as it was (and what was kept aside).
std::string ComoEstava(const TTroca::TDesfazimento& d);
// What kept the take-back from finishing, and what to do about it. noInicio:
// said at a start (which then goes no further), else by the run that failed
// (which then ends).
std::string Impedimento(const TTroca::TDesfazimento& d, bool noInicio);

// At a start, of a restore that ended midway.
std::string Interrompida();
std::string InterrompidaDesfeita(const TTroca::TDesfazimento& d);
// A restore gone through (or failed) in this run, which found in its work
// folder what was kept aside.
std::string Terminada(const TTroca::TDesfazimento& d);
// Its swap had finished: the backup is restored (and what was kept aside).
std::string InterrompidaConcluida(const TTroca::TDesfazimento& d);
std::string InterrompidaImpedida(const TTroca::TDesfazimento& d);
// caminho: the file or folder this user may not change.
std::string InterrompidaSemPermissao(const std::filesystem::path& caminho);
std::string InterrompidaOutraMaquina(const std::string& maquina);
std::string DiarioDanificado(const std::filesystem::path& pasta);
std::string DiarioOutraVersao(const std::filesystem::path& pasta);
// noInicio: said at a start, which then ends; else to a program that stays
// open.
std::string EmAndamento(const std::string& maquina, bool noInicio);
// A restore's work folder, or a file in it, that cannot be read here;
// whether it is a folder is asked of the disk, unless the caller knows.
std::string NaoLida(const std::filesystem::path& caminho, int erro);
std::string NaoLida(const std::filesystem::path& caminho, int erro, bool pasta);
// Found by work that does not take it back itself.
std::string NaoDesfeita();

} // namespace vesk::textos_restauracao
