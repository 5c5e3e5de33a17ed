#pragma once

#include <string>

#include "command/evaluation.h"

namespace veldran::report {

// What the document says about itself.
struct ReportStamp {
    std::string date;     // of the evaluation, YYYY-MM-DD
    std::string program;  // name and version, e.g. "veldran 1.0.0"
    std::string created;  // the PDF's creation time, ISO 8601; empty for the present moment
};

// Writes the station's evaluation as an A4 PDF: the cover with the limit sets and the
// assumptions, the summary table and the groups, then one section with a plot per case.
// The file is written whole or not at all; throws OutputError when it cannot be.
void writeReportPdf(const std::string& path, const command::StationEvaluation& evaluation,
                    const ReportStamp& stamp);

// The number of pages the document of an evaluation has.
int reportPageCount(const command::StationEvaluation& evaluation, const ReportStamp& stamp);

}  // namespace veldran::report
