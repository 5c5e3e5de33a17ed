#include "command/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "cli/command_options.h"
#include "cli/command_runner.h"
#include "cli/site_run.h"
#include "command/output_format.h"
#include "evaluation/amateur_band.h"
#include "evaluation/evaluation.h"
#include "evaluation/limit_table.h"
#include "station/configuration_draft.h"
#include "station/input_error.h"
#include "station/site_input.h"
#include "station/station_file.h"
#include "terminal/codeset_text.h"
#include "terminal/colour_mode.h"
#include "words/escaped_text.h"
#include "words/messages.h"

namespace veldran::command {
namespace {

constexpr const char* kProgram = "veldran";

// The names of the grounds, each after a blank.
std::string groundNames() {
    std::string names;
    for (const NamedGround& g : namedGrounds())
        names += " " + std::string(g.name);
    return names;
}

// The options of `evaluate` as typed; numbers stay text so they are read as the dialogue
// reads its answers, to the nearest float.
struct EvaluateOptions {
    std::string station;
    std::string power, mode, duty, gain, gainDbd, loss, lineLoss, balunLoss, swrMeterLoss, wallLoss,
        onAir, onAir30Min, hoursPerDay;
    std::vector<std::string> distances, frequencies, bands;
    bool ground = false;
    bool noGround = false;
    bool halve = false;
    std::string antenna, height, method, jobs, siteGround;
    std::vector<std::string> places;
    std::string limits;
    std::string format = std::string(outputFormats().front().name);
    std::string lang;
};

CLI::App* addEvaluate(CLI::App& app, EvaluateOptions& o) {
    CLI::App* sub = app.add_subcommand(
        "evaluate", _("every configuration of a station against the exposure limits"));
    sub->group(_("Subcommands"));
    sub->footer(
        _("Exit status: 0 when every configuration and group is within every selected "
          "limit, 1 when any is over, 2 for bad usage or input, an arithmetic fault or "
          "an output that cannot be written (nothing is printed on standard output "
          "then); ended by SIGPIPE (141 in the shell) when the reader of standard output "
          "goes away before the end."));
    cli::addHelpAndVersion(*sub);
    sub->allow_extras();
    cli::addStationOption(*sub, o.station);
    sub->add_option("--power", o.power, _("transmitter power in W (required)"))->option_text("W");
    sub->add_option("--mode", o.mode,
                    _("operating mode 1-7: 1 SSB 20%, 2 SSB processed 40%, 3 CW 40%, 4 FM, "
                      "5 RTTY, 6 AFSK, 7 carrier 100%"))
        ->option_text("1..7");
    sub->add_option("--duty", o.duty, _("duty factor, 0 < F <= 1 (default 1)"))->option_text("F");
    sub->add_option("--gain", o.gain, _("antenna gain in dBi"))->option_text("DBI");
    sub->add_option("--gain-dbd", o.gainDbd, _("antenna gain in dBd (dBi = dBd + 2.15)"))
        ->option_text("DBD");
    sub->add_option("--loss", o.loss, _("total loss in dB"))->option_text("DB");
    sub->add_option("--line-loss", o.lineLoss, _("feed-line loss in dB (default 0)"))
        ->option_text("DB");
    sub->add_option("--balun-loss", o.balunLoss, _("balun loss in dB (default 0)"))
        ->option_text("DB");
    sub->add_option("--swr-meter-loss", o.swrMeterLoss, _("SWR meter loss in dB (default 0)"))
        ->option_text("DB");
    sub->add_option("--wall-loss", o.wallLoss, _("wall attenuation in dB (default 0)"))
        ->option_text("DB");
    // No comma in numbers: Italian writes 2,5 for 2.5, which as a list would be judged at
    // 2 m and at 5 m without a word. Several values are the option given again.
    sub->add_option("--distance", o.distances,
                    _("distance from the antenna in m, or with the suffix ft; for several, "
                      "the option again"))
        ->allow_extra_args(false)
        ->option_text("D[m|ft]");
    sub->add_option("--frequency", o.frequencies,
                    _("frequency in MHz; for several, the option again"))
        ->allow_extra_args(false)
        ->option_text("MHZ");
    std::string bands;
    for (const AmateurBand& band : amateurBands())
        bands += (bands.empty() ? "" : " ") + std::string(band.name);
    sub->add_option(
           "--band", o.bands,
           fill(_("amateur band (the Italian allocation where it has the band, IARU Region 1 "
                  "otherwise), judged at its worst frequency: {1}"),
                {bands}))
        ->allow_extra_args(false)
        ->option_text("NAME,...");
    sub->add_flag("--ground", o.ground, std::string(_("include ground reflection (the default)")));
    sub->add_flag("--no-ground", o.noGround, std::string(_("without ground reflection")));
    sub->add_flag("--halve", o.halve,
                  std::string(_("the dialogue's alternative method: the density halved, as an "
                                "on-air fraction of 0.5 in every window would")));
    sub->add_option("--on-air", o.onAir,
                    _("fraction of any 6 minutes spent transmitting, 0 < F <= 1 (default 1)"))
        ->option_text("F");
    sub->add_option("--on-air-30min", o.onAir30Min,
                    _("fraction of any 30 minutes spent transmitting, at most the 6-minute one "
                      "(default: the 6-minute one)"))
        ->option_text("F");
    sub->add_option("--hours-per-day", o.hoursPerDay,
                    _("hours on the air a day, 0 < H <= 24, for 24-hour limits (default 24)"))
        ->option_text("H");
    sub->add_option("--antenna", o.antenna,
                    _("model the antenna, of this type, at the site plan's origin: dipole "
                      "inverted_v vertical ground_plane yagi loop"))
        ->option_text("TYPE");
    sub->add_option("--height", o.height,
                    _("the modelled antenna's feed point above the ground in m (default 10; a "
                      "vertical's base 0)"))
        ->option_text("M");
    sub->add_option("--place", o.places,
                    _("a place where people are: X,Y on the site plan (m east and north of "
                      "the antenna) and the floor's height in m; given again for several"))
        ->allow_extra_args(false)
        ->option_text("X,Y,FLOOR");
    sub->add_option(
           "--site-ground", o.siteGround,
           fill(_("the ground of the site for the model:{1} (default average)"), {groundNames()}))
        ->option_text("NAME");
    cli::addSiteOptions(*sub, o.method, o.jobs);
    cli::addLimitsOption(*sub, o.limits);
    std::string formats;
    for (const OutputFormat& f : outputFormats())
        formats += (formats.empty() ? "" : "|") + std::string(f.name);
    sub->add_option("--format", o.format, fill(_("output format (default {1})"), {o.format}))
        ->option_text(formats);
    cli::addLangOption(*sub, o.lang);
    return sub;
}

// A comma in a number option is refused: a decimal comma (2,5) would otherwise be a list or
// no number. The message shows the number with a point and, for an option that takes several
// values, the option given again for each.
void refuseCommas(const std::string& text, const char* name, bool several) {
    if (text.find(',') == std::string::npos) return;
    std::string pointed = text;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    const std::string_view number =
        std::string_view(pointed).substr(0, pointed.find_first_of("mf"));
    if (!parseNumber(number)) pointed = "2.5";
    if (!several) {
        throw InputError(cli::option(name),
                         fill(_("{1}: \"{2}\" has a comma: write decimals with a point, as in {3}"),
                              {name, text, pointed}));
    }
    // Each value after the option of its own: "--distance 2 --distance 5".
    const auto eachAgain = [&](std::string_view values) {
        std::string again;
        for (std::string_view rest = values;;) {
            const std::size_t comma = rest.find(',');
            const std::string_view value = rest.substr(0, comma);
            if (value.empty()) return std::string();
            if (!again.empty()) again.append(" ");
            again.append(name).append(" ").append(value);
            if (comma == std::string_view::npos) return again;
            rest.remove_prefix(comma + 1);
        }
    };
    std::string again = eachAgain(text);
    if (again.empty()) again = eachAgain("2,5");
    throw InputError(cli::option(name),
                     fill(_("{1}: \"{2}\" has a comma: write decimals with a point, as in {3}, "
                            "and give {1} again for each of several values, as in {4}"),
                          {name, text, pointed, again}));
}

std::optional<Placed<float>> numberOption(const std::string& text, const char* name,
                                          bool several = false) {
    if (text.empty()) return std::nullopt;
    refuseCommas(text, name, several);
    NumberFault fault{};
    const std::optional<float> value = parseNumber(text, &fault);
    if (!value && fault == NumberFault::tooLarge) {
        throw InputError(cli::option(name),
                         fill(_("{1}: \"{2}\" is too large for the calculation, whose numbers "
                                "reach 3.4028235e+38"),
                              {name, text}));
    }
    if (!value && fault == NumberFault::tooSmall) {
        throw InputError(cli::option(name),
                         fill(_("{1}: \"{2}\" is too small for the calculation, whose smallest "
                                "number above 0 is 1e-45"),
                              {name, text}));
    }
    if (!value) {
        throw InputError(cli::option(name),
                         fill(_("{1}: expected a number, found \"{2}\""), {name, text}));
    }
    return Placed<float>{*value, cli::option(name)};
}

// The configuration the options describe.
Station stationFromOptions(const EvaluateOptions& o, const std::vector<LimitSet>& limits) {
    ConfigurationDraft d;
    d.name = _("command line");
    d.place = cli::option("");
    d.power = numberOption(o.power, "--power");
    d.mode = numberOption(o.mode, "--mode");
    d.duty = numberOption(o.duty, "--duty");
    d.gain = numberOption(o.gain, "--gain");
    d.gainDbd = numberOption(o.gainDbd, "--gain-dbd");
    d.loss = numberOption(o.loss, "--loss");
    d.lineLoss = numberOption(o.lineLoss, "--line-loss");
    d.balunLoss = numberOption(o.balunLoss, "--balun-loss");
    d.swrMeterLoss = numberOption(o.swrMeterLoss, "--swr-meter-loss");
    d.wallLoss = numberOption(o.wallLoss, "--wall-loss");
    d.onAir = numberOption(o.onAir, "--on-air");
    d.onAir30Min = numberOption(o.onAir30Min, "--on-air-30min");
    d.hoursPerDay = numberOption(o.hoursPerDay, "--hours-per-day");
    if (!o.distances.empty()) {
        Placed<std::vector<GivenDistance>> distances{{}, cli::option("--distance")};
        for (const std::string& text : o.distances) {
            refuseCommas(text, "--distance", true);
            distances.value.push_back(parseDistance(text, distances.place));
        }
        d.distances = distances;
    }
    if (!o.frequencies.empty()) {
        Placed<std::vector<float>> frequencies{{}, cli::option("--frequency")};
        for (const std::string& text : o.frequencies)
            frequencies.value.push_back(numberOption(text, "--frequency", true)->value);
        d.frequencies = frequencies;
    }
    if (!o.bands.empty()) {
        Placed<std::vector<std::string>> bands{{}, cli::option("--band")};
        for (const std::string& list : o.bands) {
            for (std::string& name : namesOf(list, bands.place))
                bands.value.push_back(std::move(name));
        }
        d.bands = bands;
    }
    d.ground = Placed<bool>{!o.noGround, cli::option("--ground")};
    d.halve = Placed<bool>{o.halve, cli::option("--halve")};
    Station station;
    station.limits = limits;
    if (!o.antenna.empty()) {
        const std::optional<AntennaType> type = antennaTypeNamed(o.antenna);
        if (!type || *type == AntennaType::wires || *type == AntennaType::nec) {
            throw InputError(
                cli::option("--antenna"),
                fill(_("{1}: expected dipole, inverted_v, vertical, ground_plane, yagi or "
                       "loop, found \"{2}\""),
                     {"--antenna", o.antenna}));
        }
        AntennaInput a;
        a.description.id = o.antenna;
        a.description.type = *type;
        a.description.heightM = *type == AntennaType::vertical ? 0 : 10;
        if (const auto h = numberOption(o.height, "--height")) {
            if (!(h->value >= 0) || h->value > 10000) {
                throw InputError(
                    h->place, fill(_("{1}: expected a height in m from 0 to 10000, found \"{2}\""),
                                   {"--height", o.height}));
            }
            a.description.heightM = h->value;
            a.heightPlace = h->place;
        }
        a.place = cli::option("--antenna");
        station.site.antennas.push_back(a);
        d.antenna = Placed<std::string>{o.antenna, cli::option("--antenna")};
    } else if (!o.height.empty() || !o.places.empty()) {
        throw InputError(cli::option(o.height.empty() ? "--place" : "--height"),
                         _("--height and --place describe a modelled antenna: expected --antenna "
                           "beside them"));
    }
    int ordinal = 0;
    for (const std::string& p : o.places) {
        station.site.places.push_back(parsePlace(p, cli::option("--place"), ++ordinal));
    }
    if (!o.siteGround.empty()) {
        const std::optional<SiteGround> g = groundNamed(o.siteGround);
        if (!g) {
            throw InputError(cli::option("--site-ground"),
                             fill(_("{1}: expected one of{2}, found \"{3}\""),
                                  {"--site-ground", groundNames(), o.siteGround}));
        }
        station.site.ground = *g;
    }
    station.configurations.push_back(checkDraft(d));
    checkStation(station);
    checkSite(station);
    return station;
}

// The configuration options that a station file replaces.
bool anyConfigurationOption(const EvaluateOptions& o) {
    for (const std::string* s :
         {&o.power, &o.mode, &o.duty, &o.gain, &o.gainDbd, &o.loss, &o.lineLoss, &o.balunLoss,
          &o.swrMeterLoss, &o.wallLoss, &o.onAir, &o.onAir30Min, &o.hoursPerDay}) {
        if (!s->empty()) return true;
    }
    return !o.distances.empty() || !o.frequencies.empty() || !o.bands.empty() || o.noGround ||
           o.halve || !o.antenna.empty() || !o.height.empty() || !o.places.empty() ||
           !o.siteGround.empty();
}

cli::CommandResult evaluate(const EvaluateOptions& o, CLI::App& sub, bool colour,
                            const std::string& codeset, const cli::OutputSink& sink) {
    // Arguments after "--" are left to the top level: refused as well, not dropped.
    for (const CLI::App* app : {&sub, sub.get_parent()}) {
        if (!app->remaining().empty()) {
            throw InputError(cli::option(""), fill(_("unknown option or argument \"{1}\""),
                                                   {app->remaining().front()}));
        }
    }
    const OutputFormat& format = formatNamed(o.format);
    cli::requireLanguage(o.lang);
    if (o.ground && o.noGround) {
        throw InputError(
            cli::option("--no-ground"),
            fill(_("{1} and {2} both given: expected one of them"), {"--ground", "--no-ground"}));
    }
    const std::optional<std::vector<LimitSet>> limits = cli::givenLimitSets(sub, o.limits);
    Station station;
    if (!o.station.empty()) {
        if (anyConfigurationOption(o)) {
            throw InputError(cli::option("--station"),
                             _("--station takes the configurations from the file: no "
                               "configuration options beside it"));
        }
        station = readStationFile(o.station, limits);
    } else {
        station =
            stationFromOptions(o, limits.value_or(std::vector<LimitSet>(
                                      std::begin(kDefaultLimitSets), std::end(kDefaultLimitSets))));
    }
    const SiteOptions site = cli::siteOptionsOf(o.method, o.jobs);
    const StationEvaluation e = cli::judgeWithSite(station, site);
    cli::CommandResult result;
    const cli::OutputSink collect = [&](std::string_view piece) {
        result.out += piece;
        return true;
    };
    const cli::OutputSink& out = sink ? sink : collect;
    CodesetText inCodeset(format.terminalText ? codeset : std::string("UTF-8"));
    if (!inCodeset.unchanged()) {
        format.write(station, e, colour,
                     [&](std::string_view piece) { return out(inCodeset(piece)); });
    } else {
        format.write(station, e, colour, out);
    }
    result.exitStatus = e.allWithin ? 0 : 1;
    return result;
}

}  // namespace

cli::CommandResult runCommand(const std::vector<std::string>& args, bool stdoutIsTerminal,
                              const cli::OutputSink& sink, const std::string& codeset) {
    EvaluateOptions options;
    CLI::App* evaluateApp = nullptr;
    const auto addOptions = [&](CLI::App& app) {
        app.require_subcommand(0, 1);
        evaluateApp = addEvaluate(app, options);
        // Listed here for the help only: main hands `veldran report ...` to the report program.
        app.add_subcommand("report", _("the station's evaluation as a printable PDF record, with "
                                       "a plot of each configuration"))
            ->group(_("Subcommands"))
            ->prefix_command();
    };
    const auto run = [&](CLI::App& app) -> cli::CommandResult {
        if (evaluateApp->parsed()) {
            const bool colour = coloursShown(
                stdoutIsTerminal,
                {std::getenv("COLORTERM"), std::getenv("NO_COLOR"), std::getenv("TERM")});
            return evaluate(options, *evaluateApp, colour, codeset, sink);
        }
        if (!app.remaining().empty()) {
            return {2, "",
                    fill(_("{1}: unknown command or option \"{2}\"; expected evaluate or "
                           "report, or no arguments for the dialogue"),
                         {kProgram, escaped(app.remaining().front())}) +
                        "\n" + fill(_("Try '{1} --help' for more information."), {kProgram}) + "\n",
                    ""};
        }
        return {0, app.help(), "", ""};
    };
    const cli::CommandProgram program{
        .name = kProgram,
        .wordsBefore = 1,
        .description =
            N_("RF exposure calculator for radio amateurs; without arguments, the dialogue"),
        .addOptions = addOptions,
        .run = run,
        .where =
            [&](const CLI::App&) {
                return std::string(kProgram) + (evaluateApp->parsed() ? " evaluate" : "");
            },
    };
    return cli::runProgram(args, program);
}

}  // namespace veldran::command
