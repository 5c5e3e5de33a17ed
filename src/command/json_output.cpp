#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/output_format.h"
#include "command/site_output.h"
#include "command/verdict_name.h"
#include "words/escaped_text.h"

namespace veldran::command {
namespace {

// Floats stay floats, so that each number is written as the shortest text of its float.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// A text as nlohmann's dump writes it (quoted, its controls escaped, bytes that are not
// UTF-8 replaced) with the characters a terminal would obey as json escapes.
std::string quoted(std::string_view text) {
    return escapedJson(
        Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A json value written straight into text as nlohmann's dump(2) writes a tree: the members of
// an object in the order of their names, two blanks a level, every line after the first moved
// right by a depth. A configuration is written so without building its tree.
class JsonText {
public:
    JsonText(std::string& out, std::size_t depth) : out_(out), depth_(depth) {}

    void openObject() { open('{'); }
    void openArray() { open('['); }
    void close() {
        const Level level = levels_.back();
        levels_.pop_back();
        if (!level.empty) newLine();
        out_ += level.closing;
    }
    // The next member of an object, then its value: its line written in place.
    JsonText& key(std::string_view name) {
        char* at = nextLine(name.size() + 4);
        *at++ = '"';
        at = std::copy(name.begin(), name.end(), at);
        std::copy_n("\": ", 3, at);
        return *this;
    }
    // The next element of an array, then its value.
    JsonText& item() {
        next();
        return *this;
    }
    void number(float x) {
        if (!std::isfinite(x)) {
            out_ += "null";
            return;
        }
        // A case writes the same values again and again (its fields in each check, the
        // limits in every case): the texts of the floats last written are kept, by their bits.
        struct Known {
            std::uint32_t bits = 0;
            std::uint8_t size = 0;  // 0: none kept here
            char text[23];
        };
        thread_local std::array<Known, 1024> known{};
        const auto bits = std::bit_cast<std::uint32_t>(x);
        Known& k = known[(bits * 2654435761u) >> 22];
        if (k.size == 0 || k.bits != bits) {
            char digits[64];
            const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, x);
            const auto size = static_cast<std::size_t>(end - digits);
            if (size > sizeof k.text) {
                out_.append(digits, size);
                return;
            }
            k.bits = bits;
            k.size = static_cast<std::uint8_t>(size);
            std::copy_n(digits, size, k.text);
        }
        out_.append(k.text, k.size);
    }
    void number(const std::optional<float>& x) { x ? number(*x) : null(); }
    void integer(long long x) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, x).ptr;
        out_.append(digits, static_cast<std::size_t>(end - digits));
    }
    void boolean(bool b) { out_ += b ? "true" : "false"; }
    void boolean(const std::optional<bool>& b) { b ? boolean(*b) : null(); }
    void null() { out_ += "null"; }
    // A name of the program's own (an id, a set's name): ASCII, nothing to escape.
    void name(std::string_view text) {
        out_ += '"';
        out_ += text;
        out_ += '"';
    }
    // A text from the input.
    void text(std::string_view text) { out_ += quoted(text); }

private:
    struct Level {
        char closing;
        bool empty;
    };
    void open(char brace) {
        out_ += brace;
        levels_.push_back({brace == '{' ? '}' : ']', true});
    }
    void next() { nextLine(0); }
    void newLine() {
        const std::size_t indent = depth_ + 2 * levels_.size();
        char* at = grow(1 + indent);
        *at++ = '\n';
        std::fill_n(at, indent, ' ');
    }
    // The comma after the level's element before, if any, and a new line with its indent;
    // returns where the next `more` bytes, for the caller to write, begin.
    char* nextLine(std::size_t more) {
        Level& level = levels_.back();
        const std::size_t comma = level.empty ? 0 : 1;
        level.empty = false;
        const std::size_t indent = depth_ + 2 * levels_.size();
        char* at = grow(comma + 1 + indent + more);
        if (comma != 0) *at++ = ',';
        *at++ = '\n';
        return std::fill_n(at, indent, ' ');
    }
    // out_ longer by n bytes, for the caller to write; where they begin.
    char* grow(std::size_t n) {
        const std::size_t at = out_.size();
        out_.resize(at + n);
        return out_.data() + at;
    }

    std::string& out_;
    std::size_t depth_;
    std::vector<Level> levels_;
};

void writeLosses(JsonText& j, float line, float balun, float swrMeter, float wall) {
    j.openObject();
    j.key("balun").number(balun);
    j.key("line").number(line);
    j.key("swr_meter").number(swrMeter);
    j.key("wall").number(wall);
    j.close();
}

void writeGiven(JsonText& j, const ConfigurationInput& in, const CaseResult& c) {
    j.openObject();
    if (!c.givenFrequency.band.empty()) j.key("band").text(c.givenFrequency.band);
    j.key("distance").text(c.givenDistance.given);
    if (in.dutyFactor) j.key("duty").number(*in.dutyFactor);
    if (c.givenFrequency.band.empty()) j.key("frequency").number(c.givenFrequency.mhz);
    if (in.gainDbi) j.key("gain").number(*in.gainDbi);
    if (in.gainDbd) j.key("gain_dbd").number(*in.gainDbd);
    j.key("ground").boolean(in.ground);
    j.key("halve").boolean(in.halve);
    j.key("hours_per_day").number(in.hoursPerDay);
    if (in.totalLossDb) {
        j.key("loss").number(*in.totalLossDb);
    } else {
        j.key("losses");
        writeLosses(j, in.lineLossDb, in.balunLossDb, in.swrMeterLossDb, in.wallLossDb);
    }
    if (in.modeNumber) j.key("mode").number(*in.modeNumber);
    j.key("on_air").number(in.onAir);
    if (in.onAir30Min) j.key("on_air_30min").number(*in.onAir30Min);
    j.key("power").number(in.powerW);
    j.close();
}

void writeUsed(JsonText& j, const UsedInputs& u) {
    j.openObject();
    j.key("band");
    if (u.band.empty()) {
        j.null();
    } else {
        j.openObject();
        j.key("high_mhz").number(u.bandHighMhz);
        j.key("low_mhz").number(u.bandLowMhz);
        j.key("name").text(u.band);
        j.close();
    }
    j.key("distance_m").number(u.distanceM);
    j.key("duty_factor").number(u.dutyFactor);
    j.key("frequency_mhz").number(u.frequencyMhz);
    j.key("gain_dbi").number(u.gainDbi);
    j.key("ground").boolean(u.ground);
    j.key("halve").boolean(u.halve);
    j.key("hours_per_day").number(u.hoursPerDay);
    j.key("losses_db");
    writeLosses(j, u.lineLossDb, u.balunLossDb, u.swrMeterLossDb, u.wallLossDb);
    j.key("mode").number(u.modeNumber);
    j.key("on_air").number(u.onAir);
    j.key("on_air_30min").number(u.onAir30Min);
    j.key("power_w").number(u.powerW);
    j.close();
}

void writeDialogue(JsonText& j, const DialogueValues& d) {
    const Assessment& a = d.assessment;
    j.openObject();
    j.key("fccLimitsKnown").boolean(d.fccLimitsKnown);
    j.key("halved");
    if (d.halved) {
        j.openObject();
        j.key("densityWm2").number(d.halvedDensityWm2);
        j.key("eField").number(d.halvedEField);
        j.key("hField").number(d.halvedHField);
        j.key("verdict").name(verdictName(d.halvedVerdict));
        j.close();
    } else {
        j.null();
    }
    j.key("mpeControlledShownWm2").number(d.mpeControlledShownWm2);
    j.key("mpeUncontrolledShownWm2").number(d.mpeUncontrolledShownWm2);
    j.key("netPowerShownW").number(d.netPowerShownW);
    // The standard screen's record, every field of it.
    j.key("record").openObject();
    const std::pair<const char*, float> before[] = {
        {"balunLossDb", a.balunLossDb},
        {"checkDensityWm2", a.checkDensityWm2},
        {"checkEField", a.checkEField},
        {"checkHField", a.checkHField},
        {"controlledDistanceM", a.controlledDistanceM},
        {"densityMwCm2", a.densityMwCm2},
        {"densityWm2", a.densityWm2},
        {"distanceCm", a.distanceCm},
        {"distanceM", a.distanceM},
        {"eField", a.eField},
        {"eirpMw", a.eirpMw},
        {"frequencyMhz", a.frequencyMhz},
        {"gainDbi", a.gainDbi},
        {"groundFactor", a.groundFactor},
    };
    for (const auto& [name, value] : before)
        j.key(name).number(value);
    j.key("groundLabel").text(a.groundLabel);
    const std::pair<const char*, float> after[] = {
        {"hField", a.hField},
        {"limitDensity", a.limitDensity},
        {"limitEField", a.limitEField},
        {"limitHField", a.limitHField},
        {"lineLossDb", a.lineLossDb},
        {"modeNumber", a.modeNumber},
        {"mpeControlled", a.mpeControlled},
        {"mpeUncontrolled", a.mpeUncontrolled},
        {"netPowerDbw", a.netPowerDbw},
        {"netPowerMw", a.netPowerMw},
        {"netPowerW", a.netPowerW},
        {"powerDbw", a.powerDbw},
        {"powerTest", a.powerTest},
        {"powerW", a.powerW},
        {"swrMeterLossDb", a.swrMeterLossDb},
        {"totalLossDb", a.totalLossDb},
        {"uncontrolledDistanceM", a.uncontrolledDistanceM},
        {"wallLossDb", a.wallLossDb},
    };
    for (const auto& [name, value] : after)
        j.key(name).number(value);
    j.close();
    j.key("verdict").name(verdictName(d.verdict));
    j.close();
}

// A check judged at frequencyMhz.
void writeCheck(JsonText& j, const LimitCheck& c, float frequencyMhz) {
    j.openObject();
    j.key("averaging").name(averagingName(c.descriptor->averaging, frequencyMhz));
    j.key("compliance_distance_m").number(c.complianceDistanceM);
    j.key("day_average").boolean(c.dayAverage);
    j.key("density_ratio").number(c.densityRatio);
    j.key("id").name(c.id);
    j.key("limit").number(c.limit);
    j.key("on_air").number(c.onAir);
    j.key("quantity").name(quantityName(c.quantity));
    j.key("ratio").number(c.ratio);
    j.key("value").number(c.value);
    j.key("within").boolean(c.within);
    j.close();
}

void writeExemption(JsonText& j, const ExemptionTest& t) {
    j.openObject();
    j.key("applicable").boolean(t.applicable);
    j.key("criterion");
    t.exempt ? j.name(criterionName(t.criterion)) : j.null();
    j.key("erp_w").number(t.erpW);
    j.key("exempt").boolean(t.exempt);
    j.key("far_enough").boolean(t.farEnough);
    j.key("frequency_mhz").number(t.frequencyMhz);
    j.key("low_power").boolean(t.lowPower);
    j.key("power_w").number(t.powerW);
    j.key("sar_applicable").boolean(t.sarApplicable);
    j.key("sar_threshold_w").number(t.sarThresholdW);
    j.key("share").number(t.share);
    j.key("threshold_w").number(t.thresholdW);
    j.close();
}

void writeSet(JsonText& j, const SetResult& s) {
    j.openObject();
    j.key("checks").openArray();
    for (const LimitCheck& c : s.checks)
        writeCheck(j.item(), c, s.frequencyMhz);
    j.close();
    j.key("compliance_in_near_field").boolean(s.complianceInNearField);
    j.key("distance_in_near_field").boolean(s.distanceInNearField);
    j.key("exemption");
    s.exemption ? writeExemption(j, *s.exemption) : j.null();
    j.key("frequency_mhz").number(s.frequencyMhz);
    j.key("near_field_m").number(s.nearFieldM);
    j.key("places_within").boolean(s.placesWithin);
    j.key("set").name(limitSetName(s.set));
    j.key("strictest");
    s.strictest < 0 ? j.null() : j.name(s.checks[static_cast<std::size_t>(s.strictest)].id);
    j.key("strictest_distance_m").number(s.strictestDistanceM);
    j.key("verdict");
    s.verdict ? j.name(verdictName(*s.verdict)) : j.null();
    j.key("within").boolean(s.within);
    j.close();
}

// A case as an element of the document's configurations, at depth 4.
void writeCase(std::string& out, const Station& station, const CaseResult& c) {
    JsonText j(out, 4);
    j.openObject();
    j.key("derived").openObject();
    j.key("density_wm2").number(c.densityWm2);
    j.key("e_field_vm").number(c.eField);
    j.key("eirp_w").number(c.eirpW);
    j.key("h_field_am").number(c.hField);
    j.close();
    j.key("dialogue");
    writeDialogue(j, c.dialogue);
    j.key("given");
    writeGiven(j, station.configurations[static_cast<std::size_t>(c.configurationIndex)], c);
    j.key("group");
    c.group.empty() ? j.null() : j.text(c.group);
    j.key("index").integer(c.index);
    j.key("insignificance");
    if (!c.insignificant) {
        j.null();
    } else {
        j.name(*c.insignificant == Insignificance::lowPower ? "low_power" : "weak_field");
    }
    j.key("name").text(c.name);
    j.key("places_within").boolean(c.placesWithin);
    j.key("sets").openArray();
    for (const SetResult& s : c.sets)
        writeSet(j.item(), s);
    j.close();
    j.key("significant").boolean(!c.insignificant);
    j.key("used");
    writeUsed(j, c.inputs);
    j.key("within").boolean(c.within);
    j.close();
}

// A group as an element of the document's groups, at depth 4.
void writeGroup(std::string& out, const GroupResult& g) {
    JsonText j(out, 4);
    j.openObject();
    j.key("configurations").openArray();
    for (const int index : g.cases)
        j.item().integer(index);
    j.close();
    const auto writeSums = [&](const GroupSetResult& s) {
        j.key("sums").openArray();
        for (const GroupSum& sum : s.sums) {
            j.item().openObject();
            j.key("id").name(sum.checkId);
            j.key("quantity").name(quantityName(sum.descriptor->quantity));
            j.key("sum").number(sum.sum);
            j.key("within").boolean(sum.within);
            j.close();
        }
        j.close();
    };
    if (!g.places.empty()) {
        j.key("modelled").openArray();
        for (const int index : g.modelled)
            j.item().integer(index);
        j.close();
    }
    j.key("name").text(g.name);
    if (!g.places.empty()) {
        // The members' sums at each place of the site.
        j.key("places").openArray();
        for (const GroupPlace& p : g.places) {
            j.item().openObject();
            j.key("name").text(p.name);
            j.key("sets").openArray();
            for (const GroupSetResult& s : p.sets) {
                j.item().openObject();
                j.key("set").name(limitSetName(s.set));
                writeSums(s);
                j.key("within").boolean(s.within);
                j.close();
            }
            j.close();
            j.key("within").boolean(p.within);
            j.close();
        }
        j.close();
    }
    j.key("places_within").boolean(g.placesWithin);
    j.key("sets").openArray();
    for (const GroupSetResult& s : g.sets) {
        j.item().openObject();
        j.key("exempt");
        s.exemptionSum ? j.boolean(s.exempt) : j.null();
        j.key("exemption_sum").number(s.exemptionSum);
        j.key("set").name(limitSetName(s.set));
        writeSums(s);
        j.key("within").boolean(s.within);
        j.close();
    }
    j.close();
    j.key("within").boolean(g.within);
    j.close();
}

// A value's dump with two blanks a level, its lines after the first moved right by depth,
// and the characters a terminal would obey as json escapes.
std::string indented(const Json& value, std::size_t depth) {
    const std::string text = escapedJson(value.dump(2, ' ', false, Json::error_handler_t::replace));
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        out += ch;
        if (ch == '\n') out.append(depth, ' ');
    }
    return out;
}

}  // namespace

void writeJson(const Station& station, const StationEvaluation& e, const OutputSink& sink) {
    // The document is written a member at a time, each configuration and group on its own,
    // as the dump of a whole tree would have it: the members by name.
    if (!sink("{\n  \"configurations\": [")) return;
    std::string out;
    const bool whole = eachCase(station, e, [&](const CaseResult& c) {
        out.assign(c.index == 1 ? "\n    " : ",\n    ");
        writeCase(out, station, c);
        return sink(out);
    });
    if (!whole) return;
    out = e.caseCount == 0 ? "]" : "\n  ]";
    out += ",\n  \"groups\": [";
    int groupsOver = 0;
    for (std::size_t i = 0; i < e.groups.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        writeGroup(out, e.groups[i]);
        groupsOver += e.groups[i].within ? 0 : 1;
        if (!sink(out)) return;
        out.clear();
    }
    out += e.groups.empty() ? "]" : "\n  ]";
    Json limits = Json::array();
    for (const LimitSet s : e.limits)
        limits.push_back(std::string(limitSetName(s)));
    out += ",\n  \"limits\": " + indented(limits, 2);
    if (!e.sites.empty()) {
        out += ",\n  \"sites\": [";
        for (std::size_t i = 0; i < e.sites.size(); ++i)
            out += (i == 0 ? "\n    " : ",\n    ") + indented(Json::parse(siteJson(e.sites[i])), 4);
        out += "\n  ]";
    }
    const Json stationJson = {{"callsign", e.callsign}, {"name", e.name}};
    out += ",\n  \"station\": " + indented(stationJson, 2);
    const Json summary = {{"configurations", e.caseCount},
                          {"within", e.withinCount},
                          {"over", e.overCount},
                          {"groups_over", groupsOver},
                          {"all_within", e.allWithin}};
    out += ",\n  \"summary\": " + indented(summary, 2);
    sink(out + "\n}\n");
}

std::string writeJson(const Station& station, const StationEvaluation& e) {
    std::string out;
    writeJson(station, e, [&](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

}  // namespace veldran::command
