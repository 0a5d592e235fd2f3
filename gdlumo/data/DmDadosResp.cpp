/*
 * Keeps one wizard data module reachable across the program: the constructor binds its tables and
 * queries to one database, resets two page flags, loads the picture and registers the object.
 * Construction opens no table; the two exclusive opens wait for an explicit call.
 */
#include "gdlumo/data/DmDadosResp.h"

#include "platform/files/Paths.h"

namespace gdlumo {

namespace {
TdmDadosResp* instancia = nullptr;
}

TdmDadosResp* dmDadosResp() { return instancia; }

TdmDadosResp::TdmDadosResp() : TdmDadosResp(platform::dataFolder("dados")) {}

TdmDadosResp::TdmDadosResp(const std::filesystem::path& dataFolder)
    : banco_("GDLUMO", dataFolder),
      ta8Resp(banco_, "bd8resp.DB"),
      ta8Emp(banco_, "Bd8emp.DB"),
      ta8Vinc(banco_, "Bd8vinc.DB"),
      te8Resp(banco_, "Te8resp.db"),
      te8Emp(banco_, "Te8emp.db"),
      te8Vinc(banco_, "Te8vinc.db"),
      quEmpresas(banco_),
      quVinculos(banco_) {
  AssistenteRetificacao = false;
  PaginaConcluida = false;
  // The picture "DEF" is a resource of the program; without it the pages
  // show none.
  ImagemAssistente.load(QStringLiteral(":/gdlumo/DEF.bmp"));
  instancia = this;
}

TdmDadosResp::~TdmDadosResp() {
  // Leaves the pointer alone when a module created later has taken it over.
  if (instancia == this) instancia = nullptr;
}

void TdmDadosResp::AbreTe8Emp() { te8Emp.open(platform::table::OpenMode::Exclusive); }

void TdmDadosResp::AbreTe8Vinc() { te8Vinc.open(platform::table::OpenMode::Exclusive); }

} // namespace gdlumo
