#include "support/fora/Instalacao.h"

#include "support/fora/Tela.h"

#include <sys/stat.h>

namespace fora {

namespace fs = std::filesystem;

fs::path Instalacao::PastaOtimizada() { return fs::path(SUITE_RELEASE_PROGRAMS_DIR); }

Instalacao::Instalacao(const std::string& programa, SoPastas) : programa_(programa) { FazPastas(); }

Instalacao::Instalacao(const std::string& programa) : programa_(programa) {
  const fs::path origem = PastaOtimizada() / programa;
  std::error_code ec;
  if (!fs::is_regular_file(origem / programa, ec))
    throw Falha("no optimised program folder at " + origem.string() +
                ": ./test builds it first (or, by hand: source scripts/env.sh && suite_build_release "
                "build/release-check build/release-check/dist -- vesk2010 vesk2010_dist gdlumo gdlumo_dist)");
  FazPastas();
  fs::copy(origem, Pasta(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) throw Falha("cannot copy " + origem.string() + " to " + Pasta().string() + ": " + ec.message());
}

void Instalacao::FazPastas() {
  for (const fs::path& p : {Home(), Configuracao(), Temporaria(), Impressos(), Raiz() / "runtime", Raiz() / "saidas"})
    fs::create_directories(p);
  // The runtime folder is the user's alone, as a session's is.
  ::chmod((Raiz() / "runtime").c_str(), 0700);
  unidades = "C=" + Home().string() + ":fixed";
}

std::unique_ptr<Instalacao> Instalacao::CopiaDe(const Instalacao& modelo) {
  std::unique_ptr<Instalacao> nova(new Instalacao(modelo.programa_, SoPastas{}));
  for (const char* parte : {"programa", "home", "impressos"}) {
    std::error_code ec;
    fs::remove_all(nova->Raiz() / parte, ec);
    fs::copy(modelo.Raiz() / parte, nova->Raiz() / parte,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) throw Falha("cannot copy " + (modelo.Raiz() / parte).string() + ": " + ec.message());
  }
  // Drives the model was given name folders of the model's: the same
  // folders of the copy.
  nova->unidades = modelo.unidades;
  for (std::size_t i; (i = nova->unidades.find(modelo.Raiz().string())) != std::string::npos;)
    nova->unidades.replace(i, modelo.Raiz().string().size(), nova->Raiz().string());
  return nova;
}

Ambiente Instalacao::AmbientePara(const Tela& tela, bool acessivel) const {
  Ambiente a = Ambiente::DoProcesso();
  // Nothing of the test process's own settings: the engine's folders are
  // chosen by the program, as on a clerk's machine.
  for (const char* fora : {"FIREBIRD_LOCK", "FIREBIRD_TMP", "LD_PRELOAD", "LD_LIBRARY_PATH", "WAYLAND_DISPLAY",
                           "XAUTHORITY", "SESSION_MANAGER", "QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM_PLUGIN_PATH",
                           "QT_PLUGIN_PATH", "SUITE_WINDOWS_FOLDER", "SUITE_PROGRAMS", "GDLUMO_TELAS"})
    a.Tira(fora);
  a.Poe("DISPLAY", tela.Nome())
      .Poe("QT_QPA_PLATFORM", "xcb")
      .Poe("HOME", Home().string())
      .Poe("XDG_CONFIG_HOME", Configuracao().string())
      .Poe("XDG_DATA_HOME", (Home() / ".local" / "share").string())
      .Poe("XDG_CACHE_HOME", (Home() / ".cache").string())
      .Poe("XDG_RUNTIME_DIR", (Raiz() / "runtime").string())
      .Poe("TMPDIR", Temporaria().string())
      .Poe("SUITE_DRIVES", unidades)
      .Poe("SUITE_PRINT_TO_PDF", Impressos().string() + "/");
  if (!a.Valor("LANG")) a.Poe("LANG", "C.UTF-8");
  // The display's own session bus, which ends with it as at a logout.
  a.Poe("DBUS_SESSION_BUS_ADDRESS", tela.Sessao())
      .Tira("AT_SPI_BUS_ADDRESS")
      .Tira("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
      .Tira("QT_ACCESSIBILITY");
  // Read from outside through the display's accessibility bus, which the
  // program finds through the session bus as on a desktop.
  if (acessivel) a.Poe("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1").Poe("QT_ACCESSIBILITY", "1");
  return a;
}

fs::path Instalacao::NovaSaida() { return Raiz() / "saidas" / (programa_ + "-" + std::to_string(++saidas_) + ".txt"); }

} // namespace fora
