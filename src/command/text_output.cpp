#include <algorithm>
#include <vector>

#include "cli/result_words.h"
#include "command/output_format.h"
#include "command/site_output.h"
#include "command/text_table.h"
#include "console/number_text.h"
#include "evaluation/limit_table.h"
#include "words/escaped_text.h"
#include "words/messages.h"

namespace veldran::command {
namespace {

std::string inputsLine(const CaseResult& c) {
    const UsedInputs& u = c.inputs;
    std::string line = shown(u.powerW) + " W, ";
    if (u.modeNumber) {
        line += fill(_("mode {1}"), {shown(*u.modeNumber)}) + ", ";
    } else {
        line += fill(_("duty factor {1}"), {shown(u.dutyFactor)}) + ", ";
    }
    line += shown(u.gainDbi) + " dBi, ";
    line += fill(_("losses {1} dB"), {shown(c.dialogue.assessment.totalLossDb)}) + ", ";
    line += shown(u.distanceM) + " m, ";
    if (u.frequencyMhz) {
        line += shown(*u.frequencyMhz) + " MHz";
    } else {
        line += fill(_("band {1} ({2}-{3} MHz)"),
                     {escaped(u.band), shown(u.bandLowMhz), shown(u.bandHighMhz)});
    }
    line += ", ";
    line += u.ground ? _("with ground reflection") : _("without ground reflection");
    if (u.halve) line += std::string(", ") + _("density halved (alternative method)");
    line += cli::onAirWords(u);
    if (u.hoursPerDay != 24) line += ", " + fill(_("{1} hours a day"), {shown(u.hoursPerDay)});
    return line;
}

// What the text of the cases is written with, kept from case to case with its room.
struct CaseText {
    Table table{{false, false, true, true, true, false, true}};
    std::string notes;
    std::string setName;
};

// A case's block appended to out.
void caseBlock(const CaseResult& c, bool colour, CaseText& t, std::string& out) {
    out += std::to_string(c.index);
    out += ". ";
    out += escaped(c.name);
    if (!c.group.empty()) out += " [" + fill(_("group {1}"), {escaped(c.group)}) + "]";
    out += "\n   ";
    out += inputsLine(c);
    out += '\n';
    if (c.insignificant) {
        out += "   ";
        out += cli::insignificanceWords(*c.insignificant);
        out += '\n';
    }
    const DialogueValues& d = c.dialogue;
    out += "   ";
    out += fill(_("net power {1} W, EIRP {2} W, density {3} W/m2, E {4} V/m, H {5} A/m"),
                {shown(d.netPowerShownW), shown(c.eirpW), shown(c.densityWm2), shown(c.eField),
                 shown(c.hField)});
    out += '\n';
    Table& table = t.table;
    table.clear();
    table.add({_("limit set"), _("judged"), _("value"), _("limit"), _("ratio"), _("verdict"),
               _("met at")});
    // A number and its unit, if any, as one cell written in place.
    const auto number = [&](float x, const char* unit) {
        const std::size_t start = table.cellStart();
        appendShown(table.text(), x);
        if (unit != nullptr) {
            table.text() += ' ';
            table.text() += unit;
        }
        table.endCell(start);
    };
    const std::string within = cli::verdictWords(true);
    const std::string over = cli::verdictWords(false);
    std::string& notes = t.notes;
    notes.clear();
    bool nearField = false;
    for (const SetResult& s : c.sets) {
        const std::string_view name = limitSetName(s.set);
        std::string& setName = t.setName;
        setName = name;
        if (!c.inputs.frequencyMhz) {
            setName += " @ ";
            appendShown(setName, s.frequencyMhz);
            setName += " MHz";
        }
        for (const LimitCheck& k : s.checks) {
            table.startRow(!k.within);
            table.add(setName);
            table.add(wordsOf(*k.descriptor));
            number(k.value, unitOf(k.quantity));
            number(k.limit, unitOf(k.quantity));
            number(k.ratio, nullptr);
            table.add(k.within ? within : over);
            number(k.complianceDistanceM, "m");
            setName.clear();
        }
        auto note = [&](std::string_view words) {
            notes += "   ";
            notes += name;
            notes += ": ";
            notes += words;
            notes += '\n';
        };
        // The set's verdict in the dialogue's three words, as the report gives it.
        if (s.verdict) {
            note((s.within ? within : over) + " (" + cli::fieldVerdictWords(*s.verdict) + ")");
        }
        // A row's note (a figure as published), once.
        std::vector<const char*> rowNotes;
        for (const LimitCheck& k : s.checks) {
            const char* rowNote = k.row->note;
            if (rowNote != nullptr &&
                std::find(rowNotes.begin(), rowNotes.end(), rowNote) == rowNotes.end()) {
                rowNotes.push_back(rowNote);
                note(_(rowNote));
            }
        }
        if (const std::string window = cli::windowWords(s, c.inputs); !window.empty()) note(window);
        if (s.strictest >= 0)
            note(fill(_("every limit met from {1} m"), {shown(s.strictestDistanceM)}));
        if (s.distanceInNearField) {
            note(fill(_("the distance {1} m is inside {2} ({3} m at {4} MHz)"),
                      {shown(c.inputs.distanceM), cli::kNearFieldBound, shown(s.nearFieldM),
                       shown(s.frequencyMhz)}));
            nearField = true;
        } else if (s.complianceInNearField) {
            note(fill(_("the distance where the limits are met, {1} m, is inside {2} ({3} m at "
                        "{4} MHz)"),
                      {shown(s.strictestDistanceM), cli::kNearFieldBound, shown(s.nearFieldM),
                       shown(s.frequencyMhz)}));
            nearField = true;
        }
        if (s.exemption && s.exemption->applicable)
            note(cli::exemptionLine(*s.exemption, !c.inputs.frequencyMhz));
    }
    if (nearField) {
        notes += "   ";
        notes += fill(_("Inside {1} the far-field formulas do not hold: they may overestimate "
                        "the field of high-gain antennas and underestimate hot spots near the "
                        "antenna."),
                      {cli::kNearFieldBound});
        notes += '\n';
    }
    table.renderInto(out, "   ", colour);
    out += notes;
}

// The sums at the places of the members with a modelled antenna: for each place and set the
// check with the largest sum.
std::string groupPlacesText(const GroupResult& g, bool colour) {
    if (g.places.empty()) return "";
    std::string members;
    for (const int i : g.modelled)
        members += (members.empty() ? "" : ", ") + std::to_string(i);
    std::string out =
        "   " +
        fill(_("at the places, the sum of the contributions of configurations {1}:"), {members}) +
        "\n";
    Table table({false, false, false, true, false});
    table.add({_("place"), _("limit set"), _("judged"), _("sum"), _("verdict")});
    for (const GroupPlace& p : g.places) {
        std::string name = escaped(p.name);
        for (const GroupSetResult& s : p.sets) {
            const auto top = std::max_element(
                s.sums.begin(), s.sums.end(),
                [](const GroupSum& a, const GroupSum& b) { return a.sum < b.sum; });
            if (top == s.sums.end()) continue;
            table.add({name, std::string(limitSetName(s.set)), wordsOf(*top->descriptor),
                       shown(top->sum), cli::verdictWords(s.within)},
                      !s.within);
            name.clear();
        }
    }
    return out + table.render("     ", colour);
}

std::string groupBlock(const StationEvaluation& e, const GroupResult& g, bool colour) {
    std::string members;
    for (const int i : g.cases)
        members += (members.empty() ? "" : ", ") + std::to_string(i);
    std::string out = fill(_("Group {1} (configurations {2}): sum of the contributions"),
                           {escaped(g.name), members}) +
                      "\n";
    Table table({false, false, true, false});
    table.add({_("limit set"), _("judged"), _("sum"), _("verdict")});
    for (const GroupSetResult& s : g.sets) {
        std::string setName(limitSetName(s.set));
        for (const GroupSum& sum : s.sums) {
            table.add(
                {setName, wordsOf(*sum.descriptor), shown(sum.sum), cli::verdictWords(sum.within)},
                !sum.within);
            setName.clear();
        }
    }
    std::string exemption;
    for (const GroupSetResult& s : g.sets) {
        if (s.exemptionSum) {
            exemption += "   " + std::string(limitSetName(s.set)) + ": " +
                         cli::groupExemptionLine(*s.exemptionSum, s.exempt) + "\n";
        }
    }
    if (!g.placesWithin) {
        std::string over;
        for (const int i : g.cases) {
            const CaseSite* site = siteOf(e, i);
            if (site != nullptr && !site->within)
                over += (over.empty() ? "" : ", ") + std::to_string(i);
        }
        if (!over.empty()) {
            exemption +=
                "   " + fill(_("over the limits at a place: configurations {1}"), {over}) + "\n";
        }
    }
    table.renderInto(out, "   ", colour);
    return out + exemption + groupPlacesText(g, colour);
}

}  // namespace

void writeText(const Station& station, const StationEvaluation& e, bool colour,
               const OutputSink& sink) {
    if (!e.callsign.empty() || !e.name.empty()) {
        std::string heading = fill(_("Station {1}"), {escaped(e.callsign)});
        if (!e.name.empty()) heading += (e.callsign.empty() ? "" : ", ") + escaped(e.name);
        if (!sink(heading + "\n\n")) return;
    }
    CaseText text;
    std::string block;  // each case's, written into the room of the one before
    const bool whole = eachCase(station, e, [&](const CaseResult& c) {
        block.clear();
        caseBlock(c, colour, text, block);
        if (const CaseSite* site = siteOf(e, c.index)) block += siteText(*site, colour);
        block += '\n';
        return sink(block);
    });
    if (!whole) return;
    for (const GroupResult& g : e.groups) {
        if (!sink(groupBlock(e, g, colour) + "\n")) return;
    }
    std::string summary = cli::countsLine(e);
    int groupsOver = 0;
    for (const GroupResult& g : e.groups)
        groupsOver += g.within ? 0 : 1;
    if (!e.groups.empty()) {
        summary += "; " + fill(_("groups over the limits: {1}"), {std::to_string(groupsOver)});
    }
    if (!e.sites.empty()) {
        int over = 0;
        for (const CaseSite& s : e.sites)
            over += s.within ? 0 : 1;
        summary += "; " + fill(_("configurations over the limits at a place: {1}"),
                               {std::to_string(over)});
    }
    if (colour) summary = (e.allWithin ? "\x1b[1;32m" : "\x1b[1;31m") + summary + "\x1b[0m";
    sink(summary + "\n");
}

std::string writeText(const Station& station, const StationEvaluation& e, bool colour) {
    std::string out;
    writeText(station, e, colour, [&](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

}  // namespace veldran::command
