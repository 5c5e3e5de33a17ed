#include "evaluation/evaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "evaluation/amateur_band.h"
#include "evaluation/fcc_exemption.h"
#include "evaluation/limit_table.h"
#include "exposure/assessment_steps.h"
#include "exposure/checked_arithmetic.h"
#include "exposure/observation_field.h"

namespace veldran {
namespace {

using LD = long double;

// The dialogue's significance tests take the gain in dBi as a plain factor, which was made
// for gains of at least 1 dBi; a lower gain would make every field insignificant or, below
// 0 dBi, the square root of a negative density. Such gains are tested as 1 dBi.
float testedGain(float gainDbi) {
    return std::max(gainDbi, 1.0f);
}

UsedInputs usedInputs(const ConfigurationInput& in, const GivenDistance& d,
                      const GivenFrequency& f) {
    UsedInputs u;
    u.powerW = in.powerW;
    u.modeNumber = in.modeNumber;
    u.dutyFactor = in.dutyFactor.value_or(1.0f);
    // A configuration with a modelled antenna and no gain of its own takes the model's,
    // which the site evaluation fills in first (takeModelGains); without it, a half-wave
    // dipole's 2.15 dBi.
    if (in.gainDbi) {
        u.gainDbi = *in.gainDbi;
    } else if (in.gainDbd) {
        u.gainDbi = storeFloat(LD{*in.gainDbd} + 2.15f, FaultSite::gainFromDbd);
    } else {
        u.gainDbi = 2.15f;
    }
    if (in.totalLossDb) {
        u.lineLossDb = *in.totalLossDb;
    } else {
        u.lineLossDb = in.lineLossDb;
        u.balunLossDb = in.balunLossDb;
        u.swrMeterLossDb = in.swrMeterLossDb;
        u.wallLossDb = in.wallLossDb;
    }
    u.distanceM = d.metres;
    if (f.band.empty()) {
        u.frequencyMhz = f.mhz;
    } else {
        const AmateurBand band = *amateurBandNamed(f.band);
        u.band = f.band;
        u.bandLowMhz = band.lowMhz;
        u.bandHighMhz = band.highMhz;
    }
    u.ground = in.ground;
    u.halve = in.halve;
    u.onAir = in.onAir;
    u.onAir30Min = in.onAir30Min.value_or(in.onAir);
    u.hoursPerDay = in.hoursPerDay;
    return u;
}

// The frequencies a set is judged at: the given one, or a band's edges (every limit is
// monotonic inside a range of its table, and no band crosses a table's edge), and where the
// set's averaging window starts to shorten inside the band, the first frequency past it.
struct Candidates {
    std::array<float, 3> mhz;
    std::size_t count;
    const float* begin() const { return mhz.data(); }
    const float* end() const { return mhz.data() + count; }
    float front() const { return mhz[0]; }
};

Candidates candidateFrequencies(const UsedInputs& u) {
    if (u.frequencyMhz) return {{*u.frequencyMhz, 0, 0}, 1};
    return {{u.bandLowMhz, u.bandHighMhz, 0}, 2};
}

// Just past the edge the window is longest, its share of a 6-minute fraction the largest
// (68/f^1.05 gives 6.06 minutes): a band there is judged at both edges and there.
Candidates candidateFrequencies(const UsedInputs& u, LimitSet set) {
    Candidates c = candidateFrequencies(u);
    const auto shortens = [](const CheckDescriptor& k) {
        return k.averaging == Averaging::sixMinutesTo10Ghz;
    };
    const std::span<const CheckDescriptor> checks = describe(set).checks;
    if (c.count == 2 && std::any_of(checks.begin(), checks.end(), shortens) &&
        u.bandLowMhz <= kShorterWindowAboveMhz && kShorterWindowAboveMhz < u.bandHighMhz) {
        c.mhz[c.count++] =
            std::nextafter(kShorterWindowAboveMhz, std::numeric_limits<float>::infinity());
    }
    return c;
}

// The fields of the results screens. A density that the dialogue's four decimals of mW/cm2
// round to 0 (a passed rough check never leaves one) has no field: the dialogue's H would
// be 0 / 0.
void resultFields(Assessment& a, ResultsVariant variant) {
    if (a.densityWm2 == 0 && variant == ResultsVariant::halved) {
        a.eField = 0;
        a.hField = 0;
        return;
    }
    if (a.densityMwCm2 == 0 && variant == ResultsVariant::standard) {
        a.densityWm2 = 0;
        a.eField = 0;
        a.hField = 0;
        return;
    }
    computeResultFields(a, variant);
}

// The dialogue's calculation, step by step in its order, to its results screens: the two
// rough checks say only whether the dialogue would stop at its zero-power screen.
std::optional<Insignificance> runDialogueSteps(const UsedInputs& u, float frequencyMhz,
                                               DialogueValues& out) {
    Assessment& a = out.assessment;
    std::optional<Insignificance> insignificance;
    a.powerW = u.powerW;
    if (u.modeNumber) {
        a.modeNumber = *u.modeNumber;
        applyDutyFactor(a);
    } else {
        a.powerW = storeFloat(LD{u.powerW} * u.dutyFactor, FaultSite::dutyFromOption);
    }
    a.gainDbi = u.gainDbi;
    a.lineLossDb = u.lineLossDb;
    a.balunLossDb = u.balunLossDb;
    a.swrMeterLossDb = u.swrMeterLossDb;
    a.wallLossDb = u.wallLossDb;
    const bool usable = computeNetPower(a, testedGain(u.gainDbi));
    if (!usable) insignificance = Insignificance::lowPower;
    computeEirp(a);
    a.distanceM = u.distanceM;
    // The dialogue makes the field check only with power enough; without, its 0 / 0.
    if (usable && !passesSignificanceCheck(a, testedGain(u.gainDbi)))
        insignificance = Insignificance::weakField;
    convertDistance(a);
    a.frequencyMhz = frequencyMhz;
    out.fccLimitsKnown = selectMpeLimits(a);
    if (out.fccLimitsKnown) {
        computeDensityAndDistances(a, u.ground);
    } else {
        // The dialogue refuses such a frequency; without FCC limits there is nothing to meet.
        applyGroundReflection(a, u.ground);
        computePowerDensity(a);
    }
    setItalianLimits(a);
    resultFields(a, ResultsVariant::standard);
    out.netPowerShownW = netPowerForDisplay(a);
    out.verdict = judgeEField(a.eField);
    if (out.fccLimitsKnown) {
        out.mpeControlledShownWm2 = mpeForDisplay(a.mpeControlled);
        out.mpeUncontrolledShownWm2 = mpeForDisplay(a.mpeUncontrolled);
    }
    if (u.halve) {
        Assessment halved = a;
        halveDensity(halved);
        setItalianLimits(halved);
        resultFields(halved, ResultsVariant::halved);
        out.halved = true;
        out.halvedDensityWm2 = halved.densityWm2;
        out.halvedEField = halved.eField;
        out.halvedHField = halved.hField;
        out.halvedVerdict = judgeEField(halved.eField);
    }
    return insignificance;
}

// The most of a window of `minutes` spent transmitting when any 6 minutes hold at most the
// share f6 on the air: its whole 6-minute pieces at f6, and the rest on the air throughout up
// to the time of 6 minutes at f6. A window shorter than 6 minutes may lie wholly inside the
// 6 minutes' transmission: min(1, 6 f6 / minutes).
LD shareOfWindow(float f6, double minutes) {
    const LD six = 6;
    const LD whole = std::floor(LD{minutes} / six);
    const LD onAir = whole * six * f6 + std::min(LD{minutes} - whole * six, six * f6);
    return onAir / minutes;
}

// The share of the time the density is judged over: the on-air share of the limit's window
// at f, halved for the alternative method (its halving is an on-air share of 0.5 everywhere).
LD timeFactor(const UsedInputs& u, Averaging averaging, float f) {
    return (u.halve ? 0.5L : 1.0L) * onAirShare(u, averaging, f);
}

// The density in W/m2 that a field limit stands for, in a plane wave.
LD equivalentDensity(Quantity q, float limit) {
    switch (q) {
        case Quantity::eField:
            return LD{limit} * limit / kFreeSpaceOhm;
        case Quantity::hField:
            return LD{limit} * limit * kFreeSpaceOhm;
        case Quantity::density:
            break;
    }
    return limit;
}

// The distance in m at which the density of the dialogue's formula, averaged over the share
// `factor` of the time, equals a limit given in mW/cm2; stored as the dialogue stores its
// compliance distances, so that the FCC distances are the dialogue's own.
float complianceDistanceM(const Assessment& a, LD factor, LD limitMwCm2) {
    const LD ratio = LD{a.groundFactor} * a.eirpMw * factor / (limitMwCm2 * kPi);
    const float rCm = storeFloat(std::sqrt(ratio), FaultSite::limitDistance);
    const float rM = storeFloat(LD{rCm} / 100.0f, FaultSite::limitDistance);
    return storeFloat(roundHalfUp(rM, 100.0f), FaultSite::limitDistance);
}

struct JudgedValues {
    float density;
    float eField;
    float hField;
};

float valueOf(const JudgedValues& v, Quantity q, LD factor) {
    switch (q) {
        case Quantity::eField:
            return storeFloat(v.eField * std::sqrt(factor), FaultSite::dayAverage);
        case Quantity::hField:
            return storeFloat(v.hField * std::sqrt(factor), FaultSite::dayAverage);
        case Quantity::density:
            break;
    }
    return storeFloat(v.density * factor, FaultSite::dayAverage);
}

// The ratios of a value to its limit, stored: the only steps of a check that can fault (a
// compliance distance stays within the float range for any finite power, and an on-air share
// is at most 1).
struct Ratios {
    float ratio;
    float densityRatio;
};

Ratios ratiosOf(const LimitAt& l, float value) {
    const float ratio = storeFloat(LD{value} / l.limit, FaultSite::limitRatio);
    const LD r = LD{value} / l.limit;
    return {ratio, storeFloat(l.quantity == Quantity::density ? r : r * r, FaultSite::limitRatio)};
}

LimitCheck judge(const LimitAt& l, float value, LD onAir, const Assessment& a, LD distanceFactor) {
    LimitCheck c;
    c.descriptor = l.check;
    c.row = l.row;
    c.id = std::string(l.id);
    c.quantity = l.quantity;
    c.dayAverage = l.check->averaging == Averaging::day;
    c.onAir = storeFloat(onAir, FaultSite::dayAverage);
    c.limit = l.limit;
    c.value = value;
    const Ratios ratios = ratiosOf(l, value);
    c.ratio = ratios.ratio;
    c.densityRatio = ratios.densityRatio;
    c.within = value <= l.limit;
    c.complianceDistanceM =
        complianceDistanceM(a, distanceFactor, equivalentDensity(l.quantity, l.limit) / 10.0f);
    // The dialogue's own limits are met where the dialogue says.
    if (l.dialogueMpeMwCm2 > 0)
        c.complianceDistanceM = complianceDistanceM(a, distanceFactor, l.dialogueMpeMwCm2);
    return c;
}

// How strict a limit is at f: the density it stands for, over the share of the time it is
// judged on. The smaller, the farther out it is met, whatever the station.
LD strictness(Quantity quantity, float limit, Averaging averaging, const UsedInputs& u, float f) {
    return equivalentDensity(quantity, limit) / timeFactor(u, averaging, f);
}

// The index of the strictest check of those judged at f, -1 for none; the first of equals.
int strictestOf(const std::vector<LimitCheck>& checks, const UsedInputs& u, float f) {
    int strictest = -1;
    LD strictestSoFar = 0;
    for (int i = 0; i < static_cast<int>(checks.size()); ++i) {
        const LimitCheck& k = checks[i];
        const LD here = strictness(k.quantity, k.limit, k.descriptor->averaging, u, f);
        if (strictest < 0 || here < strictestSoFar) {
            strictest = i;
            strictestSoFar = here;
        }
    }
    return strictest;
}

// The frequency of the smallest limits: the one whose strictest limit is strictest; the
// first candidate of equals. The checks judged there go into `checks` when it is given.
// The strictness needs the limits alone, so the checks are judged whole at the worst
// frequency only; at every candidate, in order, the values and ratios are still stored as
// the checks store them, so that a case faults wherever and however it would if every
// candidate's checks were judged.
float worstFrequency(LimitSet set, const UsedInputs& u, const DialogueValues& dv,
                     const JudgedValues& v, std::vector<LimitCheck>* checks = nullptr) {
    const Candidates candidates = candidateFrequencies(u, set);
    float worst = candidates.front();
    std::optional<LD> strictest;
    // Kept from call to call, with their room.
    thread_local std::vector<LimitAt> here;
    thread_local std::vector<LimitAt> atWorst;
    for (const float f : candidates) {
        tableLimitsAt(set, f, here);
        std::optional<LD> atHere;
        for (const LimitAt& l : here) {
            const Averaging averaging = l.check->averaging;
            // The halving already sits in v; the on-air share does not.
            ratiosOf(l, valueOf(v, l.quantity, onAirShare(u, averaging, f)));
            const LD s = strictness(l.quantity, l.limit, averaging, u, f);
            if (!atHere || s < *atHere) atHere = s;
        }
        if (!atHere) continue;
        if (!strictest || *atHere < *strictest) {
            strictest = atHere;
            worst = f;
            std::swap(here, atWorst);
        }
    }
    if (checks == nullptr) return worst;
    checks->clear();
    if (!strictest) return worst;
    for (const LimitAt& l : atWorst) {
        const Averaging averaging = l.check->averaging;
        const LD share = onAirShare(u, averaging, worst);
        checks->push_back(judge(l, valueOf(v, l.quantity, share), share, dv.assessment,
                                timeFactor(u, averaging, worst)));
    }
    return worst;
}

// The exemption tests of 47 CFR 1.1307(b)(3)(i) at one frequency, with the power and ERP
// averaged over any 30 minutes (general population). The share is that of the criteria
// (B) and (C) that apply; without either it is left for the evaluated exposure.
ExemptionTest exemptionAt(const CaseResult& c, float f) {
    ExemptionTest t;
    t.frequencyMhz = f;
    const Assessment& a = c.dialogue.assessment;
    const LD share = timeFactor(c.inputs, Averaging::thirtyMinutes, f);
    t.powerW = storeFloat(LD{a.netPowerW} * share, FaultSite::erp);
    t.erpW = storeFloat(LD{erpFromEirpW(a.eirpMw)} * share, FaultSite::erp);
    t.lowPower = t.powerW <= kExemptPowerW;
    const std::optional<float> sar = sarExemptionThresholdW(a.distanceCm, f);
    const std::optional<float> mpe = exemptErpThresholdW(c.inputs.distanceM, f);
    t.applicable = mpe.has_value();
    t.sarApplicable = sar.has_value();
    t.sarThresholdW = sar.value_or(0);
    t.thresholdW = mpe.value_or(0);
    t.farEnough = c.inputs.distanceM >= nearFieldLimitM(f);
    const float sarPower = std::max(t.powerW, t.erpW);
    std::optional<LD> best;
    if (sar) best = LD{sarPower} / *sar;
    if (mpe && t.farEnough) {
        const LD ratio = LD{t.erpW} / *mpe;
        best = best ? std::min(*best, ratio) : ratio;
    }
    if (best) t.share = storeFloat(*best, FaultSite::limitRatio);
    if (t.lowPower) {
        t.criterion = ExemptionCriterion::lowPower;
    } else if (sar && sarPower <= *sar) {
        t.criterion = ExemptionCriterion::sarBased;
    } else if (mpe && t.farEnough && t.erpW <= *mpe) {
        t.criterion = ExemptionCriterion::mpeBased;
    }
    t.exempt = t.criterion != ExemptionCriterion::none;
    if (!best) t.share = std::numeric_limits<float>::infinity();
    return t;
}

// A band's exemption where it is least favourable: an edge where it is not exempt, else the
// edge of the larger share.
ExemptionTest exemptionOf(const CaseResult& c, const SetResult& r) {
    std::optional<ExemptionTest> worst;
    for (const float f : candidateFrequencies(c.inputs)) {
        const ExemptionTest t = exemptionAt(c, f);
        if (!worst || (worst->exempt && !t.exempt) ||
            (worst->exempt == t.exempt && t.share > worst->share))
            worst = t;
    }
    // Without (B) or (C), the source counts in a group with its evaluated exposure over the
    // general population's limits.
    if (!std::isfinite(worst->share)) {
        LD evaluated = 0;
        for (const LimitCheck& k : r.checks) {
            if (k.descriptor->averaging == Averaging::thirtyMinutes)
                evaluated = std::max(evaluated, LD{k.densityRatio});
        }
        worst->share = storeFloat(evaluated, FaultSite::limitRatio);
    }
    return *worst;
}

// A set's verdict in the dialogue's three words, from every check judged: over a limit that
// holds for any stay is out of the norm; over only limits of long stays, the limit for stays
// up to 4 hours.
FieldVerdict gradedVerdict(const std::vector<LimitCheck>& checks) {
    FieldVerdict verdict = FieldVerdict::withinNorm;
    for (const LimitCheck& k : checks) {
        if (k.within) continue;
        if (!k.descriptor->longStaysOnly) return FieldVerdict::outOfNorm;
        verdict = FieldVerdict::fourHourLimit;
    }
    return verdict;
}

// Judges c against a set into r, whose list of checks keeps its room.
void judgeSet(LimitSet set, const CaseResult& c, SetResult& r) {
    std::vector<LimitCheck> checks = std::move(r.checks);
    r = SetResult{};
    r.checks = std::move(checks);
    r.set = set;
    const JudgedValues v{c.densityWm2, c.eField, c.hField};
    // The checks at the worst frequency are those judged in finding it.
    r.frequencyMhz = worstFrequency(set, c.inputs, c.dialogue, v, &r.checks);
    r.nearFieldM = nearFieldLimitM(r.frequencyMhz);
    r.distanceInNearField = c.inputs.distanceM < r.nearFieldM;
    r.within =
        std::all_of(r.checks.begin(), r.checks.end(), [](const LimitCheck& k) { return k.within; });
    const LimitSetDescriptor& described = describe(set);
    if (described.gradedVerdict) r.verdict = gradedVerdict(r.checks);
    r.strictest = strictestOf(r.checks, c.inputs, r.frequencyMhz);
    if (r.strictest >= 0) {
        r.strictestDistanceM = r.checks[r.strictest].complianceDistanceM;
        r.complianceInNearField = r.strictestDistanceM < r.nearFieldM;
    }
    if (described.fccExemption) r.exemption = exemptionOf(c, r);
}

// Evaluates a case into c, whose lists keep their room from the case before.
void evaluateCase(const Station& station, const ConfigurationInput& in, int configuration,
                  const GivenDistance& d, const GivenFrequency& f, int index, CaseResult& c) {
    std::vector<SetResult> sets = std::move(c.sets);
    c = CaseResult{};
    c.index = index;
    c.configurationIndex = configuration;
    c.name = in.name;
    c.group = in.group;
    c.givenDistance = d;
    c.givenFrequency = f;
    c.inputs = usedInputs(in, d, f);
    // The dialogue's screens show the MPE of one frequency: a band's FCC worst case.
    const float dialogueFrequency = candidateFrequencies(c.inputs).front();
    c.insignificant = runDialogueSteps(c.inputs, dialogueFrequency, c.dialogue);
    if (!c.inputs.band.empty()) {
        const JudgedValues v{c.dialogue.assessment.densityWm2, c.dialogue.assessment.eField,
                             c.dialogue.assessment.hField};
        const float worst = worstFrequency(LimitSet::fcc, c.inputs, c.dialogue, v);
        // The steps again where the band's worst frequency is not the one they ran at.
        if (worst != dialogueFrequency) {
            c.dialogue = DialogueValues{};
            runDialogueSteps(c.inputs, worst, c.dialogue);
        }
    }
    const Assessment& a = c.dialogue.assessment;
    // The duty factor of a mode, as the calculation applied it.
    if (c.inputs.modeNumber)
        c.inputs.dutyFactor = storeFloat(LD{a.powerW} / c.inputs.powerW, FaultSite::dutyFactor);
    c.eirpW = storeFloat(LD{a.eirpMw} / 1000, FaultSite::eirp);
    c.densityWm2 = c.dialogue.halved ? c.dialogue.halvedDensityWm2 : a.densityWm2;
    c.eField = c.dialogue.halved ? c.dialogue.halvedEField : a.eField;
    c.hField = c.dialogue.halved ? c.dialogue.halvedHField : a.hField;
    sets.resize(station.limits.size());
    for (std::size_t k = 0; k < sets.size(); ++k)
        judgeSet(station.limits[k], c, sets[k]);
    c.sets = std::move(sets);
    c.within =
        std::all_of(c.sets.begin(), c.sets.end(), [](const SetResult& s) { return s.within; });
}

// Every case of a station in the order of the file, each evaluated into the same c: use(c)
// after each. Throws CaseFault.
template <class Use>
void evaluateEach(const Station& station, CaseResult& c, Use use) {
    int index = 0;
    for (std::size_t k = 0; k < station.configurations.size(); ++k) {
        const ConfigurationInput& in = station.configurations[k];
        for (const GivenDistance& d : in.distances) {
            for (const GivenFrequency& f : in.frequencies) {
                ++index;
                try {
                    evaluateCase(station, in, static_cast<int>(k), d, f, index, c);
                } catch (const FatalError& fault) {
                    throw CaseFault(index, in.name, fault);
                }
                if (!use(c)) return;
            }
        }
    }
}

// The groups' sums, taken a case at a time in the order of the cases. A fault in a sum is
// thrown only once every case is evaluated, so that a case's own fault comes first.
class GroupSums {
public:
    explicit GroupSums(const std::vector<LimitSet>& limits) : limits_(limits) {}

    void add(const CaseResult& c) {
        if (c.group.empty() || fault_) return;
        try {
            auto [at, added] = byName_.try_emplace(c.group, groups_.size());
            if (added) {
                GroupResult& g =
                    groups_.emplace_back(GroupResult{c.group, {}, {}, {}, {}, true, true});
                for (const LimitSet set : limits_)
                    g.sets.push_back({set, {}, true, std::nullopt, false});
                shares_.emplace_back(limits_.size(), 0.0L);
            }
            GroupResult& g = groups_[at->second];
            g.cases.push_back(c.index);
            for (std::size_t s = 0; s < c.sets.size(); ++s) {
                for (const LimitCheck& check : c.sets[s].checks) {
                    std::vector<GroupSum>& sums = g.sets[s].sums;
                    auto sum = std::find_if(sums.begin(), sums.end(), [&](const GroupSum& x) {
                        return x.checkId == check.id;
                    });
                    if (sum == sums.end())
                        sum =
                            sums.insert(sums.end(), GroupSum{check.descriptor, check.id, 0, true});
                    sum->sum = storeFloat(LD{sum->sum} + check.densityRatio, FaultSite::groupSum);
                }
                if (c.sets[s].exemption) shares_[at->second][s] += c.sets[s].exemption->share;
            }
        } catch (const FatalError& fault) {
            fault_ = CaseFault::inGroup(c.group, fault);
        }
    }

    std::vector<GroupResult> finish() {
        if (fault_) throw *fault_;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            GroupResult& g = groups_[i];
            try {
                for (std::size_t k = 0; k < g.sets.size(); ++k) {
                    GroupSetResult& s = g.sets[k];
                    for (GroupSum& sum : s.sums) {
                        sum.within = sum.sum <= 1.0f;
                        s.within = s.within && sum.within;
                    }
                    g.within = g.within && s.within;
                    if (!describe(s.set).fccExemption) continue;
                    s.exemptionSum = storeFloat(shares_[i][k], FaultSite::groupSum);
                    s.exempt = *s.exemptionSum <= 1.0f;
                }
            } catch (const FatalError& fault) {
                throw CaseFault::inGroup(g.name, fault);
            }
        }
        return std::move(groups_);
    }

private:
    const std::vector<LimitSet>& limits_;
    std::vector<GroupResult> groups_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::vector<std::vector<LD>> shares_;  // each group's members' exemption shares, by set
    std::optional<CaseFault> fault_;
};

// The evaluation of a station, with its cases held or only counted.
StationEvaluation evaluate(const Station& station, bool holdCases) {
    StationEvaluation e;
    e.callsign = station.callsign;
    e.name = station.name;
    e.limits = station.limits;
    e.casesHeld = holdCases;
    GroupSums groups(station.limits);
    CaseResult c;
    evaluateEach(station, c, [&](const CaseResult& judged) {
        groups.add(judged);
        (judged.within ? e.withinCount : e.overCount) += 1;
        ++e.caseCount;
        if (holdCases) e.cases.push_back(judged);
        return true;
    });
    e.groups = groups.finish();
    e.allWithin = e.overCount == 0 && std::all_of(e.groups.begin(), e.groups.end(),
                                                  [](const GroupResult& g) { return g.within; });
    return e;
}

}  // namespace

long double onAirShare(const UsedInputs& u, Averaging averaging, float frequencyMhz) {
    switch (averaging) {
        case Averaging::sixMinutes:
            return u.onAir;
        case Averaging::thirtyMinutes:
            return u.onAir30Min;
        case Averaging::day:
            return std::min(LD{u.hoursPerDay} / 24, LD{u.onAir30Min});
        case Averaging::sixMinutesTo10Ghz:
            break;
    }
    return shareOfWindow(u.onAir, averagingMinutes(averaging, frequencyMhz));
}

CaseFault::CaseFault(int caseIndex, std::string name, const FatalError& fault)
    : std::runtime_error(fault.what()),
      caseIndex_(caseIndex),
      name_(std::move(name)),
      site_(fault.site()),
      errorNumber_(fault.errorNumber()) {}

CaseFault CaseFault::inGroup(std::string group, const FatalError& fault) {
    CaseFault f(0, "", fault);
    f.group_ = std::move(group);
    return f;
}

StationEvaluation evaluateStation(const Station& station) {
    return evaluate(station, true);
}

StationEvaluation judgeStation(const Station& station) {
    return evaluate(station, false);
}

bool eachCase(const Station& station, const StationEvaluation& e,
              const std::function<bool(const CaseResult&)>& use) {
    if (e.casesHeld) {
        for (const CaseResult& c : e.cases) {
            if (!use(c)) return false;
        }
        return true;
    }
    bool whole = true;
    CaseResult c;
    evaluateEach(station, c, [&](const CaseResult& judged) { return whole = use(judged); });
    return whole;
}

double eFieldAtDistance(const CaseResult& c, double distanceM) {
    const Assessment& a = c.dialogue.assessment;
    const double factor = c.inputs.halve ? 0.5 : 1.0;
    const double cm = distanceM * 100;
    const double densityMwCm2 = a.groundFactor * double{a.eirpMw} * factor / (cm * cm * kPi);
    return std::sqrt(densityMwCm2 * 10 * kFreeSpaceOhm);
}

}  // namespace veldran
