#pragma once
// Pieces of a band whose place changes from record to record: a group of
// labels and frames kept together and moved as one (TBlocoRelato), and a
// memo whose text is wrapped over as many lines as it needs (TMemoRelato).
// A band's before-print lays them out top-down and sets its height.

#include "platform/report/Band.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace vesk {

class TBlocoRelato {
public:
  // Elements given with rects relative to the top of the group.
  platform::report::Label& Adiciona(platform::report::Label& rotulo);
  platform::report::Shape& Adiciona(platform::report::Shape& forma);
  // Places the group with its top at y of the band.
  void Posiciona(double y);

private:
  std::vector<std::pair<platform::report::Label*, QRectF>> rotulos_;
  std::vector<std::pair<platform::report::Shape*, QRectF>> formas_;
};

class TMemoRelato {
public:
  // Lines of `altura` from the left of `x` over `largura`, at most
  // maxLinhas (what passes them is cut).
  TMemoRelato(platform::report::Band& banda, const QString& nome, double x, double largura, double altura,
              const QFont& fonte, int maxLinhas);

  // Wraps the text; answers the number of lines it takes (0 when empty).
  int Define(const QString& texto);
  // Places the lines from y; answers the height they take (at least one
  // line, so that an empty memo keeps its place).
  double Posiciona(double y);
  const QStringList& Linhas() const { return linhas_; }

private:
  std::vector<platform::report::Label*> rotulos_;
  QFont fonte_;
  double largura_;
  double altura_;
  QStringList linhas_;
};

} // namespace vesk
