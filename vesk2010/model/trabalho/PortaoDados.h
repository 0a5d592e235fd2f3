#pragma once
// The one door to the data folder. Like a database reader that meets a hot
// journal, nothing of the program opens, lists, copies or writes anything
// in DADOS until this gate answers that the way is clear: every open of a
// database of the data folder asks it (TColecao), and so do the backup,
// the repair and the start's work on the folder.
//
// It answers clear only when it could look and found no swap of a restore
// left unfinished, no restore of another run at work, and no mark it cannot
// judge (JulgaRestauracoes). What it could not look at stands in the way:
// a folder or a file this user may not read, a journal this version cannot
// read, a mark of another machine.

#include "vesk2010/model/trabalho/JuizoRestauracoes.h"

#include <string>

namespace vesk {

class TPortaoDados {
public:
  // Empty when the way is clear; otherwise why nothing may work on the
  // data folder now, naming the folder or file, and what to do (CP1252).
  static std::string Bloqueio();
  // noInicio: said at a start, which ends there; else to a program that
  // stays open.
  static std::string Bloqueio(const TJuizoRestauracoes& juizo, bool noInicio = false);
};

} // namespace vesk
