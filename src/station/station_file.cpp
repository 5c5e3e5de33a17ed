#include "station/station_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

#include "console/number_text.h"
#include "io/read_all.h"
#include "station/configuration_draft.h"
#include "station/input_error.h"
#include "station/parser_fault_words.h"
#include "station/parser_shield.h"
#include "station/site_file.h"
#include "station/site_input.h"
#include "station/toml_reader.h"
#include "words/error_text.h"
#include "words/messages.h"

namespace veldran {
namespace {

// The keys of a configuration and of [defaults], each with the key it may not stand beside.
struct KeyRule {
    std::string_view key;
    std::string_view alternative;
};

constexpr std::array<KeyRule, 18> kConfigurationKeys{{
    {"name", ""},
    {"group", ""},
    {"power", ""},
    {"mode", "duty"},
    {"duty", "mode"},
    {"gain", "gain_dbd"},
    {"gain_dbd", "gain"},
    {"loss", "losses"},
    {"losses", "loss"},
    {"distance", ""},
    {"frequency", "band"},
    {"band", "frequency"},
    {"ground", ""},
    {"halve", ""},
    {"on_air", ""},
    {"on_air_30min", ""},
    {"hours_per_day", ""},
    {"antenna", ""},
}};

constexpr std::array<std::string_view, 4> kLossKeys{{"line", "balun", "swr_meter", "wall"}};

// The keys of a station file's root: values, a table or a list of tables, as messages show
// them; site, antenna, place and method are read by readSite.
enum class TopKeyShape { value, table, tables };
struct TopKey {
    std::string_view key;
    TopKeyShape shape;
};
constexpr std::array<TopKey, 9> kTopKeys{{
    {"callsign", TopKeyShape::value},
    {"name", TopKeyShape::value},
    {"limits", TopKeyShape::value},
    {"method", TopKeyShape::value},
    {"defaults", TopKeyShape::table},
    {"configuration", TopKeyShape::tables},
    {"site", TopKeyShape::table},
    {"antenna", TopKeyShape::tables},
    {"place", TopKeyShape::tables},
}};

// Names for "expected one of": each after a blank.
template <class Keys, class Name>
std::string keyList(const Keys& keys, Name name) {
    std::string names;
    for (const auto& k : keys) {
        names += ' ';
        names += name(k);
    }
    return names;
}

using KeyMap = std::map<std::string, const toml::node*, std::less<>>;

class Reader : public TomlReader {
public:
    using TomlReader::TomlReader;

    float number(const toml::node& node, std::string_view key) const {
        const double value = anyNumber(node, key);
        // A value too small for a float would be taken as 0 and refused as "found 0".
        const bool underflows = value != 0 && static_cast<float>(value) == 0;
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX || underflows)
            wrongType(node, key, _("a finite number within the single-precision range"));
        return static_cast<float>(value);
    }

    // A value or a list of values, each read by item.
    template <class Item>
    void eachOf(const toml::node& node, std::string_view key, Item item) const {
        if (const auto* list = node.as_array()) {
            // Refused before its values are copied: a list this long could never be evaluated.
            if (list->size() > kMostCases) {
                refuse(node, key,
                       fill(_("key \"{1}\": a list of more than {2} values, the most a station "
                              "may evaluate"),
                            {key, std::to_string(kMostCases)}));
            }
            for (const toml::node& element : *list)
                item(element);
        } else {
            item(node);
        }
    }

    // The keys of a table, each checked against the rules; refuses unknown keys and a key
    // beside its alternative.
    KeyMap keysOf(const toml::table& table, bool isDefaults) const {
        KeyMap keys;
        for (auto&& [key, node] : table) {
            const std::string_view k = key.str();
            const KeyRule* rule = nullptr;
            for (const KeyRule& r : kConfigurationKeys) {
                if (r.key == k) rule = &r;
            }
            if (rule == nullptr || (isDefaults && k == "name")) {
                std::string names;
                for (const KeyRule& r : kConfigurationKeys) {
                    if (!(isDefaults && r.key == "name")) names += std::string(" ") += r.key;
                }
                refuse(node, k, fill(_("unknown key \"{1}\"; expected one of{2}"), {k, names}));
            }
            if (!rule->alternative.empty() && table.contains(rule->alternative) &&
                k > rule->alternative) {
                refuse(node, k,
                       fill(_("keys \"{1}\" and \"{2}\" both given: expected one of them"),
                            {rule->alternative, k}));
            }
            keys.emplace(std::string(k), &node);
        }
        return keys;
    }

    void readLosses(const toml::node& node, ConfigurationDraft& d) const {
        const auto* table = node.as_table();
        if (table == nullptr) wrongType(node, "losses", _("a table of losses in dB"));
        for (auto&& [key, value] : *table) {
            const std::string_view k = key.str();
            const std::string name = "losses." + std::string(k);
            const Placed<float> loss{number(value, name), placeOf(value, name)};
            if (k == kLossKeys[0]) {
                d.lineLoss = loss;
            } else if (k == kLossKeys[1]) {
                d.balunLoss = loss;
            } else if (k == kLossKeys[2]) {
                d.swrMeterLoss = loss;
            } else if (k == kLossKeys[3]) {
                d.wallLoss = loss;
            } else {
                const std::string names =
                    keyList(kLossKeys, [](std::string_view k) { return std::string(k); });
                refuse(value, name,
                       fill(_("unknown key \"{1}\"; expected one of{2}"), {name, names}));
            }
        }
    }

    void readKey(std::string_view k, const toml::node& node, ConfigurationDraft& d) const {
        const SourcePlace at = placeOf(node, k);
        auto placedNumber = [&] { return Placed<float>{number(node, k), at}; };
        if (k == "name") {
            // An empty name would leave nothing to call the configuration by: its number
            // stands, as where no name is given.
            if (std::string name = text(node, k); !name.empty()) d.name = std::move(name);
        } else if (k == "group") {
            d.group = Placed<std::string>{text(node, k), at};
        } else if (k == "power") {
            d.power = placedNumber();
        } else if (k == "mode") {
            d.mode = placedNumber();
        } else if (k == "duty") {
            d.duty = placedNumber();
        } else if (k == "gain") {
            d.gain = placedNumber();
        } else if (k == "gain_dbd") {
            d.gainDbd = placedNumber();
        } else if (k == "loss") {
            d.loss = placedNumber();
        } else if (k == "losses") {
            readLosses(node, d);
        } else if (k == "distance") {
            Placed<std::vector<GivenDistance>> distances{{}, at};
            eachOf(node, k, [&](const toml::node& item) {
                const SourcePlace itemAt = placeOf(item, k);
                if (item.is_number()) {
                    distances.value.push_back({scalarText(item), number(item, k)});
                } else if (item.is_string()) {
                    distances.value.push_back(parseDistance(text(item, k), itemAt));
                } else {
                    wrongType(item, k, _("a distance in m, or a text such as \"16ft\""));
                }
            });
            d.distances = distances;
        } else if (k == "frequency") {
            Placed<std::vector<float>> frequencies{{}, at};
            eachOf(node, k,
                   [&](const toml::node& item) { frequencies.value.push_back(number(item, k)); });
            d.frequencies = frequencies;
        } else if (k == "band") {
            Placed<std::vector<std::string>> bands{{}, at};
            eachOf(node, k, [&](const toml::node& item) { bands.value.push_back(text(item, k)); });
            d.bands = bands;
        } else if (k == "ground") {
            d.ground = Placed<bool>{boolean(node, k), at};
        } else if (k == "halve") {
            d.halve = Placed<bool>{boolean(node, k), at};
        } else if (k == "on_air") {
            d.onAir = placedNumber();
        } else if (k == "on_air_30min") {
            d.onAir30Min = placedNumber();
        } else if (k == "hours_per_day") {
            d.hoursPerDay = placedNumber();
        } else if (k == "antenna") {
            d.antenna = Placed<std::string>{text(node, k), at};
        }
    }

    ConfigurationInput configuration(const toml::table& table, const KeyMap& defaults,
                                     int ordinal) const {
        KeyMap keys = defaults;
        for (const auto& [k, node] : keysOf(table, false)) {
            for (const KeyRule& r : kConfigurationKeys) {
                if (r.key == k && !r.alternative.empty()) keys.erase(std::string(r.alternative));
            }
            keys[k] = node;
        }
        ConfigurationDraft d;
        d.name = std::to_string(ordinal);
        d.place = placeOf(table, "configuration");
        for (const auto& [k, node] : keys)
            readKey(k, *node, d);
        return checkDraft(d);
    }

    std::vector<LimitSet> limits(const toml::node& node) const {
        std::vector<LimitSet> sets;
        eachOf(node, "limits", [&](const toml::node& item) {
            appendLimitSets(text(item, "limits"), sets, placeOf(item, "limits"));
        });
        if (sets.empty()) wrongType(node, "limits", _("one or more limit sets"));
        return sets;
    }

    Station station(toml::table& root) const {
        Station s;
        for (auto&& [key, node] : root) {
            const std::string_view k = key.str();
            bool known = false;
            for (const TopKey& top : kTopKeys)
                known = known || top.key == k;
            if (!known) {
                const std::string names = keyList(kTopKeys, [](const TopKey& t) {
                    const std::string_view brackets = t.shape == TopKeyShape::tables  ? "[["
                                                      : t.shape == TopKeyShape::table ? "["
                                                                                      : "";
                    std::string shown(brackets);
                    shown.append(t.key);
                    for (std::size_t i = 0; i < brackets.size(); ++i)
                        shown.push_back(']');
                    return shown;
                });
                refuse(node, k, fill(_("unknown key \"{1}\"; expected one of{2}"), {k, names}));
            }
        }
        if (const toml::node* n = root.get("callsign")) s.callsign = text(*n, "callsign");
        if (const toml::node* n = root.get("name")) s.name = text(*n, "name");
        s.limits.assign(std::begin(kDefaultLimitSets), std::end(kDefaultLimitSets));
        if (const toml::node* n = root.get("limits")) s.limits = limits(*n);
        KeyMap defaults;
        if (const toml::node* n = root.get("defaults")) {
            const auto* table = n->as_table();
            if (table == nullptr) wrongType(*n, "defaults", _("a table"));
            defaults = keysOf(*table, true);
        }
        toml::node* list = root.get("configuration");
        toml::array* configurations = list ? list->as_array() : nullptr;
        if (list != nullptr && (configurations == nullptr || !configurations->is_array_of_tables()))
            wrongType(*list, "configuration", _("[[configuration]] tables"));
        if (configurations == nullptr || configurations->empty())
            throw InputError({path(), 0, 0, "configuration"}, _("no [[configuration]] table"));
        int ordinal = 0;
        std::size_t cases = 0;
        for (toml::node& c : *configurations) {
            ConfigurationInput in = configuration(*c.as_table(), defaults, ++ordinal);
            // Nothing reads the table again: its room serves the configurations after it.
            c.as_table()->clear();
            // Once past the most cases the station is refused at the configuration that went
            // past them (checkStation): those after it are read for their faults, not kept.
            if (cases <= kMostCases) {
                cases += in.distances.size() * in.frequencies.size();
                s.configurations.push_back(std::move(in));
            }
        }
        readSite(root, path(), s);
        return s;
    }
};

// TOML allows characters beyond ASCII only in strings and comments. They are refused
// elsewhere before the parser sees them, with a message that says so (the parser's would
// only name the character). A quote opens a string only where a key or value can start; anywhere
// else it is already a fault, and what follows it is taken as outside any string.
void requireAsciiOutsideStrings(std::string_view text, const std::string& path) {
    int line = 1;
    int column = 1;
    std::string_view closing;  // what ends the string or comment we are in
    char before = '\n';        // the last character outside strings other than a blank
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        const char ch = text[i];
        if (closing.empty()) {
            if (static_cast<unsigned char>(ch) >= 0x80) {
                throw InputError({path, line, column, ""},
                                 _("a character beyond ASCII outside a string or comment"));
            }
            const bool canOpen = std::string_view("=[,{.\n").find(before) != std::string_view::npos;
            if (ch == '#') closing = "\n";
            if (ch == '"' && canOpen) closing = rest.starts_with("\"\"\"") ? "\"\"\"" : "\"";
            if (ch == '\'' && canOpen) closing = rest.starts_with("'''") ? "'''" : "'";
            if (closing.size() == 3) {
                i += 2;
                column += 2;
            }
            if (ch != ' ' && ch != '\t') before = ch;
        } else if (ch == '\\' && closing[0] == '"') {
            ++i;  // an escape: the next character does not end the string
            ++column;
        } else if (rest.starts_with(closing) || (ch == '\n' && closing.size() == 1)) {
            i += closing.size() - 1;
            column += static_cast<int>(closing.size()) - 1;
            closing = {};
            before = text[i] == '\n' ? '\n' : '"';
        }
        if (i >= text.size()) break;  // an escape at the very end
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// Line and column (counted in characters) of a byte offset.
SourcePlace placeAt(std::string_view text, std::size_t offset, const std::string& path) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is the start
    int column = 1;
    for (const char c : before.substr(lineStart)) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    return {path, static_cast<int>(line), column, ""};
}

// The station in text, which is taken: it is let go as soon as the parser's tree is built,
// and each configuration's table as soon as it is read, so that what is read takes the room
// of what it was read from.
Station parseOwnedText(std::string text, const std::string& path,
                       const std::optional<std::vector<LimitSet>>& limits) {
    // Editors on Windows start a UTF-8 file with a byte-order mark; it is no part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    requireAsciiOutsideStrings(text, path);
    if (const auto at = firstPlane15Character(text)) {
        throw InputError(placeAt(text, *at, path),
                         _("a private-use character of plane 15, which station files do not "
                           "take"));
    }
    shieldInPlace(text);
    toml::table root;
    try {
        root = toml::parse(text, path);
    } catch (const toml::parse_error& e) {
        const toml::source_position at = e.source().begin;
        throw InputError({path, static_cast<int>(at.line), static_cast<int>(at.column), ""},
                         parserFaultWords(unshield(e.description())));
    }
    std::string().swap(text);
    Station station = Reader(path).station(root);
    if (limits) station.limits = *limits;
    checkStation(station);
    checkSite(station);
    return station;
}

}  // namespace

Station parseStation(std::string_view text, const std::string& path,
                     const std::optional<std::vector<LimitSet>>& limits) {
    return parseOwnedText(std::string(text), path, limits);
}

// The file's own bytes: Windows' C runtime would otherwise read it in text mode.
#ifdef _WIN32
constexpr int kOpenFlags = O_RDONLY | O_BINARY;
#else
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC;
#endif

Station readStationFile(const std::string& path,
                        const std::optional<std::vector<LimitSet>>& limits) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? _("standard input") : path;
    auto cannotRead = [&](int error) {
        return InputError({name, 0, 0, ""},
                          fill(_("cannot read the station file: {1}"), {errorText(error)}));
    };
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), kOpenFlags);
    if (fd < 0) throw cannotRead(errno);
    struct stat status {};
    std::string text;
    const bool directory = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    const bool read = !directory && readAll(fd, kMostStationFileBytes, text);
    const int error = directory ? EISDIR : errno;
    if (!standardInput) ::close(fd);
    if (!read) throw cannotRead(error);
    if (text.size() > kMostStationFileBytes) {
        throw InputError({name, 0, 0, ""},
                         fill(_("the station file is larger than {1} MiB, the most it may be"),
                              {std::to_string(kMostStationFileBytes >> 20)}));
    }
    return parseOwnedText(std::move(text), name, limits);
}

}  // namespace veldran
