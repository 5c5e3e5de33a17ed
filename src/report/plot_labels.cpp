#include "report/plot_labels.h"

#include <algorithm>
#include <cmath>

namespace veldran::report {

namespace {

// The space kept between a label and anything else, and between a label and its line.
constexpr double kClear = 1;
constexpr double kOffLine = 1.5;
// Half the size of the marks on the curve (crossing circles, the configured distance).
constexpr double kMarkHalf = 4.5;

PlacedLabel flat(Box b, std::optional<Segment> leader = std::nullopt) {
    return {b, false, leader};
}
PlacedLabel upward(Box b) {
    return {b, true, std::nullopt};
}

Box markAt(double x, double y) {
    return {x - kMarkHalf, y - kMarkHalf, x + kMarkHalf, y + kMarkHalf};
}

// A label reading upward whose text starts at the foot of the box: thickness across, length up.
Box upwardBox(double left, double bottom, const TextSize& size) {
    return {left, bottom - size.width, left + size.height, bottom};
}

// Along the near field's edge from the top, inside the region, else just outside it.
std::optional<PlacedLabel> placeNearField(LabelBoard& board, const PlotGeometry& g,
                                          const PlotTexts& texts, const PlotFrame& f,
                                          const MeasureLabel& measure) {
    if (!g.nearFieldEndM) return std::nullopt;
    const double end = std::min(f.xAt(g.distance, *g.nearFieldEndM), f.right);
    const TextSize size = measure(texts.nearField);
    const double bottom = f.top + 4 + size.width;
    return board.firstFree({upward(upwardBox(end - kOffLine - size.height, bottom, size)),
                            upward(upwardBox(end + kOffLine, bottom, size))});
}

// Along the line dropped from the crossing to the distance axis, from the foot up, on
// either side of it; then beside the circle.
std::optional<PlacedLabel> placeCrossing(LabelBoard& board, double x, double y,
                                         const TextSize& size, const PlotFrame& f) {
    std::vector<PlacedLabel> candidates;
    const double sides[] = {x + kOffLine, x - kOffLine - size.height};
    for (double bottom = f.bottom - 3; bottom - size.width > f.top; bottom -= 2) {
        // Below the circle, or above it, never over it.
        if (bottom > y - kMarkHalf && bottom - size.width < y + kMarkHalf) continue;
        for (double left : sides)
            candidates.push_back(upward(upwardBox(left, bottom, size)));
    }
    const double gap = kMarkHalf + kClear;
    candidates.push_back(
        flat({x + gap, y - size.height / 2, x + gap + size.width, y + size.height / 2}));
    candidates.push_back(
        flat({x - gap - size.width, y - size.height / 2, x - gap, y + size.height / 2}));
    candidates.push_back(
        flat({x - size.width / 2, y - gap - size.height, x + size.width / 2, y - gap}));
    candidates.push_back(
        flat({x - size.width / 2, y + gap, x + size.width / 2, y + gap + size.height}));
    if (auto placed = board.firstFree(candidates)) return placed;
    // Farther off, with a leader from the circle to the nearest corner or side of the text.
    candidates = labelsAround(x, y, size, kMarkHalf, f.box(), kMarkHalf * 1.5);
    candidates.erase(candidates.begin(), candidates.begin() + 4);
    return board.firstFree(candidates);
}

// On the line, above or below it, from the right end leftward; then off the line with a
// leader, nearest first.
std::optional<PlacedLabel> placeLimit(LabelBoard& board, double y, const TextSize& size,
                                      const PlotFrame& f) {
    const double step = std::max(6.0, (f.right - f.left) / 24);
    std::vector<double> rights;
    for (double right = f.right - 3; right - size.width >= f.left + 3; right -= step)
        rights.push_back(right);
    std::vector<PlacedLabel> candidates;
    for (double right : rights) {
        const double left = right - size.width;
        candidates.push_back(flat({left, y - kOffLine - size.height, right, y - kOffLine}));
        candidates.push_back(flat({left, y + kOffLine, right, y + kOffLine + size.height}));
    }
    if (auto placed = board.firstFree(candidates)) return placed;
    // Farther off, each tried as it comes: there are thousands on a tall frame, most never
    // reached.
    for (double away = 2; away < f.bottom - f.top; away += 2) {
        for (double right : rights) {
            const double left = right - size.width;
            const double foot = right - std::min(6.0, size.width / 2);
            const double above = y - kOffLine - away;
            const double below = y + kOffLine + away;
            for (const PlacedLabel& c :
                 {flat({left, above - size.height, right, above}, Segment{foot, above, foot, y}),
                  flat({left, below, right, below + size.height}, Segment{foot, y, foot, below})}) {
                if (board.place(c)) return c;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

LabelBoard::LabelBoard(Box frame) : frame_(frame), lines_(kColumns) {}

int LabelBoard::columnOf(double x) const {
    const double share = (x - frame_.left) / std::max(frame_.right - frame_.left, 1e-9);
    return std::clamp(static_cast<int>(share * kColumns), 0, kColumns - 1);
}

bool LabelBoard::free(const Box& b) const {
    if (b.left < frame_.left + kClear || b.right > frame_.right - kClear ||
        b.top < frame_.top + kClear || b.bottom > frame_.bottom - kClear)
        return false;
    if (std::any_of(boxes_.begin(), boxes_.end(),
                    [&](const Box& t) { return t.overlaps(b, kClear); }) ||
        std::any_of(marks_.begin(), marks_.end(),
                    [&](const Box& t) { return t.overlaps(b, kClear); }) ||
        std::any_of(leaders_.begin(), leaders_.end(),
                    [&](const Segment& l) { return l.meets(b, kClear); }))
        return false;
    for (int c = columnOf(b.left - kClear); c <= columnOf(b.right + kClear); ++c) {
        for (const Segment& l : lines_[static_cast<size_t>(c)]) {
            if (l.meets(b, kClear)) return false;
        }
    }
    return true;
}

bool LabelBoard::free(const Segment& s, bool overMarks) const {
    return std::none_of(boxes_.begin(), boxes_.end(),
                        [&](const Box& t) { return s.meets(t, kClear); }) &&
           // A mark where the leader starts is the one it names, or one set over it.
           std::none_of(marks_.begin(), marks_.end(),
                        [&](const Box& t) {
                            const bool start = s.x0 >= t.left && s.x0 <= t.right && s.y0 >= t.top &&
                                               s.y0 <= t.bottom;
                            return !overMarks && !start && s.meets(t);
                        }) &&
           std::none_of(leaders_.begin(), leaders_.end(),
                        [&](const Segment& l) { return s.crosses(l); });
}

void LabelBoard::take(const Box& b) {
    boxes_.push_back(b);
}

void LabelBoard::takeMark(const Box& b) {
    marks_.push_back(b);
}

void LabelBoard::takeLine(const Segment& line) {
    // In every column it passes through.
    for (int c = columnOf(std::min(line.x0, line.x1)); c <= columnOf(std::max(line.x0, line.x1));
         ++c)
        lines_[static_cast<size_t>(c)].push_back(line);
}

bool LabelBoard::place(const PlacedLabel& label, bool overMarks) {
    if (!free(label.box)) return false;
    if (label.leader && !free(*label.leader, overMarks)) return false;
    boxes_.push_back(label.box);
    if (label.leader) leaders_.push_back(*label.leader);
    return true;
}

std::optional<PlacedLabel> LabelBoard::firstFree(const std::vector<PlacedLabel>& candidates,
                                                 bool overMarks) {
    for (const PlacedLabel& c : candidates) {
        if (place(c, overMarks)) return c;
    }
    return std::nullopt;
}

std::vector<PlacedLabel> labelsAround(double x, double y, const TextSize& size, double markHalf,
                                      const Box& frame, double leaderStart) {
    const double gap = markHalf + kClear;
    std::vector<PlacedLabel> candidates{
        flat({x + gap, y - size.height / 2, x + gap + size.width, y + size.height / 2}),
        flat({x - gap - size.width, y - size.height / 2, x - gap, y + size.height / 2}),
        flat({x - size.width / 2, y - gap - size.height, x + size.width / 2, y - gap}),
        flat({x - size.width / 2, y + gap, x + size.width / 2, y + gap + size.height})};
    constexpr int kDirections = 16;
    const double start = leaderStart;
    const double reach = std::max(frame.right - frame.left, frame.bottom - frame.top);
    for (double away = 8; away < reach; away += 4) {
        for (int k = 0; k < kDirections; ++k) {
            const double angle = 2 * M_PI * k / kDirections;
            const double dx = std::cos(angle);
            const double dy = -std::sin(angle);
            const double ex = x + dx * (start + away);
            const double ey = y + dy * (start + away);
            // The text stands beyond the leader's end, on the side the leader points to.
            const double left = dx > 0.3 ? ex : dx < -0.3 ? ex - size.width : ex - size.width / 2;
            const double top = dy > 0.3 ? ey : dy < -0.3 ? ey - size.height : ey - size.height / 2;
            // Past the frame in this direction, farther ones are too.
            if (left > frame.right || left + size.width < frame.left || top > frame.bottom ||
                top + size.height < frame.top)
                continue;
            candidates.push_back(flat({left, top, left + size.width, top + size.height},
                                      Segment{x + dx * start, y + dy * start, ex, ey}));
        }
    }
    return candidates;
}

bool Box::overlaps(const Box& o, double gap) const {
    return left < o.right + gap && o.left < right + gap && top < o.bottom + gap &&
           o.top < bottom + gap;
}

bool Segment::meets(const Box& box, double gap) const {
    // Clips the line's parameter range t in [0, 1] to each side of the grown box in turn.
    double from = 0;
    double to = 1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double sides[4][2] = {{-dx, x0 - (box.left - gap)},
                                {dx, (box.right + gap) - x0},
                                {-dy, y0 - (box.top - gap)},
                                {dy, (box.bottom + gap) - y0}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0) {
            from = std::max(from, t);
        } else {
            to = std::min(to, t);
        }
        if (from > to) return false;
    }
    return true;
}

bool Segment::crosses(const Segment& o) const {
    auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return (cross > 0) - (cross < 0);
    };
    const int a = side(x0, y0, x1, y1, o.x0, o.y0);
    const int b = side(x0, y0, x1, y1, o.x1, o.y1);
    const int c = side(o.x0, o.y0, o.x1, o.y1, x0, y0);
    const int d = side(o.x0, o.y0, o.x1, o.y1, x1, y1);
    if (a != b && c != d) return true;
    // In one line: crossing where their extents along it overlap.
    if (a == 0 && b == 0) {
        return std::max(std::min(x0, x1), std::min(o.x0, o.x1)) <=
                   std::min(std::max(x0, x1), std::max(o.x0, o.x1)) &&
               std::max(std::min(y0, y1), std::min(o.y0, o.y1)) <=
                   std::min(std::max(y0, y1), std::max(o.y0, o.y1));
    }
    return false;
}

LabelPlan planLabels(const PlotInput& input, const PlotGeometry& g, const PlotTexts& texts,
                     const PlotFrame& f, const LegendKeys& keyed, const MeasureLabel& measure) {
    auto listed = [](const std::vector<std::size_t>& keys, std::size_t i) {
        return std::find(keys.begin(), keys.end(), i) != keys.end();
    };
    LabelPlan plan;
    plan.limits.resize(input.limits.size());
    plan.crossings.resize(input.limits.size());
    LabelBoard board(f.box());
    // The marks on the curve stay in sight.
    for (const PlotCrossing& c : g.crossings) {
        if (c.visible)
            board.take(markAt(f.xAt(g.distance, c.distanceM), f.yAt(g.field, c.eFieldVm)));
    }
    if (input.distanceM >= g.distance.min && input.distanceM <= g.distance.max &&
        input.fieldConstantV > 0) {
        board.take(markAt(f.xAt(g.distance, input.distanceM),
                          f.yAt(g.field, plotFieldAt(input, input.distanceM))));
    }
    plan.nearField = placeNearField(board, g, texts, f, measure);

    std::vector<PlotCrossing> shown;
    for (const PlotCrossing& c : g.crossings) {
        if (c.visible && c.limit < texts.crossingLabels.size() && !listed(keyed.crossings, c.limit))
            shown.push_back(c);
    }
    std::sort(shown.begin(), shown.end(), [](const PlotCrossing& a, const PlotCrossing& b) {
        return a.distanceM < b.distanceM;
    });
    const PlotCrossing* previous = nullptr;
    double previousX = 0;
    for (const PlotCrossing& c : shown) {
        const std::string& words = texts.crossingLabels[c.limit];
        const TextSize size = measure(words);
        const double x = f.xAt(g.distance, c.distanceM);
        if (previous != nullptr && texts.crossingLabels[previous->limit] == words &&
            x - previousX < size.height + 2 * kOffLine) {
            continue;  // the neighbour's label says it
        }
        plan.crossings[c.limit] = placeCrossing(board, x, f.yAt(g.field, c.eFieldVm), size, f);
        if (!plan.crossings[c.limit]) plan.crossingsInLegend.push_back(c.limit);
        previous = &c;
        previousX = x;
    }

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < input.limits.size(); ++i) {
        if (input.limits[i].eFieldVm > 0 && !listed(keyed.limits, i)) order.push_back(i);
    }
    // From the lowest line up, as the eye reads the labels against the curve.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return input.limits[a].eFieldVm < input.limits[b].eFieldVm;
    });
    for (std::size_t i : order) {
        plan.limits[i] = placeLimit(board, f.yAt(g.field, input.limits[i].eFieldVm),
                                    measure(input.limits[i].label), f);
        if (!plan.limits[i]) plan.limitsInLegend.push_back(i);
    }
    return plan;
}

}  // namespace veldran::report
