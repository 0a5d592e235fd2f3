#pragma once
// The two guards against a second running copy of the program. The first is
// taken before anything else: a copy that finds it held ends silently. The
// second, "GDLumo", is taken by the program block: finding it held shows
// "Este programa já está sendo executado." and ends. Both stay held until the
// process ends, however it ends.

namespace gdlumo {

// First guard. False when another copy holds it (the start is abandoned
// without a word); a guard that cannot be made lets the start go on.
bool IniciaMultInst();

// Second guard. False, after the error box, when another copy holds it.
bool CriaMutexPrograma();

// Gives both guards back (tests start the program several times).
void LiberaGuardasInstancia();

} // namespace gdlumo
