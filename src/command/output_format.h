#pragma once

#include <string>

#include "command/evaluation.h"

namespace veldran::command {

// The shortest decimal text that reads back as the same float ("0.1", "1e+30").
std::string shortestText(float x);

// The station's results as aligned tables in the chosen catalogue's language; colour adds
// SGR colours to the verdicts.
std::string writeText(const StationEvaluation& e, bool colour);
// The results as one json document (schema in docs/evaluate.md).
std::string writeJson(const StationEvaluation& e);
// The results as RFC 4180 csv: a header row, then one row per case and limit set.
std::string writeCsv(const StationEvaluation& e);

}  // namespace veldran::command
