#pragma once

#include <string>

#include "stagedata/nrbf/Graph.h"

namespace nrbf {

// A canonical text form of the graph reachable from the root, independent of
// how it was encoded: objects numbered #1, #2, ... breadth first from the
// root, members and items in order, value-type objects and strings inline
// (a value type where Object is declared is boxed: numbered like an object),
// floats as their bits. Two graphs with equal dumps hold the same data and
// the same sharing. Items of arrays are listed one per line, nulls included.
std::string dump(const Graph& graph);

}  // namespace nrbf
