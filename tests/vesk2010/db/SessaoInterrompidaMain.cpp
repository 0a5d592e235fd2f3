// A session on a declaration database that never ends normally: it
// attaches the file given as its argument, writes a row and commits it, says
// "pronto" on its standard output, and waits to be killed.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  try {
    platform::fb::Database banco(argv[1]);
    banco.connect();
    platform::fb::Transaction transacao(&banco);
    platform::fb::Query q(&transacao);
    q.setSql("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) VALUES (999, 0, '2', '99999999000199')");
    q.execute();
    transacao.commit();
    std::puts("pronto");
    std::fflush(stdout);
    for (;;) ::pause();
  } catch (const platform::fb::Error& e) {
    std::fprintf(stderr, "%s\n", e.text().c_str());
    return 1;
  }
}
