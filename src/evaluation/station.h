#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/limit_set.h"
#include "field/antenna_description.h"
#include "field/site_ground.h"

namespace veldran {

// Where a value came from, for messages: a station file's line and column, or an option.
struct SourcePlace {
    std::string file;  // empty for the command line
    int line = 0;      // 1-based; 0 when not known
    int column = 0;
    std::string key;  // the key or option as written ("distance", "--distance")
};

// A distance as given and in metres.
struct GivenDistance {
    std::string given;  // "16ft", "5", "5m"
    float metres = 0;
};

// A frequency as given: a value in MHz, or the name of an amateur band.
struct GivenFrequency {
    float mhz = 0;     // 0 when a band is given
    std::string band;  // empty when a frequency is given
};

// One configuration of the station, validated: exactly one of each alternative is set.
struct ConfigurationInput {
    std::string name;
    std::string group;  // empty when the configuration transmits on its own
    float powerW = 0;
    std::optional<float> modeNumber;  // 1 to 7, the duty factors of the dialogue
    std::optional<float> dutyFactor;  // 0 < F <= 1; used when no mode is given (default 1)
    std::optional<float> gainDbi;
    std::optional<float> gainDbd;      // converted with dBi = dBd + 2.15
    std::optional<float> totalLossDb;  // when given, the four losses below are not
    float lineLossDb = 0;
    float balunLossDb = 0;
    float swrMeterLossDb = 0;
    float wallLossDb = 0;
    std::vector<GivenDistance> distances;     // one or more
    std::vector<GivenFrequency> frequencies;  // one or more
    bool ground = true;
    bool halve = false;
    float onAir = 1;                  // 0 < F <= 1: the share of any 6 minutes on the air
    std::optional<float> onAir30Min;  // the share of any 30 minutes, at most onAir (default it)
    float hoursPerDay = 24;           // 0 < H <= 24
    std::string antenna;              // the id of a [[antenna]] of the station; empty for none
    SourcePlace antennaPlace;
    SourcePlace place;           // where the configuration starts
    SourcePlace frequencyPlace;  // where its frequencies or bands are given
    SourcePlace distancePlace;   // where its distances are given
};

// How the field at a place is found: the main-beam formula at the place's distance, the
// model's far field with the ground's reflection, or the model's near field by NEC-2.
enum class FieldMethod { beam, geometry, nec };

// An antenna of the station, modelled for each frequency it is used at.
struct AntennaInput {
    AntennaDescription description;
    std::string file;                     // a nec antenna's deck as named
    SourcePlace place;                    // its [[antenna]] table, or the command line
    SourcePlace heightPlace;              // its height, where given; else empty
    std::vector<SourcePlace> wirePlaces;  // wires and nec: where each wire is given
};

// A place where people are, on the site plan.
struct PlaceInput {
    std::string name;
    double x = 0;       // m, east
    double y = 0;       // m, north
    double floorM = 0;  // above the ground, where people stand
    bool stays = true;  // stays of four hours or more: the limits for such stays apply
    SourcePlace place;
};

// The site around the antennas: its ground, the antennas and the places.
struct SiteInput {
    SiteGround ground = *groundNamed("average");
    std::vector<AntennaInput> antennas;
    std::vector<PlaceInput> places;
    std::vector<FieldMethod> methods;  // empty: nec where an antenna has places, else beam
    SourcePlace methodsPlace;
};

// A station: what a station file holds, or one configuration from the options.
struct Station {
    std::string callsign;
    std::string name;
    std::vector<LimitSet> limits;  // never empty once read
    // In pieces rather than one block: a large station's configurations, read one by one,
    // take the room their tables in the parser's tree leave, where one block for them all
    // would come on top of the tree.
    std::deque<ConfigurationInput> configurations;
    SiteInput site;
};

}  // namespace veldran
