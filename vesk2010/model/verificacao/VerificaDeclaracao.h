#pragma once
// The whole-declaration check that runs before a delivery file is generated
// or the declaration is printed: the declarant's header, the persons
// responsible, every item of the declarant's own source, the rules for a
// declaration without beneficiaries, every fund or club annex and every
// court annex, and the silent-partnership (SCP) indication. It never stops
// at the first fault: numbered errors and warnings go, section by section,
// into the pending-issues list, which counts them; errors block the
// generation, warnings do not.
//
// It lives above the items, beneficiaries and annexes it walks, so the
// callers (the pending-issues frame and the wizards that run it) call this
// function rather than a method of TVesk.

namespace vesk {

class ListaPendencias;
class TVesk;

// Checks one declaration of the list's run. The list's own error list is
// emptied and refilled per object; entries the caller left in it are listed
// with the first section (the caller empties it before each declaration).
// contador counts the items checked in the whole run. Answers true while the
// list holds no error from this run.
//
// The declaration is changed on the way: TipoAnexo ends at 1, its item and
// annex collections are freed (made again on next use), and the shared SCP
// flag ends off when no item confirmed the indication.
bool VerificaDeclaracao(TVesk& vesk, ListaPendencias& quadro, int& contador);

} // namespace vesk
