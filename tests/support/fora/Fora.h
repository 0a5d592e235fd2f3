#pragma once
// The outside-in rig: the optimised programs reached as a clerk and the
// machine reach them. Link suite_test_fora; include this header.
//
// fora::Instalacao i("vesk2010")   a fresh copy of the optimised program
//     folder (SUITE_RELEASE_PROGRAMS_DIR, which ./test builds first) with a
//     home (C:), settings, registry, temporary and runtime folders and a
//     folder for printed PDFs of its own. Pasta(), Home(), Impressos();
//     unidades (SUITE_DRIVES) may take more drives. Instalacao::CopiaDe(m)
//     copies one as it is now (a fixture made once by keys). No program
//     folder: Falha, naming where it looked.
// fora::Tela tela                  Xvfb 1024x768 + openbox + a session bus
//     and an accessibility bus of its own, which end with the display. Tecla("Alt+F4"), Digita("José"): real key
//     events (chords, accented letters). Copia("1234.56") holds CLIPBOARD
//     and PRIMARY; LeAreaTransferencia() reads what the owner gives.
//     Janelas()/Ativa(): windows as the window manager has them (title,
//     frame, modal, pid). Foto(png); a failed case's screen is kept in
//     fora-telas/. Mata(SIGTERM or SIGKILL): the display server goes.
// fora::Programa p(i, tela)        the program started there (Opcoes:
//     arguments, environment, acessivel=false for no accessibility bridge).
//     Tecla/Teclas/Digita send and then Sincroniza(): they return once the
//     program took the keys (the window manager's turn, then pings through
//     the program's event queue). What a key brings later (a window the
//     program opens from a timer, a box after Alt+F4, which the window
//     manager handles) is waited for by what shows, before the next key.
//     Arvore()/Ativa()/Focado(): the widgets through the accessibility bus
//     as fora::No (papel, nome, descricao, texto, estados, x/y/largura/
//     altura, filhos; Busca, Com, Focado, CelulaAtual, Desenho).
//     EsperaJanela(titulo), EsperaAtiva(p), EsperaFoco(p), TabAte(p),
//     EsperaCaixa() (fora::Caixa: titulo, textos, botoes, focado, padrao):
//     waits decided by what the program shows, failing at kEspera (120 s)
//     with the active window's widgets. Sinal(SIGTERM), EsperaFim() ->
//     fora::Fim {porSinal, sinal, codigo}, EsperaDesdeUltimaTecla(8s),
//     SinalEMataApos(SIGTERM, 8s): a service manager's stop, SIGKILL once
//     8 s passed with the program up (the box it waited on, if asked),
//     Saida(). Destroy it before its Tela and Instalacao.
// fora::Isql(banco, "SELECT ..."), fora::Sqlite(banco, "SELECT ...")
//     rows as column -> text, through isql-fb and sqlite3; CopiaParaLer for
//     a file a running program holds.
// fora::EmParalelo({{"nome", [] {...}}, ...})   scenarios at once, each on
//     its own thread with its own Tela, Instalacao and Programa.
// fora::SemGravacao s(pasta)       (SemGravacao.h) a folder that takes no
//     write while s lives, as a read-only disk refuses it (immutable: root
//     only; SemGravacao::Possivel tells).
// Errors of the rig itself are fora::Falha exceptions: the case fails with
// their text.
//
// Example (tests/vesk2010/fora/FimTest.cpp runs it): a name typed in a
// field is kept when the session ends the program.
//
//   TEST(VeskForaFimTexto, SigtermGuardaONomeDigitado) {
//     fora::Instalacao i("vesk2010");
//     {
//       fora::Tela tela;
//       fora::Programa p(i, tela);
//       p.EsperaJanela("Vesk 2010");
//       p.EsperaAtiva([](const fora::No& a) { return a.nome == "Dicas"; }, "the tips");
//       p.Teclas({"space", "Escape"});  // the tips put away for good
//       p.EsperaFoco([](const fora::No& n) { return n.nome == "Criar uma nova declaração"; }, "the start");
//       p.Tecla("Return");
//       p.EsperaFoco([](const fora::No& n) { return n.papel == "text"; }, "the CPF/CNPJ");
//       p.Digita("11222333000181");
//       p.Teclas({"Tab", "Tab"});
//       p.Digita("EMPRESA LTDA");
//       p.Tecla("Return");
//       p.EsperaFoco([](const fora::No& n) { return n.nome == "Nome empresarial"; }, "the name");
//       p.Tecla("End");
//       p.Digita(" NOVA");
//       p.Sinal(SIGTERM);
//       EXPECT_EQ(p.EsperaFim(), fora::Fim{});
//     }
//     EXPECT_EQ(fora::Isql(i.Pasta() / "DADOS" / "Vesk.FDB", "SELECT NM_NM_EMPR FROM VESKS"),
//               (std::vector<fora::Linha>{{{"NM_NM_EMPR", "EMPRESA LTDA NOVA"}}}));
//   }

#include "support/fora/Acessivel.h"
#include "support/fora/Bancos.h"
#include "support/fora/Instalacao.h"
#include "support/fora/Paralelo.h"
#include "support/fora/Processo.h"
#include "support/fora/Programa.h"
#include "support/fora/Tela.h"
