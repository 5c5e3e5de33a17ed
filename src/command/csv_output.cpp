#include <algorithm>
#include <string_view>
#include <vector>

#include "command/output_format.h"
#include "command/site_output.h"
#include "command/verdict_name.h"
#include "console/number_text.h"
#include "words/escaped_text.h"

namespace veldran::command {
namespace {

// A field quoted as RFC 4180 asks when it holds a comma, a quote or a line break.
std::string field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

// A text from the input as a cell: escaped, with an apostrophe before a first character that
// would make a spreadsheet take the cell as a formula.
std::string textCell(std::string_view text) {
    std::string cell = escaped(text);
    if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos)
        cell.insert(0, 1, '\'');
    return cell;
}

std::string flag(bool b) {
    return b ? "true" : "false";
}

// A field appended to out, quoted as field() quotes it.
void addField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += field(text);
}

void addRow(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        out += field(cells[i]);
    }
    out += "\r\n";
}

}  // namespace

void writeCsv(const Station& station, const StationEvaluation& e, const OutputSink& sink) {
    std::string out;
    std::vector<std::string> header{"index",
                                    "name",
                                    "group",
                                    "band",
                                    "frequency_mhz",
                                    "distance_m",
                                    "power_w",
                                    "duty_factor",
                                    "gain_dbi",
                                    "total_loss_db",
                                    "ground",
                                    "halve",
                                    "hours_per_day",
                                    "significant",
                                    "net_power_w",
                                    "eirp_w",
                                    "density_wm2",
                                    "e_field_vm",
                                    "h_field_am",
                                    "limit_set",
                                    "set_frequency_mhz",
                                    "within",
                                    "verdict",
                                    "strictest",
                                    "strictest_limit",
                                    "strictest_value",
                                    "strictest_ratio",
                                    "strictest_distance_m",
                                    "near_field_m",
                                    "distance_in_near_field",
                                    "exempt",
                                    "erp_w",
                                    "exempt_threshold_w",
                                    "on_air",
                                    "on_air_30min",
                                    "exempt_criterion",
                                    "exempt_frequency_mhz"};
    // A station with a site has the columns of its places too, and a row per place and set.
    const bool site = !e.sites.empty();
    const size_t caseColumns = header.size();
    const std::vector<std::string> siteColumns = siteCsvColumns();
    const size_t placesWithin =
        caseColumns +
        static_cast<size_t>(std::find(siteColumns.begin(), siteColumns.end(), "places_within") -
                            siteColumns.begin());
    if (site) {
        for (std::string& c : siteCsvColumns())
            header.push_back(std::move(c));
    }
    addRow(out, header);
    std::string caseCells;  // kept from case to case with its room
    const bool whole = eachCase(station, e, [&](const CaseResult& c) {
        if (!sink(out)) return false;
        out.clear();
        const UsedInputs& u = c.inputs;
        const float totalLoss = c.dialogue.assessment.totalLossDb;
        // The case's own columns, the same on each set's row: written once.
        caseCells.clear();
        const auto cell = [](std::string& to, std::string_view text) {
            addField(to, text);
            to += ',';
        };
        cell(caseCells, std::to_string(c.index));
        cell(caseCells, textCell(c.name));
        cell(caseCells, textCell(c.group));
        cell(caseCells, textCell(u.band));
        cell(caseCells, u.frequencyMhz ? plainText(*u.frequencyMhz) : "");
        for (const float x : {u.distanceM, u.powerW, u.dutyFactor, u.gainDbi, totalLoss})
            cell(caseCells, plainText(x));
        cell(caseCells, flag(u.ground));
        cell(caseCells, flag(u.halve));
        cell(caseCells, plainText(u.hoursPerDay));
        cell(caseCells, flag(!c.insignificant));
        for (const float x : {c.dialogue.netPowerShownW, c.eirpW, c.densityWm2, c.eField, c.hField})
            cell(caseCells, plainText(x));
        const std::string onAir = plainText(u.onAir);
        const std::string onAir30Min = plainText(u.onAir30Min);
        for (const SetResult& s : c.sets) {
            const LimitCheck* strictest = s.strictest < 0 ? nullptr : &s.checks[s.strictest];
            const bool exemption = s.exemption && s.exemption->applicable;
            out += caseCells;
            cell(out, limitSetName(s.set));
            cell(out, plainText(s.frequencyMhz));
            cell(out, flag(s.within));
            cell(out, s.verdict ? verdictName(*s.verdict) : "");
            cell(out, strictest ? strictest->id : "");
            cell(out, strictest ? plainText(strictest->limit) : "");
            cell(out, strictest ? plainText(strictest->value) : "");
            cell(out, strictest ? plainText(strictest->ratio) : "");
            cell(out, plainText(s.strictestDistanceM));
            cell(out, plainText(s.nearFieldM));
            cell(out, flag(s.distanceInNearField));
            cell(out, exemption ? flag(s.exemption->exempt) : "");
            cell(out, exemption ? plainText(s.exemption->erpW) : "");
            cell(out, exemption ? plainText(s.exemption->thresholdW) : "");
            cell(out, onAir);
            cell(out, onAir30Min);
            cell(out, exemption ? criterionName(s.exemption->criterion) : "");
            addField(out, exemption ? plainText(s.exemption->frequencyMhz) : "");
            // The site's columns, empty but for the case's places in this set: the
            // configuration is within only with them.
            for (size_t i = caseColumns; i < header.size(); ++i) {
                out += ',';
                if (i == placesWithin && s.placesWithin) out += flag(*s.placesWithin);
            }
            out += "\r\n";
        }
        const CaseSite* places = site ? siteOf(e, c.index) : nullptr;
        if (places == nullptr) return true;
        // Each place row: the case's index and name, the set's columns, the place's own.
        constexpr size_t kSetColumns[] = {19, 20, 21, 23, 24, 25, 26};
        const size_t own = siteCsvColumns().size();
        for (const std::vector<std::string>& p : siteCsvRows(*places)) {
            std::vector<std::string> row(header.size());
            row[0] = std::to_string(c.index);
            row[1] = textCell(c.name);
            for (size_t i = 0; i < own; ++i)
                row[caseColumns + i] = i == 0 ? textCell(p[i]) : p[i];
            for (size_t i = 0; i < std::size(kSetColumns); ++i)
                row[kSetColumns[i]] = p[own + i];
            addRow(out, row);
        }
        return true;
    });
    if (whole) sink(out);
}

std::string writeCsv(const Station& station, const StationEvaluation& e) {
    std::string out;
    writeCsv(station, e, [&](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

}  // namespace veldran::command
