/*
 * Turns the monitor edges and the stored choices into rows for the window, and the user's changes
 * back into stored choices. A row number is an index into app_.edges.ways(): Rows() keeps that
 * order and RowAt() returns the same index, so both can feed SetRule() and CycleRule(). Setters
 * write through app_.edgeSettings inside Guard() and end in Changed(), which has the tray form
 * apply the rules before the window is redrawn.
 */
#include "core/edges_form.h"

#include <algorithm>
#include <cstdlib>

#include "core/app.h"

namespace zorvane {

std::string EdgeRowText(const EdgeRow& row) {
    if (row.keptOff) return "Blocked (the pointer is kept off)";
    return std::string(EdgeRuleName(row.chosen));
}

bool EdgesForm::Available() { return app_.desktop.monitors().size() >= 2; }

void EdgesForm::Show() noexcept try {
    // The monitors as they are now, should a change have gone unreported.
    app_.tray.DisplayChanged();
    app_.ui.show(WindowId::Edges);
} catch (...) {
    app_.HandlerFailed();
}

const std::vector<Rect>& EdgesForm::Monitors() const { return app_.edges.monitors(); }

// Built afresh on each call, so a row number is good only while the ways stay the same; the
// setters check it against a new list.
std::vector<EdgeRow> EdgesForm::Rows() const {
    std::vector<EdgeRow> rows;
    const std::vector<Rect>& monitors = Monitors();
    for (const EdgeWay& way : app_.edges.ways()) {
        EdgeRow row;
        row.way = way;
        row.direction = "Monitor " + std::to_string(way.from + 1) + " to Monitor " + std::to_string(way.to + 1);
        row.chosen = app_.edgeSettings.ruleOf(monitors[way.from], monitors[way.to]);
        row.keptOff = app_.edgeSettings.keptOff(monitors[way.to]);
        rows.push_back(row);
    }
    return rows;
}

bool EdgesForm::KeptOff(std::size_t monitor) const {
    return monitor < Monitors().size() && app_.edgeSettings.keptOff(Monitors()[monitor]);
}

int32_t EdgesForm::Push() const { return app_.edgeSettings.choices().push; }

void EdgesForm::CycleRule(std::size_t row) noexcept try {
    std::vector<EdgeRow> rows = Rows();
    if (row >= rows.size()) return;
    // Steps on from the chosen rule, not from the text shown, so a row that reads as kept off
    // still changes underneath.
    switch (rows[row].chosen) {
        case EdgeRule::Free: SetRule(row, EdgeRule::Sticky); break;
        case EdgeRule::Sticky: SetRule(row, EdgeRule::Blocked); break;
        case EdgeRule::Blocked: SetRule(row, EdgeRule::Free); break;
    }
} catch (...) {
    app_.HandlerFailed();
}

void EdgesForm::SetRule(std::size_t row, EdgeRule rule) noexcept try {
    std::vector<EdgeRow> rows = Rows();
    if (row >= rows.size()) return;
    const std::vector<Rect>& monitors = Monitors();
    // A refused write is reported and changes nothing; the window then shows what holds.
    app_.Guard([&] { app_.edgeSettings.setRule(monitors[rows[row].way.from], monitors[rows[row].way.to], rule); });
    Changed();
} catch (...) {
    app_.HandlerFailed();
}

void EdgesForm::SetKeptOff(std::size_t monitor, bool off) noexcept try {
    if (monitor >= Monitors().size()) return;
    app_.Guard([&] { app_.edgeSettings.setKeptOff(Monitors()[monitor], off); });
    Changed();
} catch (...) {
    app_.HandlerFailed();
}

void EdgesForm::SetPush(int32_t pixels) noexcept try {
    app_.Guard([&] { app_.edgeSettings.setPush(pixels); });
    Changed();
} catch (...) {
    app_.HandlerFailed();
}

std::optional<std::size_t> EdgesForm::RowAt(Point p, int32_t reach) const {
    std::optional<std::size_t> best;
    // One more than `reach`, so that a gap of exactly `reach` still passes the `gap >= bestGap`
    // test below. On a tie the earlier way stays.
    int32_t bestGap = reach + 1;
    const std::vector<Rect>& monitors = Monitors();
    const std::vector<EdgeWay>& ways = app_.edges.ways();
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const EdgeWay& way = ways[i];
        const Rect& from = monitors[way.from];
        if (!from.contains(p.x, p.y)) continue;
        int32_t gap = 0, along = 0;
        // `gap` is the distance in from the edge and `along` the position on it. Right and bottom
        // are exclusive, hence the 1 taken off: with right at 1280, x = 1279 has gap 0 and x =
        // 1275 has gap 4.
        switch (way.side) {
            case Side::Left: gap = p.x - from.left; along = p.y; break;
            case Side::Right: gap = from.right - 1 - p.x; along = p.y; break;
            case Side::Top: gap = p.y - from.top; along = p.x; break;
            case Side::Bottom: gap = from.bottom - 1 - p.y; along = p.x; break;
        }
        // The shared stretch is half-open, so a point at way.end is already past it.
        if (along < way.begin || along >= way.end || gap >= bestGap) continue;
        best = i;
        bestGap = gap;
    }
    return best;
}

void EdgesForm::Changed() {
    app_.tray.RulesChanged();
    app_.ui.refresh(WindowId::Edges);
}

}  // namespace zorvane
