#pragma once
// The "Monitor edges" window's model: the monitors to scale, one row per direction of each
// shared edge with its rule, "Keep the pointer off" per monitor and "Push to cross". Every
// change is written to Edges.ini at once and judged by the tray form at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/monitor_edges.h"

namespace zorvane {

class App;

inline constexpr const char* kEdgesTitle = "Zorvane - Monitor edges";

// One direction across a shared edge, as the list shows it.
struct EdgeRow {
    EdgeWay way;
    std::string direction;  // "Monitor 1 to Monitor 2"
    EdgeRule chosen = EdgeRule::Free;  // what the user set
    bool keptOff = false;              // the monitor entered is kept off: blocked whatever is chosen
    friend bool operator==(const EdgeRow&, const EdgeRow&) = default;
};

// What a rule shows in the list: its name, and why it blocks when the monitor is kept off.
std::string EdgeRowText(const EdgeRow& row);

class EdgesForm {
public:
    explicit EdgesForm(App& app) noexcept : app_(app) {}

    // "Monitor edges" in the tray menu: only with two or more monitors.
    bool Available();
    void Show() noexcept;

    const std::vector<Rect>& Monitors() const;
    std::vector<EdgeRow> Rows() const;
    bool KeptOff(std::size_t monitor) const;
    int32_t Push() const;

    // Free, Sticky, Blocked and round again: Space in the list, a double-click, a click on the
    // drawn edge.
    void CycleRule(std::size_t row) noexcept;
    void SetRule(std::size_t row, EdgeRule rule) noexcept;
    void SetKeptOff(std::size_t monitor, bool off) noexcept;
    // Clamped to 10..1000.
    void SetPush(int32_t pixels) noexcept;
    // The row of the way whose edge lies nearest a point of the desktop, on the side of the
    // monitor it leaves and within `reach` pixels of the edge: a click near an edge picks the
    // direction out of the monitor clicked in.
    std::optional<std::size_t> RowAt(Point desktop, int32_t reach) const;

private:
    void Changed();
    App& app_;
};

}  // namespace zorvane
