#include "report/report_document.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cstdio>

#include "command/limit_table.h"
#include "command/messages.h"
#include "exposure/observation_field.h"
#include "report/atomic_file.h"
#include "report/cairo_sink.h"
#include "report/case_plot.h"
#include "report/page_flow.h"
#include "report/report_table.h"
#include "report/report_words.h"

namespace veldran::report {

using command::CaseResult;
using command::fill;
using command::GroupResult;
using command::LimitCheck;
using command::SetResult;
using command::StationEvaluation;

namespace {

const TextStyle titleText{17, true};
const TextStyle callsignText{24, true};
const TextStyle headingText{11.5, true};
const TextStyle subheadingText{9.5, true};
const TextStyle bodyText{9};
const TextStyle smallText{8};

std::string frequencyOf(const CaseResult& c) {
    if (!c.inputs.band.empty()) {
        const float f = c.sets.empty() ? c.inputs.bandLowMhz : c.sets.front().frequencyMhz;
        return c.inputs.band + " (" + shown(f) + " MHz)";
    }
    return shown(c.inputs.frequencyMhz.value_or(0)) + " MHz";
}

std::string modeOf(const CaseResult& c) {
    if (c.inputs.modeNumber) return shown(*c.inputs.modeNumber);
    return "\u00d7" + shown(c.inputs.dutyFactor);
}

float totalLossDb(const CaseResult& c) {
    return c.dialogue.assessment.totalLossDb;
}

// The set whose strictest limit is met farthest from the antenna.
const SetResult* strictestSet(const CaseResult& c) {
    const SetResult* worst = nullptr;
    for (const SetResult& s : c.sets) {
        if (s.strictest >= 0 &&
            (worst == nullptr || s.strictestDistanceM > worst->strictestDistanceM))
            worst = &s;
    }
    return worst;
}

void cover(PageFlow& flow, const StationEvaluation& e, const ReportStamp& stamp) {
    flow.paragraph(_("RF exposure evaluation of an amateur radio station"), titleText, 0, 10);
    flow.paragraph(e.callsign, callsignText, 0, 2);
    if (!e.name.empty()) flow.paragraph(e.name, headingText, 0, 8);
    flow.paragraph(fill(_("Date of the evaluation: {1}"), {stamp.date}), bodyText, 0, 1);
    flow.paragraph(fill(_("Computed by: {1}"), {stamp.program}), bodyText, 0, 10);

    flow.paragraph(_("Limits applied"), subheadingText, 0, 4);
    for (command::LimitSet set : e.limits) {
        flow.paragraph("\u2022 " + setTitle(set) + ": " + std::string(command::limitSetSource(set)),
                       bodyText, 8, 2);
    }
    flow.skip(8);
    flow.paragraph(_("Assumptions"), subheadingText, 0, 4);
    const std::string assumptions[] = {
        fill(_("The power density is estimated in the main beam of the antenna with the "
               "far-field formulas of FCC OET Bulletin 65: {1}."),
             {"S = EIRP / (4 \u03c0 R\u00b2)"}),
        fill(_("Where ground reflection is chosen, the EPA ground-reflection factor is applied: "
               "{1}, 2.56 times the free-space density."),
             {"S = 0.64 EIRP / (\u03c0 R\u00b2)"}),
        _("The mean power is the transmitter power times the duty factor of the mode of "
          "emission; losses of feed line, balun, SWR meter and walls are subtracted."),
        _("Time averaging: each limit is compared with the density averaged over the time "
          "its source prescribes; limits averaged over 24 hours take the hours on the air "
          "per day; with the alternative method the density is halved."),
        fill(_("The electric field E and the magnetic field H are those of a plane wave in free "
               "space ({1} ohm)."),
             {shown(kFreeSpaceOhm)}),
        fill(_("The results do not hold inside {1} of the antenna (the near field), where they "
               "can overestimate the field of high-gain antennas, nor near reflecting objects, "
               "which can create hot spots that no computer program can predict."),
             {kNearFieldBound}),
    };
    for (const std::string& a : assumptions)
        flow.paragraph("\u2022 " + a, bodyText, 8, 3);
    flow.skip(10);
}

std::vector<TableColumn> summaryColumns(const StationEvaluation& e) {
    std::vector<TableColumn> columns = {
        {"#", 0.5, true},
        {_("Configuration"), 2.2},
        {_("Band / MHz"), 1.5},
        {_("Power W"), 1.0, true},
        {_("Mode"), 0.8, true},
        {_("Gain dBi"), 1.2, true},
        {_("Losses dB"), 1.0, true},
        {_("Distance m"), 1.1, true},
    };
    for (command::LimitSet set : e.limits)
        columns.push_back({setTitle(set), 1.5});
    columns.push_back({_("Compliance distance m"), 1.4, true});
    return columns;
}

TableRow summaryRow(const CaseResult& c) {
    TableRow row;
    row.over = !c.within;
    row.cells = {std::to_string(c.index),
                 (c.within ? "" : "\u2717 ") + c.name,
                 frequencyOf(c),
                 shown(c.inputs.powerW),
                 modeOf(c),
                 shown(c.inputs.gainDbi),
                 shown(totalLossDb(c)),
                 shown(c.inputs.distanceM)};
    for (const SetResult& s : c.sets) {
        row.cells.push_back(c.insignificant ? _("not significant") : verdictWord(s.within));
    }
    const SetResult* worst = strictestSet(c);
    row.cells.push_back(worst != nullptr ? shown(worst->strictestDistanceM) : "-");
    return row;
}

void groups(PageFlow& flow, const StationEvaluation& e) {
    if (e.groups.empty()) return;
    flow.skip(8);
    flow.need(60);
    flow.paragraph(_("Groups transmitting at the same time"), subheadingText, 0, 2);
    flow.paragraph(_("Sum over the group of each configuration's share of the limit "
                     "(S / S limit); the group is within when every sum is at most 1."),
                   smallText, 0, 4);
    std::vector<TableRow> rows;
    for (const GroupResult& g : e.groups) {
        std::string members;
        for (int i : g.cases)
            members += (members.empty() ? "" : ", ") + std::to_string(i);
        // Per set, the largest of its sums: the one that decides.
        for (const command::GroupSetResult& s : g.sets) {
            auto top = std::max_element(s.sums.begin(), s.sums.end(),
                                        [](const auto& x, const auto& y) { return x.sum < y.sum; });
            if (top == s.sums.end()) continue;
            rows.push_back({{g.name, members, setTitle(s.set), checkName(s.set, top->checkId),
                             shown(top->sum), verdictWord(s.within)},
                            !s.within});
        }
    }
    drawTable(flow,
              {{_("Group"), 1.6},
               {_("Configurations"), 1.2},
               {_("Limits"), 1.8},
               {_("Limit"), 2.2},
               {_("Sum"), 0.8, true},
               {_("Verdict"), 1.0}},
              rows, 7.5);
}

void summary(PageFlow& flow, const StationEvaluation& e) {
    flow.need(80);
    flow.paragraph(_("Summary"), headingText, 0, 4);
    std::vector<TableRow> rows;
    for (const CaseResult& c : e.cases)
        rows.push_back(summaryRow(c));
    drawTable(flow, summaryColumns(e), rows, 6.8);
    flow.skip(4);
    flow.paragraph(countsLine(e), bodyText, 0, 2);
    groups(flow, e);
}

std::string inputsLine(const CaseResult& c) {
    const command::UsedInputs& u = c.inputs;
    std::string line = fill(_("power {1} W"), {shown(u.powerW)}) + ", ";
    line += u.modeNumber ? fill(_("mode {1}"), {shown(*u.modeNumber)})
                         : fill(_("duty factor {1}"), {shown(u.dutyFactor)});
    // The mean power as the calculation stored it, after the mode's duty factor.
    line += fill(_(" (mean power {1} W)"), {shown(c.dialogue.assessment.powerW)});
    line += ", " + fill(_("gain {1} dBi"), {shown(u.gainDbi)});
    line += ", " +
            fill(_("losses {1} dB"), {shown(u.lineLossDb) + " + " + shown(u.balunLossDb) + " + " +
                                      shown(u.swrMeterLossDb) + " + " + shown(u.wallLossDb)});
    line += ", " + fill(_("distance {1} m"), {shown(u.distanceM)});
    line += ", " + frequencyOf(c);
    line +=
        ", " + std::string(u.ground ? _("with ground reflection") : _("without ground reflection"));
    if (u.halve) line += ", " + std::string(_("density halved (alternative method)"));
    if (u.hoursPerDay != 24) line += ", " + fill(_("{1} hours a day"), {shown(u.hoursPerDay)});
    return line;
}

void derivedValues(PageFlow& flow, const CaseResult& c) {
    const float netPowerW = c.dialogue.netPowerShownW;
    drawTable(flow,
              {{_("Net power W"), 1, true},
               {_("EIRP W"), 1, true},
               {_("Density W/m2"), 1, true},
               {_("E V/m"), 1, true},
               {_("H A/m"), 1, true}},
              {{{shown(netPowerW), shown(c.eirpW), shown(c.densityWm2), shown(c.eField),
                 shown(c.hField)}}},
              8);
}

std::string distanceNote(const SetResult& s) {
    std::string note =
        fill(_("Every limit of the set is met from {1} m"), {shown(s.strictestDistanceM)});
    note += "; " + fill(_("{1} is {2} m"), {kNearFieldBound, shown(s.nearFieldM)});
    if (s.distanceInNearField) {
        note += ". " + fill(_("The configured distance lies inside {1}: the far-field formulas "
                              "do not hold there."),
                            {kNearFieldBound});
    } else if (s.complianceInNearField) {
        note += ". " + fill(_("The compliance distance lies inside {1}, where the far-field "
                              "formulas do not hold."),
                            {kNearFieldBound});
    }
    return note;
}

std::string exemptionNote(const command::ExemptionTest& t) {
    if (!t.applicable) return _("Exemption test: not applicable at this frequency.");
    std::string note = fill(_("Exemption test: time-averaged ERP {1} W, threshold {2} W"),
                            {shown(t.erpW), shown(t.thresholdW)});
    if (!t.farEnough) note += "; " + fill(_("the distance is inside {1}"), {kNearFieldBound});
    return note + ": " + (t.exempt ? _("exempt") : _("not exempt"));
}

void setTable(PageFlow& flow, const SetResult& s) {
    std::string title = setTitle(s.set) + " \u2014 " + verdictWord(s.within);
    if (s.verdict) title += " (" + fieldVerdictWord(*s.verdict) + ")";
    if (s.frequencyMhz > 0) title += fill(_(", at {1} MHz"), {shown(s.frequencyMhz)});
    flow.need(60);
    flow.paragraph(title, subheadingText, 0, 2);
    std::vector<TableRow> rows;
    for (const LimitCheck& k : s.checks) {
        rows.push_back({{checkName(s.set, k.id), shown(k.limit) + " " + unitOf(k.quantity),
                         shown(k.value) + " " + unitOf(k.quantity), shown(k.ratio),
                         verdictWord(k.within), shown(k.complianceDistanceM)},
                        !k.within});
    }
    if (rows.empty()) {
        flow.paragraph(_("No limits of this set at this frequency."), smallText, 0, 4);
        return;
    }
    drawTable(flow,
              {{_("Limit"), 2.3},
               {_("Limit value"), 1.2, true},
               {_("Value"), 1.2, true},
               {_("Ratio"), 1.0, true},
               {_("Verdict"), 0.9},
               {_("Compliance distance m"), 1.9, true}},
              rows, 7.2);
    flow.skip(2);
    flow.paragraph(distanceNote(s), smallText, 0, 2);
    if (s.exemption) flow.paragraph(exemptionNote(*s.exemption), smallText, 0, 2);
    flow.skip(4);
}

constexpr double kPlotHeightPt = 300;
constexpr double kSmallestPlotPt = 210;

// The plot fills what is left of the case's page, between the smallest readable size and
// its full size; only below that does it go to a page of its own.
void casePlot(PageFlow& flow, const CaseResult& c) {
    const std::optional<CasePlot> plot = plotOfCase(c);
    if (!plot) return;
    flow.need(kSmallestPlotPt);
    const double height = std::min(kPlotHeightPt, flow.room());
    if (flow.drawing()) {
        drawPlot(flow.cr(), plot->input, layOutPlot(plot->input), plot->texts,
                 {flow.left(), flow.y(), flow.width(), height});
    }
    flow.skip(height);
}

void caseSection(PageFlow& flow, const CaseResult& c) {
    flow.newPage();
    std::string heading = std::to_string(c.index) + ". " + c.name;
    if (!c.group.empty()) heading += "  [" + fill(_("group {1}"), {c.group}) + "]";
    flow.paragraph(heading, headingText, 0, 4);
    flow.paragraph(inputsLine(c), bodyText, 0, 6);
    if (c.insignificant) {
        flow.paragraph(insignificanceWord(*c.insignificant), bodyText, 0, 6);
        return;
    }
    derivedValues(flow, c);
    flow.skip(8);
    for (const SetResult& s : c.sets)
        setTable(flow, s);
    casePlot(flow, c);
}

void compose(PageFlow& flow, const StationEvaluation& e, const ReportStamp& stamp) {
    cover(flow, e, stamp);
    summary(flow, e);
    for (const CaseResult& c : e.cases)
        caseSection(flow, c);
    flow.finish();
}

PageMarks marksOf(const StationEvaluation& e, const ReportStamp& stamp) {
    return {e.callsign, fill(_("RF exposure evaluation, {1}"), {stamp.date})};
}

cairo_status_t discard(void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int reportPageCount(const StationEvaluation& e, const ReportStamp& stamp) {
    // Measured on a PDF surface too, so that the text is laid out exactly as it will be drawn.
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(discard, nullptr, pageWidthPt, pageHeightPt);
    cairo_t* cr = cairo_create(surface);
    PageFlow flow(cr, false, marksOf(e, stamp), 0);
    compose(flow, e, stamp);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return flow.pages();
}

void writeReportPdf(const std::string& path, const StationEvaluation& e, const ReportStamp& stamp) {
    const int pages = reportPageCount(e, stamp);
    AtomicFile file(path);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(writeToAtomicFile, &file, pageWidthPt, pageHeightPt);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                   marksOf(e, stamp).heading.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, e.callsign.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, stamp.program.c_str());
    if (!stamp.created.empty()) {
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                       stamp.created.c_str());
    }
    cairo_t* cr = cairo_create(surface);
    PageFlow flow(cr, true, marksOf(e, stamp), pages);
    compose(flow, e, stamp);
    cairo_destroy(cr);
    try {
        finishInto(surface, file, path);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
}

}  // namespace veldran::report
