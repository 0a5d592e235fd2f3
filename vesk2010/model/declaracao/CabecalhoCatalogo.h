#pragma once
// A declaration's header from a row of a VESKS table (the catalogue's, or
// the one in a declaration's own database), with the lenient setters, as
// the catalogue holds it. Columns missing from the row read as empty.

namespace platform::fb {
class Query;
}

namespace vesk {

class TVesk;

void CarregaCabecalhoCatalogo(TVesk& vesk, const platform::fb::Query& linha);

} // namespace vesk
