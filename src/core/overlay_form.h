#pragma once
#include <cstdint>
#include <optional>

#include "core/geometry.h"

namespace zorvane {

class App;

// The unlock button window.
class CloseForm {
public:
    explicit CloseForm(App& app) : app_(app) {}
    void SpeedButton1Click() noexcept;

private:
    App& app_;
};

// The overlay window: what the last drawing put on it.
struct OverlayDrawing {
    enum class Style { Blur, Mark };
    Style style = Style::Blur;
    Rect bounds;       // the window: (0, 0) to the sum of widths x tallest height
    Rect frame;        // drawing arguments (x1-2, y1-2)-(x2+1, y2+1)
    uint32_t colorKey = 0;
    uint8_t alpha = 150;
};
inline constexpr uint32_t kOverlayBackground = 6381921;  // RGB(97, 97, 97)
inline constexpr uint32_t kOverlayShapeKey = 15701674;   // RGB(170, 150, 239)

class TransForm {
public:
    explicit TransForm(App& app) : app_(app) {}
    Rect bounds;
    std::optional<OverlayDrawing> drawing;
    void FormCreate();
    void Size();

private:
    App& app_;
};

}  // namespace zorvane
