#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "core/hot_form.h"
#include "core/platform.h"
#include "core/shortcut_text.h"

namespace zorvane::win {

// The slots' system-wide hotkeys, each registered through a hidden window of its own
// with the identifier 0. Presses arrive as WM_HOTKEY through whatever message loop runs,
// modal ones included.
class WinHotkeys : public Hotkeys {
public:
    WinHotkeys();
    ~WinHotkeys() override;
    WinHotkeys(const WinHotkeys&) = delete;
    WinHotkeys& operator=(const WinHotkeys&) = delete;

    bool registerHotKey(int slot, uint16_t shortCut) override;
    void unregisterHotKey(int slot) override;
    bool isKeyDown(uint8_t virtualKey) override;

    // Called on the user-interface thread for each press of a registered slot.
    std::function<void(int slot)> onHotKey;

    class SlotWindow;

private:
    std::array<std::unique_ptr<SlotWindow>, kHotkeySlotCount> windows_;
};

// Key names from the current keyboard layout, made distinct so every name reads back to its
// key; rebuilt when the user switches layouts.
class WinKeyNames : public KeyNames {
public:
    std::string name(uint8_t virtualKey) const override;

private:
    mutable HKL layout_ = nullptr;
    mutable std::unique_ptr<DistinctKeyNames> names_;
};

// Keys whose scan code needs the extended flag to be told from another key's
// (keypad "/" from "/", Num Lock from Pause, the right-hand modifiers ...).
bool IsExtendedKey(uint8_t virtualKey);

// The hotkey control's value (key in the low byte, HOTKEYF_* flags in the high byte) and back.
TShortCut FromHotkeyControl(WORD value);
WORD ToHotkeyControl(TShortCut shortCut);

}  // namespace zorvane::win
