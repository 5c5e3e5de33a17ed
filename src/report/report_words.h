#pragma once

#include <string>

#include "command/evaluation.h"
#include "command/limit_set.h"
#include "command/output_format.h"

namespace veldran::report {

// Where the near field ends, as the texts name it.
inline constexpr const char* kNearFieldBound = "\u03bb/2\u03c0";

// The short name of a limit set, as plot labels and table headings show it.
std::string setTitle(command::LimitSet set);
// What one check of a set limits, in the reader's language ("E, normal value").
std::string checkName(command::LimitSet set, const std::string& id);
using command::unitOf;
// "within" or "over", in the reader's language, with a mark that reads in black and white.
std::string verdictWord(bool within);
// The dialogue's verdict on E in words.
std::string fieldVerdictWord(FieldVerdict verdict);
using command::shown;
// Why a case shows no significant exposure, in words.
std::string insignificanceWord(command::Insignificance why);

// "4 configurations: 3 within the limits, 1 over", as evaluate's summary says it.
std::string countsLine(const command::StationEvaluation& e);

// The band and the frequency judged ("20m (14 MHz)"), or the frequency given.
std::string frequencyOf(const command::CaseResult& c);
// The mode's number, or the duty factor given ("\u00d7.5").
std::string modeOf(const command::CaseResult& c);

}  // namespace veldran::report
